// Runs the game in the desktop host and the runner: creates the game's
// application through its own creation hook, and reports to the run's trace
// what only the game knows — its screen globals once start-up has adapted the
// screen, every call it makes to the host, every write to its record, and
// every confirmation dialog shown and answered. It also takes the program's
// start request: the first scene by class name and a preset record.
#include <string>
#include <vector>

#include "app/ApplicationHook.h"
#include "app/GameGlobals.h"
#include "app/StartOptions.h"
#include "desktop/StartRequest.h"
#include "engine/director/Director.h"
#include "engine/platform/session/Trace.h"
#include "jni/HostPlatform.h"
#include "ui/Dialog.h"

namespace {

std::string formatSize(const engine::Size& size) {
    return engine::TraceValue(size.width).toJson() + "x" + engine::TraceValue(size.height).toJson();
}

// The globals are final once onStart has run the first scene.
void traceScreenGlobalsOnFirstScene() {
    static int observer = 0;
    engine::Director* director = engine::Director::getInstance();
    observer = director->addSceneObserver([](engine::Scene*) {
        engine::trace("globals", {{"screenSize", formatSize(screenSize)},
                                  {"design_size", formatSize(design_size)},
                                  {"resourceType", static_cast<int>(resourceType)},
                                  {"contentScale", contentScale},
                                  {"blankArea_width", blankArea_width},
                                  {"blankArea_height", blankArea_height},
                                  {"closeAds", closeAds}});
        engine::Director::getInstance()->removeSceneObserver(observer);
    });
}

void traceDialogs() {
    Dialog::setDialogObserver([](const DialogReport& report) {
        if (report.kind == DialogReport::Kind::Opened) {
            engine::TraceFields fields{
                {"action", "opened"}, {"code", report.code}, {"content", report.content}};
            for (size_t i = 0; i < report.buttons.size(); ++i)
                fields.emplace_back("button" + std::to_string(i + 1), report.buttons[i]);
            engine::trace("dialog", fields);
        } else {
            engine::trace("dialog", {{"action", "answered"},
                                     {"code", report.code},
                                     {"button", report.positive ? "positive" : "negative"},
                                     {"text", report.buttonText}});
        }
    });
}

}  // namespace

extern "C" void brasslo_create_application(void) {
    hostbridge::setHostCallObserver(
        [](const std::string& name, const std::vector<std::string>& arguments) {
            engine::TraceFields fields{{"name", name}};
            for (size_t i = 0; i < arguments.size(); ++i)
                fields.emplace_back("arg" + std::to_string(i + 1), arguments[i]);
            engine::trace("host", fields);
        });
    setGameDataObserver([](const char* field, int32_t value) {
        engine::trace("gameData", {{"field", field}, {"value", static_cast<int>(value)}});
    });
    traceScreenGlobalsOnFirstScene();
    traceDialogs();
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
