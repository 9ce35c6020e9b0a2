// The harness of the frame benchmarks: the game in an offscreen window of a
// chosen size, brought to a moment of one of its scenes, and a floor that puts
// the same pictures on the same screen by direct SDL calls.
//
// A scene of the table (frame_bench.cpp) says how to reach its moment, how
// many seconds of frames from there to time, and how its floor draws it.
// Every measured frame is timed whole (update and drawing), and right after
// it the floor's SDL calls alone, prepared (untimed) from the scene as that
// frame left it: both side by side, under the same load.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/host/sdl/SdlHost.h"

namespace engine {
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class Texture;
}  // namespace engine

namespace bench {

// One game, running in simulated time on an offscreen software renderer.
class FrameSession {
  public:
    // The session of this size, started on first use; the previous session
    // (of another size) is shut down first. Null (logged) when it cannot start.
    static FrameSession* get(int width, int height);
    // Shuts the current session down (the end of the program).
    static void closeAll();

    // Makes `scene` the running scene at once.
    void replaceScene(engine::Scene* scene);
    // The same with the game's scene of that class name, made as the game's
    // chain makes it (the desktop's --start-scene); false for an unknown name.
    bool startScene(const char* name);
    // A finger down on the centre of the running scene's node of that name,
    // one frame, and up again; false when the scene has no such node.
    bool tap(const std::string& nodeName);
    // Plays `seconds` of undrawn frames.
    void run(double seconds);
    // One frame: update, and drawing when `draw`.
    void frame(bool draw);
    // Seconds played since the last markTime().
    double getTimeSinceMark() const;
    void markTime();

    engine::Scene* getScene() const;
    // The first node of that name in the running scene, or null.
    engine::Node* find(const std::string& name) const;
    SDL_Renderer* getSdlRenderer() const { return host_.getSdlRenderer(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    ~FrameSession();

  private:
    FrameSession(int width, int height) : width_(width), height_(height) {}
    bool start();

    engine::SdlHost host_;
    std::string writable_;
    int width_;
    int height_;
    uint64_t markFrame_ = 0;
};

// The same pictures drawn straight through SDL, the best way: opaque ones
// without blending, everything cropped to the screen (and to its clip) so
// nothing is scaled that is thrown away, pictures wholly off screen or under
// an opaque one not drawn at all, the clear left out under a picture that
// covers the screen. The floor has textures of its own (loaded from the same
// files), so it never disturbs the engine's texture state.
class Floor {
  public:
    explicit Floor(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Floor();

    // --- preparing (not timed): what one frame draws, in order ------------
    void reset();
    // A sprite's picture as the engine shows it now, at its place on screen.
    // `opaque` draws it without blending (the caller knows the picture is).
    void sprite(engine::Sprite* sprite, bool opaque = false);
    // Every living particle of the system, each a turned copy (on the
    // software renderer, cheaper than one batch of triangles).
    void particles(engine::ParticleSystem* system);
    // Exactly the quads the scene's drawing asks the renderer for, in their
    // order, with their clips: the floor of a scene whose quads are many or
    // change from frame to frame (lists that scroll, pictures that grow,
    // particles), where a floor written by hand would only repeat the
    // engine's walk of the scene. The scene is walked once more into a
    // recorder, which draws nothing.
    void replay(engine::Scene* scene);
    // Drops what a later opaque picture hides; the last step of preparing.
    void seal();

    // --- drawing (timed) --------------------------------------------------
    void draw();
    // Gives back the engine's pictures the floor borrowed (not timed).
    void finish();

    // How many SDL draws the prepared frame makes.
    size_t getDrawCount() const { return ops_.size(); }

    // Maps a node's content to the screen's pixels.
    static engine::AffineTransform toScreen(engine::Node* node);

    // One picture of the frame as a renderer is handed it (see
    // engine::Renderer::drawTexture), drawn within `clip` (target pixels) when
    // given; and a filled rectangle likewise.
    void picture(const engine::AffineTransform& transform, engine::Texture* texture,
                 const engine::Rect& sourceRect, const engine::Size& size,
                 const engine::Color4B& color, bool additive, const SDL_Rect* clip);
    void fill(const engine::AffineTransform& transform, const engine::Size& size,
              const engine::Color4B& color, const SDL_Rect* clip);

  private:
    struct Op {
        enum class Kind : uint8_t { Fill, Copy, CopyEx, Geometry };
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_FRect dest{};
        double angle = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool covers = false;  // opaque and upright: hides what lies under it
        bool hidden = false;  // under a later one that covers it
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Rect bounds{};    // the pixels it may touch
        int firstVertex = 0;  // Geometry: four corners in vertices_
    };
    SDL_Texture* texture(const std::string& path, bool opaque);
    // The floor's own copy of an engine picture; the engine's own one (to be
    // given back by finish()) for a picture made in memory.
    SDL_Texture* textureFor(engine::Texture* texture);
    // Queues the quad (0, 0, w, h) of `source` whose top-left corner is
    // (tx, ty) and whose edges are (ax, ay) and (bx, by), in target pixels.
    void quad(Op op, float tx, float ty, float ax, float ay, float bx, float by,
              const SDL_Rect* clip, bool opaque);
    void copy(const Op& op);

    SDL_Renderer* renderer_;
    std::vector<std::pair<std::string, SDL_Texture*>> textures_;
    std::vector<engine::Texture*> borrowed_;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
    bool clear_ = true;
};

// One scene of the benchmark table.
struct FrameScene {
    std::string name;
    // Builds the scene and plays it up to the first frame to time.
    std::function<void(FrameSession&)> enter;
    // Seconds of frames timed from there; then the scene is entered again.
    double window = 0.2;
    // Prepares the floor's drawing of the scene as it stands.
    std::function<void(engine::Scene*, Floor&)> floor;
    // Before each timed frame (not timed): the finger's next step, where
    // the moment is a drag.
    std::function<void(FrameSession&)> step;
};

// The nodes under `root` (itself included) whose picture's file name ends
// with `suffix`, in drawing order.
std::vector<engine::Sprite*> findSprites(engine::Node* root, const std::string& suffix);
engine::Sprite* findSprite(engine::Node* root, const std::string& suffix);
// The first particle system under `root`, or null.
engine::ParticleSystem* findParticles(engine::Node* root);

// Runs an update and a frame benchmark (with its floor) for every scene at
// every size and prints the summary of what ran. Besides the benchmark
// library's flags: --quick (each once, to prove the program runs) and
// --shots=DIR (each moment's frame and its floor's as PNGs).
int runFrameBenchmarks(const std::vector<FrameScene>& scenes, int argc, char** argv);

}  // namespace bench
