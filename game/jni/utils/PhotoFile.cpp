#include "jni/utils/PhotoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if !defined(__GLIBC__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

namespace photofile {

namespace fs = std::filesystem;

namespace {

// The start of every temporary's name; nothing of the player's starts so.
constexpr const char* kTemporaryPrefix = ".brasslo-photo-";

// Pushes what the system holds of the file (or directory) to the disk.
bool flushToDisk(const fs::path& path) {
    // Read-only is enough for fsync, and it lets the same function open a directory, which cannot
    // be opened for writing.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The `n`-th name the photo may take: the wanted one, then name-2.ext, ...
fs::path candidateName(const fs::path& wanted, int n) {
    if (n == 1)
        return wanted;
    return wanted.parent_path() /
           (wanted.stem().string() + "-" + std::to_string(n) + wanted.extension().string());
}

constexpr int kMostCandidates = 999;

// How one naming attempt went.
enum class Naming { Named, Taken, Unsupported, Failed };

// A failed attempt, by its errno: the name taken, the way not offered here
// (one of `unsupported`), or a real failure.
Naming failedAttempt(std::initializer_list<int> unsupported) {
    if (errno == EEXIST)
        return Naming::Taken;
    for (int error : unsupported) {
        if (errno == error)
            return Naming::Unsupported;
    }
    return Naming::Failed;
}

// A rename that fails when the name is taken, as one step.
Naming renameWithoutReplacing(const NamingCalls& calls, const fs::path& from, const fs::path& to) {
    if (!calls.renameWithoutReplacing)
        return Naming::Unsupported;
    if (calls.renameWithoutReplacing(from.c_str(), to.c_str()) == 0)
        return Naming::Named;
    // An old kernel, or a file system that cannot promise it.
    return failedAttempt({EINVAL, ENOSYS, ENOTSUP, EOPNOTSUPP, EPERM});
}

// A second name for the file, which fails when the name is taken; the
// temporary name is then let go.
Naming linkWithoutReplacing(const NamingCalls& calls, const fs::path& from, const fs::path& to) {
    if (!calls.link)
        return Naming::Unsupported;
    if (calls.link(from.c_str(), to.c_str()) != 0) {
        // A file system without hard links (the FAT of a memory card).
        return failedAttempt({EPERM, ENOTSUP, EOPNOTSUPP, EMLINK, ENOSYS});
    }
    ::unlink(from.c_str());
    return Naming::Named;
}

// The file as it now is on disk; false when it cannot be read.
bool readBack(const std::string& path, std::string& bytes) {
    engine::FileUtils::ReadError error;
    return !path.empty() &&
           engine::FileUtils::readRegularFile(path, engine::FileUtils::kMaxReadBytes, bytes, error);
}

bool writeWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Where neither is offered: the name taken by creating the file, which
// fails when it exists, and the photo copied into it. Until the copy is
// whole and on the disk the name holds a part of it; a copy that fails is
// removed again (the name was ours alone: nobody else could create it).
Naming copyToNewName(const NamingCalls&, const fs::path& from, const fs::path& to) {
    std::string bytes;
    struct stat info {};
    if (!readBack(from.string(), bytes) || ::stat(from.c_str(), &info) != 0)
        return Naming::Failed;
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    info.st_mode & 0777);
    if (fd < 0)
        return failedAttempt({});
    bool ok = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    ok = ::close(fd) == 0 && ok;
    std::string copied;
    ok = ok && readBack(to.string(), copied) && copied == bytes;
    if (!ok) {
        ::unlink(to.c_str());
        errno = writeError != 0 ? writeError : EIO;
        return Naming::Failed;
    }
    ::unlink(from.c_str());
    return Naming::Named;
}

}  // namespace

bool isWholePicture(const std::string& path, int width, int height) {
    std::string bytes;
    if (!readBack(path, bytes))
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::optional<engine::ImageHeader> header = engine::readImageHeader(data, bytes.size());
    return header && engine::isImageFileComplete(data, bytes.size()) &&
           (width <= 0 || header->width == static_cast<uint32_t>(width)) &&
           (height <= 0 || header->height == static_cast<uint32_t>(height));
}

bool isPhotoOf(const std::string& path, const engine::Image& image) {
    // The file should hold exactly what the encoder gave: compared byte for
    // byte, which a decode would not do better.
    if (const std::vector<uint8_t>* encoded = image.getEncoding(path, true)) {
        std::string bytes;
        return readBack(path, bytes) && bytes.size() == encoded->size() &&
               std::memcmp(bytes.data(), encoded->data(), bytes.size()) == 0;
    }
    return isWholePicture(path, image.getWidth(), image.getHeight());
}

std::string createTemporary(const std::string& target, std::string& error) {
    fs::path wanted(target);
    std::string extension = wanted.extension().string();
    std::string pattern =
        (wanted.parent_path() / (std::string(kTemporaryPrefix) + "XXXXXX" + extension)).string();
    int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        error = "cannot make a temporary file beside " + target + ": " + std::strerror(errno);
        return "";
    }
    ::close(fd);
    return pattern;
}

bool isTemporaryName(const std::string& name) {
    const size_t prefix = std::strlen(kTemporaryPrefix);
    constexpr size_t kUnique = 6;  // what mkstemps puts in place of XXXXXX
    if (name.size() <= prefix + kUnique || name.compare(0, prefix, kTemporaryPrefix) != 0 ||
        !std::all_of(name.begin() + prefix, name.begin() + prefix + kUnique,
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return false;
    // A picture's extension, then nothing, or what the atomic write of the
    // temporary leaves beside it (".tmp-" and six more).
    std::string rest = name.substr(prefix + kUnique);
    if (engine::FileUtils::isWriteTemporary(rest))
        rest.erase(rest.rfind(".tmp-"));
    const bool onlyLetters =
        std::all_of(rest.begin() + (rest.empty() ? 0 : 1), rest.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    return !rest.empty() && rest[0] == '.' && onlyLetters && engine::imageFormatOfPath(rest);
}

NamingCalls NamingCalls::ofTheSystem() {
    NamingCalls calls;
    calls.link = ::link;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    calls.renameWithoutReplacing = [](const char* from, const char* to) {
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    };
#elif !defined(__GLIBC__)
    // Android's C library has renameat2 from API level 30 on, older ones
    // lack the symbol: looked up as the library loads, so one build runs on
    // both. RENAME_NOREPLACE is 1 in every kernel's ABI.
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto found = reinterpret_cast<RenameAt2>(::dlsym(RTLD_DEFAULT, "renameat2"));
    if (found) {
        calls.renameWithoutReplacing = [](const char* from, const char* to) {
            return found(AT_FDCWD, from, AT_FDCWD, to, 1u);
        };
    }
#endif
    return calls;
}

std::string publish(const std::string& temporary, const std::string& target, std::string& error,
                    const NamingCalls& calls) {
    using Attempt = Naming (*)(const NamingCalls&, const fs::path&, const fs::path&);
    const Attempt ways[] = {renameWithoutReplacing, linkWithoutReplacing, copyToNewName};
    size_t way = 0;
    for (int n = 1; n <= kMostCandidates;) {
        fs::path candidate = candidateName(target, n);
        errno = 0;
        switch (ways[way](calls, temporary, candidate)) {
            case Naming::Named:
                return candidate.string();
            case Naming::Taken:
                ++n;
                break;
            case Naming::Unsupported:
                // The same name again, the next way.
                if (++way == std::size(ways)) {
                    error = "cannot name the photo " + candidate.string();
                    return "";
                }
                break;
            case Naming::Failed:
                error = "cannot name the photo " + candidate.string() + ": " + std::strerror(errno);
                return "";
        }
    }
    error = "no free name for " + target;
    return "";
}

int removeStaleTemporaries(const std::string& folder) {
    return engine::FileUtils::removeStaleFiles(folder, isTemporaryName, kStaleAfter);
}

std::string write(const engine::Image& image, const std::string& path, std::string& error,
                  const NamingCalls& calls) {
    if (image.isEmpty()) {
        error = "the photo has no pixels";
        return "";
    }
    std::string temporary = createTemporary(path, error);
    if (temporary.empty())
        return "";
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        error = why;
        fs::remove(temporary, ec);
        return std::string();
    };
    if (!image.saveToFile(temporary, true))
        return fail("cannot write " + temporary);
    if (!flushToDisk(temporary))
        return fail("cannot flush " + temporary + ": " + std::strerror(errno));
    if (!isPhotoOf(temporary, image))
        return fail(temporary + " does not read back as the photo");
    std::string named = publish(temporary, path, error, calls);
    if (named.empty())
        return fail(error);
    // The new name itself lives in the folder; make it last too.
    flushToDisk(fs::path(named).parent_path());
    return named;
}

}  // namespace photofile
