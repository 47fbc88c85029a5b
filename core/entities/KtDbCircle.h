/*
 * Declares the circle entity, whose shape is centre, radius, normal and thickness, with an extent
 * and a face list cached beside it. Callers change the shape through the setters or SetCIRCLE and
 * read it back with GetCIRCLE, whose 2D forms carry no height or tilt. The overrides let the
 * drawing select, draw, transform, edit and store it through KtDbEntity. GetHedron and GetExtent
 * compute their results when first needed, and ClearCache and SetExtentDirty make them stale.
 */
#pragma once
// The full circle of a drawing: centre, radius and the plane of its normal,
// optionally extruded into a cylinder wall. A closed shape, it is drawn
// with the entity's fill.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeCircArc3d;
class KtGeCircArc2d;

class KtDbCircle : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 3;
    // KtDbArc uses the same class number, so telling a circle from an arc takes the type number.
    static constexpr std::int32_t kClass = 2;
    static constexpr int kEditDlg2D = 2185;
    static constexpr int kEditDlg3D = 2186;
    // Sizes the dialog's value and row arrays and bounds the loop in EditDlgApply, so a new row
    // needs this count, the table and both value lists changed together.
    static constexpr int kEditRows = 4;

    static const KtDbClass classKtDbCircle;
    // The new circle has radius 0.0 and fails IsGeometryValid until a load or a setter gives it a
    // real one.
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbCircle>(); }
    static const KtDbClass& GetThisClass() { return classKtDbCircle; }

    KtDbCircle();
    KtDbCircle(const KtGePoint3d& centre, double radius, const AcGeVector3d& normal = AcGeVector3d::kZAxis,
               double thickness = 0.0);
    // Written by hand because the unique_ptr in m_faces rules out a generated copy. Both copy
    // forms go through CopyData, so a new shape field must be added there.
    KtDbCircle(const KtDbCircle& other);
    KtDbCircle& operator=(const KtDbCircle& other);
    ~KtDbCircle() override;

    KtGePoint3d center() const { return m_center; }
    double radius() const { return m_radius; }
    double thickness() const { return m_thickness; }
    void setCenter(const KtGePoint3d& c);
    // Ignores a radius zero within 1e-6.
    void setRadius(double r);
    void setThickness(double t);
    void SetCIRCLE(const KtGeCircArc2d& circle);
    void SetCIRCLE(const AcGeCircArc3d& circle);
    void GetCIRCLE(KtGeCircArc2d& circle) const;
    void GetCIRCLE(AcGeCircArc3d& circle) const;

    const KtDbClass& GetRuntimeClass() const override { return classKtDbCircle; }
    bool IsGeometryValid() override;
    // The type written can depend on the target version: an old record of a patterned circle
    // reports 6, the polyline type, instead of kType.
    std::int32_t GetTYPE(KtSaveContext& ctx) const override;
    std::int32_t GetTYPE() const override { return kType; }
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    int isHit(KtHit& hit) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    KtSet* Convert(int code, std::uint32_t flags) override;
    KtSet* ConvertForTransform(int how) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    const KtGeHedron* GetHedron() const override;
    int HasMaterial() const override { return 1; }
    bool GetExtent(KtGeExtent& extent) override;
    void SetExtentDirty() override;
    void ClearCache() override;
    int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point) override;
    // Goes through the copy constructor, so the copy shares no face list with the original.
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbCircle>(*this); }
    int DoubleClick() override { return 157; }
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    // The using declaration just before keeps the base's other gripMove overloads from being
    // hidden by this one.
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    std::uint32_t MPF() override { return 0x17; }
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override;
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;

protected:
    KtGeHedron* CreateHedron() const override;
    void CopyData(const KtDbCircle& other);

private:
    bool IsOldPolyRecord(const KtSaveContext& ctx) const;
    int StretchBy(const KtStretch& stretch, KtSet& set);

    KtGePoint3d m_center;
    // The default 0.0 marks a circle without a shape; a valid one has a radius of at least the
    // zero tolerance.
    double m_radius = 0.0;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    double m_thickness = 0.0;
    // Meaningful only when neither dirty nor empty; GetExtent checks both and recomputes
    // otherwise.
    KtGeExtent m_extent;
    // Mutable so that the const GetHedron can build the wall on first use. The circle owns it and
    // hands out plain pointers that callers must not delete.
    mutable std::unique_ptr<KtGeHedron> m_faces;
};
