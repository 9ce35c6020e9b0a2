// What a listener receives beside the touch or the key: the kind of event, the
// node whose listener is being called, and a way to keep the event from the
// listeners after it.
#pragma once

#include "engine/events/Touch.h"

namespace engine {

// Hosts map their platform's keys onto these; the device's back key and the
// desktop's escape key both arrive as Back.
enum class KeyCode : int {
    None = 0,
    Menu = 1,
    Home = 2,
    Enter = 3,
    Space = 4,
    Tab = 5,
    Back = 6,
    Left = 7,
    Right = 8,
    Up = 9,
    Down = 10,
    Backspace = 11,
};

class Event {
  public:
    // The listeners after this one do not get the event. For a touch this
    // acts like a swallow: claimers below are cancelled.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  protected:
    Event() = default;

  private:
    bool stopped_ = false;
};

class EventTouch : public Event {
  public:
    enum class Code { Began, Moved, Ended, Cancelled };

    EventTouch(Code code, Touch* touch) : code_(code), touch_(touch) {}
    Code getCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

  private:
    Code code_;
    Touch* touch_;
};

class EventKeyboard : public Event {
  public:
    // The key and whether it went down reach the handler beside the event.
    EventKeyboard() = default;
};

}  // namespace engine
