// printf-style engine log. Each line goes to standard error and is reported
// as the event "log" with the field "line" (Report.h), so every report sink
// (the run's trace, tests) sees it where it happened among the other events.
#pragma once

#include <functional>
#include <string>

namespace engine {

#if defined(__GNUC__)
#define ENGINE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENGINE_PRINTF(fmt, args)
#endif

void log(const char* format, ...) ENGINE_PRINTF(1, 2);

using LogSink = std::function<void(const std::string& line)>;

// A report sink that hears only the log's lines. The id is a report sink's:
// removeLogSink and removeReportSink are the same.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Standard error output can be silenced (benchmarks, noisy tests); sinks still run.
void setLogToStderr(bool enabled);

}  // namespace engine
