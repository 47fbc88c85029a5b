#pragma once
// The linear dimension: the distance between two extension points measured
// along a direction (horizontal, vertical, a stored rotation, or from the
// first point to the second, as the dimension type says) and shown on a
// dimension line through a third point, with extension lines, terminators
// and the label. It keeps its defining points and its format; the parts are
// built on demand by the CAD_DimLin builder.
#include <cstdint>
#include <memory>

#include "core/entities/KtDbDimension.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeDML;
class KtStretch;

// The refusal of a dimension record with a point or an angle no drawing can
// hold (not finite, or beyond the largest coordinate).
KtStatus KtDimStatusUnusable();

class KtDbDimLin : public KtDbDimension {
public:
    static constexpr std::int32_t kType = 10;
    // The dimension types of this kind.
    static constexpr unsigned kDmtHorizontal = 1;
    static constexpr unsigned kDmtVertical = 2;
    static constexpr unsigned kDmtRotated = 3;
    static constexpr unsigned kDmtAligned = 9;
    // Edit bar controls; the rotation control appears for a rotated
    // dimension only.
    static constexpr int kCtlDimFormat = 2348;
    static constexpr int kCtlLabelText = 2356;
    static constexpr int kCtlAngleZ = 2352;

    static const KtDbClass classKtDbDimLin;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbDimLin>(); }
    static const KtDbClass& GetThisClass() { return classKtDbDimLin; }

    // The dimension commands' adjustment of a record for a new rotation in
    // a view (the dimension-line point recomputed); installed by the
    // program that has the commands. Without one the record only takes the
    // new rotation.
    using RotationAdjuster = void (*)(KtView* view, KtGeDML& record, const KtGeAngle& angle);
    // Installs adjuster (null: none) and answers the one installed before.
    static RotationAdjuster SetRotationAdjuster(RotationAdjuster adjuster);

    KtDbDimLin();
    KtDbDimLin(const KtDbDimLin& other);
    KtDbDimLin& operator=(const KtDbDimLin& other);
    ~KtDbDimLin() override;

    // ---- Defining points (no undo bracket, no regeneration) -------------------------
    const KtGePoint3d& XLine1Point() const { return m_xLine1; }
    const KtGePoint3d& XLine2Point() const { return m_xLine2; }
    const KtGePoint3d& DimLinePoint() const { return m_dimLine; }
    const KtGePoint3d& TextPosition() const { return m_textPosition; }
    const KtGeAngle& Rotation() const { return m_rotation; }
    const KtGePoint3d& TextPtActual() const { return m_textActual; }
    const KtGePoint3d& DimPtActual() const { return m_dimActual; }
    void SetXLine1Point(const KtGePoint3d& p) { m_xLine1 = p; }
    void SetXLine2Point(const KtGePoint3d& p) { m_xLine2 = p; }
    void SetDimLinePoint(const KtGePoint3d& p) { m_dimLine = p; }
    // Also marks the text as placed by the user (format flags 0x1800).
    void SetTextPosition(const KtGePoint3d& p);
    // Also makes the dimension a rotated one (DMT 3), the other flag bits kept.
    void SetRotation(const KtGeAngle& a);
    void SetTextPtActual(const KtGePoint3d& p) { m_textActual = p; }
    void SetDimPtActual(const KtGePoint3d& p) { m_dimActual = p; }

    // The record of the four points, the rotation and the format.
    void GetDIMLIN(KtGeDML& record) const;
    // One recorded change, then Regen: success. A record with a point or a
    // rotation no drawing can hold is refused (nothing changes).
    KtStatus SetDIMLIN(const KtGeDML& record);

    // The two ends of the dimension line.
    void LeaderPts(KtGePoint3d& end1, KtGePoint3d& end2) const;
    // The measured distance, never negative.
    double Length() const;
    // The rotation control's change: the record adjusted for the view and
    // the angle, stored as one undo step.
    void AdjRotAng(KtView* view, const KtGeAngle& angle);

    // ---- Slots ----------------------------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbDimLin; }
    bool IsGeometryValid() override;
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t mode) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    // Origin at extension point 1, X along the rotation, Z the normal.
    KtGeMatrix3d ECSMatrix() const override;
    void AddControls(KtControlBarFace* bar, int how) override;
    bool GetExtent(KtGeExtent& extent) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbDimLin>(*this); }
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbDimLin& other);
    // CAD_DimLinBuild into the parts list.
    bool Build(KtDbDrawing* drawing) override;

private:
    // The low seven bits of the property flags become 3, without a change bracket.
    void BecomeRotated();
    // The defining points that lie in the region move; 0 when none did.
    int StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view);

    KtGePoint3d m_xLine1;
    KtGePoint3d m_xLine2;
    KtGePoint3d m_dimLine;
    KtGePoint3d m_textPosition;
    KtGeAngle m_rotation;
    // Computed by the last build; not saved.
    KtGePoint3d m_textActual;
    KtGePoint3d m_dimActual;
};

// What the linear and ordinate kinds share.
// True when any of the points is off the XY plane by 1e-6 or more (Is3D).
bool KtDimAnyPointRaised(const KtGePoint3d* points, int count);
// Every coordinate finite and within the largest a drawing holds.
bool KtDimUsablePoints(const KtGePoint3d* points, int count);
// The point lies in the stretch region: in the view's normalised
// coordinates when a view is given, else in plan.
bool KtDimPointInStretch(const KtGePoint3d& point, const KtStretch& stretch, KtView* view);
// The inquiry's property rows of a dimension.
inline constexpr std::uint32_t kDimInquireSelection = 0x5B;
