#pragma once
// One grip handle: a marker at a point of an entity or of the selection's
// box that the user hovers, clicks and drags. It carries its point,
// direction and reference point, the entity it belongs to, an id, a marker
// type and flag bits, and may stand for a piece of its entity (a segment or
// an arc) and be held to a line, segment, circle or plane while it moves.
// Grips are values: copying one copies its geometry.
#include <cstdint>
#include <variant>

#include "core/render/KtViewTypes.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfArray.h"

class KtCmd;
class KtDC;
class KtDbEntity;
class KtView;

// The cursor ids a grip asks its command for.
inline constexpr int kGripCursorArrow = 2;    // the standard arrow
inline constexpr int kGripCursorMove = 14;    // moving a handle
inline constexpr int kGripCursorRotate = 15;  // a rotation handle
inline constexpr int kGripCursorSizeNESW = 16; // resizing along / on the screen
inline constexpr int kGripCursorSizeNS = 17;   // resizing up and down
inline constexpr int kGripCursorSizeNWSE = 18; // resizing along \ on the screen
inline constexpr int kGripCursorSizeWE = 19;   // resizing left and right
inline constexpr int kGripCursorPoint = 23;   // a free point
inline constexpr int kGripCursorPiece = 24;   // a segment or arc of an entity

class KtGrip {
public:
    // Marker types.
    enum eType {
        kNone = 0,
        kPoint = 1,      // a point marker
        kDirection = 2,  // a directional marker (the selection box's edges)
        kDirection3 = 3,
        kRotation = 4,   // the selection box's rotation handles
        kLineSegment = 5, // a straight segment of its entity, drawn from its data
        kArcSegment = 6,  // an arc of its entity, drawn from its data
    };
    enum eData { kDataNone = 0, kDataLineSeg = 1, kDataArc = 2 };
    enum eLimit { kLimitNone = 0, kLimitLine = 1, kLimitLineSeg = 2, kLimitCircle = 3, kLimitPlane = 4 };

    // Flag bits.
    static constexpr unsigned kSelected = 0x0001;
    static constexpr unsigned kPath = 0x0002; // a point the entity's curve runs near, not through
    static constexpr unsigned kCanSelect = 0x0004;
    static constexpr unsigned kCanMove = 0x0010;
    static constexpr unsigned kCanDelete = 0x0020;
    static constexpr unsigned kCanExtend = 0x0040;
    static constexpr unsigned kCanDivide = 0x0080;
    static constexpr unsigned kCanHide = 0x0100;
    static constexpr unsigned kCanUnhide = 0x0200;
    static constexpr unsigned kCanOpen = 0x0400;
    static constexpr unsigned kCanClose = 0x0800;
    static constexpr unsigned kInvisible = 0x1000;
    static constexpr unsigned kInvertPen = 0x2000; // drawn after selecting the inverting pen

    // Ids of the selection box's handles.
    static constexpr int kIdAbout = 0;
    static constexpr int kIdRotateX = 1;
    static constexpr int kIdRotateZ = 3;
    static constexpr int kIdFirstCorner = 4;
    static constexpr int kIdFirstEdge = 12;
    static constexpr int kIdLastEdge = 35;
    static constexpr int kIdLineEnd = 36;

    KtGrip() = default;
    // A grip of type with id at point, as entities' callers and tests name one.
    KtGrip(int type, int id, const KtGePoint3d& point) : m_type(type), m_point(point), m_id(id) {}
    KtGrip(const KtGrip& other) { *this = other; }
    KtGrip& operator=(const KtGrip& other);
    virtual ~KtGrip() = default;

    // Releases the data, then sets point, type, entity, id, direction (made
    // of unit length) and reference; visible, flags and limit stay.
    void set(const KtGePoint3d& point, int type, const KtDbEntity* entity, int id, const AcGeVector3d& direction,
             const KtGePoint3d& reference);
    void SetLine(const KtGePoint3d& start, const KtGePoint3d& end);
    void SetArc(const AcGeCircArc3d& arc);
    const AcGeLineSeg3d* LineSeg() const { return std::get_if<AcGeLineSeg3d>(&m_data); }
    const AcGeCircArc3d* Arc() const { return std::get_if<AcGeCircArc3d>(&m_data); }
    eData DataType() const { return static_cast<eData>(m_data.index()); }

    void LimitTo(const AcGeLine3d& line) { m_limit = line; }
    void LimitTo(const AcGeLineSeg3d& segment) { m_limit = segment; }
    void LimitTo(const AcGeCircArc3d& circle) { m_limit = circle; }
    void LimitTo(const AcGePlane& plane) { m_limit = plane; }
    void LimitClear() { m_limit = std::monostate(); }
    const AcGeLine3d* LimitLine() const { return std::get_if<AcGeLine3d>(&m_limit); }
    const AcGeLineSeg3d* LimitLineSeg() const { return std::get_if<AcGeLineSeg3d>(&m_limit); }
    const AcGeCircArc3d* LimitCircle() const { return std::get_if<AcGeCircArc3d>(&m_limit); }
    const AcGePlane* LimitPlane() const { return std::get_if<AcGePlane>(&m_limit); }
    eLimit LimitType() const { return static_cast<eLimit>(m_limit.index()); }

    // Point, reference and direction (made of unit length again); the data
    // and the limit stay where they are.
    void transformBy(const KtGeMatrix3d& m);

    const KtGePoint3d& point() const { return m_point; }
    const KtGePoint3d& reference() const { return m_reference; }
    const AcGeVector3d& direction() const { return m_direction; }
    // The entity is borrowed; entities hand themselves out of their const
    // grip query, and the editing command that drags the grip changes it.
    KtDbEntity* entity() const { return m_entity; }
    void SetEntity(KtDbEntity* entity) { m_entity = entity; }
    int id() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int type() const { return m_type; }
    unsigned Flags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    int IsVisible() const { return m_visible; }
    void SetVisible(int visible) { m_visible = visible; }

    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    bool IsPath() const { return (m_flags & kPath) != 0; }
    bool CanSelect() const { return (m_flags & kCanSelect) != 0; }
    bool CanMove() const { return (m_flags & kCanMove) != 0; }
    bool CanDelete() const { return (m_flags & kCanDelete) != 0; }
    bool CanExtend() const { return (m_flags & kCanExtend) != 0; }
    bool CanDivide() const { return (m_flags & kCanDivide) != 0; }
    bool CanHide() const { return (m_flags & kCanHide) != 0; }
    bool CanUnhide() const { return (m_flags & kCanUnhide) != 0; }
    bool CanOpen() const { return (m_flags & kCanOpen) != 0; }
    bool CanClose() const { return (m_flags & kCanClose) != 0; }
    bool Invisible() const { return (m_flags & kInvisible) != 0; }

    // Kinds of the selection box's handles; all false for an entity's grip.
    bool isAbout() const { return !m_entity && m_id == kIdAbout; }
    bool isTranslation() const { return isAbout(); }
    bool isRotation() const { return !m_entity && m_id >= kIdRotateX && m_id <= kIdRotateZ; }
    bool isCorner() const { return !m_entity && m_id >= kIdFirstCorner && m_id < kIdFirstEdge; }
    bool isEdge() const { return !m_entity && m_id >= kIdFirstEdge && m_id <= kIdLastEdge; }
    bool isScaling() const { return isCorner() || isEdge(); }

    // Draws the marker (previous: the grip before it in its array, the last
    // for the first); Unrubberband draws the same figure again.
    void Rubberband(KtDC* dc, const KtGrip* previous) const;
    void Unrubberband(KtDC* dc, const KtGrip* previous) const { Rubberband(dc, previous); }
    // The marker's hit area around device point (right and bottom outside).
    CRect rect(KtView* view, const CPoint& device) const;
    int HitTest(KtView* view, const CPoint& device) const;
    // The cursor over this grip: the id for the command, or 0 to leave the
    // cursor as it is.
    int CursorId(KtView* view) const;
    int CursorFromLimit(KtView* view) const;
    // Shows CursorId on the command (nothing for 0).
    void setCursor(KtView* view, KtCmd* command) const;

    // The octant 0..8 of a screen direction (rounded angle over a quarter
    // of a right angle).
    static int Octant(double x, double y);
    // The two-headed sizing cursor that lies along a screen direction.
    static int SizeCursorAlong(double x, double y);

private:
    int m_visible = 1;
    std::variant<std::monostate, AcGeLineSeg3d, AcGeCircArc3d> m_data;
    std::variant<std::monostate, AcGeLine3d, AcGeLineSeg3d, AcGeCircArc3d, AcGePlane> m_limit;
    unsigned m_flags = 0;
    int m_type = kNone;
    KtGePoint3d m_point;
    AcGeVector3d m_direction;
    KtGePoint3d m_reference;
    KtDbEntity* m_entity = nullptr;
    int m_id = -1;
};

class KtGripArray : public PfArray<KtGrip> {};
