// One channel for what the engine and the game tell whoever listens: an event
// name and its fields, in the order given ("scene" with its "name", "sound"
// with its action, kind, path and id, ...). Any number of sinks subscribe —
// the run's trace is one, tests are others — and with none a report is
// dropped at once. The log is one of its events (Log.h).
//
// Reports may come from any thread (the Android host calls in on its own);
// sinks run on the reporting thread, in the order they subscribed. A sink may
// report, subscribe or unsubscribe (itself or another) from its callback; a
// sink once removed is not called again, not even for the report in progress.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class ReportValue {
  public:
    // Floats keep their own shortest form (10.1f is 10.1, not 10.100000381).
    using Variant = std::variant<std::string, bool, int64_t, double, float>;

    ReportValue(const char* text) : value_(std::string(text ? text : "")) {}
    ReportValue(std::string text) : value_(std::move(text)) {}
    ReportValue(bool flag) : value_(flag) {}
    ReportValue(int number) : value_(static_cast<int64_t>(number)) {}
    ReportValue(unsigned number) : value_(static_cast<int64_t>(number)) {}
    ReportValue(int64_t number) : value_(number) {}
    ReportValue(uint64_t number) : value_(static_cast<int64_t>(number)) {}
    ReportValue(double number) : value_(number) {}
    ReportValue(float number) : value_(number) {}

    const Variant& get() const { return value_; }
    const std::string* getString() const { return std::get_if<std::string>(&value_); }
    // Strings as they are, numbers in their shortest form, "true"/"false";
    // "nan", "inf" and "-inf" for numbers that are not finite.
    std::string toText() const;

  private:
    Variant value_;
};

using ReportFields = std::vector<std::pair<std::string, ReportValue>>;
using ReportSink = std::function<void(const std::string& event, const ReportFields& fields)>;

void report(const std::string& event, const ReportFields& fields = {});

// Returns an id for removeReportSink; ids are never reused.
int addReportSink(ReportSink sink);
// Unknown ids are ignored.
void removeReportSink(int id);
// Lets a reporter skip fields that cost something to build.
bool hasReportSinks();

// The class name of a type without its namespaces ("HomeScene"); template
// arguments keep theirs.
std::string getClassName(const std::type_info& type);

}  // namespace engine
