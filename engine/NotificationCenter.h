#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications: observers are called in the order they registered.
// Observers may be added or removed from inside a callback. An owner listens to
// a name once: adding the same owner and name again changes nothing.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    using Callback = std::function<void(Ref* object)>;
    void addObserver(void* owner, const std::string& name, Callback callback);
    void removeObserver(void* owner, const std::string& name);
    void removeAllObservers(void* owner);
    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    void compact();  // drops removed observers once no post is under way
    struct Observer {
        void* owner;
        std::string name;
        Callback callback;
        bool removed;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace engine
