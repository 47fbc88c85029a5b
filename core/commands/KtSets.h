#pragma once
// The numbered selection-set slots of a drawing. Slot 0 is the user's
// current selection (always an entity list), highlighted in every view and
// handed to the editing commands and the grips; slots 2 to 7 hold statement
// sets, whose numbers double as the macro language's selection handles;
// slot 1 is never handed out. Each slot owns its set object.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/document/KtDwgSelection.h"
#include "core/entities/KtSet.h"
#include "core/util/KtStatus.h"

class KtDbEntities;
class KtDwg;
class KtGeBox2d;
class KtGeBox3d;
class KtGeExtent;
class KtGePoint3d;
class KtGePoly;
class KtGrips;
class KtView;

class KtSets : public KtDwgSelection {
public:
    // The drawing's slot count.
    static constexpr unsigned kSlotCount = 8;
    static constexpr int kUserSlot = 0;
    static constexpr int kFirstStatementSlot = 2;
    // Slot returned on failure.
    static constexpr int kNoSlot = static_cast<int>(0x80000000u);
    // Render flags of the user-selection operations.
    static constexpr unsigned kRenderHighlightChange = 0x100;
    static constexpr unsigned kRenderHighlightErase = 0x140;
    // Walk flags of the region selections and of selecting all: from the
    // first entity forwards, skipping current-layer and state-4 layers.
    static constexpr unsigned kRegionWalkFlags = 24;

    // Region mode bits.
    static constexpr int kRegionInside = 0x001;
    static constexpr int kRegionOutside = 0x002;
    static constexpr int kRegionTotally = 0x010;
    static constexpr int kRegionPartially = 0x020;
    static constexpr int kRegionToggle = 0x100;

    // Operators the selection-statement dialog puts between two tests.
    static constexpr int kOperatorAnd = 5;
    static constexpr int kOperatorOr = 6;

    KtSets(KtDwg* drawing = nullptr, unsigned slotCount = kSlotCount);
    KtSets(const KtSets&) = delete;
    KtSets& operator=(const KtSets&) = delete;
    ~KtSets() override;

    // ---- Slots ---------------------------------------------------------------------
    virtual bool Check(int slot);
    // flags 0x4000: slot 0; 0x8000: the first free statement slot. The
    // slot, or kNoSlot.
    virtual int Create(std::uint32_t flags, int walker);
    void Destroy(int slot) override;
    virtual KtStatus Format(char* buffer, unsigned size, int slot, bool literal);
    virtual unsigned GetCount() const { return static_cast<unsigned>(m_slots.size()); }
    virtual unsigned GetEntityCount(int slot);
    virtual KtDbEntity* GetOneEntity(int slot);
    virtual KtDbEntity* GetNext(int slot);
    virtual bool GetReset(int slot);
    KtSet* GetSet(int slot) const override;
    virtual int GetVF(int slot) const;
    virtual bool IsAll(int slot) const;
    bool IsAny(int slot) override;
    virtual bool IsDefined(int slot) const;
    // Slot 0 takes the slot's set; the slot is free again.
    virtual bool MakeCurrent(int slot);
    // Slot 0 becomes an entity list of these entities.
    virtual void MakeEntityListCurrent(std::vector<KtDbEntity*> entities);
    virtual bool Render(int slot, unsigned flags, KtDbDrawing* drawing, const KtGeMatrix3d* matrix);

    // ---- The user's selection (slot 0) -----------------------------------------------
    virtual bool UserAdd(KtSet* set, bool redraw);
    bool UserAdd(KtDbEntity* entity, bool redraw) override;
    virtual bool UserSelectAll();
    bool UserClear(bool unhighlight, bool redraw) override;
    bool UserDelete(KtDbEntity* entity, bool redraw) override;
    bool UserFind(KtDbEntity* entity) override;
    virtual bool UserRegion2D(const KtGePoly* polygon, int mode, KtView* view);
    virtual bool UserRegion2D(const KtGeBox2d* box, int mode, KtView* view);
    virtual bool UserRegion3D(const KtGePoly* polygon, int mode, KtView* view);
    virtual bool UserRegion3D(const KtGeBox3d* box, int mode, KtView* view);
    virtual bool UserFence(const KtGePoint3d* points, unsigned count, int mode, KtView* view);

    // ---- Selection handles (walkers 2 to 7) ------------------------------------------
    bool WalkerInUse(int walker) const;
    void SetWalkerInUse(int walker, bool inUse);

    void EntityGone(KtDbEntity* entity) override;
    KtDbEntitiesHost* EntitiesHost() override;

    KtDwg* Drawing() const { return m_drawing; }
    int DefaultOperator() const { return m_defaultOperator; }
    bool Toggle() const { return m_toggle; }

    // The fields the selection-statement dialog keeps here.
    int m_statementSlot = 0;
    KtSet* m_statementSet = nullptr;
    int m_pendingTable = 0;
    int m_pendingKind = 0;
    bool m_lastWasOperator = false;
    bool m_hasTest = false;
    // The drawing's grip set (KtDwgGrips), kept with its selection so that
    // it goes with the drawing.
    std::shared_ptr<KtGrips> m_grips;

protected:
    // The common workers of the two UserRegion2D and the two UserRegion3D.
    virtual bool UserRegionSelect2D(const KtGeBox2d* box, const KtGePoly* polygon, int mode, KtView* view);
    virtual bool UserRegionSelect3D(const KtGeBox3d* box, const KtGePoly* polygon, int mode, KtView* view);

private:
    // Whether highlighting needs an explicit erase (setting HighlightStyle
    // neither -1 nor 0).
    static bool Styled();
    KtDbEntities* Entities() const;
    KtSet& User() const { return *m_slots[0]; }
    // Runs one region or fence selection with hit deciding each entity.
    // With walkBox (a world box in x and y) an inside selection asks only
    // the entities the drawing's spatial index finds meeting the box; the
    // selection comes out as the walk over every entity makes it.
    template <class Hit>
    bool RegionSelect(int mode, bool region, Hit hit, const KtGeExtent* walkBox = nullptr);
    void UpdateGrips();
    // The index of the user's selection (occurrences of each member), kept
    // for large selections so that membership costs the same at any size;
    // it follows the set's changes by its change number.
    bool IndexCurrent() const;
    void BuildIndex();
    void Restamp();
    // Marks slot 0's array as changed by the sets themselves.
    void UserChanged();

    int m_defaultOperator = kOperatorOr;
    bool m_toggle = false;
    KtDwg* m_drawing;
    std::vector<std::unique_ptr<KtSet>> m_slots;
    unsigned m_walkersInUse = 0;
    std::unique_ptr<KtDbEntitiesHost> m_entitiesHost;
    std::unordered_map<const KtDbEntity*, int> m_index;
    const KtSet* m_indexSet = nullptr;
    std::uint64_t m_indexChanges = 0;
};

// What the selection asks of the drawing's grips: to empty them, to rebuild
// them from the selection, and to mark them for rebuilding when a selected
// entity went away. The grips install these; until then nothing is called.
struct KtSetsGripCalls {
    void (*clear)(KtDwg* drawing) = nullptr;
    void (*update)(KtDwg* drawing) = nullptr;
    void (*markDirty)(KtDwg* drawing) = nullptr;
};
// Installs the calls and returns the ones installed before.
KtSetsGripCalls KtSetsSetGripCalls(KtSetsGripCalls calls);

// The selection sets of drawing; null when it has none.
KtSets* KtDwgGetSets(KtDwg* drawing);
// The factory that gives each new drawing its sets.
std::unique_ptr<KtDwgSelection> KtSetsMake(KtDwg& drawing);
