#pragma once
// A symbol insert: one placed copy of a symbol definition. It keeps the
// definition's name and a placement, binds by name to the definition in its
// drawing's symbol table and counts itself in the definition's uses.
// Everything it shows comes from the definition through the placement.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbSymbol.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/records/KtGeInsert.h"

class AcGeScale3d;

// "Invalid symbol (Zero scale) ignored." (8647), "Invalid symbol
// definition." (8649).
inline constexpr KtStatus kStatusSymbolZeroScale = 0x21C71610;
inline constexpr KtStatus kStatusSymbolInvalid = 0x21C91610;

class KtDbInsert : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 14;
    static constexpr std::int32_t kClass = 7;
    static constexpr int kEditDlg2D = 2195;
    static constexpr int kEditDlg3D = 2196;
    static constexpr int kEditRows = 8;

    static const KtDbClass classKtDbInsert;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbInsert>(); }
    static const KtDbClass& GetThisClass() { return classKtDbInsert; }

    KtDbInsert();
    KtDbInsert(const KtDbInsert& other);
    KtDbInsert& operator=(const KtDbInsert& other);
    ~KtDbInsert() override;

    std::string Name() const { return m_name; }
    const KtGeInstance& Placement() const { return m_placement; }
    KtGePoint3d position() const { return m_placement.Position(); }
    KtGeAngle rotation() const { return m_placement.Rotation(); }
    AcGeScale3d scaleFactors() const { return m_placement.ScaleFactors(); }
    KtGeMatrix3d blockTransform() const;
    KtDbSymbol* blockTableRecord() const { return m_definition; }
    KtDbSymbol* GetDefinition(eSymList = kSymListCurrent) const { return m_definition; }
    void setName(const std::string& name);
    void setPosition(const KtGePoint3d& p);
    void setRotation(const KtGeAngle& a);
    void setScaleFactors(const AcGeScale3d& s);
    // Rebinds: the old definition loses a use, the new one gains one and
    // gives the insert its name. A definition that would reach this insert's
    // own definition (an insert of itself) is refused: false, nothing changes.
    bool SetDefinition(KtDbSymbol* definition);
    void setBlockTableRecord(const KtDbSymbol* definition);
    void GetOBJ(KtGeInsert& record) const;
    KtStatus SetOBJ(const KtGeInsert& record);
    void RecalcExtent(eSymList kind);
    void RecalcExtent() { RecalcExtent(kSymListCurrent); }

    const KtDbClass& GetRuntimeClass() const override { return classKtDbInsert; }
    bool IsGeometryValid() override;
    void Delete(std::uint32_t flags) override;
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
    int CanExplode() override { return 1; }
    KtSet* Explode(std::uint32_t flags) override;
    KtSet* ConvertForTransform(int how) override;
    void SetDwg(KtDbDrawing* dwg) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    AcGeVector3d normal() const override { return m_placement.Normal(); }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    bool GetInsertSymbol(KtDbEntity*& symbol) const override
    {
        symbol = m_definition;
        return true;
    }
    std::int32_t ObjectID() const override;
    void SetObjectID(std::int32_t id) override;
    std::string GetHyperlink() const override;
    bool GetExtent(KtGeExtent& extent) override { return GetExtent(extent, kSymListCurrent); }
    void SetExtentDirty() override;
    void ClearCache() override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbInsert>(*this); }
    int GetAbout(KtGePoint3d& point) const override;
    // At the insert's position, in the plane of its normal, turned by its
    // rotation.
    KtGeMatrix3d ECSMatrix() const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    int GetEntCount(int limit) override { return EntityCount(limit, kSymListCurrent); }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override;
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;

    virtual int EntityCount(int limit, eSymList kind);
    virtual int EntityCount(int limit) { return EntityCount(limit, kSymListCurrent); }
    virtual bool GetExtent(KtGeExtent& extent, eSymList kind);

protected:
    void CopyData(const KtDbInsert& other);

private:
    KtGeExtent& Cache(eSymList kind) { return kind == kSymList3D ? m_extent3D : m_extent2D; }
    KtGeExtent& OtherCache(eSymList kind) { return kind == kSymList3D ? m_extent2D : m_extent3D; }
    // The record with the definition found, or made while the drawing builds
    // one; null when neither.
    KtDbSymbol* FindOrMakeDefinition(KtDbDrawing* dwg, const std::string& name, bool make);

    std::string m_name;
    KtGeInstance m_placement;
    KtDbSymbol* m_definition = nullptr;
    KtGeExtent m_extent2D;
    KtGeExtent m_extent3D;
};

// The insert whose definition is being drawn on this thread, or null.
KtDbInsert* CAD_EntGetRenderingInsert();

// Reads the definition named name from the symbol library file at library
// into the drawing; null when it cannot (having said why). The symbol
// library layer installs it; none installed: no library is read.
using KtDbLibrarySymbolReader = KtDbSymbol* (*)(KtDbDrawing* drawing, const std::string& library,
                                               const std::string& name);
// Installs the reader; answers the one before.
KtDbLibrarySymbolReader KtDbSetLibrarySymbolReader(KtDbLibrarySymbolReader reader);

// Publishes an insert as the one being drawn for as long as it lives, and
// puts back the one before on every exit.
class KtRenderingInsert {
public:
    explicit KtRenderingInsert(KtDbInsert* insert);
    ~KtRenderingInsert();
    KtRenderingInsert(const KtRenderingInsert&) = delete;
    KtRenderingInsert& operator=(const KtRenderingInsert&) = delete;

private:
    KtDbInsert* m_previous;
};
