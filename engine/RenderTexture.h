#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {

class DrawQueue;
class SdlOffscreenRenderer;
class Sprite;
class Texture2D;

// An off-screen picture of canvas points (0, 0)..(width, height), drawn by a
// software renderer of its own (renderRunningScene: by the renderer on show, when
// it can draw off its screen). Between begin() and end(), visitNode draws nodes where they
// stand on the canvas; end() keeps the picture, which saveToFile writes as a PNG
// and which the render texture shows (centred on its content box) when it is
// itself in a scene. The share picture is made this way:
//
//   RenderTexture* shot = RenderTexture::create(int(win.width), int(win.height));
//   shot->renderRunningScene();
//   shot->saveToFile(writablePath + "/imageNameToSave.png");
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // Starts a picture cleared to transparent black (or to the colour given).
    void begin();
    void beginWithClear(const Color4B& color);
    // Draws a node and its children as they appear in the scene: the transform,
    // opacity and colour of its ancestors apply.
    void visitNode(Node* node);
    void end();
    // begin(), the running scene, end(); false when no scene is running.
    bool renderRunningScene();

    // Writes the last picture as a PNG; a relative path is taken in the writable directory.
    bool saveToFile(const std::string& path) const;
    // The last picture (empty before the first end()).
    const Image& getImage() const;
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

private:
    RenderTexture();
    void keep(Image picture);
    std::unique_ptr<SdlOffscreenRenderer> renderer_;
    std::unique_ptr<DrawQueue> queue_;
    Texture2D* texture_ = nullptr;  // held by sprite_
    Sprite* sprite_ = nullptr;
    int width_ = 0, height_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
