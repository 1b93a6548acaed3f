#pragma once
#include <functional>
#include <vector>

namespace engine {

class Node;
class ActionManager;

// Calls each scheduled node's update(dt) once per frame, in the order they were
// scheduled, skipping paused targets; scheduling and unscheduling from inside an
// update are safe. Actions are stepped first, through the action manager.
class Scheduler {
public:
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    bool isScheduled(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }
    void update(float dt);

private:
    struct Entry {
        Node* target;
        bool paused;
        bool removed;
    };
    std::vector<Entry> entries_;
    ActionManager* actionManager_ = nullptr;
    bool updating_ = false;
};

}  // namespace engine
