/*
 * Plays the part of the game's host inside the desktop process: scores and achievements live in
 * memory, while adverts, sharing and links are only logged. A rewarded video answers later, either
 * from a sleeping thread or from a queue that advance counts down in game time; answerWithFrames
 * chooses which. Both ways end in HostEventHandler::sendVideoResult. One mutex guards the
 * settings, the records and the video state. Video results and the exit handler are called with
 * that mutex released, because they run code that may call back into the host.
 */
#include "hosts/desktop/SimulatedHost.h"

#include <sys/stat.h>

#include <chrono>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostEventHandler.h"
#include "engine/Log.h"

// The director is looked up when the exit runs, not when the host is made.
SimulatedHost::SimulatedHost() : exitHandler_([] { engine::Director::getInstance()->end(); }) {}

// The video thread uses this object, and destroying a std::thread that is still joinable ends the
// program, so the thread is joined first.
SimulatedHost::~SimulatedHost() { waitForVideo(); }

void SimulatedHost::setSignedIn(bool signedIn) {
    std::lock_guard<std::mutex> lock(mutex_);
    signedIn_ = signedIn;
}

void SimulatedHost::setVideoOutcome(int outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Whatever is not kVideoWatched is stored as closed early: 0 or 7 both become 2.
    videoOutcome_ = outcome == kVideoWatched ? kVideoWatched : kVideoClosedEarly;
}

void SimulatedHost::setVideoSeconds(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Negative values and NaN fail the comparison and become 0, a video that ends at once.
    videoSeconds_ = seconds > 0 ? seconds : 0;
}

void SimulatedHost::setExitHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    exitHandler_ = std::move(handler);
}

bool SimulatedHost::isSignedIn() {
    std::lock_guard<std::mutex> lock(mutex_);
    return signedIn_;
}

void SimulatedHost::submitScore(const char* board, int64_t score) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!signedIn_) {
        engine::log("simulated game service: not signed in, score %lld for %s dropped",
                    static_cast<long long>(score), board);
        return;
    }
    // A new board starts at 0, so a first score of -5 leaves its best at 0. After 40, a score of
    // 25 leaves it at 40.
    int64_t& best = bestScores_[board];
    if (score > best) best = score;
    engine::log("simulated game service: score %lld posted to %s (best %lld)", static_cast<long long>(score),
                board, static_cast<long long>(best));
}

void SimulatedHost::unlockAchievement(const char* id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!signedIn_) {
        engine::log("simulated game service: not signed in, achievement %s dropped", id);
        return;
    }
    // insert reports false in `second` when the id was already in the set, so a repeat changes
    // nothing but the log line.
    bool fresh = unlocked_.insert(id).second;
    engine::log("simulated game service: achievement %s %s", id, fresh ? "unlocked" : "was already unlocked");
}

void SimulatedHost::showLeaderboards() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!signedIn_) {
        engine::log("simulated game service: not signed in, no leaderboards");
        return;
    }
    engine::log("simulated game service: leaderboards screen (%zu boards)", bestScores_.size());
    for (const auto& [board, best] : bestScores_) {
        engine::log("  %s: %lld", board.c_str(), static_cast<long long>(best));
    }
}

void SimulatedHost::showAchievements() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!signedIn_) {
        engine::log("simulated game service: not signed in, no achievements");
        return;
    }
    engine::log("simulated game service: achievements screen (%zu unlocked)", unlocked_.size());
    for (const std::string& id : unlocked_) engine::log("  %s", id.c_str());
}

void SimulatedHost::showAd() { engine::log("simulated adverts: interstitial advert shown and closed"); }

// Counts refused requests too. Outcome and length are copied when the video starts, so later calls
// to the setters affect only the next one.
void SimulatedHost::showChartboost() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++videosAsked_;
    if (answerWithFrames_) {
        bool refused = videoPlaying_;
        if (refused) {
            engine::log("simulated adverts: a rewarded video is already playing; unavailable");
        } else {
            engine::log("simulated adverts: rewarded video playing for %.1f s of game time, then %s", videoSeconds_,
                        videoOutcome_ == kVideoWatched ? "watched to the end" : "closed early");
        }
        videoPlaying_ = true;
        // A refusal has 0 seconds left and goes out at the next advance. It does not own the
        // playing flag, so delivering it leaves the first video playing.
        due_.push_back(refused ? DueAnswer{kVideoClosedEarly, 0, false} : DueAnswer{videoOutcome_, videoSeconds_, true});
        return;
    }
    if (videoPlaying_) {
        // std::mutex cannot be locked twice by one thread, so it is released before the result is
        // sent.
        lock.unlock();
        // A second request while one plays fails at once, as the advert network's does.
        engine::log("simulated adverts: a rewarded video is already playing; unavailable");
        engine::HostEventHandler::sendVideoResult(kVideoClosedEarly);
        return;
    }
    // The last video has cleared its flag, but its thread object stays joinable until joined, and
    // assigning over a joinable std::thread ends the program.
    if (video_.joinable()) video_.join();
    videoPlaying_ = true;
    int outcome = videoOutcome_;
    double seconds = videoSeconds_;
    engine::log("simulated adverts: rewarded video playing for %.1f s, then %s", seconds,
                outcome == kVideoWatched ? "watched to the end" : "closed early");
    video_ = std::thread([this, outcome, seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        {
            std::lock_guard<std::mutex> done(mutex_);
            videoPlaying_ = false;
        }
        engine::HostEventHandler::sendVideoResult(outcome);
    });
}

void SimulatedHost::waitForVideo() {
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moving the thread out under the lock lets the join happen without it. The video thread
        // needs the mutex to clear videoPlaying_, so joining while holding it would block both for
        // good. With no thread running this returns at once; answers queued for advance are not
        // waited for.
        finished.swap(video_);
    }
    if (finished.joinable()) finished.join();
}

// Switching affects new requests only: a running thread still delivers its result, and queued
// answers still need advance.
void SimulatedHost::answerWithFrames(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    answerWithFrames_ = on;
}

void SimulatedHost::advance(float dt) {
    std::vector<int> answers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An answer is due when its time reaches 0 or less: 2.0 s with a dt of 0.5 goes 1.5, 1.0,
        // 0.5, 0 and is delivered on the fourth call. Answers due together keep the order of their
        // requests.
        for (auto it = due_.begin(); it != due_.end();) {
            it->seconds -= dt;
            if (it->seconds > 0) {
                ++it;
                continue;
            }
            if (it->ownsPlaying) videoPlaying_ = false;
            answers.push_back(it->outcome);
            it = due_.erase(it);
        }
    }
    // Outside the lock: the game may ask for the next video from inside the answer.
    for (int outcome : answers) engine::HostEventHandler::sendVideoResult(outcome);
}

int SimulatedHost::videosAsked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return videosAsked_;
}

std::string SimulatedHost::sharePicturePath() {
    std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    // back() needs a non-empty string. Dropping one slash keeps "/tmp/a/" from giving a double
    // slash in the path.
    if (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory + "/imageNameToSave.png";
}

void SimulatedHost::shareGame() {
    std::string path = sharePicturePath();
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        engine::log("simulated share: sharing the picture at %s (%lld bytes)", path.c_str(),
                    static_cast<long long>(st.st_size));
    } else {
        engine::log("simulated share: no picture at %s, nothing shared", path.c_str());
    }
}

void SimulatedHost::exitapp() {
    engine::log("simulated host: exit requested, ending the program");
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The handler is copied so that it runs without the lock. An empty one is skipped below,
        // as calling an empty std::function throws.
        handler = exitHandler_;
    }
    if (handler) handler();
}

void SimulatedHost::openUrl(const char* url) { engine::log("simulated host: opening %s", url); }

int64_t SimulatedHost::bestScore(const std::string& board) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // find, unlike operator[], adds no entry for an unknown board, which reads as 0.
    auto found = bestScores_.find(board);
    return found == bestScores_.end() ? 0 : found->second;
}

bool SimulatedHost::isUnlocked(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unlocked_.count(id) > 0;
}
