#pragma once
#include <cstdint>

class HostInterface;

// The host's methods as the screens call them, on the main thread. With no
// host installed every call is logged and does nothing (isSignedIn is false),
// except that a rewarded video is answered at once as unavailable.
class NativeUtils {
public:
    // The host is not owned; nullptr removes it.
    static void setHost(HostInterface* host);
    static HostInterface* getHost();

    static bool isSignedIn();
    static void submitScore(const char* board, int64_t score);
    static void unlockAchievement(const char* id);
    static void showLeaderboards();
    static void showAchievements();
    static void showAd();
    static void showChartboost();
    static void shareGame();
    static void exitapp();
    // A null or empty address is logged and not sent.
    static void openUrl(const char* url);
};
