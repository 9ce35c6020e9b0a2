/*
 * Checks the report channel, where report() hands an event name and its ordered fields to the
 * sinks that addReportSink registered. The sinks are shared by the whole process and known by id,
 * so a test has to take its own off again: two tests expect hasReportSinks() to be false. Much of
 * the code is about the list of sinks changing while a report is being delivered, from callbacks
 * or from other threads. The rest covers log lines, which travel the same channel as "log" events,
 * and the text forms of values and class names.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ReportCapture.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"

namespace engine::testing {
namespace {

// "event field=value ..." for one report.
std::string describe(const std::string& event, const ReportFields& fields) {
    std::string text = event;
    for (const auto& [name, value] : fields)
        text += " " + name + "=" + value.toText();
    return text;
}

// A sink that writes down what it hears while it lives.
struct Listener {
    // Declared before id so that the vector exists by the time the sink is registered and can be
    // called.
    std::vector<std::string> heard;
    int id = addReportSink([this](const std::string& event, const ReportFields& fields) {
        heard.push_back(describe(event, fields));
    });
    ~Listener() { removeReportSink(id); }
};

TEST(Report, OneEventReachesEverySinkWithItsFieldsInOrder) {
    Listener a;
    Listener b;
    report("sound", {{"action", "started"}, {"kind", "effect"}, {"id", 3}});
    const std::vector<std::string> expected{"sound action=started kind=effect id=3"};
    EXPECT_EQ(a.heard, expected);
    EXPECT_EQ(b.heard, expected);

    // The destructor of a will remove this id once more, which relies on the rule checked below
    // that unknown ids are ignored.
    removeReportSink(a.id);
    report("scene", {{"name", "HomeScene"}});
    EXPECT_EQ(a.heard, expected) << "a removed sink hears nothing more";
    EXPECT_EQ(b.heard.back(), "scene name=HomeScene") << "the others stay";
    removeReportSink(a.id);  // twice, or an id never handed out: ignored
    removeReportSink(987654);
}

TEST(Report, ReportsBeforeAnySinkAreDropped) {
    EXPECT_FALSE(hasReportSinks());
    report("early", {{"n", 1}});
    Listener late;
    EXPECT_TRUE(hasReportSinks());
    report("later");
    // Nothing is stored for latecomers: "early" never reaches the sink.
    EXPECT_EQ(late.heard, std::vector<std::string>{"later"});
}

TEST(Report, SinksMayChangeTheChannelFromTheirCallbacks) {
    // `self` leaves on its first report; `killer` removes `victim`, which
    // comes after it, in the middle of the same report: the victim must not
    // be called for it (it may be gone by then); `echo` reports in turn.
    std::vector<std::string> heard;
    // The ids are declared first and captured by reference, because addReportSink returns an id
    // only after its callback has been built.
    int self = 0;
    int victim = 0;
    self = addReportSink([&](const std::string& event, const ReportFields&) {
        heard.push_back("self " + event);
        // The sink removes itself while its own callback is running, so the channel must keep that
        // callback alive until it returns.
        removeReportSink(self);
    });
    int killer = addReportSink([&](const std::string& event, const ReportFields&) {
        heard.push_back("killer " + event);
        removeReportSink(victim);
    });
    victim = addReportSink(
        [&](const std::string& event, const ReportFields&) { heard.push_back("victim " + event); });
    int echo = addReportSink([&](const std::string& event, const ReportFields&) {
        heard.push_back("echo " + event);
        // Without this test echo would answer its own "nested" report and recurse without end.
        if (event == "first")
            report("nested");
    });

    report("first");
    report("second");
    removeReportSink(killer);
    removeReportSink(echo);
    // The nested report is delivered in full inside echo's callback. By then self and victim are
    // gone, so killer and echo alone hear it, and "second" after it.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"self first", "killer first", "echo first", "killer nested",
                                        "echo nested", "killer second", "echo second"}));
    EXPECT_FALSE(hasReportSinks());
}

TEST(Report, ASinkAddedDuringAReportHearsOnlyLaterOnes) {
    std::vector<std::string> heard;
    int added = 0;
    int adder = addReportSink([&](const std::string& event, const ReportFields&) {
        // Zero means not added yet. The new sink is added once, during "one", and so first hears
        // "two".
        if (!added)
            added = addReportSink(
                [&](const std::string& e, const ReportFields&) { heard.push_back(e); });
        (void)event;
    });
    report("one");
    report("two");
    removeReportSink(adder);
    removeReportSink(added);
    EXPECT_EQ(heard, std::vector<std::string>{"two"});
}

TEST(Report, ReportsFromManyThreadsAllArrive) {
    // Atomic because the threads report at the same time: 4 threads x 500 reports = 2000.
    std::atomic<int> count{0};
    int counter = addReportSink([&](const std::string&, const ReportFields&) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                report("tick", {{"thread", t}});
                // Sinks come and go meanwhile.
                removeReportSink(addReportSink([](const std::string&, const ReportFields&) {}));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Removed after the joins, when no thread can still be calling it, and before the local count
    // goes away.
    removeReportSink(counter);
    EXPECT_EQ(count.load(), 2000);
}

TEST(Report, LogLinesAreLogEvents) {
    ReportCapture reports;
    std::vector<std::string> lines;
    // A process-wide setting, so it is switched back on below.
    setLogToStderr(false);
    int sink = addLogSink([&](const std::string& line) { lines.push_back(line); });
    log("audio: %d sounds", 3);
    report("scene", {{"name", "HomeScene"}});
    removeLogSink(sink);
    log("after");
    setLogToStderr(true);
    EXPECT_EQ(lines, std::vector<std::string>{"audio: 3 sounds"}) << "a log sink hears lines only";
    // The three reports are the first log line, the scene event and "after". The last is still
    // captured because removing a log sink does not stop lines from being reported.
    ASSERT_EQ(reports.reports().size(), 3u);
    EXPECT_EQ(reports.reports()[0].event, "log");
    EXPECT_EQ(reports.reports()[0].get("line"), "audio: 3 sounds");
    EXPECT_EQ(reports.reports()[2].get("line"), "after");
}

TEST(ReportValue, TextOfEveryKind) {
    struct Case {
        ReportValue value;
        const char* text;
    };
    // A string literal must be kept as text, though a pointer also converts to bool. Floats must
    // print their own shortest form: 133.33334f widened to double would give 133.33334350585938.
    // 2^40 checks that 64-bit values are not cut.
    const Case cases[] = {
        {"plain", "plain"},
        {std::string(), ""},
        {static_cast<const char*>(nullptr), ""},
        {true, "true"},
        {false, "false"},
        {-7, "-7"},
        {uint64_t(1) << 40, "1099511627776"},
        {0.5, "0.5"},
        {133.33334f, "133.33334"},
        {1365.3334f, "1365.3334"},
        {1.0 / 0.0, "inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toText(), c.text);
}

namespace outer::inner {
struct Plain {};
template <typename T>
struct Wrapper {};
}  // namespace outer::inner

TEST(Report, ClassNamesLoseTheirNamespaces) {
    EXPECT_EQ(getClassName(typeid(outer::inner::Plain)), "Plain");
    // The outer name is shortened, but the template argument keeps its full namespace path.
    EXPECT_EQ(getClassName(typeid(outer::inner::Wrapper<outer::inner::Plain>)),
              "Wrapper<engine::testing::(anonymous namespace)::outer::inner::Plain>");
    EXPECT_EQ(getClassName(typeid(int)), "int");
}

}  // namespace
}  // namespace engine::testing
