/*
 * Builds fires that grow from a spark and flicker endlessly, and supplies the frames for the
 * building's fires.
 */
#include "sprites/FlaringFire.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "utils/Pictures.h"

namespace {

constexpr float kSparkScale = 0.01f;
constexpr float kFlareUp = 0.5f;
constexpr float kFrameTime = 0.15f;

}  // namespace

engine::Sprite* createFlaringFire(engine::Animation* frames, int tag, engine::Size size) {
    engine::Sprite* fire = engine::Sprite::create();
    fire->setContentSize(size);
    fire->setTag(tag);
    // Anchored at its base, so the growing flame rises from its spot.
    fire->setAnchorPoint(engine::Point(0.5f, 0.0f));
    fire->setScale(kSparkScale);
    fire->runAction(engine::ScaleTo::create(kFlareUp, 1.0f));
    // Runs beside the scaling, not after it, so the fire already flickers while it grows.
    fire->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    return fire;
}

engine::Animation* buildingFireFrames(int type) {
    return numberedFrames("put_down_fire/fire_%d_%d.png", type, type <= 2 ? 2 : 3, kFrameTime);
}
