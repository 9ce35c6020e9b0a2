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
    std::vector<uint8_t>& getData() { return pixels_; }

    // Transparent black outside the image. y counts from the top row.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);
    void fill(const Color4B& color);

    // JPEG or PNG by the extension of `path` (taken as given); `toRGB` drops
    // the alpha channel. False (one log line) when nothing was written.
    bool saveToFile(const std::string& path, bool toRGB = false) const;

    static void setCodec(std::shared_ptr<ImageCodec> codec);
    static ImageCodec* getCodec();

  private:
    Image() = default;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
