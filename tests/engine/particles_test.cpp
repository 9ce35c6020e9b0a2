/*
 * Drives particle emitters from a written property list to the quads they draw. Most tests take a
 * dull base emitter, change a few keys, write it to a temporary folder, create a system from it,
 * run simulated frames and then look at the configuration, the live particles or the recorded draw
 * calls. Parsed files are cached by name, so rewriting one means clearing the cache before the
 * next system is made. Systems come autoreleased: they must be in a scene, or held, before a frame
 * runs. Rates and lifespans are chosen so that expected counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "engine/particles/EmitterCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine::testing {
namespace {

// Pictures that exist on disk "load" as 8 x 8; the rest fail.
class FileTextureLoader : public TextureLoader {
  public:
    // Answers by whether the file exists and never reads its contents, so tests can write any text
    // as a picture.
    bool load(const std::string& path, Size& pixelSize, void*& handle) override {
        if (!FileUtils::getInstance()->isFileExist(path))
            return false;
        pixelSize = Size(8, 8);
        // Success needs some handle, and the loader's own address serves. It stands for no
        // resource, which is why unload has nothing to release.
        handle = this;
        return true;
    }
    void unload(void*) override {}
};

// What one drawTexture call was given, apart from the source rectangle. The texture is a plain
// pointer, good while the system or the cache holds it.
struct DrawCall {
    AffineTransform transform;
    Texture* texture;
    Size size;
    Color4B color;
    BlendMode blend;
};

// Keeps textured quads and ignores filled rectangles, so in these scenes each entry in calls is
// one drawn particle.
class RecordingRenderer : public Renderer {
  public:
    void fillRect(const AffineTransform&, const Size&, const Color4B&) override {}
    void drawTexture(const AffineTransform& transform, Texture* texture, const Rect&,
                     const Size& size, const Color4B& color, BlendMode blend) override {
        calls.push_back({transform, texture, size, color, blend});
    }
    std::vector<DrawCall> calls;
};

// A quiet emitter: one long-lived, motionless, white 10-unit particle a
// second. Each test changes only the keys it is about.
using Keys = std::map<std::string, std::string>;

// to_string writes six decimals, so 1e-30 would come out as 0.000000. Tests of extreme numbers
// write their own text instead.
std::string real(double value) {
    return "<real>" + std::to_string(value) + "</real>";
}
std::string integer(long value) {
    return "<integer>" + std::to_string(value) + "</integer>";
}
// Nothing is escaped: a value containing < or & would break the XML around it.
std::string text(const std::string& value) {
    return "<string>" + value + "</string>";
}

Keys baseKeys() {
    Keys keys = {
        {"maxParticles", integer(100)},
        {"emissionRate", real(1)},
        {"duration", real(-1)},
        {"emitterType", integer(0)},
        {"particleLifespan", real(100)},
        {"startParticleSize", real(10)},
        {"finishParticleSize", real(10)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(771)},
        {"textureFileName", text("dot.png")},
    };
    // Sets eight keys, from startColorRed to finishColorAlpha. Start and finish are both full
    // white, so a particle keeps its colour unless a test changes one end.
    for (const char* prefix : {"startColor", "finishColor"})
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"})
            keys[std::string(prefix) + channel] = real(1);
    return keys;
}

// The values already carry their element tags, as made by real, integer and text. A key and its
// value follow one another as siblings, which is how a plist dictionary pairs them.
std::string plist(const Keys& keys) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        out += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

class ParticlesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::getInstance().setLoader(std::make_shared<FileTextureLoader>());
        // Written for each test, as the base emitter names it. Without the file, systems would
        // have no picture and log an extra line, upsetting the tests that count lines.
        writeFile(dir_ / "dot.png", "picture");
    }
    void TearDown() override {
        // The base class goes first: scenes, and the systems in them, are destroyed while the
        // loader that supplied their pictures is still set.
        EngineTest::TearDown();
        TextureCache::getInstance().setLoader(nullptr);
        // Drops the resource root that some tests set, so the next test does not look up names in
        // a folder that is gone.
        FileUtils::destroyInstance();
    }

    // Writes the base emitter with `changes` (an empty value drops the key).
    std::string writeEmitter(const Keys& changes, const std::string& name = "e.plist") {
        // Starts from a fresh copy of the base each time, so changes made for one row of a table
        // do not leak into the next.
        Keys keys = baseKeys();
        for (const auto& [key, value] : changes) {
            if (value.empty())
                keys.erase(key);
            else
                keys[key] = value;
        }
        writeFile(dir_ / name, plist(keys));
        // Emitter files are parsed once per process, as packaged files never
        // change under a running game; these tests rewrite theirs.
        EmitterCache::getInstance().clear();
        return dir_ / name;
    }

    // Uses EXPECT because ASSERT cannot leave a function that returns a value. A failed load is
    // therefore reported here but still returned as null, and callers have to check for it.
    ParticleSystem* make(const Keys& changes) {
        ParticleSystem* system = ParticleSystem::create(writeEmitter(changes));
        EXPECT_NE(system, nullptr);
        return system;
    }

    // A new running scene in place of the last one (which goes at the next
    // frame, so a zero-length frame puts it in).
    Scene* freshScene() {
        Scene* scene = runScene();
        frame(0);
        return scene;
    }

    // Runs `system` in a scene for `seconds` in 1/60 s frames.
    ParticleSystem* run(ParticleSystem* system, float seconds) {
        // A system already in a scene just gets more time, so a test may place it itself first.
        if (!system->getParent()) {
            // The system is autoreleased and not yet in a scene, so the frame inside freshScene
            // would free it without this extra reference.
            RefGuard keep(system);  // past the frame that puts the scene in
            freshScene()->addChild(system);
        }
        advance(seconds);
        return system;
    }
    static void advance(float seconds) {
        // Rounds to the nearest whole frame, as a product like 0.35 * 60 may fall just under 21
        // and plain truncation would lose a frame. Less than half a frame of time runs nothing.
        frames(static_cast<int>(std::lround(seconds * 60.0f)), 1.0f / 60.0f);
    }

    TempDir dir_;
};

// --- reading the file -------------------------------------------------------

TEST_F(ParticlesTest, ReadsEmitterKeys) {
    struct Case {
        const char* name;
        Keys changes;
        // Looks at the system after loading. No frame has run yet, so this is what the file gave
        // and not the result of playing.
        std::function<void(const ParticleSystem&)> check;
    };
    const std::vector<Case> cases = {
        {"counts and timing",
         {{"maxParticles", integer(42)}, {"duration", real(0.5)}},
         [](const ParticleSystem& s) {
             EXPECT_EQ(s.getTotalParticles(), 42);
             EXPECT_FLOAT_EQ(s.getConfig().duration, 0.5f);
         }},
        {"any negative duration runs forever",
         {{"duration", real(-3)}},
         [](const ParticleSystem& s) {
             // Whatever negative number the file holds becomes one constant, so code elsewhere can
             // test for "forever" by equality.
             EXPECT_EQ(s.getConfig().duration, EmitterConfig::kForever);
         }},
        {"radial emitter",
         {{"emitterType", integer(1)}, {"maxRadius", real(80)}, {"minRadiusVariance", real(4)}},
         [](const ParticleSystem& s) {
             EXPECT_EQ(s.getConfig().mode, EmitterConfig::Mode::Radial);
             EXPECT_FLOAT_EQ(s.getConfig().maxRadius, 80);
             EXPECT_FLOAT_EQ(s.getConfig().minRadiusVariance, 4);
         }},
        {"gravity and accelerations",
         {{"gravityx", real(3)},
          {"gravityy", real(-9)},
          {"radialAccelVariance", real(2)},
          {"tangentialAcceleration", real(7)}},
         [](const ParticleSystem& s) {
             EXPECT_EQ(s.getConfig().gravity, Point(3, -9));
             EXPECT_FLOAT_EQ(s.getConfig().radialAccelerationVariance, 2);
             EXPECT_FLOAT_EQ(s.getConfig().tangentialAcceleration, 7);
         }},
        {"colours",
         {{"startColorRed", real(0.25)}, {"finishColorVarianceAlpha", real(0.5)}},
         [](const ParticleSystem& s) {
             EXPECT_FLOAT_EQ(s.getConfig().startColor.r, 0.25f);
             EXPECT_FLOAT_EQ(s.getConfig().finishColorVariance.a, 0.5f);
         }},
        {"a missing finish size keeps the start size",
         {{"finishParticleSize", ""}},
         [](const ParticleSystem& s) {
             // An absent size is stored as a marker rather than a copy of the start size, so each
             // particle can keep its own varied start size.
             EXPECT_EQ(s.getConfig().finishSize, EmitterConfig::kSameAsStart);
         }},
        {"destination factor one adds",
         {{"blendFuncDestination", integer(1)}},
         [](const ParticleSystem& s) { EXPECT_TRUE(s.getConfig().additive); }},
        {"the usual factors blend",
         {},
         [](const ParticleSystem& s) {
             EXPECT_FALSE(s.getConfig().additive);
             EXPECT_FALSE(s.getConfig().flipY);
         }},
        {"flipped pictures",
         {{"yCoordFlipped", integer(-1)}},
         [](const ParticleSystem& s) { EXPECT_TRUE(s.getConfig().flipY); }},
        {"numbers written as text",
         {{"maxParticles", text(" 12 ")}},
         [](const ParticleSystem& s) { EXPECT_EQ(s.getTotalParticles(), 12); }},
        {"the source position places the system",
         {{"sourcePositionx", real(160)}, {"sourcePositiony", real(240)}},
         [](const ParticleSystem& s) { EXPECT_EQ(s.getPosition(), Point(160, 240)); }},
        {"the picture beside the file",
         {},
         [this](const ParticleSystem& s) {
             // Returns from the lambda alone, which is enough to keep the next line from reading a
             // null texture.
             ASSERT_NE(s.getTexture(), nullptr);
             EXPECT_EQ(s.getTexture()->getPath(), dir_ / "dot.png");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = make(c.changes);
        if (system)
            c.check(*system);
    }
}

TEST_F(ParticlesTest, EmissionRateIsExplicitOrKeepsTheSystemFull) {
    struct Case {
        const char* name;
        Keys changes;
        float rate;
        const char* warning;  // null: nothing logged
    };
    // A missing or unusable rate becomes maxParticles / lifespan, the rate at which births replace
    // deaths in a full system. 40 / 0.5 gives 80, 10 over the base lifespan of 100 s gives 0.1,
    // and the base's 100 / 100 gives 1. An explicit 0 is a valid rate and is kept without a
    // warning.
    const std::vector<Case> cases = {
        {"explicit", {{"emissionRate", real(90)}}, 90, nullptr},
        {"explicit zero", {{"emissionRate", real(0)}}, 0, nullptr},
        {"derived",
         {{"emissionRate", ""}, {"maxParticles", integer(40)}, {"particleLifespan", real(0.5)}},
         80,
         nullptr},
        {"unusable, derived",
         {{"emissionRate", text("fast")}, {"maxParticles", integer(10)}},
         0.1f,
         "unusable emissionRate"},
        {"negative, derived", {{"emissionRate", real(-5)}}, 1, "unusable emissionRate"},
        {"no lifespan to derive from",
         {{"emissionRate", ""}, {"particleLifespan", real(0)}},
         0,
         "none emitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts capturing before the file is loaded, since the warnings are logged while it is
        // read.
        LogCapture log;
        ParticleSystem* system = make(c.changes);
        if (!system)
            continue;
        EXPECT_FLOAT_EQ(system->getConfig().emissionRate, c.rate);
        if (c.warning) {
            EXPECT_EQ(log.count(c.warning), 1);
            // With the line above, this means the expected warning and no other.
            EXPECT_EQ(log.lines().size(), 1u);
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
    }
}

TEST_F(ParticlesTest, CountsRatesAndSizesStayWithinTheirLimits) {
    // Numbers as a damaged or hostile file may write them.
    auto raw = [](const char* number) { return std::string("<real>") + number + "</real>"; };
    struct Case {
        const char* name;
        Keys changes;
        std::function<void(const EmitterConfig&)> check;
        const char* warning;
    };
    // Two kinds of excess are told apart. 1e30 fits in a float and is capped at the limit, while
    // 1e300 does not fit, so a size or speed written that way is dropped and reads as 0. The count
    // differs: even 1e300 is capped, here at 20000, and a negative count becomes 0.
    const std::vector<Case> cases = {
        {"a count past any integer",
         {{"maxParticles", raw("1e300")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.maxParticles, EmitterConfig::kParticleLimit); },
         "maxParticles 1e+300 capped at 20000"},
        {"a count far below zero",
         {{"maxParticles", raw("-1e300")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.maxParticles, 0); },
         "negative maxParticles"},
        {"a rate past the limit",
         {{"emissionRate", raw("1e30")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.emissionRate, EmitterConfig::kMaxEmissionRate); },
         "emissionRate 1e+30 capped at 1e+06"},
        {"a rate derived from a lifespan next to nothing",
         {{"emissionRate", ""}, {"particleLifespan", raw("1e-30")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.emissionRate, EmitterConfig::kMaxEmissionRate); },
         "capped at 1e+06"},
        {"sizes past the limit",
         {{"startParticleSize", raw("1e30")},
          {"finishParticleSize", raw("-1e30")},
          {"startParticleSizeVariance", raw("1e6")}},
         [](const EmitterConfig& c) {
             EXPECT_EQ(c.startSize, EmitterConfig::kMaxParticleSize);
             // A finish size may be negative, so the limit applies on both sides of zero.
             EXPECT_EQ(c.finishSize, -EmitterConfig::kMaxParticleSize);
             EXPECT_EQ(c.startSizeVariance, EmitterConfig::kMaxParticleSize);
         },
         "startParticleSize 1e+30 capped at 4096"},
        {"a size no float can hold",
         {{"startParticleSize", raw("1e300")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.startSize, 0.0f); },
         "startParticleSize 1e+300 is out of range, ignored"},
        {"any number no float can hold",
         {{"speed", raw("-1e300")}},
         [](const EmitterConfig& c) { EXPECT_EQ(c.speed, 0.0f); },
         "speed -1e+300 is out of range, ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ParticleSystem* system = make(c.changes);
        if (!system)
            continue;
        c.check(system->getConfig());
        // One line per file, even for the row where three sizes are over the limit at once.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.warning), 1) << log.lines()[0];

        // And it runs and draws: every quad within the size limit.
        run(system, 0.5f);
        RecordingRenderer renderer;
        // Drawing starts from the scene, as a real frame would, so the system's place in the tree
        // is included in each transform.
        system->getScene()->visit(&renderer, AffineTransform::identity());
        for (const DrawCall& call : renderer.calls)
            EXPECT_LE(call.size.width, EmitterConfig::kMaxParticleSize);
    }

    // A description made in code is held to the same limits.
    EmitterConfig config;
    config.maxParticles = 10;
    // Infinity is beyond the limit like any other large number, so it ends up at the greatest
    // rate.
    config.emissionRate = std::numeric_limits<float>::infinity();
    config.startSize = 1e30f;
    config.finishSize = EmitterConfig::kSameAsStart;
    // A null texture is accepted: the system is made and simply has no picture.
    ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getConfig().emissionRate, EmitterConfig::kMaxEmissionRate);
    EXPECT_EQ(system->getConfig().startSize, EmitterConfig::kMaxParticleSize);
    // The marker is not an actual size and has to pass through the limits unchanged, or the finish
    // size would stop following the start size.
    EXPECT_EQ(system->getConfig().finishSize, EmitterConfig::kSameAsStart);
}

TEST_F(ParticlesTest, APictureNamedOutsideThePackageIsRefusedWithOneLine) {
    writeFile(dir_ / "sub/pic.png", "picture");
    // Makes relative names such as "sub/e.plist" resolve inside the temporary folder, which plays
    // the part of the package here.
    FileUtils::getInstance()->setResourceRoot(dir_.path());
    struct Case {
        const char* file;     // the emitter, absolute when it starts with "/"
        const char* picture;  // as the file names it
        const char* loaded;   // the picture loaded, relative to the folder; null: refused
    };
    const std::string absolute = dir_ / "dot.png";
    // For an emitter named relative to the package, ".." may climb as far as the package's top.
    // From sub, "../dot.png" stays inside and "../../dot.png" leaves. "a/../../../dot.png" goes
    // down one and up three, so it leaves too. For an emitter with an absolute path the border is
    // its own folder, so there even "../dot.png" is refused.
    const Case cases[] = {
        {"sub/e.plist", "pic.png", "sub/pic.png"},
        {"sub/e.plist", "../dot.png", "dot.png"},  // still inside the package
        {"sub/e.plist", "./../sub/pic.png", "sub/pic.png"},
        {"sub/e.plist", "../../dot.png", nullptr},
        {"sub/e.plist", "a/../../../dot.png", nullptr},
        {"sub/e.plist", absolute.c_str(), nullptr},
        {"/sub/e.plist", "pic.png", "sub/pic.png"},
        {"/sub/e.plist", "../dot.png", nullptr},  // out of its own folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " names " + c.picture);
        // The leading slash in the table only marks the row as absolute. It is skipped, and the
        // real path is built from the temporary folder.
        std::string file = c.file[0] == '/' ? dir_ / (c.file + 1) : std::string(c.file);
        writeFile(dir_ / "sub/e.plist", plist([&] {
                      Keys keys = baseKeys();
                      keys["textureFileName"] = text(c.picture);
                      return keys;
                  }()));
        EmitterCache::getInstance().clear();  // the file changed under the same name
        LogCapture log;
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << "a refused picture still leaves a working system";
        if (c.loaded) {
            ASSERT_NE(system->getTexture(), nullptr);
            EXPECT_TRUE(log.lines().empty());
            std::string found =
                FileUtils::getInstance()->fullPathForFilename(system->getTexture()->getPath());
            // Both paths are reduced to one form first, since the loaded one may still contain
            // ".." or pass through a symbolic link.
            EXPECT_EQ(std::filesystem::weakly_canonical(found),
                      std::filesystem::weakly_canonical(dir_ / c.loaded));
        } else {
            EXPECT_EQ(system->getTexture(), nullptr);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.count("refused"), 1) << log.lines()[0];
            // The line must quote the picture as the file wrote it, so that the faulty entry can
            // be found.
            EXPECT_EQ(log.count(c.picture), 1) << log.lines()[0];
        }
        // The next row has to load its picture afresh rather than be handed one kept from this
        // row.
        TextureCache::getInstance().removeAllTextures();
    }
}

TEST_F(ParticlesTest, UnusableFilesGiveNoSystemAndOneLogLine) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "not found"},
        {"empty", "", "not XML"},
        {"not XML", "maxParticles = 10", "not XML"},
        {"cut short", "<plist><dict><key>maxParticles</key><integer>1", "not XML"},
        {"no plist", "<dict><key>maxParticles</key><integer>1</integer></dict>", "no <plist>"},
        {"array root", "<plist><array><integer>1</integer></array></plist>", "no <dict>"},
        {"not an emitter", "<plist><dict><key>name</key><string>x</string></dict></plist>",
         "not an emitter"},
        {"count is not a number",
         "<plist><dict><key>maxParticles</key><string>many</string></dict></plist>",
         "not an emitter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a file name of its own, so no result cached for an earlier row can answer
        // for it.
        std::string path = dir_ / (std::string(c.name) + ".plist");
        if (c.contents)
            writeFile(path, c.contents);
        LogCapture log;
        // The counter runs on through the whole process, so tests compare differences and not
        // totals.
        size_t parses = EmitterCache::getInstance().getParseCount();
        // Asked for again and again, as fireworks are: said once, read once.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ParticleSystem::create(path), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 looks at the start alone, so this asks whether the line begins
        // with that text.
        EXPECT_EQ(log.lines()[0].rfind("cannot load particle file: " + path + ": ", 0), 0u)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        // At most one, not exactly one: a file that cannot be found may never get as far as the
        // parser. What matters is that a failure is remembered and not tried again.
        EXPECT_LE(EmitterCache::getInstance().getParseCount() - parses, 1u);
    }
    // An empty name is refused as well, again with one line.
    LogCapture log;
    EXPECT_EQ(ParticleSystem::create(""), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ParticlesTest, AMissingPictureIsLoggedOnceAndTheSystemStillRuns) {
    LogCapture log;
    std::string file = writeEmitter({{"textureFileName", text("gone.png")}});
    ParticleSystem* first = ParticleSystem::create(file);
    ParticleSystem* second = ParticleSystem::create(file);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTexture(), nullptr);
    // Two systems ask for the same absent picture, yet it is reported once.
    EXPECT_EQ(log.count("gone.png"), 1);
    EXPECT_EQ(log.lines().size(), 1u);

    run(first, 3);
    // The base rate of one a second gives particles at 1, 2 and 3 s. They live 100 s, so none has
    // died.
    EXPECT_EQ(first->getParticleCount(), 3);
    RecordingRenderer renderer;
    first->getScene()->visit(&renderer, AffineTransform::identity());
    // The particles exist but have no picture to draw, so the renderer is never called.
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(ParticlesTest, AFileWithoutAPictureSaysSo) {
    LogCapture log;
    ParticleSystem* system = make({{"textureFileName", ""}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(log.count("names no picture"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ParticlesTest, AFileIsReadAndParsedOnceForManyEffects) {
    EmitterCache& cache = EmitterCache::getInstance();
    std::string file = writeEmitter({{"maxParticles", integer(30)}});
    // Read after writeEmitter, which empties the cache, so the first create below has to parse.
    size_t before = cache.getParseCount();
    // Counted references: the systems other than the first never join a scene and would be freed
    // by the frames run below.
    std::vector<RefPtr<ParticleSystem>> smokes;
    for (int i = 0; i < 5; ++i)
        smokes.emplace_back(ParticleSystem::create(file));
    EXPECT_EQ(cache.getParseCount() - before, 1u);
    for (const auto& smoke : smokes) {
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->getTotalParticles(), 30);
        // The same texture object, not merely an equal one, so five systems cost one picture.
        EXPECT_EQ(smoke->getTexture(), smokes[0]->getTexture());
    }
    // They share the description, not their particles.
    run(smokes[0].get(), 2.0f);
    EXPECT_EQ(smokes[0]->getParticleCount(), 2);
    // The second system is in no scene, so it gets no updates and emits nothing.
    EXPECT_EQ(smokes[1]->getParticleCount(), 0);

    // Another file is parsed on its own, once.
    Keys keys = baseKeys();
    keys["maxParticles"] = integer(7);
    // Written directly and not through writeEmitter, which would clear the cache and spoil the
    // count.
    writeFile(dir_ / "other.plist", plist(keys));
    ParticleSystem* other = ParticleSystem::create(dir_ / "other.plist");
    ParticleSystem::create(dir_ / "other.plist");
    EXPECT_EQ(cache.getParseCount() - before, 2u);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTotalParticles(), 7);
}

// --- emission ---------------------------------------------------------------

TEST_F(ParticlesTest, EmitsAtItsRateInSimulatedTime) {
    struct Case {
        const char* name;
        float rate;
        std::vector<float> steps;
        int expected;
    };
    // Turns come at whole multiples of 1 / rate, the first after one full interval. The uneven
    // steps add up to 1.486 s, which at 10 a second is 14.86, so 14 turns have passed. A single
    // frame of 1.25 s catches up on all 125. At 4 a second the first turn is due at 0.25 s, so 0.2
    // s gives none.
    const std::vector<Case> cases = {
        {"steady frames", 30, std::vector<float>(60, 1.0f / 60.0f), 30},
        {"uneven frames", 10, {0.05f, 0.37f, 0.016f, 0.5f, 0.25f, 0.3f}, 14},
        {"one long frame", 100, {1.25f}, 125},
        {"nothing before the first turn", 4, {0.2f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the system, because the frame inside freshScene would free an autoreleased
        // system that has no owner yet.
        Scene* scene = freshScene();
        ParticleSystem* system =
            make({{"emissionRate", real(c.rate)}, {"maxParticles", integer(500)}});
        if (!system)
            continue;
        scene->addChild(system);
        for (float dt : c.steps)
            frame(dt);
        EXPECT_EQ(system->getParticleCount(), c.expected);
        EXPECT_TRUE(system->isActive());
    }
}

TEST_F(ParticlesTest, ABurstEmitsWithinItsDurationThenStops) {
    // The smoke's numbers: 90 a second for 0.35 s is 31 particles.
    ParticleSystem* system = make({{"emissionRate", real(90)}, {"duration", real(0.35)}});
    // 0.3 s is still inside the burst, and the next 0.1 s carries it past the end at 0.35 s.
    run(system, 0.3f);
    EXPECT_TRUE(system->isActive());
    advance(0.1f);
    EXPECT_FALSE(system->isActive());
    // 90 * 0.35 is 31.5, and the half turn does not count. The frame that crosses the end must
    // emit only up to 0.35 s, not for its full length.
    EXPECT_EQ(system->getParticleCount(), 31);
    advance(1);
    EXPECT_EQ(system->getParticleCount(), 31);
}

TEST_F(ParticlesTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* system = make({{"emissionRate", real(1000)},
                                   {"maxParticles", integer(7)},
                                   {"particleLifespan", real(0.5)}});
    // At 1000 a second the first frame alone has about 16 turns for 7 places, so the system is
    // full at once.
    run(system, 0.25f);
    EXPECT_EQ(system->getParticleCount(), 7);
    // The first ones die at 0.5 s; the free places fill again at once, with
    // no burst of saved-up turns.
    for (int i = 0; i < 60; ++i) {
        // Checked after each frame over a full second, which spans more than one lifespan, so the
        // limit is also tested at the moments when places become free.
        advance(1.0f / 60.0f);
        EXPECT_LE(system->getParticleCount(), 7);
    }
    EXPECT_EQ(system->getParticleCount(), 7);
}

TEST_F(ParticlesTest, TurnsMissedWhileFullAreNotMadeUpLater) {
    // Turns every 0.5 s; the one place is taken from 0.5 s to 1.7 s, so the
    // turns at 1.0 and 1.5 s pass and the next particle comes at 2.0 s.
    ParticleSystem* system = make(
        {{"emissionRate", real(2)}, {"maxParticles", integer(1)}, {"particleLifespan", real(1.2)}});
    run(system, 0.6f);
    EXPECT_EQ(system->getParticleCount(), 1);
    advance(1.3f);  // 1.9 s
    // Empty at 1.9 s although the place has been free since 1.7 s. Had the turns at 1.0 and 1.5 s
    // been saved, a new particle would already be here.
    EXPECT_EQ(system->getParticleCount(), 0);
    advance(0.2f);
    EXPECT_EQ(system->getParticleCount(), 1);
}

TEST_F(ParticlesTest, StopAndReset) {
    ParticleSystem* system = make({{"emissionRate", real(10)}, {"particleLifespan", real(0.5)}});
    run(system, 1);
    // Ten a second living half a second each: those born in the last 0.5 s remain, which makes 5.
    EXPECT_EQ(system->getParticleCount(), 5);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    advance(0.25f);
    // Stopping ends emission and nothing more. Particles already out live to their own end, so the
    // count falls gradually instead of dropping to 0.
    EXPECT_LT(system->getParticleCount(), 5);
    advance(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    advance(0.3f);
    // A reset system counts its turns from zero again, so 0.3 s at 10 a second gives 3.
    EXPECT_EQ(system->getParticleCount(), 3);
}

TEST_F(ParticlesTest, ASeededRunRepeats) {
    // The start angle, speed and size vary widely, so each particle depends on several random
    // draws and a difference between two runs would show.
    Keys keys = {{"emissionRate", real(50)},
                 {"angleVariance", real(180)},
                 {"speed", real(100)},
                 {"speedVariance", real(50)},
                 {"startParticleSizeVariance", real(5)}};
    // Flattens position and size into one list, so two systems can be compared in a single step,
    // particle by particle.
    auto positions = [&](ParticleSystem* system) {
        std::vector<float> out;
        for (int i = 0; i < system->getParticleCount(); ++i) {
            out.push_back(system->getParticles()[i].position.x);
            out.push_back(system->getParticles()[i].size);
        }
        return out;
    };
    Scene* scene = freshScene();
    ParticleSystem* a = make(keys);
    ParticleSystem* b = make(keys);
    ParticleSystem* c = make(keys);
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    // The three share a scene and so get the same frame steps. What differs between them is the
    // seed.
    for (ParticleSystem* s : {a, b, c})
        scene->addChild(s);
    advance(0.5f);
    ASSERT_EQ(a->getParticleCount(), 25);
    // Exact equality of floats is right here: the same seed and the same steps repeat the same
    // arithmetic.
    EXPECT_EQ(positions(a), positions(b));
    // Systems made one after another do not look alike.
    EXPECT_NE(positions(a), positions(c));
}

// --- motion and looks ---------------------------------------------------------

struct MotionCase {
    const char* name;
    Keys changes;
    // Where the particle should be at a given age, relative to an emitter at the origin, as a
    // closed formula.
    std::function<Point(float age)> position;
    // Wider where something accelerates, since movement is worked out frame by frame. At 100 units
    // per second squared, simple 1/60 s steps are off by about 100 / 120 = 0.83 after one second,
    // within the 1.5 allowed.
    float tolerance;
};

TEST_F(ParticlesTest, ParticlesMoveAsTheirModeSays) {
    // One particle, emitted at once (rate 1000, max 1), followed for a while.
    const std::vector<MotionCase> cases = {
        {"straight at its speed",
         {{"speed", real(120)}, {"angle", real(0)}},
         [](float t) { return Point(120 * t, 0); },
         0.05f},
        {"angles count anticlockwise from +x",
         {{"speed", real(50)}, {"angle", real(90)}},
         [](float t) { return Point(0, 50 * t); },
         0.05f},
        {"falls under gravity",
         {{"gravityy", real(-100)}},
         [](float t) { return Point(0, -50 * t * t); },
         1.5f},
        {"thrown sideways and falling",
         {{"speed", real(100)},
          {"angle", real(0)},
          {"gravityx", real(10)},
          {"gravityy", real(-100)}},
         [](float t) { return Point(100 * t + 5 * t * t, -50 * t * t); },
         1.5f},
        {"pushed outwards",
         {{"speed", real(10)}, {"angle", real(0)}, {"radialAcceleration", real(20)}},
         [](float t) { return Point(10 * t + 10 * t * t, 0); },
         0.5f},
        {"turned anticlockwise, slightly",
         {{"speed", real(100)}, {"angle", real(0)}, {"tangentialAcceleration", real(20)}},
         [](float t) { return Point(100 * t, 10 * t * t); },
         1.0f},
        {"radial: from the outer radius to the inner one while circling",
         {{"emitterType", integer(1)},
          {"maxRadius", real(100)},
          {"minRadius", real(0)},
          {"particleLifespan", real(2)},
          {"angle", real(0)},
          {"rotatePerSecond", real(90)}},
         [](float t) {
             // From 100 down to 0 over the 2 s lifespan is 50 a second, so at one second the
             // particle is 50 from the centre.
             float radius = 100 - 50 * t;
             // 90 degrees a second in radians. After one second the particle is a quarter turn
             // round and lies straight above the centre.
             float angle = t * 90 * 3.14159265f / 180;
             return Point(radius * std::cos(angle), radius * std::sin(angle));
         },
         0.05f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Keys changes = c.changes;
        // emplace leaves a value the row has set itself, as the radial row does with its 2 s
        // lifespan. maxParticles is assigned instead, so it is 1 for each row.
        changes.emplace("emissionRate", real(1000));
        changes["maxParticles"] = integer(1);
        changes.emplace("particleLifespan", real(10));
        ParticleSystem* system = make(changes);
        if (!system)
            continue;
        run(system, 1);
        ASSERT_EQ(system->getParticleCount(), 1);
        const auto& p = system->getParticles()[0];
        // The age is taken from the particle because it is born slightly after the system starts,
        // at its first turn. Using the system's own time would add that delay to the error.
        float age = system->getConfig().lifespan - p.timeToLive;
        // Guards the formula's input: an age far from one second would mean a late birth or a
        // replaced particle, and the position check would then prove little.
        EXPECT_NEAR(age, 1, 1.0f / 60.0f);
        Point expected = c.position(age);
        EXPECT_NEAR(p.position.x, expected.x, c.tolerance);
        EXPECT_NEAR(p.position.y, expected.y, c.tolerance);
    }
}

TEST_F(ParticlesTest, ColourAndSizeGoFromStartToFinish) {
    struct Case {
        const char* name;
        Keys changes;
        ColorF color;
        float size;
    };
    // The base is white at both ends. Removing green and blue from the start leaves opaque red,
    // and removing red, green and alpha from the finish leaves transparent blue.
    Keys redToBlue = {{"startColorGreen", real(0)},  {"startColorBlue", real(0)},
                      {"finishColorRed", real(0)},   {"finishColorGreen", real(0)},
                      {"finishColorAlpha", real(0)}, {"finishParticleSize", real(30)}};
    Keys keepSize = redToBlue;
    // A negative number in the file means the same as a missing finish size, so the size stays at
    // 10 while the colours still change.
    keepSize["finishParticleSize"] = real(-1);
    const std::vector<Case> cases = {
        {"halfway", redToBlue, {0.5f, 0, 0.5f, 0.5f}, 20},
        {"finish size -1 keeps the start size", keepSize, {0.5f, 0, 0.5f, 0.5f}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys changes = c.changes;
        changes["emissionRate"] = real(1000);
        changes["maxParticles"] = integer(1);
        // With a lifespan of 2 s, one second of running puts the particle halfway. Red falls from
        // 1 to 0.5 and the size goes from 10 towards 30 and reaches 20.
        changes["particleLifespan"] = real(2);
        ParticleSystem* system = make(changes);
        if (!system)
            continue;
        run(system, 1);  // emitted in the first frame, so one second old
        ASSERT_EQ(system->getParticleCount(), 1);
        const auto& p = system->getParticles()[0];
        EXPECT_NEAR(p.color.r, c.color.r, 0.01f);
        EXPECT_NEAR(p.color.g, c.color.g, 0.01f);
        EXPECT_NEAR(p.color.b, c.color.b, 0.01f);
        EXPECT_NEAR(p.color.a, c.color.a, 0.01f);
        // One frame of growth is 20 / 120 = 0.17, more than the 0.1 allowed, so the particle must
        // already age in the frame that emits it.
        EXPECT_NEAR(p.size, c.size, 0.1f);
    }
}

TEST_F(ParticlesTest, EachParticleIsOneRotatedTintedQuad) {
    ParticleSystem* system = make({{"emissionRate", real(1000)},
                                   {"maxParticles", integer(1)},
                                   {"rotationStart", real(90)},
                                   {"rotationEnd", real(90)},
                                   {"startColorGreen", real(0.5)},
                                   {"finishColorGreen", real(0.5)},
                                   {"blendFuncDestination", integer(1)}});
    system->setPosition(100, 200);
    system->setOpacity(128);
    // One frame is enough: at 1000 a second the first turn comes after a thousandth of a second.
    run(system, 1.0f / 60.0f);
    RecordingRenderer renderer;
    system->getScene()->visit(&renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    const DrawCall& call = renderer.calls[0];
    EXPECT_EQ(call.texture, system->getTexture());
    EXPECT_EQ(call.size, Size(10, 10));
    EXPECT_EQ(call.blend, BlendMode::Additive);
    EXPECT_EQ(call.color.r, 255);
    // Green 0.5 of 255 rounds to 128. The system's opacity reaches the alpha alone, so red stays
    // at 255 and is not darkened by it.
    EXPECT_EQ(call.color.g, 128);
    EXPECT_EQ(call.color.a, 128);
    // Centred on the particle; a quarter turn clockwise takes the quad's
    // bottom-left corner to the top-left.
    Point centre = call.transform.apply(Point(5, 5));
    Point corner = call.transform.apply(Point(0, 0));
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 200, 1e-3);
    EXPECT_NEAR(corner.x, 95, 1e-3);
    // From the centre the corner lies at (-5, -5). A clockwise quarter turn makes that (-5, 5),
    // and adding (100, 200) gives (95, 205).
    EXPECT_NEAR(corner.y, 205, 1e-3);
}

TEST_F(ParticlesTest, FreeParticlesStayWhereTheyWereEmittedGroupedOnesFollow) {
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        // The tool moves from x 100 to 150 after the particle is born. A free particle is drawn
        // where it was born, a grouped one where the tool is now.
        float drawnX;
    };
    const std::vector<Case> cases = {
        {"free", ParticleSystem::PositionType::Free, 100},
        {"grouped", ParticleSystem::PositionType::Grouped, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system rides on a tool that moves after the particle left.
        Scene* scene = freshScene();
        Node* tool = Node::create();
        tool->setPosition(100, 200);
        ParticleSystem* system = make({{"emissionRate", real(1000)}, {"maxParticles", integer(1)}});
        // Set before the first frame, so the particle is emitted under the type being tested.
        system->setPositionType(c.type);
        tool->addChild(system);
        scene->addChild(tool);
        advance(1.0f / 60.0f);
        tool->setPosition(150, 200);
        // With one place and a long life, this frame cannot replace the particle. The one drawn
        // below is the one born at x 100.
        advance(1.0f / 60.0f);
        RecordingRenderer renderer;
        tool->getScene()->visit(&renderer, AffineTransform::identity());
        ASSERT_EQ(renderer.calls.size(), 1u);
        // (5, 5) is the middle of the 10-unit quad, so the result is the particle's own position.
        Point centre = renderer.calls[0].transform.apply(Point(5, 5));
        EXPECT_NEAR(centre.x, c.drawnX, 1e-3);
        EXPECT_NEAR(centre.y, 200, 1e-3);
    }
}

TEST_F(ParticlesTest, InvisibleParticlesAreNotDrawn) {
    ParticleSystem* system = make(
        {{"emissionRate", real(10)}, {"startColorAlpha", real(0)}, {"finishColorAlpha", real(0)}});
    run(system, 1);
    // Makes sure there are particles, so the empty list below means they were skipped in drawing
    // and not that none existed.
    ASSERT_EQ(system->getParticleCount(), 10);
    RecordingRenderer renderer;
    system->getScene()->visit(&renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
}

// --- finishing ----------------------------------------------------------------

TEST_F(ParticlesTest, AutoRemoveOnFinish) {
    struct Case {
        const char* name;
        Keys changes;
        bool autoRemove;
        bool removed;
        float lastDeath;  // when the last particle dies
    };
    // At 50 a second, 0.1 s gives 5 particles. The last is born at 0.1 s and lives 0.2 s, which is
    // where the 0.3 s in the table comes from. The silent one has nobody to wait for and ends with
    // its duration.
    Keys burst = {
        {"emissionRate", real(50)}, {"duration", real(0.1)}, {"particleLifespan", real(0.2)}};
    Keys silent = burst;
    silent["emissionRate"] = real(0);
    Keys forever = burst;
    forever["duration"] = real(-1);
    const std::vector<Case> cases = {
        {"finished burst goes", burst, true, true, 0.3f},
        {"a burst that emitted nothing goes at its end", silent, true, true, 0.1f},
        {"kept without auto-remove", burst, false, false, 0.3f},
        {"an endless system stays", forever, true, false, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        // Counted after freshScene, whose frame has let go of the previous row's scene, and before
        // the system and its picture exist.
        int64_t liveBefore = Ref::getLiveCount();
        ParticleSystem* system = make(c.changes);
        if (!system)
            continue;
        system->setAutoRemoveOnFinish(c.autoRemove);
        scene->addChild(system);
        // Looks 0.05 s before the expected end and, after the next step, 0.05 s past it. Three
        // frames on either side leave room for rounding to whole frames.
        advance(c.lastDeath - 0.05f);
        EXPECT_EQ(scene->getChildrenCount(), 1u) << "removed too early";
        advance(0.1f);
        EXPECT_EQ(scene->getChildrenCount(), c.removed ? 0u : 1u);
        if (c.removed) {
            // Nothing else held it or its picture: both are gone once the
            // cache lets go of the pictures nobody uses.
            TextureCache::getInstance().removeUnusedTextures();
            // Back at the starting count, so removal from the scene really freed the system and
            // left no reference behind.
            EXPECT_EQ(Ref::getLiveCount(), liveBefore);
        }
    }
}

// --- the game's own effects ---------------------------------------------------

#ifdef BRASSLO_PACKAGE_DIR
TEST_F(ParticlesTest, TheGameEffectsLoadAndPlay) {
    const std::string package = BRASSLO_PACKAGE_DIR;
    // One known file stands for the whole package. Where it is absent the test is skipped, so a
    // machine without the assets still passes.
    if (!std::filesystem::exists(package + "/UI/water.plist"))
        GTEST_SKIP() << "no asset package at " << package;
    // Lets the table use names relative to the package, the form in which the pictures named by
    // the files are resolved too.
    FileUtils::getInstance()->setResourceRoot(package);
    struct Case {
        const char* file;
        bool burst;
    };
    const std::vector<Case> cases = {
        {"UI/home/smoke.plist", true}, {"UI/waterEffect.plist", true}, {"UI/fire.plist", true},
        {"UI/water.plist", false},     {"UI/powder.plist", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Scene* scene = freshScene();
        LogCapture log;
        ParticleSystem* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_NE(system->getTexture(), nullptr);
        const EmitterConfig& config = system->getConfig();
        EXPECT_GT(config.emissionRate, 0);
        EXPECT_GT(config.maxParticles, 0);
        // Compares two truth values: the duration must be endless exactly when the table does not
        // call the effect a burst.
        EXPECT_EQ(config.duration == EmitterConfig::kForever, !c.burst);
        system->setAutoRemoveOnFinish(true);
        scene->addChild(system);
        advance(0.1f);
        EXPECT_GT(system->getParticleCount(), 0);
        advance(3);
        // A finished burst has been removed and freed by now, so system and config, which refers
        // into it, may be read only in the other branch.
        if (c.burst) {
            EXPECT_EQ(scene->getChildrenCount(), 0u) << "a burst should be over in 3 s";
        } else {
            ASSERT_EQ(scene->getChildrenCount(), 1u);
            EXPECT_GT(system->getParticleCount(), 0);
            EXPECT_LE(system->getParticleCount(), config.maxParticles);
        }
    }
}
#endif

}  // namespace
}  // namespace engine::testing
