// Text for labels through SDL_ttf: fonts are opened once per file and size
// and kept until clear() or closeFonts(); a font that cannot be opened is
// logged once.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/render/TextRasterizer.h"

namespace engine::sdl {

class SdlTextRasterizer : public TextRasterizer {
  public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;

    bool hasFont(const std::string& fontPath, int fontSize) override;
    int getLineHeight(const std::string& fontPath, int fontSize) override;
    int measureWidth(const std::string& fontPath, int fontSize, const std::string& text) override;
    bool drawLine(const std::string& fontPath, int fontSize, const std::string& text, Image& image,
                  int x, int y) override;
    void clear() override;
    void closeFonts() override;

  private:
    TTF_Font* font(const std::string& fontPath, int fontSize);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::pair<std::string, int>> failed_;
    std::set<std::string> failedPaths_;  // logged
};

}  // namespace engine::sdl
