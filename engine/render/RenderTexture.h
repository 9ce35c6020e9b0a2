// A picture that nodes are drawn into: in it one design unit is one pixel,
// with the origin at the bottom-left like a scene. Draw chosen nodes with
// begin() / visit(node) / end() or draw({...}); read the result back upright
// as an Image, save it, or show its texture on a sprite.
//
// Drawing goes to the Director's renderer; without one (a core-only run) the
// render texture stays transparent and says so once.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;
class Node;
class Renderer;
class Texture;

class RenderTexture : public Ref {
  public:
    // Transparent at first. Null for a size that is not positive or larger
    // than a picture may be (isImageSizeAccepted).
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Null without a renderer.
    Texture* getTexture() const { return texture_; }
    // The GPU lost what was drawn (an app back from the background): the
    // picture is blank until it is drawn again.
    bool isContentLost() const;

    void begin();
    void beginWithClear(const Color4B& color);
    // Between begin() and end(): the whole picture becomes `color`.
    void clear(const Color4B& color);
    // Between begin() and end(): draws the node and its subtree with the
    // node's own position, scale and rotation taken in the picture's space.
    void visit(Node* node);
    void end();
    // begin, visit each node, end.
    void draw(std::initializer_list<Node*> nodes);

    // The pixels, top row first; transparent without a renderer. Autoreleased.
    Image* newImage();
    // Into FileUtils' writable directory; JPEG or PNG by the extension.
    bool saveToFile(const std::string& fileName, bool isRGB = false);

  private:
    RenderTexture() = default;

    int width_ = 0;
    int height_ = 0;
    Renderer* renderer_ = nullptr;
    Texture* texture_ = nullptr;  // retained
    Texture* previousTarget_ = nullptr;
    bool drawing_ = false;
};

}  // namespace engine
