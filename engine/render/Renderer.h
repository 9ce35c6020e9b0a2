// The drawing interface the scene graph talks to. Backends (the SDL renderer
// for windows and offscreen runs) implement it; the core never draws itself.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Texture;

// How a drawn picture combines with what is already there.
enum class BlendMode { Alpha, Additive };

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Fills the rectangle (0, 0, size) mapped through `transform`.
    virtual void fillRect(const AffineTransform& transform, const Size& size,
                          const Color4B& color) = 0;

    // Draws the `sourceRect` part of the texture (in pixels) stretched over
    // (0, 0, size) mapped through `transform`, tinted by the colour's rgb and
    // faded by its alpha. Backends that show pictures override it.
    virtual void drawTexture(const AffineTransform& transform, Texture* texture,
                             const Rect& sourceRect, const Size& size,
                             const Color4B& colorAndOpacity, BlendMode blend = BlendMode::Alpha) {
        (void)transform, (void)texture, (void)sourceRect, (void)size, (void)colorAndOpacity,
            (void)blend;
    }
};

}  // namespace engine
