/*
 * Implements symbol definitions: two entity lists, one for plan and one for 3D, that are drawn,
 * measured, counted, renamed and stored together under one name. Inserts lead from one definition
 * to another, so data may form a loop. Drawing, measuring, counting and loading share a per-thread
 * depth counter that ends such a descent, while the search for a target and the renaming of
 * inserts pass their own depth along. Drawing and measuring fall back to the other list when the
 * wanted one is empty. Loading reads the fields in the order in which saving writes them.
 */
#include "core/entities/KtDbSymbol.h"

#include <vector>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/stream/KtFileException.h"
#include "core/util/CAD_Str.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/records/KtGeInsert.h"

const KtDbClass KtDbSymbol::classKtDbSymbol{"KtDbSymbol", -1, &KtDbSymbol::CreateObject};

using kt_curves::kMaxNesting;

namespace {

// Objects at namespace scope in one source file are initialised in order of definition, so this
// has to stay below the descriptor it registers.
const KtDbClassRegistration registration(KtDbSymbol::classKtDbSymbol);

constexpr std::int32_t kNoPen = static_cast<std::int32_t>(0x80000000u);

// One counter serves Render, GetExtent, EntityCount and Load_CAD3D. A Render that measures its box
// therefore uses two levels for the same definition.
thread_local int g_symbolDepth = 0;

// SetSYM and RenameInserts both compare through this, so the test for a rename and the choice of
// inserts agree on which names are equal.
bool SameName(const std::string& a, const std::string& b)
{
    return CAD_StrCompare(a.c_str(), kStrCmpEq, b.c_str());
}

// Whether the view of the context shows 3D.
bool ViewIs3D(KtDC* dc)
{
    // Without a context or a view the answer is plan, not 3D.
    KtView* view = dc ? dc->GetView() : nullptr;
    return view && view->Is3D();
}

// Whether list reaches target through its inserts and (nested) groups.
bool ListReaches(KtDbList* list, const KtDbSymbol* target, int depth)
{
    // One return covers two cases: a null list within the depth limit gives false, and a descent
    // past the limit gives true.
    if (!list || depth > kMaxNesting)
        return depth > kMaxNesting; // too deep counts as a cycle: refuse
    for (KtDbEntity* e : list->Entities()) {
        if (e->GetTYPE() == KtDbInsert::kType) {
            const KtDbSymbol* d = static_cast<KtDbInsert*>(e)->GetDefinition();
            if (!d)
                continue;
            if (d == target)
                return true;
            // Both lists are searched whatever the current mode, because a loop through the list
            // not shown now would appear after a mode change.
            if (ListReaches(d->GetEntList(kSymList2D), target, depth + 1) ||
                ListReaches(d->GetEntList(kSymList3D), target, depth + 1))
                return true;
        } else if (e->GetTYPE() == KtDbGroup::kType) {
            if (ListReaches(static_cast<KtDbGroup*>(e)->GetEntList(), target, depth + 1))
                return true;
        }
    }
    return false;
}

} // namespace

// The test runs before the increment: with the counter already at kMaxNesting, Entered is false
// and the counter still goes up by one. The destructor can therefore decrement without asking
// whether entry succeeded.
KtSymbolDepth::KtSymbolDepth() : m_entered(g_symbolDepth < kMaxNesting) { ++g_symbolDepth; }

KtSymbolDepth::~KtSymbolDepth() { --g_symbolDepth; }

// The lists start without a drawing and are given this object's address, so they cannot be shared
// with or moved to another definition. SetDwg passes them the drawing later.
KtDbSymbol::KtDbSymbol()
    : m_list2D(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this)),
      m_list3D(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this))
{
    m_property.SetPen(kNoPen);
}

KtDbSymbol::KtDbSymbol(const KtDbSymbol& other)
    : KtDbEntity(other), m_list2D(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this)),
      m_list3D(std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this))
{
    CopyData(other);
}

KtDbSymbol& KtDbSymbol::operator=(const KtDbSymbol& other)
{
    if (this != &other) {
        // CopyData only appends to the lists, so the old ones are replaced first. On
        // self-assignment that would destroy the source, hence the test above.
        m_list2D = std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this);
        m_list3D = std::make_unique<KtDbList>(nullptr, KtDbList::kKindScratch, this);
        CopyData(other);
    }
    return *this;
}

KtDbSymbol::~KtDbSymbol() = default;

void KtDbSymbol::CopyData(const KtDbSymbol& other)
{
    KtDbEntity::CopyData(other);
    m_flags = other.m_flags;
    m_name = other.m_name;
    m_description = other.m_description;
    m_type = other.m_type;
    // No insert has been counted on a copy yet, so the uses are not taken over from the source.
    m_refCount = 0;
    for (KtDbEntity* e : other.m_list2D->Entities())
        m_list2D->Add(e->Copy().release(), true);
    for (KtDbEntity* e : other.m_list3D->Entities())
        m_list3D->Add(e->Copy().release(), true);
    // A copy is no row of a drawing until AddToDwg. Until it has a drawing, SetSYM just sets its
    // texts.
    m_drawing = nullptr;
}

std::int32_t KtDbSymbol::IncrementRefCount()
{
    // Stops at 2147483647, since one more step would overflow the signed counter.
    // DecrementRefCount likewise stops at 0.
    if (m_refCount < kMaxRefCount)
        ++m_refCount;
    return m_refCount;
}

std::int32_t KtDbSymbol::DecrementRefCount()
{
    if (m_refCount > 0)
        --m_refCount;
    return m_refCount;
}

KtDbList* KtDbSymbol::GetEntList(eSymList kind) const
{
    if (kind == kSymList3D)
        return m_list3D.get();
    // Resolved at the moment of the call, so the same request can return another list after a mode
    // change. A kind other than 1 or -1 ends at the plan list.
    if (kind == kSymListCurrent)
        return KtGetEntityAidsHost().Is3D() ? m_list3D.get() : m_list2D.get();
    return m_list2D.get();
}

bool KtDbSymbol::IsNested(bool withGroups) const
{
    for (KtDbEntity* e : GetEntList(kSymListCurrent)->Entities()) {
        if (e->GetTYPE() == KtDbInsert::kType)
            return true;
        if (withGroups && e->GetTYPE() == KtDbGroup::kType && static_cast<KtDbGroup*>(e)->HasInsert())
            return true;
    }
    return false;
}

bool KtDbSymbol::Reaches(const KtDbSymbol* target) const
{
    if (!target)
        return false;
    if (target == this)
        return true;
    return ListReaches(m_list2D.get(), target, 0) || ListReaches(m_list3D.get(), target, 0);
}

void KtDbSymbol::GetSYM(KtGeSymbol& record, KtGeExtent* extent, eSymList kind)
{
    record.m_name = m_name;
    record.m_description = m_description;
    record.m_type = m_type;
    if (extent && !GetExtent(*extent, kind))
        extent->SetToEmpty();
}

bool KtDbSymbol::GetSYM(KtGeSymbol* record, KtGeExtent* extent, int kind) const
{
    // Measuring is not const, hence the cast. The call with a reference below picks the other
    // overload, so this does not call itself.
    auto* self = const_cast<KtDbSymbol*>(this);
    if (record) {
        self->GetSYM(*record, extent, kind);
    } else if (extent && !self->GetExtent(*extent, kind)) {
        extent->SetToEmpty();
    }
    return true;
}

KtStatus KtDbSymbol::SetSYM(const KtGeSymbol& record)
{
    // A copy, because m_name is overwritten below while the row and the inserts still have to be
    // found by the old name.
    const std::string kept = m_name;
    const bool renaming = m_drawing && !kept.empty() && !SameName(record.m_name, kept);
    if (renaming) {
        // Two rows of one name would leave inserts bound to either at random.
        KtDbEntity* holder = m_drawing->FindSymbolDefinition(record.m_name);
        // Tested before a member is assigned, so a refusal leaves the definition as it was.
        // Finding this definition itself is no conflict.
        if (holder && holder != this)
            return kStatusSymbolNameTaken;
    }
    m_name = record.m_name;
    m_description = record.m_description;
    m_type = record.m_type;
    if (!renaming)
        return KT_STATUS_OK;
    // The row is renamed before the inserts, because SetOBJ on an insert looks its name up again
    // and has to find the new one.
    m_drawing->RenameSymbolRow(kept, m_name);
    RenameInserts(m_drawing->GetListMain(), kept, m_name, 0);
    // RenameInserts enters groups but not the definitions behind inserts, so nested inserts are
    // reached by going through the definitions here.
    for (KtDbEntity* e : m_drawing->SymbolDefinitions()) {
        auto* definition = dynamic_cast<KtDbSymbol*>(e);
        if (!definition)
            continue;
        RenameInserts(definition->m_list2D.get(), kept, m_name, 0);
        RenameInserts(definition->m_list3D.get(), kept, m_name, 0);
    }
    return KT_STATUS_OK;
}

void KtDbSymbol::RenameInserts(KtDbList* list, const std::string& oldName, const std::string& newName, int depth)
{
    if (!list || depth > kMaxNesting)
        return;
    for (KtDbEntity* e : list->Entities()) {
        if (e->GetTYPE() == KtDbInsert::kType) {
            auto* insert = static_cast<KtDbInsert*>(e);
            KtGeInsert record;
            insert->GetOBJ(record);
            if (!SameName(record.m_name, oldName))
                continue;
            // An insert that carries the old name but is bound to nothing is bound to this
            // definition too.
            if (!insert->GetDefinition() || insert->GetDefinition() == this) {
                // Bound directly: a change of the insert's record would look
                // the name up again and refuse a definition whose list of the
                // current mode is empty (3D-only, or empty).
                insert->setBlockTableRecord(this);
            } else {
                record.m_name = newName;
                insert->SetOBJ(record);
            }
        } else if (e->GetTYPE() == KtDbGroup::kType) {
            RenameInserts(static_cast<KtDbGroup*>(e)->GetEntList(), oldName, newName, depth + 1);
        }
    }
}

KtStatus KtDbSymbol::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    KtSymbolDepth depth;
    if (!depth.Entered())
        return KT_STATUS_OK;
    const bool in3D = ViewIs3D(dc);
    const eSymList kind = in3D ? kSymList3D : kSymList2D;
    // Printing draws the entities in full whatever the settings. On screen, flag 0x10 or the fast
    // symbol setting is enough to reduce the symbol to its box.
    if (dc->IsPrinting() || (!(flags & 0x10) && !KtIni::GetBool(kFastSymbol))) {
        KtDbList* list = GetEntList(kind);
        if (list->IsEmpty())
            list = GetEntList(in3D ? kSymList2D : kSymList3D);
        for (KtDbEntity* e : list->Entities())
            e->Render(dc, flags | kRenderIgnoreLayers);
        return KT_STATUS_OK;
    }
    const std::int32_t pen = m_drawing ? m_drawing->Merge(0, 0, 0) : 0;
    dc->SetPen(pen, ((Mode() & 0x2) || (flags & kRenderHighlighted)) ? 1 : 0, dc->IsPrinting());
    dc->SetLineScaleFactor(1.0);
    KtGeExtent extent;
    if (GetExtent(extent, kind))
        dc->DrawBox(KtGeBox3d(extent.Min(), extent.Max()), flags);
    return KT_STATUS_OK;
}

int KtDbSymbol::AddToDwg(KtDbDrawing* dwg, KtDbList*, std::uint32_t)
{
    // The drawing is set before the row is added, and a null drawing detaches the definition and
    // its lists before -1 is returned.
    SetDwg(dwg);
    if (!dwg)
        return -1;
    return dwg->AddSymbolRow(this);
}

void KtDbSymbol::SetDwg(KtDbDrawing* dwg)
{
    KtDbEntity::SetDwg(dwg);
    m_drawing = dwg;
    m_list2D->SetDwg(dwg);
    m_list3D->SetDwg(dwg);
}

int KtDbSymbol::TransformBy(const KtGeMatrix3d& m)
{
    KtDbList* list = GetEntList(kSymListCurrent);
    for (KtDbEntity* e : list->Entities())
        if (!e->TransformBy(m)) {
            // Needed on failure too, since entities ahead of the failing one have already been
            // transformed.
            list->SetExtentDirty();
            return 0;
        }
    list->SetExtentDirty();
    return 1;
}

bool KtDbSymbol::Is3D() const
{
    for (KtDbEntity* e : GetEntList(kSymListCurrent)->Entities())
        if (e->Is3D())
            return true;
    return false;
}

int KtDbSymbol::EntityCount(int limit, eSymList kind)
{
    KtSymbolDepth depth;
    if (!depth.Entered())
        return 0;
    int count = 0;
    for (KtDbEntity* e : GetEntList(kind)->Entities()) {
        // Each entity gets what is left of the limit: with a limit of 10 and 4 counted, the next
        // gets 6. If it returns 7, the total of 11 ends the loop. Stopping there also keeps the
        // remainder from falling to -1, which would mean no limit.
        count += e->GetEntCount(limit == -1 ? -1 : limit - count);
        if (limit != -1 && count > limit)
            break;
    }
    return count;
}

bool KtDbSymbol::GetExtent(KtGeExtent& extent, eSymList kind)
{
    KtSymbolDepth depth;
    if (!depth.Entered()) {
        extent.SetToEmpty();
        return false;
    }
    KtDbList* list = GetEntList(kind);
    // Falls back to the opposite list, as Render does, so a definition drawn in one mode only
    // still has a size in the other.
    if (list->IsEmpty()) {
        if (kind == kSymListCurrent)
            list = KtGetEntityAidsHost().Is3D() ? m_list2D.get() : m_list3D.get();
        else
            list = kind == kSymList3D ? m_list2D.get() : m_list3D.get();
    }
    if (!list->GetExtent(extent)) {
        extent.SetToEmpty();
        return false;
    }
    return true;
}

void KtDbSymbol::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    // A definition is written whole, also in a save of the selection only.
    const std::uint32_t flags = ctx.GetSaveFlags();
    ctx.SetSaveFlags(flags & ~KtSaveContext::kSaveSelectionOnly);
    m_list2D->Save_CAD3D(ctx);
    m_list3D->Save_CAD3D(ctx);
    // Put back before this definition's own fields are written, so the rest of the save sees the
    // caller's flags again.
    ctx.SetSaveFlags(flags);
    ctx.WriteLong(static_cast<std::int32_t>(m_flags));
    ctx.WriteString(m_name);
    ctx.WriteString(m_description);
    ctx.WriteString(m_type);
}

void KtDbSymbol::Load_CAD3D(KtLoad& load)
{
    const std::uint32_t saved = load.GetLoadFlags();
    // The entities of a definition keep their UIDs, are never moved by a
    // merge, carry no layer and leave no undo steps. The flags come back
    // however the reading ends.
    struct Restore {
        KtLoad& load;
        std::uint32_t flags;
        ~Restore() { load.SetLoadFlags(flags); }
    } restore{load, saved};
    // Declared after the restorer, so the throw below still puts the caller's load flags back.
    KtSymbolDepth depth;
    if (!depth.Entered())
        throw KtFileException(PfFileCause::InvalidFile, 0, load.GetFileName().c_str(),
                              "Symbols are nested deeper than a drawing can hold.");
    load.SetLoadFlags((saved & ~KtLoad::kLoadMerge) | KtLoad::kLoadNoLayers);
    KtDbEntity::Load_CAD3D(load);
    // Switched off only now, so the base part above is read with the caller's undo setting, while
    // clearing and filling the lists records no undo steps.
    load.SetLoadFlags(load.GetLoadFlags() & ~KtLoad::kLoadRecordUndo);
    m_list2D->Clear();
    m_list3D->Clear();
    m_list2D->Load_CAD3D(load);
    m_list3D->Load_CAD3D(load);
    load.SetLoadFlags(saved);
    std::int32_t flags = 0;
    // Read as signed, as Save_CAD3D wrote it; the cast back to unsigned restores the same bits,
    // the top one included.
    load.ReadLong(flags);
    m_flags = static_cast<std::uint32_t>(flags);
    m_name = load.ReadString();
    m_description = load.ReadString();
    m_type = load.ReadString();
}
