/*
 * Sets up full-screen nodes and paints the coloured layer. Scene and Layer take their geometry
 * from one helper, which reads the director's visible size at initialisation. LayerColor builds on
 * Layer's set-up, then applies its own colour and size; its draw fills the content rectangle.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
void makeFullScreen(Node* node) {
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setIgnoreAnchorPointForPosition(true);
    node->setContentSize(Director::getInstance()->getVisibleSize());
}
}  // namespace

Scene::Scene() = default;

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleased(scene, scene->init());
}

bool Scene::init() {
    makeFullScreen(this);
    return true;
}

Layer::Layer() = default;

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleased(layer, layer->init());
}

bool Layer::init() {
    makeFullScreen(this);
    return true;
}

LayerColor* LayerColor::create() {
    // The fill keeps its default zero alpha here, so nothing is painted until setFillColor gives
    // it a visible one.
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    fillColor_ = color;
    // Must follow Layer::init, which sets the full visible size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer)
        return;
    // Integer division rounds down: alpha 128 at displayed opacity 128 gives 64, while 10 at 20
    // gives 0 and skips the fill.
    unsigned alpha = static_cast<unsigned>(fillColor_.a) * getDisplayedOpacity() / 255u;
    if (alpha == 0)
        return;
    Color4B fill = fillColor_;
    fill.a = static_cast<unsigned char>(alpha);
    renderer->fillRect(transform, contentSize_, fill);
}

}  // namespace engine
