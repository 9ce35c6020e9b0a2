/*
 * Formats each line once, prints it unless silenced, then hands it to report(). Log sinks are
 * ordinary report sinks behind a filter on the event name.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/base/Report.h"

namespace engine {

namespace {
std::atomic<bool> toStderr{true};
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so the first pass gets a copy.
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

    if (toStderr.load(std::memory_order_relaxed))
        std::fprintf(stderr, "%s\n", line.c_str());
    // The line is moved away here, so printing has to come first.
    report("log", {{"line", std::move(line)}});
}

int addLogSink(LogSink sink) {
    return addReportSink(
        [sink = std::move(sink)](const std::string& event, const ReportFields& fields) {
            // The filter reads only the first field, so log() must keep the text there.
            if (event != "log" || fields.empty())
                return;
            if (const std::string* line = fields.front().second.getString())
                sink(*line);
        });
}

void removeLogSink(int id) {
    removeReportSink(id);
}

void setLogToStderr(bool enabled) {
    toStderr.store(enabled, std::memory_order_relaxed);
}

}  // namespace engine
