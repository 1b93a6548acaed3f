/*
 * Keeps one live entry for each node that has actions, reachable in order of creation through
 * entries_ and by node through byTarget_. update() walks the entries and steps their actions, and
 * callbacks inside a step may add or remove actions while it does so. To keep the loop's indexes
 * and pointers valid, removal only nulls a slot, update() squeezes the nulls out after each node's
 * turn, and retire() puts off deleting an entry until the loop is over.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Entry {
    Node* target;
    std::vector<Action*> actions;  // retained
    bool paused;
    // Lets removeAction tell whether the slot it empties is the one being stepped; it has a
    // meaning only while this entry is current_.
    size_t index = 0;               // action being stepped
    bool currentActionRemoved = false;
    bool dead = false;  // emptied; deleted after the update loop
};

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // The reference lets a new entry be written straight into the map slot the lookup creates. The
    // paused argument counts only then: a node that already has an entry keeps its present pause
    // state.
    Entry*& entry = byTarget_[target];
    if (!entry) {
        entry = new Entry{target, {}, paused};
        entries_.push_back(entry);
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // addAction turns null targets away, so the map has no null key and an action without a target
    // takes the search below.
    auto it = byTarget_.find(action->getTarget());
    if (it == byTarget_.end()) {
        // A finished action has no target any more; look everywhere.
        for (Entry* entry : entries_) {
            auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
            if (found != entry->actions.end()) {
                if (entry == current_ && size_t(found - entry->actions.begin()) == entry->index)
                    entry->currentActionRemoved = true;
                *found = nullptr;
                action->release();
                return;
            }
        }
        return;
    }
    Entry* entry = it->second;
    auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (found == entry->actions.end()) return;
    // When a callback removes the very action being stepped, the flag keeps update() from stopping
    // and releasing it a second time.
    if (entry == current_ && size_t(found - entry->actions.begin()) == entry->index)
        entry->currentActionRemoved = true;
    *found = nullptr;  // compacted after the step loop, so indexes stay valid
    action->stop();
    action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    Entry* entry = it->second;
    for (Action*& action : entry->actions) {
        if (!action) continue;
        // The slot is emptied before stop() and release(), so code they trigger no longer finds
        // the action in it.
        Action* doomed = action;
        action = nullptr;
        doomed->stop();
        doomed->release();
    }
    if (entry == current_) {
        // The step loop still uses this entry. The flag ends that loop, and an action added later
        // in the same callback joins this entry and is first stepped in the next frame.
        currentRemoved_ = true;
        entry->currentActionRemoved = true;
        return;  // the update loop deletes it
    }
    retire(entry);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    // The earliest added match wins. Tag -1 matches the first action whose tag was never set.
    for (Action* action : it->second->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    int n = 0;
    for (Action* action : it->second->actions)
        if (action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // update() reads the flag once, when the node's turn begins, so a node paused from its own
    // action's step still has its remaining actions stepped in that frame. A node without an entry
    // is not remembered as paused.
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = false;
}

void ActionManager::update(float dt) {
    // Entries added during the loop (a callback running a new action on another
    // node) sit past `count` and wait for the next frame; entries emptied during
    // it are deleted after it, so the loop never searches.
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i];
        if (entry->dead) continue;
        current_ = entry;
        currentRemoved_ = false;
        if (!entry->paused) {
            // Step only the actions present when this target's turn began.
            size_t actionCount = entry->actions.size();
            for (entry->index = 0; entry->index < actionCount && !currentRemoved_; ++entry->index) {
                Action* action = entry->actions[entry->index];
                if (!action) continue;
                entry->currentActionRemoved = false;
                // This extra reference keeps the action alive until step() returns, even if its
                // callback removes it and the manager's reference is dropped.
                action->retain();
                action->step(dt);
                if (!entry->currentActionRemoved && action->isDone()) {
                    entry->actions[entry->index] = nullptr;
                    action->stop();
                    action->release();
                }
                action->release();
            }
        }
        current_ = nullptr;
        // If B of [A, B, C] finishes, slot 1 turns null and C is still stepped at index 2; only
        // here does the list shrink to [A, C]. Paused entries are compacted too.
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                             entry->actions.end());
        // Actions run from a callback after its node's actions were stopped stay.
        if (entry->actions.empty()) retire(entry);
    }
    updating_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](Entry* e) { return e->dead ? (delete e, true) : false; }),
                   entries_.end());
}

void ActionManager::retire(Entry* entry) {
    // Leaving the map at once means that an action added for this node later in the same update
    // gets a fresh entry, not one waiting to be deleted.
    auto it = byTarget_.find(entry->target);
    if (it != byTarget_.end() && it->second == entry) byTarget_.erase(it);
    entry->dead = true;
    if (!updating_) {
        entries_.erase(std::find(entries_.begin(), entries_.end(), entry));
        delete entry;
    }
}

}  // namespace engine
