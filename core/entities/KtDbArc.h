/*
 * Declares an arc entity that plugs into the drawing through the virtual interface of KtDbEntity.
 * Its shape is held in six values (centre, radius, two angles, normal, thickness), and an extent
 * and a face list sit beside them as data worked out from that shape. SetARC and GetARC exchange
 * the shape with the geometry library's arc types, while the setters change one value at a time.
 * CreateObject yields an arc with default values, and Load_CAD3D and Save_CAD3D move the values
 * between the object and a record.
 */
#pragma once
// The circular arc of a drawing: centre, radius, start and end angle in the
// plane of its normal, counter-clockwise from the X axis of the normal's
// arbitrary-axis frame, optionally extruded along the normal into a curved
// wall.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeCircArc2d;
class AcGeCircArc3d;
class KtGeCircArc2d;

class KtDbArc : public KtDbEntity {
public:
    // The type number sets an arc apart from a circle, whose kType is 3. The class number does
    // not, since KtDbCircle also uses 2.
    static constexpr std::int32_t kType = 2;
    static constexpr std::int32_t kClass = 2;
    static constexpr int kEditDlg2D = 2183;
    static constexpr int kEditDlg3D = 2184;
    static constexpr int kEditRows = 6;

    static const KtDbClass classKtDbArc;
    // A new object starts with radius 0.0 and both angles 0.0, so it has no usable shape until a
    // record or the setters fill it.
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbArc>(); }
    static const KtDbClass& GetThisClass() { return classKtDbArc; }

    KtDbArc();
    KtDbArc(const KtGePoint3d& centre, double radius, KtGeAngle start, KtGeAngle end,
            const AcGeVector3d& normal = AcGeVector3d::kZAxis, double thickness = 0.0);
    // Copying has to be written out because m_faces is a unique_ptr, which cannot be copied. A new
    // data member is therefore not carried over by itself.
    KtDbArc(const KtDbArc& other);
    KtDbArc& operator=(const KtDbArc& other);
    ~KtDbArc() override;

    KtGePoint3d center() const { return m_center; }
    double radius() const { return m_radius; }
    KtGeAngle startAngle() const { return m_start; }
    KtGeAngle endAngle() const { return m_end; }
    double thickness() const { return m_thickness; }
    void setCenter(const KtGePoint3d& c);
    // Ignores a radius zero within 1e-6.
    void setRadius(double r);
    void setStartAngle(KtGeAngle a);
    void setEndAngle(KtGeAngle a);
    void setThickness(double t);
    void SetARC(const KtGeCircArc2d& arc);
    void SetARC(const AcGeCircArc2d& arc);
    void SetARC(const AcGeCircArc3d& arc);
    void GetARC(KtGeCircArc2d& arc) const;
    void GetARC(AcGeCircArc3d& arc) const;

    const KtDbClass& GetRuntimeClass() const override { return classKtDbArc; }
    bool IsGeometryValid() override;
    // Overriding this overload hides the base's GetTYPE that takes a KtSaveContext. The using
    // declaration that follows brings it back, so both forms can be called on a KtDbArc.
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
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
    KtSet* ConvertForTransform(int how) override;
    KtStatus RubberbandGripEdit(KtDC* dc, int how) const override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    const KtGeHedron* GetHedron() const override;
    void GetFieldPosition(KtGePoint3d& position) override;
    int HasMaterial() const override { return 1; }
    bool GetExtent(KtGeExtent& extent) override;
    void SetExtentDirty() override;
    void ClearCache() override;
    int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbArc>(*this); }
    int DoubleClick() override { return 157; }
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    using KtDbEntity::gripMove;
    // The using declaration before this keeps the base's other gripMove overloads visible, which
    // this override would otherwise hide.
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
    void CopyData(const KtDbArc& other);

private:
    int StretchBy(const KtStretch& stretch, KtSet& set);
    // Start, middle and end point.
    void Samples(AcGePoint3d out[3]) const;

    KtGePoint3d m_center;
    double m_radius = 0.0;
    // The sweep runs counter-clockwise from start to end, so the start may be the larger number:
    // 270 to 90 degrees passes through 0 and covers half a turn.
    KtGeAngle m_start = 0.0;
    KtGeAngle m_end = 0.0;
    // Starts as the unit Z axis, because a zero vector would define no plane for the angles to be
    // measured in.
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    double m_thickness = 0.0;
    KtGeExtent m_extent;
    // Mutable so that the const GetHedron can fill it on demand. The arc owns the list, so callers
    // of GetHedron must not delete what they get.
    mutable std::unique_ptr<KtGeHedron> m_faces;
};
