// One finger on the screen, from the moment it goes down until it is lifted
// or cancelled. Locations are in world (design) coordinates: the host converts
// from device pixels before it dispatches.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Point& location);

    int getId() const { return id_; }
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previousLocation_; }
    const Point& getStartLocation() const { return startLocation_; }
    // The step of the latest event, from the previous location to the current one.
    Point getDelta() const { return location_ - previousLocation_; }

    // The current location becomes the previous one.
    void moveTo(const Point& location);

  protected:
    Touch(int id, const Point& location);

  private:
    int id_;
    Point location_;
    Point previousLocation_;
    Point startLocation_;
};

}  // namespace engine
