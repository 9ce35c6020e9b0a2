// A container that shows its children only inside its stencil's bounding box
// (in world space, axis-aligned). The stencil is a node of its own that is
// never drawn; its position, size and transform are in the clipping node's
// space. Clipping nodes inside clipping nodes show the intersection.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    // Without a stencil nothing is clipped.
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    std::optional<Rect> getChildClipRect() const override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

  protected:
    ClippingNode() = default;

    RefPtr<Node> stencil_;
};

}  // namespace engine
