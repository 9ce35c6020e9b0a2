// Base classes of timed actions.
//
// An action is stepped by the action manager once per frame with the frame's
// delta. Interval actions turn elapsed time into a progress t in [0, 1] and
// call update(t); when the elapsed time reaches the duration they are updated
// with exactly t = 1, so they end on their end value whatever the frame steps.
// Composite actions carry the time left over past a child's end into the next.
//
// Elapsed time is summed in double and an end is "reached" within one
// microsecond (the clock's resolution, far below any frame step), so frame
// deltas that add up to a duration on the clock also reach it here.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    // Slack when comparing elapsed time against an end time.
    static constexpr double kTimeEpsilon = 1e-6;

    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;
    // The reverse action, or null for actions that have none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends (the last update has been applied);
    // the target is unset.
    virtual void stop();
    // The action was removed before its end (by the target's clean-up, its
    // destruction or stopAction): forget the target without touching it, since
    // it may be half destroyed. Composites detach their children too, and
    // check their target after every call into a child to stop at once.
    virtual void detach();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration (instant actions have 0).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float duration_ = 0.0f;
};

// An action that lasts `duration` seconds.
class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float duration);

    // An interval ends when its time is up, whatever it does meanwhile; final
    // so that a caller holding an interval tests its end without a virtual call.
    bool isDone() const final { return hasReachedEnd(); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    // Time stepped past the end (0 while running); composites pass it on.
    float getOverrun() const;

  protected:
    bool hasReachedEnd() const { return elapsed_ + kTimeEpsilon >= duration_; }

    double elapsed_ = 0.0;
};

// An action that completes in the frame it starts.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

  protected:
    bool done_ = false;
};

}  // namespace engine
