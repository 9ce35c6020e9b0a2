// Pictures as plain RGBA pixels in memory: what a render target reads back,
// what text is rasterised into, and what is saved to disk. Reading and
// writing files goes through a pluggable codec (the SDL backend installs one);
// without it no file loads or saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// File formats for images: PNG and JPEG, chosen by the file's extension.
class ImageCodec {
  public:
    virtual ~ImageCodec() = default;
    // False when the file cannot be read as a picture.
    virtual bool decode(const std::string& path, Image& image) = 0;
    // `quality` applies to JPEG (1..100). False when nothing was written.
    virtual bool encode(const Image& image, const std::string& path, bool toRGB, int quality) = 0;
    // The file encode() would write, into `out` (the format from `path`'s
    // extension). False when the codec cannot, or not in memory.
    virtual bool encodeToMemory(const Image& image, const std::string& path, bool toRGB,
                                int quality, std::vector<uint8_t>& out) {
        (void)image, (void)path, (void)toRGB, (void)quality, (void)out;
        return false;
    }
};

class Image : public Ref {
  public:
    // An empty image (0 x 0).
    static Image* create();
    // Transparent black pixels.
    static Image* create(int width, int height);

    // Replaces the pixels; false (and empty) for a negative size or a pixel
    // array that does not match it. `rgba` holds width * height * 4 bytes,
    // top row first.
    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);
    bool initWithSize(int width, int height);
    // Resolved through FileUtils' search paths; false (one log line) when the
    // file is missing or not a picture.
    bool initWithFile(const std::string& file);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& getData() const { return pixels_; }
    // Pixels changed through it must be changed before the next save.
    std::vector<uint8_t>& getData() {
        forgetEncoding();
        return pixels_;
    }

    // Transparent black outside the image. y counts from the top row.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);
    void fill(const Color4B& color);

    // JPEG or PNG by the extension of `path` (taken as given); `toRGB` drops
    // the alpha channel. False (one log line) when nothing was written.
    // The same pixels saved again in the same format are not encoded again
    // (a photo goes to two files).
    bool saveToFile(const std::string& path, bool toRGB = false) const;
    // The bytes saveToFile(path, toRGB) writes, encoded once and kept until
    // the pixels change; null when the codec cannot encode into memory.
    const std::vector<uint8_t>* getEncoding(const std::string& path, bool toRGB) const;

    static void setCodec(std::shared_ptr<ImageCodec> codec);
    static ImageCodec* getCodec();

  private:
    Image() = default;
    void forgetEncoding() const { encodedAs_.clear(); }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    // The last encoding and what it was made as (format, channels, quality);
    // empty when there is none.
    mutable std::string encodedAs_;
    mutable std::vector<uint8_t> encoded_;
};

}  // namespace engine
