#pragma once
// A symbol definition: the named drawing that symbol inserts place, with one
// entity list drawn in plan views and one drawn in 3D views. It never sits
// in an entity list: the drawing's symbol table holds it as a row's object,
// and inserts find it there by name and count themselves in its uses.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"

class KtGeSymbol;

// Which list of a definition: 0 the plan list, 1 the 3D list, -1 the list of
// the program's current mode.
using eSymList = int;
inline constexpr eSymList kSymList2D = 0;
inline constexpr eSymList kSymList3D = 1;
inline constexpr eSymList kSymListCurrent = -1;

// "A symbol cannot be renamed to the name of another symbol." (8657).
inline constexpr KtStatus kStatusSymbolNameTaken = (8657u << 16) | 0x1610;

class KtDbSymbol : public KtDbEntity {
public:
    static constexpr std::int32_t kClass = 7;
    static constexpr std::int32_t kMaxRefCount = 2147483647;

    static const KtDbClass classKtDbSymbol;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbSymbol>(); }
    static const KtDbClass& GetThisClass() { return classKtDbSymbol; }

    KtDbSymbol();
    KtDbSymbol(const KtDbSymbol& other);
    KtDbSymbol& operator=(const KtDbSymbol& other);
    ~KtDbSymbol() override;

    void SetName(const char* name) { m_name = name ? name : ""; }
    void SetType(const char* type) { m_type = type ? type : ""; }
    void SetDescription(const char* description) { m_description = description ? description : ""; }
    std::string Name() const { return m_name; }
    std::string SymbolType() const { return m_type; }
    std::string SymbolDescription() const { return m_description; }
    std::uint32_t GetFlag() const { return m_flags; }
    void SetFlag(std::uint32_t flags) { m_flags = flags; }
    std::int32_t RefCount() const { return m_refCount; }
    std::int32_t IncrementRefCount();
    std::int32_t DecrementRefCount();

    KtDbList* GetEntList(eSymList kind) const;
    KtDbList* GetEntList(int kind) override { return static_cast<const KtDbSymbol*>(this)->GetEntList(kind); }
    // The current-mode list holds an insert, or (withGroups) a group that
    // holds one as a direct member.
    bool IsNested(bool withGroups) const;
    // Whether an insert of target is reached from this definition through
    // its inserts and groups (this definition itself counts).
    bool Reaches(const KtDbSymbol* target) const;
    void GetSYM(KtGeSymbol& record, KtGeExtent* extent, eSymList kind);
    // The walks' form: either record may be null.
    bool GetSYM(KtGeSymbol* record, KtGeExtent* extent, int kind) const override;
    // Sets the texts and renames the definition in its drawing: its row and
    // every insert that names it. Renaming to another definition's name is
    // refused (kStatusSymbolNameTaken) and changes nothing.
    KtStatus SetSYM(const KtGeSymbol& record);

    const KtDbClass& GetRuntimeClass() const override { return classKtDbSymbol; }
    std::int32_t GetTYPE() const override { return -1; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return -1; }
    std::int32_t Class() const override { return kClass; }
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    int AddToDwg(KtDbDrawing* dwg, KtDbList* list, std::uint32_t flags) override;
    void SetDwg(KtDbDrawing* dwg) override;
    void SetList(KtDbList*) override {}
    KtDbList* GetList() const override { return nullptr; }
    KtDbEntity* GetOwnerEntity() const override { return nullptr; }
    KtDbDrawing* GetDwg() const override { return m_drawing; }
    int TransformBy(const KtGeMatrix3d& m) override;
    bool GetExtent(KtGeExtent& extent) override { return GetExtent(extent, kSymListCurrent); }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbSymbol>(*this); }
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    int GetEntCount(int limit) override { return EntityCount(limit, kSymListCurrent); }

    virtual int EntityCount(int limit, eSymList kind);
    virtual int EntityCount(int limit) { return EntityCount(limit, kSymListCurrent); }
    virtual bool GetExtent(KtGeExtent& extent, eSymList kind);

protected:
    void CopyData(const KtDbSymbol& other);

private:
    void RenameInserts(KtDbList* list, const std::string& oldName, const std::string& newName, int depth);

    KtDbDrawing* m_drawing = nullptr;
    std::unique_ptr<KtDbList> m_list2D;
    std::unique_ptr<KtDbList> m_list3D;
    std::uint32_t m_flags = 0;
    std::int32_t m_refCount = 0;
    std::string m_name;
    std::string m_description;
    std::string m_type;
};

// Counts one level of definitions being drawn, measured or counted on this
// thread; Entered() is false past the nesting a drawing can hold, so a
// definition that reaches itself through a file's data ends the descent.
class KtSymbolDepth {
public:
    KtSymbolDepth();
    ~KtSymbolDepth();
    KtSymbolDepth(const KtSymbolDepth&) = delete;
    KtSymbolDepth& operator=(const KtSymbolDepth&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool m_entered;
};
