// The one place the host picks the engine::Renderer that draws scenes on an
// SDL_Renderer, and the texture loader that feeds it pictures.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

class Renderer;

// Also installs the picture loader in the texture cache.
std::unique_ptr<Renderer> createSceneRenderer(SDL_Renderer* renderer);

}  // namespace engine
