// What the Android activity calls: the library's load hook and its two events.
#include <jni.h>

#include "app/host/HostEvents.h"
#include "app/host/NativeUtils.h"
#include "hosts/android/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Lives as long as the process, like the library itself.
    static JniHost* host = new JniHost(vm);
    NativeUtils::setHost(host);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_com_plexorandum_utils_UtilActivity_nativeExitGame(JNIEnv*, jobject) {
    HostEvents::nativeExitGame();
}

extern "C" JNIEXPORT void JNICALL Java_com_plexorandum_utils_UtilActivity_vedioView(JNIEnv*, jobject,
                                                                                  jint result) {
    HostEvents::vedioView(result);
}
