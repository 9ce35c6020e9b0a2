/*
 * Resolves picture names to files for the current resource set and language, and holds helpers for
 * time, angles, world rectangles, collisions and random draws. The sprite and texture getters
 * share one look-up, which reads resourceType and the application's language at each call, so a
 * change of either shows at the next request. Random numbers come from two separately seeded
 * generators, the engine's shared one and a private one. Times are milliseconds in a 32-bit int
 * that wraps, so compare two of them with millisBetween, not with a plain less-than.
 */
#include "utils/Utils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/GameGlobals.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

// Keeps a null name out of the std::string concatenation in lookUp, where it would be undefined
// behaviour. `caller` tells the log which getter was given it.
const char* safeName(const char* name, const char* caller) {
    if (name)
        return name;
    engine::log("%s: no picture name given", caller);
    return "";
}

// Tries the most specific folder first. With HD resources and French, "a.png" under "UI" is sought
// as UI-HD-fr/a.png, UI-HD/a.png, UI-fr/a.png and then UI/a.png, so resolution wins over language.
// Without HD the second candidate is already the plain folder, and it is found before the language
// one is tried alone.
std::string lookUp(const char* root, const char* name) {
    const std::string lang = Utils::getLanguageType();
    const std::string hd = resourceType == 1 ? "-HD" : "";
    const std::string full = std::string(root) + hd + "-" + lang + "/" + name;
    const std::string hdOnly = std::string(root) + hd + "/" + name;
    const std::string langOnly = std::string(root) + "-" + lang + "/" + name;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(full))
        return full;
    if (files->isFileExist(hdOnly))
        return hdOnly;
    if (files->isFileExist(langOnly))
        return langOnly;
    // Returned without a check, so a picture found nowhere still yields a path and the failure
    // appears when it is loaded.
    return std::string(root) + "/" + name;
}

// Built on first use and kept for the whole run. Draws from it leave the engine's sequence
// untouched, so a seeded game repeats the same however often this one is used.
engine::Rand48& aside() {
    static engine::Rand48 stream;
    return stream;
}

}  // namespace

const char* Utils::getLanguageType() {
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        // Static, so the message is logged once rather than at each picture look-up.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::log("getLanguageType: no application to ask, using \"en\"");
        }
        return "en";
    }
    const char* code = getLanguageCode(app->getCurrentLanguage());
    return code ? code : "en";
}

const char* Utils::getLanguageCode(engine::LanguageType language) {
    switch (language) {
        case engine::LanguageType::English:
            return "en";
        case engine::LanguageType::Chinese:
            return "zh";
        case engine::LanguageType::French:
            return "fr";
        case engine::LanguageType::Italian:
            return "it";
        case engine::LanguageType::German:
            return "de";
        case engine::LanguageType::Spanish:
            return "es";
        case engine::LanguageType::Russian:
            return "ru";
        case engine::LanguageType::Korean:
            return "ko";
        default:
            // Null marks a language without a code of its own; getLanguageType turns it into "en".
            return nullptr;
    }
}

std::string Utils::getUIFilePath(const char* name) {
    return lookUp("UI", safeName(name, "getUIFilePath"));
}

std::string Utils::getContentFilePath(const char* name) {
    return lookUp("Content", safeName(name, "getContentFilePath"));
}

engine::Sprite* Utils::getUISprite(const char* name) {
    return engine::Sprite::create(getUIFilePath(name));
}

engine::Sprite* Utils::getContentSprite(const char* name) {
    return engine::Sprite::create(getContentFilePath(name));
}

engine::Texture* Utils::getUITexture(const char* name) {
    return engine::TextureCache::getInstance().getTextureForFile(getUIFilePath(name));
}

engine::Texture* Utils::getContentTexture(const char* name) {
    return engine::TextureCache::getInstance().getTextureForFile(getContentFilePath(name));
}

bool Utils::isExistFile(const char* path) {
    if (!path || !*path)
        return false;
    // Opens the path as given, without the folder look-up or FileUtils, so it must already be a
    // complete path.
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Degrees clockwise from straight up, which is why atan2 takes dx first: from (0, 0) to (1, 1)
// gives about 45, and straight right gives 90. Two equal points give 0.
float Utils::getAngle(engine::Point from, engine::Point to) {
    float dy = to.y - from.y;
    float dx = to.x - from.x;
    if (dy == 0.0f) {
        if (dx < 0.0f)
            return 270.0f;
        if (dx > 0.0f)
            return 90.0f;
        return 0.0f;
    }
    if (dx == 0.0f)
        return dy >= 0.0f ? 0.0f : 180.0f;
    // The rounded constant is part of the game's angles; keep it.
    return std::atan2(dx, dy) * 180.0f / 3.14159f;
}

int Utils::millisBetween(int from, int to) {
    // Unsigned subtraction stays right across the wrap: from 2147483647 to -2147483648 is 1 ms.
    // The result is signed, so it holds for gaps under about 24.8 days.
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

int Utils::getCurrentTime() {
    // Split into seconds and the rest before scaling: 1234567 microseconds become 1 * 1000 + 234 =
    // 1234 ms.
    int64_t micros = engine::Clock::getInstance().getTimeOfDayMicros();
    int64_t seconds = micros / 1'000'000;
    int64_t subMicros = micros % 1'000'000;
    // Unsigned arithmetic wraps by definition; the signed value is the low
    // 32 bits read back as two's complement (well defined since C++20).
    uint32_t millis = static_cast<uint32_t>(static_cast<uint64_t>(seconds) * 1000u +
                                            static_cast<uint64_t>(subMicros / 1000));
    return static_cast<int32_t>(millis);
}

engine::Rect Utils::convertToWorldRect(engine::Node* node) {
    if (!node) {
        engine::log("convertToWorldRect: no node");
        return engine::Rect();
    }
    engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    // Without a parent the box is already in world coordinates.
    engine::Point origin = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    // The size stays in the parent's units, since the parent's transform is applied to the origin
    // alone. Where an ancestor is scaled, drawnWorldRect takes that scale into the size too.
    return engine::Rect(origin, box.size);
}

engine::Rect Utils::drawnWorldRect(const engine::Node* node) {
    if (!node) {
        engine::log("drawnWorldRect: no node");
        return engine::Rect();
    }
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

void Utils::srand48(long seed) {
    engine::Random::getInstance().seed(seed);
}

long Utils::lrand48() {
    return static_cast<long>(engine::Random::getInstance().next());
}

void Utils::srand48Aside(long seed) {
    aside().seed(seed);
}

long Utils::lrand48Aside() {
    return static_cast<long>(aside().next());
}

engine::Point Utils::createDirection() {
    // The x draw comes before the y draw; swapping them would change the directions a given seed
    // produces.
    float x = static_cast<float>(Utils::lrand48() % 200 - 100);
    float y = static_cast<float>(Utils::lrand48() % 200 - 100);
    float length = std::sqrt(x * x + y * y);
    // Both draws can cancel to zero, and dividing by that length would give NaN. Otherwise the
    // vector has length 0.2: (30, -40) has length 50 and becomes (0.12, -0.16).
    if (length == 0.0f)
        return engine::Point();
    return engine::Point(x / length * 0.2f, y / length * 0.2f);
}

bool Utils::isCollision(engine::Point p1, float r1, engine::Point p2, float r2) {
    double dx = static_cast<double>(p1.x) - static_cast<double>(p2.x);
    double dy = static_cast<double>(p1.y) - static_cast<double>(p2.y);
    double d = std::sqrt(dx * dx + dy * dy);
    // Circles that just touch collide: centres 5 apart with radii 2 and 3 give true. The negated
    // test also gives true when a coordinate is NaN.
    return !(d > static_cast<double>(r1) + static_cast<double>(r2));
}
