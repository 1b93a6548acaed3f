/*
 * Checks the one shared AudioEngine through the events it records, the volumes and music name it
 * reads back, and the lines it logs. The fixture writes small sound files under an asset root of
 * its own and puts the engine on its recording backend before each test, so a test can compare the
 * exact list of requests. The last two tests ask for the device backend instead, choosing SDL's
 * driver through SDL_AUDIODRIVER, which is read when the device opens. They put the variable back
 * afterwards because it belongs to the whole process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {

// A short mono 16-bit PCM wave file of silence.
std::string waveBytes() {
    // 1100 samples at 22050 a second last about 50 ms; at 2 bytes each they take 2200 bytes.
    const uint32_t rate = 22050, samples = 1100;
    const uint32_t dataSize = samples * 2;
    std::string b;
    // Wave fields are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff); };
    auto put16 = [&](uint16_t v) { b += char(v & 0xff); b += char(v >> 8); };
    b += "RIFF";
    // The RIFF size leaves out the 8 bytes up to and including itself: 36 more header bytes and
    // 2200 of data make 2236, in a file of 2244.
    put32(36 + dataSize);
    b += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    b += "data";
    put32(dataSize);
    b.append(dataSize, '\0');
    return b;
}

// The ASSERT returns from this helper only, so a file that cannot be opened marks the test failed
// while the caller carries on.
void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// An asset root of its own with two good sounds and one that does not decode;
// the engine is back on the recorder with full volumes and no history.
class AudioTest : public ::testing::Test {
protected:
    // The engine outlives each test, so its state is reset here. The order matters: stopping the
    // music and setting the volumes are requests too, so the events are cleared after them, and
    // the log is cleared last.
    void SetUp() override {
        FileUtils::createDirectories(root + "/sound");
        // Wave bytes under an ".mp3" name: the mixer test decodes them, so the content decides the
        // format and not the extension.
        writeFile(root + "/sound/bgmMain.mp3", waveBytes());
        writeFile(root + "/sound/click.mp3", waveBytes());
        writeFile(root + "/sound/broken.mp3", "not a sound at all");
        audio->useRecordingBackend();
        audio->stopBackgroundMusic();
        audio->setBackgroundMusicVolume(1);
        audio->setEffectsVolume(1);
        audio->clearEvents();
        resetMissingAssets();
        sandbox.clearLog();
    }
    // Runs even when an ASSERT ended the test early, so a test that switched backends still hands
    // the next one a recorder.
    void TearDown() override {
        audio->useRecordingBackend();
        audio->clearEvents();
        resetMissingAssets();
    }
    std::vector<AudioEvent::Kind> kinds() const {
        std::vector<AudioEvent::Kind> out;
        for (const AudioEvent& e : audio->events()) out.push_back(e.kind);
        return out;
    }
    AudioEngine* audio = AudioEngine::getInstance();
    std::vector<std::string> lines() const { return sandbox.logLines(); }

    testing_support::TestSandbox sandbox{"audio"};
    // Initialised by calling into sandbox, so it must stay declared after it.
    const std::string root = sandbox.useOwnAssetRoot("root");
};

}  // namespace

TEST_F(AudioTest, RecordsWhatIsAskedInOrder) {
    audio->preloadBackgroundMusic("sound/bgmMain.mp3");
    audio->preloadEffect("sound/click.mp3");
    audio->playBackgroundMusic("sound/bgmMain.mp3", true);
    audio->playEffect("sound/click.mp3");
    audio->setBackgroundMusicVolume(0);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(kinds(), (std::vector<AudioEvent::Kind>{AudioEvent::PreloadMusic, AudioEvent::PreloadEffect,
                                                      AudioEvent::PlayMusic, AudioEvent::PlayEffect,
                                                      AudioEvent::SetMusicVolume, AudioEvent::PauseMusic,
                                                      AudioEvent::ResumeMusic, AudioEvent::StopMusic,
                                                      AudioEvent::SetEffectsVolume}));
    // The indexes follow the list above: 2 is PlayMusic, 3 PlayEffect, 4 SetMusicVolume and 8
    // SetEffectsVolume.
    const auto& events = audio->events();
    EXPECT_EQ(events[2].path, "sound/bgmMain.mp3");
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[3].path, "sound/click.mp3");
    EXPECT_EQ(events[4].volume, 0);
    EXPECT_EQ(events[8].volume, 0.5f);
    EXPECT_TRUE(lines().empty());
}

// Pausing keeps the name of the current music so that it can resume; stopping empties the name,
// which leaves a later resume nothing to start.
TEST_F(AudioTest, TheMusicChannelFollowsPlayPauseResumeAndStop) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/bgmMain.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sound/bgmMain.mp3");
    EXPECT_FALSE(audio->events().back().loop);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sound/bgmMain.mp3");
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "resume after stop starts nothing";
}

TEST_F(AudioTest, VolumesAreClampedAndReadBack) {
    struct Case {
        float set;
        float read;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-3.0f, 0.0f}, {7.0f, 1.0f}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.read) << c.set;
        EXPECT_EQ(audio->getEffectsVolume(), c.read) << c.set;
        // The effects volume was set last, so back() is its event; it holds the clamped value, 1
        // for a request of 7, not the number passed in.
        EXPECT_EQ(audio->events().back().volume, c.read) << c.set;
    }
    audio->setBackgroundMusicVolume(0.5f);
    // NaN has no nearest end of the range to clamp to, so the volume set before it, 0.5, must
    // stay.
    audio->setBackgroundMusicVolume(std::nanf(""));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    // One line for all twelve volume calls, so clamping -3 and 7 on both channels does not log a
    // line each time.
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(AudioTest, AMissingFileIsLoggedOnceAndPlaysNothing) {
    audio->playBackgroundMusic("sound/bgmMain.mp3", true);
    // Forgets the request that started the good music, so an empty list below means that none of
    // the nine failing calls was recorded.
    audio->clearEvents();
    for (int i = 0; i < 3; ++i) {
        audio->playEffect("sound/nothing_here.mp3");
        audio->playBackgroundMusic("sound/no_music.mp3", true);
        audio->preloadEffect("sound/nothing_here.mp3");
    }
    EXPECT_TRUE(audio->events().empty());
    // The play and the preload of nothing_here.mp3 share one report: six calls for it and three
    // for no_music.mp3 give two lines, in the order first asked.
    EXPECT_EQ(lines(), (std::vector<std::string>{"missing asset: sound sound/nothing_here.mp3",
                                               "missing asset: sound sound/no_music.mp3"}));
    EXPECT_EQ(missingAssetCount(), 2);
    EXPECT_EQ(audio->currentMusic(), "sound/bgmMain.mp3") << "the music on before keeps playing";
}

TEST_F(AudioTest, PathsOutsideTheAssetRootAndEmptyPathsPlayNothing) {
    writeFile(root + "/outside.wav", waveBytes());
    audio->playEffect("../outside.wav");
    audio->playEffect((root + "/outside.wav").c_str());
    // An empty path and a null pointer are accepted as arguments and dropped without an event.
    audio->playEffect("");
    audio->playEffect(nullptr);
    audio->playBackgroundMusic(nullptr, true);
    std::remove((root + "/outside.wav").c_str());
    EXPECT_TRUE(audio->events().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, WithNoAudioDeviceItRecordsAndSaysSoOnce) {
    const char* saved = getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string savedDriver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    audio->useDeviceBackend();
    // Restored before the first ASSERT, which could leave the test early. The null check tells a
    // variable that was unset from one set to an empty string.
    if (saved) {
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_TRUE(audio->isRecording());
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NE(lines()[0].find("AudioEngine: no audio device"), std::string::npos) << lines()[0];
    audio->playEffect("sound/click.mp3");
    // Exactly one event: falling back to the recorder adds none of its own.
    EXPECT_EQ(kinds(), (std::vector<AudioEvent::Kind>{AudioEvent::PlayEffect}));
}

// The real mixer on SDL's dummy driver: decodes, plays, pauses and closes again.
TEST_F(AudioTest, TheMixerPlaysThroughTheDummyDriver) {
    const char* saved = getenv("SDL_AUDIODRIVER");
    std::string savedDriver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio->useDeviceBackend();
    // False here although events are still kept, as the count of 51 below shows. On failure the
    // first log line, if there is one, gives the reason.
    ASSERT_FALSE(audio->isRecording()) << (lines().empty() ? "" : lines()[0]);
    audio->preloadBackgroundMusic("sound/bgmMain.mp3");
    audio->preloadEffect("sound/click.mp3");
    audio->playBackgroundMusic("sound/bgmMain.mp3", true);
    audio->setBackgroundMusicVolume(0.3f);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    for (int i = 0; i < 40; ++i) audio->playEffect("sound/click.mp3");  // more than there are channels
    audio->setEffectsVolume(0.2f);
    audio->playEffect("sound/broken.mp3");
    audio->playEffect("sound/broken.mp3");
    audio->playBackgroundMusic("sound/broken.mp3", false);
    audio->stopBackgroundMusic();
    EXPECT_EQ(lines().size(), 2u) << "one line per file that does not decode, as effect and as music";
    for (const std::string& line : lines()) EXPECT_NE(line.find("cannot decode"), std::string::npos) << line;
    // Six music and preload requests, 40 clicks, one effects volume, three plays of the broken
    // file and one stop make 51, so a sound that fails to decode is recorded too.
    EXPECT_EQ(audio->events().size(), 51u) << "recorded as well";
    audio->useRecordingBackend();
    EXPECT_TRUE(audio->isRecording());
    if (saved) {
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}
