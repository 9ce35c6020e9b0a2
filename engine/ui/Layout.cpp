#include "engine/ui/Layout.h"

#include <algorithm>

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

namespace {
Rect intersection(const Rect& a, const Rect& b) {
    float minX = std::max(a.getMinX(), b.getMinX());
    float minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX());
    float maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}
}  // namespace

Rect Layout::getClippingRect() const {
    Rect rect =
        getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
    for (const Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled())
            rect = intersection(rect, layout->getClippingRect());
    }
    return rect;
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
    Widget::visit(renderer, parentTransform);
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || backGroundColorType_ != BackGroundColorType::Solid)
        return;
    unsigned alpha = backGroundColorOpacity_ * getDisplayedOpacity() / 255u;
    renderer->fillRect(transform, contentSize_,
                       Color4B{backGroundColor_.r, backGroundColor_.g, backGroundColor_.b,
                               static_cast<unsigned char>(alpha)});
}

}  // namespace engine::ui
