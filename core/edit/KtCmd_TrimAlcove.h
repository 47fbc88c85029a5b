#pragma once
// The alcove command (id 196): the user picks a line or a straight polyline
// segment, enters a from point and a to point on it (the opening, each
// moved onto the segment and the pointer with it) and a depth point, which
// gives how deep the alcove goes and on which side; CAD_TrimAlcove cuts it.
// The side walls leave the opening at the drawing's TrimBoxAngle. While the
// points are entered a rubber band shows the opening or the alcove with a
// dimension line and its length. Each alcove is its own undo step.
#include "core/edit/KtCmd_Trim.h"

class KtDbPoly;

// What the rubber band's dimension is drawn from: its two points and the
// offset of the dimension line from them.
struct KtAlcoveBand {
    KtGePoint3d a, b;
    double ox = 0.0, oy = 0.0;
};

class KtCmd_TrimAlcove : public KtCmd_Trim {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int DrawRubberband(KtView* view, uint32_t flags, int kind, void* data) override;
    // With three points saved the alcove's outline F-L-R-T; then the
    // dimension of data (a KtAlcoveBand): extension lines, the dimension
    // line and, when that is at least 32 pixels long, arrowheads of 8.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    // The lock mode the drawing had at Init comes back.
    void End(unsigned wParam, long lParam) override;

    // The opening (from F to T) and the back (L to R) as last computed.
    const AcGeLineSeg3d& Opening() const { return m_channel2; }
    const AcGeLineSeg3d& Back() const { return m_channel1; }
    int SavedLockMode() const { return m_savedLock; }

    // The wall angle the command uses: the drawing's TrimBoxAngle when it
    // lies strictly between 20 and 160 degrees (as the control accepts it),
    // otherwise (a value from a file) 90 degrees.
    static double WallAngle(const KtDwg* dwg);
    // 1 when poly has no room for the four corners of an alcove under the
    // MaxVertices setting (message 9534 naming the command is shown).
    static int PolyHasNoRoom(KtDbPoly* poly, int commandId);

private:
    void TakeLine(KtEvent* event);
    void TakeFrom();
    void TakeTo();
    void TakeDepth();
    // The pointer moved onto the world point p of the command's view.
    void MovePointerTo(const KtGePoint3d& p);

    int m_savedLock = 0;
    double m_fontPixels = 0.0;
};
