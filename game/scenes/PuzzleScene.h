// The truck puzzle: the chosen vehicle's outline stands on the right, its
// five pieces lie in a scrolling list on the left, and each piece is dragged
// out of the list onto its place. A piece dropped in the right place snaps
// onto the outline; when all five are in, the next button leads on to the
// driving game.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "scenes/ArtTables.h"
#include "ui/ExtensionScene.h"

class ListViewET;

// Every piece of every vehicle is indexed vehicle * 5 + (piece - 1) in
// componentPosi and componentSize (ArtTables.h), the tables the pieces are
// cut from.
inline constexpr int kPuzzleVehicles = 6;
inline constexpr int kPiecesPerVehicle = 5;

class PuzzleScene : public ExtensionScene {
  public:
    static PuzzleScene* create();

    void loadNodes() override;
    // Empties the list and fills it again from pieceItems, in their order.
    void reloadListView();
    // Every piece's splice callback; `sender` is the piece dropped home.
    void onSplice(engine::Ref* sender);

    ListViewET* getPieceList() const { return pieceList; }
    const std::vector<engine::RefPtr<engine::ui::Widget>>& getPieceItems() const {
        return pieceItems;
    }

    // The outline, the placed pieces above it, the list above both.
    static constexpr int kOutlineZ = 10;
    static constexpr int kPlacedZ = 11;
    static constexpr int kListZ = 20;

  protected:
    PuzzleScene() = default;

  private:
    ListViewET* pieceList = nullptr;
    // The list items of the pieces not yet placed, in piece order; held here
    // while the list is emptied and filled again.
    std::vector<engine::RefPtr<engine::ui::Widget>> pieceItems;
};
