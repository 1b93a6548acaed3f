// Test-only natives of com.plexorandum.utils.HostProbe: drive the NativeUtils
// wrappers and read the host flags from Java, and capture the log.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>

#include "app/host/NativeUtils.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "hosts/android/JniHost.h"

namespace {

// Guards capturedLog: the sink appends from whichever thread logs, while takeLog empties it from a
// Java thread.
std::mutex logMutex;
std::string capturedLog;
// The host found by useHostClass is kept here for useLoadedHost and is not deleted in this file.
// replacementHost is owned here and lives until the next useHostClass.
HostInterface* loadedHost = nullptr;
HostInterface* replacementHost = nullptr;

// Null and a failed GetStringUTFChars both come back as "", so a caller that must tell null from
// empty has to test the jstring itself. Callers pass c_str() of the returned temporary, which
// lives only until the wrapper call ends.
std::string text(JNIEnv* env, jstring value) {
    if (!value) return "";
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string copy = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return copy;
}

}  // namespace

#define PROBE(name) Java_com_plexorandum_utils_HostProbe_##name

extern "C" {

JNIEXPORT void JNICALL PROBE(captureLog)(JNIEnv*, jclass) {
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        capturedLog += line + "\n";
    });
}

JNIEXPORT jstring JNICALL PROBE(takeLog)(JNIEnv* env, jclass) {
    std::string lines;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        // Swapping under the lock takes and empties the log in one step, so a captured line is
        // returned by one call only. The Java string is built after the lock is released.
        lines.swap(capturedLog);
    }
    return env->NewStringUTF(lines.c_str());
}

JNIEXPORT jboolean JNICALL PROBE(isSignedIn)(JNIEnv*, jclass) {
    return NativeUtils::isSignedIn() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL PROBE(submitScore)(JNIEnv* env, jclass, jstring board, jlong score) {
    NativeUtils::submitScore(text(env, board).c_str(), score);
}

JNIEXPORT void JNICALL PROBE(unlockAchievement)(JNIEnv* env, jclass, jstring id) {
    NativeUtils::unlockAchievement(text(env, id).c_str());
}

JNIEXPORT void JNICALL PROBE(showLeaderboards)(JNIEnv*, jclass) { NativeUtils::showLeaderboards(); }
JNIEXPORT void JNICALL PROBE(showAchievements)(JNIEnv*, jclass) { NativeUtils::showAchievements(); }
JNIEXPORT void JNICALL PROBE(showAd)(JNIEnv*, jclass) { NativeUtils::showAd(); }
JNIEXPORT void JNICALL PROBE(showChartboost)(JNIEnv*, jclass) { NativeUtils::showChartboost(); }
JNIEXPORT void JNICALL PROBE(shareGame)(JNIEnv*, jclass) { NativeUtils::shareGame(); }
JNIEXPORT void JNICALL PROBE(exitapp)(JNIEnv*, jclass) { NativeUtils::exitapp(); }
JNIEXPORT void JNICALL PROBE(openUrl)(JNIEnv* env, jclass, jstring url) {
    // text() would turn null into "", so null is passed on separately to let the wrapper see it.
    if (!url) {
        NativeUtils::openUrl(nullptr);
        return;
    }
    NativeUtils::openUrl(text(env, url).c_str());
}

// A thread the VM has never seen calls a wrapper, as a game thread would.
JNIEXPORT jboolean JNICALL PROBE(isSignedInFromNativeThread)(JNIEnv*, jclass) {
    bool signedIn = false;
    std::thread caller([&] {
        NativeUtils::showAd();
        signedIn = NativeUtils::isSignedIn();
    });
    // The join puts the write to signedIn before the read below, so a plain bool is enough, and it
    // keeps the captured local alive while the thread uses it.
    caller.join();
    return signedIn ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL PROBE(takeShowExit)(JNIEnv*, jclass) {
    UserOptions* options = UserOptions::getInstance();
    bool shown = options->getShowExit();
    // Reading also clears the flag: a second call gives false until something sets it again.
    if (shown) options->setShowExit(false);
    return shown ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL PROBE(takeVedioFlag)(JNIEnv*, jclass) {
    UserOptions* options = UserOptions::getInstance();
    int flag = options->getVedioFlag();
    // Same read-and-clear as takeShowExit, with 0 meaning nothing is waiting.
    if (flag != 0) options->setVedioFlag(0);
    return flag;
}

// Points the wrappers at another host class (one lacking methods, or none at all).
JNIEXPORT void JNICALL PROBE(useHostClass)(JNIEnv* env, jclass, jstring className) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // Once a host is saved it is kept, so a second call does not overwrite it with the replacement
    // made by the first.
    if (!loadedHost) loadedHost = NativeUtils::getHost();
    // The wrappers must let go of the old replacement before it is deleted, or they would hold a
    // dangling pointer.
    NativeUtils::setHost(nullptr);
    delete replacementHost;
    replacementHost = new JniHost(vm, text(env, className).c_str());
    NativeUtils::setHost(replacementHost);
}

JNIEXPORT void JNICALL PROBE(useLoadedHost)(JNIEnv*, jclass) {
    // Does nothing when no host was saved. The replacement stays allocated, merely unused, until
    // useHostClass runs again.
    if (loadedHost) NativeUtils::setHost(loadedHost);
}

JNIEXPORT jboolean JNICALL PROBE(hasHost)(JNIEnv*, jclass) {
    return NativeUtils::getHost() ? JNI_TRUE : JNI_FALSE;
}

// Returns with count local references still live, as a native that forgets to
// delete them would.
JNIEXPORT void JNICALL PROBE(makeLocalRefs)(JNIEnv* env, jclass, jint count) {
    for (jint i = 0; i < count; ++i) env->NewStringUTF("leaked");
}

}  // extern "C"
