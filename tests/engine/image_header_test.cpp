// Pictures are measured by their header before they are decoded: one that
// claims more pixels than the engine accepts costs nothing but one log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "RenderTest.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureCache.h"

namespace engine::testing {
namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putChunk(std::string& png, const std::string& typeAndData) {
    put32(png, static_cast<uint32_t>(typeAndData.size() - 4));
    png += typeAndData;
    put32(png, crc32(typeAndData));
}

enum class PngColour : char { Grey = 0, Rgba = 6 };

// A PNG that stops after a well-formed header (its checksum right): all a
// decoder needs to believe the size and allocate for it.
std::string pngHeader(uint32_t width, uint32_t height, PngColour colour = PngColour::Rgba) {
    std::string chunk = "IHDR";
    put32(chunk, width);
    put32(chunk, height);
    chunk += std::string{'\x08', static_cast<char>(colour), 0, 0, 0};  // 8 bits a channel
    std::string out("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, chunk);
    return out;
}

// A whole grey PNG that any decoder reads, its pixels stored uncompressed:
// `width` + 1 bytes a row, at most 65535 in all.
std::string greyPng(uint32_t width, uint32_t height) {
    std::string rows;
    for (uint32_t y = 0; y < height; ++y)
        rows += '\0' + std::string(width, '\x80');  // filter "none", mid grey
    uint32_t a = 1, b = 0;
    for (unsigned char c : rows)
        a = (a + c) % 65521, b = (b + a) % 65521;
    std::string data = "IDAT";
    data += std::string("\x78\x01\x01", 3);  // zlib header, one final stored block
    uint32_t length = static_cast<uint32_t>(rows.size());
    data += static_cast<char>(length & 0xFF);
    data += static_cast<char>(length >> 8);
    data += static_cast<char>(~length & 0xFF);
    data += static_cast<char>((~length >> 8) & 0xFF);
    data += rows;
    put32(data, (b << 16) | a);

    std::string out = pngHeader(width, height, PngColour::Grey);
    putChunk(out, data);
    putChunk(out, "IEND");
    return out;
}

// A JPEG whose frame header follows an application segment, with a fill
// byte before the frame marker, as encoders write them.
std::string jpegHeader(uint32_t width, uint32_t height, uint8_t frameMarker = 0xC0) {
    std::string out("\xFF\xD8\xFF\xE0", 4);
    put16(out, 16);
    out += std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
    out += std::string("\xFF\xFF", 2);
    out += static_cast<char>(frameMarker);
    put16(out, 17);
    out += '\x08';
    put16(out, height);
    put16(out, width);
    out += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    out += std::string("\xFF\xD9", 2);
    return out;
}

std::optional<ImageHeader> header(const std::string& bytes) {
    return readImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ImageHeader, GivesTheSizeOfPngAndJpegAndNothingElse) {
    using Format = ImageHeader::Format;
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<Format> format;  // nullopt: no header
        uint32_t width = 0, height = 0;
    };
    std::string soiThenScan("\xFF\xD8\xFF\xDA\x00\x02", 6);
    std::string zeroHeight = jpegHeader(640, 0);
    const Case cases[] = {
        {"png", pngHeader(640, 480), Format::Png, 640, 480},
        {"huge png", pngHeader(60000, 60000), Format::Png, 60000, 60000},
        {"jpeg", jpegHeader(1027, 768), Format::Jpeg, 1027, 768},
        {"progressive jpeg", jpegHeader(300, 200, 0xC2), Format::Jpeg, 300, 200},
        {"png cut short", pngHeader(640, 480).substr(0, 20), std::nullopt},
        {"jpeg cut short", jpegHeader(640, 480).substr(0, 24), std::nullopt},
        {"jpeg without a frame", soiThenScan, std::nullopt},
        {"jpeg of height 0", zeroHeight, std::nullopt},
        {"png of width 0", pngHeader(0, 10), std::nullopt},
        {"bitmap", std::string("BM\x36\x00\x0c\x00\x00\x00", 8), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<ImageHeader> found = header(c.bytes);
        ASSERT_EQ(found.has_value(), c.format.has_value());
        if (!found)
            continue;
        EXPECT_EQ(found->format, *c.format);
        EXPECT_EQ(found->width, c.width);
        EXPECT_EQ(found->height, c.height);
    }
    EXPECT_FALSE(readImageHeader(nullptr, 10));
}

class PictureLimitTest : public RenderTest {};

TEST_F(PictureLimitTest, APictureClaimingTooManyPixelsIsRefusedBeforeItIsDecoded) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* logged;  // null: it loads
    };
    const std::string bitmap("BM\x36\x00\x0c\x00\x00\x00", 8);
    const Case cases[] = {
        {"as-wide-as-accepted.png", greyPng(16384, 1), nullptr},
        {"one-pixel-wider.png", greyPng(16385, 1), "claims 16385x1 pixels"},
        {"small-file-claiming-60000.png", pngHeader(60000, 60000), "claims 60000x60000 pixels"},
        {"jpeg-claiming-20000.jpg", jpegHeader(20000, 100), "claims 20000x100 pixels"},
        {"over-the-total.png", pngHeader(4097, 4096), "claims 4097x4096 pixels"},
        {"bitmap.png", bitmap, "is not a PNG or JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(dir / c.file, c.bytes);
        // Both ways in: a picture for the screen and one in memory.
        LogCapture log;
        Texture* texture = TextureCache::getInstance().getTextureForFile(c.file);
        Image* image = Image::create();
        bool decoded = image->initWithFile(c.file);
        EXPECT_EQ(texture != nullptr, c.logged == nullptr);
        EXPECT_EQ(decoded, c.logged == nullptr);
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 2) << (log.lines().empty() ? "" : log.lines()[0]);
            bool tooBig = std::string(c.logged).find("claims") == 0;
            EXPECT_EQ(log.count("accepts 16384 a side and 16777216 in all"), tooBig ? 2 : 0);
        } else {
            EXPECT_TRUE(log.lines().empty());
            EXPECT_EQ(image->getWidth(), 16384);
            EXPECT_EQ(image->getPixel(16383, 0).r, 0x80);
        }
        TextureCache::getInstance().removeAllTextures();
    }
}

}  // namespace
}  // namespace engine::testing
