#include "jni/GameSurface.h"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationHook.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/host/HostInput.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/host/session/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "jni/JniStrings.h"

// The host creates the game's application through the game's own hook.
extern "C" void brasslo_create_application(void) {
    brassloCreateApplication(nullptr, nullptr);
}

namespace {

using engine::HostInput;
using Kind = HostInput::Kind;

struct RunningGame {
    engine::SdlHost host;
    engine::Trace trace;
    int64_t startMicros = 0;
    uint64_t frames = 0;
    // Where the finger was last seen: a cancel lifts it there.
    std::optional<engine::Point> finger;
};

// Touched only on the frames thread.
std::unique_ptr<RunningGame> game;

// Input from the host's other threads, waiting for the next frame.
std::mutex inputMutex;
bool acceptingInput = false;
struct PendingInput {
    HostInput input;
    // A cancel: the finger comes up where it was last seen.
    bool atFinger = false;
};
std::vector<PendingInput> pendingInput;

void queueInput(Kind kind, engine::Point pixels = engine::Point(), bool atFinger = false) {
    PendingInput input;
    input.input = HostInput{kind, pixels};
    input.atFinger = atFinger;
    std::lock_guard<std::mutex> lock(inputMutex);
    if (!acceptingInput) {
        engine::log("surface: input without a running game is dropped");
        return;
    }
    pendingInput.push_back(input);
}

void deliverPendingInput() {
    std::vector<PendingInput> inputs;
    {
        std::lock_guard<std::mutex> lock(inputMutex);
        inputs.swap(pendingInput);
    }
    for (PendingInput& pending : inputs) {
        HostInput& input = pending.input;
        if (pending.atFinger) {
            if (!game->finger)
                continue;
            input.pixels = *game->finger;
        }
        if (input.kind == Kind::Down || input.kind == Kind::Move)
            game->finger = input.pixels;
        else if (input.kind == Kind::Up)
            game->finger.reset();
        engine::reportInput(input);
        game->host.deliver(input);
    }
}

void endGame(const char* reason) {
    {
        std::lock_guard<std::mutex> lock(inputMutex);
        acceptingInput = false;
        pendingInput.clear();
    }
    if (!game)
        return;
    // The trace sees the shut-down's own lines, then the end.
    game->host.shutdown();
    engine::report("end", {{"reason", reason}, {"frames", game->frames}});
    game->trace.unsubscribe();
    game.reset();
    engine::Application::clearTargetPlatformOverride();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeCreate(JNIEnv* env, jobject,
                                                                            jint width, jint height,
                                                                            jstring packageDir,
                                                                            jstring writableDir,
                                                                            jstring tracePath) {
    if (game) {
        engine::log("surface: a game is running already");
        return JNI_FALSE;
    }
    if (width <= 0 || height <= 0) {
        engine::log("surface: no game on a %d x %d surface", static_cast<int>(width),
                    static_cast<int>(height));
        return JNI_FALSE;
    }
    auto created = std::make_unique<RunningGame>();
    engine::Clock& clock = engine::Clock::getInstance();
    clock.useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    created->startMicros = clock.getTimeOfDayMicros();
    const std::string trace = jnistrings::toUtf8(env, tracePath);
    if (!trace.empty()) {
        if (!created->trace.openFile(trace))
            return JNI_FALSE;
        const int64_t start = created->startMicros;
        created->trace.setTimeSource([start] {
            return static_cast<double>(engine::Clock::getInstance().getTimeOfDayMicros() - start) /
                   1e6;
        });
        created->trace.subscribe();
    }
    // Host calls go to the Java host, whatever the machine.
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(jnistrings::toUtf8(env, packageDir));
    const std::string writable = jnistrings::toUtf8(env, writableDir);
    if (!writable.empty()) {
        files->createDirectory(writable);
        files->setWritablePath(writable);
    }
    engine::report("start", {{"width", static_cast<int>(width)},
                             {"height", static_cast<int>(height)},
                             {"headless", true},
                             {"package", files->getResourceRoot()}});
    game = std::move(created);
    // The VM handles the process's signals; SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine::HostSettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    if (!game->host.init(settings) || !game->host.launch()) {
        endGame("start-up failed");
        return JNI_FALSE;
    }
    std::lock_guard<std::mutex> lock(inputMutex);
    acceptingInput = true;
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeFrames(JNIEnv*, jobject,
                                                                            jint count) {
    if (!game)
        return JNI_FALSE;
    engine::Director* director = engine::Director::getInstance();
    for (jint i = 0; i < count; ++i) {
        if (director->isEnding())
            return JNI_FALSE;
        deliverPendingInput();
        game->host.runFrame(false);
        ++game->frames;
    }
    return director->isEnding() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeScreenshot(JNIEnv* env,
                                                                                jobject,
                                                                                jstring path) {
    if (!game)
        return JNI_FALSE;
    return game->host.saveScreenshot(jnistrings::toUtf8(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloatArray JNICALL Java_com_common_android_GameSurface_nativeNodeCenter(JNIEnv* env,
                                                                                   jobject,
                                                                                   jstring name) {
    if (!game)
        return nullptr;
    std::string error;
    std::optional<engine::Point> at = engine::resolveScriptPoint(
        engine::ScriptPoint::named(jnistrings::toUtf8(env, name)), error);
    if (!at) {
        engine::log("surface: %s", error.c_str());
        return nullptr;
    }
    jfloatArray result = env->NewFloatArray(2);
    if (!result)
        return nullptr;
    const jfloat xy[2] = {at->x, at->y};
    env->SetFloatArrayRegion(result, 0, 2, xy);
    return result;
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeTouch(JNIEnv*, jobject,
                                                                       jint action, jfloat x,
                                                                       jfloat y) {
    // android.view.MotionEvent's numbers.
    switch (action) {
        case 0:
            queueInput(Kind::Down, engine::Point(x, y));
            break;
        case 1:
            queueInput(Kind::Up, engine::Point(x, y));
            break;
        case 2:
            queueInput(Kind::Move, engine::Point(x, y));
            break;
        case 3:
            queueInput(Kind::Up, engine::Point(), true);
            break;
        default:
            engine::log("surface: touch action %d is not one of ours", static_cast<int>(action));
            break;
    }
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeBack(JNIEnv*, jobject) {
    queueInput(Kind::KeyBack);
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativePause(JNIEnv*, jobject) {
    queueInput(Kind::Background);
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeResume(JNIEnv*, jobject) {
    queueInput(Kind::Foreground);
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeDestroy(JNIEnv*, jobject) {
    endGame("destroyed");
}
}
