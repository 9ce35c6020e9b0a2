// What an emitter file describes, read from its property list into plain
// numbers. Angles are in degrees, counter-clockwise from +x (y up); colours
// are 0..1 per channel; sizes and distances are in the system's own units.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class PropertyList;

struct ColorF {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct EmitterConfig {
    enum class Mode { Gravity, Radial };

    // Limits on what a file may ask for, so that no count, rate or size
    // reaches the drawing, or a conversion to an integer, out of range.
    // The most particles alive at once; the system preallocates them all.
    static constexpr int kParticleLimit = 20000;
    // Particles a second: more than a frame could put into a full system.
    static constexpr float kMaxEmissionRate = 1.0e6f;
    // Sizes and their variances, in the system's units: several screens.
    static constexpr float kMaxParticleSize = 4096.0f;

    int maxParticles = 0;
    float duration = -1.0f;  // seconds; kForever emits until stopped
    static constexpr float kForever = -1.0f;
    float emissionRate = 0.0f;  // particles per second
    Mode mode = Mode::Gravity;

    float angle = 0.0f, angleVariance = 0.0f;
    float lifespan = 0.0f, lifespanVariance = 0.0f;
    float startSize = 0.0f, startSizeVariance = 0.0f;
    // kSameAsStart keeps each particle at the size it was born with.
    float finishSize = 0.0f, finishSizeVariance = 0.0f;
    static constexpr float kSameAsStart = -1.0f;
    float rotationStart = 0.0f, rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 0.0f;
    ColorF startColor, startColorVariance, finishColor, finishColorVariance;
    Point sourcePosition, sourcePositionVariance;

    // Gravity mode.
    Point gravity;
    float speed = 0.0f, speedVariance = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;

    // Radial mode: particles circle the source, moving from the maximum
    // radius to the minimum one over their life.
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f;
    float minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    bool additive = false;
    bool flipY = false;
    std::string textureFileName;  // as written in the file

    // Reads the keys; absent keys keep the neutral values above. Values that
    // cannot be used (a negative count, an emission rate that is not a
    // number, a number too large for a float) are replaced by neutral ones,
    // values past the limits are brought to them, and both are described in
    // `warnings`, one sentence each, for the caller to log.
    void load(const PropertyList& list, std::string& warnings);
    // Brings the count, the rate and the sizes within the limits; values in
    // range are left alone. Says what it changed in `warnings`.
    void clampToLimits(std::string& warnings);
};

// Where the picture an emitter file names is loaded from: the name taken
// from the file's folder. Empty, with the reason in `refusal`, for a name
// that is absolute or that climbs with ".." out of the package (out of the
// file's own folder when the file is named by an absolute path): a damaged
// or hostile file must not make the game read outside its package.
std::string resolveEmitterPicture(const std::string& emitterFile, const std::string& pictureName,
                                  std::string& refusal);

}  // namespace engine
