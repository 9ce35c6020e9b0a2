// Fixture for drawing tests: the engine on SDL's software renderer over an
// offscreen surface (no display), a view whose design units are the
// surface's pixels, and a private folder for generated pictures that the
// file look-up searches.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlBackend.h"

namespace engine::testing {

inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};
inline constexpr Color4B kGrey{128, 128, 128, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kClear{0, 0, 0, 0};

class RenderTest : public EngineTest {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        FileUtils::getInstance()->setWritablePath(dir.path() + "writable/");
        useView(Size(kWidth, kHeight), Size(kWidth, kHeight));
    }

    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        closeBackend();
        FileUtils::destroyInstance();
        EngineTest::TearDown();
    }

    // A new offscreen target of `frame` pixels with the design area `design`
    // shown on it (show-all).
    void useView(const Size& frame, const Size& design) {
        closeBackend();
        RenderView* view = RenderView::create("render test", frame);
        view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
        Director::getInstance()->setRenderView(view);
        sdlRenderer = sdl::SdlBackend::createOffscreenRenderer(
            static_cast<int>(frame.width), static_cast<int>(frame.height), &surface);
        ASSERT_NE(sdlRenderer, nullptr);
        backend = std::make_unique<sdl::SdlBackend>(sdlRenderer);
        // As the runner draws.
        backend->getRenderer().setTargetSurface(surface);
        Director::getInstance()->setRenderer(&backend->getRenderer());
    }

    void closeBackend() {
        if (!backend)
            return;
        backend->shutdown();
        backend.reset();
        SDL_DestroyRenderer(sdlRenderer);
        SDL_FreeSurface(surface);
        sdlRenderer = nullptr;
        surface = nullptr;
    }

    Renderer* renderer() { return &backend->getRenderer(); }

    // Draws the running scene and reads the whole target back.
    Image* render() {
        Director::getInstance()->drawScene();
        Size size = renderer()->getTargetSize();
        Image* image = Image::create();
        EXPECT_TRUE(renderer()->readPixels(Rect(0, 0, size.width, size.height), *image));
        return image;
    }

    // The pixel under a design point on a 1:1 view (y up).
    static Color4B at(const Image* image, int x, int y) {
        return image->getPixel(x, image->getHeight() - 1 - y);
    }

    // Writes a generated PNG into the picture folder and returns its name.
    std::string writePicture(const std::string& name, int w, int h,
                             const std::function<Color4B(int x, int y)>& pixel) {
        Image* image = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->setPixel(x, y, pixel(x, y));
        EXPECT_TRUE(image->saveToFile(dir / name));
        return name;
    }
    std::string writeSolid(const std::string& name, int w, int h, const Color4B& color) {
        return writePicture(name, w, h, [&](int, int) { return color; });
    }

    // Keeps a copy of a render for a person to look at.
    static void keep(const Image* image, const std::string& name) {
        image->saveToFile("/tmp/render_" + name + ".png");
    }

    TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<sdl::SdlBackend> backend;
};

// Colours match when every channel is within `tolerance`.
inline ::testing::AssertionResult near(const Color4B& actual, const Color4B& expected,
                                       int tolerance = 2) {
    auto diff = [](int a, int b) { return a > b ? a - b : b - a; };
    if (diff(actual.r, expected.r) <= tolerance && diff(actual.g, expected.g) <= tolerance &&
        diff(actual.b, expected.b) <= tolerance && diff(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") wanted (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

// A pixel expected at a point: a design point (y up) for expectProbes, a
// window pixel (y down) where a test reads the image directly.
struct Probe {
    int x, y;
    Color4B color;
};

// Checks each probe at its design point on a 1:1 view.
inline void expectProbes(const Image* image, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
        EXPECT_TRUE(near(image->getPixel(p.x, image->getHeight() - 1 - p.y), p.color));
    }
}

}  // namespace engine::testing
