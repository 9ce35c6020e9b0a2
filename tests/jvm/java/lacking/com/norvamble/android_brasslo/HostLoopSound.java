package com.norvamble.android_brasslo;

import com.brasslo.testhost.Calls;

// A loop-sound host written against the wrong names and signatures: only
// pauseLoopSound is what the bridge asks for.
public class HostLoopSound {
    // Singular: the bridge asks for preloadLoopSounds.
    public static void preloadLoopSound(String name) {
        Calls.record("HostLoopSound.preloadLoopSound", name);
    }
    // No unloadLoopSounds at all.

    // The loop flag as an int, not a boolean.
    public static void playLoopSound(String name, int loop) {
        Calls.record("HostLoopSound.playLoopSound", name, loop);
    }
    public static void pauseLoopSound(String name) {
        Calls.record("HostLoopSound.pauseLoopSound", name, Thread.currentThread().getName());
    }
    // Not static.
    public void stopLoopSound(String name) {
        Calls.record("HostLoopSound.stopLoopSound", name);
    }
}
