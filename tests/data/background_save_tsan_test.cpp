// The storage writer's thread writes copies of the record and of the settings
// while the main thread goes on changing both, as frames of a game do.
#include <gtest/gtest.h>

#include <string>

#include "data/UserOptions.h"
#include "engine/StorageWriter.h"
#include "engine/UserDefault.h"
#include "tests/data/FailingDisk.h"
#include "tests/data/SaveFileFixture.h"

namespace {

class BackgroundSaveThreads : public SaveFileFixture {
public:
    void TearDown() override {
        engine::StorageWriter::getInstance()->setBackground(false);
        FailingDisk::uninstall();
        SaveFileFixture::TearDown();
    }
};

TEST_F(BackgroundSaveThreads, TheMainThreadChangesTheRecordWhileTheWriterWritesIt) {
    launch();
    FailingDisk::install();
    FailingDisk::syncDelayMs = 1;
    engine::StorageWriter* writer = engine::StorageWriter::getInstance();
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    writer->setBackground(true);
    const int kFrames = 300;
    for (int frame = 1; frame <= kFrames; ++frame) {
        options()->setCoin(frame * 3.0);
        options()->setItem(frame % 16, frame);
        options()->setTikoCard(frame % 76, 1);
        options()->countPlay();
        if (frame % 3 == 0) {
            ASSERT_TRUE(options()->saveData());
        }
        if (frame % 5 == 0) {
            defaults->setIntegerForKey("spinCnt", frame);
            ASSERT_TRUE(defaults->flush());
        }
        // Now and then the disk is full for a moment: the settings wait, then follow.
        if (frame % 50 == 0) FailingDisk::writesLeft = 0;
        if (frame % 50 == 10) FailingDisk::writesLeft = -1;
        if (frame % 97 == 0) writer->finish();
    }
    FailingDisk::writesLeft = -1;
    ASSERT_TRUE(options()->saveData());
    options()->finishSaves();
    EXPECT_FALSE(writer->holdsSettings());
    EXPECT_EQ(cell("DATA1", "double1_0"), kFrames * 3.0);
    EXPECT_EQ(cell("DATA1", "int1_11"), options()->getPlayCnt());
    defaults->reload();
    EXPECT_EQ(defaults->getIntegerForKey("spinCnt", 0), kFrames);
}

}  // namespace
