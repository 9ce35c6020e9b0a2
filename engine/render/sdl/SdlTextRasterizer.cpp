/*
 * Measures lines of UTF-8 text and draws them as white ink into an Image through SDL_ttf.
 * Measuring and drawing both start at font(), which opens a font on first use and hands back the
 * cached one afterwards. When no font can be had, sizes come out as 0 and drawing returns false. A
 * font pointer is good only until closeFonts() or clear() runs, so callers here fetch it anew each
 * time.
 */
#include "engine/render/sdl/SdlTextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/PackageRWops.h"
#include "engine/render/Image.h"

namespace engine::sdl {

SdlTextRasterizer::SdlTextRasterizer() {
    ready_ = TTF_Init() == 0;
    if (!ready_)
        log("SDL_ttf: %s", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // Open fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    clear();
    if (ready_)
        TTF_Quit();
}

void SdlTextRasterizer::closeFonts() {
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    fonts_.clear();
}

// Unlike closeFonts(), this also forgets failures, so a font that did not load is tried, and
// logged, again.
void SdlTextRasterizer::clear() {
    closeFonts();
    failed_.clear();
    failedPaths_.clear();
}

TTF_Font* SdlTextRasterizer::font(const std::string& fontPath, int fontSize) {
    auto key = std::make_pair(fontPath, fontSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    if (!ready_ || failed_.count(key))
        return nullptr;
    // The font reads its file for as long as it is open: a stream on the
    // package's file, checked as every read of it is.
    SDL_RWops* stream = fontSize > 0 && !fontPath.empty() ? openPackageFile(fontPath) : nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    TTF_Font* opened = stream ? TTF_OpenFontRW(stream, 1, fontSize) : nullptr;
    if (!opened) {
        failed_.insert(key);
        // A file no size of which loads is one thing to say, not one a size.
        if (failedPaths_.insert(fontPath).second)
            log("cannot load font: %s (size %d)", fontPath.c_str(), fontSize);
        return nullptr;
    }
    fonts_[key] = opened;
    return opened;
}

bool SdlTextRasterizer::hasFont(const std::string& fontPath, int fontSize) {
    return font(fontPath, fontSize) != nullptr;
}

int SdlTextRasterizer::getLineHeight(const std::string& fontPath, int fontSize) {
    TTF_Font* f = font(fontPath, fontSize);
    return f ? TTF_FontHeight(f) : 0;
}

int SdlTextRasterizer::measureWidth(const std::string& fontPath, int fontSize,
                                    const std::string& text) {
    TTF_Font* f = font(fontPath, fontSize);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

bool SdlTextRasterizer::drawLine(const std::string& fontPath, int fontSize, const std::string& text,
                                 Image& image, int x, int y) {
    TTF_Font* f = font(fontPath, fontSize);
    if (!f)
        return false;
    // SDL_ttf reports zero-width text as an error; here it counts as drawn.
    if (text.empty())
        return true;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        log("SDL_ttf: %s", TTF_GetError());
        return false;
    }
    // RGBA32 fixes the byte order in memory on any machine, so alpha is byte 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return false;
    SDL_LockSurface(rgba);
    // Blend white ink over the image: only the alpha grows.
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            unsigned ink = src[col * 4 + 3];
            if (ink == 0)
                continue;
            Color4B old = image.getPixel(x + col, y + row);
            // The sum cannot pass 255: ink 128 over alpha 128 gives 128 + 63 = 191, and ink 255
            // gives 255.
            unsigned a = ink + old.a * (255u - ink) / 255u;
            image.setPixel(x + col, y + row, Color4B{255, 255, 255, static_cast<uint8_t>(a)});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine::sdl
