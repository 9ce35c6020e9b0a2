/*
 * Holds a backend handle that is either given at creation or obtained on first use. create() takes
 * a finished handle; createMeasured() leaves decoded_ false when it has a loader, and the first
 * getHandle() or isOpaque() then runs decode(). decodeAhead() keeps the loader's started work in
 * ahead_ until decode() hands it back, and both report the pixel memory to the cache.
 */
#include "engine/render/Texture.h"

#include <chrono>

#include "engine/render/TextureCache.h"

namespace engine {

Texture* Texture::create(const std::string& path, const Size& pixelSize, void* handle,
                         std::shared_ptr<TextureLoader> loader) {
    auto* texture = new Texture();
    texture->path_ = path;
    texture->pixelSize_ = pixelSize;
    texture->handle_ = handle;
    // Asked before the next line moves `loader` away.
    texture->opaque_ = loader && loader->isOpaque(handle);
    texture->loader_ = std::move(loader);
    return autoreleased(texture);
}

Texture* Texture::createMeasured(const std::string& path, const Size& pixelSize,
                                 std::shared_ptr<TextureLoader> loader) {
    auto* texture = new Texture();
    texture->path_ = path;
    texture->pixelSize_ = pixelSize;
    // Without a loader it counts as decoded, so decode() and decodeAhead() never reach a null
    // loader_.
    texture->decoded_ = !loader;
    texture->loader_ = std::move(loader);
    return autoreleased(texture);
}

Texture::~Texture() {
    TextureCache::getInstance().forget(this);
    if (loader_ && handle_)
        loader_->unload(handle_);
}

void* Texture::getHandle() const {
    if (!decoded_)
        decode();
    return handle_;
}

bool Texture::isOpaque() const {
    if (!decoded_)
        decode();
    return opaque_;
}

void Texture::decodeAhead() {
    if (decoded_ || ahead_)
        return;
    ahead_ = loader_->decodeAhead(path_);
    if (ahead_)
        TextureCache::getInstance().notePixels(this, true);
}

void Texture::decode() const {
    // Set before the attempt and kept on failure, so a null handle is not decoded again at each
    // draw.
    decoded_ = true;
    TextureCache& cache = TextureCache::getInstance();
    auto start = std::chrono::steady_clock::now();
    // A file whose header was fine and whose pixels were not is said once,
    // not at each picture made of it again.
    if (!cache.isUndecodable(path_)) {
        handle_ = loader_->decode(path_, std::move(ahead_));
        if (handle_)
            opaque_ = loader_->isOpaque(handle_);
        else
            cache.setUndecodable(path_);
    }
    ahead_.reset();
    cache.decodeMicros_ +=
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
    // Pixels already counted by decodeAhead() change nothing here; a failed decode takes them off
    // again, 512 x 256 x 4 = 524288 bytes for a 512 x 256 picture.
    cache.notePixels(this, handle_ != nullptr);
}

}  // namespace engine
