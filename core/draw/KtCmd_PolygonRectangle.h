#pragma once
// The rectangle commands: two corners (245, 270), following the grid when
// AlignToGrid is on; and the rotated rectangle (201): one side's two ends,
// then a point giving the width, or with CTRL held the slant of a
// parallelogram.
#include "core/draw/KtCmd_Poly.h"

class KtDwg;

// The square constraint of the two-corner commands: with SHIFT held (and
// AlignToGrid off, a first point entered) point moves to the corner of the
// square in its quadrant whose side is the shorter distance. false refuses
// the point; applied tells whether it was squared.
bool KtSquareConstraint(KtDwg* dwg, bool shift, unsigned entered, const KtGePoint3d& first, KtGePoint3d& point,
    bool& applied);

class KtCmd_PolygonRectangular : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    KtProperty* GetPolyProps(KtEvent* event, KtProperty* record) override;
};

class KtCmd_PolygonRectangle : public KtCmd_PolygonRectangular {
public:
    void Start() override;
    int SnapVerify(KtEvent* event, KtSnap& snap, unsigned long mode) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

protected:
    // The outline from the first point to other into the polyline; false
    // when none exists.
    bool BuildOutline(const KtGePoint3d& other);
};

class KtCmd_PolygonRotatedRectangle : public KtCmd_PolygonRectangular {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The rectangle on side p0-p1 through p2 (with slant a parallelogram
    // whose second side is p1-p2); false for a degenerate one.
    static bool MakeRotated(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2, bool slant,
        KtGePoint3d* corners);

protected:
    // The vertex widths SegmentStartWidth gives the rubber-band polyline.
    void TakeWidths();
};
