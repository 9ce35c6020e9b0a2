package android.content;

import android.net.Uri;
import android.os.Parcelable;

public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_SENDTO = "android.intent.action.SENDTO";
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 0x00000001;

    public Intent(String action) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public Intent(String action, Uri uri) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public static Intent createChooser(Intent target, CharSequence title) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public Intent setType(String type) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public Intent addFlags(int flags) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public Intent putExtra(String name, String value) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public Intent putExtra(String name, Parcelable value) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
