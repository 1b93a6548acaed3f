#pragma once
#include <cstddef>
#include <deque>

namespace engine {

class Renderer;
class Texture2D;

// Device copies of pictures made ahead of their first draw, a few between frames
// on a time budget: a screen or popup whose pixels were decoded before it shows
// then has its copies in place and its first frame makes none (a large sheet's
// copy costs several milliseconds on a software renderer). The queue holds each
// picture until its turn; one that nothing else holds by then, or whose pixels
// are no longer in memory (it would have to be decoded again here), is dropped.
class DeviceCopyAhead {
public:
    DeviceCopyAhead() = default;
    ~DeviceCopyAhead();
    DeviceCopyAhead(const DeviceCopyAhead&) = delete;
    DeviceCopyAhead& operator=(const DeviceCopyAhead&) = delete;

    void add(Texture2D* texture);
    // Makes copies in queue order while less than budgetMs has passed (some work
    // on one when any is due; a large one goes on in the next frames); returns how
    // many the renderer finished.
    int run(Renderer* renderer, double budgetMs);
    void clear();
    size_t size() const { return queue_.size(); }

private:
    std::deque<Texture2D*> queue_;
};

}  // namespace engine
