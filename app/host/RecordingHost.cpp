/*
 * Turns each host call into one line of text appended to a list, which tests read back through
 * calls and count. A request for a video also raises a pending flag, which finishVideo lowers
 * before it reports the outcome to HostEvents. One mutex guards the list and both flags.
 */
#include "app/host/RecordingHost.h"

#include "app/host/HostEvents.h"

void RecordingHost::record(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

bool RecordingHost::isSignedIn() {
    // Comes before the lock below because record takes the same mutex, which is not recursive:
    // calling it with the lock held would deadlock.
    record("isSignedIn");
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_;
}

void RecordingHost::submitScore(const char* board, int64_t score) {
    record(std::string("submitScore ") + board + " " + std::to_string(score));
}

void RecordingHost::unlockAchievement(const char* id) {
    record(std::string("unlockAchievement ") + id);
}

void RecordingHost::showLeaderboards() { record("showLeaderboards"); }

void RecordingHost::showAchievements() { record("showAchievements"); }

void RecordingHost::showAd() { record("showAd"); }

void RecordingHost::showChartboost() {
    record("showChartboost");
    std::lock_guard<std::mutex> lock(mutex_);
    videoPending_ = true;
}

void RecordingHost::shareGame() { record("shareGame"); }

void RecordingHost::exitapp() { record("exitapp"); }

void RecordingHost::openUrl(const char* url) { record(std::string("openUrl ") + url); }

void RecordingHost::setSignedIn(bool signedIn) {
    std::lock_guard<std::mutex> lock(mutex_);
    signedIn_ = signedIn;
}

std::vector<std::string> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int RecordingHost::count(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const std::string& call : calls_) {
        // Compares only the text before the first space: "submitScore board 1234" counts for
        // "submitScore" but not for "submit". Without a space, find returns npos and the whole
        // entry is compared.
        if (call.compare(0, call.find(' '), method) == 0) ++n;
    }
    return n;
}

void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    videoPending_ = false;
}

bool RecordingHost::isVideoPending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return videoPending_;
}

bool RecordingHost::finishVideo(int result) {
    {
        // The inner block frees the mutex before HostEvents is called, so the outcome is never
        // delivered under the lock. Lowering the flag inside it means one request is answered
        // once, even if two threads call together.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!videoPending_) return false;
        videoPending_ = false;
    }
    HostEvents::vedioView(result);
    return true;
}
