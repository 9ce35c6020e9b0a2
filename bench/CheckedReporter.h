// The console reporter of the game's benchmarks: it remembers whether any
// benchmark failed (skipped with an error), so the program's exit code says
// so and a quick run in the test suite fails instead of printing an error.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

class CheckedReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            failed_ = failed_ || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool anyFailed() const { return failed_; }

  private:
    bool failed_ = false;
};

}  // namespace bench
