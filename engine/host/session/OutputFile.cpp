#include "engine/host/session/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

namespace engine {

namespace {

// The standard file streams open with a blocking open(), which on a FIFO
// waits for a reader forever; this one owns a descriptor opened without.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    ~DescriptorBuffer() override {
        sync();
        ::close(fd_);
    }

  protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    // Writes out what is buffered; a failed write drops it, so one bad
    // write does not grow the buffer forever.
    bool drain() {
        const char* at = pbase();
        const char* end = pptr();
        bool ok = true;
        while (at < end) {
            ssize_t n = ::write(fd_, at, static_cast<size_t>(end - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            at += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return ok;
    }

    int fd_;
    char buffer_[8192];
};

class DescriptorStream : public std::ostream {
  public:
    explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

  private:
    DescriptorBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::ostream> openOutputFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0644);
    if (fd < 0) {
        error = errno == ENXIO ? "a FIFO with no reader" : std::strerror(errno);
        return nullptr;
    }
    // Writes block as usual from here: a FIFO's reader sets the pace.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<DescriptorStream>(fd);
}

}  // namespace engine
