/*
 * Turns script text into ScriptCommand values and back into text. parseScript() hands each line to
 * parseScriptLine(), which cuts it at '#', splits it into words and chooses by the first word:
 * finger touches, then commands with arguments of their own, then the kShapes table. The helpers
 * share one reason string: filled, it is the message that ends the parse; empty, it leaves the
 * caller to word the error or, for a whole line, means there was nothing on it.
 * formatScriptCommand() writes the same verbs, marks and units that the parser reads.
 */
#include "engine/host/session/Script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

// A wait longer than a day is a typo, and would keep a run busy for hours.
constexpr double kMaxSeconds = 86400.0;

// Runs of blanks count as one separator, so no word is ever empty; parsePoint() relies on that
// when it looks at a word's first character. Taking '\r' as a blank lets files with Windows line
// ends parse.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has no promised content, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Locale-independent and strict: the whole word must be a number with at
// most one sign that a float can hold (points are floats; a larger one has
// no float to become).
bool parseNumber(const std::string& word, double& value) {
    const char* first = word.data();
    const char* last = first + word.size();
    // std::from_chars takes a minus but no plus, so the plus is skipped by hand. Without the inner
    // test "+-5" would then pass as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return false;
    }
    // The end check refuses "1.5x", where parsing stops at the x. std::from_chars also reads "inf"
    // and "nan", which the finite check turns away.
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value) &&
           std::fabs(value) <= std::numeric_limits<float>::max();
}

// The messages echo the line: a line of megabytes, or of binary junk read
// as a script, stays readable when only its start is shown.
constexpr size_t kMostEchoed = 200;

std::string cutForMessage(const std::string& text) {
    if (text.size() <= kMostEchoed)
        return text;
    // text[end] is the first byte left out. If a two-byte character sits at bytes 199 and 200,
    // byte 200 is a continuation, so end drops to 199 and the whole character goes.
    size_t end = kMostEchoed;
    // Not inside a UTF-8 sequence: back off over its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

// One row for a command whose arguments are points followed by numbers. parseScriptLine() has room
// for two points and reads a number only when numbers is 1, so a row asking for more needs changes
// there too.
struct Shape {
    const char* name;
    ScriptCommand::Kind kind;
    int points;   // how many points follow the name
    int numbers;  // then how many numbers
    const char* usage;
};

// The plain down, move and up here are the first finger's; with a number behind them they are
// taken earlier, by parseTouchVerb().
constexpr Shape kShapes[] = {
    {"down", ScriptCommand::Kind::Down, 1, 0, "down P"},
    {"move", ScriptCommand::Kind::Move, 1, 0, "move P"},
    {"up", ScriptCommand::Kind::Up, 1, 0, "up P"},
    {"tap", ScriptCommand::Kind::Tap, 1, 0, "tap P"},
    {"drag", ScriptCommand::Kind::Drag, 2, 1, "drag P1 P2 SECONDS"},
    {"wait", ScriptCommand::Kind::Wait, 0, 1, "wait SECONDS"},
    {"background", ScriptCommand::Kind::Background, 0, 0, "background"},
    {"foreground", ScriptCommand::Kind::Foreground, 0, 0, "foreground"},
    {"quit", ScriptCommand::Kind::Quit, 0, 0, "quit"},
    // What a device does to the app (resize takes its size below).
    {"low-memory", ScriptCommand::Kind::LowMemory, 0, 0, "low-memory"},
    {"terminate", ScriptCommand::Kind::Terminate, 0, 0, "terminate"},
};

// The whole text must be digits that fit an int: "80px" leaves characters over, a plus sign is not
// read, and 0 or a negative fails the range. `side` may already be overwritten when this returns
// false.
bool parseSide(std::string_view text, int& side) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
    return ec == std::errc() && ptr == text.data() + text.size() && side > 0 &&
           side <= kMaxWindowSide;
}

std::string usageOf(const Shape& shape) {
    std::string text = std::string("expected '") + shape.usage + "'";
    if (shape.points > 0)
        text += ", a point being X Y (pixels), Xd Yd (design units), @name or ~DX DY (a step)";
    return text;
}

// A lone "d" has no number in front of it, so it does not count as marked.
bool endsWithDesignMark(const std::string& word) {
    return word.size() > 1 && word.back() == 'd';
}

// Reads one point at words[at] and moves `at` past it. False with `reason`
// set for a bad point; false with an empty reason when the words run out.
bool parsePoint(const std::vector<std::string>& words, size_t& at, ScriptPoint& point,
                std::string& reason) {
    if (at >= words.size())
        return false;
    const std::string& first = words[at];
    // A node takes one word, the other forms two, which is why `at` moves by one here and by two
    // at the end.
    if (first[0] == '@') {
        if (first.size() == 1) {
            reason = "'@' needs a node name";
            return false;
        }
        point = ScriptPoint::named(first.substr(1));
        ++at;
        return true;
    }
    if (at + 1 >= words.size())
        return false;
    // "~DX DY": a step from the finger's last point rather than a place.
    bool offset = first[0] == '~';
    const std::string& second = words[at + 1];
    bool design = endsWithDesignMark(first);
    // The mark must be on both or neither: "10d 20" is refused instead of mixing units.
    if (design != endsWithDesignMark(second)) {
        reason = "both numbers of a point take the same unit: '" + first + " " + second + "'";
        return false;
    }
    double xy[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string& word = words[at + static_cast<size_t>(i)];
        // The '~' stands once, before the first number, and covers both. "~10d -5d" is stripped to
        // "10" and "-5" and becomes a design offset of (10, -5); "~1 ~2" fails because the second
        // '~' stays in the number.
        std::string number = i == 0 && offset ? word.substr(1) : word;
        if (design)
            number.pop_back();
        if (!parseNumber(number, xy[i])) {
            reason = "not a number: '" + word + "'";
            return false;
        }
    }
    Point p(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
    if (offset)
        point = design ? ScriptPoint::designOffset(p) : ScriptPoint::pixelOffset(p);
    else
        point = design ? ScriptPoint::design(p) : ScriptPoint::pixels(p);
    at += 2;
    return true;
}

// std::to_chars without a precision writes the shortest text that reads back as the same value,
// and ignores the locale, so a recorded wait comes back exactly through parseNumber().
std::string formatNumber(double value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// Points are floats: printed as floats they stay short ("0.1", not "0.10000000149").
std::string formatNumber(float value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// Writes the forms parsePoint() reads: '~' once in front, 'd' on both numbers. A named node has
// neither mark.
std::string formatPoint(const ScriptPoint& p) {
    const char* mark = p.offset ? "~" : "";
    switch (p.unit) {
        case ScriptPoint::Unit::Pixels:
            return mark + formatNumber(p.value.x) + " " + formatNumber(p.value.y);
        case ScriptPoint::Unit::Design:
            return mark + formatNumber(p.value.x) + "d " + formatNumber(p.value.y) + "d";
        case ScriptPoint::Unit::Node:
            return "@" + p.node;
    }
    return "";
}

}  // namespace

// Splits at the first 'x': "1280x800" gives 1280 and 800, while "1x2x3" fails since "2x3" is not a
// whole number. On failure `width` may already be set, so callers should not use either side then.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::string_view all(text);
    return parseSide(all.substr(0, x), width) && parseSide(all.substr(x + 1), height);
}

// With no '/' among the allowed characters a name cannot be a path, and refusing a leading dot
// rules out "." and "..". The length limit is 100 characters.
bool isValidScreenshotName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Stricter than a screenshot's name: no dots at all, and at most 40 characters.
bool isValidBotName(const std::string& name) {
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

// --- the fingers' touches: cancel, and down, move, up, cancel with a
// finger's number (down2 ... cancel10) ---

struct TouchVerb {
    const char* name;
    ScriptCommand::Kind kind;
};

// Read both ways: parseTouchVerb() looks up a kind by name, touchVerbName() a name by kind. A verb
// added here is parsed and written with finger numbers alike.
constexpr TouchVerb kTouchVerbs[] = {
    {"down", ScriptCommand::Kind::Down},
    {"move", ScriptCommand::Kind::Move},
    {"up", ScriptCommand::Kind::Up},
    {"cancel", ScriptCommand::Kind::Cancel},
};

const char* touchVerbName(ScriptCommand::Kind kind) {
    for (const TouchVerb& verb : kTouchVerbs) {
        if (verb.kind == kind)
            return verb.name;
    }
    return nullptr;
}

// A touch verb with the finger it names: "cancel" is the first finger's,
// "down2" the second's. False for another verb ("down" itself is a shape).
bool parseTouchVerb(const std::string& word, ScriptCommand::Kind& kind, int& finger,
                    std::string& reason) {
    size_t digits = word.find_first_of("0123456789");
    // Without a digit, substr() up to npos keeps the whole word, so "cancel" is looked up as it
    // stands.
    std::string name = word.substr(0, digits);
    const TouchVerb* found = nullptr;
    for (const TouchVerb& verb : kTouchVerbs) {
        if (name == verb.name)
            found = &verb;
    }
    // An unnumbered down, move or up is left to kShapes; only cancel may come without a number, as
    // it has no row there.
    if (!found || (digits == std::string::npos && found->kind != ScriptCommand::Kind::Cancel))
        return false;
    kind = found->kind;
    finger = 0;
    if (digits == std::string::npos)
        return true;
    int number = 0;
    const char* first = word.data() + digits;
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(first, last, number);
    // "down2" gives number 2 and so finger 1. "down02" and "down0" fall to the leading-zero test,
    // "down2x" to the end check.
    if (ec != std::errc() || ptr != last || *first == '0' || number < 1 ||
        number > ScriptCommand::kMaxFingers) {
        reason = "a finger is numbered 1 to " + std::to_string(ScriptCommand::kMaxFingers) + ": '" +
                 word + "'";
        // True although the number is bad: the word is a touch verb, so the caller must look at
        // `reason`. Returning false would let the line go on and end as an unknown command.
        return true;
    }
    finger = number - 1;
    return true;
}

std::string touchVerbOf(const ScriptCommand& command) {
    const char* name = touchVerbName(command.kind);
    std::string verb = name ? name : "";
    // The first finger is written without a number, so "down1" comes back as "down"; finger 1 is
    // written as "down2".
    if (command.finger != 0)
        verb += std::to_string(command.finger + 1);
    return verb;
}

// --- end of the fingers' touches ---

}  // namespace

// An empty result has two meanings told apart by `reason`: empty for a blank or comment line,
// filled for a line that cannot be read. It is cleared first, so a message left from an earlier
// call cannot pass for this line's.
std::optional<ScriptCommand> parseScriptLine(const std::string& rawLine, std::string& reason) {
    reason.clear();
    // The cut is made before the words are split, so '#' starts a comment even in the middle of a
    // word, and a node name in a script cannot hold one.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return std::nullopt;

    const std::string& verb = words[0];
    ScriptCommand command;
    // Tried before the table; when it returns false, it has left the command and `reason`
    // untouched for the branches below.
    if (parseTouchVerb(verb, command.kind, command.finger, reason)) {
        if (!reason.empty())
            return std::nullopt;
        size_t at = 1;
        const std::string usage = "expected '" + verb + " P'";
        // The count test refuses words left over after the point. A reason from parsePoint() is
        // kept, being more exact than the usage line.
        if (!parsePoint(words, at, command.point, reason) || at != words.size()) {
            if (reason.empty())
                reason = usage;
            return std::nullopt;
        }
        return command;
    }
    if (verb == "key") {
        if (words.size() != 2 || words[1] != "back") {
            reason = "expected 'key back'";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::KeyBack;
        return command;
    }
    if (verb == "screenshot") {
        if (words.size() != 2) {
            reason = "expected 'screenshot NAME'";
            return std::nullopt;
        }
        if (!isValidScreenshotName(words[1])) {
            reason = "screenshot name may hold only letters, digits, '.', '-' and '_'";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Screenshot;
        command.name = words[1];
        return command;
    }
    if (verb == "bot") {
        if (words.size() != 3) {
            reason = "expected 'bot NAME SECONDS'";
            return std::nullopt;
        }
        if (!isValidBotName(words[1])) {
            reason = "bot name may hold only letters, digits, '-' and '_'";
            return std::nullopt;
        }
        if (!parseNumber(words[2], command.seconds)) {
            reason = "not a number: '" + words[2] + "'";
            return std::nullopt;
        }
        // A bot with no time could never play; a limit past a day is a typo.
        if (command.seconds <= 0.0 || command.seconds > kMaxSeconds) {
            reason = "a bot's seconds must lie above 0 and up to 86400";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Bot;
        command.name = words[1];
        return command;
    }

    // The size is a single word, so "resize 1280 800" is refused by the word count.
    if (verb == "resize") {
        if (words.size() != 2 || !parseWindowSize(words[1], command.width, command.height)) {
            reason = "expected 'resize WxH', each side a whole number of pixels from 1 to 16384";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Resize;
        return command;
    }

    for (const Shape& shape : kShapes) {
        if (verb != shape.name)
            continue;
        command.kind = shape.kind;
        size_t at = 1;
        // The first point goes to `point` and the second to `end`. For "drag 10 20 30 40 0.5" `at`
        // goes from 1 to 3 to 5, the number is read at 5, and `at` ends at 6, the count of words.
        ScriptPoint* points[] = {&command.point, &command.end};
        for (int i = 0; i < shape.points; ++i) {
            if (!parsePoint(words, at, *points[i], reason)) {
                if (reason.empty())
                    reason = usageOf(shape);
                return std::nullopt;
            }
        }
        if (shape.numbers == 1) {
            if (at >= words.size()) {
                reason = usageOf(shape);
                return std::nullopt;
            }
            if (!parseNumber(words[at], command.seconds)) {
                reason = "not a number: '" + words[at] + "'";
                return std::nullopt;
            }
            ++at;
        }
        // Every word must be used up: "quit now" and "wait 1 2" end here with the usage.
        if (at != words.size()) {
            reason = usageOf(shape);
            return std::nullopt;
        }
        // Zero is allowed, unlike for a bot: a wait or drag may take no time.
        if (command.seconds < 0.0 || command.seconds > kMaxSeconds) {
            reason = "seconds must lie between 0 and 86400";
            return std::nullopt;
        }
        return command;
    }
    reason = "unknown command '" + verb + "'";
    return std::nullopt;
}

// All or nothing: the first bad line ends the parse and empties the commands, so a caller never
// gets the first half of a broken script. The error reads source, line number, reason, then the
// line itself.
ScriptParseResult parseScript(const std::string& text, const std::string& source) {
    ScriptParseResult result;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    // compare() looks at no more than the text holds, so a text shorter than the mark simply
    // differs.
    bool marked = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        std::string reason;
        std::optional<ScriptCommand> command = parseScriptLine(line, reason);
        if (!reason.empty()) {
            // std::getline() removes only '\n'; a '\r' left at the end would be echoed into the
            // message.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            result.error = source + ":" + std::to_string(number) + ": " + cutForMessage(reason) +
                           ": " + cutForMessage(line);
            result.commands.clear();
            return result;
        }
        if (command) {
            command->line = number;
            result.commands.push_back(std::move(*command));
        }
    }
    return result;
}

// The reverse of parseScriptLine(), one command to a line without the line break. The command's
// line number is not written.
std::string formatScriptCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::Down:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Up:
        case ScriptCommand::Kind::Cancel:
            return touchVerbOf(command) + " " + formatPoint(command.point);
        case ScriptCommand::Kind::Tap:
            return "tap " + formatPoint(command.point);
        // Start, end, then seconds: the order in which the table's drag row is read.
        case ScriptCommand::Kind::Drag:
            return "drag " + formatPoint(command.point) + " " + formatPoint(command.end) + " " +
                   formatNumber(command.seconds);
        case ScriptCommand::Kind::Wait:
            return "wait " + formatNumber(command.seconds);
        case ScriptCommand::Kind::KeyBack:
            return "key back";
        case ScriptCommand::Kind::Background:
            return "background";
        case ScriptCommand::Kind::Foreground:
            return "foreground";
        case ScriptCommand::Kind::Screenshot:
            return "screenshot " + command.name;
        case ScriptCommand::Kind::Quit:
            return "quit";
        case ScriptCommand::Kind::Bot:
            return "bot " + command.name + " " + formatNumber(command.seconds);
        case ScriptCommand::Kind::Resize:
            return "resize " + std::to_string(command.width) + "x" + std::to_string(command.height);
        case ScriptCommand::Kind::LowMemory:
            return "low-memory";
        case ScriptCommand::Kind::Terminate:
            return "terminate";
    }
    return "";
}

}  // namespace engine
