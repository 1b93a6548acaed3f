/*
 * Keeps a canvas-sized node's touch registration in step with its time on stage, and fills a
 * rectangle with one colour. The touch flag can be set at any time, but the dispatcher is told
 * only while the layer runs; otherwise entering the stage registers it. The coloured kind stores
 * its fill as the node's own colour and opacity, so parent tints and fades reach it.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/render/DrawQueue.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::~Layer() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (dispatcher->hasDelegate(static_cast<StandardTouchDelegate*>(this)))
        dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

bool Layer::init() {
    // With the anchor ignored, the layer's bottom left corner sits on its position, and scaling
    // and rotation pivot there too.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter registers the layer later if it is still set.
    if (!isRunning()) return;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (enabled) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
    }
}

// Registers before Node::onEnter sets the running flag. The other way round, a child whose onEnter
// enabled this layer's touches would get it registered twice.
void Layer::onEnter() {
    if (touchEnabled_) Director::getInstance()->getTouchDispatcher()->addStandardDelegate(this, 0);
    Node::onEnter();
}

// Unregisters while the layer still counts as running. After Node::onExit, setTouchEnabled(false)
// from a child would clear the flag and this removal would be skipped.
void Layer::onExit() {
    if (touchEnabled_) Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<StandardTouchDelegate*>(this));
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the size to the whole window.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                      const Color3B& displayedColor) {
    if (displayedOpacity == 0) return;
    const Size& size = getContentSize();
    Color4B c(displayedColor, displayedOpacity);
    Vec2 p0 = nodeToWorld.apply(Vec2(0, 0)), p1 = nodeToWorld.apply(Vec2(size.width, 0));
    Vec2 p2 = nodeToWorld.apply(Vec2(0, size.height)), p3 = nodeToWorld.apply(Vec2(size.width, size.height));
    Vertex corners[4] = {{p0.x, p0.y, 0, 0, c}, {p1.x, p1.y, 0, 0, c}, {p2.x, p2.y, 0, 0, c}, {p3.x, p3.y, 0, 0, c}};
    queue.addQuad(nullptr, corners, displayedOpacity == 255 ? BlendMode::Opaque : BlendMode::Alpha);
}

}  // namespace engine
