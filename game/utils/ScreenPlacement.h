// Placement of controls against the edges of the visible area, which is wider
// or taller than the 1027 x 768 design area on most screens.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

enum PaddingTypeX {
    PaddingLeft = 1,     // x kept: distance from the left edge
    PaddingRight = 2,    // x measured from the right edge
    PaddingCenterX = 3,  // x replaced by the horizontal middle
};

enum PaddingTypeY {
    PaddingTop = 1,      // y measured from the top edge
    PaddingBottom = 2,   // y kept: distance from the bottom edge
    PaddingCenterY = 3,  // y replaced by the vertical middle
};

// A design point anchored to an edge or the centre of the visible area,
// doubled for HD resources. Any other padding value keeps the coordinate.
engine::Point ccpUI(float x, float y, PaddingTypeX px, PaddingTypeY py);

// 2 with HD resources, else 1: the factor for sizes given in design units.
float contentSizeScaleRate();
// A point in design units in the resource set's units.
engine::Point scaled(engine::Point designPoint);
// The middle of the node's own box, in its own coordinates: where a child
// sits centred on it.
engine::Point centreOf(const engine::Node* node);

// Full-screen pictures. The scenes place things on them by the 1027 x 768
// art's layout; a picture of another size (drawn wider, for the screens
// from 4:3 to 20:9) holds that layout centred: this is where the layout's
// origin lies in it.
engine::Point layoutOrigin(const engine::Size& picture);
// The scale that makes a picture centred on the screen cover it: the
// background layer's scale for the design-sized art, else the picture's own.
float coverScale(const engine::Size& picture, float designArtScale);
// The same in a layer of scale `layerScale` (the background layer): 1 for
// the design-sized art, which the layer's scale makes cover the screen; for
// a picture of another size its cover scale, undone by the layer's.
float coverScaleInLayer(const engine::Size& picture, float layerScale);
