// Loads picture files into SDL textures on one SDL_Renderer (SDL_image), and
// frees the textures the SDL renderer hands out. Names are resolved through
// FileUtils' search paths, so language folders and the package are found.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/render/Texture.h"

namespace engine::sdl {

class SdlTextureLoader : public TextureLoader {
  public:
    explicit SdlTextureLoader(SDL_Renderer* renderer) : renderer_(renderer) {}

    bool load(const std::string& path, Size& pixelSize, void*& handle) override;
    void unload(void* handle) override;

    // Wraps an SDL texture made elsewhere on the same renderer; the handle
    // owns it from then on.
    static void* wrap(SDL_Texture* texture);
    SDL_Renderer* getRenderer() const { return renderer_; }
    // After the SDL renderer is gone its textures are gone too: unload()
    // then frees only our bookkeeping.
    void detach() { renderer_ = nullptr; }

  private:
    SDL_Renderer* renderer_;
};

}  // namespace engine::sdl
