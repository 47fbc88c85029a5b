#pragma once
// The offset and parallel commands: a copy of a picked line, arc, circle,
// polyline (or, with Ctrl, one of its segments), fitted or spline curve or
// ellipse, also inside a symbol insert or a group. Draw Offset (188) copies
// it at the drawing's OffsetDistance on the side of the pointer: every move
// previews, every press builds. Draw Parallel (189) keeps the picked curve
// and copies it through the next click. Each copy is added as the line,
// arc, circle or polyline drawing command adds its own, one undo step each.
//
// The picked polyline and the copy live in vectors of the command sized for
// what they hold. The parallel command keeps the picked entity by its UID
// and finds it again at every event: once it is gone (deleted, undone) the
// command starts over.
#include <cstdint>
#include <vector>

#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

class KtDbEntity;

// The layer of no entity, and the answer of a pick that gives no copy.
inline constexpr std::int32_t kOffsetNoLayer = static_cast<std::int32_t>(0x80000000u);
inline constexpr int kOffsetNone = static_cast<int>(0x80000000u);

// A polyline record over arrays of its own.
class KtOffsetPoly {
public:
    KtOffsetPoly() = default;
    KtOffsetPoly(const KtOffsetPoly&) = delete;
    KtOffsetPoly& operator=(const KtOffsetPoly&) = delete;
    // Room for count points and vertices, the record empty over them.
    void Reserve(std::uint32_t count);
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_points.size()); }
    KtGePoly poly;

private:
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
};

// Fills the edit bar with Draw Offset's one control, the distance; false
// when the bar has no set to fill.
bool InitOffsetControls(int commandId);

// The parallel through point of the segment start-end: the segment moved
// along its normal so that its line passes through point, of the same
// length, each end keeping its z.
void ParallelThrough(const AcGeLineSeg3d& segment, const KtGePoint3d& point, AcGeLineSeg3d& out);

// What the two commands pick: the entity used (an insert's or a group's
// member for a hit inside one), its type, its layer, the matrix from its
// coordinates to the drawing, and the click in the drawing.
struct KtOffsetPick {
    KtDbEntity* entity = nullptr;
    int type = kOffsetNone;
    std::int32_t layer = kOffsetNoLayer;
    bool inBlock = false;
    KtGeMatrix3d matrix;
    KtGePoint3d click;
    std::uint32_t uid = 0; // of the entity the drawing holds (the insert or group)
};

class KtCmd_DrawOffset : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    // Copies the curve under the event's pointer by OffsetDistance to the
    // pointer's side: with preview set only into the rubber band, else as
    // an entity. The picked type, or kOffsetNone when nothing was picked or
    // no copy is possible (then a build beeps; a preview is silent).
    virtual int OffsetPicked(KtEvent* event, bool preview);

    const KtGePoly& CopyPoly() const { return m_rubber.poly; }

private:
    int Refuse(bool preview);
    AcGeLineSeg3d m_tangent;
    KtOffsetPoly m_picked;
    KtOffsetPoly m_copy;
    std::int32_t m_layer = kOffsetNoLayer;
    bool m_inBlock = false;
};

class KtCmd_DrawParallel : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    int PickedType() const { return m_type; }
    const KtGePoly& CopyPoly() const { return m_rubber.poly; }

private:
    // The first click: the curve picked and kept; false when nothing usable
    // was picked.
    bool Pick(KtEvent* event);
    // The copy through point into the rubber band's record; false when
    // there is none (the through point on the kept segment's line, an
    // offset that cannot be built).
    bool Through(const KtGePoint3d& point);
    // Whether the picked entity is still in the drawing.
    bool PickedAlive() const;

    int m_type = kOffsetNone;
    std::int32_t m_layer = kOffsetNoLayer;
    bool m_inBlock = false;
    std::uint32_t m_uid = 0;
    AcGeLineSeg3d m_segment;
    KtGeCircArc2d m_arc;
    KtGeCircArc2d m_circle;
    KtGeEllipArc3d m_ellipse;
    KtOffsetPoly m_kept;
    KtOffsetPoly m_copy;
};
