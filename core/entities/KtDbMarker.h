/*
 * Declares a point entity that keeps its geometry in one placement object and its shape as a type
 * number. Position, rotation, width factor and normal are read straight from that placement, so
 * they share one state and no second copy of these values has to be kept in step. The overrides
 * for hit tests, drawing, exploding, saving and dialog editing let code that holds a plain entity
 * pointer work with a marker.
 */
#pragma once
// A marker: a point symbol of a fixed shape (a cross, a circle, a square)
// with a position, rotation, width and height. Its shape is a row of the
// application's marker table; width and height are its x and y scale.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/records/KtGeInsert.h"

class KtDbMarker : public KtDbEntity {
public:
    // Type and GetTYPE both return this number. The symbol code compares such numbers with a
    // class's constant before a static_cast, so a number shared by two classes would let a pointer
    // be cast to the wrong type.
    static constexpr std::int32_t kType = 8;
    static constexpr std::int32_t kClass = 4;
    static constexpr int kEditDlg = 2193;
    // EditDlgDataCount reports this as the length of the data from EditDlgDataPtr, so the two have
    // to change together.
    static constexpr int kEditRows = 6;
    // Valid geometry whatever its placement.
    static constexpr std::int32_t kTypeAlwaysValid = 23;

    static const KtDbClass classKtDbMarker;
    // Yields a marker with a default placement and type 0; the caller still has to give it its
    // data.
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbMarker>(); }
    static const KtDbClass& GetThisClass() { return classKtDbMarker; }

    KtDbMarker() = default;
    KtDbMarker(const KtDbMarker& other);
    KtDbMarker& operator=(const KtDbMarker& other);
    ~KtDbMarker() override = default;

    // The name of the marker type's row; empty without one.
    std::string Name() const;
    std::int32_t MarkerType() const { return m_type; }
    KtGePoint3d position() const { return m_placement.Position(); }
    KtGeAngle rotation() const { return m_placement.Rotation(); }
    KtGeSize2d size() const;
    // The y scale divided by the x scale: scales of 2 in x and 5 in y give 2.5. It is computed
    // from the placement at each call, not stored.
    double widthFactor() const { return m_placement.ScaleFactors().sy / m_placement.ScaleFactors().sx; }
    const KtGeInstance& Placement() const { return m_placement; }
    void setMarkerType(std::int32_t type);
    void setPosition(const KtGePoint3d& p);
    void setRotation(const KtGeAngle& a);
    void setSize(const KtGeSize2d& size);
    void setWidthFactor(double f);
    void setName(const std::string& name);
    void GetMKR(KtGeMarker& record) const;
    void SetMKR(const KtGeMarker& record);

    const KtDbClass& GetRuntimeClass() const override { return classKtDbMarker; }
    bool IsGeometryValid() override;
    // Declaring this override hides the base class's other GetTYPE overloads; the
    // using-declaration below makes them callable on a marker again.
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
    KtSet* Convert(int code, std::uint32_t flags) override;
    int CanExplode() override;
    KtSet* Explode(std::uint32_t flags) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    AcGeVector3d normal() const override { return m_placement.Normal(); }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    void GetFieldPosition(KtGePoint3d& position) override { position = m_placement.Position(); }
    bool GetExtent(KtGeExtent& extent) override;
    // Runs the copy constructor and so yields exactly a KtDbMarker. A derived class needs its own
    // override, or its copies lose the derived part.
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbMarker>(*this); }
    int GetAbout(KtGePoint3d& point) const override;
    // The placement's own matrix, its scale included.
    KtGeMatrix3d ECSMatrix() const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    std::uint32_t MPF() override { return 3; }
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override { return kEditDlg; }
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;

protected:
    void CopyData(const KtDbMarker& other);

private:
    KtGeInstance m_placement;
    // A number rather than a pointer, so it can name a row that does not exist; Name is then
    // empty.
    std::int32_t m_type = 0;
};
