/*
 * Translates host input into the two written forms it takes, a script line for the recorder and an
 * "input" event for the trace, and script kinds back into input kinds. One table pairs the kinds
 * and is read in both directions, so a recorded kind and the kind played from it cannot drift
 * apart. The trace has its own words and goes through a separate switch.
 */
#include "engine/host/HostInput.h"

#include <cmath>
#include <utility>

#include "engine/base/Report.h"

namespace engine {

namespace {

// Each input and the script line that says it.
constexpr std::pair<HostInput::Kind, ScriptCommand::Kind> kLines[] = {
    {HostInput::Kind::Down, ScriptCommand::Kind::Down},
    {HostInput::Kind::Move, ScriptCommand::Kind::Move},
    {HostInput::Kind::Up, ScriptCommand::Kind::Up},
    {HostInput::Kind::Cancel, ScriptCommand::Kind::Cancel},
    {HostInput::Kind::KeyBack, ScriptCommand::Kind::KeyBack},
    {HostInput::Kind::Background, ScriptCommand::Kind::Background},
    {HostInput::Kind::Foreground, ScriptCommand::Kind::Foreground},
    {HostInput::Kind::Quit, ScriptCommand::Kind::Quit},
    {HostInput::Kind::Resize, ScriptCommand::Kind::Resize},
    {HostInput::Kind::LowMemory, ScriptCommand::Kind::LowMemory},
    {HostInput::Kind::Terminate, ScriptCommand::Kind::Terminate},
};

}  // namespace

// NaN and both infinities fail. A negative point or one beyond the window's edge passes, since
// only finiteness is tested.
bool isOnSomeScreen(const Point& pixels) {
    return std::isfinite(pixels.x) && std::isfinite(pixels.y);
}

ScriptCommand toScriptCommand(const HostInput& input) {
    ScriptCommand command;
    // Each input kind stands once in the table, so running on past a match changes nothing. A kind
    // without a row would leave the command at its default kind.
    for (const auto& [kind, line] : kLines) {
        if (kind == input.kind)
            command.kind = line;
    }
    // Other kinds leave the command's point and finger at their defaults, while the size below is
    // copied for every kind and has meaning only for a resize.
    if (input.isTouch()) {
        command.point = ScriptPoint::pixels(input.pixels);
        command.finger = input.finger;
    }
    command.width = input.width;
    command.height = input.height;
    return command;
}

std::optional<HostInput::Kind> inputKindOf(ScriptCommand::Kind line) {
    for (const auto& [kind, said] : kLines) {
        // The table holds Quit so that a window's close can be written as a line; read back, that
        // line gives no input.
        if (said == line && kind != HostInput::Kind::Quit)
            return kind;
    }
    return std::nullopt;
}

void reportInput(const HostInput& input) {
    using Kind = HostInput::Kind;
    // There is no default case, so a new kind goes unreported until it gets a case here.
    switch (input.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel: {
            const char* kind = input.kind == Kind::Down   ? "down"
                               : input.kind == Kind::Move ? "move"
                               : input.kind == Kind::Up   ? "up"
                                                          : "cancel";
            ReportFields fields = {{"kind", kind}, {"x", input.pixels.x}, {"y", input.pixels.y}};
            // Fingers count from 0 in the input and from 1 in the trace: finger 1 is written as 2,
            // and finger 0 adds no field.
            if (input.finger != 0)
                fields.emplace_back("finger", input.finger + 1);
            report("input", fields);
            break;
        }
        case Kind::KeyBack:
            report("input", {{"kind", "key"}, {"key", "back"}});
            break;
        case Kind::Background:
            report("input", {{"kind", "background"}});
            break;
        case Kind::Foreground:
            report("input", {{"kind", "foreground"}});
            break;
        case Kind::Resize:
            report("input", {{"kind", "resize"}, {"width", input.width}, {"height", input.height}});
            break;
        case Kind::LowMemory:
            report("input", {{"kind", "low-memory"}});
            break;
        case Kind::Terminate:
            report("input", {{"kind", "terminate"}});
            break;
        case Kind::Quit:
            break;
    }
}

}  // namespace engine
