// Writes a player's session in the script format while it happens, so that
// it can be replayed offscreen: the time between two inputs becomes a
// "wait", summed from the frames that ran in between.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/host/HostInput.h"

namespace engine {

class ScriptRecorder {
  public:
    // False (with one log line) when the file cannot be created.
    bool openFile(const std::string& path);
    void openStream(std::ostream* stream);
    bool isOpen() const { return out_ != nullptr; }
    // True once a line could not be written: the recording is not whole.
    bool hasFailed() const { return failed_; }

    // A comment line naming the window size the coordinates belong to, and
    // the other options a replay takes (`replayOptions`, if any).
    void writeHeader(int width, int height, const std::string& replayOptions = "");
    // Time that passed since the last call (one frame).
    void addTime(double seconds);
    // Writes the wait since the previous input, then the input.
    void record(const HostInput& input);
    // Writes the time since the last input, so a replay lasts as long.
    void finish();

  private:
    void writeLine(const std::string& line);
    void writePendingWait();

    std::unique_ptr<std::ostream> file_;
    std::ostream* out_ = nullptr;
    double pending_ = 0.0;
    bool failed_ = false;
};

}  // namespace engine
