package com.norvamble.android_brasslo;

import android.content.Context;
import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The looping sounds (engines, fire, hose, alarm, ...), which the library hands to the host: a
 * sound pool that plays the package's sound files from the APK's assets, where they sit as the
 * package names them ("Sounds/5.Fire.mp3"). The library calls the static methods on its game
 * thread; the pool answers its loads on a thread of its own, so every method holds the class's
 * lock.
 */
public final class HostLoopSound {
    private static final String TAG = "HostLoopSound";
    private static final int MAX_STREAMS = 8;

    private static AssetManager assets;
    private static SoundPool pool;
    // name -> the pool's sound, once loading has started
    private static final Map<String, Integer> sounds = new HashMap<>();
    // sounds loaded and ready to play
    private static final Set<Integer> loaded = new HashSet<>();
    // name -> its stream while it plays or is paused
    private static final Map<String, Integer> streams = new HashMap<>();
    private static final Set<String> paused = new HashSet<>();
    // names asked to play before their sound had loaded, with the loop flag
    private static final Map<String, Boolean> waiting = new HashMap<>();

    private HostLoopSound() {}

    public static synchronized void init(Context context) {
        release();
        assets = context.getApplicationContext().getAssets();
        AudioAttributes attributes =
                new AudioAttributes.Builder()
                        .setUsage(AudioAttributes.USAGE_GAME)
                        .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                        .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes)
                       .build();
        pool.setOnLoadCompleteListener(HostLoopSound::onLoaded);
    }

    public static synchronized void release() {
        if (pool != null) {
            pool.release();
        }
        pool = null;
        sounds.clear();
        loaded.clear();
        streams.clear();
        paused.clear();
        waiting.clear();
    }

    public static synchronized void preloadLoopSounds(String name) {
        soundOf(name);
    }

    public static synchronized void unloadLoopSounds(String name) {
        stopLoopSound(name);
        Integer sound = sounds.remove(name);
        if (sound != null && pool != null) {
            loaded.remove(sound);
            pool.unload(sound);
        }
    }

    // A paused sound goes on where it stopped; one that plays already is left alone.
    public static synchronized void playLoopSound(String name, boolean loop) {
        if (pool == null) {
            return;
        }
        Integer stream = streams.get(name);
        if (stream != null) {
            if (paused.remove(name)) {
                pool.resume(stream);
            }
            return;
        }
        Integer sound = soundOf(name);
        if (sound == null || sound == 0) {
            return;
        }
        if (!loaded.contains(sound)) {
            waiting.put(name, loop);
            return;
        }
        start(name, sound, loop);
    }

    public static synchronized void pauseLoopSound(String name) {
        Integer stream = streams.get(name);
        if (stream != null && pool != null) {
            pool.pause(stream);
            paused.add(name);
        }
    }

    public static synchronized void stopLoopSound(String name) {
        waiting.remove(name);
        paused.remove(name);
        Integer stream = streams.remove(name);
        if (stream != null && pool != null) {
            pool.stop(stream);
        }
    }

    private static Integer soundOf(String name) {
        Integer sound = sounds.get(name);
        if (sound != null || pool == null) {
            return sound;
        }
        try (AssetFileDescriptor file = assets.openFd(name)) {
            sound = pool.load(file, 1);
        } catch (IOException e) {
            // A missing or compressed asset: logged once, then silent.
            Log.w(TAG, "cannot open the sound " + name, e);
            sound = 0;
        }
        sounds.put(name, sound);
        return sound;
    }

    private static void start(String name, int sound, boolean loop) {
        int stream = pool.play(sound, 1.0f, 1.0f, 1, loop ? -1 : 0, 1.0f);
        if (stream != 0) {
            streams.put(name, stream);
        }
    }

    private static synchronized void onLoaded(SoundPool loadedPool, int sound, int status) {
        if (loadedPool != pool || status != 0) {
            return;
        }
        loaded.add(sound);
        for (Map.Entry<String, Boolean> entry : new HashMap<>(waiting).entrySet()) {
            if (Integer.valueOf(sound).equals(sounds.get(entry.getKey()))) {
                waiting.remove(entry.getKey());
                start(entry.getKey(), sound, entry.getValue());
            }
        }
    }
}
