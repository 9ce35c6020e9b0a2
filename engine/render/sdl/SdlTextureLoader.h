// Loads picture files into SDL textures on one SDL_Renderer (SDL_image; each
// decoded picture made a texture by makePicture, PictureLayout.h), and frees
// the textures the SDL renderer hands out. Names are resolved through
// FileUtils' search paths, so language folders and the package are found.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/render/Texture.h"

namespace engine::sdl {

struct SdlTextureHandle;

class SdlTextureLoader : public TextureLoader {
  public:
    explicit SdlTextureLoader(SDL_Renderer* renderer) : renderer_(renderer) {}

    bool load(const std::string& path, Size& pixelSize, void*& handle) override;
    void unload(void* handle) override;
    bool isOpaque(void* handle) const override;

    // Wraps an SDL texture made elsewhere on the same renderer; the handle
    // owns it from then on. `opaque`: every pixel of it is.
    static void* wrap(SDL_Texture* texture, bool opaque = false);
    SDL_Renderer* getRenderer() const { return renderer_; }
    // After the SDL renderer is gone its textures are gone too: unload()
    // then frees only our bookkeeping.
    void detach() {
        renderer_ = nullptr;
        beforeUnload_ = nullptr;
    }
    // Runs before a picture's pixels are freed (the renderer executes the
    // draws it still has queued and forgets the copies it made of it).
    void setBeforeUnload(std::function<void(SdlTextureHandle*)> hook) {
        beforeUnload_ = std::move(hook);
    }

  private:
    SDL_Renderer* renderer_;
    std::function<void(SdlTextureHandle*)> beforeUnload_;
};

}  // namespace engine::sdl
