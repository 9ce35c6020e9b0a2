/*
 * Keeps a picture as RGBA bytes, four per pixel in rows from the top, and moves it to and from
 * files through one codec shared by the process. Loading lets the codec fill the image; saving
 * prefers bytes encoded in memory, which are kept for the next save in the same form. setPixel,
 * fill and a successful init drop those bytes, so a save does not write stale pixels.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageHeader.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a codec can be installed even while other
// static objects are still being set up.
std::shared_ptr<ImageCodec>& codecSlot() {
    static std::shared_ptr<ImageCodec> codec;
    return codec;
}

constexpr int kJpegQuality = 90;

// Keeps a corrupt size from asking for gigabytes.
constexpr int kMaxSide = static_cast<int>(kMaxImageSide);
}  // namespace

Image* Image::create() {
    return autoreleased(new Image());
}

// Never reports a refused size: the image returned is then empty, 0 x 0.
Image* Image::create(int width, int height) {
    Image* image = create();
    image->initWithSize(width, height);
    return image;
}

// A 2 x 3 image needs exactly 24 bytes. The product is taken in size_t, since int could overflow.
// A mismatch also discards the picture held before.
bool Image::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        log("Image: %d x %d does not match %zu bytes of pixels", width, height, rgba.size());
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    forgetEncoding();
    return true;
}

// The size is judged before the pixels are allocated, by total area as well as by side. A zero
// side is accepted and gives an empty image.
bool Image::initWithSize(int width, int height) {
    if (width < 0 || height < 0 ||
        !isImageSizeAccepted(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        log("Image: bad size %d x %d", width, height);
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    return initWithPixels(
        width, height,
        std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0));
}

bool Image::initWithFile(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty())
        return false;  // FileUtils has said so
    ImageCodec* codec = getCodec();
    if (!codec || !codec->decode(path, *this)) {
        log("cannot load picture: %s", path.c_str());
        return false;
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color4B{0, 0, 0, 0};
    // Rows follow each other without padding: in an image 4 wide, pixel (1, 2) starts at byte (2 *
    // 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4u];
    return Color4B{p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    forgetEncoding();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4u];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(const Color4B& color) {
    forgetEncoding();
    // The bound stops before an incomplete last pixel, which can occur because getData() lets
    // callers resize the array.
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
    if (isEmpty()) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    ImageCodec* codec = getCodec();
    const std::vector<uint8_t>* bytes = getEncoding(path, toRGB);
    // The codec writes the file itself only when no bytes could be made in memory. If writing
    // ready bytes fails, it is not tried as a second way.
    bool saved = bytes ? FileUtils::getInstance()->writeDataToFile(*bytes, path)
                       : codec && codec->encode(*this, path, toRGB, kJpegQuality);
    if (!saved) {
        log("cannot save picture: %s", path.c_str());
        return false;
    }
    return true;
}

// The result points into this image: a call for another form overwrites it, so use or copy it
// before then.
const std::vector<uint8_t>* Image::getEncoding(const std::string& path, bool toRGB) const {
    ImageCodec* codec = getCodec();
    if (!codec || isEmpty())
        return nullptr;
    std::optional<ImageHeader::Format> format = imageFormatOfPath(path);
    if (!format)
        return nullptr;
    // A JPEG has no alpha channel to drop.
    bool jpeg = *format == ImageHeader::Format::Jpeg;
    // Describes the encoding, not the path: "a.jpg" and "b.jpeg" both give "jpg rgb 90", whatever
    // `toRGB` says, and share one encoding. A PNG gives "png rgb 90" or "png rgba 90".
    std::string as = std::string(jpeg ? "jpg" : "png") + ((toRGB || jpeg) ? " rgb " : " rgba ") +
                     std::to_string(kJpegQuality);
    if (as == encodedAs_)
        return &encoded_;
    // Forgotten before the codec runs and named only after it succeeds, so bytes from a failed
    // attempt are not handed out later.
    forgetEncoding();
    encoded_.clear();
    if (!codec->encodeToMemory(*this, path, toRGB, kJpegQuality, encoded_))
        return nullptr;
    encodedAs_ = as;
    return &encoded_;
}

void Image::setCodec(std::shared_ptr<ImageCodec> codec) {
    codecSlot() = std::move(codec);
}

// A borrowed pointer: do not keep it across setCodec, which may destroy the codec it points to.
ImageCodec* Image::getCodec() {
    return codecSlot().get();
}

}  // namespace engine
