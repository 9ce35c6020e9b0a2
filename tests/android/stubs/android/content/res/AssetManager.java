package android.content.res;

import java.io.IOException;
import java.io.InputStream;

public final class AssetManager {
    public final InputStream open(String fileName) throws IOException { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final AssetFileDescriptor openFd(String fileName) throws IOException { throw new UnsupportedOperationException("compile-only stand-in"); }
}
