/*
 * Draws a container widget, clipped to its own rectangle when clipping is on: visit pushes that
 * rectangle on the renderer around Widget::visit, while getChildClipRect gives the same box in
 * world space.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    return autoreleased(layout, layout->init());
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Point(0.0f, 0.0f));
    return true;
}

std::optional<Rect> Layout::getChildClipRect() const {
    if (!clippingEnabled_)
        return std::nullopt;
    return getNodeToWorldTransform().apply(
        Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!visible_ || !clippingEnabled_ || !renderer) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The transform maps to target pixels, where clip rectangles live.
    AffineTransform toTarget = parentTransform.concat(getNodeToParentTransform());
    renderer->pushClipRect(
        toTarget.apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height)));
    // Push and pop must stay paired around this call, or the clip would carry over to whatever is
    // drawn next.
    Widget::visit(renderer, parentTransform);
    renderer->popClipRect();
}

}  // namespace engine::ui
