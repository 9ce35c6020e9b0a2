#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<size_t>(length));
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);

    LogState& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // A sink may remove itself while we iterate.
    std::vector<LogSink> sinks;
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks)
        sinks.push_back(sink);
    for (auto& sink : sinks)
        sink(line);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void removeLogSink(int id) {
    state().sinks.erase(id);
}

void setLogToStderr(bool enabled) {
    state().toStderr = enabled;
}

}  // namespace engine
