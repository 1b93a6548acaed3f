/*
 * Renders the running scene to a PNG file in the writable directory and has the host share it.
 * Sharing is reached only after both drawing and writing have succeeded.
 */
#include "app/SharePicture.h"

#include "app/host/NativeUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"

using namespace engine;

std::string sharePicturePath() {
    std::string directory = FileUtils::getInstance()->getWritablePath();
    // Avoids a double slash: "/data/" and "/data" both lead to "/data/imageNameToSave.png".
    if (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory + "/imageNameToSave.png";
}

bool saveSharePicture() {
    const Size window = Director::getInstance()->getWinSize();
    RenderTexture* shot = RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!shot) {
        log("share: no off-screen picture of %.0fx%.0f", window.width, window.height);
        return false;
    }
    const std::string path = sharePicturePath();
    // The || stops at the first failure, so a scene that was not drawn is never written to the
    // file.
    if (!shot->renderRunningScene() || !shot->saveToFile(path)) {
        log("share: the picture was not written to %s", path.c_str());
        return false;
    }
    return true;
}

void shareRunningScene() {
    if (!saveSharePicture()) {
        log("share: nothing shared");
        return;
    }
    NativeUtils::shareGame();
}
