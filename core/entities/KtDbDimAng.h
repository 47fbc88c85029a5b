#pragma once
// The angular dimension: the angle between two lines, shown on an arc about
// the point where the lines (taken as unbounded) cross. Of the four angles
// the lines make, the one holding the arc point is measured, so the angle
// is never more than half a turn. Its parts are the two extension lines
// (from each line out to the arc), the arc (whole, or in two pieces around
// the text), a terminator at each arc end and the text with the angle.
#include <cstdint>
#include <memory>

#include "core/entities/KtDbDimension.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/records/KtGeDimension.h"

class KtGeCircArc2d;

class KtDbDimAng : public KtDbDimension {
public:
    static constexpr std::int32_t kType = 11;
    static constexpr unsigned kDmt = 4;
    // Format flag: a user-placed text dragged off the arc.
    static constexpr std::uint32_t kTextOffArc = 0x8000;
    // Grip ids.
    static constexpr int kGripText = 2;
    static constexpr int kGripArc = 3;
    static constexpr int kGripVertex = 6;

    static const KtDbClass classKtDbDimAng;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbDimAng>(); }
    static const KtDbClass& GetThisClass() { return classKtDbDimAng; }

    // The six points at the origin, the Z axis as normal, an empty parts list.
    KtDbDimAng();
    // The points, the entity data and the format record; the parts are laid
    // out again when next needed.
    KtDbDimAng(const KtDbDimAng& other);
    KtDbDimAng& operator=(const KtDbDimAng& other);
    ~KtDbDimAng() override;

    // ---- The points (the setters neither bracket nor lay out again) ---------------
    KtGePoint3d XLine1Start() const { return m_points[0]; }
    KtGePoint3d XLine1End() const { return m_points[1]; }
    KtGePoint3d XLine2Start() const { return m_points[2]; }
    KtGePoint3d XLine2End() const { return m_points[3]; }
    KtGePoint3d ArcPoint() const { return m_points[4]; }
    KtGePoint3d TextPosition() const { return m_points[5]; }
    void SetXLine1Start(const KtGePoint3d& p) { m_points[0] = p; }
    void SetXLine1End(const KtGePoint3d& p) { m_points[1] = p; }
    void SetXLine2Start(const KtGePoint3d& p) { m_points[2] = p; }
    void SetXLine2End(const KtGePoint3d& p) { m_points[3] = p; }
    void SetArcPoint(const KtGePoint3d& p) { m_points[4] = p; }
    void SetTextPosition(const KtGePoint3d& p) { m_points[5] = p; }

    // The six points and the format record.
    void GetDIMANG(KtGeDMA& record) const;
    // The same in, inside one change bracket, then laid out again. Success.
    KtStatus SetDIMANG(const KtGeDMA& record);

    // ---- Overrides ----------------------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbDimAng; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    KtGeMatrix3d ECSMatrix() const override;
    void AddControls(KtControlBarFace* bar, int how) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbDimAng>(*this); }
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

    // The arc of this dimension's record (CAD_DimAngleArc); false for
    // parallel lines or a zero radius.
    bool Arc(KtGeCircArc2d& arc) const;

protected:
    void CopyData(const KtDbDimAng& other);
    bool Build(KtDbDrawing* drawing) override;

private:
    int StretchPoints(const bool moved[6], const AcGeVector3d& by, const KtStretch& stretch, KtSet& set);

    // Line 1 start, line 1 end, line 2 start, line 2 end, arc point, text
    // position.
    KtGePoint3d m_points[6];
};
