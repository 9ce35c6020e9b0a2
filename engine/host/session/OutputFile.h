// A file the session writes as it goes (the trace, the recording), opened so
// that a bad path fails at once instead of stalling the run: a FIFO nobody
// reads is refused, not waited on, and a write that fails (a full disk, a
// reader gone away) shows as a failed stream, never as a killed process.
#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace engine {

// Null, with `error` saying why, when the file cannot be opened for writing.
// The stream buffers; flush() reports a failed write as a bad stream.
std::unique_ptr<std::ostream> openOutputFile(const std::string& path, std::string& error);

}  // namespace engine
