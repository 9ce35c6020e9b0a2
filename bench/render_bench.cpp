// Draw cost of one 1280 x 800 frame on the software renderer: a full-screen
// background and 5,000 rotated 16 x 16 sprites through the scene graph,
// against the floor of issuing the same quads straight to SDL with
// precomputed rectangles; then the same sprites upright. Prints the median
// frame times and their ratios, and what turned, tinted particle pictures
// cost drawn as one geometry call against one rotated copy each (the choice
// the SDL renderer makes for particles rests on it). `--quick` measures one
// frame of each, to prove the program still runs.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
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
// Frames measured per case; `--quick` measures one, to prove the program runs.
int kWarmUp = 5;
// Both counts are plain variables because main lowers them for `--quick`. This one must stay at
// least 1, since median reads an element of the samples it is given.
int kFrames = 40;

// An upright rectangle in SDL's coordinates (top-left corner, y down) and the clockwise turn in
// degrees about its centre, ready to hand to SDL_RenderCopyExF.
struct Quad {
    SDL_FRect dst;
    double angle;
};

// Fills the image with a colour gradient. With ring set, the pixels outside the inscribed circle
// become fully transparent, which leaves a filled disc.
Image* picture(int w, int h, bool ring) {
    Image* image = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t a = 255;
            if (ring) {
                // Doubled coordinates keep the centre between pixels in whole numbers: for w = 16,
                // x runs from -15 to 15. The test then compares with the squared diameter, 256. A
                // corner gives 225 + 225 = 450 and is transparent; the middle of an edge gives 225
                // + 1 = 226 and is opaque. This is a circle just when w equals h.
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

// Times one call on a clock that never steps backwards. Drawing passed in here should flush before
// it returns, or queued SDL work falls outside the measurement.
template <class F>
double millis(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper of
// the two middle values: 40 samples give index 20. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Turned, tinted, translucent pictures the way a particle effect has them:
// one geometry call for all of them against one rotated copy each.
void compareParticleDrawing(SDL_Renderer* renderer, SDL_Texture* texture) {
    constexpr int kCounts[] = {40, 400};
    constexpr float kSides[] = {16.0f, 120.0f};
    for (float side : kSides) {
        for (int count : kCounts) {
            std::vector<SDL_Vertex> vertices;
            std::vector<int> indices;
            std::vector<Quad> quads;
            // Restarting the seed for every case gives both sizes the same centres, angles and
            // tints, and makes the first 40 pictures of the 400 case the same as the 40 case.
            uint32_t seed = 99;
            auto next = [&seed](uint32_t range) {
                // Unsigned overflow wraps by definition, which serves as the generator's modulus.
                // The low bits of such a generator repeat quickly, so the result drops the lowest
                // eight.
                seed = seed * 1664525u + 1013904223u;
                return (seed >> 8) % range;
            };
            for (int i = 0; i < count; ++i) {
                // Centres may fall anywhere in the frame, so pictures can hang over its edges:
                // with side 120 and cx = 0 the upright rectangle starts at x = -60.
                float cx = static_cast<float>(next(kWidth)), cy = static_cast<float>(next(kHeight));
                float degrees = static_cast<float>(next(3600)) / 10.0f;
                SDL_Color color{static_cast<uint8_t>(200 + next(56)), 220, 230,
                                static_cast<uint8_t>(60 + next(180))};
                quads.push_back(Quad{SDL_FRect{cx - side / 2, cy - side / 2, side, side}, degrees});
                float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
                const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                int base = static_cast<int>(vertices.size());
                for (int k = 0; k < 4; ++k) {
                    // Turns the corner's offset about the centre by hand, to match the copy call's
                    // rotation. With y down, a positive angle is clockwise: at side 16 and 90
                    // degrees, the top-left offset (-8, -8) moves to (8, -8), the top right.
                    float x = corner[k][0] * side / 2, y = corner[k][1] * side / 2;
                    vertices.push_back(
                        SDL_Vertex{SDL_FPoint{cx + x * c - y * s, cy + x * s + y * c}, color,
                                   SDL_FPoint{uv[k][0], uv[k][1]}});
                }
                // Two triangles sharing the diagonal from corner 0 to corner 2. The second picture
                // has base 4 and adds 4, 5, 6, 4, 6, 7.
                for (int k : {0, 1, 2, 0, 2, 3})
                    indices.push_back(base + k);
            }
            auto batch = [&] {
                // The copies below leave the last picture's tint and alpha on this shared texture,
                // so they are set back to neutral here; the batch carries its tints in the
                // vertices.
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, texture, vertices.data(),
                                   static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size()));
                // SDL may only queue the draw calls, so the flush brings the actual rasterising
                // inside the timed call.
                SDL_RenderFlush(renderer);
            };
            auto copies = [&] {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                for (size_t i = 0; i < quads.size(); ++i) {
                    // All four vertices of a picture hold the same colour, so the first one, at i
                    // * 4, gives the tint for picture i.
                    const SDL_Color& color = vertices[i * 4].color;
                    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
                    SDL_SetTextureAlphaMod(texture, color.a);
                    SDL_RenderCopyExF(renderer, texture, nullptr, &quads[i].dst, quads[i].angle,
                                      nullptr, SDL_FLIP_NONE);
                }
                SDL_RenderFlush(renderer);
            };
            std::vector<double> batchTimes, copyTimes;
            // The two ways alternate within each pass, so a slow spell of the machine tends to
            // touch both. Warm-up passes are timed as well, but their results are dropped.
            for (int i = 0; i < kWarmUp + kFrames; ++i) {
                double b = millis(batch), c = millis(copies);
                if (i >= kWarmUp) {
                    batchTimes.push_back(b);
                    copyTimes.push_back(c);
                }
            }
            std::printf(
                "render_bench: %d turned, tinted %gx%g pictures: one geometry call %.3f ms, "
                "one rotated copy each %.3f ms\n",
                count, static_cast<double>(side), static_cast<double>(side), median(batchTimes),
                median(copyTimes));
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--quick") {
        kWarmUp = 0;
        kFrames = 1;
    }
    setLogToStderr(false);
    Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
    SDL_Surface* surface = nullptr;
    // The surface comes back through the last argument and is released separately at the end of
    // main, after the renderer.
    SDL_Renderer* sdlRenderer = sdl::SdlBackend::createOffscreenRenderer(kWidth, kHeight, &surface);
    if (!sdlRenderer) {
        std::fprintf(stderr, "render_bench: no software renderer\n");
        return 1;
    }
    int status = 0;
    {
        // The inner block ends the backend's lifetime before SDL_DestroyRenderer takes away the
        // renderer it was built on.
        sdl::SdlBackend backend(sdlRenderer);
        Director* director = Director::getInstance();
        RenderView* view = RenderView::create("bench", Size(kWidth, kHeight));
        // The design size equals the view size, so one scene unit is one pixel and the scene's
        // positions can be reused for the direct SDL quads.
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
        // A fixed seed gives the same layout on every run, so results can be compared between
        // runs.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < kSprites; ++i) {
            // Gives 16 to 1263. A turned 16 x 16 sprite reaches about 11.3 pixels from its centre,
            // so none is clipped at the frame's edge.
            float x = static_cast<float>(next(kWidth - 2 * kSide) + kSide);
            // Scene y counts upwards and SDL's downwards: y = 100 becomes a rectangle top of 800 -
            // 100 - 8 = 692 below.
            float y = static_cast<float>(next(kHeight - 2 * kSide) + kSide);
            // Gives 0.5 to 359.4 degrees. SDL turns a rotated copy by a whole number of turns into
            // a plain copy, which would make the floor cheaper for that sprite.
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

        // Borrowed handles to the very textures the sprites use, so both sides draw the same
        // pixels. They are valid while background and small hold their textures.
        SDL_Texture* bgTexture = sdl::handleOf(background.get())->texture;
        SDL_Texture* smallTexture = sdl::handleOf(small.get())->texture;
        SDL_Rect smallSource{0, 0, kSide, kSide};
        // Draws the background first and then the quads in the order the sprites were added, with
        // no scene graph work.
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
        // Floor and engine frames take turns, so both medians come from the same stretch of time.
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
        // Floor 10 ms and engine 13 ms would print 1.300. The target is only printed; missing it
        // does not change the exit code.
        std::printf("  ratio engine/floor: %.3f (target <= 1.30)\n", engineMs / floorMs);

        // The same sprites upright: copies without rotation.
        for (Node* child : scene->getChildren()) {
            // The background was never turned. Positions stay as they were, so the rectangles in
            // quads still match the sprites and only their angles go unused.
            if (child != bg)
                child->setRotation(0.0f);
        }
        auto uprightFloor = [&] {
            SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
            SDL_RenderClear(sdlRenderer);
            SDL_RenderCopy(sdlRenderer, bgTexture, nullptr, nullptr);
            for (const Quad& q : quads)
                SDL_RenderCopyF(sdlRenderer, smallTexture, &smallSource, &q.dst);
            SDL_RenderFlush(sdlRenderer);
        };
        // Warms up again because the drawing path has changed, which also keeps the first engine
        // frame after the rotation change out of the samples, except with `--quick`.
        for (int i = 0; i < kWarmUp; ++i) {
            uprightFloor();
            engineFrame();
        }
        // The vectors are reused; without clearing them the medians would mix turned and upright
        // frames.
        floorTimes.clear();
        engineTimes.clear();
        for (int i = 0; i < kFrames; ++i) {
            floorTimes.push_back(millis(uprightFloor));
            engineTimes.push_back(millis(engineFrame));
        }
        floorMs = median(floorTimes), engineMs = median(engineTimes);
        std::printf("render_bench: the same %d sprites upright\n", kSprites);
        std::printf("  SDL floor (copy calls, precomputed): %8.2f ms/frame (median of %d)\n",
                    floorMs, kFrames);
        std::printf("  engine (scene graph -> renderer):    %8.2f ms/frame (median of %d)\n",
                    engineMs, kFrames);
        std::printf("  ratio engine/floor: %.3f (target <= 1.30)\n", engineMs / floorMs);

        // Comes after the scene measurements because it leaves its last tint and alpha on
        // smallTexture, which the floor frames draw with as they find it. It must also run before
        // small is released.
        compareParticleDrawing(sdlRenderer, smallTexture);

        // Teardown runs from users to owner: the texture references, the director, the pooled
        // objects, then the backend, all while the SDL renderer still exists. The raw handles
        // taken above must not be used from here on.
        background.reset();
        small.reset();
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        backend.shutdown();
    }
    // The software renderer draws into the surface but does not free it, so the renderer goes
    // first and the surface after it.
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    return status;
}
