#include "engine/host/sdl/SdlHost.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/sdl/HostAudio.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderView.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlBackend.h"
#include "engine/render/sdl/SdlImageCodec.h"

namespace engine {

namespace {
// The touch screen the script's other fingers come from in a window.
constexpr SDL_TouchID kScriptTouchScreen = 1;
}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
    shutdown();
}

bool SdlHost::init(const HostSettings& settings) {
    settings_ = settings;
    const bool inWindow = !settings.offscreen || settings.drawInWindow;
    Uint32 systems = SDL_INIT_EVENTS | (inWindow ? SDL_INIT_VIDEO : 0);
    if (SDL_Init(systems) != 0) {
        log("host: cannot start SDL: %s", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (!inWindow) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            log("host: cannot create a %dx%d surface: %s", settings.width, settings.height,
                SDL_GetError());
            return false;
        }
    } else {
        // A fixed size: the game lays itself out once, at launch.
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log("host: cannot open a %dx%d window: %s", settings.width, settings.height,
                SDL_GetError());
            return false;
        }
    }
    sdlRenderer_ = createRenderer();
    if (!sdlRenderer_) {
        log("host: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
        report("renderer", {{"name", info.name}});
        // What a frame costs depends on it: a software renderer pays for
        // every pixel it blends, a GPU hardly.
        if (window_)
            log("host: drawing with the %s renderer (%s)", info.name,
                (info.flags & SDL_RENDERER_SOFTWARE) ? "software" : "accelerated");
    }
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pixelWidth_, &pixelHeight_) != 0) {
        pixelWidth_ = settings.width;
        pixelHeight_ = settings.height;
    }
    translator_.setWindowSize(settings.width, settings.height, pixelWidth_, pixelHeight_);

    Director* director = Director::getInstance();
    director->setRenderView(RenderView::create(
        "Brasslo", Size(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_))));
    // Pictures, fonts and image files from here on go through this renderer.
    backend_ = std::make_unique<sdl::SdlBackend>(sdlRenderer_);
    if (surface_)
        backend_->getRenderer().setTargetSurface(surface_);
    director->setRenderer(&backend_->getRenderer());
    TextureCache::getInstance().setDecodeAhead(!settings.offscreen || settings.drawsFrames);
    startHostAudio(settings.offscreen);
    return true;
}

SDL_Renderer* SdlHost::createRenderer() {
    if (surface_)
        return SDL_CreateSoftwareRenderer(surface_);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        log("host: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

bool SdlHost::handleRenderResets() {
    if (!backend_)
        return false;
    if (window_)
        SDL_PumpEvents();
    bool targets = false, device = false;
    SDL_Event events[8];
    int count;
    while ((count = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET,
                                   SDL_RENDER_DEVICE_RESET)) > 0) {
        for (int i = 0; i < count; ++i) {
            targets = targets || events[i].type == SDL_RENDER_TARGETS_RESET;
            device = device || events[i].type == SDL_RENDER_DEVICE_RESET;
        }
    }
    // The runner drawing in a window reads no input from it: the window's
    // own events would pile up unread.
    if (window_ && settings_.offscreen)
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!targets && !device)
        return false;
    const int failed = backend_->getRenderer().recoverFromReset(device);
    log("host: the render %s was reset; %s made again", device ? "device" : "targets",
        device ? "textures" : "render targets");
    report("renderReset", {{"device", device}, {"failed", failed}});
    return true;
}

bool SdlHost::loseRenderDevice() {
    if (!backend_ || !sdlRenderer_)
        return false;
    sdl::SdlRenderer& renderer = backend_->getRenderer();
    renderer.dropTextures();
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = createRenderer();
    renderer.setSdlRenderer(sdlRenderer_);
    if (!sdlRenderer_) {
        log("host: cannot make the renderer again: %s", SDL_GetError());
        return false;
    }
    SDL_Event reset;
    SDL_zero(reset);
    reset.type = SDL_RENDER_DEVICE_RESET;
    return SDL_PushEvent(&reset) == 1;
}

bool SdlHost::launch() {
    if (!Application::getInstance()) {
        brasslo_create_application();
        createdApplication_ = Application::getInstance() != nullptr;
    }
    Application* app = Application::getInstance();
    if (!app) {
        log("host: no application registered");
        return false;
    }
    if (!app->applicationDidFinishLaunching()) {
        log("host: the application did not finish launching");
        return false;
    }
    return true;
}

void SdlHost::shutdown() {
    if (!sdlStarted_)
        return;
    // Scenes hold textures, and textures belong to the renderer: the scene
    // graph goes first.
    if (Director::getInstanceIfExists()) {
        Director::getInstance()->setRenderer(nullptr);
        Director::destroyInstance();
    }
    AutoreleasePool::getInstance().clear();
    stopHostAudio();
    if (createdApplication_) {
        delete Application::getInstance();
        createdApplication_ = false;
    }
    // Before the SDL renderer: the backend frees the textures it made on it.
    if (backend_)
        backend_->shutdown();
    backend_.reset();
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (surface_)
        SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    sdlStarted_ = false;
}

void SdlHost::pollEvents(std::vector<HostInput>& inputs) {
    handleRenderResets();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translator_.translate(event, inputs);
}

void SdlHost::deliver(const HostInput& input) {
    using Kind = HostInput::Kind;
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Application* app = Application::getInstance();
    switch (input.kind) {
        case Kind::Down:
            dispatcher->dispatchTouchInView(EventTouch::Code::Began, input.finger, input.pixels);
            break;
        case Kind::Move:
            dispatcher->dispatchTouchInView(EventTouch::Code::Moved, input.finger, input.pixels);
            break;
        case Kind::Up:
            dispatcher->dispatchTouchInView(EventTouch::Code::Ended, input.finger, input.pixels);
            break;
        case Kind::Cancel:
            dispatcher->dispatchTouchInView(EventTouch::Code::Cancelled, input.finger,
                                            input.pixels);
            break;
        case Kind::KeyBack:
            dispatcher->dispatchKeyPressed(KeyCode::Back);
            dispatcher->dispatchKeyReleased(KeyCode::Back);
            break;
        case Kind::Background:
            // A second one would leave the game's pause count unbalanced.
            if (inBackground_) {
                log("host: already in the background");
                break;
            }
            inBackground_ = true;
            if (app)
                app->applicationDidEnterBackground();
            break;
        case Kind::Foreground:
            if (!inBackground_)
                break;
            inBackground_ = false;
            if (app)
                app->applicationWillEnterForeground();
            break;
        case Kind::Quit:
            break;
    }
    // Handlers create objects too; none may outlive the frame unclaimed.
    AutoreleasePool::getInstance().clear();
}

void SdlHost::pushInput(const HostInput& input) {
    using Kind = HostInput::Kind;
    if (!window_) {
        log("host: an input for the window's queue needs a window");
        return;
    }
    SDL_Event event;
    SDL_zero(event);
    const Uint32 window = SDL_GetWindowID(window_);
    // Mouse events come in the window's points, whole ones.
    const Sint32 x = static_cast<Sint32>(
        std::lround(input.pixels.x * settings_.width / static_cast<float>(pixelWidth_)));
    const Sint32 y = static_cast<Sint32>(
        std::lround(input.pixels.y * settings_.height / static_cast<float>(pixelHeight_)));
    if (input.isTouch() && (input.finger != 0 || input.kind == Kind::Cancel)) {
        // The fingers after the first come from a touch screen, at a fraction
        // of the window; a cancel, which SDL has no event for, as our own.
        event.type = input.kind == Kind::Down   ? Uint32{SDL_FINGERDOWN}
                     : input.kind == Kind::Move ? Uint32{SDL_FINGERMOTION}
                     : input.kind == Kind::Up   ? Uint32{SDL_FINGERUP}
                                                : InputTranslator::getCancelEventType();
        event.tfinger.windowID = window;
        event.tfinger.touchId = kScriptTouchScreen;
        event.tfinger.fingerId = input.finger;
        event.tfinger.x = input.pixels.x / static_cast<float>(pixelWidth_);
        event.tfinger.y = input.pixels.y / static_cast<float>(pixelHeight_);
        SDL_PushEvent(&event);
        return;
    }
    switch (input.kind) {
        case Kind::Down:
        case Kind::Up:
            event.type = input.kind == Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = input.kind == Kind::Down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            break;
        case Kind::Move:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = window;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
            break;
        case Kind::KeyBack:
            event.type = SDL_KEYDOWN;
            event.key.windowID = window;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&event);
            event.type = SDL_KEYUP;
            event.key.state = SDL_RELEASED;
            break;
        case Kind::Background:
        case Kind::Foreground:
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = window;
            event.window.event = input.kind == Kind::Background ? SDL_WINDOWEVENT_MINIMIZED
                                                                : SDL_WINDOWEVENT_RESTORED;
            break;
        default:
            return;
    }
    SDL_PushEvent(&event);
}

void SdlHost::runFrame(bool draw) {
    handleRenderResets();
    Director* director = Director::getInstance();
    director->setDrawingEnabled(draw);
    if (!director->isAnimating() && Clock::getInstance().isSimulated()) {
        // In the background the loop stands still, but simulated time must
        // not: the script's waits still pass.
        Clock::getInstance().advance(director->getAnimationInterval());
    }
    director->runFrame();
    if (draw)
        backend_->getRenderer().present();
    updateHostAudio(director->getDeltaTime());
}

bool SdlHost::saveScreenshot(const std::string& path) {
    // The frame as the player would see it now, read before anything is shown.
    handleRenderResets();
    Director::getInstance()->drawScene();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           shot->pixels, shot->pitch) == 0;
    if (!ok)
        log("host: cannot read the frame back for %s: %s", path.c_str(), SDL_GetError());
    ok = ok && sdl::saveSurface(shot, path);
    if (shot)
        SDL_FreeSurface(shot);
    AutoreleasePool::getInstance().clear();
    return ok;
}

}  // namespace engine
