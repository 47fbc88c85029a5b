#pragma once
// The ordinate dimension: the X or the Y distance of a feature point from an
// origin, labelled at the end of a leader drawn from the feature. A leader
// that runs more vertically than horizontally shows the X distance, any
// other the Y distance. Its parts (the leader, with a jog when it runs
// obliquely, and the label) are built on demand by the CAD_DimOrd builder.
#include <cstdint>
#include <memory>

#include "core/entities/KtDbDimension.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeDMO;

class KtDbDimOrd : public KtDbDimension {
public:
    static constexpr std::int32_t kType = 13;
    static constexpr unsigned kDmtOrdinate = 8;
    static constexpr int kCtlDimFormat = 2348;
    static constexpr int kCtlLabelText = 2357;
    static constexpr int kCtlOrdinate = 2358;
    static constexpr int kCtlOrigin = 2359;
    static constexpr int kCtlText = 2360;

    static const KtDbClass classKtDbDimOrd;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbDimOrd>(); }
    static const KtDbClass& GetThisClass() { return classKtDbDimOrd; }

    KtDbDimOrd();
    KtDbDimOrd(const KtDbDimOrd& other);
    KtDbDimOrd& operator=(const KtDbDimOrd& other);
    ~KtDbDimOrd() override;

    // ---- Points: each setter is one recorded change, without regeneration -------------
    const KtGePoint3d& Origin() const { return m_origin; }
    const KtGePoint3d& DefiningPoint() const { return m_defining; }
    const KtGePoint3d& LeaderEndPoint() const { return m_leaderEnd; }
    // Kept with the leader end by the text grip; the builder does not read it.
    const KtGePoint3d& TextPosition() const { return m_textPosition; }
    void SetOrigin(const KtGePoint3d& p);
    void SetDefiningPoint(const KtGePoint3d& p);
    void SetLeaderEndPoint(const KtGePoint3d& p);
    void SetTextPosition(const KtGePoint3d& p);

    // 1 when the leader runs more vertically than horizontally (the label
    // shows the X distance), else 0; IsUsingYAxis is the other answer.
    int IsUsingXAxis() const;
    int IsUsingYAxis() const { return IsUsingXAxis() ? 0 : 1; }
    // The axis always follows from the leader: nothing changes and no undo
    // step is made.
    void SetUseXAxis(int use) { (void)use; }
    void SetUseYAxis(int use) { (void)use; }

    void GetDIMORD(KtGeDMO& record) const;
    // One recorded change, then Regen: success. A record with a point no
    // drawing can hold is refused (nothing changes).
    KtStatus SetDIMORD(const KtGeDMO& record);

    // ---- Slots ----------------------------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbDimOrd; }
    bool IsGeometryValid() override;
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t mode) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    // Origin at the defining point, the axes of the normal.
    KtGeMatrix3d ECSMatrix() const override;
    void AddControls(KtControlBarFace* bar, int how) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbDimOrd>(*this); }
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbDimOrd& other);
    // CAD_DimOrdBuild into the parts list.
    bool Build(KtDbDrawing* drawing) override;

private:
    // The whole dimension moves when any point lies in the region; 0 when none does.
    int StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view);

    KtGePoint3d m_origin;
    KtGePoint3d m_defining;
    KtGePoint3d m_leaderEnd;
    KtGePoint3d m_textPosition;
};
