// Scenes and layers: the roots and the full-screen groups of the scene graph.
//
// Both have the visible area's size, their anchor at the centre (so scaling
// and rotation pivot there) and ignore the anchor for positioning, so their
// origin sits at their position.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene();
};

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  protected:
    Layer();
};

// A layer filled with one colour. The fill colour's alpha is the layer's own
// and does not reach its children; the node opacity (which fades the layer)
// multiplies both the fill and the children.
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setFillColor(const Color4B& color) { fillColor_ = color; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

  protected:
    LayerColor() = default;

    Color4B fillColor_{0, 0, 0, 0};
};

}  // namespace engine
