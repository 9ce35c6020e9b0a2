#include "sprites/DragSprite.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace {

// The step of the latest move in the view's own points, where a finger's
// jitter has a size that does not depend on the design scale.
engine::Point stepInViewPoints(const engine::Touch* touch) {
    engine::Point step = touch->getLocationInView() - touch->getPreviousLocationInView();
    return engine::Point(std::fabs(step.x), std::fabs(step.y));
}

}  // namespace

DragSprite* DragSprite::create(const std::string& fileName) {
    auto* sprite = new DragSprite();
    // A missing picture leaves a tool of size zero that still works, so the
    // scene around it plays on.
    bool made = sprite->initWithFileOrEmpty(fileName);
    if (made)
        sprite->initSprite();
    return engine::autoreleased(sprite, made);
}

void DragSprite::initSprite() {
    fix = false;
    enableTouch();
}

void DragSprite::enableTouch() {
    removeTouchListener();
    touchListener = engine::Director::getInstance()->getEventDispatcher()->addTouchHandlers(
        this, false, &DragSprite::onTouchBegan, &DragSprite::onTouchMoved,
        &DragSprite::onTouchEnded, &DragSprite::onTouchCancelled);
}

void DragSprite::removeTouchListener() {
    if (!touchListener || !touchListener->isRegistered())
        return;
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getEventDispatcher()->removeEventListener(touchListener.get());
}

void DragSprite::addBumpRect(const engine::Rect* rect) {
    bumpRects.push_back(rect);
}

bool DragSprite::isPickUpStep(float dx, float dy) {
    return (dx > kMinStep || dy > kMinStep) && dy - dx > kSteepness;
}

bool DragSprite::onTouchBegan(engine::Touch* touch) {
    dragging = false;
    dragDecided = false;
    engine::Node* parent = getParent();
    if (!parent)
        return false;
    if (!getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())))
        return false;
    // Lifts the tool's holder above its neighbours, so the tool is drawn over
    // them while it is dragged.
    parent->setLocalZOrder(parent->getLocalZOrder() + 1);
    return true;
}

void DragSprite::onTouchMoved(engine::Touch* touch) {
    engine::Node* parent = getParent();
    if (!parent)
        return;
    engine::Point dragPoint = parent->convertToNodeSpace(touch->getLocation());
    if (!dragDecided) {
        engine::Point step = stepInViewPoints(touch);
        if (isPickUpStep(step.x, step.y)) {
            // From now on the strip below no longer hears this touch.
            touchListener->setSwallowTouches(true);
            dragging = true;
            report(engine::ui::TouchEventType::Began);
            dragDecided = true;
        } else {
            dragging = false;
            touchListener->setSwallowTouches(false);
        }
    }
    if (!dragging || fix)
        return;
    setPosition(dragPoint);
    testBumps(touch->getLocation());
    report(engine::ui::TouchEventType::Moved);
}

void DragSprite::onTouchEnded(engine::Touch* touch) {
    if (fix)
        return;
    setPosition(oriPosition);
    testBumps(touch->getLocation());
    report(engine::ui::TouchEventType::Ended);
}

void DragSprite::onTouchCancelled() {
    if (fix)
        return;
    setPosition(oriPosition);
    // The owner puts back what it showed for the held tool, as on lifting.
    report(engine::ui::TouchEventType::Ended);
}

void DragSprite::testBumps(const engine::Point& worldLocation) {
    if (!bumpCallback)
        return;
    // By index: the owner may add targets from inside its call-back.
    for (size_t i = 0; i < bumpRects.size(); ++i) {
        const engine::Rect* rect = bumpRects[i];
        if (rect && rect->containsPoint(worldLocation)) {
            BumpCallback callback = bumpCallback;
            callback(this, const_cast<engine::Rect*>(rect));
            return;
        }
    }
}

void DragSprite::report(engine::ui::TouchEventType type) {
    if (!touchCallback)
        return;
    TouchCallback callback = touchCallback;
    callback(this, type);
}
