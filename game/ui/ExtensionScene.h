// The frame every scene of the game is built on: a background layer enlarged
// to cover the whole screen, a content layer holding the design area centred
// on the screen, a UI layer for the edge-anchored buttons (home, more games,
// next), the back key's start-over question, and the scene's advertising.
#pragma once

#include <memory>

#include "engine/events/Event.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/DialogCallback.h"

class ZuAds;

namespace engine {
class Layer;
namespace ui {
class Button;
}
}  // namespace engine

class ExtensionScene : public engine::Scene, public DialogCallback {
  public:
    // Keeps the z-order the node already has.
    void addChildToBgLayer(engine::Node* node);
    void addChildToContentLayer(engine::Node* node);
    void addChildToUILayer(engine::Node* node);

    virtual void onHomeClick(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onMoregameClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // Every scene moves on from here, on "ended" only.
    virtual void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) = 0;
    // The banner, unless advertising is off.
    virtual void loadBanner();
    // What YES to the start-over question does.
    virtual void dialogCallback(void*, void*);
    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    engine::Layer* getBgLayer() const { return bgLayer; }
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Layer* getUILayer() const { return uiLayer; }
    engine::ui::Button* getHomeButton() const { return homeButton; }
    engine::ui::Button* getMoregameButton() const { return moregameButton; }
    engine::ui::Button* getNextButton() const { return nextButton; }

  protected:
    ExtensionScene();
    ~ExtensionScene() override;

    // Home, more games and next: invisible and taking no touches.
    void hideBaseButtons();

    std::unique_ptr<ZuAds> ads;
    engine::Layer* bgLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* contentLayer = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::ui::Button* moregameButton = nullptr;
    engine::ui::Button* nextButton = nullptr;

  private:
    void initScene();
    void loadMenus();
    // The start-over question; `fromHomeButton` also tags it for the log.
    void askToStartOver(bool fromHomeButton);
    void goHome();
};
