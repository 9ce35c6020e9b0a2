package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

// What the app's activity overrides of SDL's own activity, whose sources the
// app's build takes from SDL's tree.
public class SDLActivity extends Activity {
    protected String[] getLibraries() { throw new UnsupportedOperationException("compile-only stand-in"); }
    @Override protected void onCreate(Bundle savedInstanceState) {}
    @Override protected void onDestroy() {}
}
