#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/FileUtils.h"

namespace engine::testing {
namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(dir.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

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
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, SearchPathsResolveAgainstTheResourceRoot) {
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{dir.path()})
        << "with no search path the resource root itself is searched";

    files->setSearchPaths({"assets", "/opt/pack/"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir / "assets/", "/opt/pack/"}));

    // A later change of root moves the relative paths with it.
    files->setResourceRoot("/pkg");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/pkg/assets/", "/opt/pack/"}));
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
    files->setSearchPaths({"a", ""});
    EXPECT_TRUE(files->isDirectoryExist(dir / "a"));
    EXPECT_TRUE(files->isDirectoryExist("a"));
    EXPECT_FALSE(files->isDirectoryExist("file.txt"));
    EXPECT_FALSE(files->isDirectoryExist(dir / "a/file.txt"));
    EXPECT_FALSE(files->isDirectoryExist(""));
    EXPECT_FALSE(files->isFileExist(dir / "a"));
}

TEST_F(FileUtilsTest, AMissingFileIsReportedOnceAndOnlyWhenItsPathIsWanted) {
    LogCapture log;
    EXPECT_FALSE(files->isFileExist("ghost.png"));
    EXPECT_TRUE(log.lines().empty()) << "an existence query is not a failure";

    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->getStringFromFile("ghost.png"), "");
    EXPECT_TRUE(files->getDataFromFile("ghost.png").empty());
    EXPECT_EQ(log.count("file not found: ghost.png"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, ReadsFilesByteForByte) {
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

TEST_F(FileUtilsTest, AnUnreadableFileGivesNothingAndOneLogLine) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    writeFile(dir / "locked.txt", "secret");
    ::chmod((dir / "locked.txt").c_str(), 0);
    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("locked.txt"), "");
    EXPECT_EQ(log.count("cannot read"), 1);
}

TEST_F(FileUtilsTest, WritablePathOverrideEndsWithSlashAndIsCreatedOnFirstUse) {
    const std::string target = dir / "save/deep";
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
    EXPECT_FALSE(files->createDirectory(dir / "plain/below"));
    EXPECT_FALSE(files->createDirectory(dir / "plain"));
    EXPECT_FALSE(files->createDirectory(""));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(FileUtilsTest, WritingReplacesTheTargetAndLeavesNoTemporaryBehind) {
    const std::string target = dir / "out/file.txt";
    ASSERT_TRUE(files->createDirectory(dir / "out"));
    ASSERT_TRUE(files->writeStringToFile("first, and longer than the second", target));
    ASSERT_TRUE(files->writeStringToFile("second", target));
    EXPECT_EQ(readFile(target), "second");
    ASSERT_TRUE(files->writeDataToFile({0x00, 0xff, 0x10}, target));
    EXPECT_EQ(readFile(target), std::string("\0\xff\x10", 3));
    ASSERT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(readFile(target), "");
    EXPECT_EQ(dir.list("out"), std::set<std::string>{"file.txt"});
}

TEST_F(FileUtilsTest, AFailedWriteReportsFalseAndKeepsWhatWasThere) {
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
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace engine::testing
