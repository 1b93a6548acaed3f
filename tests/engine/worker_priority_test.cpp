#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>

#include "engine/StorageWriter.h"
#include "engine/WorkerPriority.h"

using namespace engine;

namespace {
int policyOfThisThread() {
    int policy = -1;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    return policy;
}
}  // namespace

// A worker started by a real-time thread (a host run under chrt, a phone's display
// thread) drops to the ordinary policy; one already ordinary stays as it is.
TEST(WorkerPriority, AWorkerLeavesARealTimePriorityItInherited) {
    int before = -1, after = -1;
    bool realTime = false;
    std::thread worker([&] {
        sched_param fifo{};
        fifo.sched_priority = 1;
        realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &fifo) == 0;
        before = policyOfThisThread();
        leaveRealTimePriority();
        after = policyOfThisThread();
    });
    worker.join();
    if (!realTime) GTEST_SKIP() << "this process may not take a real-time priority";
    EXPECT_EQ(before, SCHED_FIFO);
    EXPECT_EQ(after, SCHED_OTHER);

    std::thread ordinary([&] {
        before = policyOfThisThread();
        leaveRealTimePriority();
        after = policyOfThisThread();
    });
    ordinary.join();
    EXPECT_EQ(after, before);
}

// The save writer is started by the main thread, which a host may run at a
// real-time priority; its writes (SQLite's work between syncs) must not keep that
// priority and crowd out the frame and the display server.
TEST(WorkerPriority, TheSaveWriterLeavesTheRealTimePriorityOfTheThreadThatStartedIt) {
    int writerPolicy = -1;
    bool realTime = false;
    std::thread starter([&] {
        sched_param fifo{};
        fifo.sched_priority = 1;
        realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &fifo) == 0;
        StorageWriter* writer = StorageWriter::getInstance();
        writer->setBackground(true);
        writer->writeRecord([&] {
            writerPolicy = policyOfThisThread();
            return true;
        });
        writer->setBackground(false);  // finishes the queued write
    });
    starter.join();
    if (!realTime) GTEST_SKIP() << "this process may not take a real-time priority";
    EXPECT_EQ(writerPolicy, SCHED_OTHER);
}
