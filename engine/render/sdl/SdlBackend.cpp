/*
 * Connects the engine's process-wide slots for texture loading, image files and text to SDL, and
 * disconnects them again. The constructor fills the slots and shutdown empties them in an order
 * that lets textures go while the SDL renderer can still free them. createOffscreenRenderer stands
 * apart and touches none of this state.
 */
#include "engine/render/sdl/SdlBackend.h"

#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlTextRasterizer.h"
#include "engine/render/sdl/SdlTextureLoader.h"

namespace engine::sdl {

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns the formats that are ready, so both bits must come back. A failure is
    // logged and the rest is still installed.
    imageReady_ = (IMG_Init(wanted) & wanted) == wanted;
    if (!imageReady_)
        log("SDL_image: %s", IMG_GetError());
    TextureCache::getInstance().setLoader(renderer_.getTextureLoader());
    Image::setCodec(std::make_shared<SdlImageCodec>());
    TextRasterizer::setInstance(std::make_shared<SdlTextRasterizer>());
    installed_ = true;
}

SdlBackend::~SdlBackend() {
    shutdown();
}

void SdlBackend::shutdown() {
    // Lets the destructor run after an explicit shutdown without undoing anything twice.
    if (!installed_)
        return;
    installed_ = false;
    if (Director* director = Director::getInstanceIfExists()) {
        // A director that has since been given another renderer keeps it.
        if (director->getRenderer() == &renderer_)
            director->setRenderer(nullptr);
    }
    // Runs the queued draws and releases the target's texture before the cache is emptied.
    renderer_.setRenderTarget(nullptr);
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    cache.setLoader(nullptr);
    Image::setCodec(nullptr);
    TextRasterizer::setInstance(nullptr);
    // Textures still held somewhere (a node not yet freed) free only their
    // bookkeeping from now on; SDL frees their pixels with its renderer.
    renderer_.dropScaledCopies();
    renderer_.getTextureLoader()->detach();
    if (imageReady_)
        IMG_Quit();
}

SDL_Renderer* SdlBackend::createOffscreenRenderer(int width, int height, SDL_Surface** surface) {
    if (!surface || width <= 0 || height <= 0) {
        log("SDL: no offscreen renderer of %d x %d", width, height);
        return nullptr;
    }
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        log("SDL: cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The renderer draws straight into `target` without owning it, so the surface is freed
    // separately, here on failure and by the caller otherwise.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        log("SDL: cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    *surface = target;
    return renderer;
}

}  // namespace engine::sdl
