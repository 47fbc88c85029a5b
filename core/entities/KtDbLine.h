/*
 * Declares the line entity as one segment held in plain fields, with its face list kept apart in a
 * cache that is derived from them. Ends, thickness and width are changed through setters, read
 * back by value, and exchanged as whole segments with SetLINE and GetLINE. The overrides let the
 * entity lists, views, dialogs and streams handle a line through KtDbEntity without knowing its
 * kind. Because the cache and the owning list's extent both depend on the fields, a field must not
 * change without marking them stale.
 */
#pragma once
// The straight line of a drawing: two end points, an extrusion direction and
// a thickness. With a thickness it is a wall face swept from the segment
// along the normal, drawn, snapped, selected and flattened as a face list.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeLineSeg2d;
class KtGeHedron;

class KtDbLine : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 1;
    static constexpr int kEditDlg2D = 2181;
    static constexpr int kEditDlg3D = 2182;
    // EditDlgDataCount answers with this, so the table EditDlgDataPtr gives must have as many
    // rows; change the two together.
    static constexpr int kEditRows = 6;

    static const KtDbClass classKtDbLine;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbLine>(); }
    static const KtDbClass& GetThisClass() { return classKtDbLine; }

    KtDbLine();
    KtDbLine(const KtGePoint3d& start, const KtGePoint3d& end, const KtProperty* property = nullptr,
             const KtDbFieldsExchange* fields = nullptr);
    // The unique_ptr member rules out the implicit copy, so copying is written by hand. A new
    // field has to be added to that copying too, or Copy() silently loses it.
    KtDbLine(const KtDbLine& other);
    KtDbLine& operator=(const KtDbLine& other);
    // Defined out of line because KtGeHedron is only declared here, and unique_ptr needs the
    // complete type to delete it.
    ~KtDbLine() override;

    KtGePoint3d startPoint() const { return m_start; }
    KtGePoint3d endPoint() const { return m_end; }
    double thickness() const { return m_thickness; }
    double width() const { return m_width; }
    // Each does nothing when the point equals the other end.
    void setStartPoint(const KtGePoint3d& p);
    void setEndPoint(const KtGePoint3d& p);
    void setThickness(double t);
    void setWidth(double w);
    void SetLINE(const AcGeLineSeg3d& segment);
    void SetLINE(const AcGeLineSeg2d& segment);
    void GetLINE(AcGeLineSeg3d& segment) const;

    const KtDbClass& GetRuntimeClass() const override { return classKtDbLine; }
    // KtDbList::Load_CAD3D asks this of each entity it has read; on false the entity is left out
    // of the list and counted as unusable.
    bool IsGeometryValid() override;
    // Overriding one overload hides the base's others of that name, so the using-declaration
    // brings them back.
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kType; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    int isHit(KtHit& hit) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    int GetGripPoints(KtGripArray& grips, std::uint32_t flags) const override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    AcGeVector3d normal() const override { return m_normal; }
    void setNormal(const AcGeVector3d& n) override;
    int CanExtrude() override { return 1; }
    KtSet* ExtrudeBy(const KtGeMatrix3d& m) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    const KtGeHedron* GetHedron() const override;
    int HasMaterial() const override { return 1; }
    bool GetExtent(KtGeExtent& extent) override;
    // KtDbList caches the joined extent of its entities and recomputes it only when marked, so a
    // moved end that marks nothing leaves the drawing's extent stale.
    void SetExtentDirty() override;
    void ClearCache() override;
    int TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbLine>(*this); }
    int DoubleClick() override { return 157; }
    int GetAbout(KtGePoint3d& point) const override;
    // At the start, X along the line (world X for a point), Y = X x normal.
    KtGeMatrix3d ECSMatrix() const override;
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
    int EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item) override;
    void EditDlgApply() override;

protected:
    KtGeHedron* CreateHedron() const override;
    void CopyData(const KtDbLine& other);

private:
    // Moves the end points that lie in the region; 0 when none moved or
    // they would meet.
    int StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view);

    KtGePoint3d m_start;
    KtGePoint3d m_end;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    double m_thickness = 0.0;
    double m_width = 0.0;
    // Owned by this line alone. It is mutable so that const members such as GetHedron may fill it
    // on demand.
    mutable std::unique_ptr<KtGeHedron> m_faces;
};
