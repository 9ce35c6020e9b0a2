/*
 * Places points and scales pictures for screens whose shape differs from the design area. Design
 * units become the resource set's units by a factor of 2 or 1 taken from resourceType. The globals
 * are read at each call, so they must be set before a scene is laid out.
 */
#include "utils/ScreenPlacement.h"

#include <algorithm>

#include "app/GameGlobals.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

engine::Point ccpUI(float x, float y, PaddingTypeX px, PaddingTypeY py) {
    float k = resourceType == 1 ? 2.0f : 1.0f;
    // Back to design units, so the edge arithmetic below mixes no scales; the return multiplies by
    // k again.
    engine::Size visible = screenSize / k;
    const engine::Size& design = design_size;

    float ax = x;
    // The gap to the design's right edge is kept: x 1000 of 1027 on a visible width of 1200 gives
    // 1173, still 27 from the edge.
    if (px == PaddingRight)
        ax = visible.width - (design.width - x);
    else if (px == PaddingCenterX)
        ax = visible.width / 2.0f;

    float ay = y;
    if (py == PaddingTop)
        ay = visible.height - (design.height - y);
    else if (py == PaddingCenterY)
        ay = visible.height / 2.0f;

    return engine::Point(k * ax, k * ay);
}

float contentSizeScaleRate() {
    return resourceType == 1 ? 2.0f : 1.0f;
}

engine::Point scaled(engine::Point designPoint) {
    return designPoint * contentSizeScaleRate();
}

engine::Point centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Point(size.width / 2.0f, size.height / 2.0f);
}

namespace {

engine::Size designArt() {
    float k = contentSizeScaleRate();
    return engine::Size(design_size.width * k, design_size.height * k);
}

}  // namespace

engine::Point layoutOrigin(const engine::Size& picture) {
    const engine::Size design = designArt();
    // Half the surplus on each side: a picture 200 wider than the art gives x 100, a narrower one
    // a negative x.
    return engine::Point((picture.width - design.width) / 2.0f,
                         (picture.height - design.height) / 2.0f);
}

float coverScale(const engine::Size& picture, float designArtScale) {
    const engine::Size design = designArt();
    if (picture.width <= 0.0f || picture.height <= 0.0f ||
        (picture.width == design.width && picture.height == design.height))
        return designArtScale;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The larger ratio fills both directions, and the picture overhangs in the other one.
    return std::max(visible.width / picture.width, visible.height / picture.height);
}

float coverScaleInLayer(const engine::Size& picture, float layerScale) {
    if (layerScale <= 0.0f)
        return 1.0f;
    // The layer multiplies its children's scale, so dividing here cancels it; design-sized art
    // comes out as exactly 1.
    return coverScale(picture, layerScale) / layerScale;
}
