/*
 * Fits a design area into a window at one uniform scale, centred, and converts points between the
 * two. Setting either size recomputes frameScale_; the viewport is derived from it on each call,
 * and both conversions go through that viewport, which keeps them inverse to each other.
 */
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
    scaleX_ = scaleY_ = frameScale_ = fitScale();
}

void RenderView::setWindowSize(const Size& windowSizeInPixels) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(windowSizeInPixels.width > 0.0f) || !(windowSizeInPixels.height > 0.0f))
        return;
    windowSize_ = windowSizeInPixels;
    frameScale_ = fitScale();
}

float RenderView::fitScale() const {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f)
        return 1.0f;
    float sx = windowSize_.width / designSize_.width;
    float sy = windowSize_.height / designSize_.height;
    // The smaller ratio keeps the whole design visible: 800x600 in 1600x900 gives min(2, 1.5) =
    // 1.5, a 1200x900 viewport with 200 pixels free on each side.
    return std::min(sx, sy);
}

Rect RenderView::getViewportInPixels() const {
    float w = designSize_.width * frameScale_;
    float h = designSize_.height * frameScale_;
    return Rect((windowSize_.width - w) / 2.0f, (windowSize_.height - h) / 2.0f, w, h);
}

Rect RenderView::getShownRectInPixels() const {
    Rect viewport = getViewportInPixels();
    // Margins under half a pixel are rounding, not bars: 1280x720 in 1366x768 leaves about 0.33
    // pixels at each side, so the whole window is returned.
    if (viewport.origin.x < 0.5f && viewport.origin.y < 0.5f)
        return Rect(0.0f, 0.0f, windowSize_.width, windowSize_.height);
    return viewport;
}

Point RenderView::convertFromFramePixels(const Point& pixels) const {
    Rect viewport = getViewportInPixels();
    float x = (pixels.x - viewport.origin.x) / frameScale_;
    float yDown = (pixels.y - viewport.origin.y) / frameScale_;
    // Window pixels count down from the top and design units up from the bottom, hence the flip.
    return Point(x, designSize_.height - yDown);
}

Point RenderView::convertToFramePixels(const Point& design) const {
    Rect viewport = getViewportInPixels();
    return Point(viewport.origin.x + design.x * frameScale_,
                 viewport.origin.y + (designSize_.height - design.y) * frameScale_);
}

}  // namespace engine
