// Scene transitions. While one runs it is the director's running scene; touch
// and key input is ignored until it has finished.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    ~TransitionScene() override;
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

  protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* scene);
    // Progress in [0, 1]; called every frame while the transition runs.
    virtual void updateProgress(float progress) = 0;
    void finish();
    // Whether the director has made the incoming scene its running scene.
    bool isInSceneCurrent() const;

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained; may be null for a first scene
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

// The incoming scene slides in from the right edge while the outgoing one
// slides out to the left.
class TransitionSlideInR : public TransitionScene {
  public:
    static TransitionSlideInR* create(float duration, Scene* scene);

  protected:
    void updateProgress(float progress) override;
};

}  // namespace engine
