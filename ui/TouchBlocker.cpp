/*
 * Ties the blocker's registration with the touch dispatcher to its time on stage: onEnter adds it,
 * onExit removes it. In between, touchBegan decides for each touch whether to claim it.
 */
#include "ui/TouchBlocker.h"

#include "engine/Director.h"

using namespace engine;

namespace {
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

TouchBlocker* TouchBlocker::create() {
    TouchBlocker* blocker = new TouchBlocker();
    blocker->init();
    blocker->autorelease();
    return blocker;
}

// Covers a blocker destroyed while still registered; after a normal onExit it repeats the removal.
TouchBlocker::~TouchBlocker() { dispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this)); }

// Registration outlasts hiding, so visibility is checked up the whole parent chain at each touch;
// a hidden popup must not claim any.
bool TouchBlocker::touchBegan(Touch*, Event*) {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

void TouchBlocker::onEnter() {
    Node::onEnter();
    // Menus' priority: among them the one drawn on top is asked first.
    dispatcher()->addTargetedDelegate(this, TouchDispatcher::MENU_PRIORITY, true);
}

void TouchBlocker::onExit() {
    dispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    Node::onExit();
}
