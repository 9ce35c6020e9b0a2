/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, then checks the
 * options against each other. Flags only set a bool, while the other options take the next
 * argument, which is either stored as text through a table or parsed to a number, a size or a
 * record. The first bad argument ends the pass with a message in `error` and leaves `out` partly
 * filled, so `out` counts only when the result is true.
 */
#include "desktop/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/host/session/Script.h"

namespace brasslo {

namespace {

// 1 TiB: far above any machine, far below what a size_t of bytes holds.
constexpr int64_t kMaxTextureBudgetMiB = int64_t{1} << 20;

// Accepts a number only if it is the whole text: "12x" stops at the x and fails the pointer check.
// An empty text, a leading space or plus sign, or a number too big for Int fails as well.
template <class Int>
bool parseInt(std::string_view text, Int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Three whole numbers, comma-separated; the game judges their ranges.
bool parseGameData(std::string_view text, std::array<int, 3>& fields) {
    // The first two fields end at a comma and the last takes all that is left. "1,2" fails for
    // want of a second comma; "1,2,3,4" leaves "3,4" for the last field, which parseInt refuses.
    for (size_t i = 0; i < fields.size(); ++i) {
        bool last = i + 1 == fields.size();
        size_t end = last ? text.size() : text.find(',');
        if (end == std::string_view::npos || !parseInt(text.substr(0, end), fields[i]))
            return false;
        // After the last field there is no comma to drop, and removing end + 1 characters would
        // run past the text.
        if (!last)
            text.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace

// Written by hand, apart from the tables in parseCommandLine: a new option has to be added in both
// places.
const char* usageText() {
    return "usage: brasslo [--size WxH] [--record FILE] [--trace FILE] [--lang CODE]\n"
           "               [--script FILE [--screenshot-dir DIR]] [--package DIR|ZIP] [--writable "
           "DIR]\n"
           "               [--start-scene NAME [--game-data CLOTHES,CAR,CHILD]] [--seed N]\n"
           "               [--texture-budget MIB] [--pictures DIR]\n"
           "       brasslo --headless [--size WxH] [--script FILE] [--trace FILE]\n"
           "               [--screenshot-dir DIR] [--draw-every-frame] [--in-window]\n"
           "               [--lang CODE] [--package DIR|ZIP] [--writable DIR]\n"
           "               [--start-scene NAME [--game-data CLOTHES,CAR,CHILD]] [--seed N]\n"
           "               [--texture-budget MIB] [--pictures DIR]\n"
           "       brasslo --print-scene-chain\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Pairs an option with the string member it fills, so that one loop can store them all.
    struct Valued {
        const char* name;
        std::string CommandLine::*field;
    };
    static const Valued valued[] = {
        {"--record", &CommandLine::record},     {"--trace", &CommandLine::trace},
        {"--lang", &CommandLine::lang},         {"--package", &CommandLine::package},
        {"--writable", &CommandLine::writable}, {"--pictures", &CommandLine::pictures},
        {"--script", &CommandLine::script},     {"--screenshot-dir", &CommandLine::screenshotDir},
    };
    // Parsed below rather than stored as text.
    static const char* const parsed[] = {"--size", "--start-scene", "--game-data", "--seed",
                                         "--texture-budget"};

    // Starts from the defaults, so nothing from an earlier parse stays in `out`.
    out = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--draw-every-frame") {
            out.drawEveryFrame = true;
            continue;
        }
        if (arg == "--in-window") {
            out.inWindow = true;
            continue;
        }
        if (arg == "--print-scene-chain") {
            out.printSceneChain = true;
            continue;
        }
        // Does not end the pass: a bad argument after --help still makes the parse fail.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        // The name is checked before its value, so an unknown option at the end is reported as
        // unknown, not as lacking a value.
        bool takesValue = std::find(std::begin(parsed), std::end(parsed), arg) != std::end(parsed);
        for (const Valued& v : valued)
            takesValue = takesValue || arg == v.name;
        if (!takesValue) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // An empty value is refused, so an empty text field in `out` means the option was not
        // given.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        // Steps over the value, or the next round would read it as an option.
        const std::string& value = args[++i];
        if (arg == "--size") {
            if (!engine::parseWindowSize(value, out.width, out.height)) {
                error = "--size wants WxH (each 1 to 16384), got '" + value + "'";
                return false;
            }
            continue;
        }
        if (arg == "--start-scene") {
            out.start.scene = value;
            continue;
        }
        if (arg == "--seed") {
            int64_t seed = 0;
            // "-1" parses and is refused by the sign test; 9223372036854775808, one above the
            // largest int64_t, already fails in parseInt.
            if (!parseInt(value, seed) || seed < 0) {
                error = "--seed wants a whole number from 0 to 9223372036854775807, got '" + value +
                        "'";
                return false;
            }
            out.seed = seed;
            continue;
        }
        if (arg == "--texture-budget") {
            int64_t mib = 0;
            // Both ends are allowed: 0 and 1048576 pass, 1048577 does not.
            if (!parseInt(value, mib) || mib < 0 || mib > kMaxTextureBudgetMiB) {
                error = "--texture-budget wants whole MiB from 0 to " +
                        std::to_string(kMaxTextureBudgetMiB) + ", got '" + value + "'";
                return false;
            }
            out.textureBudgetMiB = mib;
            continue;
        }
        if (arg == "--game-data") {
            // Parsed into a local first, so the optional is set only once all three numbers are
            // good.
            std::array<int, 3> fields{};
            if (!parseGameData(value, fields)) {
                error = "--game-data wants CLOTHES,CAR,CHILD (three whole numbers), got '" + value +
                        "'";
                return false;
            }
            out.start.gameData = fields;
            continue;
        }
        // Only names from `valued` get here, as each parsed option has continued above. An option
        // given twice keeps its last value.
        for (const Valued& v : valued) {
            if (arg == v.name)
                out.*(v.field) = value;
        }
    }

    // Checked after the pass, so the two options may come in either order.
    if (out.start.gameData && out.start.scene.empty()) {
        error = "--game-data needs --start-scene";
        return false;
    }
    if (!out.headless) {
        // A window draws every frame anyway.
        if (out.drawEveryFrame || out.inWindow) {
            // With both flags given, the message names only --draw-every-frame.
            error = std::string(out.drawEveryFrame ? "--draw-every-frame" : "--in-window") +
                    " needs --headless";
            return false;
        }
    } else if (!out.record.empty()) {
        error = "--record needs a window (no --headless)";
        return false;
    }
    return true;
}

}  // namespace brasslo
