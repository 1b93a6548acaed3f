/*
 * Plays the shared click effect through the BGMManager singleton.
 */
#include "ui/ClickSound.h"

#include "services/BGMManager.h"

void playClickSound() { BGMManager::getInstance()->playEffect(kClickSound); }
