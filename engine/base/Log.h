// printf-style engine log. Lines go to standard error and to every installed
// sink (the runner's trace, tests).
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

// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Standard error output can be silenced (benchmarks, noisy tests); sinks still run.
void setLogToStderr(bool enabled);

}  // namespace engine
