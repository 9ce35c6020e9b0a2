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
#include "engine/platform/sdl/SdlHost.h"

namespace engine {
class Node;
class ParticleSystem;
class Scene;
class Sprite;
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
// without blending, everything cropped to the screen so nothing is scaled
// that is thrown away, pictures wholly off screen or under an opaque one not
// drawn at all. The floor has textures of its own (loaded from the same
// files), so it never disturbs the engine's texture state.
class Floor {
  public:
    explicit Floor(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Floor();

    // --- preparing (not timed): what one frame draws, in order ------------
    void reset() { ops_.clear(); }
    // A sprite's picture as the engine shows it now, at its place on screen.
    // `opaque` draws it without blending (the caller knows the picture is).
    void sprite(engine::Sprite* sprite, bool opaque = false);
    // Every living particle of the system, each a turned copy (on the
    // software renderer, cheaper than one batch of triangles).
    void particles(engine::ParticleSystem* system);

    // --- drawing (timed) --------------------------------------------------
    void draw();

    // Maps a node's content to the screen's pixels.
    static engine::AffineTransform toScreen(engine::Node* node);

  private:
    struct Op {
        SDL_Texture* texture;
        SDL_Rect source;
        SDL_FRect dest;
        double angle;
        SDL_Color color;
        SDL_BlendMode blend;
    };
    SDL_Texture* texture(const std::string& path, bool opaque);
    void copy(const Op& op);

    SDL_Renderer* renderer_;
    std::vector<std::pair<std::string, SDL_Texture*>> textures_;
    std::vector<Op> ops_;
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
};

// The nodes under `root` (itself included) whose picture's file name ends
// with `suffix`, in drawing order.
std::vector<engine::Sprite*> findSprites(engine::Node* root, const std::string& suffix);
engine::Sprite* findSprite(engine::Node* root, const std::string& suffix);
// The first particle system under `root`, or null.
engine::ParticleSystem* findParticles(engine::Node* root);

// Registers an engine and a floor benchmark for every scene at every size;
// main() prints the summary of what ran.
void registerFrameBenchmarks(const std::vector<FrameScene>& scenes);
int runFrameBenchmarks(int argc, char** argv);

}  // namespace bench
