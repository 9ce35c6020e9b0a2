#ifndef __ANDROID__

#include "jni/AndroidLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The host's event threads log too, so the sink table is locked.
std::mutex sinksMutex;
std::map<int, androidlog::Sink>& sinks() {
    static std::map<int, androidlog::Sink> table;
    return table;
}
int nextSinkId = 1;
std::atomic<bool> toStderr{true};

char priorityLetter(int prio) {
    switch (prio) {
        case ANDROID_LOG_VERBOSE:
            return 'V';
        case ANDROID_LOG_DEBUG:
            return 'D';
        case ANDROID_LOG_INFO:
            return 'I';
        case ANDROID_LOG_WARN:
            return 'W';
        case ANDROID_LOG_ERROR:
            return 'E';
        default:
            return '?';
    }
}

}  // namespace

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    androidlog::Line line;
    line.priority = prio;
    line.tag = tag ? tag : "";
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        va_list again;
        va_copy(again, args);
        int length = std::vsnprintf(nullptr, 0, fmt, args);
        va_end(args);
        if (length > 0) {
            std::vector<char> buffer(static_cast<size_t>(length) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), fmt, again);
            line.message.assign(buffer.data(), static_cast<size_t>(length));
        }
        va_end(again);
    }
    if (toStderr.load())
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(prio), line.tag.c_str(),
                     line.message.c_str());
    std::vector<androidlog::Sink> copies;
    {
        std::lock_guard<std::mutex> lock(sinksMutex);
        for (const auto& [id, sink] : sinks())
            copies.push_back(sink);
    }
    for (const auto& sink : copies)
        sink(line);
    return static_cast<int>(line.message.size());
}

namespace androidlog {

int addSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinksMutex);
    int id = nextSinkId++;
    sinks().emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    std::lock_guard<std::mutex> lock(sinksMutex);
    sinks().erase(id);
}

void setToStderr(bool enabled) {
    toStderr.store(enabled);
}

}  // namespace androidlog

#endif
