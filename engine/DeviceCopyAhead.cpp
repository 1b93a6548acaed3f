#include "engine/DeviceCopyAhead.h"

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
    while (!queue_.empty()) {
        if (made > 0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs) break;
        Texture2D* texture = queue_.front();
        queue_.pop_front();
        const bool wanted = texture->getReferenceCount() > 1 && texture->getPixelState() == PixelState::Resident;
        if (wanted && renderer && renderer->prepareTexture(texture)) ++made;
        texture->release();
    }
    return made;
}

void DeviceCopyAhead::clear() {
    for (Texture2D* texture : queue_) texture->release();
    queue_.clear();
}

}  // namespace engine
