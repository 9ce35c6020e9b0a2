/*
 * Breaks text into lines that fit a width, draws those lines once into a picture, and hands the
 * picture to the renderer as a texture on the first draw. The processor work is done in layout(),
 * which runs at set-up and when the string changes. It drops the old lines, picture and texture
 * first, so draw() finds either a fresh image_ to turn into a texture, a texture_ that is ready,
 * or nothing to show.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// True for the bytes of a UTF-8 character after its first (10xxxxxx). Cuts are not placed in front
// of such a byte, so characters stay whole.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Greedy wrapping of one paragraph: words move to the next line when they no
// longer fit; a word wider than the whole line is cut between characters.
void wrapParagraph(const std::string& paragraph, float width,
                   const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>& out) {
    // A width of zero or less means no limit. This exit also keeps the paragraph's spaces as they
    // are, while the loop below drops leading ones and one at the very end.
    if (width <= 0.0f || measure(paragraph) <= width) {
        out.push_back(paragraph);
        return;
    }
    // With 10 units a character and a width of 50, "ab cdefgh" gives "ab", then "cdefg" cut from
    // the long word, then "h".
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string::npos)
            wordEnd = paragraph.size();
        std::string word = paragraph.substr(i, wordEnd - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= width) {
            line = candidate;
        } else {
            if (!line.empty()) {
                out.push_back(line);
                line.clear();
            }
            // The word alone: cut it while it is too wide.
            while (measure(word) > width && word.size() > 1) {
                size_t cut = word.size();
                // Steps back one character at a time until the piece fits. A single-byte first
                // character is accepted even when too wide, so the word still gets shorter.
                do {
                    do {
                        --cut;
                    } while (cut > 0 && isContinuationByte(word[cut]));
                } while (cut > 1 && measure(word.substr(0, cut)) > width);
                // Zero is reached when the first character has several bytes and is too wide by
                // itself. The rest then stays uncut, since cutting at 0 would add empty lines for
                // ever.
                if (cut == 0)
                    break;
                out.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            line = word;
        }
        i = wordEnd + 1;
    }
    out.push_back(line);
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    return autoreleased(label,
                        label->initWithFont(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

// Defined here, where Image and Texture are complete types; the header only declares their names.
Label::~Label() = default;

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!init())
        return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontPath_ = fontFile.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fontFile.empty())
        log("Label: no font file");
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text again costs nothing: the picture or texture already made stays in use.
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void Label::layout() {
    lines_.clear();
    image_.reset();
    texture_.reset();
    TextRasterizer* raster = TextRasterizer::getInstance();
    int size = static_cast<int>(std::lround(fontSize_));
    bool usable = raster && !fontPath_.empty() && raster->hasFont(fontPath_, size);
    if (!usable) {
        static bool reported = false;
        if (!raster && !reported) {
            reported = true;
            log("Label: no text rasterizer; labels show nothing");
        }
        // The node still takes the size asked for, and lines_ stays empty.
        setContentSize(dimensions_);
        return;
    }
    auto measure = [&](const std::string& s) { return raster->measureWidth(fontPath_, size, s); };
    size_t start = 0;
    // Each newline ends a paragraph, so "a\n\nb" gives three lines, the middle one empty, and
    // empty text gives one empty line.
    while (true) {
        size_t end = text_.find('\n', start);
        std::string paragraph =
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        wrapParagraph(paragraph, dimensions_.width, measure, lines_);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    int lineHeight = raster->getLineHeight(fontPath_, size);
    std::vector<int> widths;
    int textWidth = 0;
    for (const std::string& line : lines_) {
        widths.push_back(measure(line));
        textWidth = std::max(textWidth, widths.back());
    }
    int textHeight = lineHeight * static_cast<int>(lines_.size());
    // A given dimension fixes that side of the box; otherwise the side follows the text.
    float width = dimensions_.width > 0.0f ? dimensions_.width : static_cast<float>(textWidth);
    float height = dimensions_.height > 0.0f ? dimensions_.height : static_cast<float>(textHeight);
    setContentSize(Size(width, height));

    int imageWidth = static_cast<int>(std::ceil(width));
    int imageHeight = static_cast<int>(std::ceil(height));
    // Text without ink width needs no picture, but the size set above stays, one line high for
    // empty text.
    if (imageWidth <= 0 || imageHeight <= 0 || textWidth == 0)
        return;
    Image* image = Image::create(imageWidth, imageHeight);
    if (image->isEmpty())
        return;
    // Negative when centred or bottom-aligned text is taller than the box: 30 of text centred in
    // 20 starts at -5.
    int top = 0;
    if (vAlign_ == TextVAlignment::Center)
        top = (imageHeight - textHeight) / 2;
    else if (vAlign_ == TextVAlignment::Bottom)
        top = imageHeight - textHeight;
    for (size_t i = 0; i < lines_.size(); ++i) {
        int x = 0;
        if (hAlign_ == TextHAlignment::Center)
            x = (imageWidth - widths[i]) / 2;
        else if (hAlign_ == TextHAlignment::Right)
            x = imageWidth - widths[i];
        raster->drawLine(fontPath_, size, lines_[i], *image, x,
                         top + static_cast<int>(i) * lineHeight);
    }
    image_ = image;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer)
        return;
    if (!texture_) {
        if (!image_)
            return;
        texture_ = renderer->createTexture(*image_);
        // Failures are logged by the renderer; either way the pixels are
        // not needed again until the text changes.
        image_.reset();
        if (!texture_)
            return;
    }
    // Colour and opacity are read at each draw, so a change to either, or to an ancestor's
    // opacity, needs no new layout().
    Color4B color{color_.r, color_.g, color_.b, getDisplayedOpacity()};
    const Size& pixels = texture_->getPixelSize();
    renderer->drawTexture(transform, texture_.get(), Rect(0, 0, pixels.width, pixels.height),
                          contentSize_, color);
}

}  // namespace engine
