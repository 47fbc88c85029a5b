#pragma once
// The perpendicular segment (598): from a picked line, arc, circle, poly
// segment or ellipse to a point, as a two-vertex polyline; with the tangent
// snap on it ends tangent to the circle under the second point. The pick is
// held by its entity's UID and found again at the second click. Each
// segment is one undo step.
#include <cstdint>

#include "core/draw/KtCmd_Poly.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"

struct KtSave;

// The segment from curve (an AcGeLineSeg3d for kind 1, a KtGeCircArc2d for
// kinds 2 and 3, a KtGeEllipArc3d for kind 18) to second into out: a line's
// foot, the circle's point towards second (from the centre to first when
// second is the centre), the ellipse's nearest point. With the tangent snap
// on (SnapInputMethod 0, SnapMode bit 0x100) and a circle under the second
// save's pointer, a line's segment ends perpendicular to it and tangent to
// that circle, a circle's along the tangent from its centre. The OK status,
// 0x9820 for a segment of no length, the status of 9687 for another kind or
// of 8675 for a tangent that cannot be found.
KtStatus MakePerpendicularSegment(KtView* view, const void* curve, int kind, const KtGePoint3d& first,
    const KtGePoint3d& second, AcGeLineSeg3d* out, const KtSave* secondSave);

class KtCmd_PolylinePerpendicular : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    int Kind() const { return m_kind; }

private:
    // Reads the curve of entity (of type) near pick; false for one it
    // cannot use.
    bool KeepCurve(KtDbEntity* entity, int type, const KtGePoint3d& pick);
    // The two-vertex polyline of seg.
    void SetSegment(const AcGeLineSeg3d& seg);

    uint32_t m_pickedUid = 0;
    int m_kind = 0;
    const void* m_curve = nullptr;
    AcGeLineSeg3d m_line;
    KtGeCircArc2d m_circle;
    KtGeEllipArc3d m_ellipse;
    KtGePoint3d m_first;
    KtGePoint3d m_last;
    bool m_hovered = false;
};
