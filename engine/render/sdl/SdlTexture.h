// What an SDL-backed Texture's handle points to: the SDL texture and the
// state last set on it, so a draw changes only what differs from the last
// draw of the same picture; and what the texture is made of, so it can be
// made again when the GPU loses it (an Android app back from the
// background: SDL_RENDER_DEVICE_RESET).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::sdl {

struct SdlTextureHandle {
    SDL_Texture* texture = nullptr;
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // No pixel with alpha below 255.
    bool opaque = false;

    enum class Source : uint8_t {
        Picture,  // a file, loaded again the way it was loaded first
        Pixels,   // made from pixels in memory (text), kept in `pixels`
        Target,   // drawn into; what was drawn is not kept
    };
    Source source = Source::Pixels;
    std::string path;             // Picture
    std::vector<uint8_t> pixels;  // Pixels: ARGB8888 rows of width * 4 bytes
    int width = 0;
    int height = 0;
    // Target: what was drawn into it was lost with the device; its owner
    // draws it again (clearing it) before showing it.
    bool contentLost = false;
};

inline SdlTextureHandle* handleOf(const Texture* texture) {
    return texture ? static_cast<SdlTextureHandle*>(texture->getHandle()) : nullptr;
}

}  // namespace engine::sdl
