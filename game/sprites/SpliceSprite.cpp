#include "sprites/SpliceSprite.h"

#include <cmath>
#include <optional>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

SpliceSprite* SpliceSprite::create(const std::string& fileName) {
    auto* piece = new SpliceSprite();
    // A picture that fails to load leaves a piece of size zero that still works.
    bool made = piece->initWithFileOrEmpty(fileName);
    if (made)
        piece->initSpliceSprite();
    return engine::autoreleased(piece, made);
}

SpliceSprite::~SpliceSprite() {
    // The node's destructor unregisters the listener; this drops the hold.
    listener.reset();
}

void SpliceSprite::initSpliceSprite() {
    oriScale = 1.0f;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (listener)
        dispatcher->removeEventListener(listener.get());
    // The dispatcher keeps this node alive while a handler runs. A touch
    // taken away is a release where the finger was last seen.
    listener = dispatcher->addTouchHandlers(
        this, false, &SpliceSprite::onTouchBegan, &SpliceSprite::onTouchMoved,
        &SpliceSprite::onTouchEnded, &SpliceSprite::onTouchEnded);
}

engine::Point SpliceSprite::parentPoint(const engine::Touch* touch) const {
    engine::Node* parent = getParent();
    return parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

void SpliceSprite::shiftParentZ(int step) {
    if (engine::Node* parent = getParent())
        parent->setLocalZOrder(parent->getLocalZOrder() + step);
}

bool SpliceSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    dragging = false;
    dragDecided = false;
    if (!touch || spliced)
        return false;
    if (!getBoundingBox().containsPoint(parentPoint(touch)))
        return false;
    // What the list cuts off is not there to be picked up.
    std::optional<engine::Rect> shown = getClipRectFromAncestors();
    if (shown && !shown->containsPoint(touch->getLocation()))
        return false;
    // Above the other slots while held, and at full size.
    shiftParentZ(1);
    setScale(1.0f);
    return true;
}

void SpliceSprite::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch)
        return;
    engine::Point at = parentPoint(touch);
    if (!dragDecided) {
        // Judged step by step, so a touch that starts steep can still turn
        // into a drag on a later, flatter step.
        float dx = std::abs(touch->getPreviousLocation().x - touch->getLocation().x);
        float dy = std::abs(touch->getPreviousLocation().y - touch->getLocation().y);
        if ((dx > kMinStep || dy > kMinStep) && dx - dy > kFlatness) {
            // The list below loses the touch and stops scrolling.
            listener->setSwallowTouches(true);
            dragging = true;
            dragDecided = true;
            setUnclipped(true);
        } else {
            dragging = false;
            listener->setSwallowTouches(false);
        }
    }
    if (dragging)
        setPosition(at);
}

void SpliceSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    setScale(oriScale);
    if (!touch || !dragging)
        return;
    setPosition(parentPoint(touch));
    // The finger decides, not the picture: a piece that only overlaps its
    // zone goes back.
    if (targetRect.containsPoint(touch->getLocation())) {
        spliced = true;
        setUnclipped(false);
        if (spliceTarget && spliceCallback) {
            engine::RefGuard guard(spliceTarget);
            // A copy: the owner may re-parent this piece from inside.
            auto callback = spliceCallback;
            callback(this);
        }
        return;
    }
    shiftParentZ(-1);
    runAction(engine::Sequence::create(engine::MoveTo::create(kReturnSeconds, oriPosition),
                                       engine::CallFunc::create([this] { setUnclipped(false); })));
}
