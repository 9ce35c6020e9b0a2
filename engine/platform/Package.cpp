/*
 * Opens a package from a path and holds what package kinds share: the name check, the "file"
 * event, the checked read of an archive entry and the in-memory stream. open chooses the kind by
 * what stat finds at the path. The default openStream reads the entry whole through the virtual
 * read and wraps the bytes in a MemoryStream, so seeking back costs nothing more than moving a
 * position.
 */
#include "engine/platform/Package.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Report.h"
#include "engine/platform/FolderPackage.h"
#ifdef BRASSLO_ZIP_PACKAGES
#include "engine/platform/ZipPackage.h"
#endif

namespace engine {

int64_t MemoryStream::read(void* into, size_t bytes) {
    // seek keeps position_ within the size, so the subtraction cannot wrap. At the end it gives 0,
    // which is also the result that marks the end.
    size_t count = std::min(bytes, bytes_.size() - position_);
    std::memcpy(into, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<int64_t>(count);
}

int64_t MemoryStream::seek(int64_t offset, int whence) {
    // An unknown whence gives a base of -1 and is refused below. The end itself is a valid target:
    // in 100 bytes at position 40, SEEK_CUR with 60 lands on 100, while 61 is refused.
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(position_)
                   : whence == SEEK_END ? static_cast<int64_t>(bytes_.size())
                                        : -1;
    if (base < 0)
        return -1;
    // In 64-bit arithmetic that cannot wrap: both are within the file's
    // size or the offset's own range.
    if ((offset > 0 && offset > static_cast<int64_t>(bytes_.size()) - base) ||
        (offset < 0 && -offset > base))
        return -1;
    position_ = static_cast<size_t>(base + offset);
    return static_cast<int64_t>(position_);
}

bool Package::isPlainName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find('/', start);
        std::string_view part(name.data() + start,
                              (end == std::string::npos ? name.size() : end) - start);
        // The empty part covers more than "a//b": "/a" has an empty first part and "a/" an empty
        // last one, so absolute names and trailing slashes are refused here too.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void Package::reportOpened(const std::string& name, uint64_t bytes, bool reported) const {
    if (reported && hasReportSinks())
        report("file", {{"path", root_ + name}, {"bytes", bytes}});
}

std::unique_ptr<PackageStream> Package::openStream(const std::string& name, uint64_t maxBytes,
                                                   ReadError& error) {
    std::string bytes;
    if (!read(name, maxBytes, bytes, error, ReadOptions()))
        return nullptr;
    return std::make_unique<MemoryStream>(std::move(bytes));
}

bool Package::readClaimed(const std::string& name, uint64_t size, uint64_t maxBytes,
                          ReadSome readSome, void* context, std::string& out, ReadError& error,
                          const ReadOptions& options) const {
    out.clear();
    // An entry may say it holds terabytes.
    if (size > maxBytes) {
        error = {0, "larger than " + std::to_string(maxBytes) + " bytes"};
        return false;
    }
    reportOpened(name, size, options.reported);
    // For an entry of 100 bytes, a firstBytes of 32 wants 32 and skips the end check below; a
    // firstBytes of 200, or 0, wants all 100 and runs it.
    const uint64_t wanted =
        options.firstBytes > 0 && options.firstBytes < size ? options.firstBytes : size;
    out.resize(static_cast<size_t>(wanted));
    uint64_t got = 0;
    bool failed = false;
    while (got < wanted && !failed) {
        // readSome may give less than asked, so the loop continues from got. A 0 before wanted is
        // reached leaves got short, and the entry is refused as not holding its claim.
        int64_t n = readSome(context, out.data() + got, static_cast<size_t>(wanted - got));
        if (n == 0)
            break;
        failed = n < 0;
        got += failed ? 0 : static_cast<uint64_t>(n);
    }
    bool whole = !failed && got == wanted;
    if (whole && wanted == size) {
        // Past the claimed end there must be nothing; reading to the end is
        // also what makes an archive check its checksum.
        char more = 0;
        whole = readSome(context, &more, 1) == 0;
    }
    if (!whole) {
        error = {0, "the entry does not hold the " + std::to_string(size) + " bytes it claims"};
        out.clear();
    }
    return whole;
}

std::unique_ptr<Package> Package::open(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string full = ec ? path : absolute.lexically_normal().string();
    // Trailing slashes go so that exactly one can be added back: "/games/./demo/" becomes
    // "/games/demo" and then the root "/games/demo/". The size test keeps "/" itself, which is
    // used as the root unchanged below.
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    struct stat info {};
    if (::stat(full.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode))
        return std::make_unique<FolderPackage>(full == "/" ? full : full + "/");
    if (!S_ISREG(info.st_mode)) {
        error = "neither a folder nor an archive";
        return nullptr;
    }
#ifdef BRASSLO_ZIP_PACKAGES
    return ZipPackage::open(full, error);
#else
    error = "this build reads no archives; the package must be a folder";
    return nullptr;
#endif
}

}  // namespace engine
