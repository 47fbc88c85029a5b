#pragma once
// The transform commands: translate, scale, rotate, mirror and align the
// current selection, in the plan and in 3D. Each asks for its points in a
// view, shows a rubber band while the cursor moves, builds one matrix and
// hands it to CAD_TranSelectionSet with the copy-or-move choice of the copy
// check box (on while Ctrl is held), then starts again for the same
// selection until the user ends it. The stretch, flip, clean and isometric
// commands share the base for its edit-bar set and its Ctrl handling.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;

// ---- The matrices, as the commands build them ----------------------------------------

// T(base) * S(fx, fy, fz) * T(-base).
KtGeMatrix3d KtXfmScaling(const KtGePoint3d& base, double fx, double fy, double fz);
// The turn by angle about the z axis through base.
KtGeMatrix3d KtXfmRotationZ(const KtGePoint3d& base, double angle);
// The turn by angle about the axis from a towards b, through a.
KtGeMatrix3d KtXfmRotationAxis(const KtGePoint3d& a, const KtGePoint3d& b, double angle);
// The mirror in the plan line through a and b (their x and y); z is kept.
// The identity when the points share x and y.
KtGeMatrix3d KtXfmMirrorLine(const KtGePoint3d& a, const KtGePoint3d& b);
// The mirror in the plane through a spanned by (b - a) and (c - a); the
// identity when they are parallel.
KtGeMatrix3d KtXfmMirrorPlane(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c);
// T(p3) * Rz(angle(p3 -> p4) - angle(p1 -> p2)) * T(-p1.x, -p1.y, 0): the
// selection's z moves by p3's z.
KtGeMatrix3d KtXfmAlign(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
                        const KtGePoint3d& p4);
// The frame (p1; p2 - p1, p3 - p1) laid onto (p4; p5 - p4, p6 - p4).
KtGeMatrix3d KtXfmAlign3D(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
                          const KtGePoint3d& p4, const KtGePoint3d& p5, const KtGePoint3d& p6);

class KtCmd_Transform : public KtCmd {
public:
    // The edit bar's set: the copy check box, and the angle (rotations) or
    // the about-base button and the scale factors (scale); 0 when the bar
    // refuses the set. The snap mode is the interrupted command's with
    // command style 0x200000, else the default snap.
    int Init(unsigned wParam, long lParam) override;
    // The command's controls leave the bar, then the base's end.
    void End(unsigned wParam, long lParam) override;
    // The copy check box follows the Ctrl key of the key event.
    int KeyDown(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    // The grips' rubber band goes, then the base's press.
    void LBDown(KtEvent* event) override;

    // The copy-or-move mode of a transform made now (2 copy, 1 move): copy
    // while the click holds Ctrl, else the copy check box's state (set while
    // Ctrl is down), else TranCopy when the bar shows no box.
    unsigned CopyMode(const KtEvent* event);
    // Puts the keyboard focus into the edit-bar control of id and selects
    // its whole text; nothing when the bar does not show it. The pointer is
    // not moved.
    static void FocusControl(int id);

protected:
    // Hands the matrix to CAD_TranSelectionSet (grips rebuilt); false, with
    // the warning sound and nothing changed, when the matrix would carry the
    // selection's extent to points that are no finite numbers.
    virtual bool TransformSelection(const KtGeMatrix3d& matrix, unsigned mode, int operation);
    // The copy check box set to the state Ctrl down gives.
    void FollowCtrl(bool ctrlDown);
    // Whether the rubber band shows the entities (else their extent).
    static bool RubberbandShowsEntities();
    // The grips' extent box (false when there is none).
    bool GripsExtent(KtGeBox3d& box) const;
    // The four plan corners of the grips' extent through matrix (kind 9).
    bool SetCornersThrough(const KtGeMatrix3d& matrix);
    // Draws the rubber band of kind with the matrix (kind 14) in view.
    void ShowMatrix(KtView* view, const KtGeMatrix3d& matrix, int fallbackKind, uint32_t fallbackFlags);
    static void Beep();
    // The drawing's rotation angle into angle; false after its refusal (no
    // finite number: the warning sound; zero: message 9384) with the focus
    // in the angle field, the command started again first with restart.
    bool UsableAngle(double& angle, bool restart);
    KtGePoint3d Saved(unsigned index) const { return GetSave(index).world; }
};

// 162: from a point to a point.
class KtCmd_TransformTranslate : public KtCmd_Transform {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// 163: about a base point by TranScaleX, TranScaleY and TranScaleZ.
class KtCmd_TransformScale : public KtCmd_Transform {
public:
    void Start() override;
    void LBDown(KtEvent* event) override;
};

// 164: by TranRotateZ about a base point.
class KtCmd_TransformRotate : public KtCmd_Transform {
public:
    void Start() override;
    void LBDown(KtEvent* event) override;
};

// 165: an original axis laid onto a new one in the plan.
class KtCmd_TransformAlign : public KtCmd_Transform {
public:
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// 166: in the plan line through two points.
class KtCmd_TransformMirror : public KtCmd_Transform {
public:
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// 1730: by TranRotateZ about an axis of two points.
class KtCmd_TransformRotate3D : public KtCmd_Transform {
public:
    void Start() override;
    void LBDown(KtEvent* event) override;
};

// 1731: in the plane of three points.
class KtCmd_TransformMirror3D : public KtCmd_Transform {
public:
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// 1732: the frame of three points laid onto the frame of three more.
class KtCmd_TransformAlign3D : public KtCmd_Transform {
public:
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};
