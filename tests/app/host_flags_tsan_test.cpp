#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/host/HostEvents.h"
#include "data/UserOptions.h"
#include "engine/Log.h"

namespace {

// The host thread sends the back key and video results while the main thread
// polls and clears the flags once per "frame", as a screen's update does.
TEST(HostFlags, HostThreadWritesWhileTheMainThreadPolls) {
    engine::setLogSink([](const std::string&) {});
    UserOptions* options = UserOptions::getInstance();
    options->setShowExit(false);
    options->setVedioFlag(0);
    const int kEvents = 2000;
    std::atomic<bool> done{false};

    std::thread host([&] {
        for (int i = 0; i < kEvents; ++i) {
            HostEvents::nativeExitGame();
            HostEvents::vedioView(1 + i % 2);
        }
        done = true;
    });

    int exitsSeen = 0;
    int videosSeen = 0;
    bool last = false;
    while (!last) {
        last = done.load();
        if (options->getShowExit()) {
            options->setShowExit(false);
            ++exitsSeen;
        }
        int flag = options->getVedioFlag();
        if (flag != 0) {
            EXPECT_TRUE(flag == 1 || flag == 2) << flag;
            options->setVedioFlag(0);
            ++videosSeen;
        }
    }
    host.join();
    engine::setLogSink(nullptr);
    // Events that land between two polls merge; at least one of each is seen.
    EXPECT_GE(exitsSeen, 1);
    EXPECT_GE(videosSeen, 1);
    EXPECT_LE(exitsSeen, kEvents);
    EXPECT_FALSE(options->getShowExit());
}

}  // namespace
