#include "engine/host/sdl/SdlHost.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/sdl/DeviceFacts.h"
#include "engine/host/sdl/HostAudio.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderView.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/TextRasterizer.h"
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
        int width = settings.width, height = settings.height;
        SDL_DisplayMode screen;
        if ((width <= 0 || height <= 0) && SDL_GetDesktopDisplayMode(0, &screen) == 0) {
            width = screen.w;
            height = screen.h;
        }
        // Resizable: a window manager, a split screen or a foldable may give
        // it another size, which the game then fits itself into.
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
#ifdef __ANDROID__
        flags |= SDL_WINDOW_FULLSCREEN;
#endif
        window_ =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width > 0 ? width : 1280, height > 0 ? height : 800, flags);
        if (!window_) {
            log("host: cannot open a %dx%d window: %s", width, height, SDL_GetError());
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
    readWindowSize();
    polledWidth_ = pixelWidth_;
    polledHeight_ = pixelHeight_;

    Director* director = Director::getInstance();
    director->setRenderView(RenderView::create(
        "Brasslo", Size(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_))));
    terminated_ = false;
    // Pictures, fonts and image files from here on go through this renderer.
    backend_ = std::make_unique<sdl::SdlBackend>(sdlRenderer_);
    if (surface_)
        backend_->getRenderer().setTargetSurface(surface_);
    director->setRenderer(&backend_->getRenderer());
    TextureCache::getInstance().setDecodeAhead(!settings.offscreen || settings.drawsFrames);
    startHostAudio(settings.offscreen);
    return true;
}

void SdlHost::readWindowSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = surface_ ? surface_->w : settings_.width;
        h = surface_ ? surface_->h : settings_.height;
    }
    pixelWidth_ = w;
    pixelHeight_ = h;
    pointsWide_ = w;
    pointsHigh_ = h;
    if (window_)
        SDL_GetWindowSize(window_, &pointsWide_, &pointsHigh_);
    translator_.setWindowSize(pointsWide_, pointsHigh_, pixelWidth_, pixelHeight_);
}

void SdlHost::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !sdlRenderer_)
        return;
    if (surface_) {
        if (!remakeSurface(width, height))
            return;
    } else if (window_ && (width != pixelWidth_ || height != pixelHeight_)) {
        // Asked for by the runner (a window's own change has its size already):
        // the window takes it in points, and says so in its queue.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        if (w != width || h != height)
            setWindowPixels(width, height);
    }
    readWindowSize();
    polledWidth_ = pixelWidth_;
    polledHeight_ = pixelHeight_;
    Director* director = Director::getInstance();
    if (RenderView* view = director->getRenderView())
        view->setWindowSize(
            Size(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)));
    if (window_) {
        // Mesa's software GL (llvmpipe through GLX, a machine without a GPU)
        // sizes its buffers as its context is made current, not as the
        // window changes: a window made 800x1280 from 1280x800 went on
        // drawing into the old buffer. Made current again, it takes the new
        // size; for any other GL, the same context on the same window is no
        // change.
        if (SDL_GLContext context = SDL_GL_GetCurrentContext())
            SDL_GL_MakeCurrent(window_, context);
        // The new size is drawn at once. A GL drawable takes it at its next
        // swap: until then it draws and reads at the old one (a screenshot
        // right after the change came out half white).
        director->drawScene();
        backend_->getRenderer().present();
    }
    log("host: the window is %dx%d now", pixelWidth_, pixelHeight_);
    report("resized", {{"width", pixelWidth_}, {"height", pixelHeight_}});
}

void SdlHost::setWindowPixels(int width, int height) {
    if (width <= 0 || height <= 0 || pixelWidth_ <= 0 || pixelHeight_ <= 0)
        return;
    auto points = [](int pixels, int points, int pixelsNow) {
        return static_cast<int>(
            std::lround(static_cast<double>(pixels) * points / static_cast<double>(pixelsNow)));
    };
    SDL_SetWindowSize(window_, points(width, pointsWide_, pixelWidth_),
                      points(height, pointsHigh_, pixelHeight_));
}

bool SdlHost::remakeSurface(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("host: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return false;
    }
    // A software renderer draws on the one surface it was made for: the
    // textures go with it and are made again on the new one, as after a lost
    // device.
    sdl::SdlRenderer& renderer = backend_->getRenderer();
    renderer.dropTextures();
    renderer.setTargetSurface(nullptr);
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    sdlRenderer_ = createRenderer();
    renderer.setSdlRenderer(sdlRenderer_);
    if (!sdlRenderer_) {
        log("host: cannot make the renderer again: %s", SDL_GetError());
        return false;
    }
    renderer.setTargetSurface(surface_);
    if (int failed = renderer.recoverFromReset(true))
        log("host: %d textures could not be made again at the new size", failed);
    return true;
}

void SdlHost::trimMemory() {
    TextureCache& cache = TextureCache::getInstance();
    const size_t cached = cache.getMemoryUsed();
    const size_t pictures = cache.removeUnusedTextures();
    const size_t pictureBytes = cached - cache.getMemoryUsed();
    if (TextRasterizer* text = TextRasterizer::getInstance())
        text->closeFonts();
    const size_t copyBytes = backend_ ? backend_->getRenderer().trimMemory() : 0;
    log("host: low memory: %zu pictures no scene holds and %zu bytes of copies freed", pictures,
        copyBytes);
    report("trimmed", {{"bytes", static_cast<uint64_t>(pictureBytes + copyBytes)},
                       {"textures", static_cast<uint64_t>(pictures)},
                       {"textureBytes", static_cast<uint64_t>(pictureBytes)},
                       {"rendererBytes", static_cast<uint64_t>(copyBytes)}});
}

void SdlHost::terminate() {
    terminated_ = true;
    // What an earlier failed write left unsaved has this one chance.
    const bool saved = UserDefault::getInstance()->flush();
    log("host: the system ends the app; the settings are %s", saved ? "saved" : "not saved");
    report("terminated", {{"saved", saved}});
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
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_LOCALECHANGED)
            usePreferredLanguages();
        const size_t first = inputs.size();
        translator_.translate(event, inputs);
        for (size_t i = first; i < inputs.size(); ++i) {
            if (inputs[i].kind != HostInput::Kind::Resize)
                continue;
            // The event says points; what is drawn is the renderer's pixels.
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0 ||
                (w == polledWidth_ && h == polledHeight_)) {
                inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            polledWidth_ = inputs[i].width = w;
            polledHeight_ = inputs[i].height = h;
        }
        // Android's SDL holds the next look at its queue until the app is
        // back: the game must hear of the trip before (and save, and pause).
        if (event.type == SDL_APP_DIDENTERBACKGROUND)
            break;
    }
}

void SdlHost::deliver(const HostInput& input) {
    using Kind = HostInput::Kind;
    if (terminated_)
        return;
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
            // A device may end an app in the background without a word.
            UserDefault::getInstance()->flush();
            break;
        case Kind::Foreground:
            if (!inBackground_)
                break;
            inBackground_ = false;
            if (app)
                app->applicationWillEnterForeground();
            break;
        case Kind::Resize:
            resize(input.width, input.height);
            break;
        case Kind::LowMemory:
            trimMemory();
            break;
        case Kind::Terminate:
            terminate();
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
        std::lround(input.pixels.x * pointsWide_ / static_cast<float>(pixelWidth_)));
    const Sint32 y = static_cast<Sint32>(
        std::lround(input.pixels.y * pointsHigh_ / static_cast<float>(pixelHeight_)));
    auto push = [&event](Uint32 type) {
        event.type = type;
        SDL_PushEvent(&event);
    };
    auto pushWindow = [&event, &push, window](Uint8 what) {
        event.window.windowID = window;
        event.window.event = what;
        push(SDL_WINDOWEVENT);
    };
    if (input.isTouch() && (input.finger != 0 || input.kind == Kind::Cancel)) {
        // The fingers after the first come from a touch screen, at a fraction
        // of the window; a cancel, which SDL has no event for, as our own.
        event.tfinger.windowID = window;
        event.tfinger.touchId = kScriptTouchScreen;
        event.tfinger.fingerId = input.finger;
        event.tfinger.x = input.pixels.x / static_cast<float>(pixelWidth_);
        event.tfinger.y = input.pixels.y / static_cast<float>(pixelHeight_);
        push(input.kind == Kind::Down   ? Uint32{SDL_FINGERDOWN}
             : input.kind == Kind::Move ? Uint32{SDL_FINGERMOTION}
             : input.kind == Kind::Up   ? Uint32{SDL_FINGERUP}
                                        : InputTranslator::getCancelEventType());
        return;
    }
    switch (input.kind) {
        case Kind::Down:
        case Kind::Up:
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = input.kind == Kind::Down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            push(input.kind == Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
            break;
        case Kind::Move:
            event.motion.windowID = window;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
            push(SDL_MOUSEMOTION);
            break;
        case Kind::KeyBack:
            event.key.windowID = window;
            event.key.state = SDL_PRESSED;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.keysym.sym = SDLK_ESCAPE;
            push(SDL_KEYDOWN);
            event.key.state = SDL_RELEASED;
            push(SDL_KEYUP);
            break;
        case Kind::Background:
            // Each trip as Android's SDL says it: three times over.
            pushWindow(SDL_WINDOWEVENT_MINIMIZED);
            push(SDL_APP_WILLENTERBACKGROUND);
            push(SDL_APP_DIDENTERBACKGROUND);
            break;
        case Kind::Foreground:
            push(SDL_APP_WILLENTERFOREGROUND);
            push(SDL_APP_DIDENTERFOREGROUND);
            pushWindow(SDL_WINDOWEVENT_RESTORED);
            break;
        case Kind::Resize:
            // SDL queues the size change itself, as it does for any other.
            setWindowPixels(input.width, input.height);
            break;
        case Kind::LowMemory:
            push(SDL_APP_LOWMEMORY);
            break;
        case Kind::Terminate:
            // Android's SDL asks the loop to quit, then says why.
            push(SDL_QUIT);
            push(SDL_APP_TERMINATING);
            break;
        case Kind::Quit:
            push(SDL_QUIT);
            break;
        case Kind::Cancel:
            break;  // our own event, above
    }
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

bool SdlHost::saveScreenshot(const std::string& path, Size* saved) {
    // The frame as the player would see it now, read before anything is shown.
    handleRenderResets();
    Director::getInstance()->drawScene();
    // The size read is the renderer's now: a window resized since the host
    // last looked has another, and a picture of the old size would be read
    // past its end.
    int width = 0, height = 0;
    bool ok =
        SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) == 0 && width > 0 && height > 0;
    SDL_Surface* shot =
        ok ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
           : nullptr;
    // Exactly that much: SDL reads no more than it draws, never past the picture.
    const SDL_Rect all{0, 0, width, height};
    ok = shot && SDL_RenderReadPixels(sdlRenderer_, &all, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) == 0;
    if (!ok)
        log("host: cannot read the frame back for %s: %s", path.c_str(), SDL_GetError());
    ok = ok && sdl::saveSurface(shot, path);
    if (shot)
        SDL_FreeSurface(shot);
    if (saved)
        *saved = Size(static_cast<float>(width), static_cast<float>(height));
    AutoreleasePool::getInstance().clear();
    return ok;
}

}  // namespace engine
