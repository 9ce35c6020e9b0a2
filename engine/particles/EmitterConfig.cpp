#include "engine/particles/EmitterConfig.h"

#include <cmath>

#include "engine/particles/PropertyList.h"

namespace engine {

namespace {

// The blend factor that adds the source onto what is drawn already.
constexpr int kBlendOne = 1;

void warn(std::string& warnings, const std::string& text) {
    if (!warnings.empty())
        warnings += "; ";
    warnings += text;
}

float number(const PropertyList& list, const char* key, float fallback = 0.0f) {
    return static_cast<float>(list.getNumber(key, fallback));
}

ColorF color(const PropertyList& list, const std::string& prefix, float fallback) {
    return {number(list, (prefix + "Red").c_str(), fallback),
            number(list, (prefix + "Green").c_str(), fallback),
            number(list, (prefix + "Blue").c_str(), fallback),
            number(list, (prefix + "Alpha").c_str(), fallback)};
}

}  // namespace

void EmitterConfig::load(const PropertyList& list, std::string& warnings) {
    double count = list.getNumber("maxParticles", 0.0);
    if (count < 0.0) {
        warn(warnings, "negative maxParticles, none emitted");
        count = 0.0;
    } else if (count > kParticleLimit) {
        warn(warnings, "maxParticles " + std::to_string(static_cast<long long>(count)) +
                           " capped at " + std::to_string(kParticleLimit));
        count = kParticleLimit;
    }
    maxParticles = static_cast<int>(count);

    duration = number(list, "duration", kForever);
    // Any negative duration means "until stopped"; files write -1.
    if (duration < 0.0f)
        duration = kForever;
    mode = list.getNumber("emitterType", 0.0) == 1.0 ? Mode::Radial : Mode::Gravity;

    angle = number(list, "angle");
    angleVariance = number(list, "angleVariance");
    lifespan = number(list, "particleLifespan");
    lifespanVariance = number(list, "particleLifespanVariance");
    startSize = number(list, "startParticleSize");
    startSizeVariance = number(list, "startParticleSizeVariance");
    finishSize = number(list, "finishParticleSize", kSameAsStart);
    finishSizeVariance = number(list, "finishParticleSizeVariance");
    rotationStart = number(list, "rotationStart");
    rotationStartVariance = number(list, "rotationStartVariance");
    rotationEnd = number(list, "rotationEnd");
    rotationEndVariance = number(list, "rotationEndVariance");
    startColor = color(list, "startColor", 1.0f);
    startColorVariance = color(list, "startColorVariance", 0.0f);
    finishColor = color(list, "finishColor", 1.0f);
    finishColorVariance = color(list, "finishColorVariance", 0.0f);
    sourcePosition = {number(list, "sourcePositionx"), number(list, "sourcePositiony")};
    sourcePositionVariance = {number(list, "sourcePositionVariancex"),
                              number(list, "sourcePositionVariancey")};

    gravity = {number(list, "gravityx"), number(list, "gravityy")};
    speed = number(list, "speed");
    speedVariance = number(list, "speedVariance");
    radialAcceleration = number(list, "radialAcceleration");
    radialAccelerationVariance = number(list, "radialAccelVariance");
    tangentialAcceleration = number(list, "tangentialAcceleration");
    tangentialAccelerationVariance = number(list, "tangentialAccelVariance");

    maxRadius = number(list, "maxRadius");
    maxRadiusVariance = number(list, "maxRadiusVariance");
    minRadius = number(list, "minRadius");
    minRadiusVariance = number(list, "minRadiusVariance");
    rotatePerSecond = number(list, "rotatePerSecond");
    rotatePerSecondVariance = number(list, "rotatePerSecondVariance");

    additive = list.getNumber("blendFuncDestination", 0.0) == kBlendOne;
    // Files from some tools mark pictures stored upside down with -1.
    flipY = list.getNumber("yCoordFlipped", 1.0) == -1.0;
    textureFileName = list.getString("textureFileName");

    // Bursts carry their own rate; without one the system keeps itself full:
    // one lifespan's worth of particles per lifespan.
    bool explicitRate = list.has("emissionRate");
    emissionRate = number(list, "emissionRate", -1.0f);
    if (explicitRate && !(emissionRate >= 0.0f)) {
        warn(warnings, "unusable emissionRate '" + list.getString("emissionRate") +
                           "', derived from maxParticles and particleLifespan instead");
        explicitRate = false;
    }
    if (!explicitRate) {
        if (lifespan > 0.0f) {
            emissionRate = static_cast<float>(maxParticles) / lifespan;
        } else {
            emissionRate = 0.0f;
            if (maxParticles > 0)
                warn(warnings, "no emissionRate and no positive particleLifespan, none emitted");
        }
    }
}

}  // namespace engine
