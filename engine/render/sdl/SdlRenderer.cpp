#include "engine/render/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SdlTextureLoader.h"

namespace engine::sdl {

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
// against: a frame has a background or two, not hundreds.
constexpr size_t kMostCovers = 4;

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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), loader_(std::make_shared<SdlTextureLoader>(renderer)) {
    if (!renderer_)
        log("SdlRenderer: no SDL renderer; nothing will be drawn");
    refreshTargetPixels();
    // A queued draw must never outlive its picture.
    loader_->setBeforeUnload([this] { executePending(); });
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
    if (!target_ && !clips_.empty()) {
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
    if (!visibleArea(area, clipped) || !SDL_IntersectRect(&command.bounds, &area, &touched)) {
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

    const float w = size.width, hgt = size.height;
    PictureSpace m(t, hgt);
    float lenX = std::sqrt(m.a * m.a + m.b * m.b);
    float lenY = std::sqrt(m.c * m.c + m.d * m.d);
    if (lenX == 0.0f || lenY == 0.0f)
        return;
    // The picture's source mapped onto its four corners, as triangles.
    auto queueAsGeometry = [&](const SDL_FPoint(&corners)[4]) {
        const Size& texSize = texture->getPixelSize();
        float u0 = static_cast<float>(srcRect.x) / texSize.width;
        float v0 = static_cast<float>(srcRect.y) / texSize.height;
        float u1 = static_cast<float>(srcRect.x + srcRect.w) / texSize.width;
        float v1 = static_cast<float>(srcRect.y + srcRect.h) / texSize.height;
        SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Color c{color.r, color.g, color.b, color.a};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{corners[i], c, uv[i]};
        queueQuad(h, vertices, toSdl(blend));
    };
    float cosAxes = (m.a * m.c + m.b * m.d) / (lenX * lenY);
    if (std::fabs(cosAxes) > kSkewTolerance) {
        SDL_FPoint corners[4];
        cornersOf(m.a, m.b, m.c, m.d, m.tx, m.ty, w, hgt, corners);
        queueAsGeometry(corners);
        return;
    }

    Command command{};
    command.texture = h;
    command.source = srcRect;
    command.color = SDL_Color{color.r, color.g, color.b, color.a};
    command.blend = toSdl(blend);
    command.flip = SDL_FLIP_NONE;

    float dw = lenX * w, dh = lenY * hgt;
    SDL_Rect upright;
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d > 0.0f) {
        upright = snappedToPixels(m.tx, m.ty, dw, dh);
    } else {
        // Rotation of the x axis (clockwise on a y-down target, as SDL takes
        // it); a y axis pointing the other way than the rotated one is a flip.
        double angle = std::atan2(m.b, m.a) * kDegreesPerRadian;
        int flip = (m.a * m.d - m.b * m.c) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        if (flip && std::fabs(std::fabs(angle) - 180.0) < kAngleTolerance) {
            // Upside down and mirrored vertically is a horizontal mirror.
            angle = 0.0;
            flip = SDL_FLIP_HORIZONTAL;
        }
        if (std::fabs(angle) < kAngleTolerance)
            angle = 0.0;
        float cx = m.tx + (m.a * w + m.c * hgt) * 0.5f;
        float cy = m.ty + (m.b * w + m.d * hgt) * 0.5f;
        SDL_FRect dst{cx - dw * 0.5f, cy - dh * 0.5f, dw, dh};
        if (angle != 0.0 || flip != SDL_FLIP_NONE) {
            SDL_FPoint corners[4];
            cornersOf(m.a, m.b, m.c, m.d, m.tx, m.ty, w, hgt, corners);
            SDL_Rect reach = boundsOf(corners, 4);
            // The software renderer turns and mirrors a copy on scratch
            // surfaces as large as the picture drawn: one larger than the
            // target (a sprite or particle blown up) would ask for gigabytes,
            // so it becomes triangles, which touch only the target's pixels.
            Size target = getTargetSize();
            if (static_cast<float>(reach.w) > target.width ||
                static_cast<float>(reach.h) > target.height) {
                queueAsGeometry(corners);
                return;
            }
            command.kind = Command::Kind::CopyEx;
            command.dest = dst;
            command.angle = angle;
            command.flip = static_cast<SDL_RendererFlip>(flip);
            command.bounds = reach;
            queue(command);
            return;
        }
        upright = snappedToPixels(dst.x, dst.y, dst.w, dst.h);
    }
    if (upright.w <= 0 || upright.h <= 0)
        return;

    command.kind = Command::Kind::Copy;
    command.bounds = upright;
    // A picture whose every pixel is opaque, drawn untinted at full opacity,
    // replaces what is under it: no blending, and it hides what came before.
    const Size& texSize = texture->getPixelSize();
    bool wholePixels = srcRect.x >= 0 && srcRect.y >= 0 &&
                       srcRect.x + srcRect.w <= roundToInt(texSize.width) &&
                       srcRect.y + srcRect.h <= roundToInt(texSize.height);
    if (h->opaque && isWhite(color) && blend == BlendMode::Alpha && wholePixels) {
        command.blend = SDL_BLENDMODE_NONE;
        command.covers = true;
    }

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
        double perPixelX = static_cast<double>(srcRect.w) / upright.w;
        double perPixelY = static_cast<double>(srcRect.h) / upright.h;
        auto edge = [](int origin, int length, double at) {
            int v = origin + static_cast<int>(std::floor(at + 0.5));
            return std::clamp(v, origin, origin + length);
        };
        int s0x = edge(srcRect.x, srcRect.w, (vx0 - x0) * perPixelX);
        int s1x = edge(srcRect.x, srcRect.w, (vx1 - x0) * perPixelX);
        int s0y = edge(srcRect.y, srcRect.h, (vy0 - y0) * perPixelY);
        int s1y = edge(srcRect.y, srcRect.h, (vy1 - y0) * perPixelY);
        if (s1x <= s0x)
            s1x = std::min(s0x + 1, srcRect.x + srcRect.w), s0x = s1x - 1;
        if (s1y <= s0y)
            s1y = std::min(s0y + 1, srcRect.y + srcRect.h), s0y = s1y - 1;
        command.source = SDL_Rect{s0x, s0y, s1x - s0x, s1y - s0y};
        upright = SDL_Rect{vx0, vy0, vx1 - vx0, vy1 - vy0};
        command.bounds = upright;
        ++stats_.cropped;
    }
    command.dest = SDL_FRect{static_cast<float>(upright.x), static_cast<float>(upright.y),
                             static_cast<float>(upright.w), static_cast<float>(upright.h)};
    queue(command);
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
    // Back to front: a draw wholly under a later opaque picture never shows.
    covers_.clear();
    for (size_t i = pending_.size(); i-- > 0;) {
        Command& c = pending_[i];
        bool hidden = false;
        for (const SDL_Rect& cover : covers_) {
            if (contains(cover, c.bounds)) {
                hidden = true;
                break;
            }
        }
        if (hidden) {
            c.dropped = true;
            ++stats_.covered;
            continue;
        }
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
    for (const Command& c : pending_) {
        if (c.dropped)
            continue;
        bool wantClip = c.clipped && c.kind != Command::Kind::Clear;
        if (wantClip != sdlClipped || (wantClip && !sameRect(c.clip, sdlClip))) {
            SDL_RenderSetClipRect(renderer_, wantClip ? &c.clip : nullptr);
            sdlClipped = wantClip;
            sdlClip = c.clip;
        }
        execute(c);
    }
    if (sdlClipped)
        SDL_RenderSetClipRect(renderer_, nullptr);
    pending_.clear();
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::execute(const Command& c) {
    ++stats_.drawn;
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
}

void SdlRenderer::pushClipRect(const Rect& rect) {
    int x0 = roundToInt(rect.getMinX()), y0 = roundToInt(rect.getMinY());
    int x1 = roundToInt(rect.getMaxX()), y1 = roundToInt(rect.getMaxY());
    if (!clips_.empty()) {
        const SDL_Rect& outer = clips_.back().rect;
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    Clip clip{SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, false};
    clip.empty = clip.rect.w == 0 || clip.rect.h == 0 || (!clips_.empty() && clips_.back().empty);
    clips_.push_back(clip);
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
    void* handle = SdlTextureLoader::wrap(texture);
    static_cast<SdlTextureHandle*>(handle)->source = SdlTextureHandle::Source::Target;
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
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        log("SDL: cannot make a texture: %s", SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> converted(image.getData().size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.getData().data(), w * 4,
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), w * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    bool opaque = true;
    const std::vector<uint8_t>& rgba = image.getData();
    for (size_t i = 3; i < rgba.size() && opaque; i += 4)
        opaque = rgba[i] == 255;
    void* handle = SdlTextureLoader::wrap(texture, opaque);
    // Kept for a lost device: text and generated pictures have no file to
    // load again, and they are small.
    static_cast<SdlTextureHandle*>(handle)->pixels = std::move(converted);
    loader_->track(handle);
    return Texture::create("", Size(static_cast<float>(w), static_cast<float>(h)), handle, loader_);
}

bool SdlRenderer::isContentLost(Texture* target) const {
    SdlTextureHandle* h = handleOf(target);
    return h && h->contentLost;
}

void SdlRenderer::dropTextures() {
    pending_.clear();
    vertices_.clear();
    indices_.clear();
    if (renderer_)
        SDL_SetRenderTarget(renderer_, nullptr);
    loader_->dropTextures();
}

void SdlRenderer::setSdlRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    loader_->setRenderer(renderer);
}

int SdlRenderer::recoverFromReset(bool deviceLost) {
    // Queued draws name textures that are gone or blank.
    pending_.clear();
    vertices_.clear();
    indices_.clear();
    if (!renderer_)
        return 0;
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
