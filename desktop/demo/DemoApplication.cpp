/*
 * Runs the engine demo as the application. The C entry point creates the application object, whose
 * launch callback readies a view, fits the design resolution to the window, then runs the first
 * scene and starts the music. The background and foreground callbacks work as a pair on the
 * director and the audio engine, so what one halts the other must start again.
 */
#include "desktop/demo/DemoApplication.h"

#include <algorithm>

#include "desktop/StartRequest.h"
#include "desktop/demo/DemoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"

extern "C" void brasslo_create_application(void) {
    engine::log("demo: the engine demo is the application");
    new demo::DemoApplication();
}

// An empty request passes and leaves error untouched; any other is refused, with the reason in
// error.
bool brasslo::acceptStartRequest(const StartRequest& request, std::string& error) {
    if (request.isEmpty())
        return true;
    error = "the engine demo has no scenes to start at";
    return false;
}

std::string brasslo::sceneChainText() {
    return "";
}

namespace demo {

namespace {
// The game's design area; the demo lays itself out in it the same way.
constexpr float kDesignWidth = 1027.0f;
constexpr float kDesignHeight = 768.0f;
constexpr const char* kMusic = "Sounds/backgroundmusic.mp3";
}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::RenderView* view = director->getRenderView();
    // A view already set on the director is kept, whatever its size; the fit below reads the real
    // window size.
    if (!view) {
        view =
            engine::RenderView::create("Brasslo demo", engine::Size(kDesignWidth, kDesignHeight));
        director->setRenderView(view);
    }
    // Shows the whole design area and widens it to the screen's shape, so
    // no bars appear whatever the aspect ratio.
    engine::Size frame = view->getWindowSize();
    // The tighter axis sets the scale: a 1920x1080 window gives min(1.87, 1.41), so the design
    // becomes about 1365x768, never smaller than 1027x768.
    float fit = std::min(frame.width / kDesignWidth, frame.height / kDesignHeight);
    view->setDesignResolutionSize(frame.width / fit, frame.height / fit,
                                  engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(DemoScene::create(1));
    engine::AudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

// Restarts the animation before resuming the director, the reverse of the order used on entering
// the background.
void DemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Director::getInstance()->resume();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

}  // namespace demo
