/*
 * Keeps a list of nodes to update each frame and steps the action manager before them. A node
 * unscheduled during the loop is only marked, and marked entries are erased once the loop is over.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Node.h"

namespace engine {

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (Entry& entry : entries_) {
        // A marked entry is not revived: scheduling the node again during an update appends a new
        // one.
        if (entry.target == target && !entry.removed) {
            entry.paused = paused;
            return;
        }
    }
    entries_.push_back(Entry{target, paused, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.removed = true;
    // Erasing inside the loop would shift later entries under the running index and skip one.
    if (!updating_)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
}

bool Scheduler::isScheduled(const Node* target) const {
    for (const Entry& entry : entries_)
        if (entry.target == target && !entry.removed) return true;
    return false;
}

void Scheduler::pauseTarget(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.paused = false;
}

void Scheduler::update(float dt) {
    if (actionManager_) actionManager_->update(dt);
    updating_ = true;
    // Index loop: an update may schedule new targets (they start next frame).
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because an update that schedules a node can make the vector reallocate and leave
        // a reference dangling.
        Entry entry = entries_[i];
        if (entry.removed || entry.paused) continue;
        entry.target->update(dt);
    }
    updating_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace engine
