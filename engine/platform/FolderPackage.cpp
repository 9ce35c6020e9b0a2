/*
 * Reads real files for a folder package, whole, by their first bytes or as a stream. Both ways go
 * through openRegular, which checks kind and size on the opened descriptor and hands that
 * descriptor over. readRegularFile then loops over it and closes it, while openStream gives it to
 * a FileStream that closes it when destroyed. ReadError carries errno when a system call failed
 * and 0 when the file itself was refused.
 */
#include "engine/platform/FolderPackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Report.h"

namespace engine {

namespace {

// An open descriptor on a regular file of at most `maxBytes`, or -1.
// `size` is its size.
int openRegular(const std::string& path, uint64_t maxBytes, ReadError& error, bool reported,
                uint64_t& size) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = {errno, std::strerror(errno)};
        return -1;
    }
    struct stat info {};
    // The error is filled in before the close below, since close may overwrite errno. Every
    // refusal falls through to that close, so a result of -1 leaves no descriptor open.
    if (::fstat(fd, &info) != 0) {
        error = {errno, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        error = {0, "not a regular file"};
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = {0, "larger than " + std::to_string(maxBytes) + " bytes"};
    } else {
        // Reads from a regular file never block; the flag only matters for
        // what was refused above.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        size = static_cast<uint64_t>(info.st_size);
        if (reported && hasReportSinks())
            report("file", {{"path", path}, {"bytes", static_cast<int64_t>(info.st_size)}});
        return fd;
    }
    ::close(fd);
    return -1;
}

// Owns the descriptor it is given, so copying is forbidden: a second owner would close the same
// number again. The size is the one measured at opening and does not follow a file that grows
// later.
class FileStream : public PackageStream {
  public:
    FileStream(int fd, uint64_t size) : fd_(fd), size_(static_cast<int64_t>(size)) {}
    ~FileStream() override { ::close(fd_); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int64_t getSize() const override { return size_; }
    int64_t read(void* into, size_t bytes) override {
        for (;;) {
            // A signal may interrupt the call before anything is read; that is retried, not
            // returned as -1.
            ssize_t n = ::read(fd_, into, bytes);
            if (n >= 0 || errno != EINTR)
                return n < 0 ? -1 : static_cast<int64_t>(n);
        }
    }
    int64_t seek(int64_t offset, int whence) override {
        off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
        return at < 0 ? -1 : static_cast<int64_t>(at);
    }

  private:
    int fd_;
    int64_t size_;
};

}  // namespace

bool readRegularFile(const std::string& path, uint64_t maxBytes, std::string& out, ReadError& error,
                     const ReadOptions& options) {
    out.clear();
    uint64_t size = 0;
    int fd = openRegular(path, maxBytes, error, options.reported, size);
    if (fd < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        size_t want = sizeof buffer;
        if (options.firstBytes > 0) {
            if (out.size() >= options.firstBytes) {
                ::close(fd);
                return true;
            }
            // With firstBytes at 100000, the first pass asks for 65536 bytes and the next for at
            // most 34464, so out never passes the count asked for.
            want = std::min(want, options.firstBytes - out.size());
        }
        ssize_t n = ::read(fd, buffer, want);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            // A file that grows while it is read is still held to the limit.
            if (out.size() > maxBytes) {
                error = {0, "larger than " + std::to_string(maxBytes) + " bytes"};
                break;
            }
        } else if (n == 0) {
            ::close(fd);
            // The end of the file is a success even when it comes before firstBytes: out then
            // holds the shorter file.
            return true;
        } else if (errno != EINTR) {
            error = {errno, std::strerror(errno)};
            break;
        }
    }
    ::close(fd);
    // Drops what was already appended, so a failed read never hands out part of a file.
    out.clear();
    return false;
}

bool FolderPackage::isFile(const std::string& name) {
    // Taking an error_code keeps a failed query from throwing; it then counts as false.
    std::error_code ec;
    return std::filesystem::is_regular_file(getRoot() + name, ec);
}

bool FolderPackage::isDirectory(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_directory(getRoot() + name, ec);
}

bool FolderPackage::read(const std::string& name, uint64_t maxBytes, std::string& out,
                         ReadError& error, const ReadOptions& options) {
    return readRegularFile(getRoot() + name, maxBytes, out, error, options);
}

std::unique_ptr<PackageStream> FolderPackage::openStream(const std::string& name, uint64_t maxBytes,
                                                         ReadError& error) {
    uint64_t size = 0;
    int fd = openRegular(getRoot() + name, maxBytes, error, true, size);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FileStream>(fd, size);
}

}  // namespace engine
