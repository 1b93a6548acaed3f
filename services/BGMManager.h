#pragma once

// Which music should be playing, the alternation of the two in-game tracks from game
// to game, and the player's "bgm" and "sound" switches. Main thread only.
class BGMManager {
public:
    static BGMManager* getInstance();
    void initBGM();

    // Remembers path always; plays it only while music is on.
    void playBackgroundMusic(const char* path, bool loop);
    void playIngameBGM();
    void playNextIngameBGM();
    // Restarts the remembered track whatever the switch says; callers test "bgm".
    void restoreBGM();
    void playEffect(const char* path);

    // The switches, read from the user defaults at each call.
    static bool isMusicOn();
    static bool isSoundOn();

    static constexpr int kTrackBytes = 255;
    static const char* ingameTrack(int number);

    const char* getTrack() const { return track; }
    int getNextIngame() const { return nextIngame; }
    int getCurrentIngame() const { return currentIngame; }

private:
    BGMManager() = default;
    void setTrack(const char* path);

    char track[kTrackBytes + 1] = {};
    int nextIngame = 0;
    int currentIngame = 0;
};
