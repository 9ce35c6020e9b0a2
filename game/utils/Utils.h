// Resource look-up with the HD and language folder variants, and the small
// geometry and time helpers the scenes share.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

namespace engine {
class Node;
class Sprite;
class Texture;
}  // namespace engine

class Utils {
  public:
    // Two-letter code of the device language; "en" for every language the
    // game has no pictures for. Never null.
    static const char* getLanguageType();
    // The code of a language the game has pictures for ("en" among them), or
    // null for any other.
    static const char* getLanguageCode(engine::LanguageType language);

    // The path of `name` under "UI" (or "Content"): the HD + language folder,
    // the HD folder, the language folder, else the plain root unchecked.
    static std::string getUIFilePath(const char* name);
    static std::string getContentFilePath(const char* name);

    // Null when the picture cannot be loaded.
    static engine::Sprite* getUISprite(const char* name);
    static engine::Sprite* getContentSprite(const char* name);
    static engine::Texture* getUITexture(const char* name);
    static engine::Texture* getContentTexture(const char* name);

    // The literal path, no look-up.
    static bool isExistFile(const char* path);

    // Degrees clockwise from straight up, the convention of node rotation.
    static float getAngle(engine::Point from, engine::Point to);
    // Milliseconds of the time of day, wrapped to 32 bits: subtract two
    // readings as 32-bit integers to get the time between them.
    static int getCurrentTime();
    // The milliseconds from reading `from` to reading `to` of that clock,
    // across its wrap: negative when `to` was read first. Good for spans up
    // to 24 days either way.
    static int millisBetween(int from, int to);
    // The node's bounding box with its origin moved into world coordinates;
    // the size is not scaled by the parent's transform.
    static engine::Rect convertToWorldRect(engine::Node* node);
    // The rectangle the node covers on screen, in world coordinates: its box
    // through every ancestor's scale as well. The hit tests of the action
    // scenes compare these, so what overlaps on screen is what counts; on the
    // design-sized screen, where nothing above the layers is scaled, it
    // equals convertToWorldRect.
    static engine::Rect drawnWorldRect(const engine::Node* node);
    // The game's random draws, in the C library's shapes but through the
    // engine's one source (engine/base/Random.h), which the runner seeds with
    // --seed N: a scene reseeds with Utils::srand48(Utils::getCurrentTime())
    // and picks one of n with Utils::lrand48() % n.
    static void srand48(long seed);
    // 0 to 2^31 - 1.
    static long lrand48();
    // A second stream beside the game's, in the same shapes, for draws that
    // must not shift the game's (a place drawn again): started from a value
    // the game's draws gave, so a seeded run repeats, and drawn from without
    // touching the game's stream.
    static void srand48Aside(long seed);
    static long lrand48Aside();
    // A random direction of length 0.2 from the game's generator.
    static engine::Point createDirection();
    // Circles that exactly touch collide.
    static bool isCollision(engine::Point p1, float r1, engine::Point p2, float r2);
};
