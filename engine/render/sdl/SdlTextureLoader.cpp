#include "engine/render/sdl/SdlTextureLoader.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine::sdl {

namespace {

// Frees the SDL textures of a handle and of the copies the software renderer
// made of it (they are made again when next drawn), keeping the handle.
void freeTextures(SdlTextureHandle& h) {
    if (h.texture)
        SDL_DestroyTexture(h.texture);
    h.texture = nullptr;
    for (auto& copy : h.scaled)
        SDL_DestroyTexture(copy->handle.texture);
    h.scaled.clear();
    for (auto& turned : h.turned) {
        if (turned)
            SDL_DestroyTexture(turned->handle.texture);
    }
    h.turned.clear();
}

// `h` takes the texture and layout of `made`, a handle just made of the same
// pixels, and keeps what it is made of; `made` goes.
void adopt(SdlTextureHandle& h, SdlTextureHandle* made) {
    h.texture = made->texture;
    made->texture = nullptr;
    h.opaque = made->opaque;
    h.layout = std::move(made->layout);
    h.pixels = std::move(made->pixels);
    h.spans = std::move(made->spans);
    delete made;
}

}  // namespace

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
    made->source = SdlTextureHandle::Source::Picture;
    made->path = path;
    made->width = w;
    made->height = h;
    track(made);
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
    SDL_QueryTexture(texture, nullptr, nullptr, &h->width, &h->height);
    h->layout = wholeLayout(h->width, h->height, opaque);
    SDL_GetTextureBlendMode(texture, &h->blend);
    return h;
}

void SdlTextureLoader::track(void* handle) {
    if (handle)
        live_.insert(static_cast<SdlTextureHandle*>(handle));
}

void SdlTextureLoader::dropTextures() {
    for (SdlTextureHandle* h : live_) {
        if (renderer_) {
            freeTextures(*h);
        } else {
            h->texture = nullptr;
            h->scaled.clear();
            h->turned.clear();
        }
    }
}

bool SdlTextureLoader::remake(SdlTextureHandle& h) {
    using Source = SdlTextureHandle::Source;
    // A new texture has SDL's defaults; the next draw sets what it needs.
    h.mod = SDL_Color{255, 255, 255, 255};
    h.blend = SDL_BLENDMODE_BLEND;
    if (h.source == Source::Picture) {
        // The same path a first load takes (decoded, then trimmed and cut
        // into pieces by makePicture), so the picture comes back as it was.
        Size size;
        void* fresh = nullptr;
        if (!load(h.path, size, fresh))
            return false;
        live_.erase(static_cast<SdlTextureHandle*>(fresh));
        adopt(h, static_cast<SdlTextureHandle*>(fresh));
        return true;
    }
    if (h.source == Source::Pixels) {
        if (h.sourcePixels.size() != static_cast<size_t>(h.width) * h.height * 4u)
            return false;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            h.sourcePixels.data(), h.width, h.height, 32, h.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SdlTextureHandle* made = surface ? makePicture(renderer_, surface, "a picture") : nullptr;
        if (surface)
            SDL_FreeSurface(surface);
        if (!made)
            return false;
        adopt(h, made);
        return true;
    }
    h.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  h.width, h.height);
    if (!h.texture)
        return false;
    SDL_SetTextureBlendMode(h.texture, h.blend);
    h.contentLost = true;
    return true;
}

int SdlTextureLoader::remakeTextures() {
    int failed = 0;
    // A picture's load adds its handle to live_ for a moment: walk a copy.
    const std::vector<SdlTextureHandle*> handles(live_.begin(), live_.end());
    for (SdlTextureHandle* h : handles) {
        if (renderer_)
            freeTextures(*h);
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
    if (renderer_) {
        if (beforeUnload_)
            beforeUnload_(h);
        freeTextures(*h);
    }
    delete h;
}

}  // namespace engine::sdl
