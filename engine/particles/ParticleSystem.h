// A node that emits, moves and draws particles as an emitter file describes
// them (see EmitterConfig for the keys it reads).
//
// Time is the scheduler's: the system advances in update(dt) while it runs in
// the scene, so simulated-time runs play it exactly. Its random numbers come
// from a generator of its own, seeded from a fixed value and the number of
// systems made before it, so a run that makes the same systems in the same
// order sees the same particles.
//
// Positions: by default particles are free. A particle leaves from where the
// system is at that moment and then keeps its own course in the scene, so a
// spray attached to a tool that the finger drags trails behind the nozzle the
// way water does, instead of swinging rigidly with it. Grouped particles move
// with the system as one piece. Free particles keep their start point in the
// scene's space (so a scene sliding in during a transition carries them
// along) and move along the system's own axes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Grouped };

    // Null when the file is missing or is not an emitter property list (one
    // log line); callers check before adding it. A picture that cannot be
    // loaded is logged by the texture cache; the system still runs, unseen.
    // The file's source position becomes the system's starting position.
    static ParticleSystem* create(const std::string& plistFile);
    // A system from a description made in code; `texture` may be null. The
    // description's source position becomes the system's position.
    static ParticleSystem* createWithConfig(const EmitterConfig& config, Texture* texture);

    // Reads the file and loads its picture now, so that a later create() in
    // a busy frame costs neither; false when the file is unusable (logged).
    static bool preload(const std::string& plistFile);

    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const EmitterConfig& config, Texture* texture);

    // Ends emission; living particles finish their lives.
    void stopSystem();
    // Starts over: no particles, emission from the beginning of the duration.
    void resetSystem();
    // Emitting (its duration has not run out and it was not stopped).
    bool isActive() const { return active_; }
    // Particles alive now.
    int getParticleCount() const { return static_cast<int>(count_); }
    int getTotalParticles() const { return config_.maxParticles; }

    // Removes the system from its parent once it is no longer active and its
    // last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // Restarts the random sequence; tests use it to pin a run.
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    const EmitterConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    // One particle; positions are in the system's space, relative to the
    // point it was emitted from (see `origin`).
    struct Particle {
        Point position;
        Point origin;  // free: the emitting point in scene space
        ColorF color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Point velocity;
        float radialAcceleration = 0.0f, tangentialAcceleration = 0.0f;
        // Radial mode: the particle circles `center`.
        Point center;
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };
    // The living particles, for inspection.
    const Particle* getParticles() const { return particles_.data(); }

  protected:
    ParticleSystem() = default;

  private:
    void emitParticle(float age);
    // False when the particle died.
    bool advance(Particle& particle, float dt) const;
    AffineTransform getNodeToSceneTransform() const;
    float randomMinus1To1();

    EmitterConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;  // maxParticles slots, the first count_ alive
    std::vector<TexturedQuad> quads_;  // what draw() hands the renderer, kept for its capacity
    size_t count_ = 0;
    // Sums of many frame steps: doubles, so a rate times a time comes out whole.
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::Free;
    // Scene-space origin of particles emitted in the current step.
    Point emitOrigin_;
    std::mt19937 random_;
};

}  // namespace engine
