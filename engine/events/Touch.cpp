#include "engine/events/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& location)
    : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

Touch* Touch::create(int id, const Point& location) {
    return autoreleased(new Touch(id, location));
}

void Touch::moveTo(const Point& location) {
    previousLocation_ = location_;
    location_ = location;
}

}  // namespace engine
