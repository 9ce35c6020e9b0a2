package android.net;

public class NetworkInfo {
    public boolean isConnected() { throw new UnsupportedOperationException("compile-only stand-in"); }
}
