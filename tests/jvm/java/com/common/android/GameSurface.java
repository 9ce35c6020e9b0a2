package com.common.android;

// The surface an activity drives the game through (game/jni/GameSurface.h):
// create, frames, screenshots and node look-ups on the drawing thread; touch,
// back, pause and resume from any thread.
public class GameSurface {
    public native boolean nativeCreate(int width, int height, String packageDir, String writableDir,
                                       String tracePath);
    public native boolean nativeFrames(int count);
    public native boolean nativeScreenshot(String path);
    public native float[] nativeNodeCenter(String name);
    // One pointer of a MotionEvent: getActionMasked() and the pointer's id.
    public native void nativeTouch(int action, int pointerId, float x, float y);
    public native void nativeBack();
    public native void nativePause();
    public native void nativeResume();
    public native void nativeDestroy();
}
