/*
 * Turns touches into presses on menu items. A menu's listener passes one touch at a time through
 * onTouchBegan, onTouchMoved and then onTouchEnded or onTouchCancelled; touch_ and selectedItem_
 * carry the press between them, and itemAt finds the item under the finger. Items record being
 * enabled or selected and call updateLook, by which MenuItemSprite shows one of up to three child
 * pictures. A release on an item ends in activate, which runs its call-back.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

// --- MenuItem ---------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->setCallback(std::move(callback));
    return autoreleased(item, item->init());
}

bool MenuItem::init() {
    if (!Node::init())
        return false;
    // Positions name the item's centre, which alignItemsHorizontallyWithPadding relies on.
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling also ends a selection, and enabling again does not bring it back.
    if (!enabled)
        selected_ = false;
    updateLook();
}

void MenuItem::selected() {
    selected_ = true;
    updateLook();
}

void MenuItem::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    RefGuard guard(this);
    // The copy lives on if the call-back replaces itself through setCallback, and the guard does
    // the same for the item if it gets removed.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::hitTest(const Point& worldPoint) const {
    // The point is taken into the item's own space, so it can be compared with the plain unscaled
    // box.
    Point local = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

// --- MenuItemSprite ---------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleased(item, item->initWithNodes(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled,
                                   Callback callback) {
    if (!MenuItem::init())
        return false;
    setCallback(std::move(callback));
    // The normal picture goes first and gives the item its size. If the same node is passed for
    // normal and selected, the second slot refuses it, since it has a parent by then, and
    // updateLook falls back to the normal picture.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Puts image in slot, which refers to one of the three picture fields, and takes the old picture
// out of the children. A null image empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    if (image && image->getParent()) {
        // Shared nodes cannot be shown in two places; keep the old picture.
        return;
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        // Pictures fill the item from its corner.
        image->setAnchorPoint(Point(0.0f, 0.0f));
        image->setPosition(Point(0.0f, 0.0f));
        addChild(image);
    }
    updateLook();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    if (normal_)
        setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::updateLook() {
    // The normal picture stands in when a state has no picture of its own, so a disabled item
    // without one looks normal.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

// --- MenuItemImage ----------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    return autoreleased(item, item->initWithFiles(normal, selected, disabled, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    // The texture cache logs a picture that fails.
    auto sprite = [](const std::string& file) -> Node* {
        return file.empty() ? nullptr : Sprite::create(file);
    };
    return initWithNodes(sprite(normal), sprite(selected), sprite(disabled), std::move(callback));
}

// --- Menu -------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleased(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init())
        return false;
    for (MenuItem* item : items)
        addChild(item);
    listener_ = EventListenerTouchOneByOne::create();
    // A touch claimed by onTouchBegan is kept from the listeners that come after this one.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    return true;
}

namespace {
std::vector<MenuItem*> itemsOf(const Node* menu) {
    std::vector<MenuItem*> items;
    for (Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child))
            items.push_back(item);
    }
    return items;
}
}  // namespace

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> items = itemsOf(this);
    float width = 0.0f;
    // Hidden items count too. Widths 100 and 60 with padding 20 make 180: x starts at -90, the
    // centres land at -40 and 60, and the row ends at 90.
    for (size_t i = 0; i < items.size(); ++i)
        width += items[i]->getContentSize().width * items[i]->getScaleX() + (i ? padding : 0.0f);
    float x = -width / 2.0f;
    for (MenuItem* item : items) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Point(x + w / 2.0f, 0.0f));
        x += w + padding;
    }
}

bool Menu::visibleInTree() const {
    // A node's own flag says nothing about a hidden ancestor, so the whole chain up to the root is
    // checked.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Point& worldPoint) const {
    std::vector<MenuItem*> items = itemsOf(this);
    // The item drawn on top wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && item->hitTest(worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // One touch holds the menu until it ends or is cancelled; a second finger is refused while
    // touch_ is set.
    if (!touch || touch_ || !enabled_ || !visibleInTree())
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    touch_ = touch;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != touch_)
        return;
    // Null when the finger is off the items, but touch_ stays, so sliding back, or on to another
    // item, selects again.
    MenuItem* item = itemAt(touch->getLocation());
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != touch_)
        return;
    touch_ = nullptr;
    // The press is cleared from the menu before the call-back runs, and the local reference keeps
    // the item alive until the end.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (!item)
        return;
    item->unselected();
    // An item taken out of the menu during the press is not activated. The item is the one last
    // selected; the release position is not tested again.
    if (enabled_ && item->getParent() == this)
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch != touch_)
        return;
    touch_ = nullptr;
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (item)
        item->unselected();
}

}  // namespace engine::ui
