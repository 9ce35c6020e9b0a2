/*
 * Shows a list of textures on a sprite over time. An Animation holds the frames and their timing,
 * and an Animate plays it by turning progress into a frame index. Starting remembers the sprite
 * and its texture, update() changes the texture only when the index changes, and stop() may put
 * the first texture back.
 */
#include "engine/actions/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- Animation ------------------------------------------------------------

Animation* Animation::create() {
    return autoreleased(new Animation(), true);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerFrame) {
    Animation* animation = create();
    for (const std::string& file : files)
        animation->addFrameWithFile(file);
    animation->setDelayPerFrame(delayPerFrame);
    return animation;
}

void Animation::addFrameWithFile(const std::string& file) {
    frames_.emplace_back(TextureCache::getInstance().getTextureForFile(file));
}

void Animation::addFrame(Texture* texture) {
    frames_.emplace_back(texture);
}

// --- Animate --------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    return autoreleased(animate, animate->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    animation_ = animation;
    return ActionInterval::initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const {
    // The copy plays the same Animation object, not a copy of its frames.
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addFrame(it->get());
    reversed->setDelayPerFrame(animation_->getDelayPerFrame());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // The action still runs for its full duration, with update() returning early.
    if (!sprite_)
        log("Animate: the node is not a sprite; nothing to animate");
    original_ = sprite_ ? sprite_->getTexture() : nullptr;
    // No frame counts as shown yet, so the first update sets one even if its index is 0.
    shown_ = kNone;
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame())
        sprite_->setTexture(original_.get());
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

void Animate::detach() {
    // Lets go of the sprite without restoring its texture, unlike stop().
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::detach();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty())
        return;
    // Frame i shows from i * delay on; a step that lands a hair before a
    // frame's start (float rounding of t) already shows it.
    const size_t count = frames.size();
    size_t index = count - 1;
    if (t < 1.0f) {
        // With 4 frames, t = 0.5 gives position 2 and so the third frame. The last frame also
        // covers t = 1, where this product would be one past the end.
        double position = static_cast<double>(t) * static_cast<double>(count) + 1e-5;
        index = std::min(static_cast<size_t>(std::max(position, 0.0)), count - 1);
    }
    if (index == shown_)
        return;
    shown_ = index;
    // A null frame leaves the previous texture on screen for its share of the time.
    if (Texture* frame = frames[index].get())
        sprite_->setTexture(frame);
}

}  // namespace engine
