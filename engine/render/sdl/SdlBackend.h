// Puts the engine on SDL: the host creates the SDL_Renderer (a window's, or
// the software renderer on an offscreen surface), then
//
//     SdlBackend backend(sdlRenderer);   // pictures, files, fonts
//     Director::getInstance()->setRenderer(&backend.getRenderer());
//     ... frames ...
//     backend.shutdown();                // before SDL_DestroyRenderer
//
// install wires the texture cache, image files and label text to SDL;
// shutdown (also run by the destructor) frees every texture and font the
// backend made, so do it while the SDL renderer still exists.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/sdl/SdlRenderer.h"

namespace engine::sdl {

class SdlBackend {
  public:
    explicit SdlBackend(SDL_Renderer* renderer);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    SdlRenderer& getRenderer() { return renderer_; }
    void shutdown();

    // An offscreen software renderer on a new surface of the given size:
    // headless runs and tests. The caller frees both (the renderer first).
    // Null (logged) when SDL cannot make one.
    static SDL_Renderer* createOffscreenRenderer(int width, int height, SDL_Surface** surface);

  private:
    SdlRenderer renderer_;
    bool installed_ = false;
    bool imageReady_ = false;
};

}  // namespace engine::sdl
