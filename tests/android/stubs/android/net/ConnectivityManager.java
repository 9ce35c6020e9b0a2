package android.net;

public class ConnectivityManager {
    public Network getActiveNetwork() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public NetworkCapabilities getNetworkCapabilities(Network network) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public NetworkInfo getActiveNetworkInfo() { throw new UnsupportedOperationException("compile-only stand-in"); }
}
