// Runs the game in the desktop host and the runner: creates the game's
// application through its own creation hook, reports the game's screen
// globals once start-up has adapted the screen (engine/base/Report.h), and
// takes the program's start request: the first scene by class name and a
// preset record.
#include <array>
#include <string>

#include "app/ApplicationHook.h"
#include "app/GameGlobals.h"
#include "app/StartOptions.h"
#include "desktop/StartRequest.h"
#include "engine/base/Report.h"
#include "scenes/SceneTable.h"

namespace {

std::string formatSize(const engine::Size& size) {
    return engine::ReportValue(size.width).toText() + "x" +
           engine::ReportValue(size.height).toText();
}

// The globals are final once onStart has run the first scene: a sink waits
// for that scene's report, answers it and leaves.
void reportScreenGlobalsOnFirstScene() {
    static int sink = 0;
    sink = engine::addReportSink([](const std::string& event, const engine::ReportFields&) {
        if (event != "scene")
            return;
        engine::removeReportSink(sink);
        engine::report("globals", {{"screenSize", formatSize(screenSize)},
                                   {"design_size", formatSize(design_size)},
                                   {"resourceType", static_cast<int>(resourceType)},
                                   {"contentScale", contentScale},
                                   {"blankArea_width", blankArea_width},
                                   {"blankArea_height", blankArea_height},
                                   {"closeAds", closeAds}});
    });
}

}  // namespace

extern "C" void brasslo_create_application(void) {
    reportScreenGlobalsOnFirstScene();
    brassloCreateApplication(nullptr, nullptr);
}

bool brasslo::acceptStartRequest(const StartRequest& request, std::string& error) {
    StartOptions options;
    options.firstScene = request.scene;
    if (request.gameData) {
        const std::array<int, 3>& fields = *request.gameData;
        options.gameData = std::array<int32_t, 3>{fields[0], fields[1], fields[2]};
    }
    return setStartOptions(options, error);
}

std::string brasslo::sceneChainText() {
    return ::sceneChainText();
}
