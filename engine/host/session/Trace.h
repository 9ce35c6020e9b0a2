// The run's trace: JSON Lines, one event a line, each stamped with the time
// `t` in seconds since the run began (simulated time in the runner) and an
// `event` name, followed by the event's own fields in the order given:
//
//   {"t": 0.000, "event": "scene", "name": "DemoScene"}
//   {"t": 1.250, "event": "sound", "action": "started", "kind": "effect", "path":
//   "Sounds/click.mp3"}
//
// A subscribed trace is one sink of the engine's report channel
// (engine/base/Report.h): it writes whatever anyone reports — the engine its
// scenes, sounds and log lines, the host input and screenshots, the game its
// own events.
//
// A report made on another thread may be under way in the sink as the trace
// is destroyed: the writer it reached lives on until that call is done, and
// writes nothing more once the trace is gone.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/base/Report.h"

namespace engine {

class Trace {
  public:
    // Seconds since the run began.
    using TimeSource = std::function<double()>;

    Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // False (and one log line) when the file cannot be created.
    bool openFile(const std::string& path);
    // Writes to a stream the caller keeps alive (tests).
    void openStream(std::ostream* stream);
    bool isOpen() const;
    // True once a line could not be written (a full disk): later lines may be missing.
    bool hasFailed() const;

    // Called on the reporting thread, for every line.
    void setTimeSource(TimeSource source);

    // Writes every report from now until unsubscribe() or the trace's end.
    void subscribe();
    void unsubscribe();

    // Writes one event line and flushes it, so a crashed run keeps its trace.
    // Safe from any thread; a report made while writing is not written.
    void trace(const std::string& event, const ReportFields& fields = {});

    static std::string formatLine(double t, const std::string& event, const ReportFields& fields);
    // A JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD.
    static std::string quoteJson(const std::string& text);
    // Numbers that are not finite become null: JSON has no NaN or infinity.
    static std::string toJson(const ReportValue& value);

  private:
    // The file and its lock, shared with the report sink.
    struct Writer;

    std::shared_ptr<Writer> writer_;
    int sink_ = 0;
};

}  // namespace engine
