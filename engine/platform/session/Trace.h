// The run's trace: JSON Lines, one event a line, each stamped with the time
// `t` in seconds since the run began (simulated time in the runner) and an
// `event` name, followed by the event's own fields in the order given:
//
//   {"t": 0.000, "event": "scene", "name": "DemoScene"}
//   {"t": 1.250, "event": "sound", "action": "started", "kind": "effect", "path":
//   "Sounds/click.mp3"}
//
// Anyone may add events: the host writes scenes, sounds, log lines, input
// and screenshots; the game adds its own through engine::trace(), which
// does nothing while no trace is open.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class TraceValue {
  public:
    TraceValue(const char* text) : value_(std::string(text ? text : "")) {}
    TraceValue(std::string text) : value_(std::move(text)) {}
    TraceValue(bool flag) : value_(flag) {}
    TraceValue(int number) : value_(static_cast<int64_t>(number)) {}
    TraceValue(unsigned number) : value_(static_cast<int64_t>(number)) {}
    TraceValue(int64_t number) : value_(number) {}
    TraceValue(uint64_t number) : value_(static_cast<int64_t>(number)) {}
    TraceValue(double number) : value_(number) {}
    TraceValue(float number) : value_(number) {}

    // The value as JSON text.
    std::string toJson() const;

  private:
    // Floats keep their own shortest form (10.1f is 10.1, not 10.100000381).
    std::variant<std::string, bool, int64_t, double, float> value_;
};

using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

class Trace {
  public:
    // Seconds since the run began.
    using TimeSource = std::function<double()>;

    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // False (and one log line) when the file cannot be created.
    bool openFile(const std::string& path);
    // Writes to a stream the caller keeps alive (tests).
    void openStream(std::ostream* stream);
    bool isOpen() const { return out_ != nullptr; }

    void setTimeSource(TimeSource source) { timeSource_ = std::move(source); }

    // Writes one event line and flushes it, so a crashed run keeps its trace.
    void trace(const std::string& event, const TraceFields& fields = {});

    // The process's trace that engine::trace() writes to; null for none.
    static void setCurrent(Trace* trace);
    static Trace* getCurrent();

    static std::string formatLine(double t, const std::string& event, const TraceFields& fields);
    // A JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD.
    static std::string quoteJson(const std::string& text);

  private:
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_ = nullptr;
    TimeSource timeSource_;
    bool writing_ = false;  // a log line written while tracing must not re-enter
    bool failed_ = false;
};

// Adds an event to the current trace, if there is one.
void trace(const std::string& event, const TraceFields& fields = {});

}  // namespace engine
