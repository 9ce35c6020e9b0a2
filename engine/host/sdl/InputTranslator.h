// Turns SDL's events into the host's input (touches in window pixels): the mouse and the touch
// screen make ONE finger (a second finger, or the mouse while a finger is down, is ignored until
// the first lifts); Escape, Backspace and the device's back key make the back key; minimising and
// restoring the window make background and foreground.
//
// A device says each trip to the background several times over: Android's SDL sends the
// window's minimise, then "will enter" and "did enter background"; coming back, "will enter"
// and "did enter foreground", then the window's restore. Each trip is one background and one
// foreground here (the game counts pauses, and one counted twice would never be matched), and
// a restore that is no return from the background (a window un-maximised) is none. A window
// size change is one resize; the system short of memory and the system ending the app are low
// memory and terminate.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/host/HostInput.h"

namespace engine {

class InputTranslator {
  public:
    // The window's size in points (events) and in pixels (drawing); they
    // differ on high-density screens.
    void setWindowSize(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh);

    // Appends what the event means to `out`; most events mean nothing. A
    // resize carries the window's size in points: the host knows its pixels.
    void translate(const SDL_Event& event, std::vector<HostInput>& out);

  private:
    enum class Source { None, Mouse, Finger };

    void pointer(HostInput::Kind kind, Point pixels, std::vector<HostInput>& out);
    // Background and foreground, each once a trip.
    void lifeCycle(bool background, std::vector<HostInput>& out);
    Point fromPoints(int x, int y) const;
    Point fromNormalized(float x, float y) const;

    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    float pointsToPixelsX_ = 1.0f;
    float pointsToPixelsY_ = 1.0f;
    int pixelsWide_ = 1;
    int pixelsHigh_ = 1;
    bool inBackground_ = false;
};

}  // namespace engine
