/*
 * Keeps a drawing's selections in numbered slots: slot 0 is the user's selection, and slots from
 * kFirstStatementSlot on can hold statement sets. Create readies a slot, Destroy empties it for
 * reuse, and MakeCurrent moves another slot's set into slot 0. Region and fence selections run
 * through RegionSelect, which sorts the walked entities into kept, added and dropped and then
 * rewrites slot 0's array. An index with a count per entity serves large user selections; it holds
 * only while its stamp matches the set object and its change count, so code that writes the array
 * directly must call UserChanged.
 */
#include "core/commands/KtSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/commands/KtSetMembers.h"
#include "core/commands/KtStatementSet.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntitiesHost.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtStretch.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

KtSetsGripCalls g_grips;

constexpr std::uint32_t kUserCreateFlags = KtSet::kCreate1000 | KtSet::kCreateUser;
constexpr std::uint32_t kUserResetStatus = kUserCreateFlags | KtSet::kEntityList;
constexpr unsigned kUserCapacity = 1024;
constexpr unsigned kAddedCapacity = 128;
// From this many members on, membership of the user's selection is looked up
// in its index; below, a scan is as quick.
constexpr int kIndexFrom = 64;
constexpr std::uint32_t kStatementBytes = 2048;
constexpr std::uint32_t kStatementGrowth = 1024;
constexpr std::int32_t kNoVertex = static_cast<std::int32_t>(0x80000000u);
// The walker of the region selections and of selecting all.
constexpr int kRegionWalker = 0;

// What the drawing's entity operations ask of its selection.
class KtSetsEntitiesHost : public KtDbEntitiesHost {
public:
    explicit KtSetsEntitiesHost(KtSets& sets) : m_sets(sets) {}

    // The application's flags: a command whose menu row depends on the
    // selected entity's kind is one the entities decide.
    std::uint32_t GetCommandFlags(std::int32_t command) override
    {
        KtAppCommands* commands = KtGetAppCommands();
        return commands ? commands->GetCommandFlags(command) : 0;
    }

    std::vector<KtDbEntity*> UserEntities() override
    {
        KtSet* user = m_sets.GetSet(0);
        return user ? user->Entities() : std::vector<KtDbEntity*>{};
    }
    void UserClear(bool redraw, bool update) override { m_sets.UserClear(redraw, update); }
    void MakeEntityListCurrent(std::vector<KtEntityHandle> list) override
    {
        m_sets.MakeEntityListCurrent(std::move(list));
    }
    KtSet* NewSet() override
    {
        KtDwg* dwg = m_sets.Drawing();
        return new KtSet(dwg ? dwg->EntityHost() : nullptr, 0, 0);
    }
    void FreeSet(KtSet* set) override { delete set; }
    std::vector<KtDbEntity*> SetEntities(KtSet* set) override
    {
        return set ? set->Entities() : std::vector<KtDbEntity*>{};
    }
    void SetAdd(KtSet* set, KtDbEntity* entity) override
    {
        if (set)
            set->Add(entity);
    }
    void SetAddToDwg(KtSet* set) override
    {
        KtDwg* dwg = m_sets.Drawing();
        if (set && dwg)
            set->AddToDwg(dwg->EntityHost(), nullptr, 0);
    }
    void RenderEntities(const std::vector<KtDbEntity*>& entities) override
    {
        KtDwg* dwg = m_sets.Drawing();
        KtSet set(dwg ? dwg->EntityHost() : nullptr, 0, 0);
        for (KtDbEntity* e : entities)
            if (!set.Add(e))
                return;
        set.Render(0, nullptr, nullptr);
    }
    bool EntityInRegion2D(KtDbEntity* entity, const KtStretch& stretch, std::int32_t) override
    {
        return entity && CAD_EntityInRegion2D(entity, stretch.regionKind, stretch.box2d, stretch.polygon,
                                              KtSets::kRegionInside | KtSets::kRegionPartially, nullptr);
    }

private:
    KtSets& m_sets;
};

void SetHighlight(KtDbEntities* ops, KtDbEntity* e, int on)
{
    if (ops)
        ops->SetHighlight(e, on);
    else
        e->SetHighlight(on);
}

bool Finite(const KtGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void SetAllHighlights(KtSet& set, int on)
{
    for (KtDbEntity* e : set.Entities())
        e->SetHighlight(on);
}

} // namespace

KtSetsGripCalls KtSetsSetGripCalls(KtSetsGripCalls calls)
{
    KtSetsGripCalls before = g_grips;
    g_grips = calls;
    return before;
}

// At least one slot is made even when slotCount is 0, since slot 0 must exist for the user's
// selection. The slots come before Create, which opens slot 0 as an empty entity list.
KtSets::KtSets(KtDwg* drawing, unsigned slotCount) : m_drawing(drawing)
{
    KtDbDrawing* entities = drawing ? drawing->EntityHost() : nullptr;
    m_slots.reserve(std::max(1u, slotCount));
    for (unsigned i = 0; i < std::max(1u, slotCount); ++i)
        m_slots.push_back(std::make_unique<KtSet>(entities, 0, 0));
    m_defaultOperator = KtIni::GetBool(kDefaultOpIsAnd) ? kOperatorAnd : kOperatorOr;
    Create(kUserCreateFlags, 0);
    m_entitiesHost = std::make_unique<KtSetsEntitiesHost>(*this);
}

// Destroy closes the statement buffers, which the sets hold by handle, before the slots themselves
// go.
KtSets::~KtSets()
{
    for (int slot = static_cast<int>(m_slots.size()) - 1; slot >= 0; --slot)
        Destroy(slot);
    // An entities object still pointing here falls back to the defaults.
    if (KtDbEntities* ops = Entities(); ops && &ops->Host() == m_entitiesHost.get())
        ops->SetHost(nullptr);
}

KtDbEntities* KtSets::Entities() const { return m_drawing ? m_drawing->Entities() : nullptr; }

// Settings -1 and 0 both count as no style. With any other, adding to the selection with redraw
// first erases the entity's plain look.
bool KtSets::Styled()
{
    const std::int32_t style = KtIni::GetIndex(kHighlightStyle);
    return style != -1 && style != 0;
}

void KtSets::UpdateGrips()
{
    if (g_grips.update)
        g_grips.update(m_drawing);
}

KtDbEntitiesHost* KtSets::EntitiesHost() { return m_entitiesHost.get(); }

// ---- Slots -----------------------------------------------------------------------------

KtSet* KtSets::GetSet(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < m_slots.size() ? m_slots[std::size_t(slot)].get() : nullptr;
}

bool KtSets::IsDefined(int slot) const
{
    const KtSet* set = GetSet(slot);
    return set && set->IsDefined();
}

bool KtSets::IsAny(int slot)
{
    KtSet* set = GetSet(slot);
    return set && set->IsAny();
}

bool KtSets::IsAll(int slot) const
{
    const KtSet* set = GetSet(slot);
    return set && set->IsAll();
}

bool KtSets::Check(int slot)
{
    if (!IsDefined(slot)) {
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantExecuteUndefinedSelection), slot);
        return false;
    }
    return GetSet(slot)->Check();
}

// Returns the slot made ready, or kNoSlot. The user flag is tested first and leads to slot 0; the
// statement flag takes the first slot from kFirstStatementSlot on whose status is 0; other flags
// make nothing. A statement slot gets its status only after its buffer is open, so a failed
// attempt leaves the slot free.
int KtSets::Create(std::uint32_t flags, int walker)
{
    int slot = kNoSlot;
    if (flags & KtSet::kCreateUser) {
        KtSet& user = User();
        if (!user.InitEntArray(kUserCapacity))
            return kNoSlot;
        user.m_status = flags | KtSet::kStatement | KtSet::kEntityList;
        slot = 0;
    } else if (flags & KtSet::kCreateStatement) {
        for (int s = kFirstStatementSlot; s < static_cast<int>(m_slots.size()); ++s)
            if (m_slots[std::size_t(s)]->m_status == 0) {
                slot = s;
                break;
            }
        if (slot == kNoSlot) {
            CAD_MsgOutOfMemory();
            return kNoSlot;
        }
        // A statement slot holds a statement set, which speaks the
        // selection language.
        if (!dynamic_cast<KtStatementSet*>(m_slots[std::size_t(slot)].get()))
            m_slots[std::size_t(slot)] = std::make_unique<KtStatementSet>(m_drawing, walker, 0);
        KtSet& set = *m_slots[std::size_t(slot)];
        int handle = -1;
        // A handle of 0 counts as failure too, because 0 in m_statement means that no buffer is
        // held.
        if (CAD_BufOpen(kBufKindMemory, kStatementBytes, kStatementGrowth, "iSet", &handle) != KT_STATUS_OK ||
            handle <= 0)
            return kNoSlot;
        if (set.m_statement)
            CAD_BufClose(set.m_statement);
        set.m_statement = handle;
        set.InitEntArray(0);
        set.m_status = flags | KtSet::kStatement;
    } else {
        return kNoSlot;
    }
    KtSet& set = *m_slots[std::size_t(slot)];
    set.m_opCodes.clear();
    set.m_tests.clear();
    set.m_evalMode = KtSet::kEvalTest;
    set.m_parseError = 0;
    set.m_walker = walker;
    set.m_count = 0;
    set.m_index = 0;
    return slot;
}

// Empties a slot without deleting its set object. A slot other than 0 ends with status 0, which is
// what Create looks for when it needs a free one; slot 0 instead gets a new array and its own
// status back.
void KtSets::Destroy(int slot)
{
    KtSet* set = GetSet(slot);
    if (!set)
        return;
    // Slot 0 becomes an entity list again, so a statement it took over from
    // a statement slot (whose status MakeCurrent cleared) is closed too.
    if (((set->m_status & KtSet::kStatement) || slot == 0) && set->m_statement) {
        CAD_BufClose(set->m_statement);
        set->m_statement = 0;
    }
    if (set->m_status & KtSet::kCompiled) {
        set->m_opCodes.clear();
        set->m_tests.clear();
    }
    set->m_evalMode = KtSet::kEvalTest;
    if (slot != 0) {
        if (set->m_status & KtSet::kEntityList)
            set->InitEntArray(0);
        set->m_status = 0;
        return;
    }
    set->m_count = 0;
    set->m_index = 0;
    // When the array can't be had, a capacity of 0 records that. The status is still set below, so
    // slot 0 remains an entity list with nothing in it.
    if (!set->InitEntArray(kUserCapacity)) {
        set->m_capacity = 0;
        CAD_MsgOutOfMemory();
    }
    set->m_status = kUserResetStatus;
}

KtStatus KtSets::Format(char* buffer, unsigned size, int slot, bool literal)
{
    return IsDefined(slot) ? GetSet(slot)->Format(buffer, size, literal) : KT_STATUS_OK;
}

unsigned KtSets::GetEntityCount(int slot)
{
    KtSet* set = GetSet(slot);
    return set ? static_cast<unsigned>(std::max(0, set->GetEntityCount())) : 0;
}

KtDbEntity* KtSets::GetOneEntity(int slot)
{
    KtSet* set = GetSet(slot);
    return set ? set->GetOneEntity() : nullptr;
}

KtDbEntity* KtSets::GetNext(int slot)
{
    KtSet* set = GetSet(slot);
    return set ? set->GetNext() : nullptr;
}

bool KtSets::GetReset(int slot)
{
    if (!IsDefined(slot)) {
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantExecuteUndefinedSelection), slot);
        return false;
    }
    return GetSet(slot)->GetReset();
}

int KtSets::GetVF(int slot) const
{
    const KtSet* set = GetSet(slot);
    return set ? set->GetVF() : 0;
}

// Moves the set object itself and copies no members. An undefined slot is refused before slot 0's
// old contents are destroyed, so a failed call loses nothing; asking for slot 0 changes nothing.
bool KtSets::MakeCurrent(int slot)
{
    if (!IsDefined(slot)) {
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantExecuteUndefinedSelection), slot);
        return false;
    }
    if (slot == 0)
        return true;
    Destroy(0);
    // Slot 0 takes the slot's set object; the slot gets a fresh one, so that
    // no set belongs to two slots.
    std::unique_ptr<KtSet> taken = std::move(m_slots[std::size_t(slot)]);
    taken->m_status = 0;
    m_slots[std::size_t(slot)] = std::make_unique<KtSet>(taken->m_drawing, 0, 0);
    m_slots[0] = std::move(taken);
    // The old slot 0 object has just been freed. A later set could be made at its address with the
    // same change count and pass for the indexed one, so the stamp is dropped.
    m_indexSet = nullptr;
    return true;
}

// Takes over the list as the user's selection. Nulls are removed while duplicates and order are
// kept, so a, null, b, a gives a count of 3. Highlights are left as they are.
void KtSets::MakeEntityListCurrent(std::vector<KtDbEntity*> entities)
{
    KtSet& user = User();
    entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
    user.m_count = static_cast<int>(entities.size());
    user.m_capacity = static_cast<unsigned>(entities.size());
    user.m_array = std::move(entities);
    user.m_index = 0;
    user.m_status |= KtSet::kEntityList;
    UserChanged();
}

bool KtSets::Render(int slot, unsigned flags, KtDbDrawing* drawing, const KtGeMatrix3d* matrix)
{
    KtSet* set = GetSet(slot);
    return set ? set->Render(flags, drawing, matrix) : true;
}

// ---- The user's selection ----------------------------------------------------------------

bool KtSets::UserAdd(KtDbEntity* entity, bool redraw)
{
    if (!entity)
        return false;
    KtDbEntities* ops = Entities();
    if (redraw && Styled()) {
        SetHighlight(ops, entity, 0);
        if (ops)
            ops->Erase(entity);
        else
            entity->Erase();
    }
    // Asked before Add, since the add may move the change count and a current index would then
    // look stale.
    const bool indexed = IndexCurrent();
    if (!User().Add(entity))
        return false;
    if (indexed) {
        // The index counts occurrences: an entity stored twice has 2, and deleting it once leaves
        // 1, so UserFind still finds it.
        ++m_index[entity];
        Restamp();
    }
    if (redraw && ops)
        ops->Highlight(entity, 1, kNoVertex);
    else if (redraw)
        entity->Highlight(1);
    else
        SetHighlight(ops, entity, 1);
    return true;
}

// An empty or missing set is a success, as there is nothing to add. The members' highlights go off
// before the erase, so that they are taken away in their plain look, and come on again before the
// final rendering.
bool KtSets::UserAdd(KtSet* set, bool redraw)
{
    if (!set || set->GetEntityCount() == 0)
        return true;
    if (redraw && Styled()) {
        SetAllHighlights(*set, 0);
        set->Render(kRenderErase, nullptr, nullptr);
    }
    if (!User().Add(set, false))
        return false;
    SetAllHighlights(*set, 1);
    if (redraw)
        set->Render(0, nullptr, nullptr);
    return true;
}

bool KtSets::UserDelete(KtDbEntity* entity, bool redraw)
{
    if (!entity)
        return false;
    KtDbEntities* ops = Entities();
    if (redraw && ops)
        ops->Unhighlight(entity, 1);
    else if (redraw)
        entity->Unhighlight(1);
    else
        SetHighlight(ops, entity, 0);
    const bool indexed = IndexCurrent();
    if (!User().Delete(entity))
        return false;
    if (indexed) {
        // The entry must go at 0, because UserFind asks whether the key is present and not what
        // its count is.
        if (--m_index[entity] <= 0)
            m_index.erase(entity);
        Restamp();
    }
    return true;
}

// Small selections are scanned. From 64 members on the index answers; it is built here on first
// need or after a change it didn't follow, so a run of lookups without changes builds it once.
bool KtSets::UserFind(KtDbEntity* entity)
{
    if (!entity)
        return false;
    if (User().m_count < kIndexFrom)
        return User().Find(entity);
    if (!IndexCurrent())
        BuildIndex();
    return m_index.count(entity) != 0;
}

// Both parts are needed: slot 0 can be given another set object, and the same object can change
// its members.
bool KtSets::IndexCurrent() const { return m_indexSet == &User() && m_indexChanges == User().Changes(); }

void KtSets::BuildIndex()
{
    const KtSet& user = User();
    m_index.clear();
    m_index.reserve(static_cast<std::size_t>(user.m_count));
    for (int i = 0; i < user.m_count; ++i)
        ++m_index[user.m_array[std::size_t(i)]];
    Restamp();
}

void KtSets::Restamp()
{
    m_indexSet = &User();
    m_indexChanges = User().Changes();
}

// For code that writes m_array directly. Without this the index would keep answering for the old
// members.
void KtSets::UserChanged() { ++User().m_changes; }

// The order matters with redraw: the members are erased while they still carry the highlight, then
// lose it, then are rendered again. Destroy comes last because both renderings need the array.
// With unhighlight false the selection is just emptied and its entities keep their highlight.
bool KtSets::UserClear(bool unhighlight, bool redraw)
{
    if (unhighlight) {
        if (g_grips.clear)
            g_grips.clear(m_drawing);
        KtSet& user = User();
        if (user.m_count) {
            if (redraw && KtIni::GetIndex(kHighlightStyle) != -1)
                user.Render(kRenderHighlightErase, nullptr, nullptr);
            SetAllHighlights(user, 0);
            if (redraw)
                user.Render(kRenderHighlightChange, nullptr, nullptr);
        }
    }
    Destroy(0);
    return true;
}

// Adds without redraw and renders the whole selection once at the end. With a highlight style the
// highlights are switched off for the erasing and on again for that last rendering.
bool KtSets::UserSelectAll()
{
    Destroy(0);
    KtWalkDrawing* walks = m_drawing && m_drawing->EntityHost() ? m_drawing->EntityHost()->Walks() : nullptr;
    if (walks && walks->GetReset(kRegionWalkFlags, kRegionWalker))
        while (KtDbEntity* e = walks->GetNext(kRegionWalker))
            if (!UserAdd(e, false))
                break;
    KtSet& user = User();
    if (Styled()) {
        SetAllHighlights(user, 0);
        user.Render(kRenderHighlightErase, nullptr, nullptr);
        SetAllHighlights(user, 1);
    }
    user.Render(0, nullptr, nullptr);
    return true;
}

// ---- Region and fence selection --------------------------------------------------------------

template <class Hit>
bool KtSets::RegionSelect(int mode, bool region, Hit hit, const KtGeExtent* walkBox)
{
    // The three sets below collect the outcome, and the user's array stays untouched until the
    // walk has succeeded. A hit that isn't selected is added in both modes. Without toggle,
    // selected hits are kept and other members dropped; with toggle it is the other way round.
    // With A and B selected and a region that hits B and C, plain mode gives B, C and toggle mode
    // gives A, C.
    m_toggle = (mode & kRegionToggle) != 0;
    KtSet& user = User();
    KtDbDrawing* entities = m_drawing ? m_drawing->EntityHost() : nullptr;
    KtSet added(entities, 0, 0), kept(entities, 0, 0), dropped(entities, 0, 0);
    const unsigned some = static_cast<unsigned>(std::min(user.m_count, 1024));
    added.InitEntArray(kAddedCapacity);
    kept.InitEntArray(some);
    dropped.InitEntArray(some);
    // Membership of the selection is looked up in a hash, so that a box over
    // many entities costs one pass.
    const KtSetMembers selected(user.m_array.data(), static_cast<std::size_t>(user.m_count));

    KtWalkDrawing* walks = entities ? entities->Walks() : nullptr;
    KtDbEntities* operations = walks ? walks->GetEntitiesObject() : nullptr;
    KtGet* walker = walks ? walks->GetContext(kRegionWalker) : nullptr;
    // Only an entity whose extent meets the box can lie in it or cross it.
    // A walk of those alone gives the same selection, unless toggling keeps
    // members the walk never meets in their place among the others: then
    // every entity is walked.
    const bool boxedWalk = walkBox && operations && walker && (mode & kRegionInside) && !(mode & kRegionOutside) &&
        !(m_toggle && user.m_count > 0);
    bool ok = true;
    // Both resets prepare the same walker, so one GetNext loop serves either walk.
    const bool reset = boxedWalk ? operations->GetReset(kRegionWalkFlags, *walker, walkBox) != 0
                                 : walks && walks->GetReset(kRegionWalkFlags, kRegionWalker);
    if (reset) {
        while (KtDbEntity* e = walks->GetNext(kRegionWalker)) {
            const bool isHit = hit(e);
            const bool isSelected = selected.Holds(e);
            bool stored = true;
            if (isHit && isSelected) {
                if (m_toggle) {
                    stored = dropped.Add(e);
                    e->SetHighlight(0);
                } else {
                    stored = kept.Add(e);
                }
            } else if (isHit) {
                stored = added.Add(e);
                e->SetHighlight(1);
            } else if (isSelected) {
                if (m_toggle) {
                    stored = kept.Add(e);
                } else {
                    stored = dropped.Add(e);
                    e->SetHighlight(0);
                }
            }
            if (!stored) {
                ok = false;
                break;
            }
        }
    }
    // Toggle is off whenever this runs, since a box walk with members excludes it, so an unmet
    // member can only be dropped. With A, B and C selected and a walk that meets only B, A and C
    // go.
    if (ok && boxedWalk && user.m_count > 0) {
        // The members the box walk never met lie outside the box: they leave
        // the selection as the full walk lets them go.
        std::vector<KtDbEntity*> met(kept.m_array.begin(), kept.m_array.begin() + kept.m_count);
        met.insert(met.end(), dropped.m_array.begin(), dropped.m_array.begin() + dropped.m_count);
        const KtSetMembers visited(met.data(), met.size());
        for (int i = 0; i < user.m_count && ok; ++i) {
            KtDbEntity* e = user.m_array[static_cast<std::size_t>(i)];
            if (!e || visited.Holds(e))
                continue;
            ok = dropped.Add(e);
            e->SetHighlight(0);
        }
    }
    if (!ok) {
        // What was decided so far is given back as it was, then the whole
        // selection is cleared.
        SetAllHighlights(added, 0);
        SetAllHighlights(dropped, 1);
        UserClear(true, true);
        return false;
    }
    // The dropped entities are flagged highlighted again only for the erase, so that the
    // highlighted look is what gets taken away; the rendering below then draws them plain. A fence
    // passes region as false and skips this.
    if (region && dropped.m_count && KtIni::GetIndex(kHighlightStyle) != -1) {
        SetAllHighlights(dropped, 1);
        dropped.Render(kRenderHighlightErase, nullptr, nullptr);
        SetAllHighlights(dropped, 0);
    }
    dropped.Render(0, nullptr, nullptr);
    added.Render(0, nullptr, nullptr);
    // The kept entities, then the added ones, replace the array in place.
    const std::size_t count = static_cast<std::size_t>(kept.m_count) + static_cast<std::size_t>(added.m_count);
    // Kept members now stand in walk order, not in the order they were picked.
    user.m_array.assign(kept.m_array.begin(), kept.m_array.begin() + kept.m_count);
    user.m_array.insert(user.m_array.end(), added.m_array.begin(), added.m_array.begin() + added.m_count);
    user.m_count = static_cast<int>(count);
    user.m_capacity = std::max(static_cast<unsigned>(count), kUserCapacity);
    // The array is padded with nulls past the count: 3 kept and 2 added give m_count 5 in an array
    // of 1024, so readers must stop at m_count.
    user.m_array.resize(user.m_capacity, nullptr);
    user.m_index = 0;
    user.m_status |= KtSet::kEntityList;
    UserChanged();
    UpdateGrips();
    return true;
}

// Takes a box, a polygon or both, and refuses a box with an infinite or NaN corner. Only a box
// gives RegionSelect an extent to narrow the walk by; with a polygon alone every walked entity is
// tested.
bool KtSets::UserRegionSelect2D(const KtGeBox2d* box, const KtGePoly* polygon, int mode, KtView* view)
{
    if (!box && !polygon)
        return false;
    if (box && !(Finite(box->Min()) && Finite(box->Max())))
        return false;
    static const KtGePoly kNoPoly;
    KtGeBox2d ordered;
    if (box) {
        ordered = *box;
        ordered.Normalize(0.0);
    }
    KtGeExtent walkBox;
    if (box)
        walkBox = KtGeExtent(AcGePoint3d(ordered.Min().x, ordered.Min().y, 0.0),
            AcGePoint3d(ordered.Max().x, ordered.Max().y, 0.0));
    return RegionSelect(
        mode, true,
        [&](KtDbEntity* e) {
            return CAD_EntityInRegion2D(e, box ? 1 : 0, ordered, polygon ? *polygon : kNoPoly, mode, view);
        },
        box ? &walkBox : nullptr);
}

// Works as the 2D form does, but gives RegionSelect no extent, so even a box is tested against
// each entity of the full walk.
bool KtSets::UserRegionSelect3D(const KtGeBox3d* box, const KtGePoly* polygon, int mode, KtView* view)
{
    if (!box && !polygon)
        return false;
    if (box && !(Finite(box->Min()) && Finite(box->Max())))
        return false;
    static const KtGePoly kNoPoly;
    KtGeBox3d ordered;
    if (box) {
        ordered = *box;
        ordered.Normalize(0.0);
    }
    return RegionSelect(mode, true, [&](KtDbEntity* e) {
        return CAD_EntityInRegion3D(e, box ? 1 : 0, ordered, polygon ? *polygon : kNoPoly, mode, view);
    });
}

// This and the next three forms take one shape each and answer false for a null one, which leaves
// the selection as it is.
bool KtSets::UserRegion2D(const KtGePoly* polygon, int mode, KtView* view)
{
    return polygon && UserRegionSelect2D(nullptr, polygon, mode, view);
}

bool KtSets::UserRegion2D(const KtGeBox2d* box, int mode, KtView* view)
{
    return box && UserRegionSelect2D(box, nullptr, mode, view);
}

bool KtSets::UserRegion3D(const KtGePoly* polygon, int mode, KtView* view)
{
    return polygon && UserRegionSelect3D(nullptr, polygon, mode, view);
}

bool KtSets::UserRegion3D(const KtGeBox3d* box, int mode, KtView* view)
{
    return box && UserRegionSelect3D(box, nullptr, mode, view);
}

// The fence goes through RegionSelect with no extent, so of mode only the toggle bit has an effect
// here. Bad points or a bad count give false before the selection is touched.
bool KtSets::UserFence(const KtGePoint3d* points, unsigned count, int mode, KtView* view)
{
    // A fence needs a segment, and a count the entities' tests can take.
    if (!points || count < 2 || count > static_cast<unsigned>(INT32_MAX))
        return false;
    for (unsigned i = 0; i < count; ++i)
        if (!Finite(points[i]))
            return false;
    return RegionSelect(mode, false, [&](KtDbEntity* e) {
        // Made anew for each entity, so that nothing one test leaves in it reaches the next.
        KtTransform transform(3);
        return e->IsOnFence(transform, points, static_cast<int>(count), view) != 0;
    });
}

// ---- Handles and entities leaving -------------------------------------------------------------

bool KtSets::WalkerInUse(int walker) const
{
    // One bit per walker: walker 3 is bit 0x8. The range test keeps the shift below 32, from where
    // on shifting 1u would be undefined.
    return walker >= 0 && walker < 32 && (m_walkersInUse & (1u << walker)) != 0;
}

void KtSets::SetWalkerInUse(int walker, bool inUse)
{
    if (walker < 0 || walker >= 32)
        return;
    if (inUse)
        m_walkersInUse |= 1u << walker;
    else
        m_walkersInUse &= ~(1u << walker);
}

// Takes a leaving entity out of the slots, whose sets hold bare pointers that would otherwise
// dangle. An entity can stand in several slots and more than once in a set, so Delete is repeated
// until it finds no more.
void KtSets::EntityGone(KtDbEntity* entity)
{
    if (!entity)
        return;
    bool held = false;
    for (const std::unique_ptr<KtSet>& set : m_slots) {
        if (!(set->m_status & KtSet::kEntityList) && set->m_count == 0)
            continue;
        // A large selection answers from its index whether it holds the
        // entity, and its index follows the removal, so that a command that
        // deletes many selected entities one by one does not rebuild it for
        // each.
        if (set.get() == &User() && set->m_count >= kIndexFrom) {
            if (!IndexCurrent())
                BuildIndex();
            const auto found = m_index.find(entity);
            if (found == m_index.end())
                continue;
            // The whole entry goes, whatever its count, because the loop below removes each
            // occurrence. Restamp then marks the index as matching the shortened set.
            m_index.erase(found);
            while (set->Delete(entity))
                held = true;
            Restamp();
            continue;
        }
        while (set->Delete(entity))
            held = true;
    }
    // Told once, after the slots are done, and only if a set really held the entity.
    if (held && g_grips.markDirty)
        g_grips.markDirty(m_drawing);
}

// ---- The drawing's sets ------------------------------------------------------------------------

KtSets* KtDwgGetSets(KtDwg* drawing) { return drawing ? dynamic_cast<KtSets*>(drawing->Selection()) : nullptr; }

// The caller owns the result and sees it as the base type; KtDwgGetSets casts a drawing's
// selection back to KtSets.
std::unique_ptr<KtDwgSelection> KtSetsMake(KtDwg& drawing) { return std::make_unique<KtSets>(&drawing); }
