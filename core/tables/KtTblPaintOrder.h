#pragma once
// What a drawing whose layers carry paint levels answers the views and the
// layer table: the level of each layer (by handle) and the dropping of the
// kept levels when a layer's state changes. The landscape drawing answers
// it; the core's own drawing does not, and its views paint whole.
#include <vector>

class KtTblPaintOrder {
public:
    virtual ~KtTblPaintOrder() = default;
    // One entry per layer handle: its paint level, or -1 for a layer not
    // painted (off, or not printed when forPrinting).
    virtual std::vector<int> PaintOrder(bool forPrinting) = 0;
    virtual void ResetPaintOrder() = 0;
};
