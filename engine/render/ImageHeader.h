// What a picture file says about itself before it is decoded: its format and
// its size in pixels. Decoders allocate what the header claims, so a small
// file can claim gigabytes; the loader reads the header first and refuses a
// picture larger than the engine accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The largest picture the engine decodes: 16384 pixels a side, and 16777216
// pixels in all (4096 x 4096, 64 MiB as RGBA), far above any picture of the
// game and any screen it runs on.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// The header of a PNG or JPEG file held in `data`; nullopt for anything else,
// or when the size it gives is zero or cut off.
std::optional<ImageHeader> readImageHeader(const uint8_t* data, size_t size);

// Whether a picture of this size may be decoded.
bool isImageSizeAccepted(uint32_t width, uint32_t height);

// The format a file of this name is written in: .png, or .jpg / .jpeg (in
// any case); nullopt for another extension.
std::optional<ImageHeader::Format> imageFormatOfPath(const std::string& path);

// Whether the PNG or JPEG file in `data` runs whole to its end, without
// decoding it: a PNG's chunks, each within the file, up to its IEND chunk; a
// JPEG's segments up to its image data and the end-of-image marker as its
// last bytes. A file cut short (a full disk) or not a picture fails.
bool isImageFileComplete(const uint8_t* data, size_t size);

}  // namespace engine
