package com.plexorandum.utils;

import java.util.Arrays;
import java.util.List;

// Loads the JNI library into a real JVM and checks both directions of the bridge.
// Arguments: the path of libzibbo_jni.so, then of the test probe library.
public class HostBridgeTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void expectCalls(String what, String... expected) {
        List<String> calls = NativeUtils.takeCalls();
        boolean ok = calls.equals(Arrays.asList(expected));
        check(ok, what + (ok ? "" : ": got " + calls));
    }

    private static void expectLog(String what, String part) {
        String log = HostProbe.takeLog();
        boolean ok = log.contains(part);
        check(ok, what + (ok ? "" : ": log was [" + log + "]"));
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        HostProbe.captureLog();
        check(HostProbe.hasHost(), "loading the library installs the JNI host");

        everyWrapperReachesItsHostMethod();
        aHostExceptionIsClearedAndLogged();
        aThreadTheVmDoesNotKnowIsAttachedForTheCall();
        missingMethodsAndClassesAreLoggedNoOps();
        entryPointsFromAHostThreadReachThePollingThread();

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void everyWrapperReachesItsHostMethod() {
        NativeUtils.signedIn = false;
        check(!HostProbe.isSignedIn(), "isSignedIn answers false while signed out");
        NativeUtils.signedIn = true;
        check(HostProbe.isSignedIn(), "isSignedIn answers true while signed in");
        HostProbe.submitScore("CgkIboard", 1234567890123L);
        HostProbe.submitScore("CgkIcombo", -1L);
        HostProbe.unlockAchievement("CgkIcombo_100");
        HostProbe.unlockAchievement("\ud2f0\ucf54");
        HostProbe.showLeaderboards();
        HostProbe.showAchievements();
        HostProbe.showAd();
        HostProbe.showChartboost();
        HostProbe.shareGame();
        HostProbe.exitapp();
        HostProbe.openUrl("https://play.google.com/store/apps/details?id=com.plexorandum.zibbo&hl=ko");
        expectCalls("every wrapper calls its host method with its arguments", "isSignedIn", "isSignedIn",
                "submitScore CgkIboard 1234567890123", "submitScore CgkIcombo -1",
                "unlockAchievement CgkIcombo_100", "unlockAchievement \ud2f0\ucf54", "showLeaderboards",
                "showAchievements", "showAd", "showChartboost", "shareGame", "exitapp",
                "openUrl https://play.google.com/store/apps/details?id=com.plexorandum.zibbo&hl=ko");
        List<String> threads = NativeUtils.takeThreads();
        check(threads.stream().allMatch(t -> t.equals(Thread.currentThread().getName())),
                "host methods run on the calling thread");
        HostProbe.takeLog();

        HostProbe.openUrl(null);
        HostProbe.openUrl("");
        expectCalls("an empty address never reaches the host");
        expectLog("an empty address is logged", "no address to open");
    }

    static void aHostExceptionIsClearedAndLogged() {
        NativeUtils.throwFrom = "showChartboost";
        HostProbe.showChartboost();
        expectLog("an exception thrown by the host is logged",
                "showChartboost threw java.lang.IllegalStateException: host failed in showChartboost");
        HostProbe.shareGame();
        expectCalls("the next call works: the exception was cleared", "showChartboost", "shareGame");

        NativeUtils.throwFrom = "isSignedIn";
        NativeUtils.signedIn = true;
        check(!HostProbe.isSignedIn(), "isSignedIn is false when the host throws");
        expectLog("the isSignedIn exception is logged", "isSignedIn threw java.lang.IllegalStateException");

        NativeUtils.throwFrom = "unlockAchievement";
        HostProbe.unlockAchievement("x");
        expectLog("an exception with a text argument is logged", "unlockAchievement threw");
        NativeUtils.throwFrom = "";
        NativeUtils.takeCalls();
        NativeUtils.takeThreads();
    }

    static void aThreadTheVmDoesNotKnowIsAttachedForTheCall() {
        NativeUtils.signedIn = true;
        check(HostProbe.isSignedInFromNativeThread(), "a native thread gets an answer");
        expectCalls("a native thread's calls reach the host", "showAd", "isSignedIn");
        List<String> threads = NativeUtils.takeThreads();
        String self = Thread.currentThread().getName();
        check(threads.size() == 2 && threads.stream().noneMatch(t -> t.equals(self)),
                "they ran on the native thread, attached for each call: " + threads);
        check(HostProbe.isSignedInFromNativeThread(), "attaching again after the detach works");
        NativeUtils.takeCalls();
        NativeUtils.takeThreads();
    }

    static void missingMethodsAndClassesAreLoggedNoOps() {
        HostProbe.takeLog();
        HostProbe.useHostClass("com/plexorandum/utils/PartialNativeUtils");
        check(!HostProbe.isSignedIn(), "a missing isSignedIn gives false");
        expectLog("the missing method is logged", "host method isSignedIn ()Z not found");
        HostProbe.submitScore("board", 5);
        expectLog("a method with another signature counts as missing",
                "host method submitScore (Ljava/lang/String;J)V not found");
        HostProbe.showChartboost();
        expectLog("a missing void method is logged", "host method showChartboost ()V not found");
        HostProbe.openUrl("https://example.com/");
        expectLog("a missing text method is logged", "host method openUrl (Ljava/lang/String;)V not found");
        HostProbe.showAd();
        check(PartialNativeUtils.adsShown == 1, "the methods that exist still work");

        HostProbe.useHostClass("com/plexorandum/utils/NoSuchHost");
        expectLog("a missing class is logged", "host class com/plexorandum/utils/NoSuchHost not found");
        check(!HostProbe.isSignedIn(), "no class: isSignedIn is false");
        HostProbe.exitapp();
        HostProbe.unlockAchievement("y");
        expectLog("no class: each call is logged and skipped", "host class com/plexorandum/utils/NoSuchHost not found");

        HostProbe.useLoadedHost();
        HostProbe.showAd();
        expectCalls("after all that the real host answers again", "showAd");
    }

    static void entryPointsFromAHostThreadReachThePollingThread() throws Exception {
        UtilActivity activity = new UtilActivity();
        HostProbe.takeShowExit();
        HostProbe.takeVedioFlag();
        HostProbe.takeLog();
        Thread host = new Thread(() -> {
            activity.nativeExitGame();
            activity.vedioView(2);
        }, "host-ui-thread");
        host.start();
        boolean sawExit = false;
        int flag = 0;
        long deadline = System.nanoTime() + 5_000_000_000L;
        while ((!sawExit || flag == 0) && System.nanoTime() < deadline) {
            sawExit |= HostProbe.takeShowExit();
            int polled = HostProbe.takeVedioFlag();
            if (polled != 0) flag = polled;
            Thread.sleep(1);
        }
        host.join();
        check(sawExit, "the back key from a host thread sets showExit");
        check(flag == 2, "the video result from a host thread sets vedioFlag (got " + flag + ")");
        String log = HostProbe.takeLog();
        check(log.contains("==== nativeExitGame") && log.contains("==== vedioView : 2"),
                "both events write their diagnostic line: [" + log + "]");

        activity.vedioView(1);
        check(HostProbe.takeVedioFlag() == 1, "a watched video reads 1");
        check(HostProbe.takeVedioFlag() == 0, "the poll cleared it");
    }
}
