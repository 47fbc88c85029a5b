#pragma once
// A drawing as its views see it: the drawing's tables and extents, and the
// grips of its selection, which the views draw in the rubber band's pass.
#include "core/document/KtDwgRenderTables.h"

class KtDwgViewDrawing : public KtDwgRenderTables {
public:
    explicit KtDwgViewDrawing(KtDwg& drawing) : KtDwgRenderTables(drawing) {}
    bool DrawGrips(KtDC* dc, int erase) override;
};
