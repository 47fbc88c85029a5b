#pragma once
// The face-list entity: a drawing entity that owns one polyhedron (vertices,
// edges and faces, each face with an optional material of its own). It is
// what extrusions, 3D imports and the explosion of thick polys leave in a
// drawing. The polyhedron does the geometry; the entity adds ownership, undo
// brackets, drawing, selection and the file record.
//
// The entity owns its face list alone: a copy, an assignment, a read or an
// in-place stretch replaces it, and it is never shared with another entity.
// Only dynamic creation before a read leaves an entity without one.
#include <memory>

#include "core/entities/KtDbEntity.h"

class KtGeHedron;

class KtDbHedron : public KtDbEntity {
public:
    static constexpr std::int32_t kType = kTypeHedron;
    static constexpr std::int32_t kClass = 10;

    static const KtDbClass classKtDbHedron;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbHedron>(); }
    static const KtDbClass& GetThisClass() { return classKtDbHedron; }

    // No face list (dynamic creation before reading).
    KtDbHedron();
    // Takes over h (which may be null); the entity has no material of its own.
    explicit KtDbHedron(KtGeHedron* h);
    KtDbHedron(const KtDbHedron& other);
    KtDbHedron& operator=(const KtDbHedron& other);
    ~KtDbHedron() override;

    const KtDbClass& GetRuntimeClass() const override { return classKtDbHedron; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int isHit(KtHit& hit) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    // A transform the polyhedron refuses (a singular matrix) leaves the
    // entity as it was and no undo record behind.
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    int Slice(const AcGePlane& plane, KtSet& set) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    const KtGeHedron* GetHedron() const override { return m_faces.get(); }
    // The face list itself, for the code that edits it in place.
    KtGeHedron* Hedron() { return m_faces.get(); }
    int HasMaterial() const override { return 1; }
    // A face list carries its materials per face: nothing changes.
    void SetMaterial(const KtGeMaterial* material) override;
    // Face index gets a copy of material (none when null), as one recorded
    // change; a face that does not exist is ignored.
    void SetFaceMaterial(int face, const KtGeMaterial* material) override;
    bool GetExtent(KtGeExtent& extent) override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    int CanExplode() override;
    // The faces as filled closed polys.
    KtSet* Explode(std::uint32_t flags) override;
    KtSet* ConvertTo(const KtDbClass* cls, std::uint32_t flags) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbHedron>(*this); }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbHedron& other);

private:
    std::unique_ptr<KtGeHedron> m_faces;
};
