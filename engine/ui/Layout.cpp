/*
 * Draws a container's background and limits its children to its box. Drawing clips through the
 * renderer's stack of rectangles in visit, while getChildClipRect and getClippingRect work out the
 * box in world coordinates for callers outside drawing.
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

// An empty result means this layout sets no limit; ancestors are not considered here, unlike in
// getClippingRect.
std::optional<Rect> Layout::getChildClipRect() const {
    if (!clippingEnabled_)
        return std::nullopt;
    return getNodeToWorldTransform().apply(
        Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

Rect Layout::getClippingRect() const {
    Rect rect =
        getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
    std::optional<Rect> outer = getClipRectFromAncestors();
    return outer ? rect.intersection(*outer) : rect;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!visible_ || !clippingEnabled_ || !renderer) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The transform maps to target pixels, where clip rectangles live.
    AffineTransform toTarget = parentTransform.concat(getNodeToParentTransform());
    // The push and the pop enclose the whole of Widget::visit and must stay paired; the early
    // return above does neither.
    renderer->pushClipRect(
        toTarget.apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height)));
    Widget::visit(renderer, parentTransform);
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || backGroundColorType_ != BackGroundColorType::Solid)
        return;
    // Both opacities multiply: 128 and 128 give 16384 / 255 = 64. Two full values give 255, so the
    // cast below loses nothing.
    unsigned alpha = backGroundColorOpacity_ * getDisplayedOpacity() / 255u;
    renderer->fillRect(transform, contentSize_,
                       Color4B{backGroundColor_.r, backGroundColor_.g, backGroundColor_.b,
                               static_cast<unsigned char>(alpha)});
}

}  // namespace engine::ui
