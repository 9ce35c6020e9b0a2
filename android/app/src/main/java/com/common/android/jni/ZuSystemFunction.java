package com.common.android.jni;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.content.Intent;
import android.content.res.Configuration;
import android.media.MediaScannerConnection;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.NetworkInfo;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.os.Handler;
import android.os.Looper;
import android.provider.MediaStore;
import android.util.Log;
import android.widget.Toast;
import androidx.annotation.RequiresApi;
import androidx.core.content.FileProvider;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The system functions the library asks the host for: store and rating pages, e-mail, alerts,
 * the storage path for the photo album and the album's media index. The library calls these
 * methods on its game thread (SDL's thread); what shows anything goes to the UI thread, the
 * photo's publishing to a thread of its own.
 */
public class ZuSystemFunction {
    private static final String TAG = "ZuSystemFunction";
    // The folder the library puts the photos in, under getSdCardPath().
    private static final String ALBUM = "Brasslo";
    // The studio's addresses.
    private static final String CONTACT_ADDRESS = "support@norvamble.com";
    private static final String MORE_GAMES_QUERY = "pub:Norvamble";
    private static final String STORE_APP = "market://details?id=";
    private static final String STORE_WEB = "https://play.google.com/store/apps/details?id=";
    private static final String STORE_SEARCH_APP = "market://search?q=";
    private static final String STORE_SEARCH_WEB = "https://play.google.com/store/search?q=";

    private final Activity activity;
    private final Handler ui = new Handler(Looper.getMainLooper());
    private final ExecutorService publisher = Executors.newSingleThreadExecutor();

    public ZuSystemFunction(Activity activity) {
        this.activity = activity;
        nativeInit();
    }

    public void destroy() {
        nativeDestroy();
        publisher.shutdown();
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public void sendMailByIntent(String subject, String body) {
        mail(new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:")), subject, body);
    }

    public void popAlertDialog(String message) {
        ui.post(() -> new AlertDialog.Builder(activity)
                              .setMessage(message)
                              .setPositiveButton(android.R.string.ok, null)
                              .show());
    }

    public void makeToast(String message) {
        ui.post(() -> Toast.makeText(activity, message, Toast.LENGTH_SHORT).show());
    }

    public void showMoreGame() {
        openStore(STORE_SEARCH_APP + MORE_GAMES_QUERY, STORE_SEARCH_WEB + MORE_GAMES_QUERY);
    }

    public void go2MarketDetail(String packageName) {
        openStore(STORE_APP + packageName, STORE_WEB + packageName);
    }

    public void rating() {
        go2MarketDetail(activity.getPackageName());
    }

    public void contactUs() {
        mail(new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:" + CONTACT_ADDRESS)), "", "");
    }

    // `asset` names a picture of the APK's assets; it is copied to the cache, which the file
    // provider shares with the mail program.
    public void sendEmailAndAssetPic(String subject, String body, String asset) {
        File copy = new File(activity.getCacheDir(), new File(asset).getName());
        try (InputStream in = activity.getAssets().open(asset);
                OutputStream out = new FileOutputStream(copy)) {
            copyStream(in, out);
        } catch (IOException e) {
            Log.w(TAG, "cannot attach the asset " + asset, e);
            return;
        }
        sendEmailAndFilePic(subject, body, copy.getAbsolutePath());
    }

    public void sendEmailAndFilePic(String subject, String body, String path) {
        Uri picture;
        try {
            picture = FileProvider.getUriForFile(
                    activity, activity.getPackageName() + ".files", new File(path));
        } catch (IllegalArgumentException e) {
            Log.w(TAG, "cannot share " + path, e);
            return;
        }
        Intent intent = new Intent(Intent.ACTION_SEND);
        intent.setType("image/jpeg");
        intent.putExtra(Intent.EXTRA_STREAM, picture);
        intent.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        mail(intent, subject, body);
    }

    // Where the library makes the album folder (ALBUM) and writes the photos. Up to Android 9
    // that is the shared Pictures folder (the storage permission, LaunchActivity); from Android
    // 10 on, the app's own pictures folder, written without any permission, from which
    // refreshDCIM publishes each photo to the shared album. Empty when no storage is mounted:
    // the save then fails and the player is told.
    public String getSdCardPath() {
        File folder;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.Q) {
            folder = activity.getExternalFilesDir(Environment.DIRECTORY_PICTURES);
        } else {
            folder = Environment.getExternalStoragePublicDirectory(Environment.DIRECTORY_PICTURES);
        }
        return folder != null ? folder.getAbsolutePath() : "";
    }

    public boolean checkNetworkAvailable() {
        ConnectivityManager connectivity =
                (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
        if (connectivity == null) {
            return false;
        }
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.M) {
            Network network = connectivity.getActiveNetwork();
            NetworkCapabilities capabilities =
                    network != null ? connectivity.getNetworkCapabilities(network) : null;
            return capabilities != null
                    && capabilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
        }
        NetworkInfo info = connectivity.getActiveNetworkInfo();
        return info != null && info.isConnected();
    }

    public boolean isTabletAvailable() {
        int size = activity.getResources().getConfiguration().screenLayout
                & Configuration.SCREENLAYOUT_SIZE_MASK;
        return size >= Configuration.SCREENLAYOUT_SIZE_LARGE;
    }

    public float densityScale() {
        return activity.getResources().getDisplayMetrics().density;
    }

    // The studio's news page: nothing is shown to the children who play.
    public void newsBlast() {
        Log.i(TAG, "newsBlast");
    }

    // The player chose to quit; the library then ends SDL_main, and SDL's activity finishes.
    public void endSession() {
        Log.i(TAG, "endSession");
    }

    // The library has written the photo at `path` (or failed to: the file may be missing).
    public void refreshDCIM(String path) {
        File photo = new File(path);
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.Q) {
            publisher.execute(() -> publish(photo));
        } else {
            MediaScannerConnection.scanFile(
                    activity, new String[] {path}, new String[] {"image/jpeg"}, null);
        }
    }

    // Copies the photo from the app's own folder into the shared album (Pictures/Brasslo)
    // through MediaStore, which an app may add its own pictures to without a permission, then
    // drops the private copy.
    @RequiresApi(Build.VERSION_CODES.Q)
    private void publish(File photo) {
        if (!photo.isFile()) {
            return;
        }
        ContentResolver resolver = activity.getContentResolver();
        ContentValues values = new ContentValues();
        values.put(MediaStore.MediaColumns.DISPLAY_NAME, photo.getName());
        values.put(MediaStore.MediaColumns.MIME_TYPE, "image/jpeg");
        values.put(MediaStore.MediaColumns.RELATIVE_PATH,
                Environment.DIRECTORY_PICTURES + File.separator + ALBUM);
        values.put(MediaStore.MediaColumns.IS_PENDING, 1);
        Uri collection = MediaStore.Images.Media.getContentUri(MediaStore.VOLUME_EXTERNAL_PRIMARY);
        Uri entry = resolver.insert(collection, values);
        if (entry == null) {
            Log.w(TAG, "MediaStore took no entry for " + photo);
            return;
        }
        try (InputStream in = new FileInputStream(photo);
                OutputStream out = resolver.openOutputStream(entry)) {
            if (out == null) {
                throw new IOException("no stream for " + entry);
            }
            copyStream(in, out);
        } catch (IOException e) {
            Log.w(TAG, "cannot publish " + photo, e);
            resolver.delete(entry, null, null);
            return;
        }
        values.clear();
        values.put(MediaStore.MediaColumns.IS_PENDING, 0);
        resolver.update(entry, values, null, null);
        if (!photo.delete()) {
            Log.w(TAG, "cannot remove " + photo);
        }
    }

    private void mail(Intent intent, String subject, String body) {
        intent.putExtra(Intent.EXTRA_SUBJECT, subject);
        intent.putExtra(Intent.EXTRA_TEXT, body);
        ui.post(() -> start(Intent.createChooser(intent, null)));
    }

    private void openStore(String appAddress, String webAddress) {
        ui.post(() -> {
            if (!start(new Intent(Intent.ACTION_VIEW, Uri.parse(appAddress)))) {
                start(new Intent(Intent.ACTION_VIEW, Uri.parse(webAddress)));
            }
        });
    }

    private boolean start(Intent intent) {
        try {
            activity.startActivity(intent);
            return true;
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "nothing on the device takes " + intent, e);
            return false;
        }
    }

    private static void copyStream(InputStream in, OutputStream out) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        for (int count; (count = in.read(buffer)) > 0;) {
            out.write(buffer, 0, count);
        }
    }
}
