/*
 * Exercises the key-value store against real files in a temporary directory. Each test prepares or
 * lets the store create one file, reads it back through a fresh instance, then checks the values,
 * the logged lines and the names left in the directory. The store and the file helper are
 * process-wide singletons, so the fixture drops both around each test. A file must be in place
 * before the first store() call, because creating the instance is what loads it. A small helper
 * thread keeps a blocking read from hanging the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace engine::testing {
namespace {

class StoreTest : public ::testing::Test {
  protected:
    // The writable path has to be set before anything calls store(), since the store fixes its
    // location when it is created. Nothing here creates it, so a test may still write a file
    // first.
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
    }
    // Runs while dir is still alive, because gtest calls TearDown before it destroys the fixture,
    // so a store that writes on its way out still has a directory.
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    static UserDefault* store() { return UserDefault::getInstance(); }
    // What the next run of the game sees.
    static UserDefault* restart() {
        // Drops the values held in memory, so later gets can be answered only from the file.
        // Pointers taken from store() earlier must not be used after this.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return dir / UserDefault::kFileName; }

    TempDir dir;
};

TEST_F(StoreTest, EveryTypeSurvivesARestartWithoutAnExplicitFlush) {
    const float tenth = 0.1f;
    // The smallest positive float, about 1.4e-45. Too few digits on writing, or rounding to zero
    // on reading, would lose it.
    const float tiny = std::numeric_limits<float>::denorm_min();
    store()->setBoolForKey("sound", false);
    store()->setBoolForKey("on", true);
    store()->setIntegerForKey("max", INT32_MAX);
    store()->setIntegerForKey("min", INT32_MIN);
    store()->setIntegerForKey("zero", 0);
    store()->setFloatForKey("tenth", tenth);
    store()->setFloatForKey("tiny", tiny);
    store()->setFloatForKey("negative", -1.5e30f);
    // One third has no finite decimal form, so the text needs up to 17 significant digits to give
    // the same double back.
    store()->setDoubleForKey("third", 1.0 / 3.0);
    store()->setStringForKey("name", "Sam");
    store()->setStringForKey("empty", "");

    // There is deliberately no flush() between the last set and this point.
    UserDefault* next = restart();
    // Each default below differs from the stored value, so an entry that was lost shows up as its
    // default.
    EXPECT_FALSE(next->getBoolForKey("sound", true));
    EXPECT_TRUE(next->getBoolForKey("on", false));
    EXPECT_EQ(next->getIntegerForKey("max", 7), INT32_MAX);
    EXPECT_EQ(next->getIntegerForKey("min", 7), INT32_MIN);
    EXPECT_EQ(next->getIntegerForKey("zero", 7), 0);
    // Bit-exact, not merely close.
    EXPECT_EQ(next->getFloatForKey("tenth", 7), tenth);
    EXPECT_EQ(next->getFloatForKey("tiny", 7), tiny);
    EXPECT_EQ(next->getFloatForKey("negative", 7), -1.5e30f);
    EXPECT_EQ(next->getDoubleForKey("third", 7), 1.0 / 3.0);
    EXPECT_EQ(next->getStringForKey("name", "x"), "Sam");
    // A stored empty string is a value: it must not be taken for an absent key, which would give
    // "x".
    EXPECT_EQ(next->getStringForKey("empty", "x"), "");
}

TEST_F(StoreTest, ALaterSetReplacesTheValueAndItsType) {
    store()->setIntegerForKey("k", 1);
    store()->setIntegerForKey("k", 2);
    store()->setStringForKey("k", "two");
    UserDefault* next = restart();
    EXPECT_EQ(next->getStringForKey("k"), "two");
    // The key holds one typed entry, so neither 1 nor 2 is left behind for an integer read. The
    // string "two" is no integer, and the default comes back.
    EXPECT_EQ(next->getIntegerForKey("k", -1), -1);
}

TEST_F(StoreTest, WithoutAFileEveryKeyHasItsDefaultAndNothingIsWritten) {
    LogCapture log;
    EXPECT_TRUE(store()->getBoolForKey("sound", true));
    // The same key was just read with a default of true. Getting false here shows that a read does
    // not store its default.
    EXPECT_FALSE(store()->getBoolForKey("sound"));
    EXPECT_EQ(store()->getIntegerForKey("n", 42), 42);
    EXPECT_EQ(store()->getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(store()->getDoubleForKey("d", 2.25), 2.25);
    EXPECT_EQ(store()->getStringForKey("s", "fallback"), "fallback");
    EXPECT_EQ(store()->getStringForKey("s"), "");
    // With nothing set there is nothing to save: the flush succeeds and still creates no file, as
    // the next check shows.
    EXPECT_TRUE(store()->flush());
    EXPECT_TRUE(dir.list().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, AValueOfAnotherTypeOrThatDoesNotParseGivesTheDefault) {
    writeFile(storePath(),
              "<userDefault version=\"1\">"
              "<int key=\"asString\" value=\"12\"/>"
              "<string key=\"asInt\" value=\"12\"/>"
              "<bool key=\"yes\" value=\"yes\"/>"
              "<int key=\"junk\" value=\"12x\"/>"
              "<int key=\"blank\" value=\"\"/>"
              "<int key=\"tooBig\" value=\"2147483648\"/>"
              "<float key=\"comma\" value=\"0,5\"/>"
              "<double key=\"spaced\" value=\" 1\"/>"
              "<int key=\"good\" value=\"-5\"/>"
              "</userDefault>");
    LogCapture log;
    struct Case {
        const char* key;
        std::function<bool(UserDefault*)> givesDefault;
    };
    // Each function returns true when the default came back. Among the values, 2147483648 is
    // INT32_MAX + 1, "12x" has a tail after its digits, "0,5" uses a comma as decimal point and "
    // 1" starts with a space. The row "asFloat" reads the valid integer entry "good" as a float,
    // so it tests the type and not the text.
    const Case cases[] = {
        {"asString", [](UserDefault* s) { return s->getStringForKey("asString", "d") == "d"; }},
        {"asInt", [](UserDefault* s) { return s->getIntegerForKey("asInt", 9) == 9; }},
        {"asFloat", [](UserDefault* s) { return s->getFloatForKey("good", 9) == 9; }},
        {"yes", [](UserDefault* s) { return s->getBoolForKey("yes", true); }},
        {"junk", [](UserDefault* s) { return s->getIntegerForKey("junk", 9) == 9; }},
        {"blank", [](UserDefault* s) { return s->getIntegerForKey("blank", 9) == 9; }},
        {"tooBig", [](UserDefault* s) { return s->getIntegerForKey("tooBig", 9) == 9; }},
        {"comma", [](UserDefault* s) { return s->getFloatForKey("comma", 9) == 9; }},
        {"spaced", [](UserDefault* s) { return s->getDoubleForKey("spaced", 9) == 9; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.givesDefault(store())) << c.key;
    EXPECT_EQ(store()->getIntegerForKey("good", 9), -5) << "good entries beside bad ones load";
    EXPECT_TRUE(log.lines().empty()) << "a bad value is not a damaged file";
    // The file keeps its name: bad entries alone do not get it set aside.
    EXPECT_EQ(dir.list(), std::set<std::string>{UserDefault::kFileName});
}

TEST_F(StoreTest, ADamagedFileGivesTheDefaultsAndIsSetAsideNotOverwritten) {
    struct Case {
        const char* label;
        std::string contents;
    };
    // The garbage row passes its length, 11, because it contains NUL bytes at which a plain C
    // string would end. The last rows hold a complete element and are still refused, for their
    // root name, their version or what follows the root.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        {"plain text", "sound=true\n"},
        {"truncated",
         "<?xml version=\"1.0\"?>\n<userDefault version=\"1\">\n  <bool key=\"sound\" va"},
        {"unclosed root", "<userDefault version=\"1\"><bool key=\"sound\" value=\"false\"/>"},
        {"wrong root", "<settings version=\"1\"><bool key=\"sound\" value=\"false\"/></settings>"},
        {"unknown version",
         "<userDefault version=\"2\"><bool key=\"sound\" value=\"false\"/></userDefault>"},
        {"no version", "<userDefault><bool key=\"sound\" value=\"false\"/></userDefault>"},
        {"trailing junk",
         "<userDefault version=\"1\"><bool key=\"sound\" value=\"false\"/></userDefault>x"},
        {"two roots", "<userDefault version=\"1\"/><userDefault version=\"1\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptying the directory frees the name ending in .corrupt-1, so each row can expect that
        // same number.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        writeFile(storePath(), c.contents);
        // The row before left an instance that has already loaded its own file. Without this,
        // store() below would never look at the new one.
        UserDefault::destroyInstance();

        LogCapture log;
        EXPECT_TRUE(store()->getBoolForKey("sound", true));
        EXPECT_EQ(log.count("moved to " + storePath() + ".corrupt-1"), 1);
        // Together with the count above, this makes the move the one and only thing logged.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(readFile(storePath() + ".corrupt-1"), c.contents);

        // The store's own name is free after the move, so this set starts a new file. The copy set
        // aside must keep its bytes through that write and the restart.
        store()->setBoolForKey("sound", false);
        EXPECT_FALSE(restart()->getBoolForKey("sound", true));
        EXPECT_EQ(readFile(storePath() + ".corrupt-1"), c.contents);
    }
}

TEST_F(StoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    // The first number is taken before the damaged file is found, so the store has to go on to 2
    // and not replace the older copy.
    writeFile(storePath() + ".corrupt-1", "older");
    writeFile(storePath(), "newer");
    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("n", 3), 3);
    EXPECT_EQ(readFile(storePath() + ".corrupt-1"), "older");
    EXPECT_EQ(readFile(storePath() + ".corrupt-2"), "newer");
}

TEST_F(StoreTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // Every name for setting it aside is taken.
    for (int n = 1; n < 1000; ++n)
        writeFile(storePath() + ".corrupt-" + std::to_string(n), "");
    // The loop took the numbers 1 to 999, so this damaged file has to stay where it is.
    writeFile(storePath(), "<userDefault");
    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("n", 3), 3);
    EXPECT_EQ(log.count("cannot be moved aside"), 1);

    store()->setIntegerForKey("n", 4);
    EXPECT_EQ(store()->getIntegerForKey("n", 3), 4) << "kept for this run";
    // The flush reports failure because saving would destroy the only copy of the damaged file.
    // The value 4 lives in memory alone.
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(readFile(storePath()), "<userDefault");
}

// Opens the writing end of a FIFO once a reader has waited on it a while, so
// a reader that blocks is let go and caught instead of hanging the test.
class FifoRescue {
  public:
    explicit FifoRescue(const std::string& path)
        : thread_([this, path] {
              // Each step sleeps 10 ms and the first 20 do nothing else, so a reader gets about
              // 200 ms before the first attempt to open the other end.
              for (int step = 0; !done_; ++step) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  // Succeeds only while someone has the FIFO open for reading;
                  // a reader that does not block has it open for an instant.
                  int fd = step < 20 ? -1 : ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  // A non-blocking open for writing fails while a FIFO has no reader. Once it
                  // succeeds, a reader blocked in open() is released, and the close below lets it
                  // see end of file.
                  if (fd >= 0) {
                      rescued_ = true;
                      ::close(fd);
                      return;
                  }
              }
          }) {}
    // Joins the thread on every way out of the scope. Destroying a std::thread that is still
    // joinable would end the process.
    ~FifoRescue() { readerWaited(); }
    // Stops the thread, waits for it and tells whether it had to step in. It may be called again,
    // as the destructor does: the thread is then no longer joinable and the same answer is
    // returned.
    bool readerWaited() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

  private:
    // Both flags must stay declared before thread_. Members are initialised in that order, and the
    // thread reads them as soon as it starts. They are atomic because two threads use them.
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

TEST_F(StoreTest, SomethingElseInPlaceOfTheFileIsSetAsideWithoutWaitingOrReadingForever) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path)> make;
    };
    // A plain open of a FIFO for reading waits for a writer, and /dev/zero never reaches an end,
    // so checking for a size limit only after reading would not return.
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to an endless device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a file of more than a megabyte",
         [](const std::string& path) {
             writeFile(path, "");
             // One byte over the limit, made by setting the length and not by writing the data.
             std::filesystem::resize_file(path, UserDefault::kMaxFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.make(storePath());
        UserDefault::destroyInstance();

        // Has to be running before the first store() call below, which is the one that might
        // block.
        FifoRescue rescue(storePath());
        LogCapture log;
        EXPECT_TRUE(store()->getBoolForKey("sound", true));
        EXPECT_FALSE(rescue.readerWaited()) << "start-up waited for a writer";
        EXPECT_EQ(log.count("moved to " + storePath() + ".corrupt-1"), 1);
        EXPECT_EQ(log.lines().size(), 1u);

        store()->setBoolForKey("sound", false);
        // symlink_status does not follow links, so the new store must itself be a regular file and
        // not a link to one.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(storePath())));
        EXPECT_FALSE(restart()->getBoolForKey("sound", true));
    }
}

TEST_F(StoreTest, AFileItMayNotReadIsLeftAloneAndTheGameRunsOnDefaults) {
    const std::string saved =
        "<userDefault version=\"1\"><bool key=\"sound\" value=\"false\"/></userDefault>";
    writeFile(storePath(), saved);
    ::chmod(storePath().c_str(), 0);
    // Whoever runs the check may change the folder: only the file is shut.
    ::chmod(dir.path().c_str(), 0777);

    // The superuser can read a file whatever its mode bits say, so the body runs without those
    // rights. Its findings come back as one int with a bit for each check: a wrong default and a
    // missing log line together give 1 + 2 = 3.
    int failed = withoutSuperuser([this] {
        LogCapture log;
        int failures = 0;
        // The saved file says false, so true can only be the default.
        failures |= store()->getBoolForKey("sound", true) ? 0 : 1;
        failures |= log.count("cannot be read (Permission denied)") == 1 ? 0 : 2;
        store()->setBoolForKey("sound", true);
        failures |= store()->getBoolForKey("sound", false) ? 0 : 4;  // kept for this run
        // Here success is the failure: a flush that worked would have replaced a file the store
        // never managed to read.
        failures |= store()->flush() ? 8 : 0;
        failures |= dir.list() == std::set<std::string>{UserDefault::kFileName} ? 0 : 16;
        return failures;
    });
    EXPECT_EQ(failed, 0) << "1 default, 2 log line, 4 value kept, 8 saved, 16 files moved";
    ::chmod(storePath().c_str(), 0600);
    EXPECT_EQ(readFile(storePath()), saved);
}

TEST_F(StoreTest, EverySetReplacesTheFileAtomically) {
    store()->setStringForKey("a", "1");
    const std::string first = readFile(storePath());
    store()->setStringForKey("b", "2");
    EXPECT_NE(readFile(storePath()), first);
    // The directory is listed after two writes, so a leftover from either would show.
    EXPECT_EQ(dir.list(), std::set<std::string>{UserDefault::kFileName})
        << "no temporary file left beside the store";
}

TEST_F(StoreTest, AFailedWriteKeepsTheValueAndAFlushLaterSavesIt) {
    const std::string saveDir = dir / "save/";
    FileUtils::getInstance()->setWritablePath(saveDir);
    // Creating the instance while the directory exists separates this case from a start without
    // one. Removing it afterwards makes the next write fail.
    store();  // the store takes its place in the writable directory now
    std::filesystem::remove_all(saveDir);

    LogCapture log;
    store()->setBoolForKey("sound", false);
    EXPECT_EQ(log.count("cannot write"), 1);
    EXPECT_FALSE(store()->getBoolForKey("sound", true));
    // The value is still unsaved, so the flush tries again and reports failure until the directory
    // is back.
    EXPECT_FALSE(store()->flush());

    std::filesystem::create_directories(saveDir);
    EXPECT_TRUE(store()->flush());
    EXPECT_FALSE(restart()->getBoolForKey("sound", true));
}

TEST_F(StoreTest, KeysAndStringsWithAnyCharacterRoundTrip) {
    // An XML parser turns a carriage return with a line feed into a line feed, and tabs or line
    // breaks in attributes into spaces, unless they are escaped. Characters such as \x01 are not
    // allowed in XML 1.0 at all, so they need some other form. The last text is empty and serves
    // as a key too.
    const std::string texts[] = {
        "say \"hi\" and 'bye'", "<tag attr=\"x\">&amp;</tag>",
        "a & b; c &lt; d",      "line one\nline two\r\nline three\rend",
        "\ttabbed\t",           "  spaces kept  ",
        "]]> and -- and ?>",    "Feuerwehr \xC3\xBC \xE6\xB6\x88\xE9\x98\xB2 \xF0\x9F\x9A\x92",
        "\x01\x1f control",     "",
    };
    int n = 0;
    for (const std::string& text : texts) {
        // Each text is used once as a key and once as a value under a plain name, so a failure
        // tells which side lost it.
        store()->setStringForKey(text, text);
        store()->setStringForKey("value" + std::to_string(n++), text);
    }
    UserDefault* next = restart();
    n = 0;
    for (const std::string& text : texts) {
        EXPECT_EQ(next->getStringForKey(text, "missing"), text);
        EXPECT_EQ(next->getStringForKey("value" + std::to_string(n++), "missing"), text);
    }
}

TEST_F(StoreTest, AKeyOrValueWithANulIsRefusedRatherThanCutShort) {
    // The length is given because the literal alone would end at the NUL and yield "a".
    const std::string withNul("a\0b", 3);
    LogCapture log;
    store()->setStringForKey("k", withNul);
    store()->setIntegerForKey(withNul, 1);
    // One line for the refused value and one for the refused key.
    EXPECT_EQ(log.count("NUL"), 2);
    EXPECT_EQ(store()->getStringForKey("k", "none"), "none");
    // "a" is the key that would exist had the name been cut at its NUL.
    EXPECT_EQ(store()->getIntegerForKey("a", 0), 0);
    EXPECT_EQ(store()->getIntegerForKey(withNul, 0), 0);
}

}  // namespace
}  // namespace engine::testing
