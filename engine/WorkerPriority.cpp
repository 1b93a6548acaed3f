/*
 * Moves the calling thread, and no other, from a real-time scheduling policy to the ordinary one.
 */
#include "engine/WorkerPriority.h"

#include <pthread.h>
#include <sched.h>

namespace engine {

void leaveRealTimePriority() {
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return;
    if (policy != SCHED_FIFO && policy != SCHED_RR) return;
    // On Linux, SCHED_OTHER accepts no static priority but 0.
    sched_param ordinary{};
    ordinary.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &ordinary);
}

}  // namespace engine
