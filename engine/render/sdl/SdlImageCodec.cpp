/*
 * Moves pictures between PNG or JPEG files and pixels in memory. Reading goes through FileUtils,
 * then a check of the header, and only then SDL_image; writing encodes into a byte vector first
 * and hands the finished bytes to FileUtils. SdlImageCodec adds the conversion between SDL
 * surfaces and the packed RGBA pixels of Image. Functions that return a surface pass its ownership
 * to the caller.
 */
#include "engine/render/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageHeader.h"

namespace engine::sdl {

namespace {
// An SDL stream that appends what is written to a byte vector, so an encoder
// can write into memory.
SDL_RWops* memoryWriter(std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps a bare pointer, so the vector must outlive it.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Encoders only ever ask where they are.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        // Writing only appends, so the position is always the end. An offset of 0 from the current
        // place or from the end therefore gives the size, and any other seek fails.
        if (offset != 0 || whence == RW_SEEK_SET)
            return SDL_SetError("memory writer cannot seek");
        return static_cast<Sint64>(out->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // SDL passes an item size and an item count, as fwrite does: 4 items of 8 bytes append 32
        // bytes, and the return value is 4, not 32.
        out->insert(out->end(), bytes, bytes + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        // Only the stream is freed; the bytes stay with the caller.
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// The header of the picture in `bytes` when the engine decodes such a
// picture; nullopt with the reason in `error` otherwise.
std::optional<ImageHeader> acceptedHeader(const std::string& fullPath, const std::string& bytes,
                                          std::string& error) {
    std::optional<ImageHeader> header =
        readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!header) {
        error = "picture " + fullPath + " is not a PNG or JPEG file";
        return std::nullopt;
    }
    // Checked on the claimed size before anything is decoded, so a small file cannot make the
    // decoder allocate a huge picture.
    if (!isImageSizeAccepted(header->width, header->height)) {
        error = "picture " + fullPath + " claims " + std::to_string(header->width) + "x" +
                std::to_string(header->height) + " pixels; the engine accepts " +
                std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) +
                " in all";
        return std::nullopt;
    }
    return header;
}

// Enough of a file for its header: a PNG's is in its first 24 bytes, a
// JPEG's after the segments before its frame, which are small in pictures
// made for a game; a longer run of them is read whole.
constexpr size_t kHeaderBytes = 16 * 1024;

}  // namespace

std::optional<ImageHeader> measureSurface(const std::string& fullPath, std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    std::string bytes;
    FileUtils::ReadError readError;
    FileUtils::ReadOptions start;
    start.firstBytes = kHeaderBytes;
    if (!files->readPackageFile(fullPath, bytes, readError, start)) {
        error = "cannot read " + fullPath + ": " + readError.reason;
        return std::nullopt;
    }
    std::optional<ImageHeader> header =
        readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A full prefix without a header may just be cut too early. If a JPEG's frame starts 20 KB in,
    // the first 16384 bytes show no header and the file is read whole. A shorter result was
    // already the entire file, so reading again would not help.
    if (!header && bytes.size() == kHeaderBytes) {
        FileUtils::ReadOptions quiet;
        quiet.reported = false;  // the read above has said so
        if (!files->readPackageFile(fullPath, bytes, readError, quiet)) {
            error = "cannot read " + fullPath + ": " + readError.reason;
            return std::nullopt;
        }
    }
    // Parses whichever bytes were read last, so the error text and the size limits are the same as
    // for decoding.
    return acceptedHeader(fullPath, bytes, error);
}

SDL_Surface* decodeSurface(const std::string& fullPath, bool reported, std::string& error) {
    std::string bytes;
    FileUtils::ReadError readError;
    FileUtils::ReadOptions options;
    options.reported = reported;
    if (!FileUtils::getInstance()->readPackageFile(fullPath, bytes, readError, options)) {
        error = "cannot read " + fullPath + ": " + readError.reason;
        return nullptr;
    }
    std::optional<ImageHeader> header = acceptedHeader(fullPath, bytes, error);
    if (!header)
        return nullptr;
    // The stream reads `bytes` in place, so the string has to live until the decoder returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The decoder is chosen by the file's content, not its name: a PNG saved as .jpg still
    // decodes.
    const char* type = header->format == ImageHeader::Format::Png ? "PNG" : "JPG";
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds.
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!surface)
        error = "SDL_image: " + fullPath + ": " + IMG_GetError();
    return surface;
}

SDL_Surface* loadSurface(const std::string& fullPath) {
    std::string error;
    // The read is reported as a file event, which ties this function to the frame loop's thread;
    // other threads call decodeSurface with `reported` false.
    SDL_Surface* surface = decodeSurface(fullPath, true, error);
    if (!surface)
        log("%s", error.c_str());
    return surface;
}

namespace {

// The surface as a PNG or JPEG file in memory, by the extension of `path`;
// false, with one log line, otherwise.
bool encodeSurface(SDL_Surface* surface, const std::string& path, int jpegQuality,
                   std::vector<uint8_t>& bytes) {
    std::optional<ImageHeader::Format> format = imageFormatOfPath(path);
    if (!format) {
        log("Image: %s is neither .png nor .jpg", path.c_str());
        return false;
    }
    SDL_RWops* rw = memoryWriter(bytes);
    // Stays -1 when no stream could be made, so that case ends in the same log line as a failed
    // encode.
    int rc = -1;
    if (rw) {
        // Quality counts for JPEG only and is clamped to 1..100, so 0 becomes 1 and 150 becomes
        // 100. The 1 after `rw` closes the stream on either path.
        rc = *format == ImageHeader::Format::Jpeg
                 ? IMG_SaveJPG_RW(surface, rw, 1, std::clamp(jpegQuality, 1, 100))
                 : IMG_SavePNG_RW(surface, rw, 1);
    }
    if (rc != 0) {
        log("SDL_image: cannot encode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace

bool saveSurface(SDL_Surface* surface, const std::string& path, int jpegQuality) {
    std::vector<uint8_t> bytes;
    // The file is written only after the whole picture has been encoded, so a failed encode leaves
    // an existing file as it was.
    return encodeSurface(surface, path, jpegQuality, bytes) &&
           FileUtils::getInstance()->writeDataToFile(bytes, path);
}

bool SdlImageCodec::decode(const std::string& path, Image& image) {
    SDL_Surface* loaded = loadSurface(path);
    if (!loaded)
        return false;
    // RGBA32 means the bytes R, G, B, A in that order in memory on any byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one goes whether it succeeded or not.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("SDL: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    // Image takes packed rows, while the surface's pitch may include padding, hence one copy per
    // row.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<size_t>(y) * rgba->w * 4u],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    // The size is read before the surface that holds it is freed.
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return image.initWithPixels(w, h, std::move(pixels));
}

bool SdlImageCodec::encode(const Image& image, const std::string& path, bool toRGB, int quality) {
    std::vector<uint8_t> bytes;
    // As in saveSurface, a failed encode stops before any file is touched.
    return encodeToMemory(image, path, toRGB, quality, bytes) &&
           FileUtils::getInstance()->writeDataToFile(bytes, path);
}

bool SdlImageCodec::encodeToMemory(const Image& image, const std::string& path, bool toRGB,
                                   int quality, std::vector<uint8_t>& out) {
    std::optional<ImageHeader::Format> format = imageFormatOfPath(path);
    if (!format) {
        log("Image: %s is neither .png nor .jpg", path.c_str());
        return false;
    }
    // SDL only reads through the pointer here; the surface never outlives this call.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.getData().data()), image.getWidth(), image.getHeight(), 32,
        image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        log("SDL: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* toSave = rgba;
    // JPEG has no alpha channel, so it is converted even when the caller did not ask for RGB. A
    // PNG without toRGB is encoded from the image's own pixels with no copy.
    if (toRGB || *format == ImageHeader::Format::Jpeg) {
        toSave = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (!toSave) {
            log("SDL: %s", SDL_GetError());
            SDL_FreeSurface(rgba);
            return false;
        }
    }
    bool encoded = encodeSurface(toSave, path, quality, out);
    // Without a conversion both names mean the same surface, and freeing it through each would
    // free it twice.
    if (toSave != rgba)
        SDL_FreeSurface(toSave);
    // The pixels were lent by `image`, so this frees only the surface around them.
    SDL_FreeSurface(rgba);
    return encoded;
}

}  // namespace engine::sdl
