#include "ui/PageViewET.h"

PageViewET* PageViewET::create() {
    auto* view = new PageViewET();
    return engine::autoreleased(view, view->init());
}

void PageViewET::setClippingEnabled(bool enabled) {
    engine::ui::Layout::setClippingEnabled(enabled);
}

void PageViewET::scrollToPageByDuration(long idx, float duration) {
    // The engine's timed glide ignores an index outside the pages itself.
    scrollToPage(idx, duration);
}
