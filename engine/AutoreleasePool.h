#pragma once
#include <cstddef>
#include <vector>

namespace engine {
class Ref;

// Objects handed over by Ref::autorelease(); clear() releases each once.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

}  // namespace engine
