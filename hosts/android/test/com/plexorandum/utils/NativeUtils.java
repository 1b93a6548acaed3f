package com.plexorandum.utils;

import java.util.ArrayList;
import java.util.List;

// Test stand-in for the activity's host class: records every call the library
// makes, answers isSignedIn as the test sets it, and can throw from one method.
public class NativeUtils {
    public static volatile boolean signedIn = false;
    public static volatile String throwFrom = "";
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> threads = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call);
        threads.add(Thread.currentThread().getName());
        if (call.split(" ")[0].equals(throwFrom)) {
            throw new IllegalStateException("host failed in " + call);
        }
    }

    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized List<String> takeThreads() {
        List<String> taken = new ArrayList<>(threads);
        threads.clear();
        return taken;
    }

    public static boolean isSignedIn() {
        record("isSignedIn");
        return signedIn;
    }

    public static void submitScore(String board, long score) { record("submitScore " + board + " " + score); }
    public static void unlockAchievement(String id) { record("unlockAchievement " + id); }
    public static void showLeaderboards() { record("showLeaderboards"); }
    public static void showAchievements() { record("showAchievements"); }
    public static void showAd() { record("showAd"); }
    public static void showChartboost() { record("showChartboost"); }
    public static void shareGame() { record("shareGame"); }
    public static void exitapp() { record("exitapp"); }
    public static void openUrl(String url) { record("openUrl " + url); }
}
