#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/PictureLayout.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SdlTextureLoader.h"

namespace engine::sdl {

// Scratch of blendPixels, kept from draw to draw.
struct BlendScratch {
    // firstStep[c]: the first step along a row whose source column (from
    // the source's left) is c or more; the width drawn when none is.
    std::vector<int> firstStep;
    // Each target row with something to blend: its source row and the
    // stretch of target pixels whose source is not fully transparent.
    struct Row {
        int y, sy, from, to;
    };
    std::vector<Row> rows;
};

namespace {

// A whole pixel coordinate as an int. Far out (a node scaled or moved to the
// ends of a float) it stops at half a billion pixels, so neither the
// conversion nor a width taken between two of them overflows, and no target
// is that large; not-a-number is 0.
int toPixel(float v) {
    constexpr float kFarOut = 5.0e8f;
    return v == v ? static_cast<int>(std::clamp(v, -kFarOut, kFarOut)) : 0;
}

// An upright quad covers the pixels between its rounded edges. Rounding the
// edges (not the origin and the size apart) makes quads that share an edge,
// such as the pieces of a nine-slice frame or tiles, meet without a seam at
// any scale.
SDL_Rect snappedToPixels(float x, float y, float w, float h) {
    int x0 = toPixel(std::round(x)), y0 = toPixel(std::round(y));
    int x1 = toPixel(std::round(x + w)), y1 = toPixel(std::round(y + h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

constexpr float kDegreesPerRadian = 57.29577951308232f;
// Below this the axes count as orthogonal (the cosine of their angle) and an
// angle as zero (in degrees): float noise from cos/sin of whole turns.
constexpr float kSkewTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-3f;
// The later opaque pictures an executed queue checks each earlier draw
// against, the largest: a frame has a background or two and some large
// opaque pieces (a car, a building, a truck), not hundreds; with 8 the
// road and the cut-scene still wrote 1.31 window-areas a frame.
constexpr size_t kMostCovers = 16;

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

int roundToInt(float v) {
    return toPixel(std::round(v));
}

bool isWhite(const Color4B& c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// SDL's SDL_IntersectRect and SDL_UnionRect for rectangles with area, in
// line: the queue meets them for every piece against every cover, where a
// call into SDL costs more than the sums.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The whole pixels a set of points may touch, one pixel of slack around them
// for the rasteriser's rounding.
SDL_Rect boundsOf(const SDL_FPoint* points, int count) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
    }
    int x0 = toPixel(std::floor(minX)) - 1, y0 = toPixel(std::floor(minY)) - 1;
    int x1 = toPixel(std::ceil(maxX)) + 1, y1 = toPixel(std::ceil(maxY)) + 1;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The width of a scaled copy's picture. SDL's software renderer copies the
// rows of an opaque draw with a loop of 8-byte moves when both the
// picture's rows and the target's are 8-byte aligned, or with streaming
// stores that leave the target out of the caches (where the draws blended
// over it next want it) when both are 16-byte aligned; an odd width keeps
// the picture's rows off both, and the C library's faster copy takes them
// (the road's frame: about a tenth less). The column added is never drawn. The
// still layer keeps the target's width: copied whole and mostly left as it
// is, it is best streamed.
int paddedWidth(int w) {
    return w | 1;
}

// The bytes of a scaled copy of w x h pixels.
size_t paddedBytes(int w, int h) {
    return static_cast<size_t>(paddedWidth(w)) * static_cast<size_t>(h) * 4u;
}

// How far past the target a quad may reach before it is cut to the target.
constexpr int kFarReach = 4096;

// The part of the convex polygon inside `rect` (one edge at a time), its
// texture coordinates and colours carried along.
std::vector<SDL_Vertex> clipToRect(std::vector<SDL_Vertex> polygon, const SDL_Rect& rect) {
    const float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
    const float x1 = x0 + static_cast<float>(rect.w), y1 = y0 + static_cast<float>(rect.h);
    // Each edge as the signed distance inside it.
    const std::function<float(const SDL_FPoint&)> edges[4] = {
        [&](const SDL_FPoint& p) { return p.x - x0; },
        [&](const SDL_FPoint& p) { return x1 - p.x; },
        [&](const SDL_FPoint& p) { return p.y - y0; },
        [&](const SDL_FPoint& p) { return y1 - p.y; }};
    auto between = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        auto mix = [t](float u, float v) { return u + (v - u) * t; };
        return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                          a.color,
                          {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
    };
    for (const auto& inside : edges) {
        std::vector<SDL_Vertex> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const SDL_Vertex& a = polygon[i];
            const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
            float da = inside(a.position), db = inside(b.position);
            if (da >= 0.0f)
                kept.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f))
                kept.push_back(between(a, b, da / (da - db)));
        }
        polygon = std::move(kept);
        if (polygon.empty())
            break;
    }
    return polygon;
}

// The corners of the quad (0, 0, w, h) in a y-down space whose origin is the
// picture's top-left, mapped by (a, b, c, d, tx, ty): top-left, top-right,
// bottom-right, bottom-left.
void cornersOf(float a, float b, float c, float d, float tx, float ty, float w, float h,
               SDL_FPoint out[4]) {
    out[0] = {tx, ty};
    out[1] = {tx + a * w, ty + b * w};
    out[2] = {tx + a * w + c * h, ty + b * w + d * h};
    out[3] = {tx + c * h, ty + d * h};
}

// The transform of drawTexture in the y-down local space of the picture:
// m = t * (x, h - y).
struct PictureSpace {
    float a, b, c, d, tx, ty;
    PictureSpace(const AffineTransform& t, float height)
        : a(t.a), b(t.b), c(-t.c), d(-t.d), tx(t.c * height + t.tx), ty(t.d * height + t.ty) {}
};

// x / 255, exactly, for x up to 255 * 255.
constexpr uint16_t div255(uint32_t x) {
    return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8);
}

// What SDL's generic blitter does for a tinted, faded or additive copy of
// ARGB pixels onto an ARGB target (nearest pixels, stepped in 16.16 fixed
// point from the middle of the first; the tint, then the alpha multiplied
// in; added with saturation, or blended over), done here without its
// per-pixel dispatch: the same arithmetic, several times faster. A row's
// pixels are fetched first, then blended in 16-bit lanes the compiler can
// vectorise; no branch per pixel (a factor of 255 leaves a value as it is,
// an alpha of 0 adds nothing and blends to what is there).
struct Blended {
    int64_t pixels = 0, clear = 0;
};

template <bool additive>
Blended blendPixels(SDL_Surface* target, const uint32_t* pixels, const RowSpan* spans, int pitch,
                    const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect* clip,
                    const SDL_Color& mod, BlendScratch& scratch) {
    Blended done;
    SDL_Rect area{0, 0, target->w, target->h};
    SDL_Rect shown;
    if ((clip && !SDL_IntersectRect(&area, clip, &area)) || !SDL_IntersectRect(&d, &area, &shown))
        return done;
    const uint32_t incX = (static_cast<uint32_t>(s.w) << 16) / static_cast<uint32_t>(d.w);
    const uint32_t incY = (static_cast<uint32_t>(s.h) << 16) / static_cast<uint32_t>(d.h);
    // Where each row's stretch begins and ends, from one walk along the
    // steps instead of two divisions a row.
    std::vector<int>& firstStep = scratch.firstStep;
    firstStep.assign(static_cast<size_t>(s.w) + 1, d.w);
    uint32_t posX = incX / 2;
    for (int k = 0, column = 0; k < d.w && column <= s.w; ++k, posX += incX) {
        for (const int at = static_cast<int>(posX >> 16); column <= at && column <= s.w;)
            firstStep[static_cast<size_t>(column++)] = k;
    }
    // A small picture's rows lie a window's width apart in the target, and
    // are mostly out of the nearest caches: all of them are asked for
    // before any is blended, so they come in side by side rather than one
    // after another.
    auto* targetPixels = static_cast<uint8_t*>(target->pixels);
    auto targetRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(targetPixels + static_cast<size_t>(y) * target->pitch);
    };
    scratch.rows.clear();
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        const uint32_t posY = incY / 2 + static_cast<uint32_t>(y - d.y) * incY;
        const int sy = s.y + static_cast<int>(posY >> 16);
        const RowSpan span = spans[sy];
        if (span.end <= span.first)
            continue;
        const int first = std::clamp(static_cast<int>(span.first) - s.x, 0, s.w);
        const int end = std::clamp(static_cast<int>(span.end) - s.x, 0, s.w);
        const int from = std::max(shown.x, d.x + firstStep[static_cast<size_t>(first)]);
        const int to = std::min(shown.x + shown.w, d.x + firstStep[static_cast<size_t>(end)]);
        if (from >= to)
            continue;
        __builtin_prefetch(targetRow(y) + from, 1);
        __builtin_prefetch(targetRow(y) + to - 1, 1);
        scratch.rows.push_back(BlendScratch::Row{y, sy, from, to});
    }
    const uint16_t modR = mod.r, modG = mod.g, modB = mod.b, modA = mod.a;
    constexpr int kRun = 64;
    uint32_t row[kRun];
    for (const BlendScratch::Row& line : scratch.rows) {
        const uint32_t* from = pixels + static_cast<size_t>(line.sy) * static_cast<size_t>(pitch);
        uint32_t* to = targetRow(line.y);
        for (int x0 = line.from; x0 < line.to; x0 += kRun) {
            const int n = std::min(kRun, line.to - x0);
            posX = incX / 2 + static_cast<uint32_t>(x0 - d.x) * incX;
            int clear = 0;
            for (int i = 0; i < n; ++i, posX += incX) {
                row[i] = from[s.x + static_cast<int>(posX >> 16)];
                clear += (row[i] >> 24) == 0;
            }
            done.pixels += n;
            done.clear += clear;
            uint32_t* out = to + x0;
            for (int i = 0; i < n; ++i) {
                const uint32_t p = row[i], q = out[i];
                const uint16_t sa = div255(static_cast<uint16_t>(p >> 24) * modA);
                const uint16_t sr =
                    div255(div255(static_cast<uint16_t>((p >> 16) & 255) * modR) * sa);
                const uint16_t sg =
                    div255(div255(static_cast<uint16_t>((p >> 8) & 255) * modG) * sa);
                const uint16_t sb = div255(div255(static_cast<uint16_t>(p & 255) * modB) * sa);
                uint16_t da = static_cast<uint16_t>(q >> 24), dr = (q >> 16) & 255,
                         dg = (q >> 8) & 255, db = q & 255;
                if constexpr (additive) {
                    dr = std::min<uint16_t>(255, dr + sr);
                    dg = std::min<uint16_t>(255, dg + sg);
                    db = std::min<uint16_t>(255, db + sb);
                } else {
                    const uint16_t keep = 255 - sa;
                    dr = sr + div255(dr * keep);
                    dg = sg + div255(dg * keep);
                    db = sb + div255(db * keep);
                    da = sa + div255(da * keep);
                }
                out[i] = (static_cast<uint32_t>(da) << 24) | (static_cast<uint32_t>(dr) << 16) |
                         (static_cast<uint32_t>(dg) << 8) | db;
            }
        }
    }
    return done;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      loader_(std::make_shared<SdlTextureLoader>(renderer)),
      blendScratch_(std::make_unique<BlendScratch>()) {
    if (!renderer_)
        log("SdlRenderer: no SDL renderer; nothing will be drawn");
    refreshTargetPixels();
    // A queued draw must never outlive its picture.
    loader_->setBeforeUnload([this](SdlTextureHandle* h) {
        executePending();
        forget(h);
    });
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    loader_->setBeforeUnload(nullptr);
    pending_.clear();
    if (target_) {
        target_->release();
        target_ = nullptr;
    }
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!renderer_)
        return;
    if (target_)
        setRenderTarget(nullptr);
    ++frame_;
    if (software_) {
        executePending();
        dropScaledCopies(false);
        dropTurnedCopies(false);
        makeScaledCopies();
    }
    // The window may have changed size since the last frame.
    refreshTargetPixels();
    clips_.clear();
    clear(clearColor);
}

void SdlRenderer::clear(const Color4B& color) {
    if (!renderer_)
        return;
    // A clear replaces every pixel of the target, clips aside: whatever was
    // queued before it can never show.
    Command command{};
    command.kind = Command::Kind::Clear;
    command.color = SDL_Color{color.r, color.g, color.b, color.a};
    command.bounds = targetPixels_;
    command.covers = true;
    pending_.push_back(command);
    ++stats_.queued;
}

void SdlRenderer::endFrame() {
    if (!clips_.empty()) {
        log("SdlRenderer: %zu clip rectangles still pushed at the end of the frame", clips_.size());
        clips_.clear();
    }
    flush();
}

void SdlRenderer::flush() {
    executePending();
    if (renderer_)
        SDL_RenderFlush(renderer_);
}

void SdlRenderer::present() {
    executePending();
    if (renderer_)
        SDL_RenderPresent(renderer_);
}

Size SdlRenderer::getTargetSize() const {
    if (target_)
        return target_->getPixelSize();
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::setDrawColor(const Color4B& c) {
    if (drawColorKnown_ && drawColor_.r == c.r && drawColor_.g == c.g && drawColor_.b == c.b &&
        drawColor_.a == c.a)
        return;
    drawColor_ = SDL_Color{c.r, c.g, c.b, c.a};
    drawColorKnown_ = true;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void SdlRenderer::refreshTargetPixels() {
    Size size = getTargetSize();
    targetPixels_ = SDL_Rect{0, 0, roundToInt(size.width), roundToInt(size.height)};
}

bool SdlRenderer::visibleArea(SDL_Rect& area, bool& clipped) const {
    area = targetPixels_;
    clipped = false;
    // Clips apply to the frame's target only.
    if (!target_ && !clips_.empty() && !clips_.back().none) {
        if (clips_.back().empty)
            return false;
        SDL_Rect inside;
        if (!SDL_IntersectRect(&area, &clips_.back().rect, &inside))
            return false;
        area = inside;
        clipped = true;
    }
    return area.w > 0 && area.h > 0;
}

void SdlRenderer::queue(Command& command) {
    SDL_Rect area;
    bool clipped = false;
    SDL_Rect touched;
    if (!visibleArea(area, clipped) || !intersect(command.bounds, area, touched)) {
        ++stats_.culled;
        return;
    }
    command.bounds = touched;
    command.clipped = clipped;
    if (clipped)
        command.clip = clips_.back().rect;
    pending_.push_back(command);
    ++stats_.queued;
}

void SdlRenderer::fillRect(const AffineTransform& t, const Size& size, const Color4B& color) {
    if (!renderer_ || color.a == 0 || size.width <= 0.0f || size.height <= 0.0f)
        return;
    if (t.b == 0.0f && t.c == 0.0f) {
        float x0 = t.tx, x1 = t.tx + t.a * size.width;
        float y0 = t.ty, y1 = t.ty + t.d * size.height;
        Command command{};
        command.kind = Command::Kind::Fill;
        command.dest =
            SDL_FRect{std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        command.color = SDL_Color{color.r, color.g, color.b, color.a};
        SDL_FPoint corners[2] = {
            {command.dest.x, command.dest.y},
            {command.dest.x + command.dest.w, command.dest.y + command.dest.h}};
        command.bounds = boundsOf(corners, 2);
        queue(command);
        return;
    }
    Point p[4] = {t.apply(Point(0, 0)), t.apply(Point(size.width, 0)),
                  t.apply(Point(size.width, size.height)), t.apply(Point(0, size.height))};
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, c, SDL_FPoint{0, 0}};
    queueQuad(nullptr, vertices, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::reachesVisibleArea(const AffineTransform& t, const Size& size) const {
    Point p[4] = {t.apply(Point(0, 0)), t.apply(Point(size.width, 0)),
                  t.apply(Point(size.width, size.height)), t.apply(Point(0, size.height))};
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = SDL_FPoint{p[i].x, p[i].y};
    SDL_Rect reach = boundsOf(corners, 4);
    SDL_Rect area, touched;
    bool clipped = false;
    return visibleArea(area, clipped) && SDL_IntersectRect(&reach, &area, &touched);
}

void SdlRenderer::drawTexture(const AffineTransform& t, Texture* texture, const Rect& src,
                              const Size& size, const Color4B& color, BlendMode blend) {
    // A picture not decoded yet is decoded once it lands on the target, not
    // before: a scene sliding in from beyond the edge has its pictures
    // decoded ahead while they are still out of sight.
    if (texture && !texture->isDecoded() && !reachesVisibleArea(t, size)) {
        ++stats_.culled;
        return;
    }
    SdlTextureHandle* h = handleOf(texture);
    if (!renderer_ || !h || !h->texture || color.a == 0 || size.width <= 0.0f ||
        size.height <= 0.0f)
        return;
    SDL_Rect srcRect{roundToInt(src.origin.x), roundToInt(src.origin.y), roundToInt(src.size.width),
                     roundToInt(src.size.height)};
    if (srcRect.w <= 0 || srcRect.h <= 0)
        return;

    PictureSpace m(t, size.height);
    float lenX = std::sqrt(m.a * m.a + m.b * m.b);
    float lenY = std::sqrt(m.c * m.c + m.d * m.d);
    if (lenX == 0.0f || lenY == 0.0f)
        return;
    float cosAxes = (m.a * m.c + m.b * m.d) / (lenX * lenY);
    bool skewed = std::fabs(cosAxes) > kSkewTolerance;
    float dw = lenX * size.width, dh = lenY * size.height;
    if (!skewed && m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d > 0.0f) {
        queueUpright(h, srcRect, snappedToPixels(m.tx, m.ty, dw, dh), color, blend);
        return;
    }
    // Rotation of the x axis (clockwise on a y-down target, as SDL takes it);
    // a y axis pointing the other way than the rotated one is a flip.
    double angle = std::atan2(m.b, m.a) * kDegreesPerRadian;
    int flip = (m.a * m.d - m.b * m.c) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (flip && std::fabs(std::fabs(angle) - 180.0) < kAngleTolerance) {
        // Upside down and mirrored vertically is a horizontal mirror.
        angle = 0.0;
        flip = SDL_FLIP_HORIZONTAL;
    }
    if (std::fabs(angle) < kAngleTolerance)
        angle = 0.0;
    if (!skewed && angle == 0.0 && flip == SDL_FLIP_NONE) {
        float cx = m.tx + (m.a * size.width + m.c * size.height) * 0.5f;
        float cy = m.ty + (m.b * size.width + m.d * size.height) * 0.5f;
        queueUpright(h, srcRect, snappedToPixels(cx - dw * 0.5f, cy - dh * 0.5f, dw, dh), color,
                     blend);
        return;
    }

    // Turned, mirrored or skewed: only the trimmed part of the source, on the
    // part of the quad it maps to.
    const SDL_Rect& trim = h->layout.trim;
    SDL_Rect kept;
    if (!SDL_IntersectRect(&srcRect, &trim, &kept))
        return;
    const float perU = size.width / static_cast<float>(srcRect.w);
    const float perV = size.height / static_cast<float>(srcRect.h);
    const float x0 = static_cast<float>(kept.x - srcRect.x) * perU;
    const float yBottom = size.height - static_cast<float>(kept.y + kept.h - srcRect.y) * perV;
    const float w = static_cast<float>(kept.w) * perU, hgt = static_cast<float>(kept.h) * perV;
    AffineTransform part = t.concat(AffineTransform::translation(x0, yBottom));
    m = PictureSpace(part, hgt);
    srcRect = SDL_Rect{kept.x - trim.x, kept.y - trim.y, kept.w, kept.h};

    // The picture's source mapped onto its four corners, as triangles.
    auto queueAsGeometry = [&](const SDL_FPoint(&corners)[4]) {
        const float tw = static_cast<float>(trim.w), th = static_cast<float>(trim.h);
        float u0 = static_cast<float>(srcRect.x) / tw;
        float v0 = static_cast<float>(srcRect.y) / th;
        float u1 = static_cast<float>(srcRect.x + srcRect.w) / tw;
        float v1 = static_cast<float>(srcRect.y + srcRect.h) / th;
        SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Color c{color.r, color.g, color.b, color.a};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{corners[i], c, uv[i]};
        queueQuad(h, vertices, toSdl(blend));
    };
    SDL_FPoint corners[4];
    cornersOf(m.a, m.b, m.c, m.d, m.tx, m.ty, w, hgt, corners);
    if (skewed) {
        queueAsGeometry(corners);
        return;
    }
    SDL_Rect reach = boundsOf(corners, 4);
    // The software renderer turns and mirrors a copy on scratch surfaces as
    // large as the picture drawn: one larger than the target (a sprite or
    // particle blown up) would ask for gigabytes, so it becomes triangles,
    // which touch only the target's pixels.
    Size target = getTargetSize();
    if (static_cast<float>(reach.w) > target.width || static_cast<float>(reach.h) > target.height) {
        queueAsGeometry(corners);
        return;
    }
    float cx = m.tx + (m.a * w + m.c * hgt) * 0.5f;
    float cy = m.ty + (m.b * w + m.d * hgt) * 0.5f;
    float pw = lenX * w, ph = lenY * hgt;
    // A small picture shown whole and evenly scaled is drawn upright from a
    // copy of it turned (and mirrored) beforehand.
    const float scale = pw / static_cast<float>(srcRect.w);
    if (software_ && !h->pixels.empty() && srcRect.x == 0 && srcRect.y == 0 &&
        srcRect.w == trim.w && srcRect.h == trim.h &&
        std::fabs(ph / static_cast<float>(srcRect.h) - scale) < 1e-3f * scale) {
        if (TurnedCopy* turned = turnedCopyFor(h, angle, flip)) {
            float tw = static_cast<float>(turned->w) * scale;
            float th = static_cast<float>(turned->h) * scale;
            SDL_Rect upright = snappedToPixels(cx - tw * 0.5f, cy - th * 0.5f, tw, th);
            if (upright.w > 0 && upright.h > 0)
                queuePiece(&turned->handle, SDL_Rect{0, 0, turned->w, turned->h}, upright, color,
                           blend, false, turned->transparent);
            return;
        }
    }
    Command command{};
    command.kind = Command::Kind::CopyEx;
    command.texture = h;
    command.transparent = h->layout.transparent;
    command.source = srcRect;
    command.color = SDL_Color{color.r, color.g, color.b, color.a};
    command.blend = toSdl(blend);
    command.dest = SDL_FRect{cx - pw * 0.5f, cy - ph * 0.5f, pw, ph};
    command.angle = angle;
    command.flip = static_cast<SDL_RendererFlip>(flip);
    command.bounds = reach;
    queue(command);
}

TurnedCopy* SdlRenderer::turnedCopyFor(SdlTextureHandle* h, double angle, int flip) {
    const int steps = 360 / kTurnStepDegrees;
    int step = static_cast<int>(std::lround(angle / kTurnStepDegrees)) % steps;
    if (step < 0)
        step += steps;
    // One slot a step and mirroring (SDL's flip bits).
    const size_t slot = static_cast<size_t>(step) * 4u + static_cast<size_t>(flip & 3);
    h->lastTurnedFrame = frame_;
    if (h->turned.size() <= slot)
        h->turned.resize(static_cast<size_t>(steps) * 4u);
    if (h->turned[slot])
        return h->turned[slot].get();
    // Nearest pixels, turned clockwise about the centre (y down), mirrored
    // first as SDL mirrors a turned copy.
    const int sw = h->layout.trim.w, sh = h->layout.trim.h;
    const double radians = step * kTurnStepDegrees / static_cast<double>(kDegreesPerRadian);
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    const double halfW = sw * 0.5, halfH = sh * 0.5;
    const int w = static_cast<int>(std::ceil(std::fabs(sw * cosA) + std::fabs(sh * sinA) - 1e-6));
    const int hgt = static_cast<int>(std::ceil(std::fabs(sw * sinA) + std::fabs(sh * cosA) - 1e-6));
    if (w <= 0 || hgt <= 0)
        return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(hgt), 0u);
    size_t clear = 0;
    for (int y = 0; y < hgt; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = x + 0.5 - w * 0.5, dy = y + 0.5 - hgt * 0.5;
            double ux = dx * cosA + dy * sinA, uy = -dx * sinA + dy * cosA;
            if (flip & SDL_FLIP_HORIZONTAL)
                ux = -ux;
            if (flip & SDL_FLIP_VERTICAL)
                uy = -uy;
            int sx = static_cast<int>(std::floor(ux + halfW));
            int sy = static_cast<int>(std::floor(uy + halfH));
            uint32_t pixel = 0;
            if (sx >= 0 && sy >= 0 && sx < sw && sy < sh)
                pixel = h->pixels[static_cast<size_t>(sy) * sw + sx];
            clear += (pixel >> 24) == 0;
            pixels[static_cast<size_t>(y) * w + x] = pixel;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, hgt);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto turned = std::make_unique<TurnedCopy>();
    turned->step = step;
    turned->flip = flip;
    turned->w = w;
    turned->h = hgt;
    turned->transparent = static_cast<float>(clear) / static_cast<float>(pixels.size());
    turned->handle.texture = texture;
    turned->handle.layout = wholeLayout(w, hgt, false);
    turned->handle.spans = rowSpans(pixels.data(), w, hgt);
    turned->handle.pixels = std::move(pixels);
    turnedBytes_ += turnedBytes(*turned);
    h->turned[slot] = std::move(turned);
    if (std::find(turnOwners_.begin(), turnOwners_.end(), h) == turnOwners_.end())
        turnOwners_.push_back(h);
    return h->turned[slot].get();
}

size_t SdlRenderer::turnedBytes(const TurnedCopy& copy) {
    // Its texture and the pixels kept beside it to blend without SDL.
    return static_cast<size_t>(copy.w) * static_cast<size_t>(copy.h) * 8u;
}

void SdlRenderer::dropTurnedCopies(bool all) {
    // A scene's particles go with the scene; their pictures may stay cached
    // for a later game, their turned copies need not.
    std::erase_if(turnOwners_, [&](SdlTextureHandle* h) {
        if (!all && h->lastTurnedFrame + kScaledCopyFrames >= frame_)
            return false;
        for (auto& turned : h->turned) {
            if (!turned)
                continue;
            turnedBytes_ -= turnedBytes(*turned);
            SDL_DestroyTexture(turned->handle.texture);
        }
        h->turned.clear();
        return true;
    });
}

void SdlRenderer::placePieces(const PictureLayout& layout, const SDL_Rect& src, int w, int h,
                              std::vector<PlacedPiece>& out) {
    out.clear();
    // Every edge maps the same way wherever it is met, so pieces that share
    // one meet on it without a seam or an overlap.
    const double perX = static_cast<double>(w) / src.w, perY = static_cast<double>(h) / src.h;
    auto mapX = [&](int u) { return static_cast<int>(std::floor((u - src.x) * perX + 0.5)); };
    auto mapY = [&](int v) { return static_cast<int>(std::floor((v - src.y) * perY + 0.5)); };
    for (const PicturePiece& piece : layout.pieces) {
        SDL_Rect inPicture{piece.rect.x + layout.trim.x, piece.rect.y + layout.trim.y, piece.rect.w,
                           piece.rect.h};
        SDL_Rect shown;
        if (!intersect(inPicture, src, shown))
            continue;
        int x0 = mapX(shown.x), x1 = mapX(shown.x + shown.w);
        int y0 = mapY(shown.y), y1 = mapY(shown.y + shown.h);
        if (x1 <= x0 || y1 <= y0)
            continue;
        out.push_back(PlacedPiece{
            SDL_Rect{shown.x - layout.trim.x, shown.y - layout.trim.y, shown.w, shown.h},
            SDL_Rect{x0, y0, x1 - x0, y1 - y0}, piece.opaque, piece.transparent});
    }
}

void SdlRenderer::queueUpright(SdlTextureHandle* h, const SDL_Rect& src, const SDL_Rect& upright,
                               const Color4B& color, BlendMode blend) {
    if (upright.w <= 0 || upright.h <= 0)
        return;
    // A piece whose every pixel is opaque, drawn untinted at full opacity,
    // replaces what is under it: no blending, and it hides what came before.
    const bool plain = isWhite(color) && blend == BlendMode::Alpha;
    const bool scaled = upright.w != src.w || upright.h != src.h;
    SdlTextureHandle* from = h;
    const std::vector<PlacedPiece>* pieces = &placed_;
    if (ScaledCopy* copy = scaled ? scaledCopyFor(h, src, upright.w, upright.h) : nullptr) {
        copy->lastUsed = frame_;
        from = &copy->handle;
        pieces = &copy->pieces;
    } else {
        placePieces(h->layout, src, upright.w, upright.h, placed_);
    }
    PlacedPiece whole;
    if (isWorthOneDraw(*pieces, plain, whole)) {
        SDL_Rect dest{upright.x + whole.dest.x, upright.y + whole.dest.y, whole.dest.w,
                      whole.dest.h};
        queuePiece(from, whole.source, dest, color, blend, false, whole.transparent);
        return;
    }
    for (const PlacedPiece& piece : *pieces) {
        SDL_Rect dest{upright.x + piece.dest.x, upright.y + piece.dest.y, piece.dest.w,
                      piece.dest.h};
        queuePiece(from, piece.source, dest, color, blend, plain && piece.opaque,
                   piece.transparent);
    }
}

bool SdlRenderer::isWorthOneDraw(const std::vector<PlacedPiece>& pieces, bool plain,
                                 PlacedPiece& whole) {
    if (pieces.size() < 2)
        return false;
    // A draw costs the software renderer about as much as blending this
    // many pixels more: a picture drawn small (a prop far down the road, a
    // drop of water) has pieces of a few pixels each, and drawn as one
    // piece it blends the few clear pixels between them instead.
    constexpr int64_t kDrawCostPixels = 64;
    SDL_Rect source = pieces.front().source, dest = pieces.front().dest;
    int64_t drawn = 0;
    double clear = 0.0;
    for (const PlacedPiece& piece : pieces) {
        source = unite(source, piece.source);
        dest = unite(dest, piece.dest);
        const int64_t area = static_cast<int64_t>(piece.dest.w) * piece.dest.h;
        // An opaque piece drawn plainly is a copy, next to nothing blended.
        if (!(plain && piece.opaque))
            drawn += area;
        clear += static_cast<double>(area) * piece.transparent;
    }
    const int64_t area = static_cast<int64_t>(dest.w) * dest.h;
    if (area - drawn >= kDrawCostPixels * static_cast<int64_t>(pieces.size() - 1))
        return false;
    int64_t covered = 0;
    for (const PlacedPiece& piece : pieces)
        covered += static_cast<int64_t>(piece.dest.w) * piece.dest.h;
    // What no piece covers is fully transparent.
    clear += static_cast<double>(area - covered);
    whole = PlacedPiece{source, dest, false, static_cast<float>(clear / static_cast<double>(area))};
    return true;
}

void SdlRenderer::queuePiece(SdlTextureHandle* h, const SDL_Rect& source, const SDL_Rect& dest,
                             const Color4B& color, BlendMode blend, bool opaque,
                             float transparent) {
    Command command{};
    command.kind = Command::Kind::Copy;
    command.texture = h;
    command.transparent = transparent;
    command.source = source;
    command.color = SDL_Color{color.r, color.g, color.b, color.a};
    command.blend = opaque ? SDL_BLENDMODE_NONE : toSdl(blend);
    command.covers = opaque;
    command.flip = SDL_FLIP_NONE;
    SDL_Rect upright = dest;
    command.bounds = upright;

    // Past the target's edge the software renderer scales the whole picture
    // aside and then copies the part that shows: cut the source down to
    // what lands inside instead, rounding its edges to the nearest pixel.
    int tw = targetPixels_.w, th = targetPixels_.h;
    int x0 = upright.x, y0 = upright.y, x1 = upright.x + upright.w, y1 = upright.y + upright.h;
    if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th) {
        int vx0 = std::max(x0, 0), vy0 = std::max(y0, 0);
        int vx1 = std::min(x1, tw), vy1 = std::min(y1, th);
        if (vx1 <= vx0 || vy1 <= vy0) {
            ++stats_.culled;
            return;
        }
        double perPixelX = static_cast<double>(source.w) / upright.w;
        double perPixelY = static_cast<double>(source.h) / upright.h;
        auto edge = [](int origin, int length, double at) {
            int v = origin + static_cast<int>(std::floor(at + 0.5));
            return std::clamp(v, origin, origin + length);
        };
        int s0x = edge(source.x, source.w, (vx0 - x0) * perPixelX);
        int s1x = edge(source.x, source.w, (vx1 - x0) * perPixelX);
        int s0y = edge(source.y, source.h, (vy0 - y0) * perPixelY);
        int s1y = edge(source.y, source.h, (vy1 - y0) * perPixelY);
        if (s1x <= s0x)
            s1x = std::min(s0x + 1, source.x + source.w), s0x = s1x - 1;
        if (s1y <= s0y)
            s1y = std::min(s0y + 1, source.y + source.h), s0y = s1y - 1;
        command.source = SDL_Rect{s0x, s0y, s1x - s0x, s1y - s0y};
        upright = SDL_Rect{vx0, vy0, vx1 - vx0, vy1 - vy0};
        command.bounds = upright;
        ++stats_.cropped;
    }
    command.dest = SDL_FRect{static_cast<float>(upright.x), static_cast<float>(upright.y),
                             static_cast<float>(upright.w), static_cast<float>(upright.h)};
    queue(command);
}

ScaledCopy* SdlRenderer::scaledCopyFor(SdlTextureHandle* h, const SDL_Rect& src, int w, int hgt) {
    if (!software_)
        return nullptr;
    for (auto& copy : h->scaled) {
        if (sameRect(copy->source, src) && copy->w == w && copy->h == hgt)
            return copy.get();
    }
    // A size a picture keeps from one frame to the next is worth a copy of
    // its own, made before the next frame; one that changes every frame (a
    // picture growing) is drawn scaled.
    bool same = sameRect(h->lastScaledSource, src) && h->lastScaledW == w && h->lastScaledH == hgt;
    if (same && h->lastScaledFrame + 1 == frame_ && fitsScaledCopy(w, hgt) &&
        std::find(wanted_.begin(), wanted_.end(), h) == wanted_.end())
        wanted_.push_back(h);
    if (!same || h->lastScaledFrame != frame_) {
        h->lastScaledSource = src;
        h->lastScaledW = w;
        h->lastScaledH = hgt;
        h->lastScaledFrame = frame_;
    }
    return nullptr;
}

bool SdlRenderer::fitsScaledCopy(int w, int h) const {
    const int64_t area = static_cast<int64_t>(targetPixels_.w) * targetPixels_.h;
    return w <= kFarReach && h <= kFarReach && static_cast<int64_t>(w) * h <= 2 * area;
}

size_t SdlRenderer::getDerivedBytes() const {
    size_t still = stillHandle_.texture
                       ? static_cast<size_t>(stillSize_.w) * static_cast<size_t>(stillSize_.h) * 4u
                       : 0u;
    return scaledBytes_ + turnedBytes_ + still;
}

void SdlRenderer::releaseScratch() {
    // The road queues some two thousand draws a frame; a menu a few dozen.
    for (auto* commands : {&pending_, &shown_, &previous_})
        commands->shrink_to_fit();
    vertices_.shrink_to_fit();
    indices_.shrink_to_fit();
    covers_.shrink_to_fit();
    placed_.shrink_to_fit();
}

size_t SdlRenderer::trimMemory() {
    // Queued draws may name the copies that are about to go.
    executePending();
    const size_t before = getDerivedBytes();
    dropDerived();
    releaseScratch();
    return before - getDerivedBytes();
}

void SdlRenderer::dropScaledCopies() {
    dropScaledCopies(true);
    dropTurnedCopies(true);
    forgetStillLayer();
    if (stillHandle_.texture)
        SDL_DestroyTexture(stillHandle_.texture);
    stillHandle_.texture = nullptr;
}

void SdlRenderer::dropScaledCopies(bool all) {
    // A copy not drawn for a while goes, the oldest first while they hold
    // more than their budget.
    std::vector<std::pair<uint64_t, SdlTextureHandle*>> byAge;
    for (SdlTextureHandle* h : copyOwners_) {
        for (auto& copy : h->scaled)
            byAge.emplace_back(copy->lastUsed, h);
    }
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUsed, h] : byAge) {
        bool stale = lastUsed + kScaledCopyFrames < frame_;
        if (!all && !stale && scaledBytes_ <= kScaledCopyBudget)
            break;
        auto it = std::find_if(h->scaled.begin(), h->scaled.end(),
                               [&](const auto& c) { return c->lastUsed == lastUsed; });
        if (it == h->scaled.end())
            continue;
        const SDL_Rect& box = (*it)->handle.layout.trim;
        scaledBytes_ -= paddedBytes(box.w, box.h);
        SDL_DestroyTexture((*it)->handle.texture);
        forgetStillLayer();
        h->scaled.erase(it);
    }
    std::erase_if(copyOwners_, [](SdlTextureHandle* h) { return h->scaled.empty(); });
}

void SdlRenderer::forget(SdlTextureHandle* h) {
    // A picture made later may come at the same address.
    forgetStillLayer();
    std::erase(wanted_, h);
    if (std::find(turnOwners_.begin(), turnOwners_.end(), h) != turnOwners_.end()) {
        std::erase(turnOwners_, h);
        for (auto& turned : h->turned) {
            if (turned)
                turnedBytes_ -= turnedBytes(*turned);
        }
    }
    if (std::find(copyOwners_.begin(), copyOwners_.end(), h) == copyOwners_.end())
        return;
    std::erase(copyOwners_, h);
    for (auto& copy : h->scaled) {
        const SDL_Rect& box = copy->handle.layout.trim;
        scaledBytes_ -= paddedBytes(box.w, box.h);
    }
}

void SdlRenderer::makeScaledCopies() {
    for (SdlTextureHandle* h : wanted_) {
        const SDL_Rect src = h->lastScaledSource;
        const int w = h->lastScaledW, hgt = h->lastScaledH;
        placePieces(h->layout, src, w, hgt, placed_);
        if (placed_.empty())
            continue;
        // The copy holds only what its pieces cover.
        SDL_Rect box = placed_.front().dest;
        for (const PlacedPiece& piece : placed_)
            SDL_UnionRect(&box, &piece.dest, &box);
        // Past the budget a picture stays scaled: copies made only to push
        // out others drawn as often would cost a scaled draw each frame.
        const size_t bytes = paddedBytes(box.w, box.h);
        if (scaledBytes_ + bytes > kScaledCopyBudget)
            continue;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              paddedWidth(box.w), box.h);
        if (!texture || SDL_SetRenderTarget(renderer_, texture) != 0) {
            log("SDL: cannot make a %d x %d scaled picture: %s", box.w, box.h, SDL_GetError());
            if (texture)
                SDL_DestroyTexture(texture);
            continue;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        drawColorKnown_ = false;
        useTextureState(h, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE);
        auto copy = std::make_unique<ScaledCopy>();
        copy->source = src;
        copy->w = w;
        copy->h = hgt;
        copy->lastUsed = frame_;
        for (PlacedPiece piece : placed_) {
            SDL_Rect at{piece.dest.x - box.x, piece.dest.y - box.y, piece.dest.w, piece.dest.h};
            SDL_RenderCopy(renderer_, h->texture, &piece.source, &at);
            piece.source = at;
            copy->pieces.push_back(piece);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        copy->handle.texture = texture;
        copy->handle.layout.trim = SDL_Rect{0, 0, box.w, box.h};
        scaledBytes_ += bytes;
        h->scaled.push_back(std::move(copy));
        if (std::find(copyOwners_.begin(), copyOwners_.end(), h) == copyOwners_.end())
            copyOwners_.push_back(h);
    }
    wanted_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::queueQuad(SdlTextureHandle* texture, const SDL_Vertex (&vertices)[4],
                            SDL_BlendMode blend) {
    // Far past the target a quad is cut to it first: the software renderer
    // rasterises in fixed point that overflows for triangles some ten
    // thousand pixels across, and leaves them out.
    Size target = getTargetSize();
    SDL_Rect keep{-kFarReach, -kFarReach, toPixel(target.width) + 2 * kFarReach,
                  toPixel(target.height) + 2 * kFarReach};
    SDL_FPoint points[4] = {vertices[0].position, vertices[1].position, vertices[2].position,
                            vertices[3].position};
    SDL_Rect reach = boundsOf(points, 4);
    std::vector<SDL_Vertex> polygon(vertices, vertices + 4);
    if (!contains(keep, reach)) {
        SDL_Rect inside{-1, -1, toPixel(target.width) + 2, toPixel(target.height) + 2};
        polygon = clipToRect(polygon, inside);
        if (polygon.size() < 3) {
            ++stats_.culled;
            return;
        }
    }
    Command command{};
    command.kind = Command::Kind::Geometry;
    command.texture = texture;
    command.transparent = texture ? texture->layout.transparent : 0.0f;
    command.blend = blend;
    std::vector<SDL_FPoint> corners;
    for (const SDL_Vertex& v : polygon)
        corners.push_back(v.position);
    command.bounds = boundsOf(corners.data(), static_cast<int>(corners.size()));
    command.firstVertex = static_cast<int>(vertices_.size());
    command.vertexCount = static_cast<int>(polygon.size());
    command.firstIndex = static_cast<int>(indices_.size());
    command.indexCount = 3 * (command.vertexCount - 2);
    size_t before = pending_.size();
    queue(command);
    if (pending_.size() == before)
        return;
    vertices_.insert(vertices_.end(), polygon.begin(), polygon.end());
    // A convex polygon as a fan of triangles from its first corner.
    for (int i = 1; i + 1 < command.vertexCount; ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
}

void SdlRenderer::useTextureState(SdlTextureHandle* h, const SDL_Color& mod, SDL_BlendMode blend) {
    if (h->mod.r != mod.r || h->mod.g != mod.g || h->mod.b != mod.b) {
        SDL_SetTextureColorMod(h->texture, mod.r, mod.g, mod.b);
        h->mod.r = mod.r, h->mod.g = mod.g, h->mod.b = mod.b;
    }
    if (h->mod.a != mod.a) {
        SDL_SetTextureAlphaMod(h->texture, mod.a);
        h->mod.a = mod.a;
    }
    if (h->blend != blend) {
        SDL_SetTextureBlendMode(h->texture, blend);
        h->blend = blend;
    }
}

void SdlRenderer::executePending() {
    if (pending_.empty())
        return;
    if (!renderer_) {
        pending_.clear();
        return;
    }
    if (software_ && !target_ && pending_.front().kind == Command::Kind::Clear)
        useStillLayer();
    runCommands(pending_);
    pending_.clear();
    vertices_.clear();
    indices_.clear();
}

bool SdlRenderer::isSame(const Command& a, const Command& b) {
    return a.kind == b.kind && a.texture == b.texture && a.blend == b.blend && a.flip == b.flip &&
           a.clipped == b.clipped && a.angle == b.angle &&
           std::memcmp(&a.color, &b.color, sizeof a.color) == 0 && sameRect(a.source, b.source) &&
           sameRect(a.bounds, b.bounds) && (!a.clipped || sameRect(a.clip, b.clip)) &&
           a.dest.x == b.dest.x && a.dest.y == b.dest.y && a.dest.w == b.dest.w &&
           a.dest.h == b.dest.h;
}

void SdlRenderer::useStillLayer() {
    // How far the frame begins as the last one did. Triangles and pictures
    // drawn into are left out: their pixels are not known from the command.
    auto still = [](const Command& c) {
        return c.kind != Command::Kind::Geometry &&
               !(c.texture && c.texture->source == SdlTextureHandle::Source::Target);
    };
    size_t same = 0;
    const size_t most = std::min(pending_.size(), previous_.size());
    while (same < most && still(pending_[same]) && isSame(pending_[same], previous_[same]))
        ++same;
    previous_ = pending_;
    const bool settled = same == lastSame_;
    lastSame_ = same;
    if (stillLength_ > same || !sameRect(stillSize_, targetPixels_))
        stillLength_ = 0;
    // The commands after the frame's clear that stayed alike two frames
    // running are drawn once into a picture of the whole target, which then
    // stands for them: the same pixels, one opaque copy a frame.
    if (settled && same >= kFewestStill && same > stillLength_) {
        if (!stillHandle_.texture || !sameRect(stillSize_, targetPixels_)) {
            if (stillHandle_.texture)
                SDL_DestroyTexture(stillHandle_.texture);
            stillHandle_.mod = SDL_Color{255, 255, 255, 255};
            stillHandle_.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  targetPixels_.w, targetPixels_.h);
            stillSize_ = targetPixels_;
            if (!stillHandle_.texture)
                return;
            SDL_SetTextureBlendMode(stillHandle_.texture, SDL_BLENDMODE_NONE);
            stillHandle_.blend = SDL_BLENDMODE_NONE;
        }
        if (SDL_SetRenderTarget(renderer_, stillHandle_.texture) != 0)
            return;
        std::vector<Command> front(pending_.begin(), pending_.begin() + static_cast<long>(same));
        aside_ = true;
        runCommands(front);
        aside_ = false;
        SDL_SetRenderTarget(renderer_, nullptr);
        stillLength_ = same;
    }
    if (stillLength_ == 0)
        return;
    Command copy{};
    copy.kind = Command::Kind::Copy;
    copy.texture = &stillHandle_;
    copy.source = SDL_Rect{0, 0, stillSize_.w, stillSize_.h};
    copy.dest =
        SDL_FRect{0.0f, 0.0f, static_cast<float>(stillSize_.w), static_cast<float>(stillSize_.h)};
    copy.bounds = stillSize_;
    copy.color = SDL_Color{255, 255, 255, 255};
    copy.blend = SDL_BLENDMODE_NONE;
    copy.covers = true;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(stillLength_));
    pending_.insert(pending_.begin(), copy);
}

void SdlRenderer::forgetStillLayer() {
    stillLength_ = 0;
    previous_.clear();
}

void SdlRenderer::runCommands(std::vector<Command>& commands) {
    // Back to front: a draw wholly under a later opaque picture never shows,
    // and an unscaled copy largely under one is cut to the parts around it.
    constexpr int kLeastCut = 32 * 32;
    covers_.clear();
    shown_.clear();
    for (size_t i = commands.size(); i-- > 0;) {
        Command& c = commands[i];
        bool hidden = false;
        for (const SDL_Rect& cover : covers_) {
            if (contains(cover, c.bounds)) {
                hidden = true;
                break;
            }
        }
        if (hidden) {
            ++stats_.covered;
            continue;
        }
        const size_t first = shown_.size();
        shown_.push_back(c);
        if (c.kind == Command::Kind::Copy && !c.clipped &&
            c.source.w == static_cast<int>(c.dest.w) && c.source.h == static_cast<int>(c.dest.h)) {
            for (const SDL_Rect& cover : covers_) {
                for (size_t k = first; k < shown_.size();) {
                    SDL_Rect b = shown_[k].bounds, under;
                    if (!intersect(b, cover, under) || under.w * under.h < kLeastCut) {
                        ++k;
                        continue;
                    }
                    const Command whole = shown_[k];
                    shown_.erase(shown_.begin() + static_cast<long>(k));
                    const SDL_Rect around[4] = {
                        {b.x, b.y, b.w, under.y - b.y},
                        {b.x, under.y + under.h, b.w, b.y + b.h - under.y - under.h},
                        {b.x, under.y, under.x - b.x, under.h},
                        {under.x + under.w, under.y, b.x + b.w - under.x - under.w, under.h}};
                    for (const SDL_Rect& part : around) {
                        if (part.w <= 0 || part.h <= 0)
                            continue;
                        Command piece = whole;
                        piece.bounds = part;
                        piece.source = SDL_Rect{whole.source.x + part.x - b.x,
                                                whole.source.y + part.y - b.y, part.w, part.h};
                        piece.dest =
                            SDL_FRect{static_cast<float>(part.x), static_cast<float>(part.y),
                                      static_cast<float>(part.w), static_cast<float>(part.h)};
                        shown_.insert(shown_.begin() + static_cast<long>(k), piece);
                        ++k;
                    }
                }
            }
        }
        // Its parts and the covers around them hide all it covered.
        if (!c.covers)
            continue;
        if (covers_.size() < kMostCovers) {
            covers_.push_back(c.bounds);
        } else {
            auto smallest = std::min_element(
                covers_.begin(), covers_.end(),
                [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h < b.w * b.h; });
            if (smallest->w * smallest->h < c.bounds.w * c.bounds.h)
                *smallest = c.bounds;
        }
    }

    bool sdlClipped = false;
    SDL_Rect sdlClip{0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (size_t i = shown_.size(); i-- > 0;) {
        const Command& c = shown_[i];
        bool wantClip = c.clipped && c.kind != Command::Kind::Clear;
        if (wantClip != sdlClipped || (wantClip && !sameRect(c.clip, sdlClip))) {
            SDL_RenderSetClipRect(renderer_, wantClip ? &c.clip : nullptr);
            sdlClipped = wantClip;
            sdlClip = c.clip;
        }
        if (i > 0)
            prefetchTarget(shown_[i - 1].bounds);
        execute(c);
    }
    if (sdlClipped)
        SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::prefetchTarget(const SDL_Rect& r) const {
    // A draw's rows lie a window's width apart and mostly out of the nearest
    // caches (the target was last written a frame ago): asked for while the
    // draw before it runs, they are there when it starts. Rows past the
    // first few dozen follow in the time those take.
    if (!surface_ || target_ || aside_ || r.w <= 0 || r.h <= 0)
        return;
    constexpr int kRows = 48;
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    const size_t first = static_cast<size_t>(r.x) * 4u, last = first + (r.w - 1) * 4u;
    for (int y = r.y; y < r.y + std::min(r.h, kRows); ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
        __builtin_prefetch(row + first, 1);
        __builtin_prefetch(row + last, 1);
    }
}

void SdlRenderer::countWritten(const Command& c) {
    auto area = [](double w, double h) { return static_cast<int64_t>(std::fabs(w * h) + 0.5); };
    // The queue cut every command's bounds to the target and its clip.
    int64_t pixels = area(c.bounds.w, c.bounds.h);
    if (c.kind == Command::Kind::CopyEx) {
        pixels = std::min(pixels, area(c.dest.w, c.dest.h));
    } else if (c.kind == Command::Kind::Geometry) {
        // The polygon's own area (a fan from its first corner).
        double twice = 0.0;
        const SDL_Vertex* v = vertices_.data() + c.firstVertex;
        for (int i = 1; i + 1 < c.vertexCount; ++i) {
            twice += (v[i].position.x - v[0].position.x) * (v[i + 1].position.y - v[0].position.y) -
                     (v[i + 1].position.x - v[0].position.x) * (v[i].position.y - v[0].position.y);
        }
        pixels = std::min(pixels, area(twice, 0.5));
    }
    stats_.pixelsWritten += pixels;
    if (c.texture)
        stats_.transparentPixels +=
            static_cast<int64_t>(static_cast<float>(pixels) * c.transparent);
}

bool SdlRenderer::drawsItself(const Command& c) const {
    if (!surface_ || target_ || aside_ || !c.texture || c.texture->pixels.empty() ||
        c.dest.w <= 0.0f || c.dest.h <= 0.0f)
        return false;
    bool plain = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
    return c.blend == SDL_BLENDMODE_ADD || (c.blend == SDL_BLENDMODE_BLEND && !plain);
}

void SdlRenderer::setTargetSurface(SDL_Surface* surface) {
    executePending();
    surface_ = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
}

void SdlRenderer::execute(const Command& c) {
    ++stats_.drawn;
    if (drawsItself(c)) {
        if (sdlPending_)
            SDL_RenderFlush(renderer_);
        sdlPending_ = false;
        SDL_Rect dest{toPixel(c.dest.x), toPixel(c.dest.y), toPixel(c.dest.w), toPixel(c.dest.h)};
        if (SDL_MUSTLOCK(surface_))
            SDL_LockSurface(surface_);
        const SDL_Rect* clip = c.clipped ? &c.clip : nullptr;
        const SdlTextureHandle& h = *c.texture;
        Blended done =
            c.blend == SDL_BLENDMODE_ADD
                ? blendPixels<true>(surface_, h.pixels.data(), h.spans.data(), h.layout.trim.w,
                                    c.source, dest, clip, c.color, *blendScratch_)
                : blendPixels<false>(surface_, h.pixels.data(), h.spans.data(), h.layout.trim.w,
                                     c.source, dest, clip, c.color, *blendScratch_);
        if (SDL_MUSTLOCK(surface_))
            SDL_UnlockSurface(surface_);
        stats_.pixelsWritten += done.pixels;
        stats_.transparentPixels += done.clear;
        return;
    }
    countWritten(c);
    switch (c.kind) {
        case Command::Kind::Clear:
            setDrawColor(Color4B{c.color.r, c.color.g, c.color.b, c.color.a});
            SDL_RenderClear(renderer_);
            break;
        case Command::Kind::Fill:
            setDrawColor(Color4B{c.color.r, c.color.g, c.color.b, c.color.a});
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderFillRectF(renderer_, &c.dest);
            break;
        case Command::Kind::Copy:
            if (c.blend == SDL_BLENDMODE_NONE)
                ++stats_.opaque;
            useTextureState(c.texture, c.color, c.blend);
            SDL_RenderCopyF(renderer_, c.texture->texture, &c.source, &c.dest);
            break;
        case Command::Kind::CopyEx:
            useTextureState(c.texture, c.color, c.blend);
            SDL_RenderCopyExF(renderer_, c.texture->texture, &c.source, &c.dest, c.angle, nullptr,
                              c.flip);
            break;
        case Command::Kind::Geometry:
            if (c.texture) {
                // Geometry is tinted per vertex; the texture's own tint would
                // apply twice.
                useTextureState(c.texture, SDL_Color{255, 255, 255, 255}, c.blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            }
            SDL_RenderGeometry(renderer_, c.texture ? c.texture->texture : nullptr,
                               vertices_.data() + c.firstVertex, c.vertexCount,
                               indices_.data() + c.firstIndex, c.indexCount);
            break;
    }
    sdlPending_ = true;
}

void SdlRenderer::pushClipRect(const Rect& rect) {
    int x0 = roundToInt(rect.getMinX()), y0 = roundToInt(rect.getMinY());
    int x1 = roundToInt(rect.getMaxX()), y1 = roundToInt(rect.getMaxY());
    if (!clips_.empty() && !clips_.back().none) {
        const SDL_Rect& outer = clips_.back().rect;
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    Clip clip{SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, false};
    clip.empty = clip.rect.w == 0 || clip.rect.h == 0 ||
                 (!clips_.empty() && !clips_.back().none && clips_.back().empty);
    clips_.push_back(clip);
}

void SdlRenderer::pushUnclipped() {
    clips_.push_back(Clip{targetPixels_, false, true});
}

void SdlRenderer::popClipRect() {
    if (clips_.empty()) {
        log("SdlRenderer: popClipRect without a matching push");
        return;
    }
    clips_.pop_back();
}

Texture* SdlRenderer::createRenderTarget(const Size& pixelSize) {
    int w = roundToInt(pixelSize.width), h = roundToInt(pixelSize.height);
    if (!renderer_ || w <= 0 || h <= 0) {
        log("SdlRenderer: cannot make a %d x %d render target", w, h);
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) {
        log("SDL: cannot make a render target: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto* handle = static_cast<SdlTextureHandle*>(SdlTextureLoader::wrap(texture));
    handle->source = SdlTextureHandle::Source::Target;
    loader_->track(handle);
    return Texture::create("", Size(static_cast<float>(w), static_cast<float>(h)), handle, loader_);
}

void SdlRenderer::setRenderTarget(Texture* target) {
    if (!renderer_ || target == target_)
        return;
    SdlTextureHandle* h = handleOf(target);
    if (target && (!h || !h->texture)) {
        log("SdlRenderer: not a render target");
        return;
    }
    // What is queued belongs to the target it was drawn for.
    executePending();
    if (SDL_SetRenderTarget(renderer_, target ? h->texture : nullptr) != 0) {
        log("SDL: cannot switch the render target: %s", SDL_GetError());
        return;
    }
    if (target) {
        // Its owner is drawing it anew.
        h->contentLost = false;
        target->retain();
    }
    if (target_)
        target_->release();
    target_ = target;
    refreshTargetPixels();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

Texture* SdlRenderer::createTexture(const Image& image) {
    if (!renderer_ || image.isEmpty())
        return nullptr;
    int w = image.getWidth(), h = image.getHeight();
    std::vector<uint8_t> converted(image.getData().size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.getData().data(), w * 4,
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), w * 4);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(converted.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SdlTextureHandle* handle = surface ? makePicture(renderer_, surface, "a picture") : nullptr;
    if (surface)
        SDL_FreeSurface(surface);
    if (!handle)
        return nullptr;
    // Kept for a lost device: text and generated pictures have no file to
    // load again, and they are small.
    handle->source = SdlTextureHandle::Source::Pixels;
    handle->sourcePixels = std::move(converted);
    handle->width = w;
    handle->height = h;
    loader_->track(handle);
    return Texture::create("", Size(static_cast<float>(w), static_cast<float>(h)), handle, loader_);
}

bool SdlRenderer::isContentLost(Texture* target) const {
    SdlTextureHandle* h = handleOf(target);
    return h && h->contentLost;
}

void SdlRenderer::dropDerived() {
    // The scaled copies and the still layer are render targets of the
    // renderer that is going (or whose pixels went), the turned copies its
    // textures: they are made again from the pictures as they are drawn.
    dropScaledCopies();
    wanted_.clear();
}

void SdlRenderer::dropTextures() {
    pending_.clear();
    vertices_.clear();
    indices_.clear();
    if (renderer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        dropDerived();
    }
    loader_->dropTextures();
}

void SdlRenderer::setSdlRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    loader_->setRenderer(renderer);
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int SdlRenderer::recoverFromReset(bool deviceLost) {
    // Queued draws name textures that are gone or blank.
    pending_.clear();
    vertices_.clear();
    indices_.clear();
    if (!renderer_)
        return 0;
    // Scaled copies and the still layer are render targets, blank after
    // either reset.
    dropDerived();
    int failed = 0;
    if (deviceLost) {
        SDL_SetRenderTarget(renderer_, nullptr);
        failed = loader_->remakeTextures();
    }
    // Either way what was drawn into targets is undefined: blank it, so a
    // target shown before its owner draws it again shows nothing, not noise.
    loader_->forEachHandle([this](SdlTextureHandle& h) {
        if (h.source != SdlTextureHandle::Source::Target || !h.texture)
            return;
        SDL_SetRenderTarget(renderer_, h.texture);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        h.contentLost = true;
    });
    SdlTextureHandle* current = handleOf(target_);
    SDL_SetRenderTarget(renderer_, current ? current->texture : nullptr);
    if (current)
        current->contentLost = false;
    drawColorKnown_ = false;
    refreshTargetPixels();
    SDL_RenderSetClipRect(renderer_, nullptr);
    return failed;
}

bool SdlRenderer::readPixels(const Rect& rect, Image& image) {
    if (!renderer_)
        return false;
    executePending();
    SDL_Rect r{roundToInt(rect.origin.x), roundToInt(rect.origin.y), roundToInt(rect.size.width),
               roundToInt(rect.size.height)};
    if (r.w <= 0 || r.h <= 0)
        return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4u);
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, pixels.data(), r.w * 4) != 0) {
        log("SDL: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return image.initWithPixels(r.w, r.h, std::move(pixels));
}

}  // namespace engine::sdl
