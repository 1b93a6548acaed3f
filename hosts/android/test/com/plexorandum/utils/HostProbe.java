package com.plexorandum.utils;

// Test-only natives that drive the library's host wrappers from Java.
public class HostProbe {
    public static native void captureLog();
    public static native String takeLog();
    public static native boolean isSignedIn();
    public static native void submitScore(String board, long score);
    public static native void unlockAchievement(String id);
    public static native void showLeaderboards();
    public static native void showAchievements();
    public static native void showAd();
    public static native void showChartboost();
    public static native void shareGame();
    public static native void exitapp();
    public static native void openUrl(String url);
    public static native boolean isSignedInFromNativeThread();
    public static native boolean takeShowExit();
    public static native int takeVedioFlag();
    public static native void useHostClass(String className);
    public static native void useLoadedHost();
    public static native boolean hasHost();
    public static native void makeLocalRefs(int count);
}
