package com.common.android;

import android.Manifest;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import com.common.android.jni.ZuAds;
import com.common.android.jni.ZuSystemFunction;
import com.norvamble.android_brasslo.HostLoopSound;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity. SDL's activity loads the libraries that getLibraries() names, in that
 * order, makes the surface and, once the surface is there, runs SDL_main of the last one
 * (libbrasslo.so) on a thread of its own; it forwards the life cycle, the touches and the keys
 * to the game as SDL events. Before any of that reaches the game, this activity hands the
 * library the Java VM (nativeInit) and registers the host objects the library calls.
 */
public class LaunchActivity extends SDLActivity {
    private static final String TAG = "LaunchActivity";
    private static final int ALBUM_PERMISSION_REQUEST = 0x0b55;

    private boolean libraryReady;
    private ZuSystemFunction systemFunction;
    private ZuAds ads;

    public native void nativeInit();

    public native void nativeFinalize();

    // Each library after those it links against, the C++ runtime first: before Android 6 the
    // loader does not find an app's libraries for another one by itself.
    @Override
    protected String[] getLibraries() {
        return new String[] {
            "c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "pugixml", "brasslo"
        };
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        try {
            nativeInit();
        } catch (UnsatisfiedLinkError e) {
            // SDL's activity has already told the player that the libraries did not load.
            Log.e(TAG, "libbrasslo.so is not loaded", e);
            return;
        }
        libraryReady = true;
        HostLoopSound.init(this);
        systemFunction = new ZuSystemFunction(this);
        ads = new ZuAds(this);
        askForAlbumAccess();
    }

    @Override
    protected void onDestroy() {
        // SDL's activity ends SDL_main's thread and waits for it: after this no frame can be
        // calling the host objects, which may go.
        super.onDestroy();
        if (!libraryReady) {
            return;
        }
        libraryReady = false;
        ads.destroy();
        systemFunction.destroy();
        HostLoopSound.release();
        nativeFinalize();
    }

    // Up to Android 9 the photo goes into the shared Pictures folder, which takes the storage
    // permission, asked for at run time from Android 6 on. A player who refuses it is told, when
    // the photo is taken, that it could not be saved. From Android 10 on the photo is published
    // through MediaStore, which needs no permission (ZuSystemFunction.refreshDCIM).
    private void askForAlbumAccess() {
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.M
                || Build.VERSION.SDK_INT > Build.VERSION_CODES.P) {
            return;
        }
        if (checkSelfPermission(Manifest.permission.WRITE_EXTERNAL_STORAGE)
                != PackageManager.PERMISSION_GRANTED) {
            requestPermissions(new String[] {Manifest.permission.WRITE_EXTERNAL_STORAGE},
                    ALBUM_PERMISSION_REQUEST);
        }
    }
}
