#include "ui/ListViewET.h"

ListViewET* ListViewET::create() {
    auto* list = new ListViewET();
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

void ListViewET::setClippingEnabled(bool enabled) {
    engine::ui::Layout::setClippingEnabled(enabled);
}
