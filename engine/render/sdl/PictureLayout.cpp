/*
 * Works out which part of a decoded picture is worth drawing and makes a texture handle of it.
 * layOutPicture reads the alpha twice, first for the trim and then for counts per cell; runsOf
 * joins the cells of a row into runs, and runs that repeat from row to row grow into rectangles.
 * makePicture chooses between that scan and wholeLayout, uploads only the trim, and for small
 * pictures keeps packed pixels with their rowSpans. Piece rectangles are measured from the trim's
 * corner, not the picture's.
 */
#include "engine/render/sdl/PictureLayout.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine::sdl {

namespace {

// Mixed is whatever is neither wholly clear nor wholly opaque, so a cell of evenly
// half-transparent pixels is Mixed too.
enum class Cell : uint8_t { Clear, Opaque, Mixed };

struct Counts {
    uint32_t pixels = 0, clear = 0, opaque = 0;
};

// One row of cells as runs: [x0, x1) in cells, opaque or mixed.
struct Run {
    int x0, x1;
    bool opaque;
};

// A row of cells cut into what is drawn. A single clear cell between drawn
// ones costs less blended than a draw of its own, and so does a single
// opaque cell drawn without blending beside mixed ones.
std::vector<Run> runsOf(const std::vector<Cell>& row) {
    const int n = static_cast<int>(row.size());
    std::vector<Cell> cells = row;
    // Only inner cells are bridged: a clear cell at either end of the row stays out of every run,
    // and so do two clear cells side by side.
    for (int x = 1; x + 1 < n; ++x) {
        if (cells[x] == Cell::Clear && row[x - 1] != Cell::Clear && row[x + 1] != Cell::Clear)
            cells[x] = Cell::Mixed;
    }
    // With O opaque, C clear and M mixed, O C O became O M O above and now M M M, one blended run
    // [0, 3). O O C O ends as the opaque run [0, 2) and the mixed run [2, 4). Changing cells in
    // place is sound because a lonely cell has no opaque neighbour whose own test could change.
    for (int x = 0; x < n; ++x) {
        bool lonely = cells[x] == Cell::Opaque && (x == 0 || cells[x - 1] != Cell::Opaque) &&
                      (x + 1 == n || cells[x + 1] != Cell::Opaque);
        bool besideMixed =
            (x > 0 && cells[x - 1] == Cell::Mixed) || (x + 1 < n && cells[x + 1] == Cell::Mixed);
        if (lonely && besideMixed)
            cells[x] = Cell::Mixed;
    }
    std::vector<Run> runs;
    for (int x = 0; x < n;) {
        if (cells[x] == Cell::Clear) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < n && cells[end] == cells[x])
            ++end;
        runs.push_back(Run{x, end, cells[x] == Cell::Opaque});
        x = end;
    }
    return runs;
}

// The alpha is shifted down but not widened to 8 bits, so it must be compared with the format's
// own maximum (Amask >> Ashift), not with 255.
uint32_t alphaOf(const SDL_PixelFormat* format, uint32_t pixel) {
    return (pixel & format->Amask) >> format->Ashift;
}

}  // namespace

// Expects rows packed without padding and alpha in the top byte, as in ARGB8888. Only the ends are
// trimmed: alphas 0, 0, 255, 0, 255, 0 give [2, 5), with the clear pixel at 3 still inside. The
// ends are stored in 16 bits, which bounds the width a caller may pass.
std::vector<RowSpan> rowSpans(const uint32_t* pixels, int w, int h) {
    std::vector<RowSpan> spans(static_cast<size_t>(h), RowSpan{0, 0});
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
        int first = 0, end = w;
        while (first < w && (row[first] >> 24) == 0)
            ++first;
        while (end > first && (row[end - 1] >> 24) == 0)
            --end;
        if (first < end)
            spans[y] = RowSpan{static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
    }
    return spans;
}

PictureLayout wholeLayout(int w, int h, bool opaque) {
    PictureLayout layout;
    layout.opaque = opaque;
    // A picture without area keeps an empty trim and no pieces, which makePicture takes as nothing
    // to draw.
    if (w <= 0 || h <= 0)
        return layout;
    layout.trim = SDL_Rect{0, 0, w, h};
    layout.pieces.push_back(PicturePiece{SDL_Rect{0, 0, w, h}, opaque, 0.0f});
    return layout;
}

PictureLayout layOutPicture(SDL_Surface* surface) {
    if (!surface)
        return PictureLayout();
    const SDL_PixelFormat* format = surface->format;
    // The scan below reads pixels directly as 32-bit words and judges them by alpha alone.
    // Surfaces that need locking, have another pixel size, or mark transparency with a colour key
    // therefore take the whole layout.
    if (format->BytesPerPixel != 4 || format->Amask == 0 || SDL_HasColorKey(surface) ||
        SDL_MUSTLOCK(surface)) {
        bool opaque = !SDL_ISPIXELFORMAT_ALPHA(format->format) && !SDL_HasColorKey(surface);
        return wholeLayout(surface->w, surface->h, opaque);
    }
    const int w = surface->w, h = surface->h;
    auto rowAt = [&](int y) {
        // Rows are stepped by the pitch in bytes, which may be larger than w * 4.
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                 static_cast<size_t>(y) *
                                                     static_cast<size_t>(surface->pitch));
    };

    // The trim: every pixel that is not fully transparent lies inside it.
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = rowAt(y);
        int first = 0;
        while (first < w && (row[first] & format->Amask) == 0)
            ++first;
        if (first == w)
            continue;
        // This search needs no lower bound: the row is known to hold a visible pixel at `first`,
        // so it stops there at the latest.
        int last = w - 1;
        while ((row[last] & format->Amask) == 0)
            --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y), y1 = y + 1;
    }
    PictureLayout layout;
    // With no visible pixel the bounds keep their starting values, x0 = w and x1 = 0, and the
    // empty layout goes back.
    if (x1 <= x0)
        return layout;  // nothing shows
    layout.trim = SDL_Rect{x0, y0, x1 - x0, y1 - y0};

    // Cells over the trim, from its top-left corner.
    const int tw = layout.trim.w, th = layout.trim.h;
    // Rounded up, so a trim 10 pixels wide has (10 + 3) / 4 = 3 columns, the last one only 2
    // pixels wide.
    const int cols = (tw + kPictureCell - 1) / kPictureCell;
    const int rows = (th + kPictureCell - 1) / kPictureCell;
    std::vector<Counts> counts(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    const uint32_t full = format->Amask >> format->Ashift;
    for (int y = 0; y < th; ++y) {
        const uint32_t* row = rowAt(y0 + y) + x0;
        Counts* cellRow = &counts[static_cast<size_t>(y / kPictureCell) * cols];
        for (int x = 0; x < tw; ++x) {
            uint32_t a = alphaOf(format, row[x]);
            Counts& c = cellRow[x / kPictureCell];
            // Counting the pixels really present lets a cut-off cell at the right or bottom edge
            // still come out wholly clear or wholly opaque.
            ++c.pixels;
            c.clear += a == 0;
            c.opaque += a == full;
        }
    }
    uint64_t clear = 0, opaque = 0;
    for (const Counts& c : counts)
        clear += c.clear, opaque += c.opaque;
    const uint64_t area = static_cast<uint64_t>(tw) * static_cast<uint64_t>(th);
    // Opaque pixels inside a transparent margin do not make the picture opaque: the trim must also
    // be the full picture.
    layout.opaque = opaque == area && tw == w && th == h;
    layout.transparent = static_cast<float>(static_cast<double>(clear) / static_cast<double>(area));

    // Runs of cells row by row; a run the row above had alike grows down.
    struct Open {
        Run run;
        int top;
    };
    std::vector<Open> open;
    // Turns a finished rectangle of cells, with `bottom` exclusive, into a piece. The clear share
    // is counted again over its cells because a mixed run may hold bridged clear ones: full cells
    // O C O give 16 / 48, a third.
    auto close = [&](const Open& o, int bottom) {
        SDL_Rect cells{o.run.x0, o.top, o.run.x1 - o.run.x0, bottom - o.top};
        Counts sum;
        for (int cy = cells.y; cy < cells.y + cells.h; ++cy) {
            for (int cx = cells.x; cx < cells.x + cells.w; ++cx) {
                const Counts& c = counts[static_cast<size_t>(cy) * cols + cx];
                sum.pixels += c.pixels, sum.clear += c.clear;
            }
        }
        SDL_Rect rect{cells.x * kPictureCell, cells.y * kPictureCell, cells.w * kPictureCell,
                      cells.h * kPictureCell};
        // Cells may reach past the trim; for a trim 10 wide, three columns make 12 pixels and are
        // cut back to 10.
        rect.w = std::min(rect.w, tw - rect.x);
        rect.h = std::min(rect.h, th - rect.y);
        float share =
            sum.pixels ? static_cast<float>(sum.clear) / static_cast<float>(sum.pixels) : 0.0f;
        layout.pieces.push_back(PicturePiece{rect, o.run.opaque, share});
    };
    std::vector<Cell> cells(static_cast<size_t>(cols));
    // The extra round at cy == rows has no runs, so it closes the rectangles that reach the bottom
    // row.
    for (int cy = 0; cy <= rows; ++cy) {
        std::vector<Run> runs;
        if (cy < rows) {
            for (int cx = 0; cx < cols; ++cx) {
                const Counts& c = counts[static_cast<size_t>(cy) * cols + cx];
                cells[cx] = c.clear == c.pixels    ? Cell::Clear
                            : c.opaque == c.pixels ? Cell::Opaque
                                                   : Cell::Mixed;
            }
            runs = runsOf(cells);
        }
        std::vector<Open> next;
        for (const Run& run : runs) {
            // Growth needs the same ends and the same opacity; a run one cell wider starts a new
            // rectangle. Runs of one row never overlap, so at most one open rectangle fits.
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                return o.run.x0 == run.x0 && o.run.x1 == run.x1 && o.run.opaque == run.opaque;
            });
            if (same != open.end()) {
                // Copied before the erase, which invalidates the iterator. What is left in `open`
                // afterwards did not continue into this row and is closed below.
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back(Open{run, cy});
            }
        }
        for (const Open& o : open)
            close(o, cy);
        open = std::move(next);
    }
    return layout;
}

SdlTextureHandle* makePicture(SDL_Renderer* renderer, SDL_Surface* decoded, const char* name,
                              bool opaque) {
    if (!renderer || !decoded)
        return nullptr;
    auto* handle = new SdlTextureHandle();
    handle->layout = opaque ? wholeLayout(decoded->w, decoded->h, true) : layOutPicture(decoded);
    handle->opaque = handle->layout.opaque;
    const SDL_Rect& trim = handle->layout.trim;
    if (trim.w <= 0 || trim.h <= 0)
        return handle;
    // The kept part in place, without a copy: a surface over the decoded
    // pixels that starts at the trim's corner.
    SDL_Surface* kept = decoded;
    // True when the trim is smaller than the picture, and then `kept` is a second surface that has
    // to be freed here.
    bool part = trim.x != 0 || trim.y != 0 || trim.w != decoded->w || trim.h != decoded->h;
    if (part) {
        auto* pixels = static_cast<uint8_t*>(decoded->pixels) +
                       static_cast<size_t>(trim.y) * static_cast<size_t>(decoded->pitch) +
                       static_cast<size_t>(trim.x) * decoded->format->BytesPerPixel;
        // The new surface borrows the decoded pixels and keeps the full picture's pitch, so its
        // rows step over the margins. It must not outlive `decoded`.
        kept = SDL_CreateRGBSurfaceWithFormatFrom(pixels, trim.w, trim.h,
                                                  decoded->format->BitsPerPixel, decoded->pitch,
                                                  decoded->format->format);
    }
    SDL_Texture* texture = kept ? SDL_CreateTextureFromSurface(renderer, kept) : nullptr;
    // The format test matters because rowSpans, and the blending that later reads these pixels,
    // take alpha from the top byte.
    if (texture && trim.w * trim.h <= kTurnablePixels &&
        decoded->format->format == SDL_PIXELFORMAT_ARGB8888) {
        handle->pixels.resize(static_cast<size_t>(trim.w) * static_cast<size_t>(trim.h));
        // Copied row by row since the source rows may be spaced wider than the trim, while
        // handle->pixels is packed at trim.w.
        for (int y = 0; y < trim.h; ++y) {
            std::memcpy(&handle->pixels[static_cast<size_t>(y) * trim.w],
                        static_cast<const uint8_t*>(kept->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(kept->pitch),
                        static_cast<size_t>(trim.w) * 4u);
        }
        handle->spans = rowSpans(handle->pixels.data(), trim.w, trim.h);
    }
    // Frees only the surface's own bookkeeping; the pixels still belong to `decoded`, which the
    // caller frees.
    if (part && kept)
        SDL_FreeSurface(kept);
    if (!texture) {
        log("SDL: cannot make a texture of %s: %s", name, SDL_GetError());
        delete handle;
        return nullptr;
    }
    // SDL gives a texture made from a surface that surface's blend mode, so the mode is set here
    // whatever the decoder left.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    handle->texture = texture;
    return handle;
}

}  // namespace engine::sdl
