/*
 * Checks which requests BGMManager passes on to the audio engine, and in what order, by way of a
 * recording backend that logs instead of playing. A test sets the "bgm" and "sound" switches,
 * calls the manager, and compares the lines from heard() with the expected ones. Manager, audio
 * engine and stored switches are all shared objects, so SetUp has to bring them to a known start.
 * The track the manager remembers is checked apart from what was played, since the two differ when
 * music is off or a path is very long.
 */
#include "services/BGMManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/sound/SoundPreload.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "tests/support/TestSandbox.h"

namespace {

using engine::AudioEvent;

// The recorded audio requests, one readable line each: "play sound/bgmMain.mp3 loop".
std::string describe(const AudioEvent& e) {
    switch (e.kind) {
        case AudioEvent::PreloadMusic: return "preload music " + e.path;
        case AudioEvent::PlayMusic: return "play " + e.path + (e.loop ? " loop" : " once");
        case AudioEvent::StopMusic: return "stop";
        case AudioEvent::PauseMusic: return "pause";
        case AudioEvent::ResumeMusic: return "resume";
        // std::to_string writes six decimals, so a volume of 1 reads "music volume 1.000000".
        // Expected lines are built with the same call.
        case AudioEvent::SetMusicVolume: return "music volume " + std::to_string(e.volume);
        case AudioEvent::PreloadEffect: return "preload effect " + e.path;
        case AudioEvent::PlayEffect: return "effect " + e.path;
        case AudioEvent::SetEffectsVolume: return "effects volume " + std::to_string(e.volume);
    }
    return "?";
}

class BGMManagerTest : public ::testing::Test {
protected:
    // The order matters. The sounds are written once the sandbox is the asset root, and stopping
    // comes before clearing so that the stop itself is not heard by the test. initBGM then resets
    // the shared manager, as tests count on an empty track and on the first in-game track being
    // next.
    void SetUp() override {
        sandbox.useOwnAssetRoot();
        writeSounds();
        audio()->useRecordingBackend();
        audio()->stopBackgroundMusic();
        audio()->clearEvents();
        bgm()->initBGM();
    }
    // The recorder only hears sounds that exist, so every name the game plays gets a file.
    void writeSounds() {
        std::vector<std::string> names(kPreloadedMusic, kPreloadedMusic + kPreloadedMusicCount);
        names.insert(names.end(), kPreloadedEffects, kPreloadedEffects + kPreloadedEffectCount);
        // These two are played by the game but are not in the preload lists, so they are added by
        // hand.
        names.push_back("sound/danceInput_sAll.mp3");
        names.push_back("sound/danceInput_fAll.mp3");
        // Writing a file does not create its folder, so the folder has to come first.
        std::filesystem::create_directories(dir + "/assets/sound");
        for (const std::string& name : names) std::ofstream(dir + "/assets/" + name) << "mp3";
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static BGMManager* bgm() { return BGMManager::getInstance(); }
    static void setSwitch(const char* key, int value) { engine::UserDefault::getInstance()->setIntegerForKey(key, value); }

    // What was asked of the audio engine since the last call.
    static std::vector<std::string> heard() {
        // Reading also empties the log, so a second call returns only newer requests. Tests call
        // it and drop the result to skip the steps that lead up to the one they check.
        std::vector<std::string> lines;
        for (const AudioEvent& e : audio()->events()) lines.push_back(describe(e));
        audio()->clearEvents();
        return lines;
    }
    using Lines = std::vector<std::string>;

    // Must stay above dir: members are initialised in the order of their declaration, and dir is
    // read from the sandbox.
    testing_support::TestSandbox sandbox{"bgm"};
    const std::string dir = sandbox.dir();
};

TEST_F(BGMManagerTest, SwitchesDefaultToOn) {
    EXPECT_TRUE(BGMManager::isMusicOn());
    EXPECT_TRUE(BGMManager::isSoundOn());
    bgm()->playBackgroundMusic("sound/bgmMain.mp3", true);
    bgm()->playEffect("sound/click.mp3");
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmMain.mp3 loop", "effect sound/click.mp3"}));
}

TEST_F(BGMManagerTest, RequestWithMusicOffIsRememberedButSilentUntilRestored) {
    setSwitch("bgm", 0);
    bgm()->playBackgroundMusic("sound/bgmMain.mp3", true);
    EXPECT_EQ(heard(), Lines{});
    // The track is stored even though nothing was played, which is what lets restoreBGM start it
    // later.
    EXPECT_STREQ(bgm()->getTrack(), "sound/bgmMain.mp3");

    setSwitch("bgm", 1);
    bgm()->restoreBGM();
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmMain.mp3 loop"}));
}

struct SwitchCase {
    int value;
    bool musicOn;
    bool soundOn;
};

// Music needs a value above 0, effects any value but 0.
const SwitchCase kSwitchCases[] = {{1, true, true}, {0, false, false}, {-1, false, true}, {2, true, true}};

TEST_F(BGMManagerTest, MusicNeedsAPositiveSwitchEffectsANonZeroOne) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.value);
        setSwitch("bgm", c.value);
        setSwitch("sound", c.value);
        bgm()->playBackgroundMusic("sound/bgmFever.mp3", true);
        bgm()->playEffect("sound/fever_start.mp3");
        // Traced for -1: music adds nothing, effects add one line, so only the effect is expected.
        // For 2 both are heard, and the track stops and starts again although the first row
        // already started it.
        Lines expected;
        if (c.musicOn) expected = {"stop", "play sound/bgmFever.mp3 loop"};
        if (c.soundOn) expected.push_back("effect sound/fever_start.mp3");
        EXPECT_EQ(heard(), expected);
    }
}

TEST_F(BGMManagerTest, EffectsOffSilencesClicksButNotMusic) {
    setSwitch("sound", 0);
    bgm()->playEffect("sound/click.mp3");
    bgm()->playBackgroundMusic("sound/bgmMain.mp3", false);
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmMain.mp3 once"}));
}

TEST_F(BGMManagerTest, SwitchIsReadAtEachCall) {
    bgm()->playEffect("sound/click.mp3");
    setSwitch("sound", 0);
    bgm()->playEffect("sound/click.mp3");
    setSwitch("sound", 1);
    // A different sound from the first two calls, so the log shows which of the three was left
    // out.
    bgm()->playEffect("sound/itemUse.mp3");
    EXPECT_EQ(heard(), (Lines{"effect sound/click.mp3", "effect sound/itemUse.mp3"}));
}

TEST_F(BGMManagerTest, GamesAlternateTheTwoIngameTracksStartingWithTheFirst) {
    const char* expected[] = {"sound/bgmGame.mp3", "sound/bgmGame2.mp3", "sound/bgmGame.mp3", "sound/bgmGame2.mp3"};
    for (const char* track : expected) {
        bgm()->playNextIngameBGM();
        // Each start stops the music before it plays. The menu track requested between games must
        // not use up a turn.
        EXPECT_EQ(heard(), (Lines{"stop", std::string("play ") + track + " loop"}));
        // Back to the menu between games.
        bgm()->playBackgroundMusic("sound/bgmMain.mp3", true);
        heard();
    }
}

TEST_F(BGMManagerTest, AlternationContinuesWhileMusicIsOff) {
    setSwitch("bgm", 0);
    // Silent, but it still takes the first track's turn, so the next game gets bgmGame2.
    bgm()->playNextIngameBGM();
    EXPECT_STREQ(bgm()->getTrack(), "sound/bgmGame.mp3");
    setSwitch("bgm", 1);
    bgm()->playNextIngameBGM();
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmGame2.mp3 loop"}));
}

TEST_F(BGMManagerTest, AfterFeverTheRunningGamesTrackComesBack) {
    bgm()->playNextIngameBGM();
    bgm()->playNextIngameBGM();  // the second game runs "sound/bgmGame2.mp3"
    heard();
    bgm()->playBackgroundMusic("sound/bgmFever.mp3", true);
    bgm()->playEffect("sound/fever_end.mp3");
    // Replays the current game's track without moving on to the next one.
    bgm()->playIngameBGM();
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmFever.mp3 loop", "effect sound/fever_end.mp3", "stop",
                              "play sound/bgmGame2.mp3 loop"}));
    // The indices count from 0, so the second game runs track 1 and the next turn wraps round to
    // 0.
    EXPECT_EQ(bgm()->getCurrentIngame(), 1);
    EXPECT_EQ(bgm()->getNextIngame(), 0);
}

TEST_F(BGMManagerTest, RestoreIgnoresTheSwitchAndAlwaysLoops) {
    bgm()->playBackgroundMusic("sound/bgmMain.mp3", false);
    setSwitch("bgm", 0);
    heard();
    // Music starts although the switch is 0, and loops although it was asked for once. A caller
    // who wants the switch respected has to check it before restoring.
    bgm()->restoreBGM();
    EXPECT_EQ(heard(), (Lines{"stop", "play sound/bgmMain.mp3 loop"}));
}

TEST_F(BGMManagerTest, RestoreBeforeAnyRequestOnlyStops) {
    // With no track remembered there is nothing to play, but the stop is still sent.
    bgm()->restoreBGM();
    EXPECT_EQ(heard(), (Lines{"stop"}));
}

TEST_F(BGMManagerTest, TrackKeepsAtMost255Bytes) {
    // With music off only the remembered track is in question, so no file is needed for this path.
    setSwitch("bgm", 0);
    std::string longPath(300, 'a');
    bgm()->playBackgroundMusic(longPath.c_str(), true);
    EXPECT_EQ(std::string(bgm()->getTrack()), longPath.substr(0, BGMManager::kTrackBytes));
    // A null path empties the track; the 255 bytes from the call before must not remain.
    bgm()->playBackgroundMusic(nullptr, true);
    EXPECT_STREQ(bgm()->getTrack(), "");
}

TEST_F(BGMManagerTest, ALongPathPlaysAsGivenThoughTheTrackKeeps255Bytes) {
    // Built from folders because file systems commonly limit a single name to 255 bytes. Twelve
    // folders of 26 characters bring the 6 of "sound/" to 318, and the file name makes 329.
    std::string longPath = "sound/";
    while (longPath.size() < 300) longPath += "a_folder_with_a_long_name/";
    longPath += "bgmLong.mp3";
    std::filesystem::create_directories(dir + "/assets/" + engine::FileUtils::directoryOf(longPath));
    std::ofstream(dir + "/assets/" + longPath) << "mp3";
    bgm()->playBackgroundMusic(longPath.c_str(), true);
    // The cut path names no file, and the recorder hears only sounds that exist. The play line
    // therefore shows that the engine got the full path and not the shortened track.
    EXPECT_EQ(heard(), (Lines{"stop", "play " + longPath + " loop"}));
    EXPECT_EQ(std::string(bgm()->getTrack()), longPath.substr(0, BGMManager::kTrackBytes));
}

TEST_F(BGMManagerTest, PreloadsEveryTrackThenSetsEffectsVolumeThenPreloadsEffectsInOrder) {
    loadSound();
    // Written out here rather than taken from the preload arrays, so a name dropped, added or
    // moved there makes this test fail.
    Lines expected = {"preload music sound/bgmGame.mp3", "preload music sound/bgmGame2.mp3",
                      "preload music sound/bgmFever.mp3", "preload music sound/bgmMain.mp3",
                      "effects volume " + std::to_string(1.0f)};
    for (const char* effect :
         {"sound/click.mp3", "sound/danceInput_fail.mp3", "sound/danceInput_success.mp3", "sound/dancecard_show.mp3",
          "sound/dancecard_upgrade.mp3", "sound/dancecard_upgrade_fail.mp3", "sound/dancecard_upgrade_success.mp3",
          "sound/fever_end.mp3", "sound/fever_start.mp3", "sound/itemUnUse.mp3", "sound/itemUse.mp3",
          "sound/tikocard_getCard.mp3", "sound/tikocard_reward.mp3", "sound/tikocard_spin.mp3",
          "sound/result_coin_effect.mp3", "sound/result_show.mp3", "sound/touch_fail.mp3",
          "sound/touch_success.mp3", "sound/Result_Card.mp3", "sound/getDanceCard.mp3"})
        expected.push_back(std::string("preload effect ") + effect);
    EXPECT_EQ(heard(), expected);
}

}  // namespace
