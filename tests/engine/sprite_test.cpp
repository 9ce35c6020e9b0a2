/*
 * Checks sprites, the textures they share and frame animations without real picture files or a
 * screen. Paths go from a sprite to the TextureCache and on to a fake loader that knows four
 * sizes, and draw calls end in a recording renderer that tests put into the Director for one
 * scene. The fixture installs a new loader for each test and, once the base teardown has run,
 * checks that no texture is left and that loads equal unloads. It also gathers log lines, since
 * several tests count how often a failure is logged.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

// "Loads" the pictures of a table of sizes; counts what it hands out.
class FakeLoader : public TextureLoader {
  public:
    // Counts the request before looking it up, so failed tries show in asked but not in loads. On
    // failure the output arguments are left untouched.
    bool load(const std::string& path, Size& pixelSize, void*& handle) override {
        ++asked[path];
        auto it = sizes.find(path);
        if (it == sizes.end())
            return false;
        pixelSize = it->second;
        handle = &sizes;  // any non-null handle
        ++loads;
        return true;
    }
    void unload(void* handle) override {
        // The address of this loader's own table serves as the handle, so a handle from anywhere
        // else is noticed here.
        EXPECT_EQ(handle, &sizes);
        ++unloads;
    }

    std::map<std::string, Size> sizes = {{"still.png", Size(10, 10)},
                                         {"f1.png", Size(20, 30)},
                                         {"f2.png", Size(40, 50)},
                                         {"f3.png", Size(60, 70)}};
    std::map<std::string, int> asked;
    int loads = 0;
    int unloads = 0;
};

class SpriteTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::getInstance().setLoader(loader_);
        sinkId_ = addLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // Runs first so that whatever the test left alive is gone before textures are counted. The
        // fake loader stays installed until the end because unloads go through it.
        EngineTest::TearDown();
        // The sink's callback captures this, so it must be removed before the fixture is
        // destroyed.
        removeLogSink(sinkId_);
        EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u) << "textures outlived users";
        EXPECT_EQ(loader_->loads, loader_->unloads);
        TextureCache::getInstance().setLoader(nullptr);
    }

    // Gives "none" for a sprite without a texture, so tests can compare plain strings.
    static std::string pathOf(const Sprite* sprite) {
        return sprite->getTexture() ? sprite->getTexture()->getPath() : "none";
    }

    std::shared_ptr<FakeLoader> loader_ = std::make_shared<FakeLoader>();
    std::vector<std::string> logLines_;
    int sinkId_ = 0;
};

TEST_F(SpriteTest, TexturesAreSharedWhileUsedAndFreedWhenNot) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* texture = cache.getTextureForFile("f1.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize(), Size(20, 30));
    EXPECT_EQ(cache.getTextureForFile("f1.png"), texture);
    // Neither sprite is in a scene, so these references are what keeps them alive across frame().
    // One comes by path and the other by texture, and both must end up with the same object.
    RefPtr<Sprite> a = Sprite::create("f1.png");
    RefPtr<Sprite> b = Sprite::createWithTexture(texture);
    frame(0.016f);
    EXPECT_EQ(a->getTexture(), texture);
    EXPECT_EQ(loader_->loads, 1);

    // The switch loads f2.png, and a is then destroyed. That leaves f2.png without a user and
    // f1.png with b, so the first sweep below frees exactly one texture and the second, after b is
    // gone, frees the other.
    a->setTexture("f2.png");
    a.reset();
    frame(0.016f);
    EXPECT_EQ(cache.getTextureIfLoaded("f1.png"), texture) << "b still shows it";
    EXPECT_NE(cache.getTextureIfLoaded("f2.png"), nullptr) << "the cache keeps it until asked";
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureIfLoaded("f2.png"), nullptr);
    b.reset();
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureIfLoaded("f1.png"), nullptr);
    EXPECT_EQ(loader_->unloads, 2);
}

TEST_F(SpriteTest, AMissingPictureGivesNullAndIsLoggedOnce) {
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForFile(""), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    Sprite* sprite = Sprite::create("still.png");
    EXPECT_FALSE(sprite->setTexture("missing.png"));
    EXPECT_EQ(pathOf(sprite), "still.png") << "a failed swap keeps the picture";
    EXPECT_EQ(std::count(logLines_.begin(), logLines_.end(), "cannot load picture: missing.png"),
              1);
    // The name was asked for three times above, by two creates and one swap, but just the first
    // request reached the loader.
    EXPECT_EQ(loader_->asked["missing.png"], 1) << "a failed picture is not read again";

    TextureCache::getInstance().setLoader(nullptr);
    EXPECT_EQ(Sprite::create("f1.png"), nullptr) << "without a backend nothing loads";
    // Put back before teardown, which compares this loader's loads and unloads.
    TextureCache::getInstance().setLoader(loader_);
}

TEST_F(SpriteTest, ASpriteIsCentredAndTakesTheSizeOfItsPicture) {
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getTexture(), nullptr);
    // A size set by hand survives a null texture, while a real picture replaces it.
    empty->setContentSize(Size(93, 79));
    empty->setTexture(nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(93, 79));
    ASSERT_TRUE(empty->setTexture("f2.png"));
    EXPECT_EQ(empty->getContentSize(), Size(40, 50));
    // The sprite is at the origin with its anchor in the middle, so the box starts at -40/2 = -20
    // and -50/2 = -25.
    EXPECT_EQ(empty->getBoundingBox(), Rect(-20, -25, 40, 50));
}

// Records what the scene asks to draw.
class RecordingRenderer : public Renderer {
  public:
    // Does nothing, so the recorded calls are texture draws alone.
    void fillRect(const AffineTransform&, const Size&, const Color4B&) override {}
    void drawTexture(const AffineTransform& transform, Texture* texture, const Rect& source,
                     const Size& size, const Color4B& color, BlendMode) override {
        calls.push_back({transform, texture, source, size, color});
    }
    struct Call {
        AffineTransform transform;
        // A plain pointer that keeps nothing alive: compare it while the sprite still holds its
        // texture.
        Texture* texture;
        Rect source;
        Size size;
        Color4B color;
    };
    std::vector<Call> calls;
};

TEST_F(SpriteTest, ASpriteDrawsItsWholePictureWithItsTintAndCascadedOpacity) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    // Opacity is passed down to children: an opaque sprite under this parent is drawn with 255 x
    // 128 / 255 = 128.
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* sprite = Sprite::create("f1.png");
    // The 20 x 30 picture is centred here, so its bottom-left corner is at (100 - 10, 100 - 15) =
    // (90, 85), the point the transform is checked with below.
    sprite->setPosition(100, 100);
    sprite->setColor({255, 0, 0});
    parent->addChild(sprite);
    parent->addChild(Sprite::create());  // nothing to draw
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Director::getInstance()->drawScene();
    // The renderer is a local variable, so the Director must let go of it before the test returns.
    Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.texture, sprite->getTexture());
    EXPECT_EQ(call.source, Rect(0, 0, 20, 30));
    EXPECT_EQ(call.size, Size(20, 30));
    EXPECT_EQ(call.color, (Color4B{255, 0, 0, 128}));
    // In the target's pixels: y runs down from the top of the 768-high view.
    EXPECT_EQ(call.transform.apply(Point(0, 0)), Point(90, 768 - 85));
}

// A sprite subclass that must exist whatever the art, as the game's pieces and
// tools do; it counts the touches it is offered.
class Piece : public Sprite {
  public:
    static Piece* create(const std::string& file) {
        auto* piece = new Piece();
        // initWithFileOrEmpty succeeds even when the picture cannot be loaded, so a missing file
        // does not lead to the null return.
        if (!autoreleased(piece, piece->initWithFileOrEmpty(file)))
            return nullptr;
        auto* listener = EventListenerTouchOneByOne::create();
        // The callback holds the piece as a raw pointer and must not run after it is gone.
        // Registering the listener with the piece as its node ties the two together.
        listener->onTouchBegan = [piece](Touch* touch, Event*) {
            // getBoundingBox is in the parent's coordinates, so the touch is converted to the
            // parent's space and not to the piece's own. The piece needs a parent by the time it
            // is touched.
            Point local = piece->getParent()->convertToNodeSpace(touch->getLocation());
            // Adds 1 for a hit and 0 for a miss. The touch is claimed either way, so claims counts
            // hits and not touches offered.
            piece->claims += piece->getBoundingBox().containsPoint(local);
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, piece);
        return piece;
    }
    int claims = 0;
};

TEST_F(SpriteTest, ASubclassFromAMissingPictureIsAWorkingNodeWithoutOne) {
    Scene* scene = runScene();
    Piece* missing = Piece::create("gone.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(missing->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(logLines_, std::vector<std::string>{"cannot load picture: gone.png"});
    EXPECT_NE(Piece::create("gone.png"), nullptr);
    EXPECT_EQ(logLines_.size(), 1u) << "the path is logged once";

    // It lives in the scene like any node: moved, drawn (as nothing), touched.
    missing->setPosition(200, 200);
    scene->addChild(missing);
    missing->runAction(MoveBy::create(0.1f, Point(50, 0)));
    // Ten frames make 0.16 s, longer than the 0.1 s move, so the node has arrived at 200 + 50 =
    // 250.
    frames(10, 0.016f);
    EXPECT_EQ(missing->getPosition(), Point(250, 200));
    RecordingRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Director::getInstance()->drawScene();
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_TRUE(renderer.calls.empty());
    // The piece has no size, so its box is a mere point at (250, 200), and the touch is 2 to the
    // right and 1 above. The end that follows releases finger 1.
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(1, Point(252, 201));
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(1, Point(252, 201));
    EXPECT_EQ(missing->claims, 0) << "a finger beside its point finds nothing to hold";

    // A picture given later takes its size; one that loads at once is shown.
    EXPECT_TRUE(missing->setTexture("f1.png"));
    EXPECT_EQ(missing->getContentSize(), Size(20, 30));
    Piece* present = Piece::create("still.png");
    EXPECT_EQ(pathOf(present), "still.png");
    EXPECT_EQ(present->getContentSize(), Size(10, 10));
}

TEST_F(SpriteTest, AnAnimationShowsEachFrameInTurnAndOptionallyRestoresThePicture) {
    // In the last case the picture is taken away but the size stays 60 x 70, because setting a
    // null texture leaves the size as it was.
    struct Case {
        const char* name;
        const char* original;  // null: an empty sprite
        bool restore;
        const char* atEnd;
        Size sizeAtEnd;
    } cases[] = {
        {"keeps the last frame", "still.png", false, "f3.png", Size(60, 70)},
        {"restores the picture", "still.png", true, "still.png", Size(10, 10)},
        {"restores no picture on an empty sprite", nullptr, true, "none", Size(60, 70)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Sprite* sprite = c.original ? Sprite::create(c.original) : Sprite::create();
        scene->addChild(sprite);
        Animation* animation = Animation::createWithFiles({"f1.png", "f2.png", "f3.png"}, 0.15f);
        animation->setRestoreOriginalFrame(c.restore);
        Animate* animate = Animate::create(animation);
        EXPECT_NEAR(animate->getDuration(), 0.45f, 1e-6f);
        sprite->runAction(animate);
        std::vector<std::string> shown;
        // The clock reads 0.1, 0.2, 0.3 and 0.4, and the picture changes at 0.15 and 0.30, which
        // gives f1, f2, f3, f3. The run lasts 3 x 0.15 = 0.45 s, so the action is still there
        // after the loop.
        for (float dt : {0.1f, 0.1f, 0.1f, 0.1f}) {
            frame(dt);
            shown.push_back(pathOf(sprite));
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f3.png"}));
        EXPECT_EQ(sprite->getContentSize(), Size(60, 70));
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
        // Brings the clock to 0.45, where the action finishes and the original is put back if
        // asked for. The step has to count as the end despite float rounding.
        frame(0.05f);
        EXPECT_EQ(pathOf(sprite), c.atEnd);
        EXPECT_EQ(sprite->getContentSize(), c.sizeAtEnd);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        // Ends the Director and its scene, so that the next case starts with new ones.
        Director::destroyInstance();
    }
}

TEST_F(SpriteTest, ARepeatedAnimationGoesBackToThePictureAtTheEndOfEachRun) {
    Scene* scene = runScene();
    Sprite* lamp = Sprite::create("still.png");
    scene->addChild(lamp);
    Animation* animation = Animation::createWithFiles({"f1.png", "f2.png"}, 0.15f);
    animation->setRestoreOriginalFrame(true);
    lamp->runAction(RepeatForever::create(Animate::create(animation)));
    std::vector<std::string> shown;
    for (float dt : {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}) {
        frame(dt);
        shown.push_back(pathOf(lamp));
    }
    // 0.3 ends a run exactly on a frame; 0.4 and 0.5 are 0.1 and 0.2 into the next.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"f1.png", "f2.png", "still.png", "f1.png", "f2.png"}));
    // Building the reversed action while the forward one runs must not change what the lamp shows.
    Animate* backwards = Animate::create(animation)->reverse();
    EXPECT_EQ(pathOf(lamp), "f2.png");
    // Stopped first, as otherwise two animations would be setting the lamp's picture at once.
    lamp->stopAllActions();
    lamp->runAction(backwards);
    // Reversed, f2.png fills 0 to 0.15 s and f1.png 0.15 to 0.3 s, so 0.1 shows f2.png and 0.2
    // shows f1.png.
    frame(0.1f);
    EXPECT_EQ(pathOf(lamp), "f2.png");
    frame(0.1f);
    EXPECT_EQ(pathOf(lamp), "f1.png");
}

TEST_F(SpriteTest, AnAnimationSurvivesMissingFramesPlainNodesAndRemovalMidway) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create("still.png");
    scene->addChild(sprite);
    // Held by a reference because a second Animate is made from it after several frames have
    // passed.
    RefPtr<Animation> animation =
        Animation::createWithFiles({"f1.png", "gone.png", "f3.png"}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation.get()));
    // The clock stops at 0.15, inside the missing picture's slot from 0.1 to 0.2. The next step,
    // to 0.25, lands in the slot of f3.png.
    frames({0.05f, 0.1f});
    EXPECT_EQ(pathOf(sprite), "f1.png") << "a missing frame keeps the one before";
    frame(0.1f);
    EXPECT_EQ(pathOf(sprite), "f3.png");
    // Taken out at 0.25 of a 0.3 s run. The frame after it passes the point where the run would
    // have ended and restored the picture, which must do no harm.
    sprite->removeFromParent();
    frame(0.1f);

    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(animation.get()));
    // 0.4 s is past the 0.3 s run, so the action ends on a plain node as usual. Two frames go by,
    // yet the message is logged once.
    frames({0.2f, 0.2f});
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(std::count(logLines_.begin(), logLines_.end(),
                         "Animate: the node is not a sprite; nothing to animate"),
              1);
}

}  // namespace
}  // namespace engine::testing
