// A loaded picture: the file it came from, its size in pixels and the
// backend's handle to the pixels. Textures are shared through the
// TextureCache; the backend's loader frees the pixels with the last reference.
//
// A picture may be known by its size before its pixels are: a loader that
// reads sizes from file headers gives a measured texture, whose pixels are
// decoded the first time something asks for them (a draw), or ahead of that
// away from the frame loop when the cache asks for it. A run that never draws
// a picture never decodes it.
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
    // Frees a handle that load() or decode() gave out.
    virtual void unload(void* handle) = 0;
    // Whether every pixel of a picture this loader gave out is fully opaque,
    // so it can be drawn without blending. Loaders that cannot tell say no.
    virtual bool isOpaque(void* handle) const {
        (void)handle;
        return false;
    }

    // Loaders that can tell a picture's size from its file alone say so; the
    // cache then measures pictures and decodes them when they are drawn.
    // Others are loaded whole at once.
    virtual bool canMeasure() const { return false; }
    // The size of the picture from its header; false when it cannot be loaded
    // (missing, not a picture, larger than the engine accepts).
    virtual bool measure(const std::string& path, Size& pixelSize) {
        (void)path, (void)pixelSize;
        return false;
    }
    // Starts decoding a measured picture away from the frame loop; what it
    // returns goes to decode(). Null when nothing was started.
    virtual std::shared_ptr<void> decodeAhead(const std::string& path) {
        (void)path;
        return nullptr;
    }
    // The handle of a measured picture: its decode ahead taken up (waited for
    // while under way) or the picture decoded now. Null when its pixels cannot
    // be decoded; the reason, if any, is logged.
    virtual void* decode(const std::string& path, std::shared_ptr<void> ahead) {
        (void)path, (void)ahead;
        return nullptr;
    }
};

class Texture : public Ref {
  public:
    // The loader frees `handle` when the texture goes.
    static Texture* create(const std::string& path, const Size& pixelSize, void* handle,
                           std::shared_ptr<TextureLoader> loader);
    // A picture known by its size; the loader decodes it when first asked.
    static Texture* createMeasured(const std::string& path, const Size& pixelSize,
                                   std::shared_ptr<TextureLoader> loader);
    ~Texture() override;

    const std::string& getPath() const { return path_; }
    const Size& getPixelSize() const { return pixelSize_; }
    // The backend's handle, decoding a measured picture first (null when it
    // cannot be decoded: it then draws nothing).
    void* getHandle() const;
    // Every pixel fully opaque (known once decoded): drawn at full opacity
    // without a tint, the picture needs no blending with what lies under it.
    bool isOpaque() const;
    // Whether the pixels have been decoded (or found undecodable) already.
    bool isDecoded() const { return decoded_; }
    // Starts decoding a measured picture away from the frame loop, when its
    // loader can; the first draw then finds it done or under way.
    void decodeAhead();

  private:
    Texture() = default;
    void decode() const;

    std::string path_;
    Size pixelSize_;
    // Decoding fills these in on first use, behind a const getter.
    mutable void* handle_ = nullptr;
    mutable bool opaque_ = false;
    mutable bool decoded_ = true;
    mutable std::shared_ptr<void> ahead_;
    std::shared_ptr<TextureLoader> loader_;
};

}  // namespace engine
