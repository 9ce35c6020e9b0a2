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
    SDL_Surface* loaded = loadSurface(full);
    if (!loaded)
        return false;
    // Every picture takes the target's own format: an opaque part then
    // copies straight, the software renderer's fast path, and blending
    // differs from the format it was read in by at most two levels.
    SDL_Surface* argb = loaded->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        log("SDL: cannot convert %s: %s", full.c_str(), SDL_GetError());
        SDL_FreeSurface(loaded);
        return false;
    }
    // A picture without an alpha channel or colour key (a JPEG) is opaque
    // by its format: its pixels need no look.
    bool opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !SDL_HasColorKey(loaded);
    SdlTextureHandle* made = makePicture(renderer_, argb, full.c_str(), opaque);
    int w = loaded->w, h = loaded->h;
    if (argb != loaded)
        SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    if (!made)
        return false;
    pixelSize = Size(static_cast<float>(w), static_cast<float>(h));
    handle = made;
    return true;
}

bool SdlTextureLoader::isOpaque(void* handle) const {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    return h && h->opaque;
}

void* SdlTextureLoader::wrap(SDL_Texture* texture, bool opaque) {
    auto* h = new SdlTextureHandle();
    h->texture = texture;
    h->opaque = opaque;
    int w = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &height);
    h->layout = wholeLayout(w, height, opaque);
    SDL_GetTextureBlendMode(texture, &h->blend);
    return h;
}

void SdlTextureLoader::unload(void* handle) {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    if (!h)
        return;
    if (renderer_) {
        if (beforeUnload_)
            beforeUnload_(h);
        if (h->texture)
            SDL_DestroyTexture(h->texture);
        for (auto& copy : h->scaled)
            SDL_DestroyTexture(copy->handle.texture);
        for (auto& turned : h->turned) {
            if (turned)
                SDL_DestroyTexture(turned->handle.texture);
        }
    }
    delete h;
}

}  // namespace engine::sdl
