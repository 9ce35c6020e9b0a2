// Turns SDL's events into the host's input (touches in window pixels). The
// mouse (its left button) and each finger on the touch screen are fingers of
// their own: each takes the lowest finger number free as it goes down and
// keeps it until it comes up, up to HostInput::kMaxFingers at once (more are
// ignored until one lifts). Escape, Backspace and the device's back key make
// the back key; minimising and restoring the window make background and
// foreground. A touch at a point that is not a number does not begin or
// move; a finger lifted at one comes up where it was last.
//
// SDL2 reports no cancelled touch: its Android activity passes a cancelled
// gesture on as fingers lifted. A cancel reaches the window's queue only from
// the script player, as an event of getCancelEventType().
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

#include <array>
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

    // The event type of a cancelled touch (registered with SDL once): its
    // `tfinger` names the finger by its number in `fingerId` and the point,
    // as a fraction of the window, in `x` and `y`.
    static Uint32 getCancelEventType();

  private:
    enum class Source { None, Mouse, Finger };
    struct Finger {
        Source source = Source::None;
        SDL_FingerID id = 0;  // a finger's SDL id
        Point last;           // where it was last seen, in pixels
    };

    // The finger the mouse or that SDL finger holds; -1 for none.
    int heldBy(Source source, SDL_FingerID id) const;
    // The lowest free finger number; -1 when all are down.
    int freeFinger() const;
    void touch(HostInput::Kind kind, int finger, Point pixels, std::vector<HostInput>& out);
    // Background and foreground, each once a trip.
    void lifeCycle(bool background, std::vector<HostInput>& out);
    Point fromPoints(int x, int y) const;
    Point fromNormalized(float x, float y) const;

    std::array<Finger, HostInput::kMaxFingers> fingers_{};
    float pointsToPixelsX_ = 1.0f;
    float pointsToPixelsY_ = 1.0f;
    int pixelsWide_ = 1;
    int pixelsHigh_ = 1;
    bool inBackground_ = false;
};

}  // namespace engine
