/*
 * Checks the trace, which writes a run's events as one JSON object per line. The first tests call
 * the static helpers that quote strings and format lines. The others attach a Trace to a string
 * stream, send events through trace(), report(), log() or reportInput(), and compare the exact
 * text. A trace hears reports from subscribe() until it is destroyed, and two tests destroy it
 * while a line is being stamped, from another thread and from within its own time source. Stderr
 * logging is shared by the whole process, so a test that turns it off turns it on again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/host/HostInput.h"
#include "engine/host/session/Trace.h"

namespace engine {
namespace {

TEST(TraceJson, StringsAreEscaped) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Each byte that is not part of valid UTF-8 becomes one U+FFFD, written here as ef bf bd. The
    // surrogate ed a0 80 therefore gives three of them and the overlong c0 af gives two. The NUL
    // case passes its length, 5, because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {"\b\f", "\"\\b\\f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f", "\"\\u001f\""},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa5",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\xa5\""},
        // Not UTF-8: a lone continuation, a cut sequence, an overlong '/', a surrogate.
        {"a\x80z", "\"a\xef\xbf\xbdz\""},
        {"cut\xc3", "\"cut\xef\xbf\xbd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace::quoteJson(c.text), c.json) << c.text;
}

TEST(TraceLine, StampThenFieldsInOrder) {
    EXPECT_EQ(Trace::formatLine(3.0, "scene", {{"name", "HomeScene"}}),
              "{\"t\": 3.000, \"event\": \"scene\", \"name\": \"HomeScene\"}");
    // The time is rounded to three decimals, 0.0166666 to 0.017, while field values keep their own
    // digits: 10.5 stays 10.5 and the integer 2 gets no decimal point.
    EXPECT_EQ(Trace::formatLine(0.0166666, "input", {{"kind", "down"}, {"x", 10.5f}, {"y", 2}}),
              "{\"t\": 0.017, \"event\": \"input\", \"kind\": \"down\", \"x\": 10.5, \"y\": 2}");
    EXPECT_EQ(Trace::formatLine(12345.6789, "end", {}), "{\"t\": 12345.679, \"event\": \"end\"}");
}

TEST(TraceLine, ValuesOfEveryKind) {
    // Numbers keep their type up to the output. The count is beyond 32 bits, and the float prints
    // as 133.33334 without the further digits that widening it to double would show. JSON has no
    // infinity, so that value becomes null.
    EXPECT_EQ(Trace::formatLine(0, "e",
                                {{"yes", true},
                                 {"no", false},
                                 {"count", uint64_t(18446744073709ull)},
                                 {"neg", -7},
                                 {"half", 0.5},
                                 {"tenth", 133.33334f},
                                 {"inf", 1.0 / 0.0},
                                 {"text", std::string("x")}}),
              "{\"t\": 0.000, \"event\": \"e\", \"yes\": true, \"no\": false, "
              "\"count\": 18446744073709, \"neg\": -7, \"half\": 0.5, \"tenth\": 133.33334, "
              "\"inf\": null, "
              "\"text\": \"x\"}");
}

// Fields named "t" or "event" are dropped, since an object with the same key twice would leave its
// reading to the parser. The remaining field still follows the stamp.
TEST(TraceLine, FieldsCannotShadowTheStamp) {
    EXPECT_EQ(Trace::formatLine(1, "real", {{"t", 99}, {"event", "fake"}, {"k", 1}}),
              "{\"t\": 1.000, \"event\": \"real\", \"k\": 1}");
}

TEST(Trace, WritesOneFlushedLinePerEventWithItsTime) {
    std::ostringstream out;
    double now = 0.0;
    Trace trace;
    trace.openStream(&out);
    // The clock is read anew for each line through the captured variable, so setting now to 1.5
    // changes the second stamp but not the first.
    trace.setTimeSource([&] { return now; });
    trace.trace("start");
    now = 1.5;
    trace.trace("scene", {{"name", "DemoScene"}});
    EXPECT_EQ(out.str(),
              "{\"t\": 0.000, \"event\": \"start\"}\n"
              "{\"t\": 1.500, \"event\": \"scene\", \"name\": \"DemoScene\"}\n");
}

TEST(Trace, ASubscribedTraceWritesEveryReportWhileItLives) {
    std::ostringstream out;
    {
        // No time source is set, so the expected stamps are 0.000.
        Trace trace;
        trace.openStream(&out);
        report("dropped: not subscribed yet");
        trace.subscribe();
        // A second subscription must not double the lines: the dialog appears once in the output
        // below.
        trace.subscribe();  // once is enough
        report("dialog", {{"code", 101}});
        // Keeps the test's own output quiet. The log line still reaches the trace, as an event
        // named "log".
        setLogToStderr(false);
        log("a line");
        setLogToStderr(true);
    }
    // The trace is gone and must not be reached.
    report("dropped too");
    EXPECT_EQ(out.str(),
              "{\"t\": 0.000, \"event\": \"dialog\", \"code\": 101}\n"
              "{\"t\": 0.000, \"event\": \"log\", \"line\": \"a line\"}\n");
}

// A host's thread reports while the frames thread ends the run: the line
// under way is written whole, the trace's end waits for it, and nothing
// reaches the trace afterwards (a freed trace here was a crash).
TEST(Trace, AReportUnderWayOnAnotherThreadOutlivesTheTracesEnd) {
    std::ostringstream out;
    // Held by a unique_ptr so that the test picks the moment of its destruction.
    auto trace = std::make_unique<Trace>();
    trace->openStream(&out);
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    // The time source serves as a gate in the middle of a line: it announces that stamping has
    // begun, then blocks until the test releases it. That holds the host thread inside the trace
    // while another thread destroys it.
    trace->setTimeSource([&] {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return 1.0;
    });
    trace->subscribe();
    std::thread host([] { report("touch", {{"x", 1}}); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the host thread is inside the line. Without this the trace could be gone
        // before the report began, and the line would be missing.
        changed.wait(lock, [&] { return inside; });
    }
    std::atomic<bool> ending{false};
    std::thread frames([&] {
        ending = true;
        trace.reset();
    });
    // Waits until the second thread is running and about to destroy the trace, so the pause that
    // follows is spent on the overlap and not on thread start-up.
    while (!ending)
        std::this_thread::yield();
    // Most often the trace's end is waiting by now; either way must hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        // Set under the mutex the gate waits with, so the wake-up cannot fall between its check
        // and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    // Both threads are joined before the stream is read, as the stream has no lock of its own
    // here.
    host.join();
    frames.join();
    report("after the end");
    EXPECT_EQ(out.str(), "{\"t\": 1.000, \"event\": \"touch\", \"x\": 1}\n");
}

// A time source that ends the trace it stamps for writes nothing after it.
TEST(Trace, ATraceEndedFromInsideItsOwnLineWritesNothingMore) {
    std::ostringstream out;
    auto trace = std::make_unique<Trace>();
    trace->openStream(&out);
    trace->setTimeSource([&] {
        // The trace dies on the thread that is writing its line. Waiting for the line under way,
        // as the end does for another thread, would here wait for itself forever. The line is
        // given up instead, and the output stays empty.
        trace.reset();
        return 0.0;
    });
    trace->subscribe();
    report("ended while stamped");
    EXPECT_EQ(trace, nullptr);
    EXPECT_EQ(out.str(), "");
}

TEST(Trace, AFailingStreamIsReportedOnceAndDoesNotLoop) {
    std::ostringstream out;
    // With badbit set, each write to the stream fails from the start.
    out.setstate(std::ios::badbit);
    Trace trace;
    trace.openStream(&out);
    trace.subscribe();  // it hears its own complaint
    int complaints = 0;
    setLogToStderr(false);
    // Counts the complaints in the log. The trace hears that log too, so a complaint about a
    // failed write is itself a line to write, which fails again. Without a stop after the first,
    // this would never end.
    int sink = addLogSink([&](const std::string& line) {
        complaints += line.find("trace: writing failed") != std::string::npos ? 1 : 0;
    });
    report("a");
    report("b");
    // The sink refers to a local counter, so it has to go before the test returns.
    removeLogSink(sink);
    setLogToStderr(true);
    EXPECT_EQ(complaints, 1);
}

TEST(Trace, InputIsReportedAsTheTraceShowsIt) {
    std::ostringstream out;
    Trace trace;
    trace.openStream(&out);
    trace.subscribe();
    using Kind = HostInput::Kind;
    // All ten kinds get the same point, yet it is written for the four touch kinds alone. The key
    // event names its key, and the others carry just their kind.
    for (Kind kind :
         {Kind::Down, Kind::Move, Kind::Up, Kind::Cancel, Kind::KeyBack, Kind::Background,
          Kind::Foreground, Kind::Quit, Kind::LowMemory, Kind::Terminate})
        reportInput(HostInput{kind, Point(10.5f, 2)});
    HostInput resize{Kind::Resize, Point()};
    resize.width = 800;
    resize.height = 1280;
    reportInput(resize);
    // The fingers after the first say which, numbered from 1 as the script does.
    reportInput(HostInput{Kind::Down, Point(1, 2), 1});
    EXPECT_EQ(out.str(),
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"down\", \"x\": 10.5, \"y\": 2}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"move\", \"x\": 10.5, \"y\": 2}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"up\", \"x\": 10.5, \"y\": 2}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"cancel\", \"x\": 10.5, \"y\": 2}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"key\", \"key\": \"back\"}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"background\"}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"foreground\"}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"low-memory\"}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"terminate\"}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"resize\", \"width\": 800, "
              "\"height\": 1280}\n"
              "{\"t\": 0.000, \"event\": \"input\", \"kind\": \"down\", \"x\": 1, \"y\": 2, "
              "\"finger\": 2}\n");
}

TEST(Trace, AFileThatCannotBeCreatedIsRefused) {
    Trace trace;
    // Silences whatever the refused file logs. Logging is restored before the last check.
    setLogToStderr(false);
    EXPECT_FALSE(trace.openFile("/nonexistent-dir/trace.jsonl"));
    setLogToStderr(true);
    EXPECT_FALSE(trace.isOpen());
}

}  // namespace
}  // namespace engine
