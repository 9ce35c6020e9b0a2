/*
 * Pins down the JSON text of a trace, from the escaping of one string, through one formatted line,
 * to lines written to a stream. The static quoteJson and formatLine are checked without an
 * instance; the later tests open a Trace and compare its output or its state. The current trace,
 * the log sinks and stderr logging outlive a single test, so a test that changes them has to leave
 * them as the next one expects.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/session/Trace.h"

namespace engine {
namespace {

TEST(TraceJson, StringsAreEscaped) {
    struct Case {
        std::string text;
        std::string json;
    };
    // The explicit length 5 keeps the NUL and the x after it; built from the bare literal, the
    // string would end at "nul". In the malformed cases each rejected byte becomes its own U+FFFD
    // (ef bf bd), so the two-byte overlong form gives two and the three-byte surrogate gives
    // three.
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
    // The stamp is rounded to three decimals, 0.0166666 to 0.017, while field values keep their
    // own digits.
    EXPECT_EQ(Trace::formatLine(0.0166666, "input", {{"kind", "down"}, {"x", 10.5f}, {"y", 2}}),
              "{\"t\": 0.017, \"event\": \"input\", \"kind\": \"down\", \"x\": 10.5, \"y\": 2}");
    EXPECT_EQ(Trace::formatLine(12345.6789, "end", {}), "{\"t\": 12345.679, \"event\": \"end\"}");
}

TEST(TraceLine, ValuesOfEveryKind) {
    // The float must print with float digits: widened to double, 133.33334f would show a longer
    // tail. Infinity has no JSON number, hence null.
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

TEST(TraceLine, FieldsCannotShadowTheStamp) {
    EXPECT_EQ(Trace::formatLine(1, "real", {{"t", 99}, {"event", "fake"}, {"k", 1}}),
              "{\"t\": 1.000, \"event\": \"real\", \"k\": 1}");
}

TEST(Trace, WritesOneFlushedLinePerEventWithItsTime) {
    std::ostringstream out;
    double now = 0.0;
    Trace trace;
    trace.openStream(&out);
    // Captured by reference, so assigning now below moves the stamp of the next event.
    trace.setTimeSource([&] { return now; });
    trace.trace("start");
    now = 1.5;
    trace.trace("scene", {{"name", "DemoScene"}});
    EXPECT_EQ(out.str(),
              "{\"t\": 0.000, \"event\": \"start\"}\n"
              "{\"t\": 1.500, \"event\": \"scene\", \"name\": \"DemoScene\"}\n");
}

TEST(Trace, TheGameHookWritesOnlyWhileATraceIsCurrent) {
    std::ostringstream out;
    engine::trace("dropped");
    {
        Trace trace;
        trace.openStream(&out);
        Trace::setCurrent(&trace);
        // No time source was set, so the stamp is 0.000.
        engine::trace("dialog", {{"code", 101}});
    }
    // The trace is gone; the hook must not reach it.
    EXPECT_EQ(Trace::getCurrent(), nullptr);
    engine::trace("dropped too");
    EXPECT_EQ(out.str(), "{\"t\": 0.000, \"event\": \"dialog\", \"code\": 101}\n");
}

TEST(Trace, AFailingStreamIsReportedOnceAndDoesNotLoop) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    Trace trace;
    trace.openStream(&out);
    int reports = 0;
    setLogToStderr(false);
    // A sink that traces log lines, as the host's does.
    int sink = addLogSink([&](const std::string& line) {
        reports += line.find("trace: writing failed") != std::string::npos ? 1 : 0;
        // The failure report is itself a log line, so this call re-enters trace while the failing
        // one is still running.
        trace.trace("log", {{"line", line}});
    });
    trace.trace("a");
    trace.trace("b");
    // The sink holds references to locals and must go before they do.
    removeLogSink(sink);
    setLogToStderr(true);
    EXPECT_EQ(reports, 1);
}

TEST(Trace, AFileThatCannotBeCreatedIsRefused) {
    Trace trace;
    setLogToStderr(false);
    EXPECT_FALSE(trace.openFile("/nonexistent-dir/trace.jsonl"));
    setLogToStderr(true);
    EXPECT_FALSE(trace.isOpen());
}

}  // namespace
}  // namespace engine
