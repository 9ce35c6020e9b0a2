// A line or block of text from a TTF font. Without dimensions the label is as
// big as its text; with them the text wraps at word boundaries inside the
// width and is aligned inside the box. The text is rasterised once per change
// (white ink, tinted by the node colour when drawn), never per frame. A font
// that cannot be found or opened is logged once and the label shows nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    // `fontFile` is found through FileUtils; `fontSize` in pixels of the
    // picture (design units when drawn 1:1). A zero dimension follows the text.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = Size(0, 0),
                         TextHAlignment hAlign = TextHAlignment::Left,
                         TextVAlignment vAlign = TextVAlignment::Top);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The text colour (the node colour).
    void setTextColor(const Color3B& color) { setColor(color); }

    const Size& getDimensions() const { return dimensions_; }
    const std::string& getFontFile() const { return fontFile_; }

    // The lines the text was broken into (after wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

  protected:
    Label() = default;
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    // Breaks the text into lines, sizes the node and rasterises the picture.
    void layout();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;  // resolved; empty when the font is missing
    float fontSize_ = 0.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    RefPtr<Image> image_;      // the rasterised text, until it is a texture
    RefPtr<Texture> texture_;  // made from image_ on the first draw after a change
};

}  // namespace engine
