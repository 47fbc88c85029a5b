#pragma once
// Small rules the drawing commands share: whether a point or vector is made
// of finite numbers, the Ctrl key of an event, the drawing of a view and the
// drawing's UCS normal.
#include <cmath>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtEvent.h"
#include "geometry/primitives/KtGePoint.h"

namespace KtDrawAids {

inline bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool Finite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Ctrl as the event carries it.
inline bool CtrlOf(const KtEvent* event) { return event && (event->GetMouseFlags() & kEvtKeyCtrl); }

// The drawing shown in view, else fallback.
inline KtDwg* DrawingOf(KtView* view, KtDwg* fallback)
{
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    return dwg ? dwg : fallback;
}

// The drawing's UCS normal as a unit vector; the Z axis without a drawing
// or for a normal that is no usable direction.
inline AcGeVector3d UcsNormal(const KtDwg* dwg)
{
    if (dwg) {
        const AcGeVector3d n = dwg->UCSNormal();
        if (Finite(n) && n.length() > 1e-12)
            return n.normal();
    }
    return AcGeVector3d::kZAxis;
}

} // namespace KtDrawAids
