#pragma once
// The polyline clean-up: redundant vertices (doubled points, points on a
// straight run) taken out of a polyline entity.
//
// Until the clean-up itself is built this answers as for a polyline that
// holds nothing redundant: the entity stays as it is and the answer is 1.
// The roof generator drops doubled and straight vertices on its own, so the
// roofs do not depend on it.
class KtDbEntity;
class KtDwg;

// Cleans entity (a polyline; other kinds are left alone). redraw: erase and
// draw it again around a change. 1 when the entity remains, 0 when it was
// deleted or could not be set.
int CAD_CleanPoly(KtDwg* drawing, KtDbEntity* entity, int redraw, unsigned flags);
