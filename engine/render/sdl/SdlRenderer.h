// The Renderer on an SDL_Renderer the host gives it: a window's accelerated
// renderer, or the software renderer on an offscreen surface — one code path.
//
// Quads without skew go through SDL's copy calls (rotation and flips
// decomposed from the transform), which the software renderer draws far more
// cheaply than triangles; only skewed quads become geometry. Colour, opacity
// and blend state are set on a texture only when they change.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::sdl {

class SdlTextureLoader;

class SdlRenderer : public Renderer {
  public:
    // Does not own `renderer`; destroy every texture made through this
    // object (TextureCache::removeAllTextures) before destroying it.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // Loads picture files for the TextureCache onto this renderer.
    std::shared_ptr<SdlTextureLoader> getTextureLoader() const { return loader_; }

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void flush() override;
    // Shows the frame in the window (a no-op for an offscreen surface).
    void present();
    void clear(const Color4B& color) override;
    Size getTargetSize() const override;

    void fillRect(const AffineTransform& transform, const Size& size,
                  const Color4B& color) override;
    void drawTexture(const AffineTransform& transform, Texture* texture, const Rect& sourceRect,
                     const Size& size, const Color4B& colorAndOpacity,
                     BlendMode blend = BlendMode::Alpha) override;

    void pushClipRect(const Rect& rect) override;
    void popClipRect() override;

    Texture* createRenderTarget(const Size& pixelSize) override;
    void setRenderTarget(Texture* target) override;
    Texture* getRenderTarget() const override { return target_; }
    Texture* createTexture(const Image& image) override;
    bool readPixels(const Rect& rect, Image& image) override;

  private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
    };
    void applyClip();
    bool isClippedOut() const { return !clips_.empty() && clips_.back().empty && !target_; }
    void setDrawColor(const Color4B& color);
    void drawGeometry(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                      const Color4B& color);

    SDL_Renderer* renderer_;
    std::shared_ptr<SdlTextureLoader> loader_;
    std::vector<Clip> clips_;
    Texture* target_ = nullptr;  // retained
    SDL_Color drawColor_{0, 0, 0, 0};
    bool drawColorKnown_ = false;
};

}  // namespace engine::sdl
