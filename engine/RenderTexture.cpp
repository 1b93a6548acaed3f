/*
 * Draws nodes into an off-screen frame and keeps the result as a texture that a child sprite
 * shows. A picture passes through three steps: begin opens a frame on the renderer, visitNode
 * fills the draw queue, and end flushes the queue, reads the pixels back and hands them to keep.
 * renderRunningScene first tries the renderer on show and falls back to those same steps. A width
 * of 0 marks an unusable target, for which begin leaves drawing_ false, so visitNode and end do
 * nothing.
 */
#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/SdlOffscreenRenderer.h"

namespace engine {

RenderTexture::RenderTexture() : renderer_(new SdlOffscreenRenderer()), queue_(new DrawQueue(renderer_.get())) {}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* target = new RenderTexture();
    target->initWithSize(width, height);
    target->autorelease();
    return target;
}

bool RenderTexture::initWithSize(int width, int height) {
    bool usable = width >= 1 && height >= 1 && width <= SdlOffscreenRenderer::kMaxSide &&
                  height <= SdlOffscreenRenderer::kMaxSide;
    if (!usable) {
        log("RenderTexture: size %dx%d is not usable; it draws nothing", width, height);
        // Both sides go to 0 together, so later code can test the width alone.
        width = height = 0;
    }
    width_ = width;
    height_ = height;
    setContentSize(Size(float(width), float(height)));
    if (!sprite_) {
        sprite_ = Sprite::create();
        addChild(sprite_);
    }
    sprite_->setPosition(float(width) * 0.5f, float(height) * 0.5f);
    return usable;
}

void RenderTexture::begin() { beginWithClear(Color4B(0, 0, 0, 0)); }

void RenderTexture::beginWithClear(const Color4B& color) {
    if (width_ == 0) return;
    // A picture still open is finished and kept first, so its queued nodes do not land in the new
    // frame.
    if (drawing_) end();
    renderer_->setClearColor(color);
    renderer_->beginFrame(Size(float(width_), float(height_)));
    drawing_ = true;
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        log("RenderTexture: visitNode outside begin()/end() ignored");
        return;
    }
    // The visit starts at this node, so what its ancestors would have handed down is worked out
    // here. A parent that does not cascade opacity or colour counts as 255 or white.
    Node* parent = node->getParent();
    AffineTransform parentToWorld = parent ? parent->nodeToWorldTransform() : AffineTransform::identity();
    uint8_t opacity = parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
    Color3B color = parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : Color3B::WHITE;
    node->visit(*queue_, parentToWorld, opacity, color);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    // The queued draws must reach the renderer before its frame is closed, and the frame must be
    // closed before it is read.
    queue_->flush();
    renderer_->endFrame();
    Image picture;
    if (!renderer_->readFrame(picture)) {
        log("RenderTexture: the picture could not be read back");
        return;
    }
    keep(std::move(picture));
}

void RenderTexture::keep(Image picture) {
    // The first picture creates the texture and gives it to the sprite; later ones replace the
    // image inside that same texture, which the sprite already holds.
    if (texture_) {
        texture_->setImage(std::move(picture));
        return;
    }
    texture_ = Texture2D::createWithImage(std::move(picture), "RenderTexture");
    sprite_->setTexture(texture_);
    sprite_->setTextureRect(Rect(0, 0, float(width_), float(height_)));
}

bool RenderTexture::renderRunningScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("RenderTexture: no running scene to draw");
        return false;
    }
    // The renderer on show draws it from the pictures it holds, when it can.
    Renderer* shown = Director::getInstance()->getRenderer();
    Image picture;
    auto draw = [&] {
        DrawQueue queue(shown);
        scene->visit(queue, AffineTransform::identity(), 255, Color3B::WHITE);
        queue.flush();
    };
    if (width_ > 0 && shown && shown->drawOffScreen(Size(float(width_), float(height_)), Color4B(0, 0, 0, 0), draw, picture)) {
        keep(std::move(picture));
        return true;
    }
    // Reached when no renderer is on show or it could not draw off its screen.
    begin();
    visitNode(scene);
    end();
    return texture_ != nullptr;
}

const Image& RenderTexture::getImage() const {
    static const Image none;
    return texture_ ? texture_->getImage() : none;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    if (!texture_) {
        log("RenderTexture: nothing drawn yet; %s not written", path.c_str());
        return false;
    }
    if (path.empty()) {
        log("RenderTexture: no file name");
        return false;
    }
    std::string target = path[0] == '/' ? path : FileUtils::getInstance()->getWritablePath() + path;
    return texture_->getImage().savePNG(target);
}

}  // namespace engine
