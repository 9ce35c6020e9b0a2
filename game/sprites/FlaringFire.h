// The fires of the firefighting and rescue scenes: an empty sprite that
// starts as a spark at its bottom centre, flares up to full size in half a
// second and flickers through its frames for as long as it burns.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Animation;
class Sprite;
}  // namespace engine

// The fire, tagged with its kind; `size` is its size before the first frame
// shows (empty for none). Place it and add it; it flares up once it runs.
engine::Sprite* createFlaringFire(engine::Animation* frames, int tag, engine::Size size);

// The frames of the burning building's fires, types 1 to 7: two frames for
// the small types 1 and 2, three for the others.
engine::Animation* buildingFireFrames(int type);

constexpr int kBuildingFireTypes = 7;
