package android.app;

import android.content.ContentResolver;
import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;
import android.content.res.Resources;
import android.os.Bundle;
import java.io.File;

// The real class reaches Context through ContextWrapper; the calls compile the same.
public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public final void requestPermissions(String[] permissions, int requestCode) { throw new UnsupportedOperationException("compile-only stand-in"); }

    @Override public AssetManager getAssets() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public Resources getResources() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public ContentResolver getContentResolver() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public Context getApplicationContext() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public String getPackageName() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public File getCacheDir() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public File getExternalFilesDir(String type) { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public Object getSystemService(String name) { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public void startActivity(Intent intent) { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override public int checkSelfPermission(String permission) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
