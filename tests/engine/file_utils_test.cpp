/*
 * Checks file look-up, reading, writing and clean-up against real files in a temporary directory.
 * The fixture gives each test a fresh FileUtils singleton whose resource root is that directory,
 * so search paths and the memory of what was already logged start empty. A typical test lays out
 * files, sets search paths, then compares the returned paths or bytes with what it wrote. Failures
 * are judged twice: by the returned value and by the number of log lines captured, since how often
 * a failure is reported is part of the contract. The stale-file tests at the end use static
 * functions and hand in their own clock readings or file times.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ReportCapture.h"
#include "TempDir.h"
#include "engine/platform/FileUtils.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    // The singleton outlives a single test, so it is destroyed before use as well as after. An
    // instance left by other code in the same process would otherwise bring its search paths and
    // its record of reported files along.
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(dir.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // As a member it outlives TearDown, so the singleton rooted in this directory is gone before
    // the directory object is destroyed.
    TempDir dir;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, RelativeNamesAreFoundInSearchPathOrder) {
    writeFile(dir / "a/both.txt", "a");
    writeFile(dir / "b/both.txt", "b");
    writeFile(dir / "b/only-b.txt", "b");
    writeFile(dir / "front/both.txt", "front");
    writeFile(dir / "abs/only-abs.txt", "abs");
    writeFile(dir / "a/sub/deep.txt", "deep");

    // One entry has a trailing slash and one has not; both must join correctly with a file name.
    // After the two calls below the order is front, a, b, abs. "both.txt" exists in the first
    // three and so comes from front, while "only-b.txt" falls through front and a before it is
    // found.
    files->setSearchPaths({"a", "b/"});
    files->addSearchPath("front", true);
    files->addSearchPath(dir / "abs");  // absolute, at the back

    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"both.txt", dir / "front/both.txt"},
        {"only-b.txt", dir / "b/only-b.txt"},
        {"only-abs.txt", dir / "abs/only-abs.txt"},
        {"sub/deep.txt", dir / "a/sub/deep.txt"},
        {"nowhere.txt", ""},
        {"sub", ""},  // a directory is not a file
        {"", ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected);
        // The existence query and the look-up must agree for every name: a file exists exactly
        // when its full path is not empty.
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }
}

// A relative entry is reported with the root in front and a slash at the end, so "assets" under
// the root "/pkg" reads "/pkg/assets/". An absolute entry stays as given, whatever the root.
TEST_F(FileUtilsTest, SearchPathsResolveAgainstTheResourceRoot) {
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{dir.path()})
        << "with no search path the resource root itself is searched";

    files->setSearchPaths({"assets", "/opt/pack/"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir / "assets/", "/opt/pack/"}));

    // A later change of root moves the relative paths with it.
    files->setResourceRoot("/pkg");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/pkg/assets/", "/opt/pack/"}));
}

TEST_F(FileUtilsTest, ARelativeRootFindsAFoundPathAgain) {
    // A loader handed a path the look-up found (a particle file read by the
    // emitter cache) looks it up once more.
    writeFile(dir / "package/UI/smoke.plist", "x");
    std::error_code ec;
    const fs::path before = fs::current_path();
    // The root "package" is relative, so it only means something from this working directory. The
    // path found must come back absolute, or the second look-up, made after the directory is
    // changed back, would search for it in the wrong place.
    fs::current_path(dir.path());
    files->setResourceRoot("package");
    std::string found = files->fullPathForFilename("UI/smoke.plist");
    // The working directory belongs to the whole process, so it is restored before anything is
    // checked. The error_code overload keeps a failure here from throwing.
    fs::current_path(before, ec);
    EXPECT_EQ(found, dir / "package/UI/smoke.plist");
    LogCapture log;
    EXPECT_EQ(files->fullPathForFilename(found), found);
    EXPECT_EQ(log.count("file not found"), 0);
}

TEST_F(FileUtilsTest, AbsoluteNamesAreCheckedAsTheyAre) {
    writeFile(dir / "outside/file.txt", "x");
    writeFile(dir / "a/file.txt", "x");
    files->setSearchPaths({"a"});

    EXPECT_TRUE(files->isFileExist(dir / "outside/file.txt"));
    EXPECT_EQ(files->fullPathForFilename(dir / "outside/file.txt"), dir / "outside/file.txt");
    // Not looked up in the search paths, even though a/ holds a "file.txt".
    LogCapture log;
    EXPECT_FALSE(files->isFileExist(dir / "missing/file.txt"));
    EXPECT_EQ(files->fullPathForFilename(dir / "missing/file.txt"), "");
}

TEST_F(FileUtilsTest, DirectoriesAreToldApartFromFiles) {
    writeFile(dir / "a/file.txt", "x");
    // The empty entry stands for the resource root itself, which is how the relative name "a" is
    // found as a directory below. The entry "a" makes "file.txt" reachable too, so that name is
    // refused for being a file and not for being missing.
    files->setSearchPaths({"a", ""});
    EXPECT_TRUE(files->isDirectoryExist(dir / "a"));
    EXPECT_TRUE(files->isDirectoryExist("a"));
    EXPECT_FALSE(files->isDirectoryExist("file.txt"));
    EXPECT_FALSE(files->isDirectoryExist(dir / "a/file.txt"));
    // An empty name is not taken to mean the root, even with an empty entry among the search
    // paths.
    EXPECT_FALSE(files->isDirectoryExist(""));
    EXPECT_FALSE(files->isFileExist(dir / "a"));
}

TEST_F(FileUtilsTest, AMissingFileIsReportedOnceAndOnlyWhenItsPathIsWanted) {
    LogCapture log;
    EXPECT_FALSE(files->isFileExist("ghost.png"));
    EXPECT_TRUE(log.lines().empty()) << "an existence query is not a failure";

    // Four requests for the same missing name, two for its path and two for its contents, share
    // one log line. The query above must not use up that line: it logs nothing and the first real
    // request still reports.
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->getStringFromFile("ghost.png"), "");
    EXPECT_TRUE(files->getDataFromFile("ghost.png").empty());
    EXPECT_EQ(log.count("file not found: ghost.png"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, ReadsFilesByteForByte) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // It counts 4 for "text", 1 each for the zero and 0xff, 2 for the line ending, 1 for 0x01 and
    // 4 for " end", 13 in all. The line ending would show up any newline translation.
    const std::string bytes("text\0\xff\r\n\x01 end", 13);
    writeFile(dir / "data/blob.bin", bytes);
    writeFile(dir / "data/empty.txt", "");
    files->setSearchPaths({"data"});

    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
    EXPECT_EQ(files->getDataFromFile("blob.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(files->getStringFromFile(dir / "data/blob.bin"), bytes);
    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(log.lines().empty()) << "an empty file is not a failure";
}

// What a run read shows in its trace: each file opened, once per opening;
// nothing for a file that was refused or not there.
TEST_F(FileUtilsTest, EveryFileOpenedForReadingIsReported) {
    writeFile(dir / "data/a.txt", "four");
    writeFile(dir / "data/b.ogg", "sound");
    std::filesystem::create_directories(dir / "data/folder.txt");
    files->setSearchPaths({"data"});
    // Each expected line is the full path followed by the size in bytes: "four" gives 4 and
    // "sound" gives 5. The string read and the package stream are both reported, in the order they
    // were opened, while the missing name and the folder add nothing.
    ReportCapture reports({"file"});
    files->getStringFromFile("a.txt");
    files->getStringFromFile("missing.txt");
    files->getStringFromFile(dir / "data/folder.txt");
    EXPECT_NE(files->openPackageStream(dir / "data/b.ogg"), nullptr);
    EXPECT_EQ(reports.lines(),
              (std::vector<std::string>{dir / "data/a.txt 4", dir / "data/b.ogg 5"}));
}

TEST_F(FileUtilsTest, AnUnreadableFileGivesNothingAndOneLogLine) {
    writeFile(dir / "locked.txt", "secret");
    ::chmod((dir / "locked.txt").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    // Permission bits do not stop the superuser, so the read has to run without those rights for
    // mode 0 to have an effect. The outcome comes back as bits in one number: 3 would mean that
    // the contents were read and that the log line was not there exactly once.
    int failed = withoutSuperuser([this] {
        LogCapture log;
        int failures = files->getStringFromFile("locked.txt").empty() ? 0 : 1;
        return failures | (log.count("cannot read") == 1 ? 0 : 2);
    });
    EXPECT_EQ(failed, 0) << "1 contents read, 2 log line";
}

TEST_F(FileUtilsTest, AFileTooLargeIsRefusedRatherThanReadOrCut) {
    writeFile(dir / "huge.plist", "");
    // Sparse: it takes no room on the disk.
    std::filesystem::resize_file(dir / "huge.plist", FileUtils::kMaxReadBytes + 1);
    LogCapture log;
    // Sizes, not contents: a failure must not print 64 MiB.
    EXPECT_EQ(files->getStringFromFile("huge.plist").size(), 0u);
    EXPECT_EQ(files->getDataFromFile("huge.plist").size(), 0u);
    // Both reads log their refusal, hence two lines. This differs from a missing file, which is
    // reported once for all requests.
    EXPECT_EQ(log.count("cannot read " + dir / "huge.plist" + ": larger than 67108864 bytes"), 2);
}

// Each case puts one kind of object at a path and opens it in two ways, with a limit of 10 bytes.
// Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so a
// reader that did not check the type first would hang or run into the limit instead of giving the
// expected reason. Links are followed: what counts is the kind of file they lead to.
TEST_F(FileUtilsTest, OnlyRegularFilesAreOpenedAndNothingWaitsOnThem) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path)> make;
        const char* reason;  // null: opened
    };
    const Case cases[] = {
        {"a regular file", [](const std::string& path) { writeFile(path, "ok"); }, nullptr},
        {"a link to one",
         [&](const std::string& path) {
             writeFile(dir / "target", "ok");
             std::filesystem::create_symlink(dir / "target", path);
         },
         nullptr},
        {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "not a regular file"},
        {"a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "not a regular file"},
        {"too large",
         [](const std::string& path) {
             writeFile(path, "");
             // 11 bytes against the limit of 10, one more than is accepted.
             std::filesystem::resize_file(path, 11);
         },
         "larger than 10 bytes"},
        {"missing", [](const std::string&) {}, "No such file or directory"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new name for each case, since a link, FIFO or directory cannot be created where the
        // previous case left something.
        const std::string path = dir / ("file" + std::to_string(n++));
        c.make(path);

        std::string bytes;
        FileUtils::ReadError error;
        // The result, the reason and the bytes must tell the same story: success leaves the reason
        // empty, and a refusal leaves the bytes empty, with no partial contents.
        EXPECT_EQ(FileUtils::readRegularFile(path, 10, bytes, error), c.reason == nullptr);
        EXPECT_EQ(error.reason, c.reason ? c.reason : "");
        EXPECT_EQ(bytes, c.reason ? "" : "ok");

        // Capturing starts after the direct read, so only the two stream openings are counted.
        LogCapture log;
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(files->openPackageStream(path, 10) != nullptr, c.reason == nullptr);
        }
        // A refusal is logged once however often it is asked; a missing
        // file is the look-up's to report.
        bool logged = c.reason && error.error != ENOENT;
        EXPECT_EQ(log.lines().size(), logged ? 1u : 0u);
    }
}

TEST_F(FileUtilsTest, WritablePathOverrideEndsWithSlashAndIsCreatedOnFirstUse) {
    const std::string target = dir / "save/deep";
    // The target is given without a slash and its parent "save" does not exist either. The first
    // getWritablePath call adds the slash and creates both levels.
    files->setWritablePath(target);
    EXPECT_FALSE(files->isDirectoryExist(target)) << "created on use, not on set";
    EXPECT_EQ(files->getWritablePath(), target + "/");
    EXPECT_TRUE(files->isDirectoryExist(target));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsTheDataHome) {
    struct Case {
        const char* label;
        std::optional<std::string> dataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"data home set", dir / "xdg", dir / "xdg/brasslo/"},
        {"data home with slash", dir / "xdg2/", dir / "xdg2/brasslo/"},
        {"data home unset", std::nullopt, dir / "home/.local/share/brasslo/"},
        {"relative data home is ignored", "relative", dir / "home/.local/share/brasslo/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedEnv home("HOME", dir / "home");
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        // The instance from SetUp was made under the old environment. A new one is made in each
        // case after both variables are set, so nothing worked out earlier can carry over.
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected);
        EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(c.expected));
    }
}

TEST_F(FileUtilsTest, CreateDirectoryMakesEveryParent) {
    EXPECT_TRUE(files->createDirectory(dir / "x/y/z"));
    EXPECT_TRUE(files->isDirectoryExist(dir / "x/y/z"));
    EXPECT_TRUE(files->createDirectory(dir / "x/y/z")) << "an existing directory is fine";

    writeFile(dir / "plain", "x");
    LogCapture log;
    // Three different refusals, each with its own log line: a parent that is a file, a target that
    // is a file, and an empty path. A file already at the target does not count as success the way
    // an existing directory does.
    EXPECT_FALSE(files->createDirectory(dir / "plain/below"));
    EXPECT_FALSE(files->createDirectory(dir / "plain"));
    EXPECT_FALSE(files->createDirectory(""));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(FileUtilsTest, WritingReplacesTheTargetAndLeavesNoTemporaryBehind) {
    const std::string target = dir / "out/file.txt";
    ASSERT_TRUE(files->createDirectory(dir / "out"));
    // The longer text goes first on purpose: writing the shorter one over it without replacing the
    // file would leave the tail of the first behind.
    ASSERT_TRUE(files->writeStringToFile("first, and longer than the second", target));
    ASSERT_TRUE(files->writeStringToFile("second", target));
    EXPECT_EQ(readFile(target), "second");
    ASSERT_TRUE(files->writeDataToFile({0x00, 0xff, 0x10}, target));
    EXPECT_EQ(readFile(target), std::string("\0\xff\x10", 3));
    // Empty contents are a valid write: the file stays and becomes empty.
    ASSERT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(readFile(target), "");
    // The whole directory is listed, so a temporary left by any of the four writes would show up
    // under whatever name it had.
    EXPECT_EQ(dir.list("out"), std::set<std::string>{"file.txt"});
}

TEST_F(FileUtilsTest, AFailedWriteReportsFalseAndKeepsWhatWasThere) {
    // "taken" is a directory with a file inside, so the check at the end can tell that a failed
    // write neither replaced it nor emptied it.
    ASSERT_TRUE(files->createDirectory(dir / "out/taken"));
    writeFile(dir / "out/taken/inner", "keep");

    struct Case {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"missing directory", dir / "nowhere/file.txt"},
        {"target is a directory", dir / "out/taken"},
        {"path names a directory", dir / "out/"},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(files->writeStringToFile("data", c.path));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(dir.list("out"), std::set<std::string>{"taken"}) << "no temporary left behind";
    EXPECT_EQ(readFile(dir / "out/taken/inner"), "keep");
}

TEST_F(FileUtilsTest, RemoveFileRemovesFilesOnly) {
    writeFile(dir / "gone.txt", "x");
    ASSERT_TRUE(files->createDirectory(dir / "stays"));
    EXPECT_TRUE(files->removeFile(dir / "gone.txt"));
    EXPECT_FALSE(files->isFileExist(dir / "gone.txt"));

    LogCapture log;
    EXPECT_FALSE(files->removeFile(dir / "gone.txt"));
    EXPECT_FALSE(files->removeFile(dir / "stays"));
    EXPECT_TRUE(files->isDirectoryExist(dir / "stays"));
    // One line for the file already gone and one for the directory; the successful removal came
    // before the capture began.
    EXPECT_EQ(log.lines().size(), 2u);
}

// What a killed run left: judged by the file's time against both clocks, so
// a time of day set forward while another run writes its temporary does not
// make that temporary look abandoned.
TEST_F(FileUtilsTest, StaleFilesAreJudgedByBothClocksAndTheProcessStart) {
    using namespace std::chrono;
    const auto written = fs::file_time_type::clock::now() - hours(2);
    writeFile(dir / "left.tmp", "x");
    fs::last_write_time(dir / "left.tmp", written);
    // File times and the system clock may count from different origins, so the file's age is
    // measured on its own clock and then subtracted from the system time. The result is the moment
    // of writing as the system clock would give it.
    const system_clock::time_point at =
        system_clock::now() -
        duration_cast<system_clock::duration>(fs::file_time_type::clock::now() - written);
    // Any reading will do, as the cases only use the difference between two steady times.
    const steady_clock::time_point steady = steady_clock::now();
    // The clocks are the time of day now and at the start, then the steady clock now and at the
    // start. With a limit of 10 minutes, the second case has 1 second before the start plus 11
    // steady minutes, so the file goes. The third has 1 second plus 2 steady seconds and is kept,
    // though the time of day claims an hour. A file written after the start is kept at any age,
    // and so is one that the present time of day puts in the future.
    struct Case {
        const char* name;
        FileUtils::AgeClocks clocks;
        bool removed;
    } cases[] = {
        {"written long before the start", {at + hours(1), at + minutes(59), steady, steady}, true},
        {"written just before the start, the process running for long",
         {at + minutes(11), at + seconds(1), steady + minutes(11), steady},
         true},
        // The other run wrote it a second before this one started; since
        // then the time of day was set an hour forward.
        {"the time of day set forward since the start",
         {at + hours(1), at + seconds(1), steady + seconds(2), steady},
         false},
        {"written since the start",
         {at + hours(1), at - seconds(1), steady + hours(1), steady},
         false},
        {"the time of day set back", {at - hours(1), at + minutes(20), steady, steady}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto isOurs = [](const std::string& name) { return name == "left.tmp"; };
        EXPECT_EQ(FileUtils::removeStaleFiles(dir.path(), isOurs, minutes(10), c.clocks),
                  c.removed ? 1 : 0);
        EXPECT_EQ(fs::exists(dir / "left.tmp"), !c.removed);
        // The next case needs the file again, with its old time: a newly written file would carry
        // the present time and no longer match the moment the clocks are built around.
        if (c.removed) {
            writeFile(dir / "left.tmp", "x");
            fs::last_write_time(dir / "left.tmp", written);
        }
    }
}

// Nothing is removed through a link: not in a folder reached through one,
// and not a file a link of our name points to.
TEST_F(FileUtilsTest, StaleFilesAreNeverRemovedThroughALink) {
    using namespace std::chrono;
    // An hour is well past the limit of 10 minutes, so age alone would not spare these files.
    const auto old = fs::file_time_type::clock::now() - hours(1);
    writeFile(dir / "real/a.tmp", "x");
    writeFile(dir / "real/target", "x");
    fs::last_write_time(dir / "real/a.tmp", old);
    fs::last_write_time(dir / "real/target", old);
    fs::create_directory_symlink(dir / "real", dir / "linked");
    fs::create_symlink(dir / "real/target", dir / "real/b.tmp");
    auto isOurs = [](const std::string& name) { return name.ends_with(".tmp"); };
    // The linked folder is tried first, while a.tmp is still there to be removed. In the other
    // order a result of 0 would prove nothing.
    EXPECT_EQ(FileUtils::removeStaleFiles(dir / "linked", isOurs, minutes(10)), 0);
    EXPECT_TRUE(fs::exists(dir / "real/a.tmp"));
    // Both names end in ".tmp", but only the regular file counts: the link b.tmp stays, and so
    // does the file it points to.
    EXPECT_EQ(FileUtils::removeStaleFiles(dir / "real", isOurs, minutes(10)), 1);
    EXPECT_FALSE(fs::exists(dir / "real/a.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "real/b.tmp"));
    EXPECT_TRUE(fs::exists(dir / "real/target"));
}

}  // namespace
}  // namespace engine::testing
