// Turns lines of text into pixels for labels. The SDL backend installs one
// on SDL_ttf; without one, labels show nothing. Font paths are full paths
// (labels resolve them through FileUtils first); a rasterizer keeps the fonts
// it opened until clear().
#pragma once

#include <memory>
#include <string>

namespace engine {

class Image;

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;

    // False when the font cannot be opened at that size (the rasterizer logs
    // each font once).
    virtual bool hasFont(const std::string& fontPath, int fontSize) = 0;
    // Height of one line of the font, in pixels; 0 without the font.
    virtual int getLineHeight(const std::string& fontPath, int fontSize) = 0;
    // Pixel width of `text` (UTF-8) on one line; 0 without the font.
    virtual int measureWidth(const std::string& fontPath, int fontSize,
                             const std::string& text) = 0;
    // Draws `text` in white, its top-left at (x, y) of `image`, blended over
    // what is there. False without the font.
    virtual bool drawLine(const std::string& fontPath, int fontSize, const std::string& text,
                          Image& image, int x, int y) = 0;
    // Closes every font.
    virtual void clear() {}
    // Closes the open fonts (a scene change): each holds its file and its
    // glyphs, and opens again in well under a millisecond. Fonts that could
    // not be opened stay known, so they are not tried and logged again.
    virtual void closeFonts() {}

    static void setInstance(std::shared_ptr<TextRasterizer> rasterizer);
    static TextRasterizer* getInstance();
};

}  // namespace engine
