/*
 * Draws the director's running scene into an off-screen renderer and reads the pixels back, for
 * the caller or for a PNG.
 */
#include "engine/testing/Screenshot.h"

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/render/SdlOffscreenRenderer.h"

namespace engine {

bool drawScreen(Image& out, Renderer* offscreen) {
    // Lives until the return, after readFrame() has filled `out`.
    SdlOffscreenRenderer ownRenderer;
    Renderer* renderer = offscreen ? offscreen : &ownRenderer;
    Director::getInstance()->renderScene(renderer);
    if (renderer->readFrame(out)) return true;
    log("screenshot: nothing was drawn");
    return false;
}

bool saveScreenshot(const std::string& pngPath, Renderer* offscreen) {
    Image picture;
    // drawScreen() has already logged this failure.
    if (!drawScreen(picture, offscreen)) return false;
    if (picture.savePNG(pngPath)) return true;
    log("screenshot: cannot write %s", pngPath.c_str());
    return false;
}

}  // namespace engine
