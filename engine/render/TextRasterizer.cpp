/*
 * Holds the one installed rasterizer in a function-local static; installing another, or null,
 * first clears the old one, even if others share it.
 */
#include "engine/render/TextRasterizer.h"

namespace engine {

namespace {
std::shared_ptr<TextRasterizer>& slot() {
    static std::shared_ptr<TextRasterizer> rasterizer;
    return rasterizer;
}
}  // namespace

void TextRasterizer::setInstance(std::shared_ptr<TextRasterizer> rasterizer) {
    if (slot())
        slot()->clear();
    slot() = std::move(rasterizer);
}

TextRasterizer* TextRasterizer::getInstance() {
    return slot().get();
}

}  // namespace engine
