/*
 * Lays out pages of the view's size side by side and snaps between them. handlePress notes the
 * page in place, handleRelease picks the page to settle on, scrollToPage glides there and
 * onAutoScrollEnded makes it current. After a swipe, currentPage_ therefore changes only once the
 * glide has landed; until then targetPage_ names the page under way.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace engine::ui {

PageView* PageView::create() {
    auto* view = new PageView();
    return autoreleased(view, view->init());
}

bool PageView::init() {
    if (!ScrollView::init())
        return false;
    setDirection(ScrollDirection::Horizontal);
    // Pages snap instead of drifting.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(Widget* page, size_t index) {
    if (!page)
        return;
    if (page->getParent()) {
        log("PageView: the page already has a parent; ignored");
        return;
    }
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
    inner_->addChild(page);
    // With page 1 shown, inserting at 0 or 1 makes it page 2, while inserting at 2 leaves it at 1.
    if (currentPage_ < 0)
        currentPage_ = 0;
    else if (static_cast<long>(index) <= currentPage_ && pages_.size() > 1)
        ++currentPage_;  // the page shown stays shown
    layoutPages();
}

void PageView::layoutPages() {
    if (!inner_)
        return;
    // A new layout drops a glide under way and goes back to the current page.
    stopAutoScroll();
    targetPage_ = -1;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i].get();
        page->setContentSize(contentSize_);
        Point anchor(page->getAnchorPoint().x * contentSize_.width,
                     page->getAnchorPoint().y * contentSize_.height);
        page->setPosition(Point(static_cast<float>(i) * pageWidth(), 0.0f) + anchor);
    }
    // The size comes before the position, which is clamped to it: three pages 400 wide allow x
    // down to -800, just enough for page 2.
    setInnerContainerSize(
        Size(static_cast<float>(pages_.size()) * pageWidth(), contentSize_.height));
    if (currentPage_ >= 0)
        setInnerContainerPosition(Point(-static_cast<float>(currentPage_) * pageWidth(), 0.0f));
}

long PageView::nearestPage() const {
    if (pages_.empty() || pageWidth() <= 0.0f)
        return -1;
    // With a width of 400, a position of -500 gives 1.25 and so page 1.
    long page = std::lround(-getInnerContainerPosition().x / pageWidth());
    return std::clamp(page, 0L, static_cast<long>(pages_.size()) - 1);
}

void PageView::setCurrentPageIndex(long index) {
    if (index < 0 || index >= static_cast<long>(pages_.size()))
        return;
    stopAutoScroll();
    targetPage_ = -1;
    // Set before the move, so scroll listeners already see the new index. A jump does not run the
    // page call-back.
    currentPage_ = index;
    setInnerContainerPosition(Point(-static_cast<float>(index) * pageWidth(), 0.0f));
}

void PageView::scrollToPage(long index) {
    scrollToPage(index, kPageScrollSeconds);
}

void PageView::scrollToPage(long index, float seconds) {
    if (index < 0 || index >= static_cast<long>(pages_.size()))
        return;
    // Set before the start, because a time of zero ends the glide inside startAutoScroll, and
    // onAutoScrollEnded reads targetPage_.
    targetPage_ = index;
    startAutoScroll(Point(-static_cast<float>(index) * pageWidth(), 0.0f), seconds, true);
}

void PageView::handlePress(Touch* touch) {
    if (getFollowedTouch())
        return;
    ScrollView::handlePress(touch);
    // A finger that catches a glide swipes on from where the pages are.
    targetPage_ = -1;
    pressPage_ = nearestPage();
}

void PageView::handleRelease(Touch* touch, bool cancelled) {
    if (!touch || touch != getFollowedTouch())
        return;
    ScrollView::handleRelease(touch, cancelled);
    if (pages_.empty())
        return;
    long target = nearestPage();
    bool inPlace = getInnerContainerPosition().x == -static_cast<float>(target) * pageWidth();
    if (!isTakenOver() && inPlace)
        return;  // a tap
    float drag = getDragDistance();
    bool turn =
        std::abs(drag) > pageWidth() * kTurnShare || std::abs(getReleaseSpeed()) > kTurnSpeed;
    // With a width of 400, a drag of -120 from page 1 passes the limit of 100 and turns to page 2.
    // A short, slow or cancelled drag keeps the nearest page as target.
    if (!cancelled && turn && pressPage_ >= 0) {
        // A finger moving left brings the next page in.
        long next = pressPage_ + (drag < 0.0f ? 1 : -1);
        target = std::clamp(next, 0L, static_cast<long>(pages_.size()) - 1);
    }
    scrollToPage(target);
}

void PageView::onAutoScrollEnded() {
    ScrollView::onAutoScrollEnded();
    if (targetPage_ < 0)
        return;
    // Both fields are settled before the call-back, which can thus read the new page and start
    // another glide.
    currentPage_ = targetPage_;
    targetPage_ = -1;
    if (pageCallback_) {
        RefGuard guard(this);
        PageCallback callback = pageCallback_;
        callback(this, PageViewEventType::Turning);
    }
}

}  // namespace engine::ui
