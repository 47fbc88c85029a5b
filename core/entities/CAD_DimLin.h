#pragma once
// The builder of a linear dimension's parts: the dimension-line ends, the
// measured length and the room per terminator; the text block, its gap in
// the line and whether terminators go outside; then the text, the two
// extension lines, the dimension-line pieces and the two terminators, added
// in that order to the dimension's parts list. Each step reads and writes
// the shared build state of one generation.
#include "core/util/KtStatus.h"

class KtDbDimLin;
class KtDbDrawing;
class KtDbEntity;
class KtGeDMF;
class KtGePoint3d;
class KtProperty;

// A layout that could not run (no dimension, no drawing or parts list, or
// another layout running): nothing was added.
inline constexpr KtStatus kDimBuildRefused = 0x00009820;

// A text part of the linear and ordinate kinds: the line in the format's
// font (CAD_DimAddText), with the property and the text role, turned by
// rotation and standing at position. The added text.
KtDbEntity* KtDimAddText(KtDbDrawing* dwg, const KtGeDMF& format, const KtProperty& property, const char* line,
    double heightFactor, double rotation, const KtGePoint3d& position);

// The whole generation inside the dimensions' build frame.
KtStatus CAD_DimLinBuild(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property);
KtStatus CAD_DimLinPrepare(KtDbDrawing* dwg, KtDbDimLin* dim);
KtStatus CAD_DimLinPlaceText(KtDbDimLin* dim);
KtStatus CAD_DimLinText(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property);
KtStatus CAD_DimLinExtLines(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property);
KtStatus CAD_DimLinLines(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property);
