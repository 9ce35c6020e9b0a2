/*
 * Builds sprites and frame animations from picture names. Numbers are first printed into a name,
 * Utils then turns the name into the path of the variant to use, and the engine loads from that
 * path. A picture that fails to load is replaced by an empty sprite, whose zero size the
 * target-size fallback looks for.
 */
#include "utils/Pictures.h"

#include <cstdio>
#include <vector>

#include "engine/actions/FrameAnimation.h"
#include "engine/scene/Sprite.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

engine::Sprite* uiSpriteOrEmpty(const char* name) {
    engine::Sprite* sprite = Utils::getUISprite(name);
    return sprite ? sprite : engine::Sprite::create();
}

void keepTargetSize(engine::Sprite* sprite, engine::Size fallback) {
    const engine::Size& size = sprite->getContentSize();
    // One side of zero is enough to take the fallback: 100 x 80 becomes 200 x 160 with HD
    // resources.
    if (size.width <= 0.0f || size.height <= 0.0f)
        sprite->setContentSize(fallback * contentSizeScaleRate());
}

std::string numberedName(const char* format, int n) {
    // A name longer than 255 characters is cut, not overrun. The format must hold exactly as many
    // int conversions as numbers passed.
    char name[256];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

std::string numberedName(const char* format, int a, int b) {
    char name[256];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

std::string numberedName(const char* format, int a, int b, int c) {
    char name[256];
    std::snprintf(name, sizeof name, format, a, b, c);
    return name;
}

namespace {

template <class NameOf>
engine::Animation* framesNamed(int count, float delay, NameOf nameOf) {
    std::vector<std::string> files;
    // Frame numbers start at 1, so a count of 3 asks for 1, 2 and 3.
    for (int frame = 1; frame <= count; ++frame)
        files.push_back(Utils::getUIFilePath(nameOf(frame).c_str()));
    engine::Animation* animation = engine::Animation::createWithFiles(files, delay);
    animation->setRestoreOriginalFrame(true);
    return animation;
}

}  // namespace

engine::Animation* numberedFrames(const char* format, int count, float delay) {
    return framesNamed(count, delay, [format](int frame) { return numberedName(format, frame); });
}

engine::Animation* numberedFrames(const char* format, int kind, int count, float delay) {
    return framesNamed(count, delay,
                       [format, kind](int frame) { return numberedName(format, kind, frame); });
}
