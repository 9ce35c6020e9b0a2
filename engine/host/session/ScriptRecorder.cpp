#include "engine/host/session/ScriptRecorder.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/host/session/OutputFile.h"

namespace engine {

bool ScriptRecorder::openFile(const std::string& path) {
    std::string error;
    std::unique_ptr<std::ostream> file = openOutputFile(path, error);
    if (!file) {
        log("record: cannot create %s: %s", path.c_str(), error.c_str());
        return false;
    }
    file_ = std::move(file);
    out_ = file_.get();
    return true;
}

void ScriptRecorder::openStream(std::ostream* stream) {
    file_.reset();
    out_ = stream;
}

void ScriptRecorder::writeLine(const std::string& line) {
    if (!out_)
        return;
    *out_ << line << '\n';
    // Flushed line by line: a session that ends in a crash is the one to replay.
    out_->flush();
    if (!*out_ && !failed_) {
        failed_ = true;
        log("record: writing failed; the recording is incomplete");
    }
}

void ScriptRecorder::writeHeader(int width, int height, const std::string& replayOptions) {
    writeLine("# recorded in a " + std::to_string(width) + "x" + std::to_string(height) +
              " window; replay with --size " + std::to_string(width) + "x" +
              std::to_string(height) + (replayOptions.empty() ? "" : " " + replayOptions));
}

void ScriptRecorder::addTime(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds))
        pending_ += seconds;
}

void ScriptRecorder::writePendingWait() {
    // Milliseconds are plenty; the rounding is carried into the next wait
    // so that a long session does not drift.
    double written = std::round(pending_ * 1000.0) / 1000.0;
    if (written <= 0.0)
        return;
    ScriptCommand wait;
    wait.kind = ScriptCommand::Kind::Wait;
    wait.seconds = written;
    writeLine(formatScriptCommand(wait));
    pending_ -= written;
}

void ScriptRecorder::record(const HostInput& input) {
    writePendingWait();
    writeLine(formatScriptCommand(toScriptCommand(input)));
}

void ScriptRecorder::finish() {
    writePendingWait();
}

}  // namespace engine
