/*
 * Turns the dispatcher's touch call-backs into the life of a press: begun, moved, then ended or
 * cancelled. An accepted touch is remembered, and later events count only if they carry that same
 * touch. Each event goes first up the widget ancestors, then to the owner's call-back, so a
 * scrolling container can cancel the press before the owner hears of it. The pressed look follows
 * the finger until the press is cancelled.
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The node's destructor unregisters the listener; drop the hold on it too.
    touchListener_.reset();
}

Widget* Widget::create() {
    auto* widget = new Widget();
    return autoreleased(widget, widget->init());
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // A listener exists only while touches are enabled. The stored swallow flag is copied into
    // each new one, so a setting made while touches were off still counts.
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->setSwallowTouches(swallowTouches_);
        bindTouchHandlers(touchListener_.get());
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    } else if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
}

void Widget::bindTouchHandlers(EventListenerTouchOneByOne* listener) {
    if (!listener)
        return;
    // The dispatcher keeps this node alive while a handler runs.
    listener->onTouchBegan = [this](Touch* touch, Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        onTouchCancelled(touch, event);
    };
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return touchListener_ ? touchListener_->isSwallowTouches() : swallowTouches_;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Written directly rather than through setHighlighted(), so the look is refreshed once, below,
    // with both states already final.
    if (!enabled)
        highlighted_ = false;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::hitTest(const Point& worldPoint) const {
    // Testing in the node's own space lets a moved or scaled widget use a plain box: at size 100 x
    // 40, local (30, 20) hits and (120, 20) misses.
    Point local = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::visibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Point& worldPoint) const {
    if (!enabled_ || !visibleInTree() || !hitTest(worldPoint))
        return false;
    // The clip rectangle is compared with the world point, not the local one; no rectangle means
    // no ancestor cuts anything away.
    std::optional<Rect> clip = getClipRectFromAncestors();
    return !clip || clip->containsPoint(worldPoint);
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    }
    return nullptr;
}

// Climbs one widget at a time until an override acts on the touch or no widget parent is left. The
// sender stays the widget that was pressed, not the one passing the event on.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        RefGuard guard(parent);
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (Widget* parent = getWidgetParent()) {
        RefGuard guard(parent);
        parent->interceptTouchEvent(type, this, touch);
    }
}

// The touch stays remembered, so moves still reach the container and the owner; the flag keeps the
// look off and turns the final Ended into Cancelled.
void Widget::cancelPress() {
    pressCancelled_ = true;
    setHighlighted(false);
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (!touchCallback_)
        return;
    RefGuard guard(this);
    // A copy: the handler may replace its own call-back.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !acceptsTouchAt(touch->getLocation()))
        return false;
    pressingTouch_ = touch;
    pressCancelled_ = false;
    setHighlighted(true);
    // The container learns of the press before the owner can act on it.
    propagateTouchEvent(TouchEventType::Began, touch);
    emitTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch || touch != pressingTouch_)
        return;
    // Must come before the check below: the container may call cancelPress() during this call, and
    // the highlight would otherwise come back.
    propagateTouchEvent(TouchEventType::Moved, touch);
    if (!pressCancelled_)
        setHighlighted(acceptsTouchAt(touch->getLocation()));
    emitTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != pressingTouch_)
        return;
    // Forgotten before any handler runs, so a repeated end or cancel of this touch is ignored.
    pressingTouch_ = nullptr;
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Judged after the container has heard of the release. A finger lifted off the box also gives
    // Cancelled, but leaves isPressCancelled() false, which lets an owner tell the two apart.
    bool inside = !pressCancelled_ && acceptsTouchAt(touch->getLocation());
    setHighlighted(false);
    emitTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || touch != pressingTouch_)
        return;
    pressingTouch_ = nullptr;
    // Taken over, by the system or a layer above: an owner that judges a
    // release off the widget as a tap must not take this one for a tap.
    pressCancelled_ = true;
    propagateTouchEvent(TouchEventType::Cancelled, touch);
    setHighlighted(false);
    emitTouchEvent(TouchEventType::Cancelled);
}

}  // namespace engine::ui
