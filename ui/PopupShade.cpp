/*
 * Makes the stretched shade sprite and returns it without a parent, so each caller adds it at its
 * own z.
 */
#include "ui/PopupShade.h"

#include "engine/Sprite.h"
#include "services/AppManager.h"

using namespace engine;

Sprite* createPopupShade(const char* picture) {
    AppManager* m = AppManager::getInstance();
    Sprite* shade = Sprite::create(picture);
    // A canvas 720 wide gives a horizontal scale of about 10.3.
    shade->setScale(m->canvasWidth / 70.0f, m->canvasHeight / 70.0f);
    shade->setPosition(360 + m->marginLeft, 640 + m->marginBottom);
    return shade;
}
