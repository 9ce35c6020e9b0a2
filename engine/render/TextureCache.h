// The one shared cache of textures by file path.
//
// A picture is loaded once and shared while anything holds it; the cache
// holds no reference of its own, so a texture that nothing uses any more is
// freed at once (for a texture nobody took, at the end of the frame) and
// loaded again on the next request. Loading goes through a pluggable loader;
// without one (the core alone) no picture loads.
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

    // Installs the loader for the pictures loaded from now on (null: none).
    // Failures are forgotten, since the new loader may succeed.
    void setLoader(std::shared_ptr<TextureLoader> loader);

  private:
    friend class Texture;
    TextureCache() = default;
    void forget(const Texture* texture);

    std::unordered_map<std::string, Texture*> textures_;  // not owned
    std::unordered_set<std::string> failed_;
    std::shared_ptr<TextureLoader> loader_;
};

}  // namespace engine
