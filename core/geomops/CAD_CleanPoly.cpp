#include "core/geomops/CAD_CleanPoly.h"

int CAD_CleanPoly(KtDwg* /*drawing*/, KtDbEntity* /*entity*/, int /*redraw*/, unsigned /*flags*/) { return 1; }
