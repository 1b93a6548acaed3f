#pragma once
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps the actions of every node once per frame, in the order they were added.
// Actions may be added or removed (even their own) from inside a step.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    int getNumberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry;
    void retire(Entry* entry);
    std::vector<Entry*> entries_;
    std::unordered_map<Node*, Entry*> byTarget_;
    Entry* current_ = nullptr;
    bool currentRemoved_ = false;
    bool updating_ = false;
};

}  // namespace engine
