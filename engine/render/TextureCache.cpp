#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
bool inUse(const Texture* texture) {
    // The cache's own reference is the one left when nothing else holds it.
    return texture->getReferenceCount() > 1;
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    // Never destroyed: textures freed during static destruction still find it.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::getTextureForFile(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        it->second.lastUsed = ++uses_;
        it->second.lastScene = scenes_;
        if (decodeAhead_)
            it->second.texture->decodeAhead();
        return it->second.texture;
    }
    // A broken picture asked for on every spawn must not be read and decoded
    // again each time.
    if (failed_.count(path))
        return nullptr;
    Size size;
    void* handle = nullptr;
    bool measured = loader_ && loader_->canMeasure();
    bool loaded = !path.empty() && loader_ &&
                  (measured ? loader_->measure(path, size) : loader_->load(path, size, handle));
    if (!loaded) {
        failed_.insert(path);
        log("cannot load picture: %s", path.c_str());
        return nullptr;
    }
    Texture* texture = measured ? Texture::createMeasured(path, size, loader_)
                                : Texture::create(path, size, handle, loader_);
    texture->retain();
    ++loads_;
    textures_[path] = Entry{texture, 0, ++uses_, scenes_};
    if (!measured)
        notePixels(texture, true);
    else if (decodeAhead_)
        texture->decodeAhead();
    return texture;
}

Texture* TextureCache::getTextureIfLoaded(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.texture;
}

size_t TextureCache::getMemoryInUse() const {
    size_t bytes = 0;
    for (const auto& [path, entry] : textures_) {
        if (inUse(entry.texture))
            bytes += entry.bytes;
    }
    return bytes;
}

void TextureCache::setMemoryBudget(size_t bytes) {
    budget_ = bytes;
    trimToBudget();
}

std::vector<std::pair<uint64_t, Texture*>> TextureCache::markInUse() {
    std::vector<std::pair<uint64_t, Texture*>> unused;
    uint64_t now = ++uses_;
    for (auto& [path, entry] : textures_) {
        if (inUse(entry.texture)) {
            entry.lastUsed = now;  // used until now, whenever it was last asked for
            entry.lastScene = scenes_;
        } else {
            unused.emplace_back(entry.lastUsed, entry.texture);
        }
    }
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return unused;
}

size_t TextureCache::sceneChanged() {
    // What the new scene holds is seen in it; what the old one held, when it
    // came or since.
    ++scenes_;
    std::vector<std::pair<uint64_t, Texture*>> unused = markInUse();
    size_t freed = 0;
    for (auto& [stamp, texture] : unused) {
        auto it = textures_.find(texture->getPath());
        if (it != textures_.end() && it->second.texture == texture &&
            scenes_ - it->second.lastScene > scenesKept_) {
            texture->release();  // its destructor takes it out of the cache
            ++freed;
        }
    }
    return freed + trimToBudget();
}

size_t TextureCache::trimToBudget() {
    std::vector<std::pair<uint64_t, Texture*>> unused = markInUse();
    if (memoryUsed_ <= budget_)
        return 0;
    size_t freed = 0;
    for (auto& [stamp, texture] : unused) {
        if (memoryUsed_ <= budget_)
            break;
        texture->release();  // its destructor takes it out of the cache
        ++freed;
    }
    return freed;
}

size_t TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto& [path, entry] : textures_) {
        if (!inUse(entry.texture))
            unused.push_back(entry.texture);
    }
    // Released outside the loop: a texture's destructor erases its entry.
    for (Texture* texture : unused)
        texture->release();
    return unused.size();
}

void TextureCache::removeAllTextures() {
    std::vector<Texture*> all;
    all.reserve(textures_.size());
    for (auto& [path, entry] : textures_)
        all.push_back(entry.texture);
    textures_.clear();
    memoryUsed_ = 0;
    for (Texture* texture : all)
        texture->release();
}

void TextureCache::setLoader(std::shared_ptr<TextureLoader> loader) {
    loader_ = std::move(loader);
    failed_.clear();
    undecodable_.clear();
}

void TextureCache::notePixels(const Texture* texture, bool held) {
    auto it = textures_.find(texture->getPath());
    if (it == textures_.end() || it->second.texture != texture)
        return;
    const Size& size = texture->getPixelSize();
    size_t bytes =
        held ? static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4u : 0u;
    if (bytes == it->second.bytes)
        return;
    if (bytes > it->second.bytes)
        ++decodes_;
    memoryUsed_ = memoryUsed_ - it->second.bytes + bytes;
    it->second.bytes = bytes;
    // The picture is held by whoever asked for it (a draw, this frame's
    // pool), so it stays.
    if (memoryUsed_ > budget_)
        trimToBudget();
}

void TextureCache::setUndecodable(const std::string& path) {
    undecodable_.insert(path);
    log("cannot load picture: %s", path.c_str());
}

void TextureCache::forget(const Texture* texture) {
    auto it = textures_.find(texture->getPath());
    if (it != textures_.end() && it->second.texture == texture) {
        memoryUsed_ -= it->second.bytes;
        textures_.erase(it);
    }
}

}  // namespace engine
