// The storage writer logs from its own thread while the main thread reads the
// headless driver's log every frame, as the headless run's warning echo does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "engine/testing/HeadlessDriver.h"

TEST(DriverLogThreads, LinesOfTheWriterJoinTheMainThreadsInOrder) {
    engine::HeadlessDriver driver;
    engine::StorageWriter* writer = engine::StorageWriter::getInstance();
    writer->setBackground(true);
    const int kWrites = 400;
    size_t seen = 0;
    for (int i = 0; i < kWrites; ++i) {
        writer->writeRecord([i] {
            engine::log("writer %d", i);
            return true;
        });
        engine::log("main %d", i);
        // What a frame does: read every line that came since the last one.
        const std::vector<std::string>& lines = driver.logLines();
        for (; seen < lines.size(); ++seen) EXPECT_FALSE(lines[seen].empty());
    }
    writer->setBackground(false);
    int writerLines = 0;
    int lastWriter = -1;
    for (const std::string& line : driver.logLines()) {
        int n = -1;
        if (std::sscanf(line.c_str(), "writer %d", &n) != 1) continue;
        ++writerLines;
        EXPECT_GT(n, lastWriter) << "the writer's lines keep their order";
        lastWriter = n;
    }
    // Writes overtaken while they waited are left out; the last one always runs.
    EXPECT_GE(writerLines, 1);
    EXPECT_EQ(lastWriter, kWrites - 1);
    EXPECT_TRUE(driver.logContains("main 399"));
}
