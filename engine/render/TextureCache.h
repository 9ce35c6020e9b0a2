// The one shared cache of textures by file path.
//
// A picture is loaded once and shared. The cache holds one reference of its
// own, so a picture preloaded before a scene needs it stays loaded, and the
// pictures of the scene just left stay loaded too while the cache is within
// its memory budget: going back to it decodes nothing again. At the scene
// change after that they go (sceneChanged(), which the Director calls once
// the old scene is gone): the chain of scenes runs one way, so a picture
// left two scenes behind is wanted again only by a later game, by which
// time the pictures shown since would have pushed it out; kept, it only
// made every later game hold more than the first. Over the budget, the
// pictures nothing but the cache holds go, least recently used first
// (trimToBudget(), which the cache calls after every load); a picture in use
// never goes. removeUnusedTextures() frees every unused one at once. Loading
// goes through a pluggable loader; without one (the core alone) no picture
// loads.
//
// A loader that reads sizes from headers gives measured pictures: asking for
// a picture reads its header, and its pixels are decoded when it is first
// drawn. While the host draws (decode ahead, the default), a picture asked
// for is also handed to the loader to decode away from the frame loop at
// once, so a scene built in one frame finds its pictures decoded, or under
// way, when it is first drawn; a run that draws nothing (the headless
// runner without drawing) turns that off and decodes only what it draws.
// Memory is counted for decoded pictures and those being decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class Texture;
class TextureLoader;

class TextureCache {
  public:
    // What the cache may hold, in use or not, counted as 4 bytes a pixel:
    // 32 MiB, for a phone. What the budget must keep is what a scene asks
    // for ahead of showing it (the firefighting room behind the arrival,
    // the cut-scene behind the home screen), which nothing holds until it
    // shows, pictures that come and go within a scene (spawned props, a
    // dialog), and the scene just left, for the way back to it. 16 MiB let
    // the room's pictures go before the zoom into it, which then decoded
    // them in its frame; every picture of the game (about 128 MiB) would
    // cost some 55 MB more to spare a later game's decodes, which run ahead.
    static constexpr size_t kDefaultMemoryBudget = size_t{32} << 20;

    static TextureCache& getInstance();

    // The shared texture of the file, or null when it cannot be loaded. A
    // failure is logged ("cannot load picture: <path>") and remembered: the
    // path is not tried again until another loader is installed.
    Texture* getTextureForFile(const std::string& path);
    // The texture if it is loaded now, without loading it.
    Texture* getTextureIfLoaded(const std::string& path) const;
    size_t getTextureCount() const { return textures_.size(); }
    // Pictures loaded so far (a frame that loads one has stalled on it).
    size_t getLoadCount() const { return loads_; }
    // Pictures whose pixels were decoded so far (measured ones when drawn or
    // decoded ahead, others when loaded).
    size_t getDecodeCount() const { return decodes_; }
    // Microseconds the frame loop has spent decoding measured pictures, or
    // waiting for their decodes ahead, so far: what a frame stalled on.
    uint64_t getDecodeMicros() const { return decodeMicros_; }

    // Whether a picture asked for starts decoding at once (see above).
    void setDecodeAhead(bool ahead) { decodeAhead_ = ahead; }
    bool isDecodingAhead() const { return decodeAhead_; }

    // Bytes of every cached picture, in use or not.
    size_t getMemoryUsed() const { return memoryUsed_; }
    // Bytes of the cached pictures something beside the cache holds (the
    // running scene, this frame's pool); the rest is what the budget bounds.
    size_t getMemoryInUse() const;
    void setMemoryBudget(size_t bytes);
    size_t getMemoryBudget() const { return budget_; }
    // Frees unused pictures, least recently used first, until the cache is
    // within its budget or only pictures in use are left; returns how many.
    size_t trimToBudget();
    // A scene has replaced another (a transition counts as one): frees the
    // unused pictures neither asked for nor in use since the change before
    // this one (the scenes kept), then trims to the budget; returns how many
    // went.
    size_t sceneChanged();
    // How many scenes left behind keep their pictures, within the budget:
    // the one just left, for the way back; a benchmark of a second game
    // keeps them all.
    static constexpr uint64_t kDefaultScenesKept = 1;
    void setScenesKept(uint64_t scenes) { scenesKept_ = scenes; }
    uint64_t getScenesKept() const { return scenesKept_; }

    // Frees the textures only the cache holds; returns how many.
    size_t removeUnusedTextures();
    // Drops the cache's reference to every texture (shut-down: before the
    // backend that made them goes).
    void removeAllTextures();

    // Installs the loader for the pictures loaded from now on (null: none).
    // Failures are forgotten, since the new loader may succeed.
    void setLoader(std::shared_ptr<TextureLoader> loader);

  private:
    friend class Texture;
    struct Entry {
        Texture* texture;  // one reference
        size_t bytes;
        uint64_t lastUsed;   // the use count when last asked for or seen in use
        uint64_t lastScene;  // the scene count then
    };
    // Notes the pictures in use as used now; the unused ones, oldest first.
    std::vector<std::pair<uint64_t, Texture*>> markInUse();
    TextureCache() = default;
    void forget(const Texture* texture);
    // A measured picture's pixels now held (decoded or being decoded), or
    // found undecodable.
    void notePixels(const Texture* texture, bool held);
    bool isUndecodable(const std::string& path) const { return undecodable_.count(path) != 0; }
    // Says so once ("cannot load picture: <path>") and remembers it.
    void setUndecodable(const std::string& path);

    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> failed_;
    std::unordered_set<std::string> undecodable_;
    std::shared_ptr<TextureLoader> loader_;
    size_t budget_ = kDefaultMemoryBudget;
    size_t memoryUsed_ = 0;
    uint64_t uses_ = 0;
    uint64_t scenes_ = 0;
    uint64_t scenesKept_ = kDefaultScenesKept;
    size_t loads_ = 0;
    size_t decodes_ = 0;
    uint64_t decodeMicros_ = 0;
    bool decodeAhead_ = true;
};

}  // namespace engine
