#include "engine/render/sdl/SdlTextureLoader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine::sdl {

bool SdlTextureLoader::load(const std::string& path, Size& pixelSize, void*& handle) {
    if (!renderer_)
        return false;
    // A missing picture is the texture cache's one line to say ("cannot load
    // picture"); the look-up must not add a "file not found" of its own.
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path))
        return false;
    std::string full = files->fullPathForFilename(path);
    if (full.empty())
        return false;
    SDL_Surface* surface = loadSurface(full);
    if (!surface)
        return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        log("SDL: cannot make a texture of %s: %s", full.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pixelSize = Size(static_cast<float>(w), static_cast<float>(h));
    handle = wrap(texture);
    return true;
}

void* SdlTextureLoader::wrap(SDL_Texture* texture) {
    auto* h = new SdlTextureHandle();
    h->texture = texture;
    SDL_GetTextureBlendMode(texture, &h->blend);
    return h;
}

void SdlTextureLoader::unload(void* handle) {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    if (!h)
        return;
    if (renderer_ && h->texture)
        SDL_DestroyTexture(h->texture);
    delete h;
}

}  // namespace engine::sdl
