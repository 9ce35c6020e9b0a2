/*
 * Reads an emitter's property list into an EmitterConfig and works out where its picture lies.
 * Loading goes key by key through a reader that replaces numbers no float can hold, then settles
 * the emission rate from the count and lifespan already read, and clamps last. Problems do not
 * stop the load; they are gathered in one warnings string, parted by semicolons. The picture path
 * is resolved separately, from the two names alone, without touching the file system.
 */
#include "engine/particles/EmitterConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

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

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reads numbers as floats: a number past a float's range has no float to be
// (converting it is undefined) and gives the fallback, with a warning.
class NumberReader {
  public:
    NumberReader(const PropertyList& list, std::string& warnings)
        : list_(list), warnings_(warnings) {}

    float operator()(const std::string& key, float fallback = 0.0f) const {
        double value = list_.getNumber(key, fallback);
        // Written so that a NaN fails it as well as an infinity. A value such as 1e39, past the
        // float maximum of about 3.4e38, takes the fallback too.
        if (std::fabs(value) <= std::numeric_limits<float>::max())
            return static_cast<float>(value);
        warn(warnings_, key + " " + formatNumber(value) + " is out of range, ignored");
        return fallback;
    }

    // One fallback serves all four channels: load passes 1 for colours, so missing ones are opaque
    // white, and 0 for variances, so missing ones add no spread.
    ColorF color(const std::string& prefix, float fallback) const {
        const NumberReader& read = *this;
        return {read(prefix + "Red", fallback), read(prefix + "Green", fallback),
                read(prefix + "Blue", fallback), read(prefix + "Alpha", fallback)};
    }

  private:
    const PropertyList& list_;
    std::string& warnings_;
};

// Brings `value` within +-limit, saying so.
void capMagnitude(float& value, float limit, const char* key, std::string& warnings) {
    if (std::fabs(value) <= limit)
        return;
    // The sign survives the cap: -5000 with a limit of 4096 becomes -4096.
    float capped = std::copysign(limit, value);
    warn(warnings,
         std::string(key) + " " + formatNumber(value) + " capped at " + formatNumber(capped));
    value = capped;
}

}  // namespace

void EmitterConfig::load(const PropertyList& list, std::string& warnings) {
    NumberReader number(list, warnings);
    // Compared as a double, before it becomes an integer.
    double count = list.getNumber("maxParticles", 0.0);
    if (count < 0.0) {
        warn(warnings, "negative maxParticles, none emitted");
        count = 0.0;
    } else if (count > kParticleLimit) {
        warn(warnings, "maxParticles " + formatNumber(count) + " capped at " +
                           std::to_string(kParticleLimit));
        // Capped before the rate is derived from it below: 50000 particles with a lifespan of 2
        // give 20000 / 2 = 10000 a second, not 25000.
        count = kParticleLimit;
    }
    // The fraction is dropped, so 10.9 becomes 10.
    maxParticles = static_cast<int>(count);

    // A duration too large for a float falls back to kForever as well, like a missing one.
    duration = number("duration", kForever);
    // Any negative duration means "until stopped"; files write -1.
    if (duration < 0.0f)
        duration = kForever;
    // Only exactly 1 selects radial; a missing or different value means gravity. The keys of both
    // modes are read below whichever is chosen.
    mode = list.getNumber("emitterType", 0.0) == 1.0 ? Mode::Radial : Mode::Gravity;

    angle = number("angle");
    angleVariance = number("angleVariance");
    lifespan = number("particleLifespan");
    lifespanVariance = number("particleLifespanVariance");
    startSize = number("startParticleSize");
    startSizeVariance = number("startParticleSizeVariance");
    // Without this key particles keep their birth size; a fallback of 0 would shrink them to
    // nothing.
    finishSize = number("finishParticleSize", kSameAsStart);
    finishSizeVariance = number("finishParticleSizeVariance");
    rotationStart = number("rotationStart");
    rotationStartVariance = number("rotationStartVariance");
    rotationEnd = number("rotationEnd");
    rotationEndVariance = number("rotationEndVariance");
    startColor = number.color("startColor", 1.0f);
    startColorVariance = number.color("startColorVariance", 0.0f);
    finishColor = number.color("finishColor", 1.0f);
    finishColorVariance = number.color("finishColorVariance", 0.0f);
    sourcePosition = {number("sourcePositionx"), number("sourcePositiony")};
    sourcePositionVariance = {number("sourcePositionVariancex"), number("sourcePositionVariancey")};

    gravity = {number("gravityx"), number("gravityy")};
    speed = number("speed");
    speedVariance = number("speedVariance");
    radialAcceleration = number("radialAcceleration");
    // The variance key is shortened to "Accel" although the key for the base value is not, and the
    // tangential pair below does the same. Spelling it out would make the lookup miss and leave
    // the variance at 0.
    radialAccelerationVariance = number("radialAccelVariance");
    tangentialAcceleration = number("tangentialAcceleration");
    tangentialAccelerationVariance = number("tangentialAccelVariance");

    maxRadius = number("maxRadius");
    maxRadiusVariance = number("maxRadiusVariance");
    minRadius = number("minRadius");
    minRadiusVariance = number("minRadiusVariance");
    rotatePerSecond = number("rotatePerSecond");
    rotatePerSecondVariance = number("rotatePerSecondVariance");

    // Decided by the destination factor alone; the source factor is not looked at.
    additive = list.getNumber("blendFuncDestination", 0.0) == kBlendOne;
    // Files from some tools mark pictures stored upside down with -1.
    flipY = list.getNumber("yCoordFlipped", 1.0) == -1.0;
    textureFileName = list.getString("textureFileName");

    // Bursts carry their own rate; without one the system keeps itself full:
    // one lifespan's worth of particles per lifespan.
    bool explicitRate = list.has("emissionRate");
    // The fallback lies outside the valid range, so a rate that could not be used is told apart
    // from a written 0, which is kept and emits nothing.
    emissionRate = number("emissionRate", -1.0f);
    if (explicitRate && !(emissionRate >= 0.0f)) {
        warn(warnings, "unusable emissionRate '" + list.getString("emissionRate") +
                           "', derived from maxParticles and particleLifespan instead");
        explicitRate = false;
    }
    if (!explicitRate) {
        if (lifespan > 0.0f) {
            // For example, 200 particles living 0.5 seconds need 400 a second to stay at 200
            // alive.
            emissionRate = static_cast<float>(maxParticles) / lifespan;
        } else {
            emissionRate = 0.0f;
            if (maxParticles > 0)
                warn(warnings, "no emissionRate and no positive particleLifespan, none emitted");
        }
    }
    // Must come after the rate is settled, since a derived one can pass the limit too: 20000
    // particles over 0.001 seconds ask for 2e7 a second and get 1e6.
    clampToLimits(warnings);
}

// Works on the fields alone, so it also suits a configuration filled or changed in code. After
// load the count is already in range, and the first test matters only for such callers.
void EmitterConfig::clampToLimits(std::string& warnings) {
    if (maxParticles < 0 || maxParticles > kParticleLimit) {
        warn(warnings, "maxParticles " + std::to_string(maxParticles) + " brought within 0 and " +
                           std::to_string(kParticleLimit));
        maxParticles = std::clamp(maxParticles, 0, kParticleLimit);
    }
    // Negated so that a NaN lands here along with negative rates; a plain "less than 0" would let
    // it through.
    if (!(emissionRate >= 0.0f)) {
        warn(warnings, "unusable emissionRate, none emitted");
        emissionRate = 0.0f;
    } else if (emissionRate > kMaxEmissionRate) {
        warn(warnings, "emissionRate " + formatNumber(emissionRate) + " capped at " +
                           formatNumber(kMaxEmissionRate));
        emissionRate = kMaxEmissionRate;
    }
    capMagnitude(startSize, kMaxParticleSize, "startParticleSize", warnings);
    capMagnitude(startSizeVariance, kMaxParticleSize, "startParticleSizeVariance", warnings);
    if (finishSize != kSameAsStart)
        capMagnitude(finishSize, kMaxParticleSize, "finishParticleSize", warnings);
    capMagnitude(finishSizeVariance, kMaxParticleSize, "finishParticleSizeVariance", warnings);
}

// Counts folder depth along the path as text and refuses once it drops below zero. With
// "fx/a.plist", "../b.png" goes 1, 0, 1 and is accepted, while "../../b.png" goes 1, 0, -1 and is
// refused. The accepted path is returned with its ".." parts still in it. An empty picture name is
// not refused and yields the folder alone.
std::string resolveEmitterPicture(const std::string& emitterFile, const std::string& pictureName,
                                  std::string& refusal) {
    refusal.clear();
    if (!pictureName.empty() && pictureName.front() == '/') {
        refusal = "picture name '" + pictureName + "' is an absolute path, refused";
        return {};
    }
    size_t slash = emitterFile.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : emitterFile.substr(0, slash + 1);
    // A relative file lies in the package, which is as far up as a name may
    // go; an absolute one is held to its own folder.
    bool inPackage = emitterFile.empty() || emitterFile.front() != '/';
    // For an absolute emitter file the folder is left out of the count, so depth starts at that
    // folder: with "/data/fx/a.plist", "../b.png" reaches -1 at once.
    std::string walked = (inPackage ? folder : std::string()) + pictureName;
    int depth = 0;
    size_t start = 0;
    // At start == size the last part is empty and counts for nothing, as after a trailing slash.
    // After the final part, end + 1 passes the size and ends the loop.
    while (start <= walked.size()) {
        size_t end = walked.find('/', start);
        if (end == std::string::npos)
            end = walked.size();
        std::string part = walked.substr(start, end - start);
        if (part == "..")
            --depth;
        else if (!part.empty() && part != ".")
            ++depth;
        // Tested after each part, not once at the end: "../x/b.png" finishes at depth 1 although
        // it began by leaving the folder.
        if (depth < 0) {
            refusal = "picture name '" + pictureName + "' climbs out of the package, refused";
            return {};
        }
        start = end + 1;
    }
    return folder + pictureName;
}

}  // namespace engine
