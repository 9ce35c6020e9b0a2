// The drawing interface the scene graph talks to. Backends (the SDL renderer
// for windows and offscreen runs) implement it; the core never draws itself.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Fills the rectangle (0, 0, size) mapped through `transform`.
    virtual void fillRect(const AffineTransform& transform, const Size& size,
                          const Color4B& color) = 0;
};

}  // namespace engine
