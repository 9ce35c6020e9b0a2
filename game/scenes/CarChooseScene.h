// The vehicle choice: six fire vehicles on two swipeable pages, three to a
// page. When the scene has arrived the pages glide from the second page back
// to the first, a hint that there is more to see, and taps wait for it. A tap
// on a vehicle grows a large picture of it in the middle of the page, records
// the choice and shows the next button, which leads to the puzzle. One
// vehicle can be chosen per visit.
#pragma once

#include <cstdint>

#include "ui/ExtensionScene.h"

class PageViewET;

namespace engine {
class Sprite;
}

class CarChooseScene : public ExtensionScene {
  public:
    static CarChooseScene* create();

    void loadNodes() override;
    // The entry hook: starts the scroll hint.
    void onEnterTransitionDidFinish() override;
    void scrollPage();
    void unlockPage();
    // Every vehicle button's handler; the button's tag is the vehicle's number.
    void onCarChoose(engine::Ref* sender, engine::ui::TouchEventType type);
    void carChooseAnim(engine::Sprite* sprite);
    void carAnimEnd();

    PageViewET* getPageView() const { return pageView; }
    bool isPageBusy() const { return pageBusy; }
    bool isTouchMoved() const { return touchMoved; }

    static constexpr int kCarCount = 6;
    static constexpr int kCarsPerPage = 3;
    // A touch that moved chooses only when it lasted longer than this.
    static constexpr int kTapMillis = 30;
    // The scroll hint: a wait, then the glide to the first page.
    static constexpr float kHintDelay = 0.2f;
    static constexpr float kHintSeconds = 1.0f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr int kLargeCarZ = 80;

  protected:
    CarChooseScene() = default;

  private:
    void choose(engine::ui::Widget* button);

    bool pageBusy = false;
    PageViewET* pageView = nullptr;
    bool touchMoved = false;
    int32_t touchStartTime = 0;
};
