#pragma once
// The segment move: the current segment of a polyline moved parallel to
// itself to a picked point, its neighbours following (or, next to an arc or
// a hidden segment, joined by a new connector). The move is one undo step.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbPoly;

class KtCmd_SegmentMove : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, std::uint32_t flags, void* data) override;

    // The poly whose current segment a command not started from grip
    // editing moves (null: none).
    static void SetTarget(KtDbPoly* poly);
    // In plan, from the foot of the perpendicular from point to the
    // segment's line to point; z is the point's.
    static AcGeVector3d SegmentOffset(const AcGeLineSeg3d& segment, const KtGePoint3d& point);
    // Moves segment s of poly by to - from; false (nothing changed) for the
    // offset of exactly the drag radius, a segment without an end, or a
    // poly that takes no new geometry.
    static bool ApplyMove(KtEvent* event, KtDbPoly* poly, int s, const KtGePoint3d& from, const KtGePoint3d& to);

    const AcGeLineSeg3d& Segment() const { return m_segment; }
    int ReferenceCount() const { return m_references; }

private:
    KtDbPoly* Poly() const;

    std::uint32_t m_uid = 0;
    int m_segmentIndex = -1;
    AcGeLineSeg3d m_segment;
    KtGePoint3d m_last;
    AcGeVector3d m_offset;
    int m_rememberedSegment = -1;
    bool m_fromGrips = false;
    int m_references = 0;
    KtGePoint3d m_reference[2];
};

// The segment-move tool: a click picks a segment of a polyline, which the
// segment move then moves; the tool picks again when it ends.
class KtCmd_PolylineSegmentMove : public KtCmd {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    // The poly and segment a pick found at the event (null when none).
    KtDbPoly* PickSegment(KtEvent* event, int& segment);
};
