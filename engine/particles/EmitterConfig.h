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

    // The most particles alive at once; the system preallocates them all.
    static constexpr int kParticleLimit = 20000;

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
    // number) are replaced by neutral ones and described in `warnings`, one
    // sentence each, for the caller to log.
    void load(const PropertyList& list, std::string& warnings);
};

}  // namespace engine
