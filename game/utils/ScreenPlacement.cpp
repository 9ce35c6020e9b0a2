/*
 * Works in undoubled units throughout and applies the HD factor once, at the end.
 */
#include "utils/ScreenPlacement.h"

#include "app/GameGlobals.h"

engine::Point ccpUI(float x, float y, PaddingTypeX px, PaddingTypeY py) {
    float k = resourceType == 1 ? 2.0f : 1.0f;
    engine::Size visible = screenSize / k;
    const engine::Size& design = design_size;

    float ax = x;
    // With a visible width of 1200, x = 1000 keeps its 27 units from the right edge: 1200 - (1027
    // - 1000) = 1173.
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
