// The Android log as the bridges call it. On Android the system's own log is
// used; everywhere else this library supplies the same function, which writes
// each line to the engine's log as "P/tag: message" (P the priority's letter,
// as the Android tools show it), so that standard error, the run's trace and
// tests see the bridges' lines among the engine's own.
#pragma once

#ifdef __ANDROID__
#include <android/log.h>
#else

#include <optional>
#include <string>

// Only the priorities the bridges write at; the values are the Android ones.
enum AndroidLogPriority {
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
};

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

namespace androidlog {

struct Line {
    int priority = 0;  // 0 for a priority the bridges do not use
    std::string tag;
    std::string message;
};

// The parts of an engine log line written by __android_log_print; nullopt
// for a line of another shape.
std::optional<Line> parse(const std::string& engineLine);

}  // namespace androidlog

#endif
