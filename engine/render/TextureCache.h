// The one shared cache of textures by file path.
//
// A picture is loaded once and shared. The cache holds one reference of its
// own, so a picture preloaded before a scene needs it stays loaded;
// removeUnusedTextures() frees those that nothing but the cache holds (the
// Director calls it after every scene change). Loading goes through a
// pluggable loader; without one (the core alone) no picture loads.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Texture;
class TextureLoader;

class TextureCache {
  public:
    static TextureCache& getInstance();

    // The shared texture of the file, or null when it cannot be loaded; the
    // first failure of a path is logged ("cannot load picture: <path>").
    Texture* getTextureForFile(const std::string& path);
    // The texture if it is loaded now, without loading it.
    Texture* getTextureIfLoaded(const std::string& path) const;
    size_t getTextureCount() const { return textures_.size(); }

    // Frees the textures only the cache holds; returns how many.
    size_t removeUnusedTextures();
    // Drops the cache's reference to every texture (shut-down: before the
    // backend that made them goes).
    void removeAllTextures();

    // Installs the loader for the pictures loaded from now on (null: none).
    // Failures are forgotten, since the new loader may succeed.
    void setLoader(std::shared_ptr<TextureLoader> loader);

  private:
    friend class Texture;
    TextureCache() = default;
    void forget(const Texture* texture);

    std::unordered_map<std::string, Texture*> textures_;  // one reference each
    std::unordered_set<std::string> failed_;
    std::shared_ptr<TextureLoader> loader_;
};

}  // namespace engine
