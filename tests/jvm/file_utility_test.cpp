// ZuFileUtility on a private temporary directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "jni/ZuFileUtility.h"

namespace fs = std::filesystem;

namespace {

// Runs the ZuFileUtility calls on real files and checks what they leave behind with
// std::filesystem and plain system calls, so the utility is not judged by its own answers. The
// path-text tests need no disk and stand outside the fixture; the others build small trees with
// write() and path() under root, which SetUp creates under a fresh name and TearDown removes. Some
// tests change state of the whole process, such as the file mask or the descriptor limit, and put
// it back, because later tests in the same run share it.
class FileUtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer; pattern holds
        // the real directory name only after the call, and root is copied from it then.
        std::string pattern = (fs::temp_directory_path() / "brasslo-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::setLogToStderr(false);
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
        engine::setLogToStderr(true);
    }
    // Trailing slashes in name survive, which the link tests rely on, and an empty name gives root
    // with a slash at its end.
    std::string path(const std::string& name) const { return (root / name).string(); }
    // Missing parents are made first, so write("tree/sub/b.txt") also creates tree and tree/sub.
    // The stream is a temporary: it is closed, and the text is in the file, by the end of the
    // statement.
    void write(const std::string& name, const std::string& text = "x") const {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    fs::path root;
};

TEST(FileDirectory, CutsAtTheLastSlashFromIndexTwoOn) {
    // In "a/b" the last slash is at index 1, so the text comes back whole; in "ab/c" it is at 2
    // and "ab" remains. In "/abc/" it is the one at 4, which leaves "/abc".
    const std::pair<std::string, std::string> table[] = {
        {"", ""},          {"name.jpg", "name.jpg"}, {"/name.jpg", "/name.jpg"},
        {"a/b", "a/b"},    {"ab/c", "ab"},           {"/sd/Brasslo/1.jpg", "/sd/Brasslo"},
        {"/abc/", "/abc"},
    };
    for (const auto& [input, expected] : table)
        EXPECT_EQ(ZuFileUtility::getFileDirectory(input), expected) << input;
}

TEST(FilePath, JoinsWithExactlyOneSlash) {
    struct Case {
        const char* dir;
        const char* name;
        const char* expected;
    };
    const Case table[] = {
        {"/sd", "a.jpg", "/sd/a.jpg"},
        {"/sd/", "a.jpg", "/sd/a.jpg"},
        {"", "a.jpg", "/a.jpg"},
    };
    for (const Case& c : table) {
        char out[64] = "garbage";
        ZuFileUtility::get_file_path(c.dir, c.name, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.dir;
    }
}

TEST(FilePath, APathThatDoesNotFitLeavesTheBufferEmpty) {
    engine::setLogToStderr(false);
    // The joined path has 8 + 1 + 11 = 20 characters and needs 21 bytes with its NUL. An empty
    // result is expected rather than the first 7 characters, which would name some other path.
    char out[8] = "garbage";
    ZuFileUtility::get_file_path("/storage", "picture.jpg", out, sizeof out);
    EXPECT_STREQ(out, "");
    engine::setLogToStderr(true);
}

TEST_F(FileUtilityTest, QueriesAndCreationOnFilesDirectoriesAndLinks) {
    write("file.txt");
    fs::create_directory(root / "dir");
    // The link leads to a directory, so a query that followed it would answer true for is_dir.
    fs::create_symlink(root / "dir", root / "link");
    struct Case {
        std::string name;
        bool isDir;
        bool isFile;
        bool exists;
    };
    const Case table[] = {
        {"file.txt", false, true, true},    {"dir", true, false, true},
        {"link", false, false, true},   // the link itself, not its target
        {"link/", false, false, true},  // still the link, though the system would follow it
        {"link//", false, false, true},     {"dir/", true, false, true},
        {"file.txt/", false, false, false},  // a file is no directory
        {"missing", false, false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZuFileUtility::is_dir(path(c.name).c_str()), c.isDir);
        EXPECT_EQ(ZuFileUtility::is_file(path(c.name).c_str()), c.isFile);
        EXPECT_EQ(ZuFileUtility::isFileExist(path(c.name)), c.exists);
    }
    EXPECT_FALSE(ZuFileUtility::isFileExist(""));
    EXPECT_FALSE(ZuFileUtility::createFile(""));
    EXPECT_FALSE(ZuFileUtility::is_dir(nullptr));
}

TEST_F(FileUtilityTest, CreateFileCreatesOrEmpties) {
    write("full.txt", "content");
    EXPECT_TRUE(ZuFileUtility::createFile(path("full.txt")));
    EXPECT_EQ(fs::file_size(root / "full.txt"), 0u);
    EXPECT_TRUE(ZuFileUtility::createFile(path("new.txt")));
    EXPECT_TRUE(fs::exists(root / "new.txt"));
    EXPECT_FALSE(ZuFileUtility::createFile(path("no/such/dir.txt")));
}

TEST_F(FileUtilityTest, CreateDirectoryGivesItsModeWhateverTheMaskAndAcceptsAnExistingOne) {
    ASSERT_EQ(ZuFileUtility::folderMode(), 0755u) << "on the desktop";
    // A plain mkdir with 0755 would give 0700 under mask 077, but 0755 under 022 and 0, so the
    // first round is the one that shows the mask being overcome.
    for (mode_t mask : {mode_t{077}, mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        mode_t previous = ::umask(mask);
        std::string folder = path("Brasslo-" + std::to_string(mask));
        EXPECT_TRUE(ZuFileUtility::createDirectory(folder.c_str()));
        // umask cannot be read without being set, so this one call puts the old mask back and
        // returns the one createDirectory left in force.
        EXPECT_EQ(::umask(previous), mask) << "the caller's mask is left alone";
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0755u);
    }
    // An existing folder is taken as it is.
    fs::create_directory(root / "Brasslo");
    fs::permissions(root / "Brasslo", fs::perms::owner_all);
    EXPECT_TRUE(ZuFileUtility::createDirectory(path("Brasslo").c_str()));
    EXPECT_EQ(fs::status(root / "Brasslo").permissions(), fs::perms::owner_all);

    write("plain");
    EXPECT_FALSE(ZuFileUtility::createDirectory(path("plain").c_str()));
    EXPECT_FALSE(ZuFileUtility::createDirectory(path("no/parent").c_str()));
    EXPECT_FALSE(ZuFileUtility::createDirectory(nullptr));
}

TEST_F(FileUtilityTest, CreateDirectoryNeverWidensTheMaskOfFilesOtherThreadsMake) {
    // A mask cleared for the whole process, however briefly, would give a
    // file another thread makes meanwhile every right.
    mode_t previous = ::umask(022);
    std::atomic<bool> done{false};
    std::atomic<int> widened{0};
    // Under mask 022 a file asked for with 0666 gets 0644; had the mask been cleared at that
    // moment it would get 0666, and the test with 022 would count it.
    std::thread maker([&] {
        std::string file = path("other.txt");
        while (!done) {
            // O_EXCL and the unlink at the end of the round make this a new file each time, as a
            // mode is applied only when the file is created.
            int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            struct stat status {};
            if (fd >= 0 && ::fstat(fd, &status) == 0 && (status.st_mode & 022) != 0)
                ++widened;
            if (fd >= 0)
                ::close(fd);
            ::unlink(file.c_str());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        std::string folder = path("many/" + std::to_string(i));
        fs::create_directories(root / "many");
        ZuFileUtility::createDirectory(folder.c_str());
    }
    // The maker loops until it sees this, so it must come before the join; the mask is restored
    // only after the thread has stopped using it.
    done = true;
    maker.join();
    ::umask(previous);
    EXPECT_EQ(widened, 0);
}

TEST_F(FileUtilityTest, RemoveDirEmptiesADirectoryAndKeepsIt) {
    write("tree/a.txt");
    write("tree/sub/b.txt");
    write("tree/sub/deeper/c.txt");
    fs::create_directory(root / "tree/empty");
    EXPECT_TRUE(ZuFileUtility::removeDir(path("tree")));
    EXPECT_TRUE(fs::is_directory(root / "tree"));
    EXPECT_TRUE(fs::is_empty(root / "tree"));
}

TEST_F(FileUtilityTest, RemoveDirRemovesAPlainFile) {
    write("one.txt");
    EXPECT_TRUE(ZuFileUtility::removeDir(path("one.txt")));
    EXPECT_FALSE(fs::exists(root / "one.txt"));
    EXPECT_FALSE(ZuFileUtility::removeDir(path("one.txt")));
}

TEST_F(FileUtilityTest, RemoveDirNeverFollowsALinkOutOfTheTree) {
    write("outside/keep.txt");
    write("tree/a.txt");
    fs::create_directory_symlink(root / "outside", root / "tree/dirlink");
    fs::create_symlink(root / "outside/keep.txt", root / "tree/filelink");
    fs::create_symlink(root / "nowhere", root / "tree/dangling");
    EXPECT_TRUE(ZuFileUtility::removeDir(path("tree")));
    EXPECT_TRUE(fs::is_empty(root / "tree"));
    EXPECT_TRUE(fs::exists(root / "outside/keep.txt"));

    // A link given as the tree itself is removed as a name, also when a
    // trailing slash would make the system follow it.
    for (const char* given : {"treelink", "treelink/", "treelink//"}) {
        SCOPED_TRACE(given);
        fs::create_directory_symlink(root / "outside", root / "treelink");
        EXPECT_TRUE(ZuFileUtility::removeDir(path(given)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "treelink")));
        EXPECT_TRUE(fs::exists(root / "outside/keep.txt"));
    }
    // A real directory given so is emptied as usual.
    write("tree/again.txt");
    EXPECT_TRUE(ZuFileUtility::removeDir(path("tree/")));
    EXPECT_TRUE(fs::is_empty(root / "tree"));
}

TEST_F(FileUtilityTest, RemoveDirHandlesPathsLongerThanAnyPathBuffer) {
    // 24 levels of 200-character names: deeper than the 4096 bytes a path may
    // have, so the tree is built relative to directory descriptors.
    const std::string name(200, 'd');
    int fd = ::open(path("").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Each level adds 200 characters and a slash: 24 * 201 = 4824 bytes. The parent is closed as
    // soon as its child is open, so one descriptor is held between rounds.
    for (int level = 0; level < 24; ++level) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0700), 0);
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    int file = ::openat(fd, "leaf.txt", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    ::close(fd);
    EXPECT_TRUE(ZuFileUtility::removeDir(root.string()));
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(FileUtilityTest, RemoveDirReportsWhatItCouldNotRemove) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    write("tree/locked/inner.txt");
    // Without the write right the directory can be listed and entered, but inner.txt cannot be
    // unlinked, so locked and tree stay non-empty too.
    fs::permissions(root / "tree/locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(ZuFileUtility::removeDir(path("tree")));
    fs::permissions(root / "tree/locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(root / "tree/locked/inner.txt"));
}

TEST_F(FileUtilityTest, RemoveDirReportsWhatItSkippedWhenOutOfDescriptors) {
    // Every level being emptied holds one descriptor; with only a few left the
    // deep end of the tree is skipped, and that must not read as success.
    write("tree/1/2/3/4/5/6/7/8/leaf.txt");
    int openNow = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++openNow;
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit tight = previous;
    // The count includes the descriptor the iterator itself held, now closed. With 0 to 3 open it
    // is 5, the limit becomes 8, and 4 to 7 are free: four descriptors for a tree of nine nested
    // directories.
    tight.rlim_cur = static_cast<rlim_t>(openNow + 3);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The answer is kept and the limit lifted before any check, since the checks may need
    // descriptors of their own.
    bool removed = ZuFileUtility::removeDir(path("tree"));
    ::setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(fs::exists(root / "tree/1/2/3/4/5/6/7/8/leaf.txt"));
    EXPECT_TRUE(ZuFileUtility::removeDir(path("tree")));
    EXPECT_TRUE(fs::is_empty(root / "tree"));
}

TEST_F(FileUtilityTest, RemoveDirOnAMissingPathIsFalse) {
    EXPECT_FALSE(ZuFileUtility::removeDir(path("missing")));
    EXPECT_FALSE(ZuFileUtility::removeDir(""));
}

}  // namespace
