/*
 * Moves an inner container behind a clipped window, by finger, by timed scroll or by inertia.
 * Touches arrive through the view's own handlers or through interceptTouchEvent, and both ways
 * lead to handlePress, handleMove and handleRelease, which follow one touch. Timed scrolls and
 * inertia share step, one schedule key and the autoScrolling_ flag, so starting one stops the
 * other. All these moves go through setInnerContainerPosition, which clamps and sends events,
 * while a resize goes through keepOffsetAfterResize, which sends none.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/events/Touch.h"

namespace engine::ui {

namespace {
const ScheduleKey kScrollKey = "ui.scroll";
// Only the last moments of a drag tell how fast the finger left.
constexpr double kSpeedWindow = 0.1;
constexpr double kShortestSpan = 1.0 / 60.0;
constexpr float kMaxInertiaSpeed = 4000.0f;
// Only decides whether a release starts a glide; a running one slows down to zero.
constexpr float kMinInertiaSpeed = 50.0f;
constexpr float kInertiaDeceleration = 3000.0f;

double now() {
    return Clock::getInstance().getSeconds();
}
}  // namespace

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    inner_ = Layout::create();
    addChild(inner_);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setContentSize(const Size& size) {
    // Measured before the resize, because a vertical offset depends on the view's height. inner_
    // is null until init has made it.
    float offset = inner_ ? getOffsetFromStart() : 0.0f;
    Layout::setContentSize(size);
    if (!inner_)
        return;
    setInnerContainerSize(inner_->getContentSize());
    keepOffsetAfterResize(offset);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!inner_)
        return;
    float offset = getOffsetFromStart();
    // The container never gets smaller than the view, which keeps getMinPosition at or below zero,
    // as std::clamp in clampPosition needs.
    inner_->setContentSize(
        Size(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height)));
    keepOffsetAfterResize(offset);
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Point ScrollView::getMinPosition() const {
    // A view 300 high over content of 500 gives y -200, where the content's top edge meets the
    // view's. The top of a vertical list is therefore the lowest position, not the highest.
    const Size& innerSize = inner_->getContentSize();
    return {contentSize_.width - innerSize.width, contentSize_.height - innerSize.height};
}

Point ScrollView::getMaxPosition() const {
    return {0.0f, 0.0f};
}

Point ScrollView::clampPosition(const Point& position) const {
    Point low = getMinPosition();
    Point high = getMaxPosition();
    // The content only moves along the scrolling axis.
    if (direction_ == ScrollDirection::Vertical)
        return {0.0f, std::clamp(position.y, low.y, high.y)};
    return {std::clamp(position.x, low.x, high.x), 0.0f};
}

Point ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(const Point& position) {
    Point before = inner_->getPosition();
    Point after = clampPosition(position);
    inner_->setPosition(after);
    if (after == before)
        return;
    emitScrollEvent(ScrollEventType::Scrolling);
    Point low = getMinPosition();
    Point high = getMaxPosition();
    if (direction_ == ScrollDirection::Vertical) {
        if (after.y == low.y)
            emitScrollEvent(ScrollEventType::ScrollToTop);
        else if (after.y == high.y)
            emitScrollEvent(ScrollEventType::ScrollToBottom);
    } else {
        if (after.x == high.x)
            emitScrollEvent(ScrollEventType::ScrollToLeft);
        else if (after.x == low.x)
            emitScrollEvent(ScrollEventType::ScrollToRight);
    }
}

float ScrollView::getOffsetFromStart() const {
    // The start is the top of a vertical list and the left of a horizontal one.
    Point position = inner_->getPosition();
    if (direction_ == ScrollDirection::Vertical)
        return position.y - getMinPosition().y;
    return -position.x;
}

void ScrollView::keepOffsetAfterResize(float offsetFromStart) {
    // The position is set directly, so a layout is not reported as scrolling. In a view of 300, an
    // offset of 50 in content of 500 means y -150; when the content grows to 600, the minimum is
    // -300 and y becomes -250.
    if (direction_ == ScrollDirection::Vertical)
        inner_->setPosition(clampPosition(Point(0.0f, getMinPosition().y + offsetFromStart)));
    else
        inner_->setPosition(clampPosition(Point(-offsetFromStart, 0.0f)));
}

void ScrollView::emitScrollEvent(ScrollEventType type) {
    if (!scrollCallback_)
        return;
    RefGuard guard(this);
    // The copy and the guard keep the function and the view alive if the call-back replaces the
    // one or releases the other.
    ScrollCallback callback = scrollCallback_;
    callback(this, type);
}

// --- jumps and timed scrolls ----------------------------------------------

void ScrollView::jumpToTop() {
    // Otherwise the next step of a running scroll would overwrite the jump.
    stopAutoScroll();
    setInnerContainerPosition(Point(0.0f, getMinPosition().y));
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerContainerPosition(Point(0.0f, getMaxPosition().y));
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    setInnerContainerPosition(Point(getMinPosition().x, 0.0f));
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll(Point(0.0f, getMaxPosition().y), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScroll(Point(getMaxPosition().x, 0.0f), seconds, attenuated);
}

void ScrollView::startAutoScroll(const Point& target, float seconds, bool attenuated) {
    stopAutoScroll();
    autoStart_ = inner_->getPosition();
    autoTarget_ = clampPosition(target);
    autoDuration_ = std::max(0.0f, seconds);
    autoElapsed_ = 0.0f;
    autoAttenuated_ = attenuated;
    inertia_ = false;
    // Without a duration the scroll lands and reports its end before returning, so callers must
    // have their own state set by now. It also keeps step from dividing by zero.
    if (autoDuration_ <= 0.0f) {
        setInnerContainerPosition(autoTarget_);
        onAutoScrollEnded();
        return;
    }
    autoScrolling_ = true;
    schedule([this](float dt) { step(dt); }, kScrollKey, 0.0f);
}

void ScrollView::startInertia(float speed) {
    stopAutoScroll();
    inertia_ = true;
    inertiaSpeed_ = std::clamp(speed, -kMaxInertiaSpeed, kMaxInertiaSpeed);
    autoScrolling_ = true;
    schedule([this](float dt) { step(dt); }, kScrollKey, 0.0f);
}

void ScrollView::stopAutoScroll() {
    // Ends quietly: onAutoScrollEnded is not called, so an interrupted scroll sends no end event.
    if (!autoScrolling_)
        return;
    autoScrolling_ = false;
    inertia_ = false;
    unschedule(kScrollKey);
}

void ScrollView::step(float dt) {
    if (!autoScrolling_)
        return;
    if (inertia_) {
        float before = axis(inner_->getPosition());
        // At 60 steps a second, a speed of 1000 moves the content by 16.7 and drops to 950, so it
        // is spent after about 20 steps.
        moveContentBy(inertiaSpeed_ * dt);
        float slowed = std::abs(inertiaSpeed_) - kInertiaDeceleration * dt;
        inertiaSpeed_ = slowed <= 0.0f ? 0.0f : std::copysign(slowed, inertiaSpeed_);
        // Stops when spent or at an end.
        if (inertiaSpeed_ == 0.0f || axis(inner_->getPosition()) == before) {
            stopAutoScroll();
            onAutoScrollEnded();
        }
        return;
    }
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    if (t >= 1.0f) {
        // Lands exactly, whatever rounding the steps gathered.
        stopAutoScroll();
        setInnerContainerPosition(autoTarget_);
        onAutoScrollEnded();
        return;
    }
    // The eased movement is fast at first: at half time it has covered 1 - 0.5^3 = 87.5 percent of
    // the way.
    float eased = autoAttenuated_ ? 1.0f - std::pow(1.0f - t, 3.0f) : t;
    setInnerContainerPosition(autoStart_ + (autoTarget_ - autoStart_) * eased);
}

void ScrollView::onAutoScrollEnded() {
    emitScrollEvent(ScrollEventType::AutoscrollEnded);
}

void ScrollView::moveContentBy(float distance) {
    Point position = inner_->getPosition();
    if (direction_ == ScrollDirection::Vertical)
        position.y += distance;
    else
        position.x += distance;
    setInnerContainerPosition(position);
}

// --- touches --------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !acceptsTouchAt(touch->getLocation()))
        return false;
    handlePress(touch);
    // Claims the touch only if handlePress took it; a second finger is turned down.
    return touch_ == touch;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    handleRelease(touch, false);
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    handleRelease(touch, true);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touch)
        return;
    switch (type) {
        case TouchEventType::Began:
            handlePress(touch);
            // Remembers the widget under the followed touch, once, so that a drag can call off its
            // press later.
            if (touch_ == touch && sender && sender != this) {
                if (std::find(pressedWidgets_.begin(), pressedWidgets_.end(), sender) ==
                    pressedWidgets_.end())
                    pressedWidgets_.emplace_back(sender);
                if (takenOver_)
                    sender->cancelPress();
            }
            break;
        case TouchEventType::Moved:
            handleMove(touch);
            break;
        case TouchEventType::Ended:
            handleRelease(touch, false);
            break;
        case TouchEventType::Cancelled:
            handleRelease(touch, true);
            break;
    }
}

void ScrollView::handlePress(Touch* touch) {
    // One finger at a time; the same touch heard again changes nothing. A
    // followed touch that ended unheard (the view was off stage at its end)
    // no longer holds the view.
    if (touch_ && !touch_->isEnded())
        return;
    touch_ = touch;
    lastLocation_ = touch->getLocation();
    dragDistance_ = 0.0f;
    releaseSpeed_ = 0.0f;
    takenOver_ = false;
    pressedWidgets_.clear();
    samples_.clear();
    // A finger on moving content stops it.
    stopAutoScroll();
}

void ScrollView::handleMove(Touch* touch) {
    if (!touch || touch != touch_.get())
        return;
    Point location = touch->getLocation();
    // Only the part of the finger's way not yet acted on counts, so the same
    // event arriving by a second road moves nothing.
    float step = axis(location - lastLocation_);
    lastLocation_ = location;
    if (step == 0.0f)
        return;
    dragDistance_ += step;
    double time = now();
    samples_.push_back({time, step});
    while (!samples_.empty() && samples_.front().time < time - kSpeedWindow)
        samples_.pop_front();
    if (!takenOver_) {
        if (std::abs(dragDistance_) <= kTakeOverDistance)
            return;
        takenOver_ = true;
        cancelPressedWidgets();
        // Moves by the whole way so far, so the content catches up with the finger; from then on
        // each step is applied alone.
        moveContentBy(dragDistance_);
        return;
    }
    moveContentBy(step);
}

void ScrollView::handleRelease(Touch* touch, bool cancelled) {
    if (!touch || touch != touch_.get())
        return;
    if (!cancelled)
        handleMove(touch);
    // Each step stands for about a frame of motion.
    double time = now();
    float distance = 0.0f;
    double earliest = time;
    for (const Sample& sample : samples_) {
        // handleMove trims old samples only when a new step arrives, so a finger that rested
        // before lifting would still count: after a rest of 0.2 seconds the speed is 0.
        if (sample.time < time - kSpeedWindow)
            continue;
        distance += sample.distance;
        earliest = std::min(earliest, sample.time);
    }
    // Three steps of 10, 1/60 second apart with the last at the release, give 30 / (2/60 + 1/60) =
    // 600. The added span also keeps a single sample from dividing by zero.
    releaseSpeed_ = static_cast<float>(distance / ((time - earliest) + kShortestSpan));
    // dragDistance_, takenOver_ and releaseSpeed_ are left as they are until the next press, for
    // code that looks at the drag after its release.
    touch_.reset();
    pressedWidgets_.clear();
    samples_.clear();
    if (!cancelled && takenOver_ && inertiaEnabled_ && std::abs(releaseSpeed_) > kMinInertiaSpeed)
        startInertia(releaseSpeed_);
}

void ScrollView::cancelPressedWidgets() {
    // Works on a copy holding its own references, because cancelPress runs other code that could
    // change pressedWidgets_ during the loop.
    std::vector<RefPtr<Widget>> pressed = pressedWidgets_;
    for (auto& widget : pressed)
        widget->cancelPress();
}

}  // namespace engine::ui
