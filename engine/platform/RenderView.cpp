#include "engine/platform/RenderView.h"

#include <algorithm>

namespace engine {

RenderView* RenderView::create(const std::string& name, const Size& windowSizeInPixels) {
    auto* view = new RenderView();
    view->name_ = name;
    view->windowSize_ = windowSizeInPixels;
    view->designSize_ = windowSizeInPixels;
    return autoreleased(view);
}

void RenderView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f)
        return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void RenderView::updateScale() {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f)
        return;
    float sx = windowSize_.width / designSize_.width;
    float sy = windowSize_.height / designSize_.height;
    scaleX_ = scaleY_ = std::min(sx, sy);
}

Rect RenderView::getViewportInPixels() const {
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    return Rect((windowSize_.width - w) / 2.0f, (windowSize_.height - h) / 2.0f, w, h);
}

Point RenderView::convertFromFramePixels(const Point& pixels) const {
    Rect viewport = getViewportInPixels();
    float x = (pixels.x - viewport.origin.x) / scaleX_;
    float yDown = (pixels.y - viewport.origin.y) / scaleY_;
    return Point(x, designSize_.height - yDown);
}

Point RenderView::convertToFramePixels(const Point& design) const {
    Rect viewport = getViewportInPixels();
    return Point(viewport.origin.x + design.x * scaleX_,
                 viewport.origin.y + (designSize_.height - design.y) * scaleY_);
}

}  // namespace engine
