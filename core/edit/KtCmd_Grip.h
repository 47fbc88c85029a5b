#pragma once
// Dragging one handle of the grip cube (command 106), started by direct
// selection with the handle pressed. The about handle moves the selection,
// a rotation handle turns it about the about point in the handle's face
// plane (snapped to PlusMinusAngle steps unless Shift is held), a corner
// handle scales it along all axes of the cube (alike in x and y unless Shift
// is held) and an edge handle along one axis. The drag shows the selection
// through the transform with a status text; the release applies it as one
// undo step, as a copy when Ctrl is held, and rebuilds the grips.
//
// Held at the edge of the view, a rotation or scaling drag zooms the view
// out one step every AutoScrollDelay milliseconds (the command's own timer,
// killed at End); the translation drag scrolls the view instead.
#include <cstddef>
#include <optional>

#include "core/commands/KtCmd.h"
#include "core/entities/KtGrip.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtGrips;
class KtSet;
class KtView;

// The view timer of the auto-zoom.
inline constexpr unsigned kGripAutoZoomTimer = 336;

// The auto-zoom state of one grip drag: armed until its timer runs, the
// view whose window runs it.
struct KtAutoZoomArm {
    bool armed = true;
    KtView* view = nullptr;
    unsigned timerId = 0;
};

// With arm armed and AutoScrollDelay above 0: with zoomNow the active
// command's rubber band in view is erased and the view zooms out half a
// zoom step (message 9365 at the view's limit); then the timer runs on the
// view's window with the delay, arm remembers it and is no longer armed.
// 1 when the timer was started.
int CAD_ArmAutoZoom(KtView* view, int zoomNow, KtAutoZoomArm& arm);
// Stops arm's timer (when it runs) and arms it again.
void KtAutoZoomDisarm(KtAutoZoomArm& arm);

// The move text of a drag from a to b: message 9195 with both points, the
// distance, the differences and the direction angle, z too in a 3D
// program. At most size bytes are written (always terminated when size is
// not 0); the length of the text written.
std::size_t CAD_FmtMoveStatus(const KtGePoint3d& a, const KtGePoint3d& b, char* buffer, std::size_t size);

// The frame of the grip cube during a drag: its matrix and inverse, the
// about point and the two coordinates (0 x, 1 y, 2 z) of the handle's face
// plane.
struct KtGripFrame {
    KtGeMatrix3d matrix;
    KtGeMatrix3d inverse;
    KtGePoint3d about;
    int planeI = 0;
    int planeJ = 1;
};

// The direction a (radians) snapped to the nearest multiple of step (half
// way rounds up); a step of 0 or one that is no number leaves a as it is.
double KtGripConstrainDirection(double a, double step);

// The rotation of a drag from p to q about the frame's about point, the
// counter-clockwise turn from p's direction to q's in the face plane (q's
// direction snapped by step when constrain); delta receives the turn. None
// when the two directions are equal.
std::optional<KtGeMatrix3d> KtGripRotation(const KtGripFrame& frame, const KtGePoint3d& p, const KtGePoint3d& q,
    bool constrain, double step, double* delta);

// The scale factors of a drag of handle to current (world points), about
// fixed (the handle's reference point or the about point) and that fixed
// point, both in the cube frame; size is the selection's size in the cube
// frame. None when an edge handle would scale a selection with extent
// along its axis to nothing.
struct KtGripScale {
    AcGeScale3d factors;
    KtGePoint3d fixed;
};
std::optional<KtGripScale> KtGripScaleFactors(const KtGrip& handle, const KtGripFrame& frame,
    const KtGePoint3d& current, const KtGePoint3d& fixedWorld, const KtGePoint3d& size);
// The axis (0 x, 1 y, 2 z) an edge handle scales along; -1 for others.
int KtGripEdgeAxis(int id);
// The world matrix of scale about the fixed point of the cube frame.
KtGeMatrix3d KtGripScaleMatrix(const KtGripFrame& frame, const KtGripScale& scale);

// The current point q of a corner drag pulled onto the diagonal through the
// fixed point f with the slope of the press point p (world points, worked
// in the frame's face plane).
KtGePoint3d KtGripProportional(const KtGripFrame& frame, const KtGePoint3d& f, const KtGePoint3d& p,
    const KtGePoint3d& q);

// The matrix of a drag from p to q of a flat selection's handle with
// reference point r: turned about r from p's direction to q's and scaled by
// |q - r| / |p - r| (negative when q lies opposite p). None when q is r.
std::optional<KtGeMatrix3d> KtGripDegenerateMatrix(const KtGePoint3d& p, const KtGePoint3d& q, const KtGePoint3d& r);

class KtCmd_Grip : public KtCmd {
public:
    ~KtCmd_Grip() override;

    // lParam: the pressed handle (copied).
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override { LBDrag(event); }
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int KeyDown(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    int TimerEvent(KtEvent* event) override;
    // A keyboard nudge: the release of a drag by step, finished by the
    // key-up event.
    void Nudge(const AcGeVector3d& step, KtEvent* keyUp);
    // Losing the mouse capture ends the drag without a change.
    void CaptureChanged(PfWindow* window) override;

    const KtGrip& Handle() const { return m_grip; }
    double Angle() const { return m_angle; }
    int IsConstrained() const { return m_constrained; }
    const KtAutoZoomArm& AutoZoom() const { return m_zoom; }
    const KtGripFrame& Frame() const { return m_frame; }

private:
    // The drawing's grips and selection, found again at each event; null
    // once the drawing has gone.
    KtGrips* Grips() const;
    KtSet* Selection() const;
    bool DrawingGone() const;
    // The event's view, moved to another view of the drawing when the
    // pointer is over one.
    KtView* FollowPointer(KtEvent* event);
    // The fixed point of a scaling drag, world coordinates.
    KtGePoint3d FixedPoint() const;
    void ShowStatus(const char* text);
    void Prompt(bool ctrl);
    // The transform of the current drag; none when it cannot be built.
    bool ScaleTo(const KtGePoint3d& current, KtGeMatrix3d& m, KtGripScale& scale) const;

    KtGrip m_grip;
    double m_angle = 0.0;
    KtGripFrame m_frame;
    int m_constrained = 0;
    bool m_ctrl = false;
    bool m_ended = false;
    KtAutoZoomArm m_zoom;
};
