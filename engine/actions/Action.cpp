/*
 * Turns frame deltas into update calls and keeps the target and end state that the action manager
 * reads. startWithTarget has to precede step, as it clears the progress of an earlier run.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    // originalTarget_ stays set, because ActionManager::removeAction looks the action up by it.
    target_ = nullptr;
}

void Action::detach() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(dt, 0.0f);
    float t = 1.0f;
    // A duration of 0 has already reached its end, so the division never sees zero.
    if (!hasReachedEnd())
        t = std::min(static_cast<float>(elapsed_ / duration_), 1.0f);
    update(t);
}

float ActionInterval::getOverrun() const {
    return static_cast<float>(std::max(elapsed_ - duration_, 0.0));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
    done_ = true;
}

}  // namespace engine
