// One finger on the screen, from the moment it goes down until it is lifted
// or cancelled. Locations are in world (design) coordinates: the host converts
// from device pixels before it dispatches. Each also comes in the view's own
// points (window pixels from its top-left corner, y down: the finger as the
// screen reported it, before the design scaling), for gesture thresholds that
// are meant in screen points whatever the design scale.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Point& location, const Point& locationInView);

    int getId() const { return id_; }
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previousLocation_; }
    const Point& getStartLocation() const { return startLocation_; }
    // The step of the latest event, from the previous location to the current one.
    Point getDelta() const { return location_ - previousLocation_; }

    const Point& getLocationInView() const { return locationInView_; }
    const Point& getPreviousLocationInView() const { return previousLocationInView_; }
    const Point& getStartLocationInView() const { return startLocationInView_; }

    // The current locations become the previous ones.
    void moveTo(const Point& location, const Point& locationInView);

    // Set by the dispatcher once no listener will hear of this touch again:
    // it ended, was cancelled, or every claim on it was dropped (a claimer
    // taken off stage or removed). A listener that kept the touch sees it
    // here even when it was not told.
    void markEnded() { ended_ = true; }
    bool isEnded() const { return ended_; }

  protected:
    Touch(int id, const Point& location, const Point& locationInView);

  private:
    int id_;
    Point location_;
    Point previousLocation_;
    Point startLocation_;
    Point locationInView_;
    Point previousLocationInView_;
    Point startLocationInView_;
    bool ended_ = false;
};

}  // namespace engine
