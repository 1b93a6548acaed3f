/*
 * Reads the stored switch anew on each call; an unset key counts as off.
 */
#include "ui/ReducedEffects.h"

#include "engine/UserDefault.h"

bool isReducedEffects() { return engine::UserDefault::getInstance()->getIntegerForKey(kReducedEffectsKey, 0) != 0; }
