#pragma once
#include <cstdint>

// What the library asks of the host around it: adverts, the game service,
// sharing and closing the app. The Android activity answers through JNI, the
// desktop program with a simulation, tests with a recorder.
class HostInterface {
public:
    virtual ~HostInterface() = default;

    virtual bool isSignedIn() = 0;
    virtual void submitScore(const char* board, int64_t score) = 0;
    virtual void unlockAchievement(const char* id) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    virtual void showAd() = 0;
    // A rewarded video; its outcome comes back later through HostEvents::vedioView.
    virtual void showChartboost() = 0;
    virtual void shareGame() = 0;
    virtual void exitapp() = 0;
    // Shows a web address in the platform's browser or store app.
    virtual void openUrl(const char* url) = 0;
};
