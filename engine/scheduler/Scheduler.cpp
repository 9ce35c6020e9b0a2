#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Slack when comparing elapsed time with a due time; the clock counts whole
// microseconds.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the catch-up of a timer whose interval is far below the frame step.
constexpr int kMaxFiresPerFrame = 1000;

// Moves the cancelled entries of `list` to `removed`, keeping the order of
// the others.
template <class T>
void dropCancelled(std::vector<std::shared_ptr<T>>& list,
                   std::vector<std::shared_ptr<T>>& removed) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->cancelled)
            removed.push_back(std::move(list[i]));
        else if (kept++ != i)
            list[kept - 1] = std::move(list[i]);
    }
    list.resize(kept);
}
}  // namespace

Scheduler::TargetState& Scheduler::stateFor(const Ref* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted)
        it->second.paused = paused;
    return it->second;
}

void Scheduler::dropUser(const Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && --it->second.users <= 0)
        targets_.erase(it);
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    for (auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            timer->callback = std::move(callback);
            timer->replaced++;
            timer->interval = std::max(interval, 0.0f);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(interval, 0.0f);
    timer->delay = std::max(delay, 0.0f);
    timer->repeat = repeat;
    timers_.push_back(std::move(timer));
    stateFor(target, paused).users++;
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    for (auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target && timer->key == key) {
            timer->cancelled = true;
            dropUser(target);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->cancelled && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(std::function<void(float)> callback, Ref* target, int priority,
                               bool paused) {
    for (auto& entry : updates_) {
        if (!entry->cancelled && entry->target == target) {
            entry->callback = std::move(callback);
            return;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->order = nextOrder_++;
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), entry,
        [](const std::shared_ptr<UpdateEntry>& a, const std::shared_ptr<UpdateEntry>& b) {
            return a->priority < b->priority;
        });
    updates_.insert(pos, std::move(entry));
    stateFor(target, paused).users++;
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    for (auto& entry : updates_) {
        if (!entry->cancelled && entry->target == target) {
            entry->cancelled = true;
            dropUser(target);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target)
            timer->cancelled = true;
    }
    for (auto& entry : updates_) {
        if (!entry->cancelled && entry->target == target)
            entry->cancelled = true;
    }
    targets_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_)
        timer->cancelled = true;
    for (auto& entry : updates_)
        entry->cancelled = true;
    targets_.clear();
}

void Scheduler::pauseTarget(const Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        it->second.paused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::fire(Timer& timer, float dt) {
    timer.fired++;
    if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) {
        timer.cancelled = true;
        dropUser(timer.target);
    }
    // The call-back may replace or cancel this very timer: it runs from a
    // local (moved, not copied: no allocation a frame) and goes back unless
    // it was replaced meanwhile.
    const unsigned replaced = timer.replaced;
    std::function<void(float)> callback = std::move(timer.callback);
    callback(dt);
    if (timer.replaced == replaced)
        timer.callback = std::move(callback);
}

void Scheduler::runTimer(Timer& timer, float dt) {
    if (timer.interval <= 0.0f && timer.delay <= 0.0f) {
        // A per-frame timer: one call a frame with the frame's delta.
        fire(timer, dt);
        return;
    }
    timer.elapsed += dt;
    for (int n = 0; n < kMaxFiresPerFrame && !timer.cancelled; ++n) {
        float due = (timer.fired == 0 && timer.delay > 0.0f) ? timer.delay : timer.interval;
        if (due <= 0.0f)
            due = dt;  // delayed per-frame timer, after its delay
        // Frame steps such as 1/60 s do not add up exactly in binary: a
        // 3 s wait must fire on the frame that reaches 3 s, not one later.
        if (timer.elapsed + kTimeEpsilon < due)
            break;
        timer.elapsed -= due;
        fire(timer, due);
        if (due == dt)
            break;
    }
}

void Scheduler::update(float dt) {
    // Snapshots: call-backs may schedule, unschedule or destroy anything.
    // Their buffers are kept from frame to frame; a nested update (none is
    // expected) would simply start with empty ones.
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    updates.swap(updateSnapshot_);
    updates.assign(updates_.begin(), updates_.end());
    for (auto& entry : updates) {
        if (entry->cancelled || isTargetPaused(entry->target))
            continue;
        RefGuard guard(entry->target);
        auto callback = entry->callback;
        callback(dt);
    }
    std::vector<std::shared_ptr<Timer>> timers;
    timers.swap(timerSnapshot_);
    timers.assign(timers_.begin(), timers_.end());
    for (auto& timer : timers) {
        if (timer->cancelled || isTargetPaused(timer->target))
            continue;
        RefGuard guard(timer->target);
        runTimer(*timer, dt);
    }
    // The lists are made whole before anything is freed: the last reference
    // to a cancelled entry may free a call-back whose captures come back here.
    dropCancelled(updates_, updates);
    dropCancelled(timers_, timers);
    updates.clear();
    timers.clear();
    // The buffers are kept for the next frame's snapshots.
    updateSnapshot_.swap(updates);
    timerSnapshot_.swap(timers);
}

}  // namespace engine
