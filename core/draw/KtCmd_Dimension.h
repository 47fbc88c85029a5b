#pragma once
// The dimension commands: horizontal, vertical, aligned and rotated
// dimensions (256-259) placed singly or in chained and baseline series,
// angular (260), radius (261), diameter (262), centre mark (263) and
// ordinate (264) dimensions, and the grip editing of the last linear
// dimension (KtCmd_DimEdit, run under command 157).
//
// Every dimension is one undo step of its own; a baseline step also marks
// the previous dimension of the series, inside that same step. The commands
// keep the entities they work on by UID and look them up again at every
// event, so a Delete or an Undo in between drops the grips or the pick.
#include <cstdint>
#include <memory>

#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/records/KtGeDimension.h"

class KtDbEntity;
class KtDwg;
class KtGrip;
class KtGrips;

// The dimension type (DMT) of a dimension command; 0 for any other id.
unsigned KtDimCommandType(int commandId);

// Fills the edit bar with the control set of a dimension command. The
// link-method, default-offset and baseline-offset fields are left out when
// underDefault (the active command runs as the program's default command).
void KtDimFillControlSet(int commandId, bool underDefault);

// What the kinds' creation functions receive.
enum class KtDimKind { Linear, Angular, Diametral, Ordinate };

class KtCmd_DimDraw : public KtCmd {
public:
    KtCmd_DimDraw();
    ~KtCmd_DimDraw() override;

    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    // The dimension this command placed last, looked up in the drawing
    // (null once it was deleted or undone).
    KtDbEntity* LastDimension() const;
    // The grip of the last dimension under the cursor (null when none, or
    // when that dimension is gone).
    KtGrip* GripUnderCursor() const;
    bool GripsShown() const { return m_gripsShown; }
    KtGrips* Grips() const { return m_grips.get(); }

protected:
    // The record added as a dimension of type dmt in one undo step of its
    // own: pen of the current colour and width in style 0, the type in the
    // property flags, the document marked modified, the dimension in the
    // automatic selection and set as the drawing's last added entity.
    // before, when given, runs inside that same step once the dimension is
    // in (the baseline step's mark). Null when the record is refused (its
    // message shown).
    KtDbEntity* AddDimension(KtDimKind kind, const void* record, unsigned dmt,
                             void (*before)(KtCmd_DimDraw&, KtDbEntity*) = nullptr);
    void SetLastDimension(const KtDbEntity* entity);
    // The grips of the last dimension loaded again and drawn when the
    // selection holds exactly one entity; emptied otherwise.
    void ReloadGrips();
    void ClearGripUnderCursor() { m_gripIndex = -1; }
    void SetGripUnderCursor(int index) { m_gripIndex = index; }
    int GripIndexUnderCursor() const { return m_gripIndex; }

    std::uint32_t m_lastUid = 0;
    int m_gripIndex = -1;
    std::unique_ptr<KtGrips> m_grips;
    bool m_gripsShown = false;
};

// The dimension line of a linear dimension placed from two points (the
// geometry of KtCmd_DimensionLinear::PlaceDimensionLine): the record's two
// extension-line points, rotation, dimension-line and text points. While
// continuing (method 1 chained, 2 baseline) the line follows previousLine.
struct KtDimLinePlacement {
    unsigned type = 1;          // 1 horizontal, 2 vertical, 3 rotated, 9 aligned
    int flip = 0;
    bool continuing = false;
    int method = 0;             // DimMethod
    KtGeAngle rotatedAngle;     // DimRotationAngle
    double defaultOffset = 1;   // DimDefaultOffset
    double baselineOffset = 0;  // BaselineOffset
    KtGeAngle previousRotation;
    KtGePoint3d previousLine;
};
// false (the record unchanged) when a point or a distance is no number.
bool KtDimPlaceLine(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtDimLinePlacement& how, KtGeDML& dim);
// A distance variable that may be used as it stands: finite and not below
// zero (a baseline offset of 0 stacks the lines on one another, which is
// allowed); anything else counts as fallback.
double KtDimUsableOffset(double value, double fallback);

class KtCmd_DimensionLinear : public KtCmd_DimDraw {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Restart() override;
    int Pop(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // Changes DimMethod while the command runs (the link-method control).
    KtStatus SetLinkMethod(int method);
    KtStatus PlaceDimensionLine(KtView* view, KtGeDML& dim, int flip, unsigned type);

    unsigned DimensionType() const { return m_type; }
    bool Continuing() const { return m_continuing; }
    const KtGePoint3d& BasePoint() const { return m_base; }

protected:
    void StartAs(unsigned type);
    void FillFormat(KtGeDML& dim) const;

    unsigned m_type = 1;
    int m_flip = 0;
    bool m_continuing = false;
    KtGePoint3d m_base;
    KtGePoint3d m_previousLine;
    KtGeAngle m_previousRotation;
};

class KtCmd_DimensionHorizontal : public KtCmd_DimensionLinear {
public:
    void Start() override { StartAs(1); }
};
class KtCmd_DimensionVertical : public KtCmd_DimensionLinear {
public:
    void Start() override { StartAs(2); }
};
class KtCmd_DimensionAligned : public KtCmd_DimensionLinear {
public:
    void Start() override { StartAs(9); }
};
class KtCmd_DimensionRotated : public KtCmd_DimensionLinear {
public:
    void Start() override { StartAs(3); }
};

// The grip editing of the last dimension of the command beneath: a copy
// follows the drag, the release moves the dimension itself in one undo step.
class KtCmd_DimEdit : public KtCmd {
public:
    KtCmd_DimEdit();
    ~KtCmd_DimEdit() override;
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    // The edited dimension, looked up again (null once it is gone).
    KtDbEntity* Edited() const;
    const KtDbEntity* DragCopy() const { return m_copy.get(); }

private:
    bool FreshCopy();

    std::uint32_t m_editedUid = 0;
    std::unique_ptr<KtDbEntity> m_copy;
    std::unique_ptr<KtGrip> m_grip;
};

class KtCmd_DimensionAngular : public KtCmd_DimDraw {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    bool Placing() const { return m_placing; }
    // The picked lines, looked up again (null when not picked or gone).
    KtDbEntity* FirstLine() const;
    KtDbEntity* SecondLine() const;

private:
    struct Pick {
        std::uint32_t uid = 0;
        int member = -1; // inside a group or insert: the member's place
    };
    KtDbEntity* Resolve(const Pick& pick) const;
    void Unhighlight(const Pick& pick);
    // Takes back the last saved point with the beep.
    void Reject();
    // Drops the picks whose entities are gone; true when all are there.
    bool PicksAlive();

    bool m_placing = false;
    Pick m_lines[2];
    AcGeLineSeg3d m_segment;
};

class KtCmd_DimensionDiametral : public KtCmd_DimDraw {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void LBDown(KtEvent* event) override;

protected:
    virtual unsigned Dmt() const = 0;
    virtual unsigned PromptId() const = 0;
};

class KtCmd_DimensionRadius : public KtCmd_DimensionDiametral {
protected:
    unsigned Dmt() const override { return 5; }
    unsigned PromptId() const override;
};
class KtCmd_DimensionDiameter : public KtCmd_DimensionDiametral {
protected:
    unsigned Dmt() const override { return 6; }
    unsigned PromptId() const override;
};
class KtCmd_DimensionCenterline : public KtCmd_DimensionDiametral {
public:
    void Start() override;

protected:
    unsigned Dmt() const override { return 7; }
    unsigned PromptId() const override;
};

// The record of a radius (5), diameter (6) or centre-mark (7) dimension of
// the circle of centre and radius picked at pick; ctrl as held at the click.
// False for a radius that is no usable number.
bool KtDimDiametralRecord(unsigned dmt, const KtGePoint3d& centre, double radius, const KtGePoint3d& pick,
                          bool ctrl, double leaderLength, KtGeDMD& dim);

class KtCmd_DimensionOrdinate : public KtCmd_DimDraw {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Restart() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    void FillOrdinateRecord(KtView* view);
    bool OriginMode() const { return m_originMode; }
    const KtGePoint3d& Origin() const { return m_origin; }

private:
    bool m_originMode = false;
    KtGePoint3d m_origin;
};
