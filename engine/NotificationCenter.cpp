#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

void NotificationCenter::addObserver(void* owner, const std::string& name, Callback callback) {
    if (!callback) return;
    // One registration per owner and name, as removal is by owner and name.
    for (const Observer& o : observers_)
        if (!o.removed && o.owner == owner && o.name == name) return;
    observers_.push_back(Observer{owner, name, std::move(callback), false});
}

void NotificationCenter::removeObserver(void* owner, const std::string& name) {
    for (Observer& o : observers_)
        if (o.owner == owner && o.name == name) o.removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(void* owner) {
    for (Observer& o : observers_)
        if (o.owner == owner) o.removed = true;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Observers added by a callback hear the next notification, not this one.
    size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        // A copy: the callback may add observers and so move the vector.
        Callback callback = observers_[i].callback;
        callback(object);
    }
    --posting_;
    compact();
}

void NotificationCenter::compact() {
    if (posting_ > 0) return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

}  // namespace engine
