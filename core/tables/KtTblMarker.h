#pragma once
// The marker table ("Marker Types", id 28) as drop-down lists show it: each
// row's icon is its marker shape.
#include "core/tables/KtTbl.h"

class KtTbl_MKR : public KtTbl {
public:
    int ComboHasIcons() override { return 1; }
    // 32 wide; 18 high, or a dialog row's height in dialog lists.
    KtTblSize GetComboIconSize(unsigned kind) override;
    // The row's shape drawn at unit size, centred in the cell with room
    // around it; a row without a shape shows the marker of its type over
    // the unit square about the origin.
    int DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode) override;
};
