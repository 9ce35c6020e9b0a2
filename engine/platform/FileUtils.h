// File look-up and plain file access for the engine and the game.
//
// Names the game asks for ("Sounds/click.mp3") are found through an ordered
// list of search paths; a relative search path lives under the resource root
// (the package's root), an absolute one stands as it is. With no search path
// set, the resource root itself is searched. The writable directory holds
// what the game saves (the key-value store, pictures).
//
// The package (Package.h) is a folder or an archive: every read of the
// game's files goes through it, found by the full path, which starts with
// the package's root. An absolute path outside the package is a file of the
// disk, read by the same rules as a folder's.
//
// Read queries (isFileExist, fullPathForFilename, getStringFromFile,
// getDataFromFile, isDirectoryExist) resolve a relative name through the
// search paths and take an absolute one as it is. Write operations
// (writeStringToFile, writeDataToFile, removeFile, createDirectory) take the
// path as given and are always the disk's: nothing is written into a
// package. Nothing here throws: failures give empty or false results and
// one log line.
//
// Reading opens regular files only, and only up to a size limit: a FIFO, a
// device or a directory put where a file should be is refused instead of
// hanging the game or reading forever. Every file opened for reading is
// reported (engine/base/Report.h) as "file" with its `path` and `bytes`, so a
// trace shows what a run read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FolderPackage.h"
#include "engine/platform/Package.h"

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();
    // Forgets every setting (tests, shut-down). The next getInstance() starts afresh.
    static void destroyInstance();

    // The package is the folder at `path`. Empty means the process's working
    // directory; a relative one is taken from it now.
    void setResourceRoot(const std::string& path);
    // Any package (Package::open's, the APK's assets); null is the working
    // directory's folder. Set before frames run: the picture decoders read
    // through it on their own threads.
    void setPackage(std::unique_ptr<Package> package);
    // The package's root, ending with '/': every full path of its files
    // starts with it.
    const std::string& getResourceRoot() const { return package_->getRoot(); }

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Resolved against the resource root, each ending with '/', in search order.
    std::vector<std::string> getSearchPaths() const;

    // Quiet: asking whether something exists is not a failure.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    // The first existing match in search order, or "" (logged once per name).
    std::string fullPathForFilename(const std::string& name);

    // Ends with '/'. The default is $XDG_DATA_HOME/brasslo/ or
    // $HOME/.local/share/brasslo/; the directory is created on first use.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // The most a package file read through here may hold (64 MiB): larger
    // ones are refused, not cut short.
    static constexpr uint64_t kMaxReadBytes = 64ull << 20;

    // Empty on failure (one log line).
    std::string getStringFromFile(const std::string& name);
    std::vector<uint8_t> getDataFromFile(const std::string& name);

    using ReadError = engine::ReadError;
    using ReadOptions = engine::ReadOptions;
    // The file at `fullPath` (as the look-up gives it) read through the
    // package that holds it, or the disk's for an absolute path outside it,
    // within kMaxReadBytes. Quiet; safe on any thread while the package is
    // not changed.
    bool readPackageFile(const std::string& fullPath, std::string& out, ReadError& error,
                         const ReadOptions& options = ReadOptions());
    // The same for readers that stream (the font, music). Null otherwise,
    // logged once per path (a sound that is played often is also refused
    // often); quiet for a missing file, which the look-up reports.
    std::unique_ptr<PackageStream> openPackageStream(const std::string& fullPath,
                                                     uint64_t maxBytes = kMaxReadBytes);
    // Reads all of `path` (taken as given, a file of the disk: the settings,
    // a script) when it is a regular file of at most `maxBytes`. The open does
    // not block, and the checks are made on the opened file, so nothing can
    // be swapped in between. Quiet: the caller decides what a failure means.
    static bool readRegularFile(const std::string& path, uint64_t maxBytes, std::string& out,
                                ReadError& error, const ReadOptions& options) {
        return engine::readRegularFile(path, maxBytes, out, error, options);
    }
    static bool readRegularFile(const std::string& path, uint64_t maxBytes, std::string& out,
                                ReadError& error) {
        return engine::readRegularFile(path, maxBytes, out, error, ReadOptions());
    }

    // Atomic: the data goes to a temporary file beside the target, is flushed
    // to the disk and then renamed over the target, so a crash leaves either
    // the old file or the new one, never a part of either.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);

    bool removeFile(const std::string& fullPath);
    // With every missing parent; true when the directory exists afterwards.
    bool createDirectory(const std::string& path);

    // Whether `name` (a file name, no folder) is one of the temporary files
    // the atomic writes above make beside their target: "TARGET.tmp-XXXXXX".
    static bool isWriteTemporary(const std::string& name);
    // What a file's age is judged by: the time of day, which its times are
    // in, and the steady clock, which no one sets, each now and as the
    // process started.
    struct AgeClocks {
        std::chrono::system_clock::time_point wallNow;
        std::chrono::system_clock::time_point wallAtStart;
        std::chrono::steady_clock::time_point steadyNow;
        std::chrono::steady_clock::time_point steadyAtStart;
        static AgeClocks ofThisProcess();
    };
    // Removes the regular files of our own user in `dir` whose names
    // `isOurs` accepts and that have not been written for `age`: what a
    // process killed mid-write left behind. `dir` itself must be a folder,
    // not a link to one (nothing is removed through a link), and no link in
    // it is followed. A file counts as left behind only when it was last
    // written before this process started and `age` ago by both clocks: a
    // time of day set forward since the start does not make the file another
    // run is writing look old (one set forward before it cannot be told from
    // the file's own time). Quiet; the number removed.
    static int removeStaleFiles(const std::string& dir,
                                const std::function<bool(const std::string&)>& isOurs,
                                std::chrono::seconds age,
                                const AgeClocks& clocks = AgeClocks::ofThisProcess());

  private:
    FileUtils();

    std::string resolveSearchPath(const std::string& path) const;
    // The package that holds `path`, with the name `path` has in it: the
    // package's own files under its root, every other path the disk's.
    Package& locate(const std::string& path, std::string& name) const;
    bool isFileAt(const std::string& path) const;
    bool isDirectoryAt(const std::string& path) const;
    // Empty when no candidate satisfies `accept`.
    template <typename Accept>
    std::string findFirst(const std::string& name, Accept accept) const;
    bool readFile(const std::string& name, std::string& out);
    bool writeAtomically(const char* bytes, size_t size, const std::string& fullPath);

    std::unique_ptr<Package> package_;
    // Paths as the system takes them: absolute ones, and relative ones from
    // the working directory.
    mutable FolderPackage disk_{""};
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool writablePathReady_ = false;
    std::set<std::string> reportedMissing_;
    std::set<std::string> reportedUnreadable_;
};

}  // namespace engine
