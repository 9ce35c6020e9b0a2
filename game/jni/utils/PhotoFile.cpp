#include "jni/utils/PhotoFile.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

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
Naming renameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef SYS_renameat2
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0)
        return Naming::Named;
    // An old kernel, or a file system that cannot promise it.
    return failedAttempt({EINVAL, ENOSYS, ENOTSUP, EPERM});
#else
    (void)from;
    (void)to;
    return Naming::Unsupported;
#endif
}

// A second name for the file, which fails when the name is taken; the
// temporary name is then let go.
Naming linkWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        // A file system without hard links (the FAT of a memory card).
        return failedAttempt({EPERM, ENOTSUP, EOPNOTSUPP, EMLINK});
    }
    ::unlink(from.c_str());
    return Naming::Named;
}

// Where neither is offered, the old way: a check, then a rename, with the
// gap between them that the others close.
Naming renameIfFree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        return Naming::Taken;
    return ::rename(from.c_str(), to.c_str()) == 0 ? Naming::Named : Naming::Failed;
}

// The file as it now is on disk; false when it cannot be read.
bool readBack(const std::string& path, std::string& bytes) {
    engine::FileUtils::ReadError error;
    return !path.empty() &&
           engine::FileUtils::readRegularFile(path, engine::FileUtils::kMaxReadBytes, bytes, error);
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
    return name.rfind(kTemporaryPrefix, 0) == 0;
}

std::string publish(const std::string& temporary, const std::string& target, std::string& error) {
    using Attempt = Naming (*)(const fs::path&, const fs::path&);
    const Attempt ways[] = {renameWithoutReplacing, linkWithoutReplacing, renameIfFree};
    size_t way = 0;
    for (int n = 1; n <= kMostCandidates;) {
        fs::path candidate = candidateName(target, n);
        switch (ways[way](temporary, candidate)) {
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

std::string write(const engine::Image& image, const std::string& path, std::string& error) {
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
    std::string named = publish(temporary, path, error);
    if (named.empty())
        return fail(error);
    // The new name itself lives in the folder; make it last too.
    flushToDisk(fs::path(named).parent_path());
    return named;
}

}  // namespace photofile
