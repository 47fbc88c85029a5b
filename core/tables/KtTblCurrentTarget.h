#pragma once
// The tables' answer to where the application's current-property setters
// store: the active drawing's variables and a drawing's pen table.
#include "core/app/KtAppCurrent.h"

class KtTblCurrentTarget : public KtAppCurrentTarget {
public:
    bool PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style) override;
    void Store(KtAppCurrent which, double value) override;
};
