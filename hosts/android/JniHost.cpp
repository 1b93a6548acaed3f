/*
 * Carries each host call over to a static Java method. A call first gets a JNI environment for its
 * thread, then resolves class and method, makes the Java call and clears whatever exception that
 * left. The class reference is the state shared between threads, looked up under a mutex and kept
 * for later calls. Any step that fails ends the call early, with a log line.
 */
#include "hosts/android/JniHost.h"

#include "engine/Log.h"

namespace {

// Android's jni.h declares AttachCurrentThread with JNIEnv**, the JDK's with
// void**; the slot converts to whichever the header in use asks for.
struct EnvSlot {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

}  // namespace

// The environment of the calling thread; a thread the VM does not know is
// attached for the call and detached after it.
class JniHost::ThreadEnv {
public:
    // Only a thread attached here is marked for detaching. One the VM already knows, such as a
    // Java thread calling into native code, must keep its attachment when this object goes.
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        if (!vm_) return;
        jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        if (state == JNI_EDETACHED) {
            if (vm_->AttachCurrentThread(EnvSlot{&env_}, nullptr) == JNI_OK) {
                attached_ = true;
            } else {
                env_ = nullptr;
            }
        } else if (state != JNI_OK) {
            env_ = nullptr;
        }
        if (!env_) engine::log("NativeUtils: no JNI environment on this thread");
    }
    ~ThreadEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

JniHost::JniHost(JavaVM* vm, const char* className) : vm_(vm), className_(className ? className : "") {
    ThreadEnv env(vm_);
    if (env.get()) hostClass(env.get());
}

JniHost::~JniHost() {
    ThreadEnv env(vm_);
    if (env.get() && class_) env.get()->DeleteGlobalRef(class_);
}

// FindClass on a natively attached thread searches the system class loader, which does not see the
// app's classes, so the constructor's early call matters. A failed search is not remembered: the
// next call tries again.
jclass JniHost::hostClass(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(classMutex_);
    if (class_) return class_;
    jclass local = env->FindClass(className_.c_str());
    if (clearException(env, className_.c_str()) || !local) {
        engine::log("NativeUtils: host class %s not found", className_.c_str());
        return nullptr;
    }
    // A local reference is valid only on its own thread and until control returns to Java or the
    // thread detaches; the global one outlives both, until the destructor deletes it.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return class_;
}

// The signature must match the Java declaration exactly: "(Ljava/lang/String;J)V" takes a String
// and a long and returns nothing. A mismatch leaves an exception pending, cleared here, and the
// null id makes the Method test false.
JniHost::Method JniHost::lookup(JNIEnv* env, const char* name, const char* signature) {
    Method method;
    method.cls = hostClass(env);
    if (!method.cls) return method;
    method.id = env->GetStaticMethodID(method.cls, name, signature);
    if (clearException(env, name) || !method.id) {
        engine::log("NativeUtils: host method %s %s not found", name, signature);
        method.id = nullptr;
    }
    return method;
}

bool JniHost::clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the description is fetched, because JNI forbids most calls while an exception
    // is pending; the local reference keeps the thrown object reachable.
    env->ExceptionClear();
    std::string text = "unknown exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jstring description = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // The lookups or toString may throw as well; that second exception is dropped and the text
    // stays "unknown exception".
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (description) {
        const char* chars = env->GetStringUTFChars(description, nullptr);
        if (chars) {
            text = chars;
            env->ReleaseStringUTFChars(description, chars);
        }
    }
    if (description) env->DeleteLocalRef(description);
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    engine::log("NativeUtils: %s threw %s", what, text.c_str());
    return true;
}

bool JniHost::isSignedIn() {
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return false;
    Method method = lookup(env, "isSignedIn", "()Z");
    if (!method) return false;
    jboolean signedIn = env->CallStaticBooleanMethod(method.cls, method.id);
    // After an exception the returned value means nothing, so it is read only once this check has
    // passed.
    if (clearException(env, "isSignedIn")) return false;
    return signedIn == JNI_TRUE;
}

void JniHost::submitScore(const char* board, int64_t score) {
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return;
    Method method = lookup(env, "submitScore", "(Ljava/lang/String;J)V");
    if (!method) return;
    jstring text = env->NewStringUTF(board);
    // NewStringUTF gives null with an exception pending when memory runs out, and the Java method
    // is then not called.
    if (clearException(env, "submitScore") || !text) return;
    // The arguments are variadic, so nothing converts them: the score must already have the 64-bit
    // type that J in the signature stands for.
    env->CallStaticVoidMethod(method.cls, method.id, text, static_cast<jlong>(score));
    clearException(env, "submitScore");
    env->DeleteLocalRef(text);
}

void JniHost::callWithText(const char* name, const char* signature, const char* value) {
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return;
    Method method = lookup(env, name, signature);
    if (!method) return;
    jstring text = env->NewStringUTF(value);
    if (clearException(env, name) || !text) return;
    env->CallStaticVoidMethod(method.cls, method.id, text);
    clearException(env, name);
    // On a thread that stays attached, local references pile up until control returns to Java, so
    // each call frees its own string.
    env->DeleteLocalRef(text);
}

void JniHost::callVoid(const char* name) {
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return;
    Method method = lookup(env, name, "()V");
    if (!method) return;
    env->CallStaticVoidMethod(method.cls, method.id);
    clearException(env, name);
}

void JniHost::unlockAchievement(const char* id) { callWithText("unlockAchievement", "(Ljava/lang/String;)V", id); }

void JniHost::showLeaderboards() { callVoid("showLeaderboards"); }

void JniHost::showAchievements() { callVoid("showAchievements"); }

void JniHost::showAd() { callVoid("showAd"); }

void JniHost::showChartboost() { callVoid("showChartboost"); }

void JniHost::shareGame() { callVoid("shareGame"); }

void JniHost::exitapp() { callVoid("exitapp"); }

void JniHost::openUrl(const char* url) { callWithText("openUrl", "(Ljava/lang/String;)V", url); }
