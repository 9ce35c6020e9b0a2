/*
 * Keeps a finger's start, previous and current positions, in world and in view points. All three
 * begin equal, so a new touch has a zero delta.
 */
#include "engine/events/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& location, const Point& locationInView)
    : id_(id),
      location_(location),
      previousLocation_(location),
      startLocation_(location),
      locationInView_(locationInView),
      previousLocationInView_(locationInView),
      startLocationInView_(locationInView) {}

Touch* Touch::create(int id, const Point& location, const Point& locationInView) {
    return autoreleased(new Touch(id, location, locationInView));
}

void Touch::moveTo(const Point& location, const Point& locationInView) {
    // Saved before the overwrite: moving from (10, 10) to (14, 10) makes getDelta (4, 0).
    previousLocation_ = location_;
    location_ = location;
    previousLocationInView_ = locationInView_;
    locationInView_ = locationInView;
}

}  // namespace engine
