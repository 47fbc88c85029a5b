#pragma once
// The grip set of a drawing: the handles shown around its current
// selection. In transform mode (type 0) it measures the selection in the
// selection coordinate system, places its own box around it and offers the
// box's about, corner, edge and rotation handles; in entity mode (type 1) it
// gathers each selected entity's own grips. It draws the handles, finds the
// one under the mouse, chooses the cursor over it and keeps the about point.
#include <cstdint>

#include "core/commands/KtGeCube.h"
#include "core/entities/KtGrip.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "core/render/KtViewTypes.h"

class KtCmd;
class KtDC;
class KtDbEntity;
class KtDwg;
class KtSet;
class KtView;

class KtGrips {
public:
    enum eType { kTransform = 0, kEntity = 1, kPrivate = 2 };
    static constexpr int kNoFace = static_cast<int>(0x80000000u);

    KtGrips(KtDwg* drawing, int type);
    virtual ~KtGrips() = default;
    KtGrips(const KtGrips&) = delete;
    KtGrips& operator=(const KtGrips&) = delete;

    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    bool isSet() const { return m_type == kTransform; }

    const KtGePoint3d& aboutPoint() const { return m_about; }
    int SetAboutPoint(const KtGePoint3d& point);
    // The user's pivot: kept through the grips' rebuilds for as long as the
    // selection keeps its entities and its extent.
    int HoldAboutPoint(const KtGePoint3d& point);
    KtGrip* GetAboutHandle();

    // An index outside the handles throws std::out_of_range.
    KtGrip& operator[](unsigned index);
    unsigned GetHandleCount() const { return static_cast<unsigned>(m_grips.GetCount()); }

    void SetEnabled(int on) { m_enabled = on; }
    int IsEnabled() const { return m_enabled; }
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    int IsActive() const { return m_active; }
    void SetDirty(int on) { m_dirty = on; }
    int IsDirty() const { return m_dirty; }
    int EntityCount() const { return m_entityCount; }

    int UpdateExtent();
    int UpdateSet(KtView* view, int resetAbout, int draw);
    void Update(int holdAbout, int resetAbout);
    void Clear();
    void RemoveAll() { m_grips.RemoveAll(); }
    void GetGripPoints(KtDbEntity* entity);

    bool GetExtent(KtGeBox3d& box) const;
    bool GetExtent(KtGeBox2d& box) const;
    bool GetCenterXYZ(KtGePoint3d& centre, int snap) const;
    KtGeMatrix3d GetMatrix() const { return m_cube.GetMatrix(); }
    int isDegenerate() const { return m_type == kTransform && m_cube.GetDimensions() < 2 ? 1 : 0; }
    void transformBy(const KtGeMatrix3d& m);

    int IsInExtent(KtView* view, const KtGePoint3d& point) { return hitFace(view, point) != kNoFace ? 1 : 0; }
    int hitFace(KtView* view, const KtGePoint3d& point) { return m_cube.HitFace(view, point); }
    int getFace(int index, AcGePlane& plane) const { return m_cube.GetFacePlane(index, plane); }
    AcGePlane plane(const KtGrip& handle, int& first, int& second) const;

    KtGrip* HitTest(KtView* view, const CPoint& device);
    // The cursor id a handle shows (the part of SetCursor that does not need
    // the command).
    int CursorId(const KtGrip& handle, KtView* view) const;
    void SetCursor(const KtGrip& handle, KtView* view, KtCmd* command) const;

    int DrawGrips(KtDC* dc, int erase);
    // The box and the rotation axes, each primitive with flags (0x80: as the
    // rubber band draws).
    void DrawCube(KtView* view, KtDC* dc, unsigned flags = 0);
    void DrawAxes(KtView* view, KtDC* dc, unsigned flags = 0);
    void Unrubberband();

    KtGeCube& Cube() { return m_cube; }
    const KtGripArray& Handles() const { return m_grips; }
    KtDwg* Drawing() const { return m_drawing; }

private:
    // The drawing's current selection (set 0); null without one.
    KtSet* Selection() const;
    // The selection coordinate system the drawing asks for.
    KtGeMatrix3d Orientation(KtSet& selection) const;
    KtGePoint3d SnappedCentre(KtView* view) const;
    void BuildHandles();

    KtGripArray m_grips;
    KtGePoint3d m_about;
    KtGeExtent m_extent;
    int m_type = kTransform;
    int m_enabled = 0;
    int m_active = 0;
    int m_dirty = 0;
    int m_entityCount = 0;
    // The pivot the user placed, and the selection it was placed for.
    bool m_aboutHeld = false;
    int m_heldCount = 0;
    KtGeExtent m_heldExtent;
    KtDwg* m_drawing = nullptr;
    // Each grip set has a box of its own, so drawings never share one.
    KtGeCube m_cube;
};


// The grip set of drawing (type 0), made with its first use while the
// drawing has a selection and going with that selection; null for a
// drawing without one.
KtGrips* KtDwgGrips(KtDwg* drawing);
// What the selection sets call on a drawing's grips (installed with the
// selection): empty them, rebuild them from the selection, mark them for
// rebuilding.
void KtGripsClear(KtDwg* drawing);
void KtGripsUpdate(KtDwg* drawing);
void KtGripsMarkDirty(KtDwg* drawing);
