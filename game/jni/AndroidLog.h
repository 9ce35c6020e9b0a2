// The Android log as the bridges call it. On Android the system's own log is
// used; everywhere else this library supplies the same function, which writes
// priority, tag and message to standard error and hands each line to the
// installed sinks, so that tests and the runner can read what the bridges said.
#pragma once

#ifdef __ANDROID__
#include <android/log.h>
#else

#include <functional>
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
    int priority = 0;
    std::string tag;
    std::string message;
};

using Sink = std::function<void(const Line& line)>;

// Returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);
// Standard error output can be silenced (noisy tests); sinks still run.
void setToStderr(bool enabled);

}  // namespace androidlog

#endif
