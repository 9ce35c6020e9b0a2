#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0f;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(dt, 0.0f);
    float t = duration_ > 0.0f ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    if (elapsed_ >= duration_) {
        t = 1.0f;
    }
    update(t);
}

float ActionInterval::getOverrun() const {
    return std::max(elapsed_ - duration_, 0.0f);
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
