// The game's list view: the engine's, used by the puzzle's pieces and the
// doctor's tools, both of which are dragged out past the list's edge. It
// clips as the engine's does; the doctor's strip does not (its tools play
// their treatments on the child while still items of the strip).
#pragma once

#include "engine/ui/ListView.h"

class ListViewET : public engine::ui::ListView {
  public:
    static ListViewET* create();

    // Off: items reaching outside the view are drawn in full.
    void setClippingEnabled(bool enabled) override;

  protected:
    ListViewET() = default;
};
