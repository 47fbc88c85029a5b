#pragma once
// The fixed segment: a segment of SegmentLength at SegmentAngle from a
// clicked base point, as a polyline (79) or a line (608); with CTRL a second
// click gives the direction while the length stays SegmentLength. The
// keypad plus and minus keys and F5 turn SegmentAngle by PlusMinusAngle.
// Each segment is one undo step.
#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGeAngle.h"

class KtDwg;

class KtCmd_PolylineSegment : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;

    // The segment from base at angle of SegmentLength into the command's
    // polyline (79) or line (any other id); false for a length that is
    // zero or not finite, or ends that are not finite.
    static bool MakeFixedSegment(int commandId, const KtGePoint3d& base, double angle, KtDwg* dwg, void* target);

    const KtGePoly& GetPoly() const { return m_rubber.poly; }
    const AcGeLineSeg3d& GetLine() const { return m_rubber.line; }

private:
    bool IsPolyline() const;
    bool m_pressedHere = false;
};
