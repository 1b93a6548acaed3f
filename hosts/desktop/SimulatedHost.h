#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/host/HostInterface.h"

// The desktop program's stand-in for the Android activity: an advert network and
// a game service that answer like the real ones, failures included. The rewarded
// video ends on a thread of its own after a while, as the real host's does.
class SimulatedHost : public HostInterface {
public:
    static constexpr int kVideoWatched = 1;
    static constexpr int kVideoClosedEarly = 2;

    SimulatedHost();
    ~SimulatedHost() override;

    void setSignedIn(bool signedIn);
    // kVideoWatched or kVideoClosedEarly.
    void setVideoOutcome(int outcome);
    void setVideoSeconds(double seconds);
    // What exitapp does; by default it ends the director's main loop.
    void setExitHandler(std::function<void()> handler);

    bool isSignedIn() override;
    void submitScore(const char* board, int64_t score) override;
    void unlockAchievement(const char* id) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void showAd() override;
    void showChartboost() override;
    void shareGame() override;
    void exitapp() override;
    // Logs the address; the desktop program opens no browser.
    void openUrl(const char* url) override;

    // Where the share picture lies: the writable directory, then imageNameToSave.png.
    static std::string sharePicturePath();
    int64_t bestScore(const std::string& board) const;
    bool isUnlocked(const std::string& id) const;
    // Waits for a video still playing to end (its result is then delivered).
    void waitForVideo();

    // Rewarded videos end with game time instead of on a thread of their own:
    // advance(dt), called on the main thread before each frame, delivers the
    // answers that came due. A recorded or replayed run needs it, so that an answer
    // lands in the same frame every time; a replay never advances, its answers
    // come from the recording.
    void answerWithFrames(bool on);
    void advance(float dt);
    // Rewarded videos asked for since the host was made.
    int videosAsked() const;

private:
    mutable std::mutex mutex_;
    bool signedIn_ = true;
    int videoOutcome_ = kVideoWatched;
    double videoSeconds_ = 2.0;
    bool videoPlaying_ = false;
    std::thread video_;
    struct DueAnswer {
        int outcome;
        double seconds;  // left until it is delivered
        bool ownsPlaying;  // the answer of the video playing, not a refusal
    };
    bool answerWithFrames_ = false;
    std::vector<DueAnswer> due_;
    int videosAsked_ = 0;
    std::function<void()> exitHandler_;
    std::map<std::string, int64_t> bestScores_;
    std::set<std::string> unlocked_;
};
