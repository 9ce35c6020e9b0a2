package com.norvamble.android_brasslo;

import com.brasslo.testhost.Calls;

public class HostLoopSound {
    public static void preloadLoopSounds(String name) {
        Calls.record("HostLoopSound.preloadLoopSounds", name, Thread.currentThread().getName());
    }
    public static void unloadLoopSounds(String name) {
        Calls.record("HostLoopSound.unloadLoopSounds", name, Thread.currentThread().getName());
    }
    public static void playLoopSound(String name, boolean loop) {
        Calls.record("HostLoopSound.playLoopSound", name, loop, Thread.currentThread().getName());
    }
    public static void pauseLoopSound(String name) {
        Calls.record("HostLoopSound.pauseLoopSound", name, Thread.currentThread().getName());
    }
    public static void stopLoopSound(String name) {
        Calls.record("HostLoopSound.stopLoopSound", name, Thread.currentThread().getName());
    }
}
