#pragma once
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"

namespace engine {

// Sheets whose pictures are decoded on a worker thread while the main thread
// goes on, so that loading them later costs no decode: a screen starts it as
// soon as it knows which sheets come next, and adds them when they are due
// (after a cache purge too). Dropping it unused just waits for the worker.
class SheetPreload {
public:
    explicit SheetPreload(std::vector<std::string> plistPaths);
    ~SheetPreload();
    SheetPreload(const SheetPreload&) = delete;
    SheetPreload& operator=(const SheetPreload&) = delete;

    const std::vector<std::string>& plistPaths() const { return plistPaths_; }
    // Waits for the worker, hands the decoded pictures to the texture cache and
    // loads the sheets' frames. A sheet or picture that could not be read is
    // loaded (and reported) the ordinary way.
    void addToCaches();

private:
    struct Picture {
        std::string path;
        Image image;
    };
    void decodeAll();

    std::vector<std::string> plistPaths_;
    std::vector<Picture> pictures_;
    std::thread worker_;
};

}  // namespace engine
