/*
 * These actions turn a progress value t into one property of a node; DelayTime only lets time
 * pass. Creation stores the end value or the change, startWithTarget reads the node's current
 * value, and update computes from that start and calls the node's setter, so startWithTarget has
 * to run before update. The relative position and rotation actions also keep the value they last
 * wrote, to notice what others changed in between. Copies and reversed actions are built from the
 * configured values, not from the start values.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// At t = 1 the end is returned as it is, because from + (to - from) can miss it by a rounding
// error.
Point lerp(const Point& from, const Point& to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}

float lerp(float from, float to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}

}  // namespace

// --- MoveTo ---------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo();
    return autoreleased(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    end_ = position;
    return ActionInterval::initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(lerp(start_, end_, t));
}

// --- MoveBy ---------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* action = new MoveBy();
    return autoreleased(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees a difference only if the node moved after the
    // start.
    start_ = previous_ = target->getPosition();
}

// On one axis, with start 10 and delta 100, t = 0.5 puts the node at 60. If something else then
// moves it to 65, the next update finds a difference of 5, shifts the start to 15 and ends on 115
// at t = 1.
void MoveBy::update(float t) {
    if (!target_)
        return;
    // Whatever else moved the node since the last update moves the path too.
    start_ += target_->getPosition() - previous_;
    // Handed on as a copy: the setter reading back the member just written
    // stalls on the store.
    const Point next = start_ + delta_ * t;
    // Must hold the same value the setter gets, or the next update would take this action's own
    // step for outside movement.
    previous_ = next;
    target_->setPosition(next);
}

// --- BezierBy -------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    return autoreleased(action, action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    config_ = config;
    return ActionInterval::initWithDuration(duration);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, seen from its end.
    BezierConfig r;
    // Seen from the old end, the way back meets the control points in swapped order. On one axis,
    // points 1 and 4 with end 10 become -6 and -9 with end -10.
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_)
        return;
    // At t = 1 every term but the last is exactly zero: the path ends on
    // start + end.
    float u = 1.0f - t;
    // Weights of the cubic Bézier curve. The start point has offset zero, so its weight u * u * u
    // is left out. At t = 0.5 the three are 0.375, 0.375 and 0.125.
    float b1 = 3.0f * u * u * t;
    float b2 = 3.0f * u * t * t;
    float b3 = t * t * t;
    Point offset =
        config_.controlPoint1 * b1 + config_.controlPoint2 * b2 + config_.endPosition * b3;
    // As in MoveBy, outside movement shifts the whole curve instead of being overwritten.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

// --- RotateBy -------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    return autoreleased(action, action->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_)
        return;
    start_ += target_->getRotation() - previous_;
    // The angle is not reduced to one turn, so a delta of 720 goes round twice.
    previous_ = start_ + delta_ * t;
    target_->setRotation(previous_);
}

// --- RotateTo -------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    return autoreleased(action, action->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    end_ = degrees;
    return ActionInterval::initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The remainder lies between -180 and 180, which picks the shorter way. From 350 to 10 the
    // plain difference of -340 becomes 20.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    // start_ + delta_ can differ from end_ by whole turns. In the case of 350 to 10 the angle
    // climbs towards 370, and the last step sets 10, which looks the same.
    if (target_)
        target_->setRotation(t >= 1.0f ? end_ : start_ + delta_ * t);
}

// --- ScaleTo / ScaleBy ----------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return autoreleased(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    // The end scales hold the bare factors only until startWithTarget replaces them, which is why
    // the factors have fields of their own for clone and reverse.
    return autoreleased(action, action->initWithDuration(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // Zero has no inverse, so such an action has no reverse and the caller gets null. Factors 2
    // and 0.5 reverse to 0.5 and 2.
    if (factorX_ == 0.0f || factorY_ == 0.0f)
        return nullptr;
    return create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call comes first because it reads the start scales used below. A start of 2 with
    // factor 3 ends on 6.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- fades ----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    return autoreleased(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    end_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    float value = lerp(static_cast<float>(start_), static_cast<float>(end_), t);
    // Rounds to the nearest step instead of cutting off: from 255 to 0 at t = 0.5, the value 127.5
    // becomes 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    return autoreleased(action, action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// Fades to 0 from the opacity found when it starts; the opacity from before the fade in is not
// brought back.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return autoreleased(action, action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- DelayTime ------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return autoreleased(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// Waiting is the same in both directions, so the reverse is a plain copy.
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace engine
