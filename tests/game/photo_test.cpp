// The souvenir photo drawn and written for real: the victory scene of a
// launched game on SDL's offscreen renderer, pictures of plain colours, and
// the album folder in a private pictures folder. Every photo reported saved
// is read back here; every failure must say so and leave no photo behind.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EmitterFile.h"
#include "RenderTest.h"
#include "SceneTest.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlBackend.h"
#include "engine/render/sdl/SdlImageCodec.h"
#include "engine/ui/Button.h"
#include "jni/ZuFileUtility.h"
#include "jni/utils/PhotoFile.h"
#include "jni/utils/ZuSystemFunction.h"
#include "scenes/VictoryScene.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::testing::near;
using engine::testing::ScopedEnv;

// The five scene colours lie far apart, so a sampled pixel tells which picture is on top even
// after JPEG compression has shifted it a little. The camera button and the dot are white, so
// either of them showing in the photo would fail a check for the sky colour.
constexpr Color4B kSky{20, 40, 160, 255};
constexpr Color4B kCar{220, 30, 30, 255};
constexpr Color4B kChild{30, 200, 60, 255};
constexpr Color4B kModel{240, 220, 40, 255};
constexpr Color4B kClothes{200, 40, 200, 255};
constexpr Color4B kCamera{255, 255, 255, 255};

constexpr const char* kSaved = "Your image was saved to your Camera Roll!";
constexpr const char* kNotSaved =
    "Your image was unable to be saved. Please check your device storage and try again.";

// Writes with the real codec but, as a broken disk or library might, puts
// something else on disk and says it worked.
class LyingCodec : public engine::ImageCodec {
  public:
    enum class Lie { Nothing, Garbage, CutShort, Failure };
    explicit LyingCodec(Lie lie) : lie_(lie) {}
    bool decode(const std::string& path, engine::Image& image) override {
        return real_.decode(path, image);
    }
    bool encode(const engine::Image& image, const std::string& path, bool toRGB,
                int quality) override {
        if (lie_ == Lie::Garbage)
            std::ofstream(path) << "\xff\xd8 not a picture";
        // A real photo that stops half-way, as on a full disk: its header
        // still gives the photo's size.
        if (lie_ == Lie::CutShort && real_.encode(image, path, toRGB, quality))
            fs::resize_file(path, fs::file_size(path) / 2);
        return lie_ != Lie::Failure;
    }

  private:
    Lie lie_;
    engine::sdl::SdlImageCodec real_;
};

// The answers of a file system without hard links or a rename that refuses
// to replace (the FAT of many memory cards).
photofile::NamingCalls withoutLinksOrNoReplace() {
    photofile::NamingCalls calls;
    calls.renameWithoutReplacing = [](const char*, const char*) {
        errno = EINVAL;
        return -1;
    };
    calls.link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
    };
    return calls;
}

// Runs `run(i)` for i from 0 to `count` - 1 in as many processes, started
// together by one closed pipe, and answers how many exited with 0.
int runAtOnce(int count, const std::function<int(int)>& run) {
    int gate[2];
    if (::pipe(gate) != 0)
        return 0;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            ssize_t got = ::read(gate[0], &byte, 1);
            (void)got;
            ::_exit(run(i));
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int succeeded = 0;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    return succeeded;
}

// Directory order is unspecified, so the names are sorted before tests compare them with fixed
// lists. Through the error code a folder that cannot be opened yields an empty list instead of an
// exception; an empty result therefore does not prove that the folder exists.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PhotoTest : public SceneTest {
  public:
    // The scene graph and the pooled objects go before the backend, so that nothing which may hold
    // textures outlives the renderer. Tests that loop do the same after each case, and
    // closeBackend then finds no backend here and returns at once.
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        closeBackend();
        SceneTest::TearDown();
    }

    // The game on a window of `width` x `height` pixels drawn by SDL, in the
    // victory scene with outfit 3, vehicle 1, child 2.
    void enter(int width = 1027, int height = 768) {
        launch(static_cast<float>(width), static_cast<float>(height));
        sdlRenderer = engine::sdl::SdlBackend::createOffscreenRenderer(width, height, &surface);
        ASSERT_NE(sdlRenderer, nullptr);
        backend = std::make_unique<engine::sdl::SdlBackend>(sdlRenderer);
        engine::Director::getInstance()->setRenderer(&backend->getRenderer());
        // Only the photo draws; frames need not.
        engine::Director::getInstance()->setDrawingEnabled(false);
        writeSolid("UI/finish_page/share_bg_ipad.jpg", 1027, 768, kSky);
        writeSolid("UI/finish_page/share_car_1.png", 300, 160, kCar);
        writeSolid("UI/finish_page/share_child_2.png", 120, 200, kChild);
        writeSolid("UI/finish_page/share_model.png", 140, 300, kModel);
        writeSolid("UI/finish_page/share_clothes_3.png", 100, 120, kClothes);
        writeSolid("UI/buttons/camera.png", 88, 88, kCamera);
        writeSolid("UI/dot.png", 8, 8, kCamera);
        writeEmitter(package / "UI/fire.plist");
        gameData.clothes = 3;
        gameData.car = 0;
        gameData.child = 2;
        scene = VictoryScene::create();
        show(scene);
        hostCalls.clear();
        dialogs.clear();
    }
    void writeSolid(const std::string& name, int w, int h, Color4B color) {
        engine::Image* image = engine::Image::create(w, h);
        image->fill(color);
        fs::create_directories((fs::path(package.path()) / name).parent_path());
        ASSERT_TRUE(image->saveToFile(package / name));
    }
    // Ends the game entered, and its album, for a case of a table to enter anew.
    void leave() {
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        closeBackend();
        std::error_code ec;
        fs::remove_all(album(), ec);
    }
    void closeBackend() {
        if (!backend)
            return;
        engine::TextureCache::getInstance().removeAllTextures();
        backend->shutdown();
        backend.reset();
        SDL_DestroyRenderer(sdlRenderer);
        SDL_FreeSurface(surface);
    }

    // This stays tied to picturesDir, even in tests that point BRASSLO_PICTURES_DIR somewhere
    // else.
    fs::path album() const { return fs::path(picturesDir) / "Brasslo"; }
    std::string expectedName() const { return std::to_string(Utils::getCurrentTime()) + ".jpg"; }
    // Presses the camera and answers the photo's name, the time it was taken at.
    std::string takePhoto() {
        engine::Point camera = worldCentreOf(scene->getCameraButton());
        down(camera);
        frame();
        // The name is read after the frame and right before the release, so no frame moves the
        // clock between the expected name and the photo.
        std::string name = expectedName();
        up(camera);
        return name;
    }
    static engine::Point worldCentreOf(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    }
    void closeDialog() {
        ASSERT_EQ(dialogsOnScreen().size(), 1u);
        tap(buttonsOf(dialogsOnScreen()[0])[0]);
        wait(0.3f);
    }
    // The whole recorded text must match, arguments included, so a call with another path counts
    // as zero.
    int calls(const std::string& call) const {
        return static_cast<int>(std::count(hostCalls.begin(), hostCalls.end(), call));
    }
    // Code 104 marks the dialog that reports a photo's result. Other dialogs and other actions are
    // left out, so an empty list means that no result was shown.
    std::vector<std::string> photoDialogs() const {
        std::vector<std::string> texts;
        for (const DialogSeen& seen : dialogs)
            if (seen.action == "opened" && seen.code == 104)
                texts.push_back(seen.content);
        return texts;
    }

    TempDir pictures;
    // Members are built in the order declared, and picturesDir needs pictures just as picturesEnv
    // needs picturesDir, so the three must stay in this order. For a path with a trailing slash
    // parent_path only drops the slash: "/a/b/" becomes "/a/b".
    const std::string picturesDir = fs::path(pictures.path()).parent_path().string();
    ScopedEnv picturesEnv{"BRASSLO_PICTURES_DIR", picturesDir};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    VictoryScene* scene = nullptr;
};

TEST_F(PhotoTest, ThePhotoIsAWholeJpegOfThePictureWithoutButtonsOrFireworks) {
    struct Case {
        int width, height;
        int photoWidth;  // the visible area in design units
    };
    for (Case c : {Case{1027, 768, 1027}, Case{1920, 1080, 1365}}) {
        SCOPED_TRACE(c.width);
        enter(c.width, c.height);
        wait(1.0f);  // fireworks are up
        std::string name = takePhoto();
        fs::path photo = album() / name;
        ASSERT_TRUE(fs::exists(photo)) << photo;
        EXPECT_EQ(filesIn(album()), std::vector<std::string>{name}) << "no temporary left";

        engine::RefPtr<engine::Image> image = engine::Image::create();
        ASSERT_TRUE(engine::Image::getCodec()->decode(photo.string(), *image));
        ASSERT_EQ(image->getWidth(), c.photoWidth);
        ASSERT_EQ(image->getHeight(), 768);
        // Design point (x, y up) to the photo's pixel; the content sits centred.
        float margin = (static_cast<float>(c.photoWidth) - 1027.0f) / 2.0f;
        auto at = [&](float x, float y) {
            return image->getPixel(static_cast<int>(margin + x), static_cast<int>(767 - y));
        };
        EXPECT_TRUE(near(at(20, 20), kSky, 12));
        EXPECT_TRUE(near(at(513, 384), kCar, 12));
        EXPECT_TRUE(near(at(200, 298), kChild, 12));
        EXPECT_TRUE(near(at(843, 200), kModel, 12)) << "the model below its outfit";
        EXPECT_TRUE(near(at(843, 338), kClothes, 12)) << "the outfit over the model";
        EXPECT_TRUE(near(at(250 - margin, 706), kSky, 12)) << "no camera button";
        EXPECT_TRUE(near(at(58 - margin, 706), kSky, 12)) << "no home button";

        EXPECT_EQ(photoDialogs(), std::vector<std::string>{kSaved});
        EXPECT_EQ(calls("refreshDCIM(" + photo.string() + ")"), 1);
        EXPECT_EQ(calls("createDialog(" + std::string(kSaved) + ", OK)"), 1);
        EXPECT_TRUE(scene->isCameraEnabled());

        // Another photo in the same visit.
        closeDialog();
        wait(0.5f);
        std::string second = takePhoto();
        EXPECT_TRUE(fs::exists(album() / second));
        EXPECT_EQ(filesIn(album()).size(), 2u);
        closeDialog();

        leave();
    }
}

TEST_F(PhotoTest, AnEarlierPhotoOfTheSameNameIsKept) {
    enter();
    fs::create_directories(album());
    // No frame runs between reading the time and calling screenshot, so the photo wants exactly
    // the name that is already taken.
    std::string name = std::to_string(Utils::getCurrentTime());
    std::ofstream(album() / (name + ".jpg")) << "the earlier photo";
    scene->screenshot();
    // The dash sorts before the dot, which is why the name with -2 comes first.
    EXPECT_EQ(filesIn(album()), (std::vector<std::string>{name + "-2.jpg", name + ".jpg"}));
    std::ifstream earlier(album() / (name + ".jpg"));
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the earlier photo");
    // The host must be told the name really used, not the one first wanted.
    EXPECT_EQ(calls("refreshDCIM(" + (album() / (name + "-2.jpg")).string() + ")"), 1);
}

TEST_F(PhotoTest, AFileOrFolderBearingAnOldTemporaryNameIsNeverOverwrittenOrDeleted) {
    // What a fixed temporary name would be: hidden, beside the photo.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        enter();
        fs::create_directories(album());
        std::string name = std::to_string(Utils::getCurrentTime());
        fs::path users = album() / ("." + name + ".partial.jpg");
        if (folder)
            fs::create_directory(users);
        else
            std::ofstream(users) << "the user's";
        scene->screenshot();
        EXPECT_EQ(photoDialogs(), std::vector<std::string>{kSaved});
        EXPECT_EQ(filesIn(album()), (std::vector<std::string>{name + ".jpg", users.filename()}));
        if (folder) {
            EXPECT_TRUE(fs::is_directory(users));
        } else {
            std::ifstream kept(users);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's");
        }
        leave();
    }
}

TEST_F(PhotoTest, ConcurrentSavesOfOneNameEachKeepTheirOwnWholePhoto) {
    // Runs of the game at once, each saving a photo of the same time: as
    // processes, each its own engine, started together by one closed pipe.
    // The picture codec alone, no scene: a scene starts picture decoders,
    // and a fork copies whatever lock one of them holds (SDL's spin locks
    // among them) with no thread left to release it.
    sdlRenderer = engine::sdl::SdlBackend::createOffscreenRenderer(1027, 768, &surface);
    ASSERT_NE(sdlRenderer, nullptr);
    backend = std::make_unique<engine::sdl::SdlBackend>(sdlRenderer);
    fs::create_directories(album());
    const fs::path target = album() / "1000.jpg";
    constexpr int kRuns = 6;
    EXPECT_EQ(runAtOnce(kRuns,
                        [&target](int i) {
                            engine::RefPtr<engine::Image> image = engine::Image::create(1027, 768);
                            image->fill(Color4B{static_cast<uint8_t>(40 * i), 100, 200, 255});
                            std::string error;
                            return photofile::write(*image, target.string(), error).empty() ? 1 : 0;
                        }),
              kRuns);
    std::vector<std::string> names = filesIn(album());
    EXPECT_EQ(names.size(), static_cast<size_t>(kRuns)) << "one photo a run, no temporary";
    std::set<int> reds;
    for (const std::string& name : names) {
        engine::RefPtr<engine::Image> photo = engine::Image::create();
        ASSERT_TRUE(engine::Image::getCodec()->decode((album() / name).string(), *photo)) << name;
        reds.insert(photo->getPixel(500, 400).r / 20);
    }
    EXPECT_EQ(reds.size(), static_cast<size_t>(kRuns)) << "every run's own photo";
}

// Whichever way the file system names it: a rename that refuses to replace,
// a hard link, or on a FAT card a file created under the name and written.
TEST(PhotoFile, APhotoTakesTheFirstFreeNameAndReplacesNothing) {
    struct Case {
        const char* name;
        photofile::NamingCalls calls;
    } cases[] = {
        {"the system's", photofile::NamingCalls::ofTheSystem()},
        {"links only", {nullptr, ::link}},
        {"without links or a rename that refuses", withoutLinksOrNoReplace()},
        {"a C library with neither", {nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path target = fs::path(folder.path()) / "7.jpg";
        std::ofstream(target) << "first";
        fs::create_directory(fs::path(folder.path()) / "7-2.jpg");
        // A link bearing a name is a taken name; what it points to stays.
        fs::create_symlink(target, fs::path(folder.path()) / "7-3.jpg");
        std::string error;
        for (const char* expected : {"7-4.jpg", "7-5.jpg"}) {
            std::string temporary = photofile::createTemporary(target.string(), error);
            ASSERT_FALSE(temporary.empty()) << error;
            EXPECT_TRUE(photofile::isTemporaryName(fs::path(temporary).filename().string()));
            EXPECT_EQ(fs::path(temporary).extension(), ".jpg") << "the format goes by it";
            std::ofstream(temporary) << "photo " << expected;
            const fs::path named = fs::path(folder.path()) / expected;
            EXPECT_EQ(photofile::publish(temporary, target.string(), error, c.calls),
                      named.string())
                << error;
            EXPECT_FALSE(fs::exists(temporary));
            std::ifstream photo(named);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(photo), {}),
                      std::string("photo ") + expected);
        }
        std::ifstream first(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
        EXPECT_TRUE(fs::is_directory(fs::path(folder.path()) / "7-2.jpg"));
        EXPECT_TRUE(fs::is_symlink(fs::path(folder.path()) / "7-3.jpg"));
    }
}

// Runs of the game at once on a memory card's album, without hard links or
// a rename that refuses to replace, each saving photos of the same time:
// every photo reported saved is there under its own name, whole and its
// own, and none is reported saved that is not. A check and then a rename
// lost photos here: one saver's rename replaced another's photo.
TEST_F(PhotoTest, ConcurrentSavesOnAFileSystemWithoutLinksEachKeepTheirOwnWholePhoto) {
    sdlRenderer = engine::sdl::SdlBackend::createOffscreenRenderer(64, 64, &surface);
    ASSERT_NE(sdlRenderer, nullptr);
    backend = std::make_unique<engine::sdl::SdlBackend>(sdlRenderer);
    fs::create_directories(album());
    const fs::path target = album() / "1000.jpg";
    constexpr int kSavers = 8;
    constexpr int kPhotos = 3;  // each
    const fs::path reports(pictures / "reports");
    fs::create_directories(reports);
    EXPECT_EQ(
        runAtOnce(kSavers,
                  [&](int i) {
                      std::ofstream said(reports / std::to_string(i));
                      for (int k = 0; k < kPhotos; ++k) {
                          const int photo = i * kPhotos + k;
                          engine::RefPtr<engine::Image> image = engine::Image::create(160, 120);
                          image->fill(Color4B{static_cast<uint8_t>(10 * photo), 100, 200, 255});
                          std::string error;
                          std::string saved = photofile::write(*image, target.string(), error,
                                                               withoutLinksOrNoReplace());
                          // What the player would be told: saved, at this name, or not.
                          said << (saved.empty() ? "-" : saved) << " " << photo << std::endl;
                      }
                      return 0;
                  }),
        kSavers);
    std::set<std::string> reported;
    for (int i = 0; i < kSavers; ++i) {
        std::ifstream said(reports / std::to_string(i));
        std::string path;
        int photo = 0;
        while (said >> path >> photo) {
            ASSERT_NE(path, "-") << "photo " << photo << " was not saved";
            EXPECT_TRUE(reported.insert(path).second) << path << " reported twice";
            engine::RefPtr<engine::Image> read = engine::Image::create();
            ASSERT_TRUE(engine::Image::getCodec()->decode(path, *read)) << path;
            EXPECT_NEAR(read->getPixel(80, 60).r, 10 * photo, 6) << path << ": not its photo";
        }
    }
    EXPECT_EQ(reported.size(), static_cast<size_t>(kSavers * kPhotos));
    EXPECT_EQ(filesIn(album()).size(), reported.size()) << "one photo a save, no temporary";
}

TEST_F(PhotoTest, StartUpRemovesTheTemporariesAKilledRunLeftAndNothingElse) {
    fs::create_directories(album());
    const fs::path writable = engine::FileUtils::getInstance()->getWritablePath();
    struct Entry {
        fs::path path;
        bool old;
        bool removed;
    };
    const Entry entries[] = {
        {album() / ".brasslo-photo-Ab3dE9.jpg", true, true},
        {album() / ".brasslo-photo-Ab3dE9.jpg.tmp-x1Y2z3", true, true},
        {album() / ".brasslo-photo-Ab3dE9.png", true, true},
        {album() / ".brasslo-photo-Fr35h1.jpg", false, false},  // another run's, being written
        {album() / "1000.jpg", true, false},
        {album() / ".1000.partial.jpg", true, false},
        // The player's own, sharing the start of the name but not its pattern.
        {album() / ".brasslo-photo-notes.txt", true, false},
        {album() / ".brasslo-photo-Ab3dE9", true, false},
        {album() / ".brasslo-photo-Ab3dE9.jpg.bak", true, false},
        {album() / ".brasslo-photo-Ab3dE9x.jpg", true, false},
        {album() / ".brasslo-photo-Ab3d-9.jpg", true, false},
        {writable / "UserDefault.xml.tmp-Qw12Er", true, true},
        {writable / "1000.jpg", true, false},
        {writable / "notes.tmp-1", true, false},
    };
    for (const Entry& entry : entries) {
        std::ofstream(entry.path) << "x";
        if (entry.old)
            fs::last_write_time(entry.path,
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // A link of our name is not ours to remove, nor what it points to.
    fs::create_symlink(album() / "1000.jpg", album() / ".brasslo-photo-L1nk00.jpg");
    enter();
    for (const Entry& entry : entries)
        EXPECT_EQ(fs::exists(entry.path), !entry.removed) << entry.path;
    EXPECT_TRUE(fs::is_symlink(album() / ".brasslo-photo-L1nk00.jpg"));
}

// An album folder that is a link to another folder: the sweep does not go
// there, neither for the player's files nor for old temporaries of ours.
TEST_F(PhotoTest, StartUpSweepsNothingThroughALinkedAlbum) {
    TempDir elsewhere;
    const fs::path notes = fs::path(elsewhere.path()) / ".brasslo-photo-notes.txt";
    const fs::path ours = fs::path(elsewhere.path()) / ".brasslo-photo-Ab3dE9.jpg";
    for (const fs::path& file : {notes, ours}) {
        std::ofstream(file) << "x";
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    fs::create_directory_symlink(elsewhere.path(), album());
    enter();
    EXPECT_TRUE(fs::exists(notes));
    EXPECT_TRUE(fs::exists(ours));
    // The album still takes photos there.
    scene->screenshot();
    EXPECT_EQ(photoDialogs(), std::vector<std::string>{kSaved});
}

TEST_F(PhotoTest, EveryFailureSaysSoStillRefreshesAndLeavesNoPhoto) {
    struct Case {
        const char* what;
        std::function<void(PhotoTest&)> arrange;
    };
    const Case cases[] = {
        {"the storage path is a file",
         [](PhotoTest& t) {
             std::ofstream(fs::path(t.picturesDir) / "file") << "x";
             setenv("BRASSLO_PICTURES_DIR", (fs::path(t.picturesDir) / "file").c_str(), 1);
         }},
        {"the album folder is a file", [](PhotoTest& t) { std::ofstream(t.album()) << "x"; }},
        {"the writer fails",
         [](PhotoTest&) {
             engine::Image::setCodec(std::make_shared<LyingCodec>(LyingCodec::Lie::Failure));
         }},
        {"the writer writes nothing but says it did",
         [](PhotoTest&) {
             engine::Image::setCodec(std::make_shared<LyingCodec>(LyingCodec::Lie::Nothing));
         }},
        {"the writer writes a broken file but says it did",
         [](PhotoTest&) {
             engine::Image::setCodec(std::make_shared<LyingCodec>(LyingCodec::Lie::Garbage));
         }},
        {"the writer writes half the photo but says it did",
         [](PhotoTest&) {
             engine::Image::setCodec(std::make_shared<LyingCodec>(LyingCodec::Lie::CutShort));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("BRASSLO_PICTURES_DIR", picturesDir.c_str(), 1);
        enter();
        c.arrange(*this);
        std::string storage = ZuSystemFunction().getSdCardPath();
        hostCalls.clear();
        std::string name = takePhoto();
        EXPECT_EQ(photoDialogs(), std::vector<std::string>{kNotSaved});
        EXPECT_EQ(calls("refreshDCIM(" + storage + "/Brasslo/" + name + ")"), 1);
        if (fs::is_directory(album())) {
            EXPECT_TRUE(filesIn(album()).empty()) << "nothing, not even a temporary file";
        }
        closeDialog();

        leave();
        std::error_code ec;
        fs::remove(fs::path(picturesDir) / "file", ec);
    }
}

TEST_F(PhotoTest, AWindowWhosePhotoWouldBeLargerThanAPictureSaysItIsNotSaved) {
    // Their visible areas: 1027 x 342333 and 1536000 x 768 design units.
    for (auto [width, height] : {std::pair{3, 1000}, std::pair{2000, 1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        enter(width, height);
        std::string name = expectedName();
        scene->screenshot();
        EXPECT_EQ(photoDialogs(), std::vector<std::string>{kNotSaved});
        EXPECT_EQ(calls("refreshDCIM(" + (album() / name).string() + ")"), 1);
        if (fs::is_directory(album())) {
            EXPECT_TRUE(filesIn(album()).empty());
        }

        leave();
    }
}

TEST_F(PhotoTest, AResultNeverStacksOnAnotherDialog) {
    enter();
    backKey();
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    std::string name = expectedName();
    // The method is called directly because the test needs a photo while the question is open,
    // without going through the camera button.
    scene->screenshot();
    EXPECT_EQ(dialogsOnScreen().size(), 1u);
    EXPECT_TRUE(photoDialogs().empty());
    EXPECT_TRUE(fs::exists(album() / name)) << "the photo is saved all the same";
    EXPECT_EQ(calls("refreshDCIM(" + (album() / name).string() + ")"), 1);

    // Nor on one that is closing: NO pressed, the question still on its way out.
    tap(buttonsOf(dialogsOnScreen()[0])[1]);
    wait(0.1f);
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    // The question is still on screen when this second result arrives. Waiting until it has gone
    // shows that the result is dropped for good and not kept back to be opened later.
    scene->screenshot();
    wait(0.3f);
    EXPECT_TRUE(dialogsOnScreen().empty());
    EXPECT_TRUE(photoDialogs().empty());
}

TEST_F(PhotoTest, WithoutAStoragePathNothingIsWrittenAnywhere) {
    enter();
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    ASSERT_EQ(ZuFileUtility::getStoragePath(), "") << "an unregistered host has no storage";
    EXPECT_EQ(ZuFileUtility::folderMode(), 0777u) << "the shared storage decides who may write";
    EXPECT_FALSE(ZuFileUtility::createDirectory(""));
    bool rootAlbumBefore = fs::exists("/Brasslo");
    std::string name = expectedName();
    engine::RefPtr<engine::Image> image = engine::Image::create(64, 48);
    image->fill(kCar);
    ZuSystemFunction().saveToAlumn(image.get());
    EXPECT_EQ(photoDialogs(), std::vector<std::string>{kNotSaved});
    EXPECT_EQ(calls("refreshDCIM(/Brasslo/" + name + ")"), 1);
    if (!rootAlbumBefore) {
        EXPECT_FALSE(fs::exists("/Brasslo")) << "nothing made at the root of the file system";
    }
}

TEST_F(PhotoTest, ANewUsersMissingPicturesFolderIsMade) {
    enter();
    // Two levels are missing here, home and Pictures, besides the album itself, so making only the
    // last folder would not be enough.
    fs::path fresh = fs::path(picturesDir) / "home" / "Pictures";
    setenv("BRASSLO_PICTURES_DIR", fresh.c_str(), 1);
    std::string name = takePhoto();
    EXPECT_TRUE(fs::exists(fresh / "Brasslo" / name));
    EXPECT_EQ(photoDialogs(), std::vector<std::string>{kSaved});
}

}  // namespace
}  // namespace game::testing
