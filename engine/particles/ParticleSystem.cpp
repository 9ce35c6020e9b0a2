#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/particles/EmitterCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadiansPerDegree = kPi / 180.0f;

// Every system gets the next seed, so two smokes side by side differ while a
// replayed run repeats.
constexpr uint32_t kSeedBase = 0x5eed1e55u;
uint32_t systemsMade = 0;

// Frame steps are floats that do not add up exactly (60 steps of 1/60 s make
// 0.99999...); a turn this close to due is due.
constexpr double kTurnSlack = 1e-4;
// Likewise for the end of the duration, in seconds.
constexpr double kTimeSlack = 1e-6;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(clamp01(value) * 255.0f));
}

// The picture an emitter file names, or null (logged) when it names none or
// one outside the package.
Texture* pictureOf(const EmitterConfig& config, const std::string& plistFile) {
    const std::string& name = config.textureFileName;
    if (name.empty()) {
        log("particle file %s names no picture; its particles are not drawn", plistFile.c_str());
        return nullptr;
    }
    std::string refusal;
    std::string path = resolveEmitterPicture(plistFile, name, refusal);
    if (path.empty()) {
        log("particle file %s: %s", plistFile.c_str(), refusal.c_str());
        return nullptr;
    }
    // The cache reports a picture it cannot load, once per path.
    return TextureCache::getInstance().getTextureForFile(path);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    return autoreleased(system, system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config, Texture* texture) {
    auto* system = new ParticleSystem();
    return autoreleased(system, system->initWithConfig(config, texture));
}

bool ParticleSystem::preload(const std::string& plistFile) {
    const EmitterConfig* config = EmitterCache::getInstance().getConfig(plistFile);
    if (config)
        pictureOf(*config, plistFile);
    return config != nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const EmitterConfig* config = EmitterCache::getInstance().getConfig(plistFile);
    if (!config)
        return false;
    if (!initWithConfig(*config, pictureOf(*config, plistFile)))
        return false;
    return true;
}

bool ParticleSystem::initWithConfig(const EmitterConfig& config, Texture* texture) {
    if (!Node::init())
        return false;
    config_ = config;
    // A description made in code is held to the same limits, quietly.
    std::string ignored;
    config_.clampToLimits(ignored);
    particles_.assign(static_cast<size_t>(config_.maxParticles), Particle{});
    count_ = 0;
    texture_ = texture;
    // The emitter's place in the file is where the system starts; the game
    // normally moves it afterwards.
    setPosition(config_.sourcePosition);
    random_.seed(kSeedBase + systemsMade++);
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    active_ = true;
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    count_ = 0;
}

void ParticleSystem::onEnter() {
    // Scheduled here rather than at creation, so a system that was removed
    // with clean-up and added again still moves.
    scheduleUpdate();
    Node::onEnter();
}

float ParticleSystem::randomMinus1To1() {
    // 24 random bits are all a float holds.
    return static_cast<float>(random_() >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

AffineTransform ParticleSystem::getNodeToSceneTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p && !dynamic_cast<const Scene*>(p); p = p->getParent())
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

void ParticleSystem::update(float dt) {
    if (!(dt >= 0.0f))
        return;
    for (size_t i = 0; i < count_;) {
        if (advance(particles_[i], dt)) {
            ++i;
        } else {
            // Order does not matter: keep the living ones packed at the front.
            particles_[i] = particles_[--count_];
        }
    }

    if (active_) {
        double emitTime = dt;
        if (config_.duration != EmitterConfig::kForever)
            emitTime = std::clamp(static_cast<double>(config_.duration) - elapsed_, 0.0, emitTime);
        elapsed_ += dt;
        if (config_.emissionRate > 0.0f && emitTime > 0.0) {
            emitOrigin_ = getNodeToSceneTransform().apply(Point());
            emitCounter_ += emitTime * config_.emissionRate;
            // Each particle is as old as the time since its turn came, so a
            // burst that comes out within one frame is already spread out.
            double pastEnd = dt - emitTime;
            while (emitCounter_ >= 1.0 - kTurnSlack && count_ < particles_.size()) {
                emitCounter_ = std::max(0.0, emitCounter_ - 1.0);
                emitParticle(static_cast<float>(emitCounter_ / config_.emissionRate + pastEnd));
            }
            // A full system skips its turns instead of saving them up.
            emitCounter_ -= std::floor(emitCounter_);
        }
        if (config_.duration != EmitterConfig::kForever &&
            elapsed_ >= config_.duration - kTimeSlack)
            stopSystem();
    }

    if (autoRemoveOnFinish_ && !active_ && count_ == 0 && parent_)
        removeFromParent();
}

void ParticleSystem::emitParticle(float age) {
    const EmitterConfig& c = config_;
    Particle& p = particles_[count_];
    p = Particle{};
    p.timeToLive = c.lifespan + c.lifespanVariance * randomMinus1To1();
    if (!(p.timeToLive > 0.0f))
        return;
    float life = p.timeToLive;

    p.position = {c.sourcePositionVariance.x * randomMinus1To1(),
                  c.sourcePositionVariance.y * randomMinus1To1()};
    p.origin = emitOrigin_;

    auto vary = [this](const ColorF& base, const ColorF& variance) {
        return ColorF{clamp01(base.r + variance.r * randomMinus1To1()),
                      clamp01(base.g + variance.g * randomMinus1To1()),
                      clamp01(base.b + variance.b * randomMinus1To1()),
                      clamp01(base.a + variance.a * randomMinus1To1())};
    };
    ColorF start = vary(c.startColor, c.startColorVariance);
    ColorF finish = vary(c.finishColor, c.finishColorVariance);
    p.color = start;
    p.deltaColor = {(finish.r - start.r) / life, (finish.g - start.g) / life,
                    (finish.b - start.b) / life, (finish.a - start.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
    float finishSize =
        c.finishSize == EmitterConfig::kSameAsStart
            ? p.size
            : std::max(0.0f, c.finishSize + c.finishSizeVariance * randomMinus1To1());
    p.deltaSize = (finishSize - p.size) / life;

    p.rotation = c.rotationStart + c.rotationStartVariance * randomMinus1To1();
    float finishRotation = c.rotationEnd + c.rotationEndVariance * randomMinus1To1();
    p.deltaRotation = (finishRotation - p.rotation) / life;

    float direction = (c.angle + c.angleVariance * randomMinus1To1()) * kRadiansPerDegree;
    if (c.mode == EmitterConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVariance * randomMinus1To1();
        p.velocity = Point(std::cos(direction), std::sin(direction)) * speed;
        p.radialAcceleration =
            c.radialAcceleration + c.radialAccelerationVariance * randomMinus1To1();
        p.tangentialAcceleration =
            c.tangentialAcceleration + c.tangentialAccelerationVariance * randomMinus1To1();
    } else {
        p.center = p.position;
        p.radius = std::max(0.0f, c.maxRadius + c.maxRadiusVariance * randomMinus1To1());
        float finishRadius = std::max(0.0f, c.minRadius + c.minRadiusVariance * randomMinus1To1());
        p.deltaRadius = (finishRadius - p.radius) / life;
        p.angle = direction;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1();
        p.position = p.center + Point(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }

    ++count_;
    if (age > 0.0f && !advance(p, age))
        --count_;
}

bool ParticleSystem::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.0f)
        return false;
    if (config_.mode == EmitterConfig::Mode::Gravity) {
        Point radial;
        float distance = p.position.length();
        if (distance > 0.0f)
            radial = p.position / distance;
        // A quarter turn counter-clockwise of the way out.
        Point tangential(-radial.y, radial.x);
        Point acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + config_.gravity;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * kRadiansPerDegree * dt;
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.position = p.center + Point(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    return true;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !texture_ || count_ == 0)
        return;
    const Size& pixels = texture_->getPixelSize();
    Rect source(0.0f, 0.0f, pixels.width, pixels.height);
    BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Alpha;
    float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    bool free = positionType_ == PositionType::Free;
    AffineTransform sceneToNode;
    if (free)
        sceneToNode = getNodeToSceneTransform().inverse();
    float tintR = color_.r / 255.0f, tintG = color_.g / 255.0f, tintB = color_.b / 255.0f;

    // One batch for the renderer: particles share a picture and a blend.
    quads_.clear();
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        uint8_t alpha = toByte(p.color.a * opacity);
        if (alpha == 0 || p.size <= 0.0f)
            continue;
        Point at = free ? p.position + sceneToNode.apply(p.origin) : p.position;
        // The quad (0, 0, size, size) turned clockwise about its centre.
        float c = 1.0f, s = 0.0f;
        if (p.rotation != 0.0f) {
            float radians = -p.rotation * kRadiansPerDegree;
            c = std::cos(radians);
            s = std::sin(radians);
        }
        float flip = config_.flipY ? -1.0f : 1.0f;
        float half = p.size / 2.0f;
        AffineTransform quad;
        quad.a = c;
        quad.b = s;
        quad.c = -s * flip;
        quad.d = c * flip;
        quad.tx = at.x - (quad.a * half + quad.c * half);
        quad.ty = at.y - (quad.b * half + quad.d * half);
        Color4B color{toByte(p.color.r * tintR), toByte(p.color.g * tintG),
                      toByte(p.color.b * tintB), alpha};
        quads_.push_back(TexturedQuad{transform.concat(quad), Size(p.size, p.size), color});
    }
    renderer->drawQuads(texture_.get(), source, quads_.data(), quads_.size(), blend);
}

}  // namespace engine
