#pragma once
// The corner rectangle (597): two picked straight segments (lines or
// straight poly segments) meet in a corner C; the command adds the open
// polyline A, B, D with A = C + u1 CornerLength1, B = A + u2 CornerLength2,
// D = C + u2 CornerLength2, which with the two picked lines closes a
// parallelogram at the corner. The picks are held by the entities' UIDs
// and found again at every event, so a Delete or Undo in between drops
// them. Each polyline is one undo step.
#include <cstdint>

#include "core/draw/KtCmd_Poly.h"
#include "geometry/ge/AcGeLinear.h"

class KtCmd_PolylineCornerRectangle : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned flags, long argument) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The straight segment under the event's pointer: a line or a straight
    // segment of a polyline (a group member stands for itself); its entity,
    // segment index (-1 for a line) and segment. 0 when there is none.
    virtual int PickSegment(KtEvent* event, KtDbEntity** entity, int* index, AcGeLineSeg3d* segment);
    // The corner of the two picks into the polyline; 0 (beeping unless
    // silent) when the segments' lines do not cross.
    virtual int BuildCorner(KtEvent* event, bool silent);

    // The three corners of the corner rectangle of the segments first and
    // second picked at firstPick and secondPick; false for parallel lines
    // or values that are not finite.
    static bool CornerPoints(const AcGeLineSeg3d& first, const KtGePoint3d& firstPick, const AcGeLineSeg3d& second,
        const KtGePoint3d& secondPick, double length1, double length2, KtGePoint3d* out);

    int FirstIndex() const { return m_firstIndex; }
    uint32_t FirstUid() const { return m_firstUid; }

private:
    // The first pick found again; false (and the pick forgotten) when its
    // entity or segment is gone.
    bool RefreshFirst();
    void ClearHighlight();

    uint32_t m_firstUid = 0;
    int m_firstIndex = -1;
    uint32_t m_secondUid = 0;
    int m_secondIndex = -1;
    AcGeLineSeg3d m_firstSegment;
    AcGeLineSeg3d m_secondSegment;
    KtGePoint3d m_firstPick;
    KtGePoint3d m_secondPick;
    bool m_highlighted = false;
};
