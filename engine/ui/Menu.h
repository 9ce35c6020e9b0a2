// Menus of picture items: a menu node with its own touch listener holds items
// that show a normal and a selected picture. Pressing an item selects it,
// sliding off unselects it, and releasing on it runs its call-back with the
// item (its user data tells the items apart).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace engine::ui {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    template <class T>
    requires std::is_base_of_v<Ref, T>
    void setCallback(T* target, void (T::*method)(Ref*)) {
        setCallback(bindCallback(target, method));
    }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    // Runs the call-back with this item, both kept alive during the call.
    virtual void activate();

    // Whether the world point lies on the item's box.
    bool hitTest(const Point& worldPoint) const;

    template <class T>
    static Callback bindCallback(T* target, void (T::*method)(Ref*)) {
        if (!target || !method)
            return nullptr;
        return [target, method](Ref* sender) {
            RefGuard guard(target);
            (target->*method)(sender);
        };
    }

  protected:
    MenuItem() = default;
    virtual void updateLook() {}

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item shown by nodes: normal, selected and (optional) disabled. Its size
// is the normal node's.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    template <class T>
    requires std::is_base_of_v<Ref, T>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target,
                                  void (T::*method)(Ref*)) {
        return create(normal, selected, nullptr, bindCallback(target, method));
    }
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }

  protected:
    MenuItemSprite() = default;
    void updateLook() override;

  private:
    void replaceImage(Node*& slot, Node* image);

    Node* normal_ = nullptr;  // children
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// The same from picture files; a picture that cannot be loaded leaves its
// state without one and the item keeps whatever size it has.
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    template <class T>
    requires std::is_base_of_v<Ref, T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (T::*method)(Ref*)) {
        return create(normal, selected, "", bindCallback(target, method));
    }
    bool initWithFiles(const std::string& normal, const std::string& selected,
                       const std::string& disabled, Callback callback);

  protected:
    MenuItemImage() = default;
};

// Items sit around the menu's position; the menu itself has no size.
class Menu : public Node {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu ignores touches, also the release of a press under way.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // A row centred on the menu's position, `padding` apart, first on the left.
    void alignItemsHorizontallyWithPadding(float padding);

  protected:
    Menu() = default;

  private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemAt(const Point& worldPoint) const;
    bool visibleInTree() const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    const Touch* touch_ = nullptr;  // only compared
    bool enabled_ = true;
};

}  // namespace engine::ui
