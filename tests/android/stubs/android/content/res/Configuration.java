package android.content.res;

public final class Configuration {
    public static final int SCREENLAYOUT_SIZE_MASK = 0x0f;
    public static final int SCREENLAYOUT_SIZE_LARGE = 0x03;
    public int screenLayout;
}
