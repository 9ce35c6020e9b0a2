package com.common.android;

public class LaunchActivity {
    public native void nativeInit();
    public native void nativeFinalize();
}
