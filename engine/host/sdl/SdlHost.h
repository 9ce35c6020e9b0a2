// The application glue on SDL: one SDL set-up for a real window and for an
// offscreen surface, so the window and the offscreen runs draw through the
// same code. The host creates the rendering view with its size in pixels,
// launches the registered application, turns platform input into the
// engine's fingers, back key and life-cycle calls, and draws frames.
//
// What a device does to the app goes through here too: a window size change
// is read at once (the view fits the game's design area into the new size,
// so drawing and touches follow it, and every read-back asks the renderer
// for the size it reads); low memory frees what can be made again (the
// pictures no scene holds, the renderer's copies) and says how much
// ("trimmed"); the system ending the app saves the store and takes no input
// after it ("terminated").
//
// The frame loops themselves live with their callers: the window loop
// (WindowLoop) paces the frames by the real clock, the runner runs them as
// fast as it can; both step the game by the frame interval.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/host/HostInput.h"
#include "engine/host/sdl/InputTranslator.h"

// The game library (or, until it exists, the engine demo) defines this: it
// creates the one engine::Application, which registers itself. The host
// calls it once, before launching, if no application is registered yet.
extern "C" void brasslo_create_application(void);

namespace engine {

namespace sdl {
class SdlBackend;
}

struct HostSettings {
    // The window's (or surface's) size; 0 x 0 for a window: the screen's,
    // as a device's full-screen window has it.
    int width = 1280;
    int height = 800;
    // Draw into a software surface instead of a window.
    bool offscreen = false;
    // Frames are drawn as they run (a window always draws). Off, pictures
    // are decoded only when something draws them (a screenshot, a photo):
    // a run that draws nothing decodes nothing.
    bool drawsFrames = true;
    // With offscreen: draw into a window all the same, through the renderer
    // SDL picks for it (SDL_RENDER_DRIVER chooses), as a device would;
    // input and audio stay offscreen ones.
    bool drawInWindow = false;
    std::string title = "Brasslo";
};

class SdlHost {
  public:
    SdlHost();
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // SDL, the window or surface, the renderer, the rendering view and the
    // scene renderer. False (with one log line) when any of it fails.
    bool init(const HostSettings& settings);
    // Creates the application if none is registered and runs its launch.
    bool launch();
    // Tears down the director, audio and SDL; also done by the destructor.
    void shutdown();

    // Platform events since the last call, as the host's input (window only).
    void pollEvents(std::vector<HostInput>& inputs);
    // Hands one input to the engine: a touch goes to the event dispatcher
    // at its pixels, the back key, background and foreground to the game.
    // The window's close is not the game's and is ignored.
    void deliver(const HostInput& input);
    // Puts the same input into the window's event queue as the event the
    // mouse (the first finger), the touch screen (the others), the Escape
    // key, the window or the system would make, as a device sends them (a
    // trip to the background as Android's SDL says it, a resize through
    // SDL_SetWindowSize), so that it comes back through pollEvents as a
    // player's (window only). Fingers come back numbered as they went down,
    // as a touch screen's do.
    void pushInput(const HostInput& input);

    // One frame of the director. Without `draw` nothing is cleared, drawn or
    // shown (the runner's frames nobody looks at).
    void runFrame(bool draw);
    // Draws the running scene now and saves it as a PNG of the size the
    // renderer draws at now (`saved`, if given, gets it).
    bool saveScreenshot(const std::string& path, Size* saved = nullptr);

    // Handles the render resets SDL reported (SDL_RENDER_TARGETS_RESET,
    // SDL_RENDER_DEVICE_RESET): every texture lost is made again before the
    // next frame draws (engine/render/sdl/SdlRenderer.h). Done by pollEvents
    // and runFrame; true when there was one.
    bool handleRenderResets();
    // Makes the GPU lose everything, as a device does when an app goes to
    // the background: every texture is freed, the SDL renderer destroyed and
    // made again, and SDL_RENDER_DEVICE_RESET queued, which the next frame
    // handles (tests). False when no renderer could be made again.
    bool loseRenderDevice();

    bool isInBackground() const { return inBackground_; }
    // The system ended the app: the loops end, no input is taken.
    bool isTerminated() const { return terminated_; }
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    SDL_Renderer* getSdlRenderer() const { return sdlRenderer_; }

  private:
    // The window's renderer (SDL_RENDER_DRIVER chooses), or the software
    // renderer on the offscreen surface.
    SDL_Renderer* createRenderer();
    // The window's points and the renderer's pixels as they are now, handed
    // to the input translation.
    void readWindowSize();
    // The window (or surface) becomes width x height pixels, and the view
    // fits the game into it.
    void resize(int width, int height);
    // Asks the window for width x height pixels, in its points.
    void setWindowPixels(int width, int height);
    // An offscreen surface of the new size, and a software renderer on it
    // that makes every texture again.
    bool remakeSurface(int width, int height);
    void trimMemory();
    void terminate();

    HostSettings settings_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<sdl::SdlBackend> backend_;
    InputTranslator translator_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int pointsWide_ = 0;
    int pointsHigh_ = 0;
    // The size the last resize polled said, so that one change said twice
    // (SDL's resized and size-changed) is one.
    int polledWidth_ = 0;
    int polledHeight_ = 0;
    bool createdApplication_ = false;
    bool inBackground_ = false;
    bool terminated_ = false;
};

}  // namespace engine
