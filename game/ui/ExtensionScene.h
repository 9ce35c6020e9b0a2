// The frame every scene of the game is built on: a background layer enlarged
// to cover the whole screen, a content layer holding the design area centred
// on the screen, a UI layer for the edge-anchored buttons (home, more games,
// next), the back key's start-over question, and the scene's advertising.
//
// Every scene is made the same way: its constructor (through this one)
// builds the frame, its `loadNodes` builds what is its own, and its `create`
// hands it out autoreleased. What a scene starts that must end with it (a
// looping sound) it starts through this frame, which ends it as the scene
// leaves, however it leaves. A new scene is a few lines:
//
//     class PuzzleScene : public ExtensionScene {
//       public:
//         static PuzzleScene* create() { return createScene(new PuzzleScene()); }
//         void loadNodes() override;
//       protected:
//         PuzzleScene() = default;
//     };
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/DialogCallback.h"

class ZuAds;

namespace engine {
class Layer;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class ExtensionScene;

// Makes a scene of the game by its own `create`: what a change of scene and
// the scene table take, so that nothing is built before it is wanted.
using SceneMaker = ExtensionScene* (*)();
template <class SceneT>
ExtensionScene* makeScene() {
    return SceneT::create();
}

// How the next scene comes on: at once, or sliding in from the right edge
// over 0.2 s.
enum class SceneEntry { AtOnce, SlideFromRight };
// What the player hears as the scene is left: the next button's sound, or
// nothing of the frame's own.
enum class LeaveSound { Next, None };

class ExtensionScene : public engine::Scene, public DialogCallback {
  public:
    // The scene's own nodes, built into the finished frame.
    virtual void loadNodes() = 0;

    // Keeps the z-order the node already has.
    void addChildToBgLayer(engine::Node* node);
    void addChildToContentLayer(engine::Node* node);
    void addChildToUILayer(engine::Node* node);

    virtual void onHomeClick(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onMoregameClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // On "ended" only: on along the chain (goToNextScene). A scene whose
    // way on is not its row's next scene overrides it.
    virtual void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // The banner, unless advertising is off.
    virtual void loadBanner();
    // What YES to the start-over question does.
    virtual void dialogCallback(void*, void*);
    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);
    // A slide away that began elsewhere than changeScene still silences the
    // scene's loops as it begins.
    void onExitTransitionDidStart() override;

    engine::Layer* getBgLayer() const { return bgLayer; }
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Layer* getUILayer() const { return uiLayer; }
    engine::ui::Button* getHomeButton() const { return homeButton; }
    engine::ui::Button* getMoregameButton() const { return moregameButton; }
    engine::ui::Button* getNextButton() const { return nextButton; }

    // Scenes of the game alive now. Once a change of scene has settled it is
    // one, the running scene: the scene it replaced has been freed, and
    // with it its listeners, timers and loop sounds.
    static int getLiveCount();

    // Whether the scene has asked for its successor: it is on its way out.
    bool isLeaving() const { return leaving; }

    // The move on along the chain, what every next handler and timed
    // hand-over calls: to the scene after this one in the scene table, as
    // this one's row says, by changeScene (so once only). False, with
    // nothing done, for the last scene of the chain.
    bool goToNextScene();

    // The looping sounds the scene has started and not stopped, oldest first.
    const std::vector<std::string>& getLoopSounds() const { return loopSounds; }

  protected:
    ExtensionScene();
    ~ExtensionScene() override;

    // Ends every scene's `create`: the frame is built, now the scene's own
    // nodes, then the pool.
    template <class SceneT>
    static SceneT* createScene(SceneT* scene) {
        static_cast<ExtensionScene*>(scene)->loadNodes();
        return engine::autoreleased(scene);
    }

    // The one way a scene of the game leaves (next buttons, the start-over
    // YES, the timed hand-overs): the scene's loops stop, the next scene is
    // made, replaces this one as `entry` says, and `sound` plays. Once is all: from then on the
    // scene is leaving, and a second request, from any input or timer of
    // this frame or of the slide that follows, makes nothing, plays nothing,
    // calls no host and returns false. The engine takes no input while the
    // change is pending or sliding, and no dialog opens meanwhile.
    bool changeScene(SceneMaker next, SceneEntry entry, LeaveSound sound);

    // Home, more games and next: invisible and taking no touches.
    void hideBaseButtons();
    // The next button shown and taking touches, or hidden and taking none:
    // how a scene keeps the way on closed until its goal is reached.
    void showNextButton(bool shown);
    // The scene's full-screen picture at the background layer's centre,
    // just covering the screen whatever its size; null, with nothing added,
    // when it cannot be loaded.
    engine::Sprite* addBackground(const char* picture);
    // A button without pictures over the whole of `layer`, named `name`: it
    // takes every touch that reaches the layer (an overlay a tap ends).
    static engine::ui::Button* addBlocker(engine::Node* layer, const char* name);

    std::unique_ptr<ZuAds> ads;
    engine::Layer* bgLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* contentLayer = nullptr;
    // Never dangling: the scene holds the three buttons for its whole life,
    // so after a scene clears its UI layer (the home scene's play) they are
    // detached but alive.
    engine::ui::Button* homeButton = nullptr;
    engine::ui::Button* moregameButton = nullptr;
    engine::ui::Button* nextButton = nullptr;

    // A looping sound the scene owns: it stops as the scene leaves, by
    // whatever way (a change of scene, the quit question's YES, a slide away
    // that some other code began, the scene freed while still running), all
    // of the scene's loops in the order they started. Starting one the scene
    // already plays restarts it, as the sound manager does; stopping one
    // earlier is the scene's own affair.
    void playLoopSound(const char* name);
    void stopLoopSound(const char* name);

    // Pictures of the UI folder the scene shows later, again and again
    // (spawned props): asked for now, so that they decode ahead, and held
    // while the scene lives, so that no spawn waits on a decode in its frame
    // and the texture cache never lets them go between spawns.
    void keepPictures(std::initializer_list<const char*> uiNames);

  private:
    void initScene();
    void loadMenus();
    // The start-over question; `fromHomeButton` also tags it for the log.
    void askToStartOver(bool fromHomeButton);
    void goHome();
    void silenceLoops();

    std::vector<engine::RefPtr<engine::ui::Button>> heldButtons;
    std::vector<engine::RefPtr<engine::Texture>> keptPictures;
    std::vector<std::string> loopSounds;
    bool leaving = false;
};
