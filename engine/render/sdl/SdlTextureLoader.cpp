#include "engine/render/sdl/SdlTextureLoader.h"

#include <cstring>
#include <vector>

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
    // A picture without an alpha channel or colour key (a JPEG) is opaque by
    // its format; others are when every pixel says so.
    bool opaque = (!SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !SDL_HasColorKey(loaded)) ||
                  isEveryPixelOpaque(loaded);
    // Opaque pictures take the offscreen target's own format: unblended
    // copies between equal formats are the software renderer's fast path.
    // Others keep the format they were read in, which blends exactly.
    SDL_Surface* argb =
        opaque ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Surface* surface = argb ? argb : loaded;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(loaded);
    if (argb)
        SDL_FreeSurface(argb);
    if (!texture) {
        log("SDL: cannot make a texture of %s: %s", full.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pixelSize = Size(static_cast<float>(w), static_cast<float>(h));
    auto* made = static_cast<SdlTextureHandle*>(wrap(texture, opaque));
    made->source = SdlTextureHandle::Source::Picture;
    made->path = path;
    track(made);
    handle = made;
    return true;
}

bool SdlTextureLoader::isEveryPixelOpaque(SDL_Surface* surface) {
    // 32-bit pixels with an alpha channel, as pictures with alpha are read;
    // anything else is not known to be opaque.
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0 ||
        SDL_HasColorKey(surface) || SDL_MUSTLOCK(surface))
        return false;
    const uint32_t alpha = surface->format->Amask;
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        uint32_t all = alpha;
        const uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<size_t>(x) * 4u, sizeof pixel);
            all &= pixel;
        }
        if ((all & alpha) != alpha)
            return false;
    }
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
    SDL_GetTextureBlendMode(texture, &h->blend);
    SDL_QueryTexture(texture, nullptr, nullptr, &h->width, &h->height);
    return h;
}

void SdlTextureLoader::track(void* handle) {
    if (handle)
        live_.insert(static_cast<SdlTextureHandle*>(handle));
}

void SdlTextureLoader::dropTextures() {
    for (SdlTextureHandle* h : live_) {
        if (renderer_ && h->texture)
            SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
    }
}

bool SdlTextureLoader::remake(SdlTextureHandle& h) {
    using Source = SdlTextureHandle::Source;
    if (h.source == Source::Picture) {
        // The same path a first load takes, so the picture comes back as it was.
        Size size;
        void* fresh = nullptr;
        if (!load(h.path, size, fresh))
            return false;
        auto* made = static_cast<SdlTextureHandle*>(fresh);
        live_.erase(made);
        h = std::move(*made);
        delete made;
        return true;
    }
    const bool target = h.source == Source::Target;
    h.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                  target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                  h.width, h.height);
    if (!h.texture)
        return false;
    if (!target)
        SDL_UpdateTexture(h.texture, nullptr, h.pixels.data(), h.width * 4);
    // A new texture has SDL's defaults; the next draw sets what it needs.
    h.mod = SDL_Color{255, 255, 255, 255};
    h.blend = SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(h.texture, h.blend);
    h.contentLost = target;
    return true;
}

int SdlTextureLoader::remakeTextures() {
    int failed = 0;
    // A picture's load adds its handle to live_ for a moment: walk a copy.
    const std::vector<SdlTextureHandle*> handles(live_.begin(), live_.end());
    for (SdlTextureHandle* h : handles) {
        if (h->texture && renderer_)
            SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
        if (!renderer_ || !remake(*h)) {
            ++failed;
            log("SDL: cannot make a texture again%s%s: %s", h->path.empty() ? "" : " of ",
                h->path.c_str(), SDL_GetError());
        }
    }
    return failed;
}

void SdlTextureLoader::unload(void* handle) {
    auto* h = static_cast<SdlTextureHandle*>(handle);
    if (!h)
        return;
    live_.erase(h);
    if (renderer_ && h->texture) {
        if (beforeUnload_)
            beforeUnload_();
        SDL_DestroyTexture(h->texture);
    }
    delete h;
}

}  // namespace engine::sdl
