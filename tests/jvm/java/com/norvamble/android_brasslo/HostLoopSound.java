package com.norvamble.android_brasslo;

import com.brasslo.testhost.Calls;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

public class HostLoopSound {
    // Every name received, held weakly: a name that survives a collection is
    // still held by a local reference the native side forgot to delete.
    private static final List<WeakReference<String>> received = new ArrayList<>();

    private static synchronized void keep(String name) {
        received.add(new WeakReference<>(name));
    }

    // How many of the names received so far are still reachable; forgets them.
    public static synchronized int namesStillReachable() {
        int reachable = received.size();
        for (int attempt = 0; attempt < 3 && reachable > 0; ++attempt) {
            System.gc();
            reachable = 0;
            for (WeakReference<String> name : received)
                if (name.get() != null) ++reachable;
        }
        received.clear();
        return reachable;
    }

    public static void preloadLoopSounds(String name) {
        keep(name);
        Calls.record("HostLoopSound.preloadLoopSounds", name, Thread.currentThread().getName());
    }
    public static void unloadLoopSounds(String name) {
        keep(name);
        Calls.record("HostLoopSound.unloadLoopSounds", name, Thread.currentThread().getName());
    }
    public static void playLoopSound(String name, boolean loop) {
        keep(name);
        Calls.record("HostLoopSound.playLoopSound", name, loop, Thread.currentThread().getName());
    }
    public static void pauseLoopSound(String name) {
        keep(name);
        Calls.record("HostLoopSound.pauseLoopSound", name, Thread.currentThread().getName());
    }
    public static void stopLoopSound(String name) {
        keep(name);
        Calls.record("HostLoopSound.stopLoopSound", name, Thread.currentThread().getName());
    }
}
