// The input script: what a player does, one command a line, so that a
// session can be written by hand, recorded from a window and played back
// offscreen.
//
//   down P | move P | up P | tap P | drag P1 P2 SECONDS
//   wait SECONDS | key back | background | foreground | screenshot NAME | quit
//   bot NAME SECONDS
//   resize WxH | low-memory | terminate           (what a device does to the app)
//   cancel P | downN P | moveN P | upN P | cancelN P
//
// The touches are the first finger's; `cancel P` is the system taking the
// finger's touch over at P (a gesture of its own, a dialog): it is not a
// release, and what it held does not act on it. A number 2 to 10 after
// down, move, up or cancel names another finger (`down2 P` puts a second
// finger down while the first stays), so several fingers can be down at once.
//
// A point P is one of
//   X Y      window pixels from the top-left corner, as a real finger gives them
//   Xd Yd    design units, the scenes' own: from the bottom-left, y up
//   @name    the visible centre of the node of that name in the running scene
//   ~DX DY   an offset in pixels (or ~DXd DYd in design units) from where the
//            same finger last was; a drag's end from the drag's start
// Design points and names become pixels when the command runs (see
// ScriptPoints.h), so one script fits every window size.
//
// `bot NAME SECONDS` hands the finger to a bot, a program that plays as a
// player would until it reaches its goal; it fails the run if it has not
// within SECONDS (see ScriptBot.h).
//
// The device's own events: `resize WxH` gives the window W x H pixels (each
// 1 to 16384), as a split screen or a window manager does; `low-memory` is
// the system asking the app to give memory back; `terminate` is the system
// ending the app, after which the run plays nothing more.
//
// '#' starts a comment; blank lines are ignored; a UTF-8 byte-order mark at
// the start is skipped. A whole script is parsed before anything runs, so a
// bad line stops the run before it starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct ScriptPoint {
    enum class Unit { Pixels, Design, Node };

    Unit unit = Unit::Pixels;
    Point value;          // pixels or design units
    std::string node;     // the node's name, for Unit::Node
    bool offset = false;  // value is a step from the finger's last point

    static ScriptPoint pixels(Point p) { return {Unit::Pixels, p, {}, false}; }
    static ScriptPoint design(Point p) { return {Unit::Design, p, {}, false}; }
    static ScriptPoint named(std::string name) {
        return {Unit::Node, Point(), std::move(name), false};
    }
    static ScriptPoint pixelOffset(Point d) { return {Unit::Pixels, d, {}, true}; }
    static ScriptPoint designOffset(Point d) { return {Unit::Design, d, {}, true}; }

    bool operator==(const ScriptPoint& other) const = default;
};

struct ScriptCommand {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Wait,
        KeyBack,
        Background,
        Foreground,
        Screenshot,
        Quit,
        Bot,
        // What a device does to the app.
        Resize,
        LowMemory,
        Terminate,
    };

    // Fingers 0 to kMaxFingers - 1; a script line numbers them from 1.
    static constexpr int kMaxFingers = 10;

    Kind kind = Kind::Wait;
    ScriptPoint point;     // down, move, up, cancel, tap; the start of a drag
    int finger = 0;        // down, move, up, cancel: 0 the first finger
    ScriptPoint end;       // the end of a drag
    double seconds = 0.0;  // wait, drag; a bot's time limit
    std::string name;      // screenshot, bot
    int width = 0;         // resize: the window's new pixels
    int height = 0;
    int line = 0;  // 1-based line of the script it came from

    bool operator==(const ScriptCommand& other) const = default;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    // Empty on success, else "<source>:<line>: <reason>: <the line>", the
    // reason and the line each cut to their first 200 bytes.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses a whole script; `source` names it in the error (usually the file).
ScriptParseResult parseScript(const std::string& text, const std::string& source);

// One line. Nullopt with `reason` set for a bad line; nullopt with an empty
// reason for a line without a command (blank, comment).
std::optional<ScriptCommand> parseScriptLine(const std::string& line, std::string& reason);

// The command as a script line (no line break), parsing back to the same command.
std::string formatScriptCommand(const ScriptCommand& command);

// Screenshot names become file names: letters, digits, '.', '-' and '_',
// not starting with '.', at most 100 characters, so a script cannot write
// outside the screenshot folder.
bool isValidScreenshotName(const std::string& name);

// Bot names: letters, digits, '-' and '_', at most 40 characters.
bool isValidBotName(const std::string& name);

// A window size as `resize` (and the desktop's --size) take it: "WxH", each
// side a whole number from 1 to kMaxWindowSide. False when it is not one.
constexpr int kMaxWindowSide = 16384;
bool parseWindowSize(const std::string& text, int& width, int& height);

}  // namespace engine
