// Collects the engine's reports while alive: every event, or only those of
// the names given, each with its fields as text.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Report.h"

namespace engine::testing {

struct Reported {
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;

    // The field's text; empty when it is not there.
    std::string get(const std::string& name) const {
        for (const auto& [key, value] : fields) {
            if (key == name)
                return value;
        }
        return "";
    }
    // The values of the fields, in order, joined by `separator`.
    std::string join(const char* separator = " ") const {
        std::string text;
        for (const auto& field : fields)
            text += (text.empty() ? "" : separator) + field.second;
        return text;
    }
};

class ReportCapture {
  public:
    explicit ReportCapture(std::set<std::string> events = {}) : events_(std::move(events)) {
        id_ = addReportSink([this](const std::string& event, const ReportFields& fields) {
            if (!events_.empty() && !events_.count(event))
                return;
            Reported reported{event, {}};
            for (const auto& [name, value] : fields)
                reported.fields.emplace_back(name, value.toText());
            reports_.push_back(std::move(reported));
        });
    }
    ~ReportCapture() { removeReportSink(id_); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<Reported>& reports() const { return reports_; }
    // Each report's field values joined by spaces ("started effect Sounds/next.mp3 1").
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        for (const Reported& reported : reports_)
            lines.push_back(reported.join());
        return lines;
    }
    void clear() { reports_.clear(); }

  private:
    std::set<std::string> events_;
    std::vector<Reported> reports_;
    int id_ = 0;
};

}  // namespace engine::testing
