/*
 * Clips a subtree by pushing the stencil's content rectangle, mapped into the renderer's space,
 * around the ordinary node visit. The stencil is held outside the child list, so setStencil and
 * the life-cycle overrides pass enter, exit and cleanup on to it by hand. getChildClipRect gives
 * the rectangle in world space, which Node::getClipRectFromAncestors intersects with those of
 * other ancestors.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!autoreleased(node, node->init()))
        return nullptr;
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get())
        return;
    // The stencil takes part in the life cycle, so its actions (a moving
    // window) run while the clipping node runs.
    if (stencil_ && running_)
        stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && running_)
        stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning())
        stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning())
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_)
        stencil_->cleanup();
    Node::cleanup();
}

std::optional<Rect> ClippingNode::getChildClipRect() const {
    if (!stencil_)
        return std::nullopt;
    const Size& size = stencil_->getContentSize();
    return getNodeToWorldTransform()
        .concat(stencil_->getNodeToParentTransform())
        .apply(Rect(0, 0, size.width, size.height));
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!visible_)
        return;
    if (!stencil_ || !renderer) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform toTarget = parentTransform.concat(getNodeToParentTransform())
                                   .concat(stencil_->getNodeToParentTransform());
    const Size& size = stencil_->getContentSize();
    renderer->pushClipRect(toTarget.apply(Rect(0, 0, size.width, size.height)));
    // Node::visit multiplies in this node's own transform itself, so it gets parentTransform and
    // not toTarget. The push and pop must stay paired around it, or the clip would leak to
    // whatever is drawn next.
    Node::visit(renderer, parentTransform);
    renderer->popClipRect();
}

}  // namespace engine
