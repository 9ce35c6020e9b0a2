package android.app;

import android.content.Context;
import android.content.DialogInterface;

public class AlertDialog {
    public static class Builder {
        public Builder(Context context) { throw new UnsupportedOperationException("compile-only stand-in"); }
        public Builder setMessage(CharSequence message) { throw new UnsupportedOperationException("compile-only stand-in"); }
        public Builder setPositiveButton(int textId, DialogInterface.OnClickListener listener) { throw new UnsupportedOperationException("compile-only stand-in"); }
        public AlertDialog show() { throw new UnsupportedOperationException("compile-only stand-in"); }
    }
}
