#pragma once
// The builder of an ordinate dimension's parts: the leader's direction and
// the measured X or Y distance, the leader (with a jog when it runs
// obliquely) and the label, added in that order to the parts list. Each step
// reads and writes the shared build state of one generation.
#include "core/util/KtStatus.h"

class KtDbDimOrd;
class KtDbDrawing;
class KtProperty;

// The whole generation inside the dimensions' build frame.
KtStatus CAD_DimOrdBuild(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty& property);
KtStatus CAD_DimOrdPrepare(KtDbDimOrd* dim);
KtStatus CAD_DimOrdLines(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty& property);
KtStatus CAD_DimOrdText(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty& property);
