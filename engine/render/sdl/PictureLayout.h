// What a decoded picture becomes as a texture on an SDL renderer.
//
// On the software renderer every drawn pixel costs, and a blended one several
// times an opaque one: a picture that is mostly transparent margin (a
// full-window overlay of lamps, a sprite on a large canvas) pays for every
// pixel it leaves untouched. So a picture keeps only its trimmed part (the
// smallest rectangle holding every pixel that is not fully transparent) as
// its texture, and a list of pieces that cover every such pixel: rectangles
// of whole cells, each either wholly opaque (drawn without blending) or
// mixed (blended); fully transparent stretches are left out. The picture's
// own size stays what the file says (sprites and anchors do not move); the
// trim says where the kept part lies in it.
//
// makePicture() is the step from decoded pixels to the texture; a texture
// made again from its file (a lost GPU context) goes through it again and
// comes out the same.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

struct SdlTextureHandle;

struct PicturePiece {
    SDL_Rect rect;      // in the trimmed texture's pixels
    bool opaque;        // every pixel of it has full alpha
    float transparent;  // the share of its pixels with alpha 0
};

// The stretch [first, end) of one row of pixels that is not fully
// transparent (empty: the whole row is).
struct RowSpan {
    uint16_t first, end;
};
// Of each row of `w` x `h` ARGB pixels.
std::vector<RowSpan> rowSpans(const uint32_t* pixels, int w, int h);

struct PictureLayout {
    // The part kept, in the picture's pixels (empty: nothing shows).
    SDL_Rect trim{0, 0, 0, 0};
    std::vector<PicturePiece> pieces;
    bool opaque = false;       // the whole picture is opaque
    float transparent = 0.0f;  // the share of the trimmed pixels with alpha 0
};

// The side of the square cells pieces are made of.
constexpr int kPictureCell = 4;
// Pictures of at most this many pixels (particles, sparks) keep their
// pixels beside the texture, so the renderer can turn them.
constexpr int kTurnablePixels = 64 * 64;

// The layout of a picture of `w` x `h` pixels without a transparent pixel:
// all of it, one opaque piece (or one mixed piece when `opaque` is false,
// for pictures drawn into later, whose pixels are not known).
PictureLayout wholeLayout(int w, int h, bool opaque);

// The layout of a 32-bit surface with an alpha channel; any other surface
// is laid out whole, opaque when it has neither alpha nor a colour key.
PictureLayout layOutPicture(SDL_Surface* surface);

// The texture of a decoded picture on `renderer`: its trimmed part, and the
// layout beside it; `opaque` when the picture is known to be (its file has
// no alpha), so its pixels need no look. Null, logged, when SDL cannot make
// the texture. A picture without a visible pixel gets a handle without a
// texture, which draws nothing. The caller keeps the surface.
SdlTextureHandle* makePicture(SDL_Renderer* renderer, SDL_Surface* decoded, const char* name,
                              bool opaque = false);

}  // namespace engine::sdl
