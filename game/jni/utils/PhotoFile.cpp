#include "jni/utils/PhotoFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

namespace photofile {

namespace fs = std::filesystem;

namespace {

// Pushes what the system holds of the file (or directory) to the disk.
bool flushToDisk(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// `wanted`, or the first of name-2.ext, name-3.ext, ... that no file has.
fs::path freeName(const fs::path& wanted) {
    std::error_code ec;
    if (!fs::exists(wanted, ec))
        return wanted;
    for (int n = 2; n < 1000; ++n) {
        fs::path candidate =
            wanted.parent_path() /
            (wanted.stem().string() + "-" + std::to_string(n) + wanted.extension().string());
        if (!fs::exists(candidate, ec))
            return candidate;
    }
    return {};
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

std::string write(const engine::Image& image, const std::string& path, std::string& error) {
    if (image.isEmpty()) {
        error = "the photo has no pixels";
        return "";
    }
    fs::path target(path);
    // Hidden, and with the photo's extension, which picks the file format.
    fs::path temporary = target.parent_path() /
                         ("." + target.stem().string() + ".partial" + target.extension().string());
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        error = why;
        fs::remove(temporary, ec);
        return std::string();
    };
    if (!image.saveToFile(temporary.string(), true))
        return fail("cannot write " + temporary.string());
    if (!flushToDisk(temporary))
        return fail("cannot flush " + temporary.string() + ": " + std::strerror(errno));
    if (!isPhotoOf(temporary.string(), image))
        return fail(temporary.string() + " does not read back as the photo");
    fs::path named = freeName(target);
    if (named.empty())
        return fail("no free name for " + path);
    fs::rename(temporary, named, ec);
    if (ec)
        return fail("cannot name the photo " + named.string() + ": " + ec.message());
    // The new name itself lives in the folder; make it last too.
    flushToDisk(named.parent_path());
    return named.string();
}

}  // namespace photofile
