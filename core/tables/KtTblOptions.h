#pragma once
// The option tables that decide which of their rows drop-downs show (snap
// 17, lock 18, entity types 27, the grid's kind 90, line style 91 and minor
// style 92, whose rows also answer their command ids), and the drawing scale table (37), whose row
// numbers slot the user's custom scales in after standard row 0.
#include <string>

#include "core/tables/KtTbl.h"

// Scale row numbers: 0 is standard row 0, 1 to b the custom scales (b the
// custom-scale count, in the order the settings list them), b + i standard
// row i.
class KtTbl_SCALE : public KtTbl {
public:
    using KtTbl::GetRowName;
    // The name of scale row number row; 0 when it has none.
    int GetRowName(int row, char* buf, unsigned size) override;
    // Every scale row number from first for count, by name, the number as
    // the item data; rows are not tested for visibility.
    int FillList(KtTblListSink* window, int first, unsigned count, unsigned flags, int current) override;
    // Each scale row number once, standard and custom (0 to GetCount() + b
    // - 1); flags kFillCombo for a combo box. True.
    bool FillCombo(KtTblListSink* box, int current, unsigned flags);
    // The same for a drop-down list.
    bool FillCombo(KtTblListSink* box, int current) override { return FillCombo(box, current, 0); }
    // The number of scale row numbers: the standard rows and the custom scales.
    int ScaleRowCount();
};

class KtTbl_SNAP : public KtTbl {
public:
    int IsComboRowVisible(int row) override;
};

class KtTbl_LOCK : public KtTbl {
public:
    int IsComboRowVisible(int row) override;
};

class KtTbl_ETI : public KtTbl {
public:
    int IsComboRowVisible(int row) override;
};

// The command ids of the grid tables' rows (3382 is not used).
inline constexpr int kGridIdRectangular = 3380;
inline constexpr int kGridIdCircular = 3381;
inline constexpr int kGridIdIsoTop = 3383;
inline constexpr int kGridIdIsoLeft = 3384;
inline constexpr int kGridIdIsoRight = 3385;
inline constexpr int kGridStyleIdLines = 3386;
inline constexpr int kGridStyleIdCrosses = 3387;
inline constexpr int kGridStyleIdDots = 3388;
inline constexpr int kGridMinorIdNone = 3389;
inline constexpr int kGridMinorIdSubdivisions = 3390;
inline constexpr int kGridMinorIdOffset = 3391;
inline constexpr int kGridMinorIdDoubleOffset = 3392;

// The lens angles (table 72): each row's icon is kLensIconFirst + row.
inline constexpr int kLensIconFirst = 3350;
class KtTbl_LENS : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// The projections of a 3D view (table 81): each row's icon and command is
// the standard view it chooses; the separator rows have none.
class KtTbl_PROJ : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Grid kinds (drawing variable GridType): rectangular and circular always,
// the three isometric planes only in a 2D program.
class KtTbl_GRID : public KtTbl {
public:
    int MapRowToID(int row) override;
    int IsComboRowVisible(int row) override;
};

// Grid line styles: lines always, crosses and dots only in a 2D program.
class KtTbl_GRIDSTYLE : public KtTbl {
public:
    int MapRowToID(int row) override;
    int IsComboRowVisible(int row) override;
};

// Minor grid styles, all shown.
class KtTbl_GRIDMINOR : public KtTbl {
public:
    int MapRowToID(int row) override;
    int IsComboRowVisible(int row) override;
};
