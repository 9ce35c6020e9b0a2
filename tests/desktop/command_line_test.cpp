/*
 * Checks how a list of arguments becomes a CommandLine: parseCommandLine fills the options and
 * returns true, or returns false and puts the reason in the error string. The accepted lines come
 * first, compared field by field, then a table of refused ones, compared by message. The lists
 * hold no program name, so the first element is already an option. Some options depend on the
 * mode: recording needs a window, while drawing each frame and the in-window flag need headless.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"

namespace brasslo {
namespace {

TEST(CommandLine, DefaultsAreAWindowOf1280x800) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(parseCommandLine({}, options, error)) << error;
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 800);
    EXPECT_FALSE(options.headless);
}

TEST(CommandLine, EveryOptionReachesItsField) {
    CommandLine options;
    std::string error;
    // The values all differ, so one landing in another option's field shows up. --record is absent
    // because it is refused together with --headless; the next call covers it.
    ASSERT_TRUE(parseCommandLine(
        {"--headless", "--size", "800x480", "--lang", "de", "--script", "s.txt", "--trace",
         "t.jsonl", "--screenshot-dir", "shots", "--draw-every-frame", "--in-window", "--package",
         "pkg", "--writable", "w", "--pictures", "pics"},
        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.lang, "de");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.trace, "t.jsonl");
    EXPECT_EQ(options.screenshotDir, "shots");
    EXPECT_TRUE(options.drawEveryFrame);
    EXPECT_TRUE(options.inWindow);
    EXPECT_EQ(options.package, "pkg");
    EXPECT_EQ(options.writable, "w");
    EXPECT_EQ(options.pictures, "pics");

    // The same object still holds headless from the call above, so this succeeds only if that
    // earlier flag does not count against --record. 1x16384 takes the smallest width and the
    // largest height accepted; 16385 is refused below.
    ASSERT_TRUE(parseCommandLine({"--record", "r.txt", "--size", "1x16384"}, options, error));
    EXPECT_EQ(options.record, "r.txt");
    // A script plays in the window too, recorded as a player's input.
    CommandLine window;
    ASSERT_TRUE(parseCommandLine(
        {"--script", "s.txt", "--screenshot-dir", "shots", "--record", "r.txt"}, window, error))
        << error;
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.script, "s.txt");
    EXPECT_EQ(window.screenshotDir, "shots");
    // Reads the --record parse again, not the window one just above.
    EXPECT_EQ(options.height, 16384);
    EXPECT_TRUE(options.start.isEmpty());
    EXPECT_FALSE(options.seed);

    // The seed is optional: 0 is a seed of its own, and an unset one would not compare equal to
    // it.
    ASSERT_TRUE(parseCommandLine({"--seed", "0"}, options, error)) << error;
    EXPECT_EQ(options.seed, 0);
    // Too large for 32 bits, so a narrower type on the way would change it.
    ASSERT_TRUE(parseCommandLine({"--headless", "--seed", "123456789012"}, options, error));
    EXPECT_EQ(options.seed, 123456789012);
    EXPECT_FALSE(options.textureBudgetMiB);

    ASSERT_TRUE(parseCommandLine({"--texture-budget", "0"}, options, error)) << error;
    EXPECT_EQ(options.textureBudgetMiB, 0);
    // The top of the accepted range; 1048577 is in the refused table.
    ASSERT_TRUE(parseCommandLine({"--headless", "--texture-budget", "1048576"}, options, error));
    EXPECT_EQ(options.textureBudgetMiB, 1048576);
    EXPECT_FALSE(options.printSceneChain);

    ASSERT_TRUE(parseCommandLine({"--print-scene-chain"}, options, error)) << error;
    EXPECT_TRUE(options.printSceneChain);
}

TEST(CommandLine, StartSceneAndItsRecordWorkInTheWindowAndHeadless) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> args = {"--start-scene", "PuzzleScene", "--game-data", "3,-2,10"};
        if (headless)
            args.insert(args.begin(), "--headless");
        CommandLine options;
        std::string error;
        ASSERT_TRUE(parseCommandLine(args, options, error)) << error;
        EXPECT_EQ(options.start.scene, "PuzzleScene");
        // Must stop the test when empty, since the comparison below dereferences it.
        ASSERT_TRUE(options.start.gameData);
        // Ranges are the game's to judge; the command line only reads numbers.
        EXPECT_EQ(*options.start.gameData, (std::array<int, 3>{3, -2, 10}));
    }
}

TEST(CommandLine, BadCommandLinesSayWhy) {
    // The error is a fragment looked for inside the message, so rows may give only its start.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Several rows sit just past a limit: 9223372036854775808 is 2^63, one more than a signed
    // 64-bit integer holds, and 99999999999 overflows a 32-bit int. An empty value counts as a
    // missing one.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size"}, "--size needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
        {{"--size", "1280"}, "--size wants WxH"},
        {{"--size", "0x800"}, "--size wants WxH"},
        {{"--size", "-5x800"}, "--size wants WxH"},
        {{"--size", "16385x10"}, "--size wants WxH"},
        {{"--size", "12x10x3"}, "--size wants WxH"},
        {{"--size", "1280X800"}, "--size wants WxH"},
        {{"--draw-every-frame"}, "--draw-every-frame needs --headless"},
        {{"--in-window"}, "--in-window needs --headless"},
        {{"--headless", "--record", "r"}, "--record needs a window"},
        {{"--start-scene"}, "--start-scene needs a value"},
        {{"--start-scene", "HomeScene", "--game-data", "1,2"}, "--game-data wants CLOTHES,CAR"},
        {{"--start-scene", "HomeScene", "--game-data", "1,2,3,4"}, "--game-data wants"},
        {{"--start-scene", "HomeScene", "--game-data", "1,,3"}, "--game-data wants"},
        {{"--start-scene", "HomeScene", "--game-data", "1,2,x"}, "--game-data wants"},
        {{"--start-scene", "HomeScene", "--game-data", "1, 2,3"}, "--game-data wants"},
        {{"--start-scene", "HomeScene", "--game-data", "99999999999,2,3"}, "--game-data wants"},
        {{"--game-data", "1,2,3"}, "--game-data needs --start-scene"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed wants a whole number from 0"},
        {{"--seed", "12x"}, "--seed wants a whole number"},
        {{"--seed", "1.5"}, "--seed wants a whole number"},
        {{"--seed", "9223372036854775808"}, "--seed wants a whole number"},
        {{"--texture-budget"}, "--texture-budget needs a value"},
        {{"--texture-budget", "-1"}, "--texture-budget wants whole MiB from 0 to 1048576"},
        {{"--texture-budget", "1048577"}, "--texture-budget wants whole MiB"},
        {{"--texture-budget", "1.5"}, "--texture-budget wants whole MiB"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so neither options nor a message from an earlier row can satisfy the
        // checks.
        CommandLine options;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << "got '" << error << "'";
    }
}

}  // namespace
}  // namespace brasslo
