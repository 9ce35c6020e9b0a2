/*
 * Turns elapsed time into updates of child actions. For the interval composites, step() adds up dt
 * and update() scales a progress t to seconds, and both hand a time and an end flag to the code
 * that starts, updates and stops the children. RepeatForever has no end, so it steps its inner
 * action directly and restarts it each time it is done. Child calls can run call-backs that stop
 * the composite, so target_ is tested again after them before another child is touched.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Progress of a child spanning [start, start + duration] at composite time
// `time`, and whether the child has reached its end.
struct ChildProgress {
    float t;
    bool ends;
};

ChildProgress childProgress(double time, double start, double duration, bool compositeEnds) {
    // The composite's end forces the child's end, whatever rounding did to the sums. A started
    // child of zero length also leaves here, before the division. Otherwise a 0.5-second child
    // starting at 1.0 is at t = 0.5 when time is 1.25.
    if (compositeEnds || time + Action::kTimeEpsilon >= start + duration)
        return {1.0f, true};
    double t = (time - start) / duration;
    return {static_cast<float>(std::clamp(t, 0.0, 1.0)), false};
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions,
                                            const char* who) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action)
            kept.push_back(action);
        else
            log("%s: a null action was skipped", who);
    }
    return kept;
}

}  // namespace

// --- ActionComposite ------------------------------------------------------

void ActionComposite::step(float dt) {
    bool ends = false;
    const double time = addElapsed(dt, ends);
    advance(time, ends);
}

void ActionComposite::update(float t) {
    const bool ends = t >= 1.0f;
    // At the end the duration itself is used, not a product that rounding could leave short.
    // Halfway through 3 seconds gives 1.5. elapsed_ is not touched, since the caller keeps the
    // time here.
    advance(ends ? static_cast<double>(duration_) : static_cast<double>(t) * duration_, ends);
}

// --- Sequence -------------------------------------------------------------

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    return autoreleased(sequence, sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    starts_.clear();
    double total = 0.0;
    for (FiniteTimeAction* action : withoutNulls(actions, "Sequence")) {
        // Durations of 1, 0 and 2 give starts of 0, 1 and 1 and a total of 3. The sum is kept in
        // double so that late starts do not gather float error.
        actions_.emplace_back(action);
        starts_.push_back(total);
        total += action->getDuration();
    }
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_)
        copies.push_back(action->clone());
    return createWithActions(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            // One child without a reverse fails the whole sequence, as leaving it out would change
            // the timing and the end state.
            log("Sequence::reverse: a step has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return createWithActions(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. advance() starts each one when its time comes, so it sees the node
    // as the previous child left it.
    index_ = 0;
    started_ = false;
}

void Sequence::stop() {
    // Only the child in progress needs stopping: earlier ones were stopped as they ended, and
    // later ones have not started.
    if (started_ && index_ < actions_.size())
        actions_[index_]->stop();
    started_ = false;
    ActionInterval::stop();
}

void Sequence::detach() {
    for (auto& action : actions_)
        action->detach();
    ActionInterval::detach();
}

void Sequence::advance(double time, bool ends) {
    // One call can pass through several children. With durations 1 and 2 and a time of 1.5, the
    // first gets update(1) and stop(), then the second starts and gets 0.25.
    while (target_ && index_ < actions_.size()) {
        FiniteTimeAction* action = actions_[index_].get();
        const double start = starts_[index_];
        if (!started_) {
            // When the composite ends this wait is skipped, so each remaining child is started,
            // finished and stopped in turn.
            if (!ends && time + kTimeEpsilon < start)
                return;
            started_ = true;
            action->startWithTarget(target_);
        }
        ChildProgress progress = childProgress(time, start, action->getDuration(), ends);
        action->update(progress.t);
        if (!target_ || !progress.ends)
            return;
        // The state moves on before the child's stop(), so a Sequence::stop() called from inside
        // it does not stop the same child twice.
        started_ = false;
        ++index_;
        action->stop();
    }
}

// --- Spawn ----------------------------------------------------------------

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    return autoreleased(spawn, spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    // Clearing both stores first releases the children of an earlier init.
    for (Child& child : inline_)
        child = Child();
    overflow_.clear();
    const std::vector<FiniteTimeAction*> kept = withoutNulls(actions, "Spawn");
    count_ = kept.size();
    if (count_ > kInlineChildren)
        overflow_.resize(count_);
    std::span<Child> slots = children();
    float longest = 0.0f;
    for (size_t i = 0; i < count_; ++i) {
        const double duration = kept[i]->getDuration();
        // An instant gets an endsAt just below zero, so it ends at the first advance, even at time
        // 0. Its inverse of 0 avoids dividing by zero. For a 2-second child the inverse is 0.5, so
        // time 0.5 gives t = 0.25.
        slots[i] = {kept[i], duration - kTimeEpsilon, duration > 0.0 ? 1.0 / duration : 0.0, false};
        longest = std::max(longest, kept[i]->getDuration());
    }
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Child& child : children())
        copies.push_back(child.action->clone());
    return createWithActions(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Child& child : children()) {
        FiniteTimeAction* r = child.action->reverse();
        if (!r) {
            log("Spawn::reverse: a part has no reverse");
            return nullptr;
        }
        // With children of 1 and 3 seconds, the reversed short one waits 2 seconds first. The
        // longest has no wait and goes in without a Sequence around it.
        float wait = duration_ - child.action->getDuration();
        reversed.push_back(wait > 0.0f ? Sequence::create(DelayTime::create(wait), r) : r);
    }
    return createWithActions(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children()) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : children()) {
        if (!child.finished) {
            // Marked before the call, so a nested stop() passes over this child. Children that
            // ended earlier were already stopped and are skipped.
            child.finished = true;
            child.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::detach() {
    for (Child& child : children())
        child.action->detach();
    ActionInterval::detach();
}

// A spawn is often what moves every node on screen: its step runs the
// children itself rather than through the composite's virtual advance.
inline void Spawn::advanceChildren(double time, bool ends) {
    for (Child& child : children()) {
        // Tested for each child, because the one before may have stopped the spawn from a
        // call-back.
        if (!target_)
            return;
        if (child.finished)
            continue;
        FiniteTimeAction* action = child.action.get();
        float t = 1.0f;
        const bool childEnds = ends || time >= child.endsAt;
        if (!childEnds)
            t = static_cast<float>(time * child.inverseDuration);
        action->update(t);
        // If update() stopped the spawn, Spawn::stop() has already stopped this child, so it must
        // not be stopped again here.
        if (childEnds && target_) {
            child.finished = true;
            action->stop();
        }
    }
}

void Spawn::step(float dt) {
    bool ends = false;
    const double time = addElapsed(dt, ends);
    advanceChildren(time, ends);
}

void Spawn::advance(double time, bool ends) {
    // Reached through update(), when an ease or a parent composite drives the spawn.
    advanceChildren(time, ends);
}

// --- Repeat ---------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    return autoreleased(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    // Zero times gives a duration of 0, and the inner action is then never started.
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycle_ = 0;
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (cycle_ < times_) {
        // Counting every cycle as done before inner_->stop() keeps a nested stop() from repeating
        // it, and makes a later advance() return at once.
        cycle_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::detach() {
    inner_->detach();
    ActionInterval::detach();
}

void Repeat::advance(double time, bool ends) {
    if (!target_ || cycle_ >= times_)
        return;
    const double cycleLength = inner_->getDuration();
    // All cycles are due at the end, and also when the inner action is instant, which avoids
    // dividing by a zero cycle length.
    unsigned reached = times_;
    if (!ends && cycleLength > 0.0) {
        double cycles = std::floor((time + kTimeEpsilon) / cycleLength);
        // With a cycle of 0.5 and a time of 1.25, two cycles are complete. The clamp comes before
        // the cast, so the value fits in unsigned.
        reached = static_cast<unsigned>(std::clamp(cycles, 0.0, static_cast<double>(times_)));
    }
    while (cycle_ < reached) {
        inner_->update(1.0f);
        if (!target_)
            return;
        ++cycle_;
        inner_->stop();
        if (!target_)
            return;
        // The last cycle is not followed by a restart, so the inner action stays stopped.
        if (cycle_ < times_)
            inner_->startWithTarget(target_);
    }
    if (cycle_ < times_) {
        // In the same example, 0.25 seconds into the third cycle gives 0.5. The slack can complete
        // a cycle slightly early, making this negative, hence the clamp to 0.
        double local = (time - cycle_ * cycleLength) / cycleLength;
        inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

// --- RepeatForever --------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return autoreleased(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    // Not an interval, so the base calls go straight to Action and no duration is set.
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::detach() {
    inner_->detach();
    Action::detach();
}

void RepeatForever::step(float dt) {
    if (!target_)
        return;
    inner_->step(dt);
    for (int cycles = 1; target_ && inner_->isDone(); ++cycles) {
        // Read before the restart, as it belongs to the cycle just ended. With a 0.5-second cycle
        // and a dt of 1.2, 0.7 is carried into the second cycle and 0.2 into the third.
        float overrun = inner_->getOverrun();
        inner_->stop();
        if (!target_)
            return;
        // Restarted before the limits are tested, so the next frame finds the inner action running
        // even when this step goes no further.
        inner_->startWithTarget(target_);
        // A cycle of no length would never let the frame end: one per step.
        if (inner_->getDuration() <= 0.0f || overrun <= 0.0f || cycles >= kMaxCyclesPerStep)
            return;
        inner_->step(overrun);
    }
}

}  // namespace engine
