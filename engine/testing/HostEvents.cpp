/*
 * Passes host events on to the one installed handler and drops them with a log line while there is
 * none.
 */
#include "engine/testing/HostEvents.h"

#include "engine/Log.h"

namespace engine {
namespace {
// Not owned: a handler must be uninstalled, by installing null, before it is destroyed.
HostEvents* handler = nullptr;
}

void HostEvents::install(HostEvents* h) { handler = h; }
HostEvents* HostEvents::installed() { return handler; }

void HostEvents::sendBackKey() {
    if (!handler) {
        log("host event: back key with no handler installed; dropped");
        return;
    }
    handler->backKey();
}

void HostEvents::sendVideoResult(int result) {
    if (!handler) {
        log("host event: video result %d with no handler installed; dropped", result);
        return;
    }
    handler->videoResult(result);
}

}  // namespace engine
