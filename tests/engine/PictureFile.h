// Reads a picture file (a screenshot) into ARGB pixels, top row first, for
// tests that look at what was saved.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sdl/SdlImageCodec.h"

namespace engine::testing {

struct PictureFile {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;

    uint32_t at(int x, int y) const {
        return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // The brightest channel of a pixel.
    int level(int x, int y) const {
        uint32_t p = at(x, y);
        int r = static_cast<int>((p >> 16) & 0xff), g = static_cast<int>((p >> 8) & 0xff);
        int b = static_cast<int>(p & 0xff);
        return std::max(r, std::max(g, b));
    }
};

// Empty (and a test failure) when the file cannot be read.
inline PictureFile readPictureFile(const std::string& path) {
    PictureFile picture;
    SDL_Surface* loaded = sdl::loadSurface(path);
    if (!loaded) {
        ADD_FAILURE() << "cannot read the picture " << path;
        return picture;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    picture.width = argb->w;
    picture.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        picture.argb.insert(picture.argb.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return picture;
}

}  // namespace engine::testing
