#pragma once
// The elliptical arc of a drawing: a full ellipse or a part of one in the
// plane of its normal, with an optional thickness along the normal. The
// ends are stored as geometric angles from the major axis (the direction of
// the end point seen from the centre), not as parameters of the parametric
// form; every exchange with the geometry library converts between the two.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeEllipArc2d;
class AcGeEllipArc3d;
class KtGeEllipArc3d;

class KtDbEllipse : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 18;
    static constexpr std::int32_t kClass = 2;
    static constexpr int kEditDlg2D = 2175;
    static constexpr int kEditDlg3D = 2176;
    static constexpr int kEditRows = 8;

    static const KtDbClass classKtDbEllipse;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbEllipse>(); }
    static const KtDbClass& GetThisClass() { return classKtDbEllipse; }

    KtDbEllipse();
    KtDbEllipse(const KtGePoint3d& centre, double ratio, const AcGeVector3d& majorAxis, const AcGeVector3d& normal,
                KtGeAngle start, KtGeAngle end, double thickness);
    explicit KtDbEllipse(const AcGeEllipArc3d& arc);
    KtDbEllipse(const KtDbEllipse& other);
    KtDbEllipse& operator=(const KtDbEllipse& other);
    ~KtDbEllipse() override;

    // ---- Accessors ----------------------------------------------------------------
    KtGePoint3d center() const { return m_center; }
    AcGeVector3d majorAxis() const { return m_majorAxis; }
    AcGeVector3d minorAxis() const;
    double majorRadius() const { return m_majorAxis.length(); }
    double minorRadius() const { return majorRadius() * m_ratio; }
    double radiusRatio() const { return m_ratio; }
    KtGeAngle majorAngle() const { return KtGeAngle(m_majorAxis.y, m_majorAxis.x); }
    KtGeAngle startAngle() const { return m_start; }
    KtGeAngle endAngle() const { return m_end; }
    KtGeAngle includedAngle() const { return double(m_end) - double(m_start); }
    double thickness() const { return m_thickness; }

    // ---- Exchange with the geometry library ---------------------------------------------
    KtStatus get(KtGeEllipArc3d& arc) const;
    KtStatus get(AcGeEllipArc2d& arc) const;
    KtStatus get(KtGePoint3d& centre, double& ratio, AcGeVector3d& majorAxis, AcGeVector3d& normal, KtGeAngle& start,
                 KtGeAngle& end, double& thickness) const;

    // ---- Setters (each one recorded change) -----------------------------------------------
    void setCenter(const KtGePoint3d& c);
    void setRadiusRatio(double r);
    // The three radius setters refuse a major radius that is zero within
    // 1e-6 or not finite: the ellipse stays as it was. They answer whether
    // they changed it.
    bool setMajorRadius(double r);
    bool setMinorRadius(double r);
    bool setRadii(double major, double minor);
    void setMajorAxis(const AcGeVector3d& v);
    void setMajorAngle(KtGeAngle a);
    void setAngles(KtGeAngle start, KtGeAngle end);
    void setStartAngle(KtGeAngle a);
    void setEndAngle(KtGeAngle e);
    void setIncludedAngle(KtGeAngle a);
    void setThickness(double t);
    KtStatus set(const KtGePoint3d& centre, double ratio, const AcGeVector3d& majorAxis, const AcGeVector3d& normal,
                 KtGeAngle start, KtGeAngle end, double thickness);
    void set(const AcGeEllipArc3d& arc);
    void set(const AcGeEllipArc2d& arc);

    // ---- The ellipse's own virtual operations ------------------------------------------------
    virtual int isClosed() const;
    virtual KtGePoint3d evalPoint(const KtGeAngle& a) const;
    virtual int evalAngle(const KtGePoint3d& p, KtGeAngle& a) const;

    // ---- Entity protocol -------------------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbEllipse; }
    bool IsGeometryValid() override;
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
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    KtSet* Convert(int code, std::uint32_t flags) override;
    KtStatus RubberbandGripEdit(KtDC* dc, int how) const override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    KtGeMatrix3d ECSMatrix() const override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    const KtGeHedron* GetHedron() const override { return nullptr; }
    void GetFieldPosition(KtGePoint3d& position) override;
    int HasMaterial() const override { return 1; }
    bool GetExtent(KtGeExtent& extent) override;
    void SetExtentDirty() override;
    void ClearCache() override;
    int GetDistance(double& distance, KtGePoint3d& point) override;
    int GetAngle(KtGeAngle& angle, KtGePoint3d& point) override;
    int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbEllipse>(*this); }
    int DoubleClick() override { return 157; }
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    int gripMove(KtView* view, KtGrip& grip, KtEvent& event) override;
    std::uint32_t MPF() override { return 0x17; }
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override;
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;

protected:
    KtGeHedron* CreateHedron() const override { return nullptr; }
    void CopyData(const KtDbEllipse& other);

private:
    // Written as a closed polyline for an older file: version 412 or lower,
    // closed, a fill.
    bool IsOldPolyRecord(const KtSaveContext& ctx) const;
    // The major axis kept in the plane at its length.
    static AcGeVector3d InPlane(const AcGeVector3d& major, const AcGeVector3d& normal);
    int StretchBy(const KtStretch& stretch, KtSet& set);

    KtGePoint3d m_center;
    double m_ratio = 1.0;
    AcGeVector3d m_majorAxis{1.0, 0.0, 0.0};
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    KtGeAngle m_start = 0.0;
    KtGeAngle m_end = KtGeAngle::kTwoPi;
    double m_thickness = 0.0;
    KtGeExtent m_extent;
};
