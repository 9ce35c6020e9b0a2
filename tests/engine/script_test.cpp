/*
 * Checks the script language that drives a session, from a single line up to a whole text. Single
 * lines go through parseScriptLine, which hands back a command or fills a reason, and good
 * commands are written out with formatScriptCommand and parsed again to show that nothing is lost.
 * Whole texts go through parseScript, which adds line numbers, error messages with the script's
 * name, and the skipping of a byte order mark. Expected commands are built by small helpers and
 * compared as whole values, so a field set by mistake fails just like a missing one. The last test
 * covers the rule for screenshot names on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/session/Script.h"

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

ScriptPoint px(float x, float y) {
    return ScriptPoint::pixels(Point(x, y));
}
ScriptPoint design(float x, float y) {
    return ScriptPoint::design(Point(x, y));
}
ScriptPoint node(const char* name) {
    return ScriptPoint::named(name);
}

// Builds an expected command from the fields a kind uses. The others keep their defaults, so
// comparing whole commands also proves that the parser left unused fields alone.
ScriptCommand make(Kind kind, ScriptPoint point = {}, ScriptPoint end = {}, double seconds = 0.0,
                   std::string name = "") {
    ScriptCommand c;
    c.kind = kind;
    c.point = point;
    c.end = end;
    c.seconds = seconds;
    c.name = std::move(name);
    return c;
}

// A touch of finger `finger` (0 the first).
ScriptCommand touch(Kind kind, ScriptPoint point, int finger) {
    ScriptCommand c = make(kind, point);
    // Fingers count from 0 here but from 1 in the script text: "down2" gives finger 1 and "up10"
    // gives finger 9.
    c.finger = finger;
    return c;
}

// Width and height are fields of their own, so a resize keeps the default points and seconds.
ScriptCommand resize(int width, int height) {
    ScriptCommand c = make(Kind::Resize);
    c.width = width;
    c.height = height;
    return c;
}

// Each line is parsed, compared, written back and parsed again. The second half guards
// formatScriptCommand: a form it cannot spell, such as an offset in design units, would come back
// as another command or not at all.
TEST(ScriptLine, GoodLinesGiveTheirCommand) {
    struct Case {
        const char* line;
        ScriptCommand expected;
    };
    const Case cases[] = {
        {"down 10 20", make(Kind::Down, px(10, 20))},
        {"move 10.5 -3", make(Kind::Move, px(10.5f, -3))},
        {"up 0 0", make(Kind::Up, px(0, 0))},
        {"  tap\t640  400  ", make(Kind::Tap, px(640, 400))},
        {"tap +5 1e2", make(Kind::Tap, px(5, 100))},
        {"drag 1 2 3 4 0.5", make(Kind::Drag, px(1, 2), px(3, 4), 0.5)},
        // Design units: both numbers marked.
        {"down 513.5d 413d", make(Kind::Down, design(513.5f, 413))},
        {"move -3d 1e2d", make(Kind::Move, design(-3, 100))},
        // Names.
        {"tap @playButton", make(Kind::Tap, node("playButton"))},
        {"up @clothes_3# the third", make(Kind::Up, node("clothes_3"))},
        // Every form at either end of a drag.
        {"drag @piece_2 700d 300d 1.5", make(Kind::Drag, node("piece_2"), design(700, 300), 1.5)},
        {"drag 10 20 @hose 0", make(Kind::Drag, px(10, 20), node("hose"), 0.0)},
        // Steps from the finger's last point, in either unit.
        {"move ~0 -12", make(Kind::Move, ScriptPoint::pixelOffset(Point(0, -12)))},
        {"move ~-1.5d 8d", make(Kind::Move, ScriptPoint::designOffset(Point(-1.5f, 8)))},
        {"drag @tool ~0d 40d 0.2",
         make(Kind::Drag, node("tool"), ScriptPoint::designOffset(Point(0, 40)), 0.2)},
        {"wait 2", make(Kind::Wait, {}, {}, 2.0)},
        {"wait 0", make(Kind::Wait, {}, {}, 0.0)},
        {"key back", make(Kind::KeyBack)},
        {"background", make(Kind::Background)},
        {"foreground # back again", make(Kind::Foreground)},
        {"screenshot home_1.png", make(Kind::Screenshot, {}, {}, 0, "home_1.png")},
        {"quit\r", make(Kind::Quit)},
        {"bot drive 120", make(Kind::Bot, {}, {}, 120.0, "drive")},
        {"bot fire-2 0.5 # quick", make(Kind::Bot, {}, {}, 0.5, "fire-2")},
        // What a device does to the app.
        {"resize 800x1280", resize(800, 1280)},
        {"resize 1x16384 # the tallest", resize(1, 16384)},
        {"low-memory", make(Kind::LowMemory)},
        {"terminate", make(Kind::Terminate)},
        // The system taking a touch over, and the other fingers.
        {"cancel 10 20", make(Kind::Cancel, px(10, 20))},
        {"cancel @playButton", make(Kind::Cancel, node("playButton"))},
        {"down2 @piece_1", touch(Kind::Down, node("piece_1"), 1)},
        {"move2 ~5 0", touch(Kind::Move, ScriptPoint::pixelOffset(Point(5, 0)), 1)},
        {"up10 1d 2d", touch(Kind::Up, design(1, 2), 9)},
        {"cancel3 4 4", touch(Kind::Cancel, px(4, 4), 2)},
        // The first finger by its number is the first finger.
        {"down1 3 3", make(Kind::Down, px(3, 3))},
    };
    for (const Case& c : cases) {
        // Printed on failure, so that a refused line shows the parser's own explanation.
        std::string reason;
        std::optional<ScriptCommand> command = parseScriptLine(c.line, reason);
        // ASSERT, not EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(command.has_value()) << c.line << ": " << reason;
        EXPECT_EQ(*command, c.expected) << c.line;
        // Written back, the command reads the same.
        std::optional<ScriptCommand> again = parseScriptLine(formatScriptCommand(*command), reason);
        // The text itself may differ from the input, as spacing, comments and spellings like 1e2
        // need not survive. What must survive is the command, so the text is printed but not
        // compared.
        ASSERT_TRUE(again.has_value()) << formatScriptCommand(*command);
        EXPECT_EQ(*again, c.expected) << formatScriptCommand(*command);
    }
}

TEST(ScriptLine, LinesWithoutACommandAreSkippedQuietly) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        // Starts out filled to show that the parser clears it. No command with an empty reason
        // means "nothing here", while no command with a reason means an error, so a leftover
        // reason would turn a blank line into a failure.
        std::string reason = "stale";
        EXPECT_FALSE(parseScriptLine(line, reason).has_value()) << line;
        EXPECT_EQ(reason, "") << line;
    }
}

// Each refused line must name its own fault. The cases separate a wrong number of words, a bad
// number, mixed units, a value out of range and a bad name, since whoever writes a script sees
// nothing but this message.
TEST(ScriptLine, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* reason;  // a fragment of the reason
    };
    // The number of words is judged by form: "drag 1 2 3 4" uses its four numbers for two points
    // and has no seconds left. A bad number is quoted as it was written, unit mark included, so
    // "1dd" is reported as '1dd'. The mark belongs to points, which is why "1d" is refused as the
    // seconds of a drag.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"tap 1",
         "expected 'tap P', a point being X Y (pixels), Xd Yd (design units), @name or ~DX DY"},
        {"tap", "expected 'tap P'"},
        {"tap 1 2 3", "expected 'tap P'"},
        {"tap @a @b", "expected 'tap P'"},
        {"wait", "expected 'wait SECONDS'"},
        {"wait 1 2", "expected 'wait SECONDS'"},
        {"drag 1 2 3 4", "expected 'drag P1 P2 SECONDS'"},
        {"drag @a 0.5", "expected 'drag P1 P2 SECONDS'"},
        {"quit now", "expected 'quit'"},
        {"tap @", "'@' needs a node name"},
        {"drag 1 2 @ 1", "'@' needs a node name"},
        {"tap 1d 2", "both numbers of a point take the same unit: '1d 2'"},
        {"tap 1 2d", "both numbers of a point take the same unit"},
        {"tap 1dd 2dd", "not a number: '1dd'"},
        {"tap d d", "not a number: 'd'"},
        {"tap nand 2d", "not a number: 'nand'"},
        {"drag @a @b 1d", "not a number: '1d'"},
        {"tap x 2", "not a number: 'x'"},
        {"move ~ 2", "not a number: '~'"},
        {"move ~@tool 2", "not a number: '~@tool'"},
        {"move ~1d 2", "both numbers of a point take the same unit"},
        {"move 1 ~2", "not a number: '~2'"},
        {"tap 1,5 2", "not a number: '1,5'"},
        {"tap 12px 2", "not a number: '12px'"},
        {"tap nan 2", "not a number: 'nan'"},
        {"wait inf", "not a number: 'inf'"},
        // Finite as a double, but no float holds them.
        {"tap 1e300 2", "not a number: '1e300'"},
        {"tap 2 -1e39", "not a number: '-1e39'"},
        {"tap 1e300d 2d", "not a number: '1e300d'"},
        {"wait 1e300", "not a number: '1e300'"},
        {"tap +-5 2", "not a number: '+-5'"},
        {"wait +-5", "not a number: '+-5'"},
        {"tap ++5 2", "not a number: '++5'"},
        {"wait -1", "between 0 and 86400"},
        {"wait 100000", "between 0 and 86400"},
        {"drag 0 0 1 1 -2", "between 0 and 86400"},
        {"key home", "expected 'key back'"},
        {"key", "expected 'key back'"},
        {"screenshot", "expected 'screenshot NAME'"},
        {"screenshot a b", "expected 'screenshot NAME'"},
        {"screenshot ../escape", "screenshot name"},
        {"screenshot /tmp/x", "screenshot name"},
        {"screenshot .hidden", "screenshot name"},
        {"bot", "expected 'bot NAME SECONDS'"},
        {"bot drive", "expected 'bot NAME SECONDS'"},
        {"bot drive 10 20", "expected 'bot NAME SECONDS'"},
        {"bot ../x 10", "bot name may hold only"},
        {"bot @drive 10", "bot name may hold only"},
        {"bot drive soon", "not a number: 'soon'"},
        // A bot with no time could never play.
        {"bot drive 0", "above 0 and up to 86400"},
        {"bot drive -5", "above 0 and up to 86400"},
        {"bot drive 90000", "above 0 and up to 86400"},
        {"resize", "expected 'resize WxH'"},
        {"resize 800 1280", "expected 'resize WxH'"},
        {"resize 800x", "expected 'resize WxH'"},
        {"resize x1280", "expected 'resize WxH'"},
        {"resize 0x10", "from 1 to 16384"},
        {"resize 16385x10", "from 1 to 16384"},
        {"resize -8x10", "from 1 to 16384"},
        {"resize 8.5x10", "from 1 to 16384"},
        {"resize 8x10x2", "from 1 to 16384"},
        {"low-memory now", "expected 'low-memory'"},
        {"terminate 1", "expected 'terminate'"},
        {"cancel", "expected 'cancel P'"},
        {"cancel 1 2 3", "expected 'cancel P'"},
        {"cancel nan 1", "not a number: 'nan'"},
        {"down2", "expected 'down2 P'"},
        {"down11 1 1", "a finger is numbered 1 to 10: 'down11'"},
        {"up0 1 1", "a finger is numbered 1 to 10"},
        {"move02 1 1", "a finger is numbered 1 to 10"},
        {"down2x 1 1", "a finger is numbered 1 to 10"},
        {"tap2 1 1", "unknown command 'tap2'"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(parseScriptLine(c.line, reason).has_value()) << c.line;
        // Looks for the fragment anywhere in the reason, so a case can give just the telling part,
        // such as "from 1 to 16384".
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.line << " gave '" << reason << "'";
    }
}

TEST(Script, CommandsKeepTheirLineNumbers) {
    ScriptParseResult result =
        parseScript("# start\n\ntap 1 2\nwait 0.5\r\n  # end\nquit", "s.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    // Stops here on a wrong count, because the next lines index the vector.
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[1].line, 4);
    EXPECT_EQ(result.commands[2].line, 6);
}

TEST(Script, TheFirstBadLineStopsTheParseAndIsNamed) {
    ScriptParseResult result = parseScript("tap 1 2\nwait 1\ntpa 3 4\r\nbogus\n", "play.txt");
    EXPECT_FALSE(result.ok());
    // The two good lines before the bad one are dropped as well, so a caller never gets half a
    // script.
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error, "play.txt:3: unknown command 'tpa': tpa 3 4");
}

TEST(Script, ABadLineIsEchoedOnlyInPart) {
    struct Case {
        const char* label;
        std::string line;
        std::string reasonStart;
    };
    // Far longer than the 200 bytes kept of a reason or a line, so both parts of the message have
    // to be cut.
    const std::string huge(100000, '7');
    // 199 bytes, then a character of three: the cut must not split it.
    const std::string wide = "tap " + std::string(195, 'x') + "\xE2\x82\xAC" + "tail 1";
    // The expected starts fill the 200 bytes exactly: "not a number: '" takes 15 and leaves 185
    // digits, and "unknown command '" takes 17 and leaves 183.
    const Case cases[] = {
        {"a huge number", "tap " + huge + "x 1", "not a number: '" + huge.substr(0, 185)},
        {"a huge command", huge, "unknown command '" + huge.substr(0, 183)},
        {"text after a character of several bytes", wide, "not a number: 'x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptParseResult result = parseScript("wait 1\n" + c.line + "\n", "s.txt");
        ASSERT_FALSE(result.ok());
        // The name, the line number, then a reason and a line of 200 bytes at most each.
        EXPECT_EQ(result.error.rfind("s.txt:2: " + c.reasonStart, 0), 0u) << result.error;
        // Two parts of up to 200 bytes, each with "..." after it, and the ": " between them: 9 +
        // 406 + 2 = 417 bytes at most for this name and line number.
        EXPECT_LE(result.error.size(), std::string("s.txt:2: ").size() + 2 * (200 + 3) + 2);
        // The line follows its reason. 150 bytes lie well inside the cut, so the check holds
        // wherever the cut falls near 200.
        EXPECT_NE(result.error.find(": " + c.line.substr(0, 150)), std::string::npos);
    }
    // The cut of the wide line ends before its three-byte character.
    ScriptParseResult result = parseScript(wide, "s.txt");
    // The reason can hold no more than 185 of the x's before its own cut, so a run of 195 followed
    // by "..." has to come from the echoed line, cut at 199 bytes.
    EXPECT_NE(result.error.find(std::string(195, 'x') + "..."), std::string::npos) << result.error;
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    ScriptParseResult marked = parseScript("\xEF\xBB\xBFwait 1\ntap 1 2\n", "s.txt");
    ASSERT_TRUE(marked.ok()) << marked.error;
    ASSERT_EQ(marked.commands.size(), 2u);
    EXPECT_EQ(marked.commands[0].kind, Kind::Wait);
    // The mark takes no line of its own, so counting still starts at 1.
    EXPECT_EQ(marked.commands[0].line, 1);
    // Anywhere else it is not part of a command.
    EXPECT_FALSE(parseScript("wait 1\n\xEF\xBB\xBFwait 1\n", "s.txt").ok());
}

// A failed parse leaves the commands empty too, so ok() is what tells an empty script from a
// broken one.
TEST(Script, AnEmptyScriptIsFine) {
    ScriptParseResult result = parseScript("", "empty.txt");
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.commands.empty());
}

TEST(ScreenshotName, OnlyPlainFileNamesPass) {
    for (const char* name : {"a", "home.png", "step-2_b", "A.B.C"})
        EXPECT_TRUE(isValidScreenshotName(name)) << name;
    // Path separators, spaces, letters outside ASCII and a leading dot are refused, so a name
    // stays a single visible file in the folder it is written to.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "é", "a b", ".png"})
        EXPECT_FALSE(isValidScreenshotName(name)) << name;
    // Length is limited too: 101 letters fail although each letter is allowed.
    EXPECT_FALSE(isValidScreenshotName(std::string(101, 'a')));
}

}  // namespace
}  // namespace engine
