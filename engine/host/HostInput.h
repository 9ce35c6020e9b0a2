// What a host hands the engine: the one finger, the back key, the app's life
// cycle (background and foreground, low memory, the end) and the window's
// size and close, as the platform reported them. A touch is at
// a point in window pixels (from the top-left corner, y down); the engine
// places it in the world once, as it dispatches it. The script format's own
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

    Kind kind = Kind::KeyBack;
    Point pixels;   // down, move, up
    int width = 0;  // resize: the window's new pixels
    int height = 0;

    bool isTouch() const { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up; }
    bool operator==(const HostInput& other) const = default;
};

// The input as a script line would say it (a touch at its pixels), for the
// recorder.
ScriptCommand toScriptCommand(const HostInput& input);

// The input a script's command gives the game: nothing for the commands that
// are not input (tap and drag are several; quit ends the script, not the game).
// A resize's size is the command's own.
std::optional<HostInput::Kind> inputKindOf(ScriptCommand::Kind kind);

// The input as the trace's "input" event; the window's close reports nothing.
void reportInput(const HostInput& input);

}  // namespace engine
