#pragma once
#include <jni.h>

#include <mutex>
#include <string>

#include "app/host/HostInterface.h"

// The host interface over JNI: each call looks up the static method of the host
// class by name and signature, and does nothing (isSignedIn: false) when that
// fails. A Java exception thrown by the host is cleared and logged.
class JniHost : public HostInterface {
public:
    static constexpr const char* kHostClass = "com/plexorandum/utils/NativeUtils";

    // Resolves the class now, with the class loader of the thread loading the
    // library; calls on other threads reuse it.
    JniHost(JavaVM* vm, const char* className = kHostClass);
    ~JniHost() override;

    bool isSignedIn() override;
    void submitScore(const char* board, int64_t score) override;
    void unlockAchievement(const char* id) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void showAd() override;
    void showChartboost() override;
    void shareGame() override;
    void exitapp() override;
    void openUrl(const char* url) override;

private:
    class ThreadEnv;
    jclass hostClass(JNIEnv* env);
    struct Method {
        jclass cls = nullptr;
        jmethodID id = nullptr;
        explicit operator bool() const { return id != nullptr; }
    };
    Method lookup(JNIEnv* env, const char* name, const char* signature);
    // True (and logged) when the last call left an exception, which is then cleared.
    bool clearException(JNIEnv* env, const char* what);
    void callVoid(const char* name);
    void callWithText(const char* name, const char* signature, const char* text);

    JavaVM* vm_;
    std::string className_;
    std::mutex classMutex_;
    jclass class_ = nullptr;
};
