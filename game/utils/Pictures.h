// The scenes' picture helpers beyond plain look-up: sprites that stay in the
// scene when their picture is missing, numbered picture names
// ("car_drive/barrier_%d.png" with 2) and frame animations made of them.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Animation;
class Sprite;
}  // namespace engine

// The sprite of a picture under "UI", or an empty sprite when it cannot be
// loaded (the texture cache has logged it), so the node the scene animates,
// tests and counts still exists.
engine::Sprite* uiSpriteOrEmpty(const char* name);
// For a sprite whose box is a target a finger or a tool must reach: without
// its picture it takes `fallback` (design units, scaled by the resource set),
// so a damaged package cannot make the target unreachable.
void keepTargetSize(engine::Sprite* sprite, engine::Size fallback);

std::string numberedName(const char* format, int n);
// For names with two numbers, such as a fire's kind and its frame.
std::string numberedName(const char* format, int a, int b);
// And three, such as a puzzle piece's vehicle (twice) and its number.
std::string numberedName(const char* format, int a, int b, int c);

// Frames 1 to `count` of `format` (one number: the frame), looked up under
// "UI", `delay` seconds each. The sprite shows its earlier picture again at
// the end of each run, so a repeated animation never sticks on its last frame.
engine::Animation* numberedFrames(const char* format, int count, float delay);
// The same for a two-number format whose first number is `kind`.
engine::Animation* numberedFrames(const char* format, int kind, int count, float delay);
