// What a host hands the engine: the one finger, the back key, the app's life
// cycle and the window's close, as the platform reported them. A touch is at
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
    enum class Kind { Down, Move, Up, KeyBack, Background, Foreground, Quit };

    Kind kind = Kind::KeyBack;
    Point pixels;  // down, move, up

    bool isTouch() const { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up; }
    bool operator==(const HostInput& other) const = default;
};

// The input as a script line would say it (a touch at its pixels), for the
// recorder.
ScriptCommand toScriptCommand(const HostInput& input);

// The input a script's command gives the game: nothing for the commands that
// are not input (tap and drag are several; quit ends the script, not the game).
std::optional<HostInput::Kind> inputKindOf(ScriptCommand::Kind kind);

// The input as the trace's "input" event; the window's close reports nothing.
void reportInput(const HostInput& input);

}  // namespace engine
