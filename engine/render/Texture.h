// A loaded picture: the file it came from, its size in pixels and the
// backend's handle to the pixels. Textures are shared through the
// TextureCache; the backend's loader frees the pixels with the last reference.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Turns picture files into backend handles. The SDL backend loads real
// pixels; tests install loaders that make up sizes.
class TextureLoader {
  public:
    virtual ~TextureLoader() = default;
    // False when the picture cannot be loaded.
    virtual bool load(const std::string& path, Size& pixelSize, void*& handle) = 0;
    // Frees a handle that load() gave out.
    virtual void unload(void* handle) = 0;
    // Whether every pixel of a picture this loader gave out is fully opaque,
    // so it can be drawn without blending. Loaders that cannot tell say no.
    virtual bool isOpaque(void* handle) const {
        (void)handle;
        return false;
    }
};

class Texture : public Ref {
  public:
    // The loader frees `handle` when the texture goes.
    static Texture* create(const std::string& path, const Size& pixelSize, void* handle,
                           std::shared_ptr<TextureLoader> loader);
    ~Texture() override;

    const std::string& getPath() const { return path_; }
    const Size& getPixelSize() const { return pixelSize_; }
    void* getHandle() const { return handle_; }
    // Every pixel fully opaque (known at load): drawn at full opacity without
    // a tint, the picture needs no blending with what lies under it.
    bool isOpaque() const { return opaque_; }

  private:
    Texture() = default;

    std::string path_;
    Size pixelSize_;
    void* handle_ = nullptr;
    bool opaque_ = false;
    std::shared_ptr<TextureLoader> loader_;
};

}  // namespace engine
