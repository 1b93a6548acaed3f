#include "ui/ClickSound.h"

#include "app/sound/BGMManager.h"

void playClickSound() { BGMManager::getInstance()->playEffect(kClickSound); }
