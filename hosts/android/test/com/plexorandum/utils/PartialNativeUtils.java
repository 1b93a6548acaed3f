package com.plexorandum.utils;

// A host class of an older activity: only showAd exists, and submitScore has
// the wrong signature.
public class PartialNativeUtils {
    public static int adsShown = 0;

    public static void showAd() { adsShown++; }
    public static void submitScore(String board, int score) { throw new AssertionError("wrong overload"); }
}
