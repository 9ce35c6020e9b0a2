// The game as the host's activity drives it, through the Java class
// com.common.android.GameSurface: the activity makes the surface, runs the
// frames on its drawing thread, forwards touches, the back key and its life
// cycle from its own thread, and destroys the surface when it finishes.
//
// Here the surface is an offscreen one, drawn by SDL's software renderer in
// simulated time (each frame is one frame interval of game time), which is
// how a host without a display drives the game: tests, and a device's
// instrumentation run.
//
// Threads: create, frames, screenshot, node look-up and destroy belong to one
// thread, the one that runs the frames, which is the game's main thread from
// create to destroy. Touch, back, pause and resume may come from any thread,
// at any time, a destroy under way included: they are queued and handed to
// the game on the frames thread before the next frame, in the order they
// came, so no game code runs on the caller's thread, and nothing there writes
// to the log or the trace (what is wrong with an input is said by the frames
// thread as it takes the input; input while no game runs is counted and said
// at the next create).
//
// Java side (instance methods of com.common.android.GameSurface):
//
//   native boolean nativeCreate(int width, int height, String packageDir,
//                               String writableDir, String tracePath);
//       starts the game on a width x height pixel surface, its pictures and
//       sounds from packageDir, its saved settings and photos' own files in
//       writableDir, its trace (JSON Lines, as the desktop runner's) written
//       to tracePath unless it is null or empty; false (logged) when it
//       cannot start, a game is already running, or the surface is past the
//       desktop's caps (1 to 16384 pixels a side, and no more pixels than a
//       photo of it may hold, 4096 x 4096).
//   native boolean nativeFrames(int count);
//       runs that many frames (the queued input first, before each); false
//       when no game runs or the game ended its director.
//   native boolean nativeScreenshot(String path);
//       draws the frame now and saves it as a PNG.
//   native float[] nativeNodeCenter(String name);
//       where the one visible node of that name shows, in surface pixels
//       from the top-left ({x, y}), as a finger would press it; null when
//       there is none (or no game).
//   native void nativeTouch(int action, int pointerId, float x, float y);
//       one pointer of a MotionEvent, in surface pixels from the top-left:
//       the action as getActionMasked() gives it (0 down, 1 up, 2 move,
//       3 cancel, 5 pointer down, 6 pointer up) and the id of the pointer it
//       is about, getPointerId(getActionIndex()); for a move, one call per
//       pointer with its own id. Each pointer is a finger of its own until it
//       comes up: a second finger never moves what the first holds. A cancel
//       (the system took the gesture over) cancels every finger down, none
//       of which acts as lifted; a down starts a new gesture, so fingers
//       still down from a lost one are cancelled first. A point that is not a
//       number, an action of another kind, or an eleventh finger is dropped.
//   native void nativeBack();      the back key, pressed and released
//   native void nativePause();     the activity went to the background
//   native void nativeResume();    and came back
//   native void nativeDestroy();
//       ends the game: scenes, textures, sounds and the trace are closed; the
//       surface can be created again afterwards.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "engine/base/Geometry.h"

extern "C" {
JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeCreate(
    JNIEnv* env, jobject surface, jint width, jint height, jstring packageDir, jstring writableDir,
    jstring tracePath);
JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeFrames(JNIEnv* env,
                                                                            jobject surface,
                                                                            jint count);
JNIEXPORT jboolean JNICALL Java_com_common_android_GameSurface_nativeScreenshot(JNIEnv* env,
                                                                                jobject surface,
                                                                                jstring path);
JNIEXPORT jfloatArray JNICALL Java_com_common_android_GameSurface_nativeNodeCenter(JNIEnv* env,
                                                                                   jobject surface,
                                                                                   jstring name);
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeTouch(JNIEnv* env, jobject surface,
                                                                       jint action, jint pointerId,
                                                                       jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeBack(JNIEnv* env, jobject surface);
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativePause(JNIEnv* env,
                                                                       jobject surface);
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeResume(JNIEnv* env,
                                                                        jobject surface);
JNIEXPORT void JNICALL Java_com_common_android_GameSurface_nativeDestroy(JNIEnv* env,
                                                                         jobject surface);
}

// The same entry points for a caller in C++ (the tests that drive them from
// several threads), with the same threads, arguments and answers.
namespace gamesurface {

// MotionEvent's action numbers.
enum Action {
    kDown = 0,
    kUp = 1,
    kMove = 2,
    kCancel = 3,
    kPointerDown = 5,
    kPointerUp = 6,
};

bool create(int width, int height, const std::string& packageDir, const std::string& writableDir,
            const std::string& tracePath);
bool frames(int count);
bool screenshot(const std::string& path);
std::optional<engine::Point> nodeCenter(const std::string& name);
void touch(int action, int pointerId, float x, float y);
void back();
void pause();
void resume();
void destroy();

}  // namespace gamesurface
