#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "app/host/HostInterface.h"

// A host for tests and the headless driver: records every call in order
// ("submitScore board 1234"), answers isSignedIn as told, and answers a
// rewarded video only when one was asked for, as the real host does.
class RecordingHost : public HostInterface {
public:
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

    void setSignedIn(bool signedIn);
    std::vector<std::string> calls() const;
    // Calls whose method name is `method`.
    int count(const std::string& method) const;
    void clear();

    bool isVideoPending() const;
    // Ends the pending video with the outcome (1 watched, 2 closed early) through
    // HostEvents; false, and nothing sent, when no video was asked for.
    bool finishVideo(int result);

private:
    void record(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    bool signedIn_ = false;
    bool videoPending_ = false;
};
