// Horizontal pages the size of the view, side by side in the inner container.
// A swipe snaps to a page: the next one in the swipe's direction when the
// swipe was long or fast enough, the nearest one otherwise. The content never
// rests between two pages.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

enum class PageViewEventType { Turning = 0 };

class PageView : public ScrollView {
  public:
    using PageCallback = std::function<void(Ref* sender, PageViewEventType type)>;

    static PageView* create();
    bool init() override;

    // Pages take the view's size.
    void addPage(Widget* page);
    // An index past the end appends.
    void insertPage(Widget* page, size_t index);
    // -1 without pages.
    long getCurrentPageIndex() const { return currentPage_; }

    // Jumps there at once; out-of-range indices are ignored.
    void setCurrentPageIndex(long index);
    // Glides there at the view's own pace.
    void scrollToPage(long index);
    // Glides there from wherever the pages are now, in `seconds`, ending with
    // the page in place and current. Out-of-range indices are ignored.
    void scrollToPage(long index, float seconds);

    // Told when a glide to a page (after a swipe or a scroll) has ended.
    void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

    void setContentSize(const Size& size) override;

    // The pace of scrollToPage(index) and of the snap after a swipe.
    static constexpr float kPageScrollSeconds = 0.3f;
    // A swipe this long (a share of the page width) or this fast turns the page.
    static constexpr float kTurnShare = 0.25f;
    static constexpr float kTurnSpeed = 500.0f;

  protected:
    PageView() = default;

    void handleRelease(Touch* touch, bool cancelled) override;
    void handlePress(Touch* touch) override;
    void onAutoScrollEnded() override;

  private:
    void layoutPages();
    float pageWidth() const { return contentSize_.width; }
    // The page whose place is nearest the content's offset now.
    long nearestPage() const;

    std::vector<RefPtr<Widget>> pages_;
    long currentPage_ = -1;
    long targetPage_ = -1;  // the page a glide is heading for
    long pressPage_ = -1;   // the page in place when the finger went down
    PageCallback pageCallback_;
};

}  // namespace engine::ui
