/*
 * Drives one inner action with a reshaped progress. Starting, stopping and detaching are passed
 * straight on, while update() bends t and calls the inner update(), so the inner action is never
 * stepped here. Its duration is copied once, at init.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (!action) {
        log("ActionEase: no action to ease");
        return false;
    }
    inner_ = action;
    rate_ = rate;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::detach() {
    inner_->detach();
    ActionInterval::detach();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    return autoreleased(ease, ease->initWithAction(action, rate));
}

EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The curve must be swapped too, since time now runs from the other end.
    return r ? EaseOut::create(r, rate_) : nullptr;
}

void EaseIn::update(float t) {
    // With rate 2, t = 0.5 becomes 0.25.
    inner_->update(t >= 1.0f ? 1.0f : std::pow(t, rate_));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    return autoreleased(ease, ease->initWithAction(action, rate));
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseIn::create(r, rate_) : nullptr;
}

void EaseOut::update(float t) {
    // With rate 2, t = 0.5 becomes 0.75. The test also keeps a negative base out of pow() when t
    // exceeds 1.
    inner_->update(t >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - t, rate_));
}

}  // namespace engine
