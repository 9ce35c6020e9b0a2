/*
 * Measures what a frame of the game costs against a floor: the same pictures drawn by bare SDL
 * calls with nothing else around them. A session runs the real game offscreen on simulated time,
 * and each benchmark brings it to a moment and steps it frame by frame. For the floor, the scene
 * is turned into a list of draw operations between reset and seal, outside the timing, and then
 * only draw is timed. The floor uses the engine's own renderer and some of its textures, so finish
 * has to put their state back before the engine draws again. The reporter gathers the times by
 * scene and size, and a summary table with the engine to floor ratio is printed once all
 * benchmarks have run.
 */
#include "FrameBench.h"

#include "CheckedReporter.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/SceneTable.h"
#include "ui/ExtensionScene.h"

namespace bench {

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The highest engine to floor ratio reported as within the target. A ratio of exactly 1.3 still
// passes.
constexpr double kTargetRatio = 1.3;
// The axes give angles in radians through atan2, while SDL's rotated copies take degrees.
constexpr float kDegreesPerRadian = 57.29577951308232f;
// Two triangles that share the diagonal from corner 0 to corner 2. The corners must therefore go
// round the quad in order, as quad() pushes them.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The one running game, shared by all benchmarks of a size. The floor reads the screen size from
// it, so operations can be prepared and sealed only while a session is open.
std::unique_ptr<FrameSession> current;

const std::vector<std::pair<int, int>> kSizes = {{1280, 800}, {1920, 1080}};

}  // namespace

// --- the session -----------------------------------------------------------

FrameSession* FrameSession::get(int width, int height) {
    // The benchmark library may call a benchmark function several times while it looks for an
    // iteration count. The same size gets the running game back, so the start is paid for once per
    // size.
    if (current && current->width_ == width && current->height_ == height)
        return current.get();
    // The old game must be shut down before the next is built, since both would use the same
    // engine singletons.
    current.reset();
    std::unique_ptr<FrameSession> session(new FrameSession(width, height));
    // On failure the local pointer destroys the half-started session, and current stays empty, so
    // the next call tries again from the beginning.
    if (!session->start()) {
        std::fprintf(stderr, "frame_bench: the game does not start at %dx%d\n", width, height);
        return nullptr;
    }
    current = std::move(session);
    return current.get();
}

// Ends the game at a chosen point. Otherwise the static pointer would be destroyed at program
// exit, among other statics whose order is not controlled here.
void FrameSession::closeAll() {
    current.reset();
}

// Prepares the clock and the file paths first and starts the host last, so that the game already
// sees simulated time and its own writable folder while it launches. Returns false as soon as a
// step fails, and the destructor then cleans up.
bool FrameSession::start() {
    engine::setLogToStderr(false);
    // With simulated time a scene's state depends on the number of frames run and not on how fast
    // the machine runs them, so each pass measures the same moment.
    engine::Clock::getInstance().useSimulatedTime(engine::Clock::kDefaultSimulatedStart);
    engine::FileUtils* files = engine::FileUtils::getInstance();
#ifdef BRASSLO_PACKAGE_DIR
    files->setResourceRoot(BRASSLO_PACKAGE_DIR);
#endif
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
    // not a string literal. A fresh folder keeps saved data of earlier runs from changing what is
    // measured.
    char folder[] = "/tmp/frame_bench.XXXXXX";
    if (!mkdtemp(folder))
        return false;
    writable_ = folder;
    files->setWritablePath(writable_ + "/");
    engine::HostSettings settings;
    settings.width = width_;
    settings.height = height_;
    settings.offscreen = true;
    return host_.init(settings) && host_.launch();
}

FrameSession::~FrameSession() {
    // The host goes first, so that what the game writes while closing still finds its folder. This
    // also runs for a session whose start failed.
    host_.shutdown();
    // The path is empty when no folder was made. The error code overload keeps remove_all from
    // throwing out of a destructor.
    if (!writable_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(writable_, ignored);
    }
}

void FrameSession::replaceScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(scene);
    // One undrawn frame runs with the new scene before the mark is set, so that frame does not
    // count towards the moment's time.
    host_.runFrame(false);
    markTime();
}

bool FrameSession::startScene(const char* name) {
    ExtensionScene* scene = createSceneNamed(name);
    if (!scene) {
        std::fprintf(stderr, "frame_bench: the game has no scene %s\n", name);
        return false;
    }
    replaceScene(scene);
    return true;
}

// Searches the running scene by node name. Gives null both when no scene runs and when the name is
// not found.
engine::Node* FrameSession::find(const std::string& name) const {
    engine::Scene* scene = getScene();
    return scene ? scene->findByName(name) : nullptr;
}

// Touches the middle of a node, found by name. The touch begins, one undrawn frame passes, and the
// touch ends. No frame follows the end, so whatever the tap starts is seen from the caller's next
// frame on.
bool FrameSession::tap(const std::string& nodeName) {
    engine::Node* node = find(nodeName);
    if (!node) {
        std::fprintf(stderr, "frame_bench: no node %s to tap\n", nodeName.c_str());
        return false;
    }
    const engine::Size& size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so it stays right for a
    // scaled or turned node. A 200 by 80 node is touched at its own point (100, 40).
    engine::Point at = node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(0, at);
    host_.runFrame(false);
    dispatcher->dispatchTouchEnded(0, at);
    return true;
}

void FrameSession::run(double seconds) {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // Rounded and not truncated, because the division can land just below a whole number. With an
    // interval of 1/60 s, 0.5 s gives 30 frames even if the quotient comes out as 29.9999.
    auto frames = static_cast<long>(std::lround(seconds / interval));
    for (long i = 0; i < frames; ++i)
        host_.runFrame(false);
}

void FrameSession::frame(bool draw) {
    host_.runFrame(draw);
}

// Game time since the mark, counted in frames and not read from a clock. At 1/60 s per frame, 45
// frames after the mark give 0.75 s, however long they took to compute.
double FrameSession::getTimeSinceMark() const {
    engine::Director* director = engine::Director::getInstance();
    return static_cast<double>(director->getTotalFrames() - markFrame_) *
           director->getAnimationInterval();
}

void FrameSession::markTime() {
    markFrame_ = engine::Director::getInstance()->getTotalFrames();
}

engine::Scene* FrameSession::getScene() const {
    return engine::Director::getInstance()->getRunningScene();
}

// --- finding the pictures --------------------------------------------------

namespace {
bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction below is unsigned and would wrap for a
    // text shorter than the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Walks the tree in drawing order: children with a negative local z, then the node itself, then
// the other children. The list therefore runs from back to front. An invisible node ends the walk
// for its whole subtree.
void collect(engine::Node* node, const std::string& suffix, std::vector<engine::Sprite*>& out) {
    if (!node || !node->isVisible())
        return;
    // The split at z 0 below relies on the children being in order. Unsorted, a negative child
    // after the first non-negative one would be listed on the wrong side of its parent.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], suffix, out);
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite && sprite->getTexture() && endsWith(sprite->getTexture()->getPath(), suffix))
        out.push_back(sprite);
    for (; i < children.size(); ++i)
        collect(children[i], suffix, out);
}
}  // namespace

// Gives the visible sprites whose texture path ends with the suffix, back to front. A null root
// gives an empty list.
std::vector<engine::Sprite*> findSprites(engine::Node* root, const std::string& suffix) {
    std::vector<engine::Sprite*> found;
    collect(root, suffix, found);
    return found;
}

// The rearmost match, since the list begins at the back. Null when nothing matches.
engine::Sprite* findSprite(engine::Node* root, const std::string& suffix) {
    std::vector<engine::Sprite*> found = findSprites(root, suffix);
    return found.empty() ? nullptr : found.front();
}

// Returns the first particle system met going down the tree, the node itself before its children.
// Unlike the sprite search it neither checks visibility nor sorts, so the order is the one the
// children are stored in.
engine::ParticleSystem* findParticles(engine::Node* root) {
    if (!root)
        return nullptr;
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(root))
        return system;
    for (engine::Node* child : root->getChildren()) {
        if (engine::ParticleSystem* system = findParticles(child))
            return system;
    }
    return nullptr;
}

// --- the floor -------------------------------------------------------------

namespace {

// Below these the axes count as orthogonal and an angle as none: float noise
// from the cosines and sines of whole turns.
constexpr float kSkewTolerance = 1e-4f;
// In degrees, as it is compared after the conversion from radians.
constexpr double kAngleTolerance = 1e-3;

// The whole-pixel box around the points, with one more pixel on each side for edges that land
// slightly outside when drawn. Points from x 10.2 to 20.5 give 9 to 22, a width of 13. Needs at
// least one point. Too large a box only keeps an operation that could be dropped, while too small
// a one could drop a visible one.
SDL_Rect boundsOf(const SDL_FPoint* points, int count) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
    }
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// Shared edges count as inside, so a rectangle contains itself.
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// What a frame asks its renderer to draw, handed to the floor as it comes;
// it draws nothing itself. Pictures made while drawing (a label's text) are
// made by the real renderer.
class FloorRecorder : public engine::Renderer {
  public:
    // Holds references only. The renderer and the floor must outlive the recorder, which replay()
    // ensures by keeping it on its stack for a single visit.
    FloorRecorder(engine::Renderer& real, Floor& floor) : real_(real), floor_(floor) {}

    engine::Size getTargetSize() const override { return real_.getTargetSize(); }
    engine::Texture* createTexture(const engine::Image& image) override {
        return real_.createTexture(image);
    }
    void fillRect(const engine::AffineTransform& transform, const engine::Size& size,
                  const engine::Color4B& color) override {
        // A null clip means no clipping, so an empty clip has to be stopped here and not passed on
        // as a missing one.
        if (!clipsEmpty())
            floor_.fill(transform, size, color, clip());
    }
    void drawTexture(const engine::AffineTransform& transform, engine::Texture* texture,
                     const engine::Rect& sourceRect, const engine::Size& size,
                     const engine::Color4B& color, engine::BlendMode blend) override {
        if (!clipsEmpty())
            floor_.picture(transform, texture, sourceRect, size, color,
                           blend == engine::BlendMode::Additive, clip());
    }
    // Keeps on top of the stack the intersection of all open clips, so a drawing call needs to
    // look only at the last entry. With an outer clip from x 0 to 100, an inner one from 80 to 130
    // becomes 80 to 100, a width of 20. The edges are rounded, not the size, so neighbouring clips
    // meet at the same pixel.
    void pushClipRect(const engine::Rect& rect) override {
        int x0 = static_cast<int>(std::lround(rect.getMinX()));
        int y0 = static_cast<int>(std::lround(rect.getMinY()));
        int x1 = static_cast<int>(std::lround(rect.getMaxX()));
        int y1 = static_cast<int>(std::lround(rect.getMaxY()));
        if (!clips_.empty()) {
            const SDL_Rect& outer = clips_.back();
            x0 = std::max(x0, outer.x), y0 = std::max(y0, outer.y);
            x1 = std::min(x1, outer.x + outer.w), y1 = std::min(y1, outer.y + outer.h);
        }
        // A clip with nothing left is pushed as well, with size 0, so that each push keeps its
        // matching pop. The max keeps separate clips from giving a negative size.
        clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    void popClipRect() override {
        if (!clips_.empty())
            clips_.pop_back();
    }

  private:
    // The pointer is good only until the next push or pop. quad() copies the rectangle into the
    // operation for that reason.
    const SDL_Rect* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }
    bool clipsEmpty() const {
        return !clips_.empty() && (clips_.back().w == 0 || clips_.back().h == 0);
    }

    engine::Renderer& real_;
    Floor& floor_;
    std::vector<SDL_Rect> clips_;
};

}  // namespace

// Borrowed engine textures are restored and released first. Only the textures the floor loaded for
// itself are destroyed, and that has to happen while the renderer still exists.
Floor::~Floor() {
    finish();
    for (auto& [path, texture] : textures_)
        SDL_DestroyTexture(texture);
}

// Drops the last frame's operations but keeps the loaded textures, so a picture is read from disk
// once per floor and not once per frame.
void Floor::reset() {
    ops_.clear();
    vertices_.clear();
    clear_ = true;
}

// The node's transform to world units applies first, then the one from design units to target
// pixels.
engine::AffineTransform Floor::toScreen(engine::Node* node) {
    return engine::Director::getInstance()->getDesignToTargetTransform().concat(
        node->getNodeToWorldTransform());
}

// Looks a picture up by path and loads the floor's own copy on first use. The first request
// decides the format, since later ones find the copy by path alone.
SDL_Texture* Floor::texture(const std::string& path, bool opaque) {
    for (auto& [known, texture] : textures_) {
        if (known == path)
            return texture;
    }
    // Loading happens while the floor is being prepared, so the disk access is in neither the
    // engine's time nor the floor's.
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* loaded = IMG_Load(full.c_str())) {
        // An opaque picture in the target's own format copies fastest.
        SDL_Surface* argb =
            opaque ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        texture = SDL_CreateTextureFromSurface(renderer_, argb ? argb : loaded);
        if (argb)
            SDL_FreeSurface(argb);
        SDL_FreeSurface(loaded);
    }
    if (!texture)
        std::fprintf(stderr, "frame_bench: the floor cannot load %s\n", path.c_str());
    // A failed load is stored too, as null. The message then appears once, and later frames skip
    // the picture without trying the file again.
    textures_.emplace_back(path, texture);
    return texture;
}

// Chooses between the floor's own copy and the engine's texture. A picture with a path is loaded
// separately, while one made in memory is borrowed until finish().
SDL_Texture* Floor::textureFor(engine::Texture* picture) {
    if (!picture)
        return nullptr;
    if (!picture->getPath().empty())
        return texture(picture->getPath(), picture->isOpaque());
    // Made in memory (a label's text): there is no file to load a copy from.
    engine::sdl::SdlTextureHandle* handle = engine::sdl::handleOf(picture);
    if (!handle || !handle->texture)
        return nullptr;
    // Retained once per picture however often it is drawn, to match the single release in
    // finish(). The reference keeps the texture alive between preparing the operations and drawing
    // them.
    if (std::find(borrowed_.begin(), borrowed_.end(), picture) == borrowed_.end()) {
        picture->retain();
        borrowed_.push_back(picture);
    }
    return handle->texture;
}

// Has to run after draw() and before the engine's next frame. The operations may still name the
// released pictures, so reset() must come before the floor is drawn again.
void Floor::finish() {
    // The engine sets a picture's state only when it differs from what it
    // last set, so what the floor set must be put back.
    for (engine::Texture* picture : borrowed_) {
        if (engine::sdl::SdlTextureHandle* h = engine::sdl::handleOf(picture)) {
            SDL_SetTextureColorMod(h->texture, h->mod.r, h->mod.g, h->mod.b);
            SDL_SetTextureAlphaMod(h->texture, h->mod.a);
            SDL_SetTextureBlendMode(h->texture, h->blend);
        }
        picture->release();
    }
    borrowed_.clear();
}

// Turns one parallelogram into the cheapest operation that draws it. (tx, ty) is the top-left
// corner, a the edge along the width and b the edge down the height, in target pixels with y down.
// An upright picture becomes a plain copy, a turned or mirrored one a rotated copy, a skewed one
// two triangles. The operation is taken by value, so the caller's stays as it was.
void Floor::quad(Op op, float tx, float ty, float ax, float ay, float bx, float by,
                 const SDL_Rect* clip, bool opaque) {
    // The lengths of the edges are the drawn size after scaling. A flat quad shows nothing and
    // would leave the angle without meaning.
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    if (w <= 0.0f || h <= 0.0f)
        return;
    SDL_Rect area{0, 0, current->getWidth(), current->getHeight()};
    if (clip && !SDL_IntersectRect(&area, clip, &area))
        return;
    SDL_FPoint corners[4] = {
        {tx, ty}, {tx + ax, ty + ay}, {tx + ax + bx, ty + ay + by}, {tx + bx, ty + by}};
    // Cutting the box to the visible area also removes the extra pixel beyond the screen's edge.
    // Without that, a full-screen background would not contain a sprite that touches the border.
    SDL_Rect touched = boundsOf(corners, 4);
    if (!SDL_IntersectRect(&touched, &area, &touched))
        return;

    // What SDL draws within the clip (an upright copy is cut to it instead).
    auto queueClipped = [&](Op& clippedOp) {
        clippedOp.bounds = touched;
        clippedOp.clipped = clip != nullptr;
        if (clip)
            clippedOp.clip = *clip;
        ops_.push_back(clippedOp);
    };
    // The dot product divided by both lengths is the cosine of the angle between the edges. It is
    // near 0 for a rectangle, so scaling the tolerance by w * h makes the test independent of
    // size.
    if (std::fabs(ax * bx + ay * by) > kSkewTolerance * w * h) {
        // Skewed: the one shape copies cannot draw.
        op.kind = Op::Kind::Geometry;
        // An index and not a pointer, because the vertex vector may move its storage as it grows.
        op.firstVertex = static_cast<int>(vertices_.size());
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        if (op.texture) {
            int tw = 1, th = 1;
            SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th);
            // Texture coordinates run from 0 to 1 over the whole texture. A source starting at x
            // 64 with width 64 in a texture 256 wide gives u from 0.25 to 0.5.
            u0 = static_cast<float>(op.source.x) / static_cast<float>(tw);
            v0 = static_cast<float>(op.source.y) / static_cast<float>(th);
            u1 = static_cast<float>(op.source.x + op.source.w) / static_cast<float>(tw);
            v1 = static_cast<float>(op.source.y + op.source.h) / static_cast<float>(th);
        }
        SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 4; ++i)
            vertices_.push_back(SDL_Vertex{corners[i], op.color, uv[i]});
        queueClipped(op);
        return;
    }

    // With y down, a positive angle turns clockwise, as SDL's does. A width edge of (0, 40) gives
    // 90 degrees.
    double angle = std::atan2(ay, ax) * kDegreesPerRadian;
    // The cross product of the two edges is negative when the quad is mirrored. The angle follows
    // the width edge, so the mirroring is left to the height, which is a vertical flip.
    bool flipped = ax * by - ay * bx < 0.0f;
    int flip = flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // A vertical flip turned by 180 degrees is the same picture as a horizontal flip without a
    // turn. An edge a of (-40, 0) with b of (0, 20) takes this path. Both signs are tested because
    // atan2 may give either 180 or -180.
    if (flipped && std::fabs(std::fabs(angle) - 180.0) < kAngleTolerance) {
        angle = 0.0;
        flip = SDL_FLIP_HORIZONTAL;
    }
    if (std::fabs(angle) < kAngleTolerance)
        angle = 0.0;
    if (op.kind == Op::Kind::Fill) {
        // A mirrored rectangle is the same rectangle.
        if (angle != 0.0) {
            op.kind = Op::Kind::Geometry;
            op.firstVertex = static_cast<int>(vertices_.size());
            for (int i = 0; i < 4; ++i)
                vertices_.push_back(SDL_Vertex{corners[i], op.color, SDL_FPoint{0, 0}});
            queueClipped(op);
            return;
        }
        // Upright: cut to what shows, as any rectangle is.
        float x0 = std::min(tx, tx + ax), x1 = std::max(tx, tx + ax);
        float y0 = std::min(ty, ty + by), y1 = std::max(ty, ty + by);
        SDL_FRect whole{x0, y0, x1 - x0, y1 - y0};
        SDL_FRect cut{static_cast<float>(area.x), static_cast<float>(area.y),
                      static_cast<float>(area.w), static_cast<float>(area.h)};
        if (!SDL_IntersectFRect(&whole, &cut, &op.dest))
            return;
        // Only a fully opaque colour can hide what lies beneath. It also needs no blending, which
        // saves reading the target.
        op.covers = op.color.a == 255 && opaque;
        op.blend = op.covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        op.bounds = touched;
        if (op.covers) {
            // Only the whole pixels it fills hide what lies beneath.
            int px0 = static_cast<int>(std::ceil(op.dest.x));
            int py0 = static_cast<int>(std::ceil(op.dest.y));
            int px1 = static_cast<int>(std::floor(op.dest.x + op.dest.w));
            int py1 = static_cast<int>(std::floor(op.dest.y + op.dest.h));
            op.bounds = SDL_Rect{px0, py0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
        }
        ops_.push_back(op);
        return;
    }
    if (angle != 0.0 || flip != SDL_FLIP_NONE) {
        // SDL turns a copy about the centre of its destination, so the destination is the unturned
        // rectangle around the quad's centre. For a corner at (100, 100) with edges (0, 40) and
        // (-20, 0) the centre is (90, 120), and the destination is 40 by 20 at (70, 110), turned
        // by 90 degrees.
        float cx = tx + (ax + bx) / 2.0f, cy = ty + (ay + by) / 2.0f;
        op.kind = Op::Kind::CopyEx;
        op.dest = SDL_FRect{cx - w / 2.0f, cy - h / 2.0f, w, h};
        op.angle = angle;
        op.flip = static_cast<SDL_RendererFlip>(flip);
        queueClipped(op);
        return;
    }

    // Upright: rounded to whole pixels, then cropped to what shows, the
    // source with it.
    op.kind = Op::Kind::Copy;
    float x0 = std::round(tx), y0 = std::round(ty);
    float x1 = std::round(tx + ax), y1 = std::round(ty + by);
    // A picture that rounds to no pixels is dropped. This also keeps the scales below from being
    // zero, as they are divisors.
    if (x1 <= x0 || y1 <= y0)
        return;
    // Target pixels per source pixel, measured after rounding so that source and destination stay
    // in step.
    float sx = (x1 - x0) / static_cast<float>(op.source.w);
    float sy = (y1 - y0) / static_cast<float>(op.source.h);
    float vx0 = std::max(x0, static_cast<float>(area.x));
    float vy0 = std::max(y0, static_cast<float>(area.y));
    float vx1 = std::min(x1, static_cast<float>(area.x + area.w));
    float vy1 = std::min(y1, static_cast<float>(area.y + area.h));
    if (vx1 <= vx0 || vy1 <= vy0)
        return;
    // The crop is carried back to the source, rounded outwards to whole source pixels. A source
    // 100 wide drawn from x -50 to 150 has a scale of 2. With 50 pixels cut off on the left it
    // starts at 25 and ends at 100, so 75 source pixels fill the 150 visible ones.
    int s0x = op.source.x + static_cast<int>(std::floor((vx0 - x0) / sx));
    int s0y = op.source.y + static_cast<int>(std::floor((vy0 - y0) / sy));
    int s1x = op.source.x + static_cast<int>(std::ceil((vx1 - x0) / sx));
    int s1y = op.source.y + static_cast<int>(std::ceil((vy1 - y0) / sy));
    op.source = SDL_Rect{s0x, s0y, std::max(1, s1x - s0x), std::max(1, s1y - s0y)};
    op.dest = SDL_FRect{vx0, vy0, vx1 - vx0, vy1 - vy0};
    op.bounds = SDL_Rect{static_cast<int>(vx0), static_cast<int>(vy0), static_cast<int>(vx1 - vx0),
                         static_cast<int>(vy1 - vy0)};
    // An opaque copy fills whole pixels, so its bounds can hide earlier operations exactly, and it
    // is drawn without blending.
    op.covers = opaque;
    if (opaque)
        op.blend = SDL_BLENDMODE_NONE;
    ops_.push_back(op);
}

// Records one texture draw as the engine asked for it, clip included. Anything that would show
// nothing is dropped here: a transparent colour, an empty size or source, or a picture without a
// usable texture.
void Floor::picture(const engine::AffineTransform& t, engine::Texture* picture,
                    const engine::Rect& sourceRect, const engine::Size& size,
                    const engine::Color4B& color, bool additive, const SDL_Rect* clip) {
    if (color.a == 0 || size.width <= 0.0f || size.height <= 0.0f)
        return;
    SDL_Texture* sdlTexture = textureFor(picture);
    if (!sdlTexture)
        return;
    Op op;
    op.texture = sdlTexture;
    op.source = SDL_Rect{static_cast<int>(std::lround(sourceRect.origin.x)),
                         static_cast<int>(std::lround(sourceRect.origin.y)),
                         static_cast<int>(std::lround(sourceRect.size.width)),
                         static_cast<int>(std::lround(sourceRect.size.height))};
    if (op.source.w <= 0 || op.source.h <= 0)
        return;
    op.color = SDL_Color{color.r, color.g, color.b, color.a};
    op.blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const engine::Size& pixels = picture->getPixelSize();
    bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    bool within = op.source.x >= 0 && op.source.y >= 0 &&
                  op.source.x + op.source.w <= static_cast<int>(pixels.width) &&
                  op.source.y + op.source.h <= static_cast<int>(pixels.height);
    // The picture hides what is beneath only if all of this holds. A tint below full alpha or
    // additive blending would let the background through, and the source has to lie within the
    // picture.
    bool opaque = picture->isOpaque() && white && !additive && within;
    // The picture's top-left corner and its two edges, y down.
    engine::Point topLeft = t.apply(engine::Point(0, size.height));
    // Node space has y up, so the picture's top is at y = height and the edge down its side is
    // minus the second axis. With a = 1, d = -1 and ty = 800, a 100 by 50 picture starts at y 750
    // with edges (100, 0) and (0, 50).
    quad(op, topLeft.x, topLeft.y, t.a * size.width, t.b * size.width, -t.c * size.height,
         -t.d * size.height, clip, opaque);
}

// Records a plain rectangle. The last argument lets it count as opaque, and quad() still checks
// the colour's alpha before treating it as a cover.
void Floor::fill(const engine::AffineTransform& t, const engine::Size& size,
                 const engine::Color4B& color, const SDL_Rect* clip) {
    if (color.a == 0 || size.width <= 0.0f || size.height <= 0.0f)
        return;
    Op op;
    op.kind = Op::Kind::Fill;
    op.color = SDL_Color{color.r, color.g, color.b, color.a};
    engine::Point topLeft = t.apply(engine::Point(0, size.height));
    quad(op, topLeft.x, topLeft.y, t.a * size.width, t.b * size.width, -t.c * size.height,
         -t.d * size.height, clip, true);
}

// Prepares one sprite directly, without visiting the scene and without a clip. The caller's opaque
// flag decides the loaded format, and for an upright sprite it turns blending off and lets the
// sprite hide what is behind it. It is not checked against the sprite's colour or opacity.
void Floor::sprite(engine::Sprite* sprite, bool opaque) {
    if (!sprite || !sprite->getTexture())
        return;
    SDL_Texture* picture = texture(sprite->getTexture()->getPath(), opaque);
    if (!picture)
        return;
    engine::AffineTransform t = toScreen(sprite);
    const engine::Size& size = sprite->getContentSize();
    const engine::Rect& rect = sprite->getTextureRect();
    Op op;
    op.texture = picture;
    op.source = SDL_Rect{static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                         static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
    if (op.source.w <= 0 || op.source.h <= 0)
        return;
    engine::Color3B c = sprite->getColor();
    op.color = SDL_Color{c.r, c.g, c.b, sprite->getDisplayedOpacity()};
    engine::Point topLeft = t.apply(engine::Point(0, size.height));
    quad(op, topLeft.x, topLeft.y, t.a * size.width, t.b * size.width, -t.c * size.height,
         -t.d * size.height, nullptr, opaque);
}

// Prepares each visible particle as a turned copy of the whole texture. They go straight into the
// list and not through quad(), so they have no bounds and are drawn even when they lie off the
// screen.
void Floor::particles(engine::ParticleSystem* system) {
    if (!system || !system->getTexture() || system->getParticleCount() == 0)
        return;
    SDL_Texture* picture = texture(system->getTexture()->getPath(), false);
    if (!picture)
        return;
    const engine::EmitterConfig& config = system->getConfig();
    engine::AffineTransform t = toScreen(system);
    bool free = system->getPositionType() == engine::ParticleSystem::PositionType::Free;
    engine::AffineTransform sceneToNode;
    if (free) {
        engine::AffineTransform toScene = system->getNodeToParentTransform();
        // Collects the transforms from the system up to the scene, leaving out the scene's own.
        // The inverse then takes a point in the scene into the system's space.
        for (engine::Node* p = system->getParent(); p && !dynamic_cast<engine::Scene*>(p);
             p = p->getParent())
            toScene = p->getNodeToParentTransform().concat(toScene);
        sceneToNode = toScene.inverse();
    }
    // Scale and turn are both read off the transformed x axis, so a particle stays a square even
    // under uneven scaling.
    float scale = std::hypot(t.a, t.b);
    float turn = std::atan2(t.b, t.a) * kDegreesPerRadian;
    float opacity = system->getDisplayedOpacity() / 255.0f;
    engine::Color3B tint = system->getColor();
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    auto byte = [](float v) {
        // Clamped first, because a value outside 0 to 1 would not fit the byte. An alpha of 0.5 in
        // a system with opacity 204 gives 0.5 * 0.8 = 0.4, which becomes 102.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const engine::ParticleSystem::Particle* all = system->getParticles();
    for (int i = 0; i < system->getParticleCount(); ++i) {
        const engine::ParticleSystem::Particle& p = all[i];
        uint8_t alpha = byte(p.color.a * opacity);
        if (alpha == 0 || p.size <= 0.0f)
            continue;
        // A free particle keeps its origin in scene space, so the origin is brought into the
        // system's present space before the position is added. It then does not follow the system
        // when that moves.
        engine::Point at = free ? p.position + sceneToNode.apply(p.origin) : p.position;
        engine::Point centre = t.apply(at);
        float side = p.size * scale;
        Op op;
        op.kind = Op::Kind::CopyEx;
        op.texture = picture;
        op.source = SDL_Rect{0, 0, w, h};
        op.dest = SDL_FRect{centre.x - side / 2.0f, centre.y - side / 2.0f, side, side};
        op.angle = p.rotation + turn;
        op.color = SDL_Color{byte(p.color.r * tint.r / 255.0f), byte(p.color.g * tint.g / 255.0f),
                             byte(p.color.b * tint.b / 255.0f), alpha};
        op.blend = config.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        ops_.push_back(op);
    }
}

// Lets the scene draw itself into the recorder with the engine's own root transform, so the floor
// gets the same calls in the same order. Does nothing without a scene or a renderer.
void Floor::replay(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    if (!scene || !director->getRenderer())
        return;
    FloorRecorder recorder(*director->getRenderer(), *this);
    scene->visit(&recorder, director->getDesignToTargetTransform());
}

// Removes what cannot be seen and decides whether the screen needs clearing. Runs once, after the
// last operation is added and before draw().
void Floor::seal() {
    // Back to front, against the larger opaque pictures seen so far: a frame
    // has a background or two.
    constexpr size_t kMostCovers = 4;
    SDL_Rect covers[kMostCovers];
    size_t count = 0;
    for (size_t i = ops_.size(); i-- > 0;) {
        Op& op = ops_[i];
        // Particles are not bounded when prepared: they are never hidden.
        bool bounded = op.bounds.w > 0 && op.bounds.h > 0;
        // Going backwards, the covers found so far are all drawn later than this operation. It is
        // hidden only if a single cover contains it whole. Two covers that hide it together do not
        // count, and it is then drawn needlessly but correctly.
        for (size_t c = 0; c < count && bounded && !op.hidden; ++c)
            op.hidden = contains(covers[c], op.bounds);
        // A hidden cover need not be remembered, since whatever it would hide lies within the
        // larger cover that hides it.
        if (op.hidden || !op.covers)
            continue;
        if (count < kMostCovers) {
            covers[count++] = op.bounds;
            continue;
        }
        // With the list full, a larger cover takes the place of the smallest. Forgetting a cover
        // costs only some extra drawing, never a wrong picture.
        SDL_Rect* smallest = std::min_element(
            covers, covers + count, [](auto& a, auto& b) { return a.w * a.h < b.w * b.h; });
        if (smallest->w * smallest->h < op.bounds.w * op.bounds.h)
            *smallest = op.bounds;
    }
    std::erase_if(ops_, [](const Op& op) { return op.hidden; });
    SDL_Rect screen{0, 0, current->getWidth(), current->getHeight()};
    // One cover over the whole screen makes the clear pointless. In all other cases the clear
    // stays, so nothing of the previous frame shows through.
    clear_ = std::none_of(covers, covers + count,
                          [&](const SDL_Rect& cover) { return contains(cover, screen); });
}

// Issues the SDL calls for one operation. Texture state is set each time, because operations share
// textures and may differ in tint or blending.
void Floor::copy(const Op& op) {
    switch (op.kind) {
        case Op::Kind::Fill:
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            SDL_RenderFillRectF(renderer_, &op.dest);
            return;
        case Op::Kind::Geometry:
            if (op.texture) {
                // The tint is already in the vertex colours. A colour left on the texture by an
                // earlier copy would be multiplied in a second time.
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, op.blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            }
            SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex, 4,
                               kQuadIndices, 6);
            return;
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            break;
    }
    SDL_SetTextureBlendMode(op.texture, op.blend);
    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.texture, op.color.a);
    if (op.kind == Op::Kind::Copy)
        SDL_RenderCopyF(renderer_, op.texture, &op.source, &op.dest);
    else
        SDL_RenderCopyExF(renderer_, op.texture, &op.source, &op.dest, op.angle, nullptr, op.flip);
}

// The timed part: it only walks the prepared list. The renderer's clip is reset first, as the
// engine's frame may have left one set.
void Floor::draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (clear_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Upright pictures were cut to their clips when prepared; turned ones
    // are clipped by SDL.
    const SDL_Rect* clip = nullptr;
    for (const Op& op : ops_) {
        const SDL_Rect* wanted = op.kind != Op::Kind::Copy && op.clipped ? &op.clip : nullptr;
        // Sets the clip only when it really changes. Two operations under the same clip hold
        // separate copies, so the rectangles are compared and not just the pointers.
        if (wanted != clip && (!wanted || !clip || !SDL_RectEquals(wanted, clip))) {
            SDL_RenderSetClipRect(renderer_, wanted);
            clip = wanted;
        }
        copy(op);
    }
    if (clip)
        SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL may queue its drawing commands. The flush hands them on within the timed part, so their
    // cost is not left for later.
    SDL_RenderFlush(renderer_);
}

// --- benchmarks and their summary ------------------------------------------

namespace {

// One row of the summary. A value of -1 means not measured. The two flags note whether the times
// come from a median, separately because update and frame are separate benchmarks.
struct Result {
    double updateMs = -1.0;
    double engineMs = -1.0;
    double floorMs = -1.0;
    double loadsInFrames = 0.0;
    double floorDiffers = -1.0;
    bool fromMedian = false;
    bool updateFromMedian = false;
};
// Keyed by "scene WxH", in the order they ran.
std::vector<std::pair<std::string, Result>> results;

// Finds the row or adds it. A linear search is enough for a few scenes and keeps the order of the
// run. The reference is good only until another row is added.
Result& resultFor(const std::string& key) {
    for (auto& [name, result] : results) {
        if (name == key)
            return result;
    }
    results.emplace_back(key, Result{});
    return results.back().second;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    // The steady clock does not jump when the system time is set, and it is independent of the
    // engine's simulated clock.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where --shots=DIR puts each measured moment's frame and its floor's.
std::string shotsFolder;

// What is on the screen now, as 32-bit pixels.
std::vector<uint32_t> readScreen(SDL_Renderer* renderer, int w, int h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Four bytes per pixel without padding make a row w * 4 bytes long. The buffer is sized to
    // match.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

void saveScreen(std::vector<uint32_t>& pixels, int w, int h, const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(shotsFolder, ignored);
    // The surface uses the vector's memory without copying it. Freeing it leaves the pixels alone,
    // and the vector has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        engine::sdl::saveSurface(surface, shotsFolder + "/" + name + ".png");
        SDL_FreeSurface(surface);
    }
}

// The share of pixels, in percent, where the floor's frame differs from the
// engine's by more than a rounding's worth in some channel: a floor that
// leaves out or adds a picture shows here, and its times would mean nothing.
double differingPercent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    constexpr int kTolerance = 24;
    size_t differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Shifts 0, 8 and 16 are blue, green and red. Alpha is not compared. The break counts a
        // pixel once, even if several channels differ.
        for (int shift = 0; shift < 24; shift += 8) {
            int ca = static_cast<int>((a[i] >> shift) & 0xffu);
            int cb = static_cast<int>((b[i] >> shift) & 0xffu);
            // A difference of 24 still passes and 25 counts. At 1280 by 800, 10240 such pixels
            // make 1 percent.
            if (std::abs(ca - cb) > kTolerance) {
                ++differing;
                break;
            }
        }
    }
    return a.empty() ? 0.0 : 100.0 * static_cast<double>(differing) / static_cast<double>(a.size());
}

// The frames without drawing: what the game's own work costs.
void updateFrames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    scene.enter(*session);
    session->markTime();
    for (auto _ : state) {
        // When the moment is over it is entered again, outside the timing. The small margin allows
        // for rounding: without it, a time that comes out just under the window would let one more
        // frame run past the end.
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            state.PauseTiming();
            scene.enter(*session);
            session->markTime();
            state.ResumeTiming();
        }
        if (scene.step) {
            state.PauseTiming();
            // The step is the scene's own preparation for a frame, such as input, and is kept out
            // of the update's time.
            scene.step(*session);
            state.ResumeTiming();
        }
        session->frame(false);
    }
}

// Each iteration is one frame of the game, timed whole (update and drawing),
// and right after it the floor drawing the scene as that frame left it, so
// both are measured side by side under the same load. The benchmark's time
// is the engine's; the floor's is the counter floor_ms.
void frames(benchmark::State& state, const FrameScene& scene, int w, int h) {
    FrameSession* session = FrameSession::get(w, h);
    if (!session) {
        state.SkipWithError("the game does not start");
        return;
    }
    // Made for this run only and destroyed before the session can be replaced, so its textures
    // never outlive the renderer.
    Floor floor(session->getSdlRenderer());
    scene.enter(*session);
    session->markTime();
    double floorSeconds = 0.0;
    size_t loads = 0;
    size_t draws = 0;
    bool checked = false;
    double differing = -1.0;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (auto _ : state) {
        if (session->getTimeSinceMark() >= scene.window - 1e-6) {
            scene.enter(*session);
            session->markTime();
        }
        if (scene.step)
            scene.step(*session);
        size_t loadsBefore = cache.getLoadCount();
        auto start = std::chrono::steady_clock::now();
        session->frame(true);
        // The time is reported by hand, so everything else in the loop stays out of it without
        // pausing: entering the scene, the step, the check and the floor.
        state.SetIterationTime(secondsSince(start));
        loads += cache.getLoadCount() - loadsBefore;

        // One frame of each run, halfway into the moment, is checked against
        // its floor (not timed).
        const bool check = !checked && session->getTimeSinceMark() >= scene.window / 2.0;
        checked = checked || check;
        std::vector<uint32_t> engineFrame;
        // The engine's frame has to be read before the floor draws over it on the same target.
        if (check)
            engineFrame = readScreen(session->getSdlRenderer(), w, h);

        floor.reset();
        // The scene says how its floor is built, from the state the engine's frame just left.
        // Preparing and sealing are not timed.
        scene.floor(session->getScene(), floor);
        floor.seal();
        draws += floor.getDrawCount();
        start = std::chrono::steady_clock::now();
        floor.draw();
        floorSeconds += secondsSince(start);
        // Before the next engine frame, so the engine finds its textures in the state it last set.
        floor.finish();

        if (check) {
            std::vector<uint32_t> floorFrame = readScreen(session->getSdlRenderer(), w, h);
            differing = differingPercent(engineFrame, floorFrame);
            if (!shotsFolder.empty()) {
                std::string name = scene.name + "_" + std::to_string(w) + "x" + std::to_string(h);
                saveScreen(engineFrame, w, h, name + "_engine");
                saveScreen(floorFrame, w, h, name + "_floor");
            }
        }
    }
    // The total in milliseconds, divided by the iterations by the library. 0.8 s over 200 frames
    // shows as 4 ms. It can then be compared with the engine's time per frame.
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["floor_differs_pct"] = differing;
    state.counters["floor_draws"] =
        benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
    // A scene loads its pictures while it is built, never in a measured frame.
    state.counters["pictures_loaded"] = static_cast<double>(loads);
}

// Keeps the console output and notes each scene's times per frame.
class SummaryReporter : public CheckedReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        CheckedReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, their median stands for the scene.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Skips failed runs and all aggregates except the median, so a mean or a deviation
            // never ends up in the table.
            if (run.error_occurred || (!median && run.run_type != Run::RT_Iteration) ||
                run.iterations == 0)
                continue;
            // frame/<scene>/<W>x<H>/<update|frame>
            std::string name = run.run_name.function_name;
            // For frame/menu/1280x800/update the last slash separates the kind of measurement. The
            // 6 characters of the prefix are cut off, and the rest becomes the key "menu
            // 1280x800", the same for both measurements, so they share a row.
            size_t last = name.rfind('/');
            if (last == std::string::npos || name.compare(0, 6, "frame/") != 0)
                continue;
            std::string key = name.substr(6, last - 6);
            std::replace(key.begin(), key.end(), '/', ' ');
            Result& result = resultFor(key);
            double ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (name.compare(last + 1, std::string::npos, "update") == 0) {
                // Once a median is in place, a single run no longer replaces it. Before that, the
                // latest run wins.
                if (result.updateFromMedian && !median)
                    continue;
                result.updateFromMedian = median;
                result.updateMs = ms;
                continue;
            }
            if (result.fromMedian && !median)
                continue;
            result.fromMedian = median;
            result.engineMs = ms;
            auto counter = [&](const char* counterName) {
                auto it = run.counters.find(counterName);
                // A missing counter gives -1, the same mark for not measured as in Result.
                return it == run.counters.end() ? -1.0 : it->second.value;
            };
            result.floorMs = counter("floor_ms");
            result.loadsInFrames = counter("pictures_loaded");
            result.floorDiffers = counter("floor_differs_pct");
        }
    }
};

void printSummary() {
    if (results.empty())
        return;
    std::printf("\n%-26s %12s %12s %12s %8s %14s\n", "frame", "update us", "engine ms", "floor ms",
                "ratio", "of 16.7 ms");
    for (const auto& [key, r] : results) {
        std::printf("%-26s %12.1f %12.3f %12.3f", key.c_str(), r.updateMs * 1000.0, r.engineMs,
                    r.floorMs);
        // The ratio needs both times, so a row without them ends after its columns. An engine time
        // of 5 ms over a floor of 4 ms gives 1.25, which is within the target, and 30 percent of a
        // frame at 60 per second.
        if (r.engineMs > 0.0 && r.floorMs > 0.0) {
            double ratio = r.engineMs / r.floorMs;
            std::printf(" %8.2f %13.0f%%  %s", ratio, 100.0 * r.engineMs / kFrameBudgetMs,
                        ratio <= kTargetRatio ? "within 1.3x" : "OVER 1.3x");
        }
        // The floor is only a floor if it shows the same picture.
        if (r.floorDiffers > 1.0)
            std::printf(", the floor's picture differs in %.1f%% of the pixels", r.floorDiffers);
        if (r.loadsInFrames > 0.0)
            std::printf(", %.0f pictures loaded in measured frames", r.loadsInFrames);
        std::printf("\n");
    }
}

}  // namespace

namespace {

// The update alone costs microseconds against the milliseconds of reaching
// its moment again: timed until a minimum time, it would reach the moment
// tens of thousands of times. It is timed over this many passes of the
// moment instead (one with --quick).
constexpr int kUpdatePasses = 20;

void registerFrameBenchmarks(const std::vector<FrameScene>& scenes, bool quick) {
    // Size first: one game runs at a time, and each size starts its own.
    for (auto [w, h] : kSizes) {
        for (const FrameScene& scene : scenes) {
            std::string base =
                "frame/" + scene.name + "/" + std::to_string(w) + "x" + std::to_string(h) + "/";
            // Frames in one pass at 60 per second, and at least one for a very short window. A
            // window of 0.5 s gives 30 frames, so 600 iterations in a full run and 30 in a quick
            // one.
            long perPass = std::max(1L, std::lround(scene.window * 60.0));
            benchmark::RegisterBenchmark((base + "update").c_str(), updateFrames, scene, w, h)
                ->Iterations(perPass * (quick ? 1 : kUpdatePasses))
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((base + "frame").c_str(), frames, scene, w, h)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

// Runs all scenes at all sizes and returns the exit code: 1 for an unknown flag or a failed
// benchmark, otherwise 0.
int runFrameBenchmarks(const std::vector<FrameScene>& scenes, int argc, char** argv) {
    // Ours first: the benchmark library refuses flags it does not know.
    std::vector<char*> args = {argv[0]};
    bool quick = false;
    // The library takes char pointers that are not const, so the flag is kept in a writable array.
    // It acts on the frame benchmarks only, since the update ones have a fixed iteration count.
    static char quickTime[] = "--benchmark_min_time=0.001";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--shots=", 0) == 0)
            shotsFolder = arg.substr(8);
        else if (arg == "--quick")
            quick = true;
        else
            args.push_back(argv[i]);
    }
    // A quick run proves the program still runs; its figures mean nothing.
    if (quick)
        args.push_back(quickTime);
    int count = static_cast<int>(args.size());
    // Ends the list with a null as argv does. The count is taken before, so the null is not part
    // of it.
    args.push_back(nullptr);
    registerFrameBenchmarks(scenes, quick);
    // Removes the flags the library knows from the list and lowers the count. Whatever remains is
    // unknown and is reported next, before any game has been started.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    // The game is closed before the program ends, which also deletes its temporary folder.
    FrameSession::closeAll();
    benchmark::Shutdown();
    return reporter.anyFailed() ? 1 : 0;
}

}  // namespace bench
