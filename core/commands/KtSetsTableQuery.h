#pragma once
// The drawing's selection sets as the set-XYZ list asks about them.
#include "core/tables/KtTblIconOptions.h"

class KtSetsTableQuery : public KtTblSelectionSets {
public:
    unsigned EntityCount(KtTblDrawing& drawing, int set) override;
    bool FirstCanIsoTransform(KtTblDrawing& drawing, int set) override;
};

// The one the drawing programs install.
KtSetsTableQuery& KtTheSetsTableQuery();
