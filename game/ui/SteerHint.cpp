/*
 * Adds two independent sprites to the overlay, so a picture that fails to load is left out without
 * affecting the other.
 */
#include "ui/SteerHint.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "utils/Utils.h"

namespace {

constexpr float kArrowY = 380.0f;
constexpr float kHandY = 300.0f;
constexpr float kSway = 100.0f;
constexpr float kSwayTime = 0.5f;

}  // namespace

void addSteerHint(engine::Node* overlay) {
    float middle = overlay->getContentSize().width / 2.0f;
    if (engine::Sprite* arrow = Utils::getUISprite("put_down_fire/jiantou.png")) {
        arrow->setName("hintArrow");
        arrow->setPosition(engine::Point(middle, kArrowY));
        overlay->addChild(arrow);
    }
    if (engine::Sprite* hand = Utils::getUISprite("put_down_fire/hand.png")) {
        hand->setName("hintHand");
        hand->setPosition(engine::Point(middle, kHandY));
        overlay->addChild(hand);
        // Each move is relative: 100 units right in 0.5 s, then 100 back in 0.5 s. A cycle
        // therefore ends where it began, and the endless repeat does not drift from the middle.
        hand->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(kSwayTime, engine::Point(kSway, 0)),
                                     engine::MoveBy::create(kSwayTime, engine::Point(-kSway, 0)))));
    }
}
