/*
 * Creates autoreleased lists and passes the clipping switch directly to Layout, bypassing
 * ListView's own version.
 */
#include "ui/ListViewET.h"

ListViewET* ListViewET::create() {
    auto* list = new ListViewET();
    return engine::autoreleased(list, list->init());
}

void ListViewET::setClippingEnabled(bool enabled) {
    engine::ui::Layout::setClippingEnabled(enabled);
}
