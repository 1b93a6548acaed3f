#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"

namespace engine {

class Texture2D;

// Sheets and pictures decoded on a worker thread while the main thread goes on,
// so that loading them later costs no decode: a screen starts it as soon as it
// knows what comes next, and adds them to the caches when they are due (after a
// cache purge too). Dropping it unused just waits for the worker.
class SheetPreload {
public:
    explicit SheetPreload(std::vector<std::string> plistPaths, std::vector<std::string> pictures = {});
    ~SheetPreload();
    SheetPreload(const SheetPreload&) = delete;
    SheetPreload& operator=(const SheetPreload&) = delete;

    const std::vector<std::string>& plistPaths() const { return plistPaths_; }
    // The worker has finished: addToCaches would not wait.
    bool isDecoded() const { return decoded_.load(std::memory_order_acquire); }
    // Waits for the worker, hands the decoded pictures to the texture cache and
    // loads the sheets' frames. A sheet the worker could not read loads (and is
    // reported) the ordinary way here; such a picture is left to its ordinary
    // load, which reports it when a sprite asks for it. Returns the textures that
    // took decoded pixels (for their device copies to be made ahead).
    std::vector<Texture2D*> addToCaches();

private:
    struct Picture {
        std::string path;
        Image image;
    };
    void decodeAll();

    std::vector<std::string> plistPaths_;
    std::vector<Picture> pictures_;  // the sheets' pictures first, then the plain ones
    std::atomic<bool> decoded_{false};
    std::thread worker_;
};

}  // namespace engine
