// A small particle emitter file for scene tests whose scenes start effects:
// a short burst (or an endless spray with duration -1) of a few particles.
#pragma once

#include <string>

#include "TempDir.h"

namespace game::testing {

inline void writeEmitter(const std::string& path, float duration = 0.2f) {
    std::string keys =
        "<key>maxParticles</key><integer>10</integer>"
        "<key>emissionRate</key><real>50</real>"
        "<key>particleLifespan</key><real>0.3</real>"
        "<key>startParticleSize</key><real>4</real>"
        "<key>finishParticleSize</key><real>4</real>"
        "<key>textureFileName</key><string>dot.png</string>"
        "<key>duration</key><real>" +
        std::to_string(duration) + "</real>";
    engine::testing::writeFile(
        path, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + keys + "</dict></plist>\n");
}

}  // namespace game::testing
