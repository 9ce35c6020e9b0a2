/*
 * Keeps an ordered row or column of widgets inside a scroll view's inner container. Setters and
 * item changes store their value and then call refreshView, which does the whole layout afresh: it
 * drops items that left the container, adds up the scaled sizes, resizes the container and places
 * the items one after another. items_ holds the order and a reference to each item, while the
 * container holds them as children, so both must be changed before refreshView runs.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine::ui {

ListView* ListView::create() {
    auto* list = new ListView();
    return autoreleased(list, list->init());
}

bool ListView::init() {
    return ScrollView::init();
}

void ListView::setDirection(ScrollDirection direction) {
    ScrollView::setDirection(direction);
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    refreshView();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item)
        return;
    if (item->getParent()) {
        log("ListView: the item already has a parent; ignored");
        return;
    }
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    // The item must be a child before refreshView runs, which drops every item whose parent is not
    // the inner container.
    inner_->addChild(item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size())
        return;
    // Keeps the item alive once items_ lets go of it, so removeChild still gets a live pointer.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    inner_->removeChild(item.get(), true);
    refreshView();
}

void ListView::removeAllItems() {
    std::vector<RefPtr<Widget>> items;
    // The list is emptied first, so code run by a removal finds no items left; the local vector
    // keeps them alive meanwhile.
    items.swap(items_);
    for (auto& item : items)
        inner_->removeChild(item.get(), true);
    refreshView();
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    for (const auto& item : items_)
        items.push_back(item.get());
    return items;
}

Widget* ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

void ListView::refreshView() {
    if (!inner_)
        return;
    // An item taken out behind the list's back (removeFromParent) is dropped.
    std::erase_if(items_,
                  [this](const RefPtr<Widget>& item) { return item->getParent() != inner_; });

    bool vertical = getDirection() == ScrollDirection::Vertical;
    float extent = 0.0f;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size& size = items_[i]->getContentSize();
        extent +=
            vertical ? size.height * items_[i]->getScaleY() : size.width * items_[i]->getScaleX();
        // Margins lie only between items: heights 40 and 60 with margin 10 make 110, not 120.
        if (i + 1 < items_.size())
            extent += margin_;
    }
    Size innerSize =
        vertical ? Size(contentSize_.width, extent) : Size(extent, contentSize_.height);
    setInnerContainerSize(innerSize);
    // Read back because the container never gets smaller than the view: a list 110 high in a view
    // of 300 starts from 300 and so stays at the top.
    const Size& room = getInnerContainerSize();

    float cursor = vertical ? room.height : 0.0f;
    for (auto& item : items_) {
        const Size& content = item->getContentSize();
        Size size(content.width * item->getScaleX(), content.height * item->getScaleY());
        // The anchor, measured from the item's lower-left corner.
        Point anchor(item->getAnchorPoint().x * size.width, item->getAnchorPoint().y * size.height);
        Point corner;
        if (vertical) {
            // y grows upwards, so the column is filled from the top down: with room 300 and margin
            // 10, heights 40 and 60 put the corners at 260 and 190.
            cursor -= size.height;
            corner.y = cursor;
            cursor -= margin_;
            switch (gravity_) {
                case Gravity::Left:
                    corner.x = 0.0f;
                    break;
                case Gravity::Right:
                    corner.x = room.width - size.width;
                    break;
                default:
                    corner.x = (room.width - size.width) / 2.0f;
                    break;
            }
        } else {
            corner.x = cursor;
            cursor += size.width + margin_;
            switch (gravity_) {
                case Gravity::Bottom:
                    corner.y = 0.0f;
                    break;
                case Gravity::Top:
                    corner.y = room.height - size.height;
                    break;
                default:
                    corner.y = (room.height - size.height) / 2.0f;
                    break;
            }
        }
        item->setPosition(corner + anchor);
    }
}

}  // namespace engine::ui
