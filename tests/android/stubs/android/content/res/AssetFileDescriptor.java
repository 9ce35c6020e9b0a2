package android.content.res;

import java.io.Closeable;
import java.io.IOException;

public class AssetFileDescriptor implements Closeable {
    @Override public void close() throws IOException { throw new UnsupportedOperationException("compile-only stand-in"); }
}
