// The harness of the frame benchmarks: the game in an offscreen window of a
// chosen size, brought to a moment of one of its scenes, and the floor of
// one opaque copy of a window-sized picture.
//
// A scene of the table (frame_bench.cpp) says how to reach its moment and
// how many seconds of frames from there to time. Every measured frame is
// timed whole (update and drawing), and right after it the floor: both side
// by side, under the same load. The renderer counts the pixels each frame
// writes, and those written from fully transparent texels.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/sdl/SdlHost.h"

namespace engine {
class Node;
class Scene;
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

// The floor every frame is measured against: one opaque copy of a picture
// the size of the window (every pixel written once, straight from a texture
// in the target's own format, without blending or scaling): the cheapest
// frame there is, whatever the scene shows.
class Floor {
  public:
    // A picture of the window's size on `renderer`; it shows the frame on
    // the target now, so it is no plainer than the scene.
    explicit Floor(SDL_Renderer* renderer);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // The copy, executed (timed).
    void draw();

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
};

// One scene of the benchmark table.
struct FrameScene {
    std::string name;
    // Builds the scene and plays it up to the first frame to time.
    std::function<void(FrameSession&)> enter;
    // Seconds of frames timed from there; then the scene is entered again.
    double window = 0.2;
    // Before each timed frame (not timed): the finger's next step, where
    // the moment is a drag.
    std::function<void(FrameSession&)> step;
};

// Runs an update and a frame benchmark (with its floor) for every scene at
// every size and prints the summary of what ran. Besides the benchmark
// library's flags: --quick (each once, to prove the program runs) and
// --shots=DIR (one frame of each moment as a PNG).
int runFrameBenchmarks(const std::vector<FrameScene>& scenes, int argc, char** argv);

}  // namespace bench
