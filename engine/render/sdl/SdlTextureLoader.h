// Loads picture files into SDL textures on one SDL_Renderer (SDL_image; each
// decoded picture made a texture by makePicture, PictureLayout.h), and frees
// the textures the SDL renderer hands out. Names are resolved through
// FileUtils' search paths, so language folders and the package are found.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <unordered_set>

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
    // The SDL renderer that replaced a lost one: textures are made there
    // from now on (after dropTextures and before remakeTextures).
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

    // Every handle this loader gave out and has not freed, wherever it was
    // wrapped, so that all of them can be made again.
    void track(void* handle);
    template <typename F>
    void forEachHandle(F&& f) const {
        for (SdlTextureHandle* h : live_)
            f(*h);
    }
    // Frees the SDL texture of every handle, leaving the handles (a device
    // that is gone takes its textures with it).
    void dropTextures();
    // Makes every handle's SDL texture again from what it is made of:
    // pictures through load(), pixels from the copy kept, render targets
    // blank (marked lost). The number that could not be made (logged).
    int remakeTextures();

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
    bool remake(SdlTextureHandle& h);

    SDL_Renderer* renderer_;
    std::function<void(SdlTextureHandle*)> beforeUnload_;
    std::unordered_set<SdlTextureHandle*> live_;
};

}  // namespace engine::sdl
