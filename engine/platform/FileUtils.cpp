/*
 * Turns file names into full paths, reads what they name and writes files so that a crash leaves
 * the old or the new content. A name is tried against each search path in order; the full path
 * found then goes through locate(), which picks the package when the path lies under the resource
 * root and the plain disk otherwise. Writes go straight to the file system, through a temporary
 * file beside the target. Leftover temporaries can be recognised by name and removed once old
 * enough. The singleton holds the package, search paths, writable path and the record of failures
 * already logged.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Report.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// What marks an atomic write's temporary file, before mkstemp's letters.
constexpr const char* kWriteTemporaryMark = ".tmp-";

// The slot is built on first use, so it does not depend on the initialisation order of other
// globals.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

// Uses the error_code overload, so a path that is missing or cannot be examined gives false
// instead of an exception.
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Tries XDG_DATA_HOME, then HOME, then the temporary directory; a relative value counts as unset.
// The result ends in a slash, so callers can append a file name directly.
std::string defaultWritablePath() {
    // An XDG base directory that is not absolute is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return withTrailingSlash(dataHome) + "brasslo/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return withTrailingSlash(home) + ".local/share/brasslo/";
    std::error_code ec;
    std::string temp = fs::temp_directory_path(ec).string();
    if (ec || temp.empty())
        temp = "/tmp";
    log("no home directory; saving under %s", temp.c_str());
    return withTrailingSlash(temp) + "brasslo/";
}

// Durability of the rename itself: without this a crash can bring the old
// directory entry back.
void syncDirectoryOf(const std::string& path) {
    // A bare file name has an empty parent, which stands for the working directory. Failure here
    // is ignored, since the rename has already taken effect.
    const std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils::FileUtils() {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    package_ = std::make_unique<FolderPackage>(ec ? std::string("./") : withTrailingSlash(cwd));
}

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new FileUtils());
    return slot.get();
}

// Pointers from getInstance() dangle after this. The next getInstance() builds a new object, with
// its root at the working directory and no search paths.
void FileUtils::destroyInstance() {
    instanceSlot().reset();
}

void FileUtils::setResourceRoot(const std::string& path) {
    // Held absolute, so a path found through it is final: a loader handed a
    // found path looks it up again and must find the same file, not the
    // root prefixed twice.
    std::error_code ec;
    // An empty path means the working directory. Normalising matters because locate() compares
    // text: "/game/./res/../img" is held as "/game/img/".
    fs::path root = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec)
        package_ = std::make_unique<FolderPackage>(path.empty() ? std::string("./")
                                                                : withTrailingSlash(path));
    else
        package_ =
            std::make_unique<FolderPackage>(withTrailingSlash(root.lexically_normal().string()));
}

void FileUtils::setPackage(std::unique_ptr<Package> package) {
    if (package)
        package_ = std::move(package);
    else
        setResourceRoot("");
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

// Relative search paths hang below the resource root. They are stored as given and joined only
// here, so a later change of root moves them with it.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolute(path))
        return withTrailingSlash(path);
    return withTrailingSlash(getResourceRoot() + path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::vector<std::string> resolved;
    // The root is searched implicitly only while the list is empty; once any path is added, the
    // root must be listed to be searched.
    if (searchPaths_.empty()) {
        resolved.push_back(getResourceRoot());
        return resolved;
    }
    resolved.reserve(searchPaths_.size());
    for (const std::string& path : searchPaths_)
        resolved.push_back(resolveSearchPath(path));
    return resolved;
}

// With the root "/game/", "/game/img/a.png" goes to the package as "img/a.png", while "/tmp/a.png"
// goes to the disk under its whole path. The root's closing slash keeps "/game2/a.png" from
// counting as inside it.
Package& FileUtils::locate(const std::string& path, std::string& name) const {
    const std::string& root = getResourceRoot();
    if (path.compare(0, root.size(), root) == 0) {
        name = path.substr(root.size());
        return *package_;
    }
    name = path;
    return disk_;
}

bool FileUtils::isFileAt(const std::string& path) const {
    std::string name;
    return locate(path, name).isFile(name);
}

bool FileUtils::isDirectoryAt(const std::string& path) const {
    std::string name;
    return locate(path, name).isDirectory(name);
}

// Returns the first candidate `accept` agrees to, or an empty string. An absolute name is tested
// as it stands and never joined to a search path.
template <typename Accept>
std::string FileUtils::findFirst(const std::string& name, Accept accept) const {
    if (name.empty())
        return {};
    if (isAbsolute(name))
        return accept(name) ? name : std::string();
    for (const std::string& dir : getSearchPaths()) {
        std::string candidate = dir + name;
        if (accept(candidate))
            return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !findFirst(name, [this](const std::string& path) { return isFileAt(path); }).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    return !findFirst(name, [this](const std::string& path) {
                return isDirectoryAt(path);
            }).empty();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    std::string found = findFirst(name, [this](const std::string& path) { return isFileAt(path); });
    // A game that asks for a missing picture every frame must not flood the log.
    if (found.empty() && reportedMissing_.insert(name).second)
        log("file not found: %s", name.c_str());
    return found;
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty())
        writablePath_ = defaultWritablePath();
    // The flag is set before the attempt, so the directory is created once per path setting and a
    // failure is not retried or logged on each call. The path is returned either way.
    if (!writablePathReady_) {
        writablePathReady_ = true;
        createDirectory(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path stays empty, which makes the next getWritablePath() choose the default again.
    // Clearing the flag has the new directory created at that call.
    writablePath_ = withTrailingSlash(path);
    writablePathReady_ = false;
}

bool FileUtils::readFile(const std::string& name, std::string& out) {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty())
        return false;
    ReadError error;
    if (readPackageFile(path, out, error))
        return true;
    log("cannot read %s: %s", path.c_str(), error.reason.c_str());
    return false;
}

// Expects a path already resolved: no search takes place, and nothing is logged here, so the
// caller reports `error`.
bool FileUtils::readPackageFile(const std::string& fullPath, std::string& out, ReadError& error,
                                const ReadOptions& options) {
    std::string name;
    Package& package = locate(fullPath, name);
    return package.read(name, kMaxReadBytes, out, error, options);
}

std::unique_ptr<PackageStream> FileUtils::openPackageStream(const std::string& fullPath,
                                                            uint64_t maxBytes) {
    std::string name;
    Package& package = locate(fullPath, name);
    ReadError error;
    // An empty path, as a failed look-up returns, gives null without touching the package or the
    // log. Other failures are logged once per path.
    std::unique_ptr<PackageStream> stream =
        fullPath.empty() ? nullptr : package.openStream(name, maxBytes, error);
    // A missing file was reported by the look-up that named it.
    if (!stream && !fullPath.empty() && error.error != ENOENT &&
        reportedUnreadable_.insert(fullPath).second)
        log("cannot read %s: %s", fullPath.c_str(), error.reason.c_str());
    return stream;
}

// A missing file and an empty one both give "", so callers that must tell them apart use
// readFile().
std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string text;
    readFile(name, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    std::string bytes;
    if (!readFile(name, bytes))
        return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The order carries the guarantee: write the temporary, flush it, close it, rename it over the
// target, then flush the directory. Until the rename the old file is untouched, and a failure at
// any step before it removes the temporary and returns false.
bool FileUtils::writeAtomically(const char* bytes, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        log("cannot write '%s': not a file path", fullPath.c_str());
        return false;
    }
    // The temporary sits beside the target because rename() cannot cross file systems.
    std::string temp = fullPath + kWriteTemporaryMark + "XXXXXX";
    // mkstemp overwrites the six X in place, so `temp` holds the real name afterwards. It creates
    // the file readable by its owner only, hence the fchmod below.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    const char* failedStep = nullptr;
    int error = 0;
    ::fchmod(fd, 0644);
    size_t written = 0;
    // write() may take fewer bytes than asked: if 4 of 10 are accepted, the next call starts at
    // offset 4 with 6 left.
    while (written < size) {
        ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as EIO; treating it as progress would
        // loop forever.
        if (n <= 0) {
            failedStep = "write";
            error = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Flushing before the rename keeps a crash from leaving the final name on a file whose bytes
    // never reached the disk.
    if (!failedStep && ::fsync(fd) != 0) {
        failedStep = "flush";
        error = errno;
    }
    // Closes even after an earlier failure so the descriptor is not leaked, but the first error is
    // the one kept for the log.
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        error = errno;
    }
    if (!failedStep && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        failedStep = "replace";
        error = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        log("cannot write %s (%s): %s", fullPath.c_str(), failedStep, std::strerror(error));
        return false;
    }
    syncDirectoryOf(fullPath);
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// A missing file counts as a failure and is logged, so true means this call removed something.
bool FileUtils::removeFile(const std::string& fullPath) {
    if (isDirectory(fullPath)) {
        log("cannot remove %s: is a directory", fullPath.c_str());
        return false;
    }
    if (::unlink(fullPath.c_str()) != 0) {
        log("cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::isWriteTemporary(const std::string& name) {
    // mkstemp's six letters and digits after the mark.
    const size_t mark = std::strlen(kWriteTemporaryMark);
    // Something must precede the mark, as writeAtomically refuses an empty file name.
    // "a.tmp-Ab12Cd" has 12 characters against 5 + 6, so it passes and the mark is looked for at
    // index 1; ".tmp-Ab12Cd" has 11 and fails.
    if (name.size() <= mark + 6)
        return false;
    size_t at = name.size() - 6 - mark;
    if (name.compare(at, mark, kWriteTemporaryMark) != 0)
        return false;
    return std::all_of(name.end() - 6, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

// As the library loads, before anything of the game runs.
const FileUtils::AgeClocks kAtStart = {
    std::chrono::system_clock::now(), std::chrono::system_clock::now(),
    std::chrono::steady_clock::now(), std::chrono::steady_clock::now()};

// Keeps the fraction of a second, so a file written just before the start is not confused with one
// written just after it.
std::chrono::system_clock::time_point writtenAt(const struct stat& info) {
    return std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

// Left alone for `age` by both clocks, and not written since the start.
bool isLeftBehind(const struct stat& info, std::chrono::seconds age,
                  const FileUtils::AgeClocks& clocks) {
    const auto written = writtenAt(info);
    // A file written since the process started may still be in use by it, so it stays whatever its
    // age.
    if (written >= clocks.wallAtStart)
        return false;
    const auto byTimeOfDay = clocks.wallNow - written;
    // Its age as the process started, and the steady time since.
    const auto bySteadyClock = (clocks.wallAtStart - written) +
                               std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   clocks.steadyNow - clocks.steadyAtStart);
    // Both ages must reach the limit, so a clock set forward does not age a file by itself. Take a
    // file 600 s old at the start, 60 s of running and a clock moved on by a day: the time of day
    // says 87060 s, the steady clock 660 s, and with a limit of 3600 s the file stays.
    return byTimeOfDay >= age && bySteadyClock >= age;
}

}  // namespace

// Copies the readings taken at load and refreshes only the two current ones.
FileUtils::AgeClocks FileUtils::AgeClocks::ofThisProcess() {
    AgeClocks clocks = kAtStart;
    clocks.wallNow = std::chrono::system_clock::now();
    clocks.steadyNow = std::chrono::steady_clock::now();
    return clocks;
}

// Returns how many files were removed, 0 also when the directory cannot be opened. Subdirectories
// are not entered. Entries are examined and unlinked relative to the open descriptor, so they stay
// in the directory opened here even if its path is renamed meanwhile.
int FileUtils::removeStaleFiles(const std::string& dir,
                                const std::function<bool(const std::string&)>& isOurs,
                                std::chrono::seconds age, const AgeClocks& clocks) {
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // On success the stream owns dirFd and closedir() closes it; only the failure branch closes it
    // by hand.
    DIR* entries = ::fdopendir(dirFd);
    if (!entries) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (dirent* entry = ::readdir(entries)) {
        std::string name = entry->d_name;
        struct stat info {};
        if (!isOurs(name) || ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only regular files of the effective user qualify; a symbolic link is examined itself,
        // not its target, and so is left alone. A failed unlink is skipped without a log line.
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            isLeftBehind(info, age, clocks) && ::unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(entries);
    return removed;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        log("cannot create a directory with an empty name");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the directory being there, not by `ec`, so one that already existed, or
    // that another process made meanwhile, counts.
    if (isDirectory(path))
        return true;
    log("cannot create directory %s: %s", path.c_str(),
        ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

}  // namespace engine
