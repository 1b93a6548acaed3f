/*
 * Routes the engine's host callbacks to HostEvents' static functions through one object, created
 * on first use and never deleted.
 */
#include "app/host/HostEventBridge.h"

#include "app/host/HostEvents.h"

HostEventBridge* HostEventBridge::getInstance() {
    static HostEventBridge* instance = new HostEventBridge();
    return instance;
}

void HostEventBridge::install() { engine::HostEventHandler::install(getInstance()); }

void HostEventBridge::backKey() { HostEvents::nativeExitGame(); }

void HostEventBridge::videoResult(int result) { HostEvents::vedioView(result); }
