#pragma once
// The option tables whose drop-down rows show command icons: each row
// answers the command whose button bitmap is its icon (0: none). Their rows
// are the built-in ones of a new drawing, numbered from 0.
#include "core/tables/KtTbl.h"

class KtTblDrawing;

// Polygon types (29).
class KtTbl_POT : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Justification (32).
class KtTbl_ALIGN : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Wall offset method (48).
class KtTbl_WALL : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Dimension method (50).
class KtTbl_DIMLINK : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Coordinate systems (68): the planar ones ("XY" to "Page XY") only in 2D
// programs, the spatial ones ("XYZ" to "User Spherical") only in 3D ones.
class KtTbl_XYZSYS : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
    int IsComboRowVisible(int row) override;
};

// Circumscribe or inscribe (83).
class KtTbl_CIRINS : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Light types (84).
class KtTbl_LITYPE : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Alignment (85).
class KtTbl_ALIGN2 : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Alignment (86).
class KtTbl_ALIGN3 : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Detail view method (106).
class KtTbl_VPORTDRAW : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};

// Set XYZ (112): rows past the three named ones answer their own number.
// What the set-XYZ list asks of a drawing's selection sets; the commands'
// folder, which holds the sets, installs it at start-up.
class KtTblSelectionSets {
public:
    virtual ~KtTblSelectionSets() = default;
    // The entities in set of drawing.
    virtual unsigned EntityCount(KtTblDrawing& drawing, int set) = 0;
    // Whether set's first entity may be transformed isometrically.
    virtual bool FirstCanIsoTransform(KtTblDrawing& drawing, int set) = 0;
};
// Installs sets (null: none) and answers the one installed before.
KtTblSelectionSets* KtTblSetSelectionSets(KtTblSelectionSets* sets);
KtTblSelectionSets* KtTblGetSelectionSets();

class KtTbl_SETXYZ : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
    // Row 0 always; row 1 when the selection is empty (or there is no
    // drawing) or its entity may be transformed isometrically; row 2 when
    // the drawing's selection holds exactly one entity; no other row.
    int IsComboRowVisible(int row) override;
};

// Open polygon types (122).
class KtTbl_POTOPEN : public KtTbl {
public:
    int MapRowToID(int row) override;
    int ComboHasIcons() override { return 1; }
};
