// The game's list view: the engine's, used by the puzzle's pieces and the
// doctor's tools, both of which are dragged out past the list's edge.
#pragma once

#include "engine/ui/ListView.h"

class ListViewET : public engine::ui::ListView {
  public:
    static ListViewET* create();

    // Off: items reaching outside the view (a piece being dragged) are drawn
    // in full.
    void setClippingEnabled(bool enabled) override;

  protected:
    ListViewET() = default;
};
