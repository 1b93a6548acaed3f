/*
 * Keeps a screen's open popups in a vector, the newest at the back, and routes the back key to
 * that one. push raises the flag and adds the blocker, and release undoes both for pop, clear and
 * the destructor. A press arrives as a flag in UserOptions, which runCheckBackKey takes down
 * before pressBackKey asks isBusy and picks the answer. The open flags and the attached screen are
 * held as plain pointers and must stay valid while the stack uses them.
 */
#include "ui/PopupStack.h"

#include <algorithm>

#include "data/UserOptions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;

PopupStack::~PopupStack() {
    // Flags are still written here, so they have to outlive the stack or be popped before it goes.
    for (Open& open : entries_) release(open);
}

void PopupStack::attach(Node* screen, std::function<void()> otherwise) {
    screen_ = screen;
    otherwise_ = std::move(otherwise);
}

bool PopupStack::push(PopupEntry entry) {
    // Tested before anything is touched, so a refused entry leaves its flag and the blockers as
    // they were.
    if (isOpen(entry.name)) {
        log("PopupStack: %s is open already", entry.name.c_str());
        return false;
    }
    Open open{std::move(entry), {}};
    if (open.entry.blockerParent) {
        open.blocker.reset(TouchBlocker::create());
        open.entry.blockerParent->addChild(open.blocker.get(), open.entry.blockerZ);
    }
    if (open.entry.openFlag) *open.entry.openFlag = true;
    entries_.push_back(std::move(open));
    return true;
}

void PopupStack::release(Open& open) {
    if (open.entry.openFlag) *open.entry.openFlag = false;
    if (open.blocker) open.blocker->removeFromParent();
    open.blocker.reset();
}

bool PopupStack::pop(const std::string& name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Open& o) { return o.entry.name == name; });
    if (it == entries_.end()) return false;
    // Held apart first: a flag's owner may look at the stack while it is cleared.
    Open closing = std::move(*it);
    entries_.erase(it);
    release(closing);
    return true;
}

void PopupStack::clear() {
    std::vector<Open> closing;
    // Swapped out first, so whoever looks at the stack while the flags fall already finds it
    // empty.
    closing.swap(entries_);
    for (Open& open : closing) release(open);
}

bool PopupStack::isOpen(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Open& o) { return o.entry.name == name; });
}

std::string PopupStack::top() const { return entries_.empty() ? std::string() : entries_.back().entry.name; }

std::vector<std::string> PopupStack::openNames() const {
    std::vector<std::string> names;
    for (const Open& open : entries_) names.push_back(open.entry.name);
    return names;
}

bool PopupStack::isBusy() const {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (!running || running->isTransition() || director->getNextScene()) return true;
    if (screen_) {
        if (!screen_->isRunning()) return true;
        // The screen may sit at any depth, so its topmost ancestor is compared with the running
        // scene.
        const Node* root = screen_;
        while (root->getParent()) root = root->getParent();
        if (root != running) return true;
    }
    // The screen's own waits are asked last, once no scene change is found.
    return busy_ && busy_();
}

void PopupStack::pressBackKey() {
    if (isBusy()) {
        log("PopupStack: back key dropped while the screen is busy");
        return;
    }
    if (entries_.empty()) {
        if (otherwise_) otherwise_();
        return;
    }
    // Copied: the answer may pop the popup it belongs to.
    std::function<void()> answer = entries_.back().entry.onBackKey;
    if (answer) answer();
}

bool PopupStack::runCheckBackKey() {
    UserOptions* options = UserOptions::getInstance();
    if (!options->getShowExit()) return false;
    // Taken down before the press is handled, so the same press cannot be answered again next
    // frame, even when it is dropped.
    options->setShowExit(false);
    pressBackKey();
    return true;
}

// The search starts at the node itself, so a screen passed in finds its own stack.
PopupStack* popupStackOf(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (auto* owner = dynamic_cast<PopupStackOwner*>(n)) return &owner->popupStack();
    return nullptr;
}
