/*
 * Binds a backend handle to a reference-counted object that leaves the cache before its loader
 * frees the handle.
 */
#include "engine/render/Texture.h"

#include "engine/render/TextureCache.h"

namespace engine {

Texture* Texture::create(const std::string& path, const Size& pixelSize, void* handle,
                         std::shared_ptr<TextureLoader> loader) {
    auto* texture = new Texture();
    texture->path_ = path;
    texture->pixelSize_ = pixelSize;
    texture->handle_ = handle;
    // Read before the loader pointer is moved away below; a null loader means not opaque.
    texture->opaque_ = loader && loader->isOpaque(handle);
    texture->loader_ = std::move(loader);
    return autoreleased(texture);
}

Texture::~Texture() {
    TextureCache::getInstance().forget(this);
    if (loader_)
        loader_->unload(handle_);
}

}  // namespace engine
