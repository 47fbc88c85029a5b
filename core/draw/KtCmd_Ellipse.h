#pragma once
// The ellipse commands: by the two ends of one axis and a point giving the
// other (247; with CTRL held the point is the end of a conjugate diameter),
// and by two corners of the box that holds it (269), which follows the grid
// when AlignToGrid is on.
#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGePoint.h"

class KtGePoly;

class KtCmd_Ellipse : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;

    // The ellipse being built (the command base's elliptical arc).
    const KtGeEllipArc3d& GetEllipse() const { return m_rubber.ellipse; }

protected:
    int GetEllipseCalculated() const { return m_calculated; }
    void SetEllipseCalculated(int on) { m_calculated = on; }
    // The full ellipse of centre and semi-axes into the command's arc.
    void SetFullEllipse(const KtGePoint3d& centre, const AcGeVector3d& major, const AcGeVector3d& minor);

    int m_calculated = 0;
};

class KtCmd_EllipseAxes : public KtCmd_Ellipse {
public:
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The semi-axes from centre c, axis end e and point p; false when none.
    static bool AxesFromPoints(KtView* view, const KtGePoint3d& c, const KtGePoint3d& e, const KtGePoint3d& p,
        bool slant, AcGeVector3d& major, AcGeVector3d& minor);

protected:
    KtGePoint3d m_pointer;
};

class KtCmd_EllipseRectangle : public KtCmd_Ellipse {
public:
    void Start() override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    int SnapVerify(KtEvent* event, KtSnap& snap, unsigned long mode) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The ellipse touching the middle of each side of the box that first and
    // the event's point span; 0 when there is none.
    static int getAxesAndCenter(KtEvent* event, const KtGePoint3d& first, AcGeVector3d& major, AcGeVector3d& minor,
        KtGePoint3d& centre);

protected:
    // The box outline of the first point and the pointer (no square); false
    // when there is none.
    bool CreateGridAlignedOutline(KtGePoint3d* corners) const;

    KtGePoint3d m_pointer;
};
