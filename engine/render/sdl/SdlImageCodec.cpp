/*
 * Moves pictures between PNG or JPEG files and Image's tightly packed RGBA pixels. Reading takes
 * the whole file into memory, checks its header, and only then lets SDL_image decode it. Writing
 * encodes into a byte vector and hands the finished bytes to FileUtils in one piece. Each function
 * frees the surfaces it makes, except the one loadSurface() returns.
 */
#include "engine/render/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageHeader.h"

namespace engine::sdl {

namespace {
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "shots.v2/image" has no extension, while
    // "shots.v2/a.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    // Taken as unsigned char because tolower is undefined for negative values, which UTF-8 bytes
    // become where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// An SDL stream that appends what is written to a byte vector, so an encoder
// can write into memory.
SDL_RWops* memoryWriter(std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only a pointer is kept, so the vector must outlive the stream.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Encoders only ever ask where they are.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        // Writes only append, so the current position and the end are both the vector's size; a
        // zero offset from either one succeeds.
        if (offset != 0 || whence == RW_SEEK_SET)
            return SDL_SetError("memory writer cannot seek");
        return static_cast<Sint64>(out->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size * count);
        // SDL counts objects, not bytes: 3 objects of 4 bytes append 12 bytes and return 3.
        return count;
    };
    // Frees the stream alone; the bytes stay with the caller.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

SDL_Surface* loadSurface(const std::string& fullPath) {
    std::string bytes;
    FileUtils::ReadError error;
    if (!FileUtils::readRegularFile(fullPath, FileUtils::kMaxReadBytes, bytes, error)) {
        log("cannot read %s: %s", fullPath.c_str(), error.reason.c_str());
        return nullptr;
    }
    std::optional<ImageHeader> header =
        readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!header) {
        log("picture %s is not a PNG or JPEG file", fullPath.c_str());
        return nullptr;
    }
    // Checked on the header's claim, before the decoder allocates memory for that many pixels; a
    // small file can claim a huge picture.
    if (!isImageSizeAccepted(header->width, header->height)) {
        log("picture %s claims %ux%u pixels; the engine accepts %u a side and %llu in all",
            fullPath.c_str(), header->width, header->height, kMaxImageSide,
            static_cast<unsigned long long>(kMaxImagePixels));
        return nullptr;
    }
    // The stream reads straight from `bytes` without copying, so the string has to live until
    // decoding is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const char* type = header->format == ImageHeader::Format::Png ? "PNG" : "JPG";
    // The 1 makes SDL_image close the stream, on failure too, so it must not be closed again here.
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!surface)
        log("SDL_image: %s: %s", fullPath.c_str(), IMG_GetError());
    return surface;
}

bool saveSurface(SDL_Surface* surface, const std::string& path, int jpegQuality) {
    std::string ext = lowerExtension(path);
    bool jpeg = ext == "jpg" || ext == "jpeg";
    if (!jpeg && ext != "png") {
        log("Image: %s is neither .png nor .jpg", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    SDL_RWops* rw = memoryWriter(bytes);
    // Stays -1 when no stream could be made, which leads to the error path below.
    int rc = -1;
    if (rw) {
        // The quality is held to 1..100: 0 becomes 1 and 150 becomes 100. As in loading, the 1
        // closes the stream.
        rc = jpeg ? IMG_SaveJPG_RW(surface, rw, 1, std::clamp(jpegQuality, 1, 100))
                  : IMG_SavePNG_RW(surface, rw, 1);
    }
    if (rc != 0) {
        log("SDL_image: cannot encode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    // Reached only with a complete encoding, so a failed one leaves an existing file at `path`
    // alone.
    return FileUtils::getInstance()->writeDataToFile(bytes, path);
}

bool SdlImageCodec::decode(const std::string& path, Image& image) {
    SDL_Surface* loaded = loadSurface(path);
    if (!loaded)
        return false;
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, which is the layout Image
    // takes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("SDL: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: pitch can exceed w * 4. At a width of
    // 3, row 2 starts at byte 24 of `pixels` but at 2 * pitch in the surface.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<size_t>(y) * rgba->w * 4u],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4u);
    }
    SDL_UnlockSurface(rgba);
    // Read out before the surface is freed, as the return below still needs them.
    int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return image.initWithPixels(w, h, std::move(pixels));
}

bool SdlImageCodec::encode(const Image& image, const std::string& path, bool toRGB, int quality) {
    std::string ext = lowerExtension(path);
    bool jpeg = ext == "jpg" || ext == "jpeg";
    // saveSurface() checks the extension again; refusing here avoids the conversion first.
    if (!jpeg && ext != "png") {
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
    // JPEG has no alpha channel, so it goes through RGB24 whatever toRGB says; a PNG keeps its
    // alpha unless toRGB is set.
    if (toRGB || jpeg) {
        toSave = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        if (!toSave) {
            log("SDL: %s", SDL_GetError());
            SDL_FreeSurface(rgba);
            return false;
        }
    }
    bool saved = saveSurface(toSave, path, quality);
    // Without a conversion both pointers name the same surface, which must be freed only once.
    if (toSave != rgba)
        SDL_FreeSurface(toSave);
    SDL_FreeSurface(rgba);
    return saved;
}

}  // namespace engine::sdl
