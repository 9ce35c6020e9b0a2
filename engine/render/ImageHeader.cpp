#include "engine/render/ImageHeader.h"

#include <cctype>
#include <cstring>

namespace engine {

namespace {

uint32_t bigEndian16(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 8) | p[1];
}

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The signature, then the first chunk, which must be IHDR: length 13, the
// type, width and height as 32-bit big-endian numbers.
std::optional<ImageHeader> readPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0)
        return std::nullopt;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, bigEndian32(data + 16), bigEndian32(data + 20)};
}

// Walks the segments after the start-of-image marker to the first
// start-of-frame, which holds precision, height and width.
std::optional<ImageHeader> readJpeg(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        // Markers that stand alone, without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // Image data or its end before any frame: no size to read.
        if (marker == 0xD9 || marker == 0xDA || marker == 0xD8)
            return std::nullopt;
        size_t length = bigEndian16(data + at + 2);
        if (length < 2)
            return std::nullopt;
        // Start-of-frame markers: C0 to CF, except C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic coding conditions).
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > size)
                return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, bigEndian16(data + at + 7),
                               bigEndian16(data + at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const uint8_t* data, size_t size) {
    if (!data)
        return std::nullopt;
    std::optional<ImageHeader> header = readPng(data, size);
    if (!header)
        header = readJpeg(data, size);
    // A height of 0 in a JPEG frame means "given later"; neither decoder takes it.
    if (header && (header->width == 0 || header->height == 0))
        return std::nullopt;
    return header;
}

bool isImageSizeAccepted(uint32_t width, uint32_t height) {
    return width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<uint64_t>(width) * height <= kMaxImagePixels;
}

}  // namespace engine

namespace engine {

std::optional<ImageHeader::Format> imageFormatOfPath(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png")
        return ImageHeader::Format::Png;
    if (extension == "jpg" || extension == "jpeg")
        return ImageHeader::Format::Jpeg;
    return std::nullopt;
}

bool isImageFileComplete(const uint8_t* data, size_t size) {
    std::optional<ImageHeader> header = readImageHeader(data, size);
    if (!header)
        return false;
    if (header->format == ImageHeader::Format::Png) {
        // Length, type, data, CRC: 12 bytes around each chunk's data.
        size_t at = 8;
        while (at + 12 <= size) {
            size_t length = bigEndian32(data + at);
            if (length > size - at - 12)
                return false;
            if (std::memcmp(data + at + 4, "IEND", 4) == 0)
                return true;
            at += 12 + length;
        }
        return false;
    }
    // The segments before the image data each within the file, then the
    // entropy-coded data, which ends at the end-of-image marker.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        size_t length = bigEndian16(data + at + 2);
        if (length < 2 || length > size - at - 2)
            return false;
        if (marker == 0xDA)
            return size >= at + 2 + length + 2 && data[size - 2] == 0xFF && data[size - 1] == 0xD9;
        at += 2 + length;
    }
    return false;
}

}  // namespace engine
