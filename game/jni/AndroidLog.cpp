/*
 * Turns a printf-style call into one engine log line, and takes such a line apart again. Both
 * directions use the same letter table, so a change to the line's shape must be made in both. The
 * guard leaves Android builds with the system's own function.
 */
#ifndef __ANDROID__

#include "jni/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace {

// The index is the priority: 2 is V, 4 is I, 6 is E. Slots 0 and 1 have no letter.
constexpr char kLetters[] = "??VDIWE";

char priorityLetter(int prio) {
    return prio >= ANDROID_LOG_VERBOSE && prio <= ANDROID_LOG_ERROR ? kLetters[prio] : '?';
}

}  // namespace

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    std::string message;
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        va_list again;
        // The measuring pass uses up `args`, so the writing pass needs a copy taken before it.
        va_copy(again, args);
        // With no buffer this only returns the length, without the terminator. A negative result
        // means a formatting error and leaves the message empty.
        int length = std::vsnprintf(nullptr, 0, fmt, args);
        va_end(args);
        if (length > 0) {
            std::vector<char> buffer(static_cast<size_t>(length) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), fmt, again);
            message.assign(buffer.data(), static_cast<size_t>(length));
        }
        va_end(again);
    }
    engine::log("%c/%s: %s", priorityLetter(prio), tag ? tag : "", message.c_str());
    // Counts the message's bytes only, not the letter and tag.
    return static_cast<int>(message.size());
}

namespace androidlog {

std::optional<Line> parse(const std::string& engineLine) {
    // The shortest valid line has four characters: "I/: ", with empty tag and message.
    if (engineLine.size() < 4 || engineLine[1] != '/')
        return std::nullopt;
    const char* letter = std::strchr(kLetters, engineLine[0]);
    // strchr also matches the table's terminator, so a leading NUL has to be refused separately.
    if (!letter || engineLine[0] == '\0')
        return std::nullopt;
    // Tags never hold ": "; messages may.
    size_t colon = engineLine.find(": ", 2);
    if (colon == std::string::npos)
        return std::nullopt;
    Line line;
    line.priority = engineLine[0] == '?' ? 0 : static_cast<int>(letter - kLetters);
    // In "W/from jni: a: b" the first ": " is at index 10, giving the tag "from jni" and the
    // message "a: b".
    line.tag = engineLine.substr(2, colon - 2);
    line.message = engineLine.substr(colon + 2);
    return line;
}

}  // namespace androidlog

#endif
