#include "jni/ZuFileUtility.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "jni/AndroidLog.h"
#include "jni/HostPlatform.h"
#include "jni/utils/ZuSystemFunction.h"

namespace {

constexpr const char* logTag = "from jni";

// Empties the directory open on dirFd (and closes it). Works relative to
// directory descriptors, so neither the depth of the tree nor the length of
// its paths matters, and O_NOFOLLOW with AT_SYMLINK_NOFOLLOW keeps every step
// inside the tree: a link is removed as a name, never entered.
bool emptyDirectory(int dirFd) {
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool complete = true;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            // The end, or a listing cut short (an entry this program's types
            // cannot hold, as for a 32-bit build without large-file support):
            // what was not listed was not removed.
            if (errno != 0)
                complete = false;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat status {};
        if (::fstatat(dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            complete = false;
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            int childFd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0 || !emptyDirectory(childFd)) {
                complete = false;
                continue;
            }
            if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0)
                complete = false;
        } else if (::unlinkat(dirFd, name, 0) != 0) {
            complete = false;
        }
    }
    ::closedir(dir);
    return complete;
}

// The path with its trailing slashes cut ("/" stays "/"). With them the
// system resolves a link at the end of the path, so "dir/link/" would be
// answered, opened and emptied as whatever the link points to.
std::string withoutTrailingSlashes(const std::string& path) {
    size_t end = path.find_last_not_of('/');
    return end == std::string::npos ? path.substr(0, 1) : path.substr(0, end + 1);
}

// The status of the path itself, never of a link's target. "name/" still
// names only a directory (or a link, which is then what is described); a
// file given so is nothing, as the system has it.
bool statusOf(const std::string& path, struct stat& status) {
    std::string name = withoutTrailingSlashes(path);
    if (::lstat(name.c_str(), &status) != 0)
        return false;
    bool slashed = name.size() < path.size();
    return !slashed || S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode);
}

// Gives the directory just made its mode. Changing the process's mask for
// the mkdir instead would change it for every thread making files meanwhile.
// Through a descriptor of the directory itself, so a link put in its place
// is not followed.
bool setFolderMode(const char* path, mode_t mode) {
    int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

mode_t ZuFileUtility::folderMode() {
    return hostbridge::runsOnAndroid() ? 0777 : 0755;
}

bool ZuFileUtility::createDirectory(const char* path) {
    if (!path || !*path)
        return false;
    const mode_t mode = folderMode();
    if (::mkdir(path, mode) == 0) {
        if (!setFolderMode(path, mode))
            __android_log_print(ANDROID_LOG_ERROR, logTag, "cannot set the mode of %s: %s", path,
                                std::strerror(errno));
        return true;
    }
    int error = errno;
    struct stat status {};
    if (error == EEXIST && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return true;
    __android_log_print(ANDROID_LOG_ERROR, logTag, "cannot create the directory %s: %s", path,
                        std::strerror(error));
    return false;
}

std::string ZuFileUtility::getFileDirectory(std::string path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash < 2)
        return path;
    return path.substr(0, slash);
}

bool ZuFileUtility::isFileExist(std::string path) {
    if (path.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool ZuFileUtility::createFile(std::string path) {
    if (path.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

std::string ZuFileUtility::getStoragePath() {
    return ZuSystemFunction().getSdCardPath();
}

bool ZuFileUtility::removeDir(std::string path) {
    struct stat status {};
    if (path.empty() || !statusOf(path, status)) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "removeDir: cannot open %s", path.c_str());
        return false;
    }
    // Without its trailing slashes O_NOFOLLOW holds for the last name too.
    std::string name = withoutTrailingSlashes(path);
    if (!S_ISDIR(status.st_mode))
        return ::unlink(name.c_str()) == 0;
    int dirFd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "removeDir: cannot open %s", path.c_str());
        return false;
    }
    if (!emptyDirectory(dirFd)) {
        __android_log_print(ANDROID_LOG_ERROR, logTag, "removeDir: could not remove all of %s",
                            path.c_str());
        return false;
    }
    return true;
}

void ZuFileUtility::get_file_path(const char* dir, const char* name, char* out, size_t outSize) {
    if (!out || outSize == 0)
        return;
    std::string joined = dir ? dir : "";
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += name ? name : "";
    if (joined.size() >= outSize) {
        __android_log_print(ANDROID_LOG_ERROR, logTag,
                            "get_file_path: %s does not fit in %zu bytes", joined.c_str(), outSize);
        out[0] = '\0';
        return;
    }
    std::memcpy(out, joined.c_str(), joined.size() + 1);
}

bool ZuFileUtility::is_dir(const char* path) {
    struct stat status {};
    return path && *path && statusOf(path, status) && S_ISDIR(status.st_mode);
}

bool ZuFileUtility::is_file(const char* path) {
    struct stat status {};
    return path && *path && statusOf(path, status) && S_ISREG(status.st_mode);
}
