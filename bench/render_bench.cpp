// Draw cost of one 1280 x 800 frame on the software renderer: a full-screen
// background and 5,000 rotated 16 x 16 sprites through the scene graph,
// against the floor of issuing the same quads straight to SDL with
// precomputed rectangles. Prints the median frame times and their ratio.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlBackend.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSprites = 5000;
constexpr int kSide = 16;
constexpr int kWarmUp = 5;
constexpr int kFrames = 40;

struct Quad {
    SDL_FRect dst;
    double angle;
};

Image* picture(int w, int h, bool ring) {
    Image* image = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t a = 255;
            if (ring) {
                int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
                a = dx * dx + dy * dy < w * h ? 255 : 0;
            }
            image->setPixel(x, y,
                            Color4B{static_cast<uint8_t>(x * 255 / w),
                                    static_cast<uint8_t>(y * 255 / h), 160, a});
        }
    }
    return image;
}

template <class F>
double millis(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    setLogToStderr(false);
    Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = sdl::SdlBackend::createOffscreenRenderer(kWidth, kHeight, &surface);
    if (!sdlRenderer) {
        std::fprintf(stderr, "render_bench: no software renderer\n");
        return 1;
    }
    int status = 0;
    {
        sdl::SdlBackend backend(sdlRenderer);
        Director* director = Director::getInstance();
        RenderView* view = RenderView::create("bench", Size(kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
        director->setRenderView(view);
        director->setRenderer(&backend.getRenderer());

        RefPtr<Texture> background =
            backend.getRenderer().createTexture(*picture(kWidth, kHeight, false));
        RefPtr<Texture> small = backend.getRenderer().createTexture(*picture(kSide, kSide, true));

        Scene* scene = Scene::create();
        Sprite* bg = Sprite::createWithTexture(background.get());
        bg->setAnchorPoint(Point(0, 0));
        scene->addChild(bg);
        std::vector<Quad> quads;
        quads.reserve(kSprites);
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < kSprites; ++i) {
            float x = static_cast<float>(next(kWidth - 2 * kSide) + kSide);
            float y = static_cast<float>(next(kHeight - 2 * kSide) + kSide);
            float degrees = static_cast<float>(next(3590) + 5) / 10.0f;  // never 0
            Sprite* sprite = Sprite::createWithTexture(small.get());
            sprite->setPosition(x, y);
            sprite->setRotation(degrees);
            scene->addChild(sprite);
            // The same quad for SDL: y down, centred on the sprite.
            quads.push_back(Quad{SDL_FRect{x - kSide / 2.0f, (kHeight - y) - kSide / 2.0f,
                                           static_cast<float>(kSide), static_cast<float>(kSide)},
                                 static_cast<double>(degrees)});
        }
        director->runWithScene(scene);

        SDL_Texture* bgTexture = sdl::handleOf(background.get())->texture;
        SDL_Texture* smallTexture = sdl::handleOf(small.get())->texture;
        SDL_Rect smallSource{0, 0, kSide, kSide};
        auto floorFrame = [&] {
            SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
            SDL_RenderClear(sdlRenderer);
            SDL_RenderCopy(sdlRenderer, bgTexture, nullptr, nullptr);
            for (const Quad& q : quads)
                SDL_RenderCopyExF(sdlRenderer, smallTexture, &smallSource, &q.dst, q.angle, nullptr,
                                  SDL_FLIP_NONE);
            SDL_RenderFlush(sdlRenderer);
        };
        auto engineFrame = [&] { director->drawScene(); };

        for (int i = 0; i < kWarmUp; ++i) {
            floorFrame();
            engineFrame();
        }
        std::vector<double> floorTimes, engineTimes;
        for (int i = 0; i < kFrames; ++i) {
            floorTimes.push_back(millis(floorFrame));
            engineTimes.push_back(millis(engineFrame));
        }
        double floorMs = median(floorTimes), engineMs = median(engineTimes);
        std::printf(
            "render_bench: %dx%d frame, full-screen background + %d rotated %dx%d sprites\n",
            kWidth, kHeight, kSprites, kSide, kSide);
        std::printf("  SDL floor (copy calls, precomputed): %8.2f ms/frame (median of %d)\n",
                    floorMs, kFrames);
        std::printf("  engine (scene graph -> renderer):    %8.2f ms/frame (median of %d)\n",
                    engineMs, kFrames);
        std::printf("  ratio engine/floor: %.3f (target <= 1.30)\n", engineMs / floorMs);

        background.reset();
        small.reset();
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        backend.shutdown();
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    return status;
}
