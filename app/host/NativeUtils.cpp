/*
 * Passes each static call on to the installed host, which hostFor looks up afresh every time. The
 * host pointer is the only state kept here, so a host can be swapped or removed between calls.
 */
#include "app/host/NativeUtils.h"

#include <atomic>

#include "app/host/HostEvents.h"
#include "app/host/HostInterface.h"
#include "engine/Log.h"

namespace {

// Installed on the host's thread at load time, read on the main thread.
std::atomic<HostInterface*> currentHost{nullptr};

// Loads the pointer once, so a caller tests and uses the same value even if setHost changes it
// meanwhile. The caller must still handle null.
HostInterface* hostFor(const char* method) {
    HostInterface* host = currentHost.load();
    if (!host) engine::log("NativeUtils: no host, %s skipped", method);
    return host;
}

}  // namespace

// The previous host is not deleted; its owner must keep it alive until no call can still be using
// it.
void NativeUtils::setHost(HostInterface* host) { currentHost.store(host); }

HostInterface* NativeUtils::getHost() { return currentHost.load(); }

bool NativeUtils::isSignedIn() {
    HostInterface* host = hostFor("isSignedIn");
    return host && host->isSignedIn();
}

void NativeUtils::submitScore(const char* board, int64_t score) {
    // Null becomes an empty string because a host may build text from the argument directly, as
    // RecordingHost does.
    if (HostInterface* host = hostFor("submitScore")) host->submitScore(board ? board : "", score);
}

void NativeUtils::unlockAchievement(const char* id) {
    if (HostInterface* host = hostFor("unlockAchievement")) host->unlockAchievement(id ? id : "");
}

void NativeUtils::showLeaderboards() {
    if (HostInterface* host = hostFor("showLeaderboards")) host->showLeaderboards();
}

void NativeUtils::showAchievements() {
    if (HostInterface* host = hostFor("showAchievements")) host->showAchievements();
}

void NativeUtils::showAd() {
    if (HostInterface* host = hostFor("showAd")) host->showAd();
}

void NativeUtils::showChartboost() {
    if (HostInterface* host = hostFor("showChartboost")) {
        host->showChartboost();
        return;
    }
    // Nobody will ever end this video: answer as a host does when none is available,
    // so the screen waiting for it carries on.
    HostEvents::vedioView(2);
}

void NativeUtils::shareGame() {
    if (HostInterface* host = hostFor("shareGame")) host->shareGame();
}

void NativeUtils::exitapp() {
    if (HostInterface* host = hostFor("exitapp")) host->exitapp();
}

void NativeUtils::openUrl(const char* url) {
    // Tested before the host lookup, so a missing address logs this one line whether or not a host
    // is installed.
    if (!url || !*url) {
        engine::log("NativeUtils: no address to open");
        return;
    }
    if (HostInterface* host = hostFor("openUrl")) host->openUrl(url);
}
