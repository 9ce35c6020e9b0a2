#include "engine/render/sdl/SdlRenderer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/render/sdl/SdlTextureLoader.h"

namespace engine::sdl {

namespace {

// An upright quad covers the pixels between its rounded edges. Rounding the
// edges (not the origin and the size apart) makes quads that share an edge,
// such as the pieces of a nine-slice frame or tiles, meet without a seam at
// any scale.
SDL_FRect snappedToPixels(float x, float y, float w, float h) {
    float x0 = std::round(x), y0 = std::round(y);
    float x1 = std::round(x + w), y1 = std::round(y + h);
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

constexpr float kDegreesPerRadian = 57.29577951308232f;
// Below this the axes count as orthogonal (the cosine of their angle) and an
// angle as zero (in degrees): float noise from cos/sin of whole turns.
constexpr float kSkewTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-3f;

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

int roundToInt(float v) {
    return static_cast<int>(std::lround(v));
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), loader_(std::make_shared<SdlTextureLoader>(renderer)) {
    if (!renderer_)
        log("SdlRenderer: no SDL renderer; nothing will be drawn");
}

SdlRenderer::~SdlRenderer() {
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
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clear(clearColor);
}

void SdlRenderer::clear(const Color4B& color) {
    if (!renderer_)
        return;
    // SDL_RenderClear ignores the clip rectangle by itself.
    setDrawColor(color);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    if (!clips_.empty()) {
        log("SdlRenderer: %zu clip rectangles still pushed at the end of the frame", clips_.size());
        clips_.clear();
        applyClip();
    }
    flush();
}

void SdlRenderer::flush() {
    if (renderer_)
        SDL_RenderFlush(renderer_);
}

void SdlRenderer::present() {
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

void SdlRenderer::fillRect(const AffineTransform& t, const Size& size, const Color4B& color) {
    if (!renderer_ || color.a == 0 || size.width <= 0.0f || size.height <= 0.0f || isClippedOut())
        return;
    if (t.b == 0.0f && t.c == 0.0f) {
        float x0 = t.tx, x1 = t.tx + t.a * size.width;
        float y0 = t.ty, y1 = t.ty + t.d * size.height;
        SDL_FRect rect{std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0),
                       std::fabs(y1 - y0)};
        setDrawColor(color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    Point p[4] = {t.apply(Point(0, 0)), t.apply(Point(size.width, 0)),
                  t.apply(Point(size.width, size.height)), t.apply(Point(0, size.height))};
    SDL_FPoint corners[4];
    SDL_FPoint uv[4] = {};
    for (int i = 0; i < 4; ++i)
        corners[i] = SDL_FPoint{p[i].x, p[i].y};
    drawGeometry(nullptr, corners, uv, color);
}

void SdlRenderer::drawTexture(const AffineTransform& t, Texture* texture, const Rect& src,
                              const Size& size, const Color4B& color, BlendMode blend) {
    SdlTextureHandle* h = handleOf(texture);
    if (!renderer_ || !h || !h->texture || color.a == 0 || size.width <= 0.0f ||
        size.height <= 0.0f || isClippedOut())
        return;
    SDL_Rect srcRect{roundToInt(src.origin.x), roundToInt(src.origin.y), roundToInt(src.size.width),
                     roundToInt(src.size.height)};
    if (srcRect.w <= 0 || srcRect.h <= 0)
        return;

    // The quad in a y-down local space whose origin is the picture's top-left:
    // m = t * (x, h - y).
    const float w = size.width, hgt = size.height;
    const float ma = t.a, mb = t.b, mc = -t.c, md = -t.d;
    const float mtx = t.c * hgt + t.tx, mty = t.d * hgt + t.ty;

    float lenX = std::sqrt(ma * ma + mb * mb);
    float lenY = std::sqrt(mc * mc + md * md);
    if (lenX == 0.0f || lenY == 0.0f)
        return;
    float cosAxes = (ma * mc + mb * md) / (lenX * lenY);
    if (std::fabs(cosAxes) > kSkewTolerance) {
        SDL_FPoint corners[4] = {{mtx, mty},
                                 {mtx + ma * w, mty + mb * w},
                                 {mtx + ma * w + mc * hgt, mty + mb * w + md * hgt},
                                 {mtx + mc * hgt, mty + md * hgt}};
        SDL_Point texSize{1, 1};
        SDL_QueryTexture(h->texture, nullptr, nullptr, &texSize.x, &texSize.y);
        float u0 = static_cast<float>(srcRect.x) / static_cast<float>(texSize.x);
        float v0 = static_cast<float>(srcRect.y) / static_cast<float>(texSize.y);
        float u1 = static_cast<float>(srcRect.x + srcRect.w) / static_cast<float>(texSize.x);
        float v1 = static_cast<float>(srcRect.y + srcRect.h) / static_cast<float>(texSize.y);
        SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        // Geometry is tinted per vertex; the texture's own tint would apply twice.
        if (h->mod.r != 255 || h->mod.g != 255 || h->mod.b != 255 || h->mod.a != 255) {
            SDL_SetTextureColorMod(h->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(h->texture, 255);
            h->mod = SDL_Color{255, 255, 255, 255};
        }
        if (h->blend != toSdl(blend)) {
            SDL_SetTextureBlendMode(h->texture, toSdl(blend));
            h->blend = toSdl(blend);
        }
        drawGeometry(h->texture, corners, uv, color);
        return;
    }

    if (h->mod.r != color.r || h->mod.g != color.g || h->mod.b != color.b) {
        SDL_SetTextureColorMod(h->texture, color.r, color.g, color.b);
        h->mod.r = color.r, h->mod.g = color.g, h->mod.b = color.b;
    }
    if (h->mod.a != color.a) {
        SDL_SetTextureAlphaMod(h->texture, color.a);
        h->mod.a = color.a;
    }
    SDL_BlendMode mode = toSdl(blend);
    if (h->blend != mode) {
        SDL_SetTextureBlendMode(h->texture, mode);
        h->blend = mode;
    }

    float dw = lenX * w, dh = lenY * hgt;
    if (mb == 0.0f && mc == 0.0f && ma > 0.0f && md > 0.0f) {
        SDL_FRect dst = snappedToPixels(mtx, mty, dw, dh);
        SDL_RenderCopyF(renderer_, h->texture, &srcRect, &dst);
        return;
    }
    // Rotation of the x axis (clockwise on a y-down target, as SDL takes it);
    // a y axis pointing the other way than the rotated one is a flip.
    double angle = std::atan2(mb, ma) * kDegreesPerRadian;
    int flip = (ma * md - mb * mc) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (flip && std::fabs(std::fabs(angle) - 180.0) < kAngleTolerance) {
        // Upside down and mirrored vertically is a horizontal mirror.
        angle = 0.0;
        flip = SDL_FLIP_HORIZONTAL;
    }
    if (std::fabs(angle) < kAngleTolerance)
        angle = 0.0;
    float cx = mtx + (ma * w + mc * hgt) * 0.5f;
    float cy = mty + (mb * w + md * hgt) * 0.5f;
    SDL_FRect dst{cx - dw * 0.5f, cy - dh * 0.5f, dw, dh};
    if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        dst = snappedToPixels(dst.x, dst.y, dst.w, dst.h);
        SDL_RenderCopyF(renderer_, h->texture, &srcRect, &dst);
    } else
        SDL_RenderCopyExF(renderer_, h->texture, &srcRect, &dst, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, const SDL_FPoint corners[4],
                               const SDL_FPoint uv[4], const Color4B& c) {
    // Geometry takes colour and opacity per vertex, not from the texture.
    SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = SDL_Vertex{corners[i], color, uv[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (!texture)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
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
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (clips_.empty()) {
        log("SdlRenderer: popClipRect without a matching push");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!renderer_ || target_)
        return;
    if (clips_.empty() || clips_.back().empty)
        SDL_RenderSetClipRect(renderer_, nullptr);  // empty clips skip drawing instead
    else
        SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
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
    return Texture::create("", Size(static_cast<float>(w), static_cast<float>(h)),
                           SdlTextureLoader::wrap(texture), loader_);
}

void SdlRenderer::setRenderTarget(Texture* target) {
    if (!renderer_ || target == target_)
        return;
    SdlTextureHandle* h = handleOf(target);
    if (target && (!h || !h->texture)) {
        log("SdlRenderer: not a render target");
        return;
    }
    if (SDL_SetRenderTarget(renderer_, target ? h->texture : nullptr) != 0) {
        log("SDL: cannot switch the render target: %s", SDL_GetError());
        return;
    }
    if (target)
        target->retain();
    if (target_)
        target_->release();
    target_ = target;
    // A target has its own clip state in SDL; the frame's clips come back
    // with the frame's target.
    if (target_)
        SDL_RenderSetClipRect(renderer_, nullptr);
    else
        applyClip();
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
    return Texture::create("", Size(static_cast<float>(w), static_cast<float>(h)),
                           SdlTextureLoader::wrap(texture), loader_);
}

bool SdlRenderer::readPixels(const Rect& rect, Image& image) {
    if (!renderer_)
        return false;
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
