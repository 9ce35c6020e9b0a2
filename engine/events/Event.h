// What a listener receives beside the touch or the key: the kind of event, the
// node whose listener is being called, and a way to keep the event from the
// listeners after it.
#pragma once

#include "engine/events/Touch.h"

namespace engine {

class Node;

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
    enum class Type { Touch, Keyboard };

    Type getType() const { return type_; }
    // The listeners after this one do not get the event. For a touch this
    // acts like a swallow: claimers below are cancelled.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return currentTarget_; }

  protected:
    explicit Event(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
  public:
    enum class Code { Began, Moved, Ended, Cancelled };

    EventTouch(Code code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}
    Code getCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

  private:
    Code code_;
    Touch* touch_;
};

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}
    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode keyCode_;
    bool pressed_;
};

}  // namespace engine
