#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    // Never destroyed: textures freed during static destruction still find it.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::getTextureForFile(const std::string& path) {
    if (Texture* texture = getTextureIfLoaded(path))
        return texture;
    Size size;
    void* handle = nullptr;
    if (path.empty() || !loader_ || !loader_->load(path, size, handle)) {
        if (failed_.insert(path).second)
            log("cannot load picture: %s", path.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(path, size, handle, loader_);
    texture->retain();
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureIfLoaded(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

size_t TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto& [path, texture] : textures_) {
        if (texture->getReferenceCount() == 1)
            unused.push_back(texture);
    }
    // Released outside the loop: a texture's destructor erases its entry.
    for (Texture* texture : unused)
        texture->release();
    return unused.size();
}

void TextureCache::removeAllTextures() {
    std::vector<Texture*> all;
    all.reserve(textures_.size());
    for (auto& [path, texture] : textures_)
        all.push_back(texture);
    textures_.clear();
    for (Texture* texture : all)
        texture->release();
}

void TextureCache::setLoader(std::shared_ptr<TextureLoader> loader) {
    loader_ = std::move(loader);
    failed_.clear();
}

void TextureCache::forget(const Texture* texture) {
    auto it = textures_.find(texture->getPath());
    if (it != textures_.end() && it->second == texture)
        textures_.erase(it);
}

}  // namespace engine
