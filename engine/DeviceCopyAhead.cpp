/*
 * Queues pictures and hands them to the renderer, front first, within a time budget. Each queued
 * picture carries one reference taken by add(); run() gives it back on finishing or dropping the
 * picture, and clear(), which the destructor calls, for those still waiting.
 */
#include "engine/DeviceCopyAhead.h"

#include <algorithm>
#include <chrono>

#include "engine/Texture2D.h"
#include "engine/render/Renderer.h"

namespace engine {

DeviceCopyAhead::~DeviceCopyAhead() { clear(); }

void DeviceCopyAhead::add(Texture2D* texture) {
    if (!texture) return;
    texture->retain();
    queue_.push_back(texture);
}

int DeviceCopyAhead::run(Renderer* renderer, double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int made = 0;
    bool worked = false;
    while (!queue_.empty()) {
        const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Looked at only after some work was done, so even a budget of 0 lets one piece of work
        // through per call.
        if (worked && spent >= budgetMs) break;
        Texture2D* texture = queue_.front();
        // The queue's own reference counts as 1, so only a count above 1 means that someone else
        // still holds the picture.
        const bool wanted = texture->getReferenceCount() > 1 && texture->getPixelState() == PixelState::Resident;
        const Renderer::Prepared prepared =
            wanted && renderer ? renderer->prepareTexture(texture, std::max(budgetMs - spent, 0.0))
                               : Renderer::Prepared::Not;
        worked = worked || prepared != Renderer::Prepared::Not;
        if (prepared == Renderer::Prepared::Partly) break;  // its next part in the next frame
        queue_.pop_front();
        texture->release();
        if (prepared == Renderer::Prepared::Done) ++made;
    }
    return made;
}

void DeviceCopyAhead::clear() {
    for (Texture2D* texture : queue_) texture->release();
    queue_.clear();
}

}  // namespace engine
