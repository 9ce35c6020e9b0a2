#include "app/LaunchDelegate.h"

#include <cmath>

#include "app/GameGlobals.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/RenderView.h"

LaunchDelegate::~LaunchDelegate() = default;

bool LaunchDelegate::isSupportHD() {
    return true;
}

bool LaunchDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::RenderView* view = director->getRenderView();
    if (!view) {
        // Hosts normally install their view first; without one we still need
        // a surface of some size, and the design size is the natural window.
        view = engine::RenderView::create("My Game", getDesignSize());
        director->setRenderView(view);
    }

    screenSize = view->getWindowSize();
    if (!(screenSize.width > 0.0f) || !(screenSize.height > 0.0f)) {
        // A surface without area would turn every global below into inf/NaN.
        engine::log("screen adaptation: the view has no area (%gx%g), using the design size",
                    static_cast<double>(screenSize.width), static_cast<double>(screenSize.height));
        screenSize = getDesignSize();
    }

    resourceType = 0;
    if (isSupportHD() && getTargetPlatform() == engine::Platform::IPad &&
        (screenSize.width > 2000.0f || screenSize.height > 2000.0f)) {
        resourceType = 1;
    }

    design_size = getDesignSize();
    engine::Size target = resourceType == 1 ? design_size * 2.0f : design_size;

    float sx = screenSize.width / target.width;
    float sy = screenSize.height / target.height;
    float fit = sx > sy ? sy : sx;
    contentScale = sx > sy ? sx : sy;

    screenSize = engine::Size(screenSize.width / fit, screenSize.height / fit);
    view->setDesignResolutionSize(screenSize.width, screenSize.height,
                                  engine::ResolutionPolicy::ShowAll);

    blankArea_width = std::fabs((screenSize.width - target.width) / 2.0f);
    blankArea_height = std::fabs((screenSize.height - target.height) / 2.0f);

    view->setFrameStatisticsShown(false);
    director->setAnimationInterval(1.0 / 60.0);

    onStart();
    return true;
}

void LaunchDelegate::applicationDidEnterBackground() {
    // As a phone does, every finger on the screen is taken back: a hose held
    // across the background stops spraying, and no end comes after.
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    engine::NotificationCenter::getInstance()->postNotification("PauseNotify");
    engine::Director::getInstance()->stopAnimation();
}

void LaunchDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
