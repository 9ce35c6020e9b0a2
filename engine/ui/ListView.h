// A scroll view of widgets in a row or a column, the first at the top (or the
// left), with a margin between neighbours. The inner container is sized to
// hold them all and is laid out again whenever the items change.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
  public:
    // Where items sit across the scrolling axis. The first three apply to a
    // vertical list, the others to a horizontal one; a value meant for the
    // other direction centres the items.
    enum class Gravity : int {
        Left = 0,
        Right = 1,
        CentreHorizontal = 2,
        Top = 3,
        Bottom = 4,
        CentreVertical = 5,
    };

    static ListView* create();
    bool init() override;

    void setDirection(ScrollDirection direction) override;
    void setGravity(Gravity gravity);
    void setItemsMargin(float margin);

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    // Out-of-range indices are ignored.
    void removeItem(size_t index);
    void removeAllItems();
    std::vector<Widget*> getItems() const;
    // Null when out of range.
    Widget* getItem(size_t index) const;

    void setContentSize(const Size& size) override;
    // Places the items again; item changes call it themselves, an item that
    // changed its own size needs it called.
    void refreshView();

  protected:
    ListView() = default;

  private:
    // Children of the inner container, also held here so that one taken out
    // behind the list's back is still safe to look at.
    std::vector<RefPtr<Widget>> items_;
    Gravity gravity_ = Gravity::CentreHorizontal;
    float margin_ = 0.0f;
};

}  // namespace engine::ui
