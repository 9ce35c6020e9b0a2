/*
 * Runs one game on an offscreen surface and feeds it input from other threads. create() sets up
 * simulated time, the trace, the platform and the file paths, then launches the host; frames()
 * delivers the waiting input before each frame; endGame() takes it all down again. Touches, the
 * back key and life cycle changes only enter a queue guarded by a mutex, and the frames thread
 * turns them into the host's input, mapping Android pointer ids to finger numbers. The exported
 * JNI functions at the end convert arguments and results around the gamesurface functions.
 */
#include "jni/GameSurface.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cmath>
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
#include "engine/render/ImageHeader.h"
#include "jni/JniStrings.h"

// The host creates the game's application through the game's own hook.
extern "C" void brasslo_create_application(void) {
    brassloCreateApplication(nullptr, nullptr);
}

namespace {

using engine::HostInput;
using Kind = HostInput::Kind;

constexpr int kFingers = HostInput::kMaxFingers;

// A finger of the surface: the host's pointer that holds it, and where it
// was last seen (a cancel or a lift at no point ends it there).
struct Finger {
    // Empty while the finger is free. The finger's number is its place in the array, unrelated to
    // the pointer's id.
    std::optional<int> pointer;
    engine::Point last;
};

// Lives from create() to endGame(). The finger table is part of it, so a new game starts with
// every finger free.
struct RunningGame {
    engine::SdlHost host;
    engine::Trace trace;
    int64_t startMicros = 0;
    uint64_t frames = 0;
    std::array<Finger, kFingers> fingers;
};

// Touched only on the frames thread.
std::unique_ptr<RunningGame> game;

// What the host's other threads hand over, as they gave it: the frames thread
// makes sense of it (and says what is wrong with it) before the next frame.
struct PendingInput {
    std::optional<Kind> kind;  // back, background, foreground; else a touch
    int action = 0;
    int pointer = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Far more than a frame's worth (a touch screen sends a few hundred events
// a second): a host that floods the queue while the frames stall loses its
// latest input, not the process its memory.
constexpr size_t kMostPendingInputs = 4096;

// Guards acceptingInput and pendingInput together, so that no input can slip into the queue after
// endGame() has closed and emptied it.
std::mutex inputMutex;
// True only from the end of a successful create() to the start of endGame().
bool acceptingInput = false;
std::vector<PendingInput> pendingInput;
// Input dropped, said by the frames thread: while no game ran (at the next
// start), and past the queue's room (at the next frame).
std::atomic<int> droppedWithoutGame{0};
std::atomic<int> droppedPastRoom{0};

// Never logs, since it runs on the caller's thread: a dropped input only raises a counter that the
// frames thread reads later. With 4096 inputs waiting, the next one is counted in droppedPastRoom,
// and those already queued keep their order.
void queue(const PendingInput& input) {
    {
        std::lock_guard<std::mutex> lock(inputMutex);
        if (acceptingInput && pendingInput.size() < kMostPendingInputs) {
            pendingInput.push_back(input);
            return;
        }
        if (acceptingInput) {
            droppedPastRoom.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    // Needs no lock, being atomic. Relaxed order is enough because the counter carries only a
    // number and no other data is published through it.
    droppedWithoutGame.fetch_add(1, std::memory_order_relaxed);
}

// Reported before it is delivered, so the report comes ahead of whatever the game does in
// response.
void deliver(const HostInput& input) {
    engine::reportInput(input);
    game->host.deliver(input);
}

// Every touch event goes through here, which keeps the table in step with what the game was told.
// An up or a cancel frees the finger before delivery, while its last point stays recorded.
void touchFinger(Kind kind, int finger, engine::Point at) {
    Finger& held = game->fingers[static_cast<size_t>(finger)];
    held.last = at;
    if (kind == Kind::Up || kind == Kind::Cancel)
        held.pointer.reset();
    deliver(HostInput{kind, at, finger});
}

// Gives -1 when the pointer holds no finger. A free finger never matches, even for pointer 0,
// because an empty optional equals no number.
int fingerOf(int pointer) {
    for (int i = 0; i < kFingers; ++i) {
        if (game->fingers[static_cast<size_t>(i)].pointer == pointer)
            return i;
    }
    return -1;
}

// Afterwards every finger is free, since touchFinger() releases each one it cancels.
void cancelEveryFinger() {
    for (int i = 0; i < kFingers; ++i) {
        const Finger& held = game->fingers[static_cast<size_t>(i)];
        if (held.pointer)
            touchFinger(Kind::Cancel, i, held.last);
    }
}

// One pointer of a MotionEvent, on the frames thread.
void deliverTouch(const PendingInput& touch) {
    using namespace gamesurface;
    const engine::Point at(touch.x, touch.y);
    // Worked out once, but used differently by each action: a down or a move is dropped without a
    // valid point, while an up or a cancel still takes effect, so that no finger is left held.
    const bool onSurface = engine::isOnSomeScreen(at);
    // Looked up before a new gesture cancels the old fingers. If pointer 7 still holds finger 2
    // when its down arrives, finger 2 is cancelled and then pressed again under the same number.
    int finger = fingerOf(touch.pointer);
    switch (touch.action) {
        case kDown:
        case kPointerDown: {
            if (!onSurface) {
                engine::log("surface: a finger down at (%g, %g) is on no screen; dropped", touch.x,
                            touch.y);
                return;
            }
            // A gesture's first finger: any still down are from one whose end was lost.
            if (touch.action == kDown)
                cancelEveryFinger();
            // A pointer down again (its lift was lost) keeps its finger.
            if (finger < 0) {
                // Takes the lowest free number. With pointers 0 and 1 on fingers 0 and 1, lifting
                // pointer 0 lets the next new pointer have finger 0 while pointer 1 keeps finger
                // 1.
                for (int i = 0; i < kFingers && finger < 0; ++i) {
                    if (!game->fingers[static_cast<size_t>(i)].pointer)
                        finger = i;
                }
            }
            // Only a further pointer of a gesture gets here, because a gesture's first down has
            // just freed every finger.
            if (finger < 0) {
                engine::log("surface: pointer %d is more fingers than %d; dropped", touch.pointer,
                            kFingers);
                return;
            }
            game->fingers[static_cast<size_t>(finger)].pointer = touch.pointer;
            touchFinger(Kind::Down, finger, at);
            return;
        }
        case kMove:
            // The pointer's down was dropped or its finger has been cancelled since, so the game
            // knows of no press that could move.
            if (finger < 0)
                return;
            if (!onSurface) {
                engine::log("surface: a move to (%g, %g) is on no screen; dropped", touch.x,
                            touch.y);
                return;
            }
            touchFinger(Kind::Move, finger, at);
            return;
        // Both lift only the pointer they name; fingers held by other pointers stay down.
        case kUp:
        case kPointerUp:
            if (finger < 0)
                return;
            // Lifted at no point, it comes up where it was last.
            touchFinger(Kind::Up, finger,
                        onSurface ? at : game->fingers[static_cast<size_t>(finger)].last);
            return;
        case kCancel:
            // The point belongs to the one pointer named, so only that finger moves there; the
            // others are cancelled where they were last seen.
            if (finger >= 0 && onSurface)
                game->fingers[static_cast<size_t>(finger)].last = at;
            cancelEveryFinger();
            return;
        default:
            engine::log("surface: touch action %d is not one of ours", touch.action);
            return;
    }
}

// The queue is swapped out under the lock and handled after its release, so other threads never
// wait on game code. Input arriving meanwhile goes into the emptied queue and is taken before the
// next frame.
void deliverPendingInput() {
    std::vector<PendingInput> inputs;
    {
        std::lock_guard<std::mutex> lock(inputMutex);
        inputs.swap(pendingInput);
    }
    // The exchange reads and resets the count in one step, so a drop counted at the same moment is
    // reported either now or next time, never lost.
    if (int dropped = droppedPastRoom.exchange(0))
        engine::log("surface: %d input(s) came faster than the frames took them; dropped", dropped);
    for (const PendingInput& input : inputs) {
        if (input.kind)
            deliver(HostInput{*input.kind, engine::Point()});
        else
            deliverTouch(input);
    }
}

// Also the way out of a failed start. The queue is closed first, so input arriving during the
// shut-down counts as having come without a game. With no game running, it stops after emptying
// the queue.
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
    // Must come before unsubscribe(), or the trace would lack its end line, and before reset(),
    // which destroys the frame count it reads.
    engine::report("end", {{"reason", reason}, {"frames", game->frames}});
    game->trace.unsubscribe();
    game.reset();
    engine::Application::clearTargetPlatformOverride();
}

// The signs are tested before the casts, which would turn -1 into 4294967295. Both the sides and
// the area are limited: 8192 x 2048 holds exactly as many pixels as 4096 x 4096 and passes, while
// 8192 x 4096 does not.
bool isSurfaceSizeAccepted(int width, int height) {
    return width > 0 && height > 0 &&
           engine::isImageSizeAccepted(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

}  // namespace

namespace gamesurface {

// The refusals come first, before any shared state is changed. Until `game` is set, the new game
// belongs to a local pointer, so an early return destroys it and a later create() can try again.
bool create(int width, int height, const std::string& packageDir, const std::string& writableDir,
            const std::string& tracePath) {
    if (game) {
        engine::log("surface: a game is running already");
        return false;
    }
    if (!isSurfaceSizeAccepted(width, height)) {
        engine::log(
            "surface: no game on a %d x %d surface: each side must be 1 to %u pixels, "
            "and the whole at most %llu pixels",
            width, height, engine::kMaxImageSide,
            static_cast<unsigned long long>(engine::kMaxImagePixels));
        return false;
    }
    auto created = std::make_unique<RunningGame>();
    engine::Clock& clock = engine::Clock::getInstance();
    // Has to precede the reading of startMicros, so that the start and the trace's later times are
    // on the same simulated clock.
    clock.useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    created->startMicros = clock.getTimeOfDayMicros();
    if (!tracePath.empty()) {
        if (!created->trace.openFile(tracePath))
            return false;
        // Copied into the time source, which then depends on the clock alone. Trace times are
        // seconds since the start: 2500000 microseconds later gives 2.5.
        const int64_t start = created->startMicros;
        created->trace.setTimeSource([start] {
            return static_cast<double>(engine::Clock::getInstance().getTimeOfDayMicros() - start) /
                   1e6;
        });
        // Subscribed before the lines below, so that the dropped input and the start report reach
        // the trace too.
        created->trace.subscribe();
    }
    // Read only after the checks above, so a refused create() leaves the count for the one that
    // goes ahead.
    if (int dropped = droppedWithoutGame.exchange(0))
        engine::log("surface: %d input(s) came while no game ran; dropped", dropped);
    // Host calls go to the Java host, whatever the machine.
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(packageDir);
    // An empty directory leaves the writable path as it was.
    if (!writableDir.empty()) {
        files->createDirectory(writableDir);
        files->setWritablePath(writableDir);
    }
    engine::report("start", {{"width", width},
                             {"height", height},
                             {"headless", true},
                             {"package", files->getResourceRoot()}});
    // From here on a failure has to go through endGame(), which works on `game`: it shuts the host
    // down, ends the trace and removes the platform override.
    game = std::move(created);
    // The VM handles the process's signals; SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine::HostSettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    if (!game->host.init(settings) || !game->host.launch()) {
        endGame("start-up failed");
        return false;
    }
    // Input is let in only once the game has launched; anything earlier is counted as dropped. The
    // lock is needed because other threads read the flag in queue().
    std::lock_guard<std::mutex> lock(inputMutex);
    acceptingInput = true;
    return true;
}

// The director is asked before each frame and once after the last. If the game ends during the
// second of 3 frames, the third is not run and the answer is false. A count of zero or less runs
// nothing and just tells whether the game is still going.
bool frames(int count) {
    if (!game)
        return false;
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < count; ++i) {
        if (director->isEnding())
            return false;
        deliverPendingInput();
        game->host.runFrame(false);
        ++game->frames;
    }
    return !director->isEnding();
}

bool screenshot(const std::string& path) {
    return game && game->host.saveScreenshot(path);
}

// An empty result covers both no game and a name that could not be resolved; only the latter is
// logged, with the resolver's reason.
std::optional<engine::Point> nodeCenter(const std::string& name) {
    if (!game)
        return std::nullopt;
    std::string error;
    std::optional<engine::Point> at =
        engine::resolveScriptPoint(engine::ScriptPoint::named(name), error);
    if (!at)
        engine::log("surface: %s", error.c_str());
    return at;
}

// Leaving `kind` empty is what marks the input as a touch. The action and the point are taken
// unchecked here, and deliverTouch() judges them later.
void touch(int action, int pointerId, float x, float y) {
    PendingInput input;
    input.action = action;
    input.pointer = pointerId;
    input.x = x;
    input.y = y;
    queue(input);
}

// Like pause() and resume(), sets only `kind`, so the touch fields keep their defaults and are not
// read.
void back() {
    PendingInput input;
    input.kind = Kind::KeyBack;
    queue(input);
}

void pause() {
    PendingInput input;
    input.kind = Kind::Background;
    queue(input);
}

void resume() {
    PendingInput input;
    input.kind = Kind::Foreground;
    queue(input);
}

// May be called with no game running, or twice in a row; the second call finds no game to end.
void destroy() {
    endGame("destroyed");
}

}  // namespace gamesurface

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeCreate(JNIEnv* env, jobject,
                                                                            jint width, jint height,
                                                                            jstring packageDir,
                                                                            jstring writableDir,
                                                                            jstring tracePath) {
    return gamesurface::create(width, height, jnistrings::toUtf8(env, packageDir),
                               jnistrings::toUtf8(env, writableDir),
                               jnistrings::toUtf8(env, tracePath))
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeFrames(JNIEnv*, jobject,
                                                                            jint count) {
    return gamesurface::frames(count) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeScreenshot(JNIEnv* env,
                                                                                jobject,
                                                                                jstring path) {
    return gamesurface::screenshot(jnistrings::toUtf8(env, path)) ? JNI_TRUE : JNI_FALSE;
}

// The array holds x, then y. Java gets null when there is no such point.
JNIEXPORT jfloatArray JNICALL Java_com_common_android_GameSurface_nativeNodeCenter(JNIEnv* env,
                                                                                   jobject,
                                                                                   jstring name) {
    std::optional<engine::Point> at = gamesurface::nodeCenter(jnistrings::toUtf8(env, name));
    if (!at)
        return nullptr;
    jfloatArray result = env->NewFloatArray(2);
    // NewFloatArray has failed with a Java exception pending, so return at once and let it be
    // thrown in the caller.
    if (!result)
        return nullptr;
    const jfloat xy[2] = {at->x, at->y};
    env->SetFloatArrayRegion(result, 0, 2, xy);
    return result;
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeTouch(JNIEnv*, jobject,
                                                                       jint action, jint pointerId,
                                                                       jfloat x, jfloat y) {
    // Runs on the caller's thread, so it may only queue, as may the three functions that follow.
    gamesurface::touch(action, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeBack(JNIEnv*, jobject) {
    gamesurface::back();
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativePause(JNIEnv*, jobject) {
    gamesurface::pause();
}

JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeResume(JNIEnv*, jobject) {
    gamesurface::resume();
}

// Unlike the queued calls above, this acts at once, so it has to be called on the frames thread.
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeDestroy(JNIEnv*, jobject) {
    gamesurface::destroy();
}
}
