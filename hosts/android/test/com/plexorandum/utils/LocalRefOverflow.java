package com.plexorandum.utils;

// Leaves more local references live in one native call than -Xcheck:jni allows,
// so the JVM warns; the bridge test's failure pattern must catch that warning.
// Arguments: the path of libzibbo_jni.so, then of the test probe library.
public class LocalRefOverflow {
    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        HostProbe.makeLocalRefs(40);
        System.out.println("made 40 local refs");
    }
}
