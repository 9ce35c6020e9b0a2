// What an SDL-backed Texture's handle points to: the SDL texture, how the
// picture's pixels lie in it (PictureLayout.h), and the state last set on
// it, so a draw changes only what differs from the last draw of the same
// picture; and what the texture is made of, so it can be made again when
// the GPU loses it (an Android app back from the background:
// SDL_RENDER_DEVICE_RESET).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/sdl/PictureLayout.h"

namespace engine::sdl {

// A piece of a picture as one draw puts it on its target: the texture's
// pixels it copies and where they land, relative to the draw's corner.
struct PlacedPiece {
    SDL_Rect source;
    SDL_Rect dest;
    bool opaque;
    float transparent;
};

struct ScaledCopy;
struct TurnedCopy;

struct SdlTextureHandle {
    SDL_Texture* texture = nullptr;
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // No pixel with alpha below 255.
    bool opaque = false;
    PictureLayout layout;

    // The software renderer's copies of parts of the picture at the sizes
    // they are drawn at (SdlRenderer), and the last scaled draw it saw.
    std::vector<std::unique_ptr<ScaledCopy>> scaled;
    // A small picture's trimmed pixels (ARGB), kept to turn it (below) and
    // to blend it without SDL (SdlRenderer::setTargetSurface), and the
    // stretch of each row that is not fully transparent.
    std::vector<uint32_t> pixels;
    std::vector<RowSpan> spans;
    // It turned to steps of a few degrees, mirrored or not, each made when
    // first drawn so (a slot a step and mirroring; empty until then): a
    // turned copy costs the software renderer scratch surfaces and a
    // rotation every draw, an upright one neither.
    std::vector<std::unique_ptr<TurnedCopy>> turned;
    uint64_t lastTurnedFrame = 0;  // the last frame a turned copy was drawn
    SDL_Rect lastScaledSource{0, 0, 0, 0};
    int lastScaledW = 0, lastScaledH = 0;
    uint64_t lastScaledFrame = 0;

    enum class Source : uint8_t {
        Picture,  // a file, loaded again the way it was loaded first
        Pixels,   // made from pixels in memory (text), kept in `sourcePixels`
        Target,   // drawn into (its pixels change while the handle stays);
                  // what was drawn is not kept
    };
    Source source = Source::Pixels;
    std::string path;                   // Picture
    std::vector<uint8_t> sourcePixels;  // Pixels: ARGB8888 rows of width * 4 bytes, untrimmed
    int width = 0;                      // the whole picture's, before any trim
    int height = 0;
    // Target: what was drawn into it was lost with the device; its owner
    // draws it again (clearing it) before showing it.
    bool contentLost = false;

    ~SdlTextureHandle();
};

struct ScaledCopy {
    SDL_Rect source;  // the picture's pixels it shows
    int w, h;         // at this size
    SdlTextureHandle handle;
    std::vector<PlacedPiece> pieces;
    uint64_t lastUsed = 0;
};

struct TurnedCopy {
    int step;  // of kTurnStepDegrees, clockwise
    int flip;  // SDL_RendererFlip
    int w, h;
    SdlTextureHandle handle;
    float transparent;
};

inline SdlTextureHandle::~SdlTextureHandle() = default;

inline SdlTextureHandle* handleOf(const Texture* texture) {
    return texture ? static_cast<SdlTextureHandle*>(texture->getHandle()) : nullptr;
}

}  // namespace engine::sdl
