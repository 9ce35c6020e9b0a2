// The game's paged view: the engine's, with a glide to a page that takes a
// given time (the vehicle choice's hint that there is a second page).
#pragma once

#include "engine/ui/PageView.h"

class PageViewET : public engine::ui::PageView {
  public:
    static PageViewET* create();

    // Off: pages reaching outside the view are drawn in full.
    void setClippingEnabled(bool enabled) override;
    // From wherever the pages are, page `idx` is in place and current after
    // `duration` seconds. An index outside the pages does nothing.
    void scrollToPageByDuration(long idx, float duration);

  protected:
    PageViewET() = default;
};
