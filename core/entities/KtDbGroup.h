#pragma once
// Several entities bound into one: selected, moved, drawn, saved and
// exploded as a whole. The members live in a private list the group owns;
// a property change made on the group reaches every member.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"

class KtDbGroup : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 19;
    static constexpr std::int32_t kClass = 14;

    static const KtDbClass classKtDbGroup;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbGroup>(); }
    static const KtDbClass& GetThisClass() { return classKtDbGroup; }

    KtDbGroup();
    KtDbGroup(const KtDbGroup& other);
    KtDbGroup& operator=(const KtDbGroup& other);
    ~KtDbGroup() override;

    // The member list; the group's own list slot.
    KtDbList* GetEntList() const { return m_members.get(); }
    KtDbList* GetEntList(int) override { return m_members.get(); }
    // A direct member is a symbol insert (members of nested groups are not
    // looked at).
    bool HasInsert() const;

    const KtDbClass& GetRuntimeClass() const override { return classKtDbGroup; }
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
    int GetEntCount(int limit) override;
    int CanExplode() override { return 1; }
    KtSet* Explode(std::uint32_t flags) override;
    KtSet* ConvertForTransform(int how) override;
    void SetDwg(KtDbDrawing* dwg) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    void SetMaterial(const KtGeMaterial* material) override;
    int HasMaterial() const override;
    void SetLayer(std::int32_t layer) override;
    void SetPenColor(std::int32_t colour) override;
    void SetPenWidth(std::int32_t width) override;
    void SetPenStyle(std::int32_t style) override;
    void SetPattern(std::int32_t method, std::int32_t index) override;
    void SetStyleScale(double scale) override;
    void SetHatchScale(double scale) override;
    void SetHatchAngle(const KtGeAngle& angle) override;
    void SetGradientType(std::int32_t type) override;
    bool GetExtent(KtGeExtent& extent) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbGroup>(*this); }
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    std::uint32_t MPF() override { return 0; }
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbGroup& other);

private:
    // Stretches every member (3D with a view); see Stretch2D.
    int StretchMembers(KtView* view, const KtStretch& stretch, KtSet& set, bool in3D);
    template <typename F> void ForMembers(F f) const
    {
        for (KtDbEntity* e : m_members->Entities())
            f(e);
    }

    std::unique_ptr<KtDbList> m_members;
};
