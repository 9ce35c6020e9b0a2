// Per-frame updates and interval timers, keyed by (target, key).
//
// The scheduler does not own its targets: a node unschedules everything when
// it is cleaned up or destroyed. Each call-back runs with its target retained,
// so a target may remove or destroy itself from inside its own call-back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler {
  public:
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (every frame when 0); the first
    // call comes after `delay`, or after one interval when delay is 0; it is
    // called repeat + 1 times, or forever with kRepeatForever. Scheduling a key
    // that the target already has replaces its call-back and its interval and
    // keeps the time already elapsed.
    void schedule(std::function<void(float)> callback, Ref* target, const std::string& key,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // A per-frame call-back; lower priority runs first, equal priorities in
    // the order they were scheduled. Update call-backs run before timers.
    void scheduleUpdate(std::function<void(float)> callback, Ref* target, int priority,
                        bool paused);
    void unscheduleUpdate(const Ref* target);

    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

  private:
    struct Timer {
        Ref* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        float interval = 0.0f;
        float delay = 0.0f;
        unsigned repeat = 0;
        unsigned fired = 0;
        double elapsed = 0.0;   // summed in double: many small frame steps
        unsigned replaced = 0;  // counts schedule calls that replaced the call-back
        bool cancelled = false;
    };
    struct UpdateEntry {
        Ref* target = nullptr;
        std::function<void(float)> callback;
        int priority = 0;
        uint64_t order = 0;
        bool cancelled = false;
    };
    struct TargetState {
        bool paused = false;
        int users = 0;  // timers and update entries that reference this target
    };

    TargetState& stateFor(const Ref* target, bool paused);
    void dropUser(const Ref* target);
    void runTimer(Timer& timer, float dt);
    // Counts one call, cancels the timer after its last repeat, then calls it.
    void fire(Timer& timer, float dt);

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    // The frame's snapshots of the two lists, kept for their capacity.
    std::vector<std::shared_ptr<UpdateEntry>> updateSnapshot_;
    std::vector<std::shared_ptr<Timer>> timerSnapshot_;
    std::unordered_map<const Ref*, TargetState> targets_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
