/*
 * Translates between script text and ScriptCommand values, in both directions. parseScript cuts
 * the text into lines and hands each to parseScriptLine, which strips the comment, splits the
 * words and matches the first one against two special verbs and then the table of numeric ones.
 * formatScriptCommand writes a command back in the syntax the parser reads. Nothing is kept
 * between calls, and the first bad line rejects the whole script.
 */
#include "engine/platform/session/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// A wait longer than a day is a typo, and would keep a run busy for hours.
constexpr double kMaxSeconds = 86400.0;

// Counting '\r' as a separator lets files with CRLF line ends parse like the others. Runs of
// separators give no empty words, so the result is empty for a blank line.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value; clearing it makes it fit for the next
            // word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Locale-independent and strict: the whole word must be a finite number.
bool parseNumber(const std::string& word, double& value) {
    // std::from_chars refuses a leading '+', so one is stepped over here.
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The end check turns down "12px", where only "12" would be read; the last check turns down
    // "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// A verb whose arguments are all numbers. "key" and "screenshot" take a word instead and are
// handled before the table is searched.
struct Shape {
    const char* name;
    ScriptCommand::Kind kind;
    int numbers;  // how many numeric arguments follow the name
};

// No entry may ask for more than 5 numbers: parseScriptLine reads them into an array of that size.
constexpr Shape kShapes[] = {
    {"down", ScriptCommand::Kind::Down, 2},
    {"move", ScriptCommand::Kind::Move, 2},
    {"up", ScriptCommand::Kind::Up, 2},
    {"tap", ScriptCommand::Kind::Tap, 2},
    {"drag", ScriptCommand::Kind::Drag, 5},
    {"wait", ScriptCommand::Kind::Wait, 1},
    {"background", ScriptCommand::Kind::Background, 0},
    {"foreground", ScriptCommand::Kind::Foreground, 0},
    {"quit", ScriptCommand::Kind::Quit, 0},
};

// Without a precision, to_chars gives the shortest text that reads back as the same double, and
// ignores the locale.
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

std::string formatPoint(const Point& p) {
    return formatNumber(p.x) + " " + formatNumber(p.y);
}

}  // namespace

// Takes 1 to 100 bytes. With no slash allowed and a leading dot refused, neither a path nor ".."
// passes, while "menu-2.a" does. The ASCII ranges are spelled out so that the locale has no say.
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

// Has three outcomes: a command; no command and an empty `reason` for a blank or comment line; no
// command and a filled `reason` for an error. Callers must look at `reason` to tell the last two
// apart.
std::optional<ScriptCommand> parseScriptLine(const std::string& rawLine, std::string& reason) {
    reason.clear();
    // With no '#', find returns npos and substr keeps the whole line. A '#' also cuts inside a
    // word: "tap 1 2#x" reads as "tap 1 2".
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return std::nullopt;

    const std::string& verb = words[0];
    ScriptCommand command;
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

    for (const Shape& shape : kShapes) {
        if (verb != shape.name)
            continue;
        // The count must match exactly, so nothing extra is silently ignored: "tap 10" has one
        // number where two are needed and is refused.
        if (static_cast<int>(words.size()) - 1 != shape.numbers) {
            reason = "'" + verb + "' takes " + std::to_string(shape.numbers) + " number" +
                     (shape.numbers == 1 ? "" : "s");
            return std::nullopt;
        }
        double n[5] = {};
        for (int i = 0; i < shape.numbers; ++i) {
            if (!parseNumber(words[i + 1], n[i])) {
                reason = "not a number: '" + words[i + 1] + "'";
                return std::nullopt;
            }
        }
        command.kind = shape.kind;
        // "drag 10 20 30 40 0.5" goes from (10, 20) to (30, 40) in 0.5 seconds. Verbs without
        // numbers need only their kind.
        switch (shape.kind) {
            case ScriptCommand::Kind::Down:
            case ScriptCommand::Kind::Move:
            case ScriptCommand::Kind::Up:
            case ScriptCommand::Kind::Tap:
                command.point = Point(static_cast<float>(n[0]), static_cast<float>(n[1]));
                break;
            case ScriptCommand::Kind::Drag:
                command.point = Point(static_cast<float>(n[0]), static_cast<float>(n[1]));
                command.end = Point(static_cast<float>(n[2]), static_cast<float>(n[3]));
                command.seconds = n[4];
                break;
            case ScriptCommand::Kind::Wait:
                command.seconds = n[0];
                break;
            default:
                break;
        }
        // Runs for every verb in the table, though only drag and wait take `seconds` from the
        // line. Both bounds themselves are allowed.
        if (command.seconds < 0.0 || command.seconds > kMaxSeconds) {
            reason = "seconds must lie between 0 and 86400";
            return std::nullopt;
        }
        return command;
    }
    // Matching is case-sensitive, so "Tap" ends up here too.
    reason = "unknown command '" + verb + "'";
    return std::nullopt;
}

ScriptParseResult parseScript(const std::string& text, const std::string& source) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string line;
    // Counts blank and comment lines as well, so numbers agree with what an editor shows, starting
    // at 1.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string reason;
        std::optional<ScriptCommand> command = parseScriptLine(line, reason);
        if (!reason.empty()) {
            // getline removes only the '\n'; a '\r' left at the end would spoil the message.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // For source "a.txt" with "tap 10" on its third line: "a.txt:3: 'tap' takes 2 numbers:
            // tap 10". The commands already read are dropped, so a caller cannot run half a
            // script.
            result.error = source + ":" + std::to_string(number) + ": " + reason + ": " + line;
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

// Leaves out the source line number. With no default case, a compiler that checks enum switches
// can point out a kind added without a text here.
std::string formatScriptCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::Down:
            return "down " + formatPoint(command.point);
        case ScriptCommand::Kind::Move:
            return "move " + formatPoint(command.point);
        case ScriptCommand::Kind::Up:
            return "up " + formatPoint(command.point);
        case ScriptCommand::Kind::Tap:
            return "tap " + formatPoint(command.point);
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
    }
    return "";
}

}  // namespace engine
