#include "engine/events/Touch.h"

namespace engine {

Touch::Touch(int id, const Point& location)
    : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

Touch* Touch::create(int id, const Point& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Point& location) {
    previousLocation_ = location_;
    location_ = location;
}

}  // namespace engine
