package android.media;

import android.content.res.AssetFileDescriptor;

public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { throw new UnsupportedOperationException("compile-only stand-in"); }
        public Builder setAudioAttributes(AudioAttributes attributes) { throw new UnsupportedOperationException("compile-only stand-in"); }
        public SoundPool build() { throw new UnsupportedOperationException("compile-only stand-in"); }
    }

    public int load(AssetFileDescriptor afd, int priority) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final boolean unload(int soundID) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final int play(int soundID, float leftVolume, float rightVolume, int priority,
            int loop, float rate) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final void pause(int streamID) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final void resume(int streamID) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final void stop(int streamID) { throw new UnsupportedOperationException("compile-only stand-in"); }
    public final void release() { throw new UnsupportedOperationException("compile-only stand-in"); }
    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) { throw new UnsupportedOperationException("compile-only stand-in"); }
}
