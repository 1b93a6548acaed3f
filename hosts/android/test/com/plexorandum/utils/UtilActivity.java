package com.plexorandum.utils;

// Test stand-in for the activity: declares the two events it sends the library.
public class UtilActivity {
    public native void nativeExitGame();
    public native void vedioView(int result);
}
