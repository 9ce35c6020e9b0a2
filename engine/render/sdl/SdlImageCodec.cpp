#include "engine/render/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::sdl {

namespace {
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}
}  // namespace

bool SdlImageCodec::decode(const std::string& path, Image& image) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log("SDL_image: %s", IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("SDL: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<size_t>(y) * rgba->w * 4u],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return image.initWithPixels(w, h, std::move(pixels));
}

bool SdlImageCodec::encode(const Image& image, const std::string& path, bool toRGB, int quality) {
    std::string ext = lowerExtension(path);
    bool jpeg = ext == "jpg" || ext == "jpeg";
    if (!jpeg && ext != "png") {
        log("Image: %s is neither .png nor .jpg", path.c_str());
        return false;
    }
    // SDL only reads through the pointer here; the surface never outlives this call.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.getData().data()), image.getWidth(), image.getHeight(), 32,
        image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        log("SDL: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* toSave = rgba;
    if (toRGB || jpeg) {
        toSave = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (!toSave) {
            log("SDL: %s", SDL_GetError());
            SDL_FreeSurface(rgba);
            return false;
        }
    }
    int rc = jpeg ? IMG_SaveJPG(toSave, path.c_str(), std::clamp(quality, 1, 100))
                  : IMG_SavePNG(toSave, path.c_str());
    if (rc != 0)
        log("SDL_image: %s", IMG_GetError());
    if (toSave != rgba)
        SDL_FreeSurface(toSave);
    SDL_FreeSurface(rgba);
    return rc == 0;
}

}  // namespace engine::sdl
