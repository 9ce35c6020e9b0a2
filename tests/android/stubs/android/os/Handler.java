package android.os;

public class Handler {
    public Handler(Looper looper) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final boolean post(Runnable r) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
