// Actions made of actions: in a row, side by side, repeated.
//
// Composites work from their own elapsed time, so a child's end falls exactly
// on its slot whatever the frame steps: the time a frame runs past the end of
// one child already advances the next (or the next cycle) in that frame, and
// an instant child runs in the frame that reaches its slot. Each child gets
// its final update(1) and then stop() before the next one starts. If a child's
// call-back removes the node (or stops the composite), the composite stops
// calling into its children at once.
#pragma once

#include <span>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

// Base of the composites: steps them from their own elapsed time (exact, in
// double) and maps a progress t from an ease or a parent onto the same path.
class ActionComposite : public ActionInterval {
  public:
    void step(float dt) override;
    void update(float t) override;

  protected:
    // Brings the children to `time` seconds into the composite; `ends` is set
    // for the final update.
    virtual void advance(double time, bool ends) = 0;

    // Adds dt to the elapsed time; returns the time to advance to.
    double addElapsed(float dt, bool& ends) {
        elapsed_ += dt > 0.0f ? dt : 0.0f;
        ends = hasReachedEnd();
        return ends ? static_cast<double>(duration_) : elapsed_;
    }
};

// Children one after the other; the duration is their sum.
class Sequence : public ActionComposite {
  public:
    // Sequence::create(a, b, c): any number of actions; null ones are skipped
    // with a log line.
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed children in reverse order; null if one cannot reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;

  protected:
    Sequence() = default;
    void advance(double time, bool ends) override;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // each child's start time
    size_t index_ = 0;            // the child in progress or next to start
    bool started_ = false;        // whether actions_[index_] has been started
};

// Children all at once; the duration is the longest one's. A shorter child
// ends (and is stopped) at its own end.
class Spawn : public ActionComposite {
  public:
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Each child reversed and delayed so that all of them end together, as
    // they began together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void step(float dt) override;

  protected:
    Spawn() = default;
    void advance(double time, bool ends) override;
    void advanceChildren(double time, bool ends);

    struct Child {
        RefPtr<FiniteTimeAction> action;
        double endsAt = 0.0;           // its duration, less the slack
        double inverseDuration = 0.0;  // 0 for an instant
        bool finished = false;
    };
    std::span<Child> children() {
        return count_ <= kInlineChildren ? std::span<Child>(inline_, count_)
                                         : std::span<Child>(overflow_);
    }
    std::span<const Child> children() const { return const_cast<Spawn*>(this)->children(); }

    // Most spawns pair two actions; those live in the spawn itself, so a
    // frame reaches them without a load through a separate allocation.
    // Larger spawns keep all their children in overflow_.
    static constexpr size_t kInlineChildren = 2;
    Child inline_[kInlineChildren];
    std::vector<Child> overflow_;
    size_t count_ = 0;
};

// The child `times` times in a row; each cycle restarts it on the node as it
// is then (a MoveBy repeated goes on from where the last cycle ended).
class Repeat : public ActionComposite {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;

  protected:
    Repeat() = default;
    void advance(double time, bool ends) override;

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned cycle_ = 0;  // cycles completed
};

// The child again and again until removed. Not a finite action, so it cannot
// be put in a Sequence or a Spawn.
class RepeatForever : public Action {
  public:
    // At most this many cycles are completed in one step; a longer step drops
    // the rest rather than stalling the frame.
    static constexpr int kMaxCyclesPerStep = 100;

    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void step(float dt) override;

  protected:
    RepeatForever() = default;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
