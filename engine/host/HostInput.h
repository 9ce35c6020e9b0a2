// What a host hands the engine: the fingers, the back key, the app's life
// cycle (background and foreground, low memory, the end) and the window's
// size and close, as the platform reported them. A touch is at
// a point in window pixels (from the top-left corner, y down); the engine
// places it in the world once, as it dispatches it. Each finger has its
// number from the moment it goes down until it comes up or is cancelled (the
// system took the touch over: a gesture of its own, a dialog, the app going
// away), which is the touch's id in the engine. The script format's own
// commands (engine/host/session/Script.h) are only a file's lines: the
// script player turns them into these.
#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/host/session/Script.h"

namespace engine {

struct HostInput {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        KeyBack,
        Background,
        Foreground,
        Quit,
        // What a device does to the app: the window's new size, the system
        // short of memory, the system ending the app.
        Resize,
        LowMemory,
        Terminate,
    };

    // Fingers 0 to kMaxFingers - 1 (the script's down, down2, ... down10).
    static constexpr int kMaxFingers = ScriptCommand::kMaxFingers;

    Kind kind = Kind::KeyBack;
    Point pixels;    // down, move, up, cancel
    int finger = 0;  // down, move, up, cancel: 0 the first finger
    int width = 0;   // resize: the window's new pixels
    int height = 0;

    bool isTouch() const {
        return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Cancel;
    }
    bool operator==(const HostInput& other) const = default;
};

// Whether a touch's point is one a screen can have: both numbers finite.
// Hosts drop touches that fail it; nothing of the game ever sees one.
bool isOnSomeScreen(const Point& pixels);

// The input as a script line would say it (a touch at its pixels), for the
// recorder.
ScriptCommand toScriptCommand(const HostInput& input);

// The input a script's command gives the game: nothing for the commands that
// are not input (tap and drag are several; quit ends the script, not the game).
// A resize's size is the command's own.
std::optional<HostInput::Kind> inputKindOf(ScriptCommand::Kind kind);

// The input as the trace's "input" event ("finger": 2 and up for the fingers
// after the first); the window's close reports nothing.
void reportInput(const HostInput& input);

}  // namespace engine
