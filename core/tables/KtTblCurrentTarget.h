#pragma once
// The tables' answer to where the application's current-property setters
// store: a drawing's variables (the active drawing's unless another is
// given), its tables' rows and its pen table.
#include "core/app/KtAppCurrent.h"

class KtTblCurrentTarget : public KtAppCurrentTarget {
public:
    bool PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style) override;
    void Store(KtAppCurrent which, double value) override;
    KtTblDrawing* ActiveDrawing() override;
    void StoreInto(KtTblDrawing* drawing, KtAppCurrent which, double value) override;
    double Read(KtTblDrawing* drawing, KtAppCurrent which) override;
    bool HoldsRow(KtTblDrawing* drawing, KtAppCurrent which, int row) override;
    int FirstColourRow(KtTblDrawing* drawing) override;
};
