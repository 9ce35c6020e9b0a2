// What an SDL-backed Texture's handle points to: the SDL texture and the
// state last set on it, so a draw changes only what differs from the last
// draw of the same picture.
#pragma once

#include <SDL.h>

#include "engine/render/Texture.h"

namespace engine::sdl {

struct SdlTextureHandle {
    SDL_Texture* texture = nullptr;
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // No pixel with alpha below 255.
    bool opaque = false;
};

inline SdlTextureHandle* handleOf(const Texture* texture) {
    return texture ? static_cast<SdlTextureHandle*>(texture->getHandle()) : nullptr;
}

}  // namespace engine::sdl
