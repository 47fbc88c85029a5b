#pragma once
// The line tool: one line by two clicks (216), chained lines (217), a line
// perpendicular to a picked curve (222) and a line at the LineAngle to a
// picked line or arc (223). The base holds what they share: the edit-bar
// set, the rubber band (the extruded solid in 3D) and the building of the
// line, each line one undo step of its own. The picking variants keep the
// picked entity by its UID and find it again at every click, so an undo or
// a delete in between never leaves them pointing at a freed entity; once it
// is gone they start over.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"

// Fills the edit bar with the line tool's set for commandId; false when the
// bar has no set to fill (none, or it already shows the command's).
bool InitLineControls(int commandId);

class KtCmd_Line : public KtCmd {
public:
    ~KtCmd_Line() override;
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    // Builds the rubber line (its end straightened against its start) as a
    // line of the event's drawing; mode 1 appends it to the automatic
    // selection, any other mode makes it the only member. Null when the
    // line is refused (its message shown).
    KtDbEntity* AddEntity(KtEvent* event, unsigned mode) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    const AcGeLineSeg3d& GetLine() const { return m_rubber.line; }
    const KtGePoint3d& GetBasePoint() const { return m_base; }
    KtGeAngle GetReference() const { return m_reference; }

protected:
    // The entity under the event's pointer for this command (a group's
    // member where a group was hit) and its type code; null when none. The
    // pick is remembered for FindPicked.
    KtDbEntity* PickEntity(KtEvent* event, int& type);
    // The entity under the event's pointer found the same way by the
    // search flags given (a group's member where a group was hit, member
    // then set), nothing remembered; null when none.
    KtDbEntity* EntityUnder(KtEvent* event, int& type, unsigned search, bool* member = nullptr);
    // The remembered pick found again in the drawing; null once it is gone.
    KtDbEntity* FindPicked(int& type);
    void ForgetPicked();
    // The rubber line from start to end.
    void SetLine(const KtGePoint3d& start, const KtGePoint3d& end);

    KtGePoint3d m_base;
    KtGeAngle m_reference;
    KtGeAngle m_offset;
    // Each line opens an undo step of its own; a command that builds
    // several entities as one step opens it itself and clears this.
    bool m_undoStepPerLine = true;

private:
    // The entity under the pointer; a group's member with the group hit in
    // group (else null there).
    KtDbEntity* FindUnder(KtEvent* event, int& type, unsigned search, KtDbEntity** group);

    std::uint32_t m_pickedUid = 0;
    int m_pickedMember = -1; // the member's place in a picked group
    bool m_picked = false;
};

class KtCmd_LineSingle : public KtCmd_Line {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_LineMultiple : public KtCmd_Line {
public:
    void Start() override;
    void Restart() override;
    void SaveXYZChanged(const KtGePoint3d& point, int controlId) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_LineAngle : public KtCmd_Line {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The line from base to the foot of cursor on the nearest of the four
    // directions reference ± the offset (and each turned half a turn) into
    // line; 0, line untouched, when the foot is the base or not a number.
    virtual int CalcAngleLine(KtView* view, const KtGePoint3d& cursor, const KtGePoint3d& base, KtGeAngle reference,
        AcGeLineSeg3d& line);

private:
    // The base point and reference direction of the picked entity seen
    // from pick; false for an entity this command cannot use.
    bool ReferenceOf(KtEvent* event, KtDbEntity* entity, int type, const KtGePoint3d& pick);
    // The offset angle from LineAngle; false while it is not a number.
    bool ReadOffset();

    KtGePoint3d m_pick;
};

class KtCmd_LinePerpendicular : public KtCmd_Line {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The line from the foot of second on geometry to second into line.
    virtual KtStatus CalcPerpendicular(KtView* view, const void* geometry, int type, const KtGePoint3d& first,
        const KtGePoint3d& second, AcGeLineSeg3d& line);

    int GetGeometryType() const { return m_type; }

private:
    // Keeps the geometry of entity (of type) that the line is drawn to, the
    // poly segment nearest pick; false for an entity it cannot use.
    bool KeepGeometry(KtEvent* event, KtDbEntity* entity, int type, const KtGePoint3d& pick);
    // The click's device point into the next saved point; false (with the
    // warning sound) when every saved point is taken.
    bool StoreClick(KtEvent* event);

    int m_type = 0;
    const void* m_geometry = nullptr;
    AcGeLineSeg3d m_segment;
    KtGeCircArc2d m_circle;
    KtGeCircArc2d m_circle2;
    KtGeEllipArc3d m_ellipse;
};
