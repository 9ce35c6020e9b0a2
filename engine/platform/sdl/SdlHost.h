// The application glue on SDL: one SDL set-up for a real window and for an
// offscreen surface, so the window and the headless runner draw through the
// same code. The host creates the rendering view with its size in pixels,
// launches the registered application, turns platform input into the
// engine's one finger, back key and life-cycle calls, and draws frames.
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
#include "engine/platform/sdl/InputTranslator.h"
#include "engine/platform/session/Script.h"

// The game library (or, until it exists, the engine demo) defines this: it
// creates the one engine::Application, which registers itself. The host
// calls it once, before launching, if no application is registered yet.
extern "C" void brasslo_create_application(void);

namespace engine {

namespace sdl {
class SdlBackend;
}

struct HostSettings {
    int width = 1280;
    int height = 800;
    // Draw into a software surface instead of a window.
    bool offscreen = false;
    // Frames are drawn as they run (a window always draws). Off, pictures
    // are decoded only when something draws them (a screenshot, a photo):
    // a run that draws nothing decodes nothing.
    bool drawsFrames = true;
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

    // Platform events since the last call, as script commands (window only).
    void pollEvents(std::vector<ScriptCommand>& inputs);
    // Hands one input to the engine: down, move, up (at a point in window
    // pixels), key back, background, foreground. Other commands are not
    // input and are ignored.
    void deliver(const ScriptCommand& input);
    // Puts the same input into the window's event queue as the event the
    // mouse, the Escape key or the window itself would make, so that it comes
    // back through pollEvents as a player's (window only).
    void pushInput(const ScriptCommand& input);

    // One frame of the director. Without `draw` nothing is cleared, drawn or
    // shown (the runner's frames nobody looks at).
    void runFrame(bool draw);
    // Draws the running scene now and saves it as a PNG of the window size.
    bool saveScreenshot(const std::string& path);

    bool isInBackground() const { return inBackground_; }
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    SDL_Renderer* getSdlRenderer() const { return sdlRenderer_; }

  private:
    Point toDesign(const Point& pixels) const;

    HostSettings settings_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<sdl::SdlBackend> backend_;
    InputTranslator translator_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool createdApplication_ = false;
    bool inBackground_ = false;
};

}  // namespace engine
