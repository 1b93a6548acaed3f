/*
 * Forwards effects to the sound manager and flushes user defaults; a failed flush is only logged,
 * so callers carry on.
 */
#include "collection/UpgradeParts.h"

#include "services/BGMManager.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

void playUpgradeSound(const char* path) { BGMManager::getInstance()->playEffect(path); }

void flushDefaults(const char* key) {
    if (!engine::UserDefault::getInstance()->flush()) log("SceneUpgrade: %s not flushed", key);
}
