/*
 * Passes the host's back key and video results to the single installed handler. An installed
 * observer is told first, so it also sees events that are then logged and dropped for want of a
 * handler.
 */
#include "engine/HostEventHandler.h"

#include "engine/InputObserver.h"
#include "engine/Log.h"

namespace engine {
namespace {
HostEventHandler* handler = nullptr;
}

// Replaces the previous handler without deleting it; null uninstalls.
void HostEventHandler::install(HostEventHandler* h) { handler = h; }
HostEventHandler* HostEventHandler::installed() { return handler; }

void HostEventHandler::sendBackKey() {
    if (InputObserver* observer = InputObserver::installed()) observer->backKey();
    if (!handler) {
        log("host event: back key with no handler installed; dropped");
        return;
    }
    handler->backKey();
}

void HostEventHandler::sendVideoResult(int result) {
    if (InputObserver* observer = InputObserver::installed()) observer->videoResult(result);
    if (!handler) {
        log("host event: video result %d with no handler installed; dropped", result);
        return;
    }
    handler->videoResult(result);
}

}  // namespace engine
