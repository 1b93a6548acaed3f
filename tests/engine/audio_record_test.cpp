#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

using namespace engine;

namespace {

// An asset root holding one effect; removed with the object.
struct SoundRoot {
    SoundRoot() {
        char pattern[] = "/tmp/zibbo_audio_record_XXXXXX";
        root = ::mkdtemp(pattern);
        std::filesystem::create_directories(root + "/sound");
        std::ofstream(root + "/sound/click.mp3") << "mp3";
        savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(root);
    }
    ~SoundRoot() {
        FileUtils::getInstance()->setAssetRoot(savedRoot);
        std::filesystem::remove_all(root);
    }
    std::string root, savedRoot;
};

// What the audio engine keeps after a long play, as a program that never asks for a
// recorder finds it: the exit code is the number of requests kept, at most 100.
int requestsKeptByAFreshEngine(bool askForRecorder) {
    SoundRoot sounds;
    AudioEngine* audio = AudioEngine::getInstance();
    if (askForRecorder) audio->useRecordingBackend();
    for (int i = 0; i < 100000; ++i) audio->playEffect("sound/click.mp3");
    return int(std::min<size_t>(audio->events().size(), 100));
}

}  // namespace

// In a process of its own, so the engine is as the real program starts it.
TEST(AudioRecordDeathTest, AProgramThatAsksForNoRecorderKeepsNoRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(requestsKeptByAFreshEngine(false)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(requestsKeptByAFreshEngine(true)), ::testing::ExitedWithCode(100), "");
}

TEST(AudioRecordTest, TheRecorderKeepsABoundedTailOfTheNewestRequests) {
    SoundRoot sounds;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->useRecordingBackend();
    audio->clearEvents();
    const size_t asked = AudioEngine::kMaxRecordedEvents * 3 + 17;
    for (size_t i = 0; i < asked; ++i) audio->playEffect("sound/click.mp3");
    audio->setEffectsVolume(0.5f);
    EXPECT_LE(audio->events().size(), AudioEngine::kMaxRecordedEvents);
    EXPECT_GE(audio->events().size(), AudioEngine::kMaxRecordedEvents / 2);
    EXPECT_EQ(audio->events().back().kind, AudioEvent::SetEffectsVolume);
    audio->setEffectsVolume(1);
    audio->clearEvents();
}

TEST(AudioRecordTest, ASilentEngineKeepsNothingAndTheRecorderStartsEmpty) {
    SoundRoot sounds;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->useSilentBackend();
    EXPECT_FALSE(audio->keepsRecord());
    audio->playEffect("sound/click.mp3");
    audio->playBackgroundMusic("sound/click.mp3", true);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_EQ(audio->currentMusic(), "sound/click.mp3");  // the channel still follows what is asked
    audio->useRecordingBackend();
    EXPECT_TRUE(audio->keepsRecord());
    EXPECT_TRUE(audio->events().empty());
    audio->playEffect("sound/click.mp3");
    EXPECT_EQ(audio->events().size(), 1u);
    audio->stopBackgroundMusic();
    audio->clearEvents();
}
