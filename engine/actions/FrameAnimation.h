// Frame animation: a sprite shows a list of pictures one after the other.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;

// The frames (pictures) and the time each one shows.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerFrame);

    // A picture that cannot be loaded keeps its slot, so the timing holds:
    // the sprite goes on showing the frame before it.
    void addFrameWithFile(const std::string& file);
    void addFrame(Texture* texture);
    const std::vector<RefPtr<Texture>>& getFrames() const { return frames_; }

    void setDelayPerFrame(float seconds) { delayPerFrame_ = seconds > 0.0f ? seconds : 0.0f; }
    float getDelayPerFrame() const { return delayPerFrame_; }
    float getDuration() const { return delayPerFrame_ * static_cast<float>(frames_.size()); }

    // When set, the sprite shows again the picture it had before (even none)
    // once the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  protected:
    Animation() = default;

    std::vector<RefPtr<Texture>> frames_;
    float delayPerFrame_ = 0.0f;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite; on another kind of node it does nothing
// (and says so once).
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detach() override;
    void update(float t) override;

  protected:
    Animate() = default;

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture> original_;
    size_t shown_ = 0;  // index of the frame shown, or kNone
    static constexpr size_t kNone = static_cast<size_t>(-1);
};

}  // namespace engine
