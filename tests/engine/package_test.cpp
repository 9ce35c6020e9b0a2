// The package's kinds side by side on one tree of files: the folder, the .zip
// of it, and the files SDL opens by name (the APK's assets on a phone, the
// folder here). Then archives no honest packer writes, and the look-up
// through FileUtils from a zip as from the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ReportCapture.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FolderPackage.h"
#include "engine/platform/Package.h"
#include "engine/platform/sdl/PackageRWops.h"
#include "engine/platform/sdl/SdlAssetPackage.h"

namespace engine::testing {
namespace {

// Bytes of every value, so a read that drops, doubles or moves one shows.
std::string binary(size_t size, uint32_t seed) {
    // A linear congruential generator: the uint32_t product and sum wrap modulo 2^32, so the same
    // size and seed give the same bytes on each run and platform.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly; the
        // lowest one merely alternates. From seed 1 the first state is 1015568748, whose top byte
        // is 60.
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Built on the first call and shared by reference from then on, so what the disk was given and
// what a test expects come from one list. No entry stands for a folder: "UI" and "UI/home" exist
// only through the names below them. The flag after the data asks for a deflated entry, so the zip
// holds both stored and deflated files.
const std::vector<ZipEntry>& tree() {
    static const std::vector<ZipEntry> files = {
        {"a.txt", "four"},
        {"empty.txt", ""},
        {"UI/home/play.png", "\x89PNG\r\n\x1a\n" + binary(3000, 1)},
        {"UI/fire.plist", std::string(2000, 'x') + "<plist/>", true},
        {"fonts/big.ttf", binary(300000, 2), true},
    };
    return files;
}

// The tree as a folder under `dir`/folder/ and as `dir`/package.zip.
void writeTree(const TempDir& dir) {
    for (const ZipEntry& entry : tree())
        writeFile(dir / ("folder/" + entry.name), entry.data);
    writeFile(dir / "package.zip", ZipWriter::write(tree()));
}

// Reports a failed open without ending the test, since a function that returns a value cannot use
// ASSERT_NE. The result may therefore be null, and a caller checks it before use.
std::unique_ptr<Package> openOrFail(const std::string& path) {
    std::string error;
    std::unique_ptr<Package> package = Package::open(path, error);
    EXPECT_NE(package, nullptr) << path << ": " << error;
    return package;
}

// One row of the parameter table: how to open a kind of package, and which expectations hold for
// it.
struct Kind {
    // Shown in failure messages through PrintTo, and turned into the suffix of the test's name.
    const char* name;
    // Expects writeTree to have filled the directory already.
    std::function<std::unique_ptr<Package>(const TempDir&)> open;
    // SDL opens a folder's name as a file on the desktop (fopen does), and
    // lists no folders anywhere: the rows about folders are not its.
    bool knowsFolders;
    // A folder takes names as the system does ("UI/../a.txt" is a.txt);
    // the archives refuse every name that is not plain.
    bool refusesOddNames;
};

// The two flags at the end of each row are knowsFolders and refusesOddNames, in that order.
const Kind kinds[] = {
    {"folder", [](const TempDir& dir) { return openOrFail(dir / "folder"); }, true, false},
    {"zip", [](const TempDir& dir) { return openOrFail(dir / "package.zip"); }, true, true},
    {"SDL assets",
     [](const TempDir& dir) -> std::unique_ptr<Package> {
         // Constructed directly, because Package::open on the same path is what the first row
         // does, and gives the folder kind.
         return std::make_unique<sdl::SdlAssetPackage>(dir / "folder/", dir / "folder/");
     },
     false, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Kind's namespace.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

// Runs each TEST_P once for each row of kinds. Every run has a fixture of its own, so the tree is
// written anew and no test sees another's files.
class PackageKinds : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        // The tree goes to disk first, since the openers look for what it writes.
        writeTree(dir);
        package = GetParam().open(dir);
        // A fatal failure in SetUp skips the test body, which is why the tests use package without
        // a check.
        ASSERT_NE(package, nullptr);
    }

    std::string contentsOf(const std::string& name) const {
        for (const ZipEntry& entry : tree()) {
            if (entry.name == name)
                return entry.data;
        }
        // An unknown name fails the test by itself. The empty string alone could pass for the
        // contents of an empty file.
        ADD_FAILURE() << "no " << name << " in the tree";
        return "";
    }

    // Declared before package and so destroyed after it: the package lets go of its files before
    // the directory object goes.
    TempDir dir;
    std::unique_ptr<Package> package;
};

TEST_P(PackageKinds, FindsAndReadsWhatTheTreeHolds) {
    enum What { File, Folder, Nothing, Odd };
    struct Case {
        const char* name;
        What what;
    };
    // "A.TXT" holds the look-up to exact case, and "UI/home/play.png/x" asks for something below a
    // file. The Odd rows are names that path clean-up could turn into a real entry, such as
    // "UI//home/play.png".
    const Case cases[] = {
        {"a.txt", File},
        {"empty.txt", File},
        {"UI/home/play.png", File},
        {"UI/fire.plist", File},
        {"fonts/big.ttf", File},
        {"UI", Folder},
        {"UI/home", Folder},
        {"missing.txt", Nothing},
        {"UI/home/missing.png", Nothing},
        {"A.TXT", Nothing},
        {"UI/home/play.png/x", Nothing},
        {"", Odd},  // a folder's own root
        {"../folder/a.txt", Odd},
        {"UI/../a.txt", Odd},
        {"./a.txt", Odd},
        {"UI//home/play.png", Odd},
        {"UI/home/", Odd},
        {"UI\\home\\play.png", Odd},
        {"/a.txt", Odd},
    };
    const Kind& kind = GetParam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The SDL kind skips the Folder rows and the folder kind skips the Odd ones; the zip runs
        // them all.
        if ((c.what == Folder && !kind.knowsFolders) || (c.what == Odd && !kind.refusesOddNames))
            continue;
        EXPECT_EQ(package->isFile(c.name), c.what == File);
        if (kind.knowsFolders) {
            EXPECT_EQ(package->isDirectory(c.name), c.what == Folder);
        }
        // Filled beforehand so that a failed read has to clear it. An untouched buffer would show
        // up below as "left over" instead of "".
        std::string bytes = "left over";
        ReadError error;
        EXPECT_EQ(package->read(c.name, FileUtils::kMaxReadBytes, bytes, error, ReadOptions()),
                  c.what == File);
        if (c.what == File) {
            EXPECT_EQ(bytes, contentsOf(c.name));
        } else {
            EXPECT_EQ(bytes, "");
            // Not there, which is no refusal: the archives say ENOENT, a
            // folder what the system says.
            if (c.what != Folder && kind.refusesOddNames) {
                // Reached for Nothing and Odd rows alike: a refused name gives the same code as a
                // missing one.
                EXPECT_EQ(error.error, ENOENT) << error.reason;
            } else if (c.what != Folder) {
                // Only Nothing rows get here. The system's code varies with the name: a path below
                // a file usually gives ENOTDIR, not ENOENT, so any code but zero will do.
                EXPECT_NE(error.error, 0) << error.reason;
            }
        }
    }
}

TEST_P(PackageKinds, ReadsAHeaderAloneAndHoldsTheWholeFileToTheLimit) {
    const std::string png = contentsOf("UI/home/play.png");
    std::string bytes;
    ReadError error;
    ReadOptions header;
    header.firstBytes = 24;
    ASSERT_TRUE(package->read("UI/home/play.png", 1 << 20, bytes, error, header)) << error.reason;
    EXPECT_EQ(bytes, png.substr(0, 24));
    header.firstBytes = 1 << 20;  // more than there is: all of it
    ASSERT_TRUE(package->read("UI/home/play.png", 1 << 20, bytes, error, header));
    EXPECT_EQ(bytes, png);

    // Refused whole, not cut short, even for a header alone.
    const uint64_t limit = png.size() - 1;
    // The picture is 8 + 3000 = 3008 bytes and the limit 3007, one byte too few. The reason names
    // the limit, not the file's size.
    const std::string refused = "larger than " + std::to_string(limit) + " bytes";
    EXPECT_FALSE(package->read("UI/home/play.png", limit, bytes, error, header));
    EXPECT_EQ(error.reason, refused);
    EXPECT_EQ(bytes, "");
    // A stream is held to the limit when it is opened, before anything is read from it.
    EXPECT_EQ(package->openStream("UI/home/play.png", limit, error), nullptr);
    EXPECT_EQ(error.reason, refused);
}

TEST_P(PackageKinds, StreamsReadAndSeekAsTheFileIs) {
    const std::string font = contentsOf("fonts/big.ttf");
    ReadError error;
    // This file is deflated in the zip, so sizes and positions must be those of the unpacked
    // bytes, not of the archive.
    std::unique_ptr<PackageStream> stream =
        package->openStream("fonts/big.ttf", FileUtils::kMaxReadBytes, error);
    ASSERT_NE(stream, nullptr) << error.reason;
    EXPECT_EQ(stream->getSize(), static_cast<int64_t>(font.size()));

    char tail[16];
    // A seek returns the new position from the start: 300000 - 16 = 299984.
    EXPECT_EQ(stream->seek(-16, SEEK_END), static_cast<int64_t>(font.size() - 16));
    EXPECT_EQ(stream->read(tail, sizeof tail), 16);
    EXPECT_EQ(std::string(tail, 16), font.substr(font.size() - 16));
    // The end of the file is a read of 0 bytes, not an error.
    EXPECT_EQ(stream->read(tail, sizeof tail), 0) << "at the end";
    EXPECT_EQ(stream->seek(100, SEEK_SET), 100);
    // Counted from the current position: 100 - 50 = 50.
    EXPECT_EQ(stream->seek(-50, SEEK_CUR), 50);
    std::string all(font.size(), '\0');
    EXPECT_EQ(stream->seek(0, SEEK_SET), 0);
    size_t got = 0;
    // One read may give fewer bytes than asked for, so the loop goes on from where the last one
    // stopped. The assertion inside ends the test on 0 or a negative result, which would otherwise
    // loop for ever or wrap in the cast.
    while (got < all.size()) {
        int64_t n = stream->read(all.data() + got, all.size() - got);
        ASSERT_GT(n, 0);
        got += static_cast<size_t>(n);
    }
    EXPECT_EQ(all, font);
    // A position before the start is refused with -1.
    EXPECT_EQ(stream->seek(-1, SEEK_SET), -1);

    EXPECT_EQ(package->openStream("missing.txt", FileUtils::kMaxReadBytes, error), nullptr);
    EXPECT_EQ(error.error, ENOENT);
}

// A trace names each file a run read, under its full path, with its size:
// the whole file's size for a header read too.
TEST_P(PackageKinds, EveryFileOpenedIsReportedUnderItsFullPath) {
    ReportCapture reports({"file"});
    std::string bytes;
    ReadError error;
    ReadOptions header;
    header.firstBytes = 8;
    package->read("a.txt", 100, bytes, error, ReadOptions());
    package->read("UI/home/play.png", 1 << 20, bytes, error, header);
    package->read("missing.txt", 100, bytes, error, ReadOptions());
    package->read("fonts/big.ttf", 10, bytes, error, ReadOptions());  // refused
    ReadOptions quiet;
    quiet.reported = false;
    package->read("empty.txt", 100, bytes, error, quiet);
    // The stream is dropped at the end of this statement with nothing read from it, so it is the
    // opening that makes the report.
    EXPECT_NE(package->openStream("UI/fire.plist", 1 << 20, error), nullptr);
    const std::string root = package->getRoot();
    // Five reads and one stream leave three lines, in the order of the calls. The missing file,
    // the one over its limit and the quiet read leave none, and play.png shows 3008 although only
    // 8 bytes were asked for.
    EXPECT_EQ(reports.lines(),
              (std::vector<std::string>{root + "a.txt 4", root + "UI/home/play.png 3008",
                                        root + "UI/fire.plist " + std::to_string(2008)}));
}

// The picture decoders read the package on up to four threads at once.
TEST_P(PackageKinds, ReadsOnSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // One slot for each thread, so the counts need no lock. This holds for int elements, but would
    // not for a vector<bool>, whose elements share bytes.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while the thread runs. The rest is taken by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            ReadOptions quiet;
            quiet.reported = false;
            for (int round = 0; round < 20; ++round) {
                for (const ZipEntry& entry : tree()) {
                    std::string bytes;
                    ReadError error;
                    if (!package->read(entry.name, FileUtils::kMaxReadBytes, bytes, error, quiet) ||
                        bytes != entry.data)
                        ++wrong[t];
                }
            }
        });
    }
    // Joined before wrong is read, and before the vector goes: destroying a std::thread that is
    // still joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

INSTANTIATE_TEST_SUITE_P(Package, PackageKinds, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test's
                             // name, so "SDL assets" becomes "SDL_assets".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PackageNames, OnlyPlainRelativeNamesArePlain) {
    // Dots matter only when they make up a whole segment: "..a" and "a..b" are ordinary names.
    // Spaces and hyphens are allowed too.
    for (const char* name : {"a", "a.txt", "UI/home/play.png", "UI-fr/a b.png", "..a", "a..b/c"})
        EXPECT_TRUE(Package::isPlainName(name)) << name;
    for (const char* name : {"", "/", "/a", "a/", "a//b", ".", "..", "./a", "a/.", "a/./b", "../a",
                             "a/..", "a/../b", "a\\b", "\\a"})
        EXPECT_FALSE(Package::isPlainName(name)) << name;
    // The length is given because a string made from the bare literal would end at the zero byte:
    // 5 characters, the zero and 4 more make 10. C functions would take this name for "a.png".
    EXPECT_FALSE(Package::isPlainName(std::string("a.png\0.txt", 10)));
}

// What Package::open makes of what lies at a path: the archives no honest
// packer writes are refused whole, or read only as far as they are sound.
TEST(PackageOpen, RefusesWhatIsNoPackageWithItsReason) {
    const std::string sound = ZipWriter::write({{"a.txt", "four"}});
    struct Case {
        const char* label;
        // Puts something at the path, or leaves it empty, before Package::open is tried on it.
        std::function<void(const std::string& path)> make;
        const char* reason;  // a fragment; null: opened
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         nullptr},
        {"a zip", [&](const std::string& path) { writeFile(path, sound); }, nullptr},
        {"nothing there", [](const std::string&) {}, "No such file or directory"},
        {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
         "neither a folder nor an archive"},
        {"an empty file", [](const std::string& path) { writeFile(path, ""); }, "Not a zip"},
        {"garbage", [](const std::string& path) { writeFile(path, binary(5000, 3)); }, "Not a zip"},
        {"a zip cut short",
         [&](const std::string& path) { writeFile(path, sound.substr(0, sound.size() - 10)); },
         "Not a zip"},
        {"a zip whose end is cut off",
         [&](const std::string& path) {
             // A zip's directory lies at its end. The font's 300000 noisy bytes hardly deflate, so
             // the whole archive is far longer than 40000 bytes and the cut leaves no directory at
             // all.
             writeFile(path, ZipWriter::write(tree()).substr(0, 40000));
         },
         "Not a zip"},
        {"one name twice",
         [](const std::string& path) {
             writeFile(path, ZipWriter::write({{"a.txt", "one"}, {"a.txt", "two"}}));
         },
         "already exists"},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has a path of its own. All end in ".zip", the folder's too, so the kind has to
        // come from what lies there and not from the extension.
        const std::string path = dir / ("package" + std::to_string(n++) + ".zip");
        c.make(path);
        std::string error;
        std::unique_ptr<Package> package = Package::open(path, error);
        EXPECT_EQ(package != nullptr, c.reason == nullptr) << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        } else {
            // Folder and archive alike have their own path and a slash as root, so a full path is
            // the root with the name put straight after it.
            EXPECT_EQ(package->getRoot(), path + "/");
        }
    }
}

TEST(PackageOpen, AnArchiveNeverReachesOutsideItself) {
    TempDir dir;
    // Beside the archive, where a climbing name would land were it a path.
    writeFile(dir / "outside.txt", "the disk");
    // The archive sits one folder down, so "../outside.txt" taken from its own folder would land
    // on the real file. Odd entries do not stop the archive from opening; they just cannot be
    // reached.
    writeFile(dir / "packages/p.zip", ZipWriter::write({{"../outside.txt", "climbed"},
                                                        {"/outside.txt", "absolute"},
                                                        {"UI/../outside.txt", "climbed within"},
                                                        {"..\\outside.txt", "backslashed"},
                                                        {"./UI/a.png", "dotted"},
                                                        {"UI/a.png", "plain"}}));
    std::unique_ptr<Package> package = openOrFail(dir / "packages/p.zip");
    ASSERT_NE(package, nullptr);
    std::string bytes;
    ReadError error;
    // The entries' own odd names come first. Plain "outside.txt" is no entry's name, and would be
    // found only if a climbing name had been tidied into it or the disk had been asked.
    for (const char* name : {"../outside.txt", "/outside.txt", "UI/../outside.txt",
                             "..\\outside.txt", "./UI/a.png", "outside.txt", "..", "UI/.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(package->isFile(name));
        EXPECT_FALSE(package->isDirectory(name));
        EXPECT_FALSE(package->read(name, 100, bytes, error, ReadOptions()));
    }
    EXPECT_TRUE(package->read("UI/a.png", 100, bytes, error, ReadOptions()));
    // "plain" and not "dotted": the entry "./UI/a.png" must not be tidied into this name and stand
    // in for it.
    EXPECT_EQ(bytes, "plain");
    EXPECT_TRUE(package->isDirectory("UI"));
}

TEST(PackageOpen, AnEntryIsReadOnlyWhenItHoldsWhatItClaims) {
    const std::string text(100000, 'z');
    struct Case {
        const char* label;
        ZipEntry entry;
        const char* reason;  // a fragment
    };
    // After the name come the data, the deflate flag, the size claimed and the checksum claimed.
    // The last row leaves the size at nullopt so that only its checksum is wrong. 0xFFFFFFFE is
    // the largest plain 32-bit claim, as the zip format keeps 0xFFFFFFFF to mean that the size is
    // in a zip64 field.
    const Case cases[] = {
        // Deflated, a few hundred bytes say they are 4 GiB: refused before
        // anything is made for them.
        {"a claim of 4 GiB", {"big.bin", text, true, 0xFFFFFFFEu}, "larger than 67108864 bytes"},
        {"more than it claims", {"more.bin", text, true, 10u}, "does not hold the 10 bytes"},
        {"less than it claims", {"less.bin", "short", false, 5000u}, "inconsistent"},
        {"a checksum that does not match", {"crc.bin", text, true, std::nullopt, 1234u}, "CRC"},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / ("p" + std::to_string(n++) + ".zip");
        writeFile(path, ZipWriter::write({c.entry, {"fine.txt", "fine"}}));
        // The archive itself opens: a false claim counts against its entry when that is read, not
        // against the whole.
        std::unique_ptr<Package> package = openOrFail(path);
        ASSERT_NE(package, nullptr);
        std::string bytes = "left over";
        ReadError readError;
        EXPECT_FALSE(
            package->read(c.entry.name, FileUtils::kMaxReadBytes, bytes, readError, ReadOptions()));
        EXPECT_EQ(bytes, "");
        EXPECT_NE(readError.reason.find(c.reason), std::string::npos) << readError.reason;
        // The stream is refused at opening too, even for a wrong checksum, which can be known only
        // once the whole entry has been unpacked.
        EXPECT_EQ(package->openStream(c.entry.name, FileUtils::kMaxReadBytes, readError), nullptr);
        EXPECT_TRUE(package->read("fine.txt", 100, bytes, readError, ReadOptions()));
        EXPECT_EQ(bytes, "fine") << "the rest of the archive reads on";
    }
}

// The look-up through FileUtils: from the zip as from the folder, the same
// answers under each package's own root.
class LookUpFromAnArchive : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        for (const ZipEntry& entry : files)
            writeFile(dir / ("folder/" + entry.name), entry.data);
        writeFile(dir / "package.zip", ZipWriter::write(files));
        writeFile(dir / "disk.txt", "on the disk");
        // FileUtils is one shared instance, so any package or search paths set earlier are dropped
        // before this test's package goes in.
        FileUtils::destroyInstance();
        fileUtils = FileUtils::getInstance();
        fileUtils->setPackage(openOrFail(dir / GetParam()));
        // Read after setPackage, since the root is the package's.
        root = fileUtils->getResourceRoot();
    }
    // Runs before the fixture's members are destroyed, so the shared instance and its package are
    // gone before dir is.
    void TearDown() override { FileUtils::destroyInstance(); }

    // The SDL test takes the sound by its index, 3, so the order matters.
    const std::vector<ZipEntry> files = {
        {"UI/loadingbg.png", "plain"},
        {"UI-fr/loadingbg.png", "french"},
        {"UI/dialog/bg.png", "dialog"},
        {"Sounds/next.mp3", binary(4000, 4)},
    };
    TempDir dir;
    // Not owned: the instance belongs to FileUtils and is ended by destroyInstance.
    FileUtils* fileUtils = nullptr;
    std::string root;
};

TEST_P(LookUpFromAnArchive, FindsReadsAndReportsAsTheFolderDoes) {
    EXPECT_EQ(root, dir / GetParam() + "/");
    // Tried in this order, and "" is the package's root. So loadingbg.png comes from UI-fr
    // although UI has one too, dialog/bg.png falls through to UI, and Sounds/next.mp3 is found
    // only by the last.
    fileUtils->setSearchPaths({"UI-fr", "UI", ""});
    LogCapture log;
    ReportCapture reports({"file"});
    EXPECT_EQ(fileUtils->fullPathForFilename("loadingbg.png"), root + "UI-fr/loadingbg.png");
    EXPECT_EQ(fileUtils->fullPathForFilename("dialog/bg.png"), root + "UI/dialog/bg.png");
    EXPECT_EQ(fileUtils->fullPathForFilename("Sounds/next.mp3"), root + "Sounds/next.mp3");
    // A found path is found again as itself.
    EXPECT_EQ(fileUtils->fullPathForFilename(root + "UI/dialog/bg.png"), root + "UI/dialog/bg.png");
    EXPECT_TRUE(fileUtils->isDirectoryExist("dialog"));
    EXPECT_FALSE(fileUtils->isFileExist("dialog"));
    EXPECT_EQ(fileUtils->getStringFromFile("loadingbg.png"), "french");
    // A full path skips the search order: this gives UI's picture, where the bare name gave the
    // French one.
    EXPECT_EQ(fileUtils->getStringFromFile(root + "UI/loadingbg.png"), "plain");
    // A path outside the package is the disk's, whatever the package.
    EXPECT_EQ(fileUtils->getStringFromFile(dir / "disk.txt"), "on the disk");
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(fileUtils->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(fileUtils->getStringFromFile("ghost.png"), "");
    EXPECT_EQ(fileUtils->openPackageStream(root + "ghost.png"), nullptr);
    // Three misses in a row, but one line in the log.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found: ghost.png"});

    // Only the three reads that gave contents are reported. Look-ups, existence checks and misses
    // leave no line, and the file on the disk appears under its own path.
    EXPECT_EQ(reports.lines(),
              (std::vector<std::string>{root + "UI-fr/loadingbg.png 6", root + "UI/loadingbg.png 5",
                                        dir / "disk.txt 11"}));
}

TEST_P(LookUpFromAnArchive, SdlStreamsReadThePackagesFiles) {
    const std::string& sound = files[3].data;
    SDL_RWops* file = sdl::openPackageFile(root + "Sounds/next.mp3");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(SDL_RWsize(file), static_cast<Sint64>(sound.size()));
    EXPECT_EQ(SDL_RWseek(file, -100, RW_SEEK_END), static_cast<Sint64>(sound.size() - 100));
    std::string tail(100, '\0');
    // Objects of 40 bytes: two whole ones, the part one read but not counted.
    EXPECT_EQ(SDL_RWread(file, tail.data(), 40, 3), 2u);
    // The read asked for 3 * 40 = 120 bytes into a buffer of 100, which fits only because the seek
    // left exactly 100 to read. All of them arrive, though the count covers just 80.
    EXPECT_EQ(tail, sound.substr(sound.size() - 100));
    EXPECT_EQ(SDL_RWseek(file, 0, RW_SEEK_SET), 0);
    std::string all(sound.size(), '\0');
    EXPECT_EQ(SDL_RWread(file, all.data(), 1, all.size()), sound.size());
    EXPECT_EQ(all, sound);
    // Package files are read-only: a write takes no objects.
    EXPECT_EQ(SDL_RWwrite(file, "x", 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(file), 0);

    LogCapture log;
    EXPECT_EQ(sdl::openPackageFile(root + "Sounds/missing.mp3"), nullptr);
    EXPECT_EQ(sdl::openPackageFile(""), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "a missing file is the look-up's to say";
}

INSTANTIATE_TEST_SUITE_P(Package, LookUpFromAnArchive, ::testing::Values("folder", "package.zip"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Named by position, because the dot in "package.zip" is not allowed
                             // in a test's name. The folder has to stay first in Values.
                             return std::string(info.index == 0 ? "folder" : "zip");
                         });

}  // namespace
}  // namespace engine::testing
