#include "core/entities/KtDbList.h"

#include <array>
#include <memory>
#include <unordered_set>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/KtGet.h"

namespace {

constexpr std::uint32_t kLayerMasked = 0x4;

// Whether a walker may have to move off entity: one that would return it
// next, or one with places kept for the way back (searched in full then).
// Most removals concern no walker, so this is one pass without branches.
bool MayHoldEntity(const std::array<KtGet, KtWalkDrawing::kContextCount>& walkers, const KtDbEntity* entity)
{
    bool any = false;
    for (const KtGet& walker : walkers)
        any |= (walker.m_position == entity) | (walker.m_nest != nullptr);
    return any;
}

// Moves the walkers of list that would return entity next, and the places
// they keep for the way back, to its neighbour in their direction.
void MoveWalkers(std::array<KtGet, KtWalkDrawing::kContextCount>& walkers, const KtDbList* list,
                 const KtDbEntity* entity, KtDbEntity* prev, KtDbEntity* next)
{
    for (KtGet& walker : walkers) {
        KtDbEntity* neighbour = (walker.m_flags & KtGet::kBackwards) ? prev : next;
        if (walker.m_position == entity && walker.m_list == list)
            walker.m_position = neighbour;
        // The places a walker will come back to from its sub-lists must not
        // keep the entity either: returning there would use a freed entity.
        for (KtGetNest* nest = walker.m_nest; nest; nest = nest->next)
            if (nest->position == entity && nest->list == list)
                nest->position = neighbour;
    }
}

} // namespace

KtDbList::Iterator& KtDbList::Iterator::operator++()
{
    m_at = m_at ? m_at->m_listNext : nullptr;
    return *this;
}

KtDbList::KtDbList(KtDbDrawing* drawing, std::int32_t kind, KtDbEntity* owner)
    : m_drawing(drawing), m_kind(kind), m_owner(owner)
{
    m_extent.SetToEmpty();
}

KtDbList::~KtDbList()
{
    Clear();
}

void KtDbList::SetDwg(KtDbDrawing* drawing)
{
    if (drawing == m_drawing)
        return;
    m_drawing = drawing;
    for (KtDbEntity* entity = m_head; entity; entity = entity->m_listNext)
        entity->SetDwg(drawing);
}

// Inline: a removal during a walk of the whole drawing notes one touch an
// entity.
inline void KtDbList::NoteTouch(const KtDbEntity* entity, Touch touch)
{
    if (!entity || m_kind != kKindMain) {
        NoteChange();
        return;
    }
    m_changes = NextStamp();
    if (m_touches.size() >= kKeptTouches)
        DropOldTouches();
    m_touches.push_back({m_changes, entity, touch});
}

void KtDbList::DropOldTouches()
{
    // The latest changes are kept; an index further behind reads the list.
    // Most of the record goes at once, so that what is kept is moved seldom.
    const std::size_t dropped = kKeptTouches - kKeptTouches / 8;
    m_touchesFrom = m_touches[dropped - 1].stamp;
    m_touches.erase(m_touches.begin(), m_touches.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void KtDbList::NoteChange(const KtDbEntity* entity, Touch touch)
{
    NoteTouch(entity, touch);
}

inline void KtDbList::Dirty(const KtDbEntity* touched, Touch touch)
{
    // Up the owners without recursion: a file may nest groups deeply.
    for (KtDbList* list = this; list; list = list->m_owner ? list->m_owner->GetList() : nullptr) {
        list->NoteTouch(touched, touch);
        if (!list->m_extentDirty)
            list->MarkExtentDirty();
        // The owner's list sees its owner changed in place.
        touched = list->m_owner;
        touch = Touch::Changed;
    }
}

void KtDbList::Add(KtDbEntity* entity, bool atEnd)
{
    if (!entity)
        return;
    if (entity->GetList())
        entity->RemoveFromList();
    if (atEnd) {
        entity->m_listPrev = m_tail;
        entity->m_listNext = nullptr;
        (m_tail ? m_tail->m_listNext : m_head) = entity;
        m_tail = entity;
    } else {
        entity->m_listPrev = nullptr;
        entity->m_listNext = m_head;
        (m_head ? m_head->m_listPrev : m_tail) = entity;
        m_head = entity;
    }
    ++m_count;
    entity->SetList(this);
    // An entity added at the front comes before every other: an index
    // keeping the list's order reads the list again.
    Dirty(atEnd ? entity : nullptr, Touch::Added);
}

// Inline, as MoveWalkersOff: a removal during a walk runs both for every
// entity of the drawing.
inline void KtDbList::Unlink(KtDbEntity* entity)
{
    (entity->m_listPrev ? entity->m_listPrev->m_listNext : m_head) = entity->m_listNext;
    (entity->m_listNext ? entity->m_listNext->m_listPrev : m_tail) = entity->m_listPrev;
    entity->m_listPrev = entity->m_listNext = nullptr;
    --m_count;
}

inline void KtDbList::MoveWalkersOff(KtDbEntity* entity)
{
    if (!m_drawing || m_drawing->IsTearingDown())
        return;
    KtWalkDrawing* walks = m_drawing->Walks();
    if (walks && MayHoldEntity(walks->m_contexts, entity))
        MoveWalkers(walks->m_contexts, this, entity, entity->m_listPrev, entity->m_listNext);
}

bool KtDbList::Remove(KtDbEntity* entity)
{
    if (!entity || entity->m_list != this)
        return false;
    MoveWalkersOff(entity);
    Unlink(entity);
    // As SetList(nullptr), one call fewer for every entity of a walk that
    // removes them all.
    entity->m_list = nullptr;
    entity->SetDwg(nullptr);
    Dirty(entity, Touch::Removed);
    return true;
}

bool KtDbList::Reorder(const std::vector<KtDbEntity*>& order)
{
    if (order.size() != m_count)
        return false;
    // Each entity once, and each of this list: the marks are the entities'
    // own links, taken apart only once the order is known to be good.
    std::unordered_set<const KtDbEntity*> seen;
    seen.reserve(order.size());
    for (const KtDbEntity* entity : order)
        if (!entity || entity->m_list != this || !seen.insert(entity).second)
            return false;
    KtDbEntity* previous = nullptr;
    for (KtDbEntity* entity : order) {
        entity->m_listPrev = previous;
        (previous ? previous->m_listNext : m_head) = entity;
        previous = entity;
    }
    if (previous)
        previous->m_listNext = nullptr;
    m_tail = previous;
    SetExtentDirty();
    return true;
}

void KtDbList::Clear()
{
    while (KtDbEntity* entity = m_tail) {
        // Unlinked first, so that its destructor has nothing to remove; the
        // walkers still move off it, unless the drawing is going away.
        MoveWalkersOff(entity);
        Unlink(entity);
        entity->m_list = nullptr;
        delete entity;
    }
    m_extent.SetToEmpty();
    SetExtentDirty();
}

KtDbEntity* KtDbList::Next(const KtDbEntity* entity) const
{
    return entity ? entity->NextIn(this) : nullptr;
}

KtDbEntity* KtDbList::Prev(const KtDbEntity* entity) const
{
    return entity ? entity->PrevIn(this) : nullptr;
}

bool KtDbList::GetExtent(KtGeExtent& extent)
{
    if (IsEmpty()) {
        // Nothing to wait for: the next change is news again.
        m_extent.SetToEmpty();
        m_extentDirty = false;
        return false;
    }
    if (m_extentDirty || m_extent.IsEmpty()) {
        m_extent.SetToEmpty();
        for (KtDbEntity* entity = m_head; entity; entity = entity->m_listNext)
            entity->AddExtent(m_extent);
        m_extentDirty = false;
    }
    extent = m_extent;
    return true;
}

bool KtDbList::GetVisibleExtent(KtGeExtent& extent) const
{
    extent.SetToEmpty();
    bool passed = false;
    for (KtDbEntity* entity = m_head; entity; entity = entity->m_listNext) {
        std::uint32_t state = 0;
        // Without a drawing no layer is masked; a layer without a row is
        // not visible.
        if (m_drawing && (!m_drawing->LayerState(entity->Layer(), state) || (state & kLayerMasked)))
            continue;
        passed = true;
        entity->AddExtent(extent);
    }
    return passed;
}

void KtDbList::SetExtentDirty()
{
    Dirty(nullptr, Touch::Changed);
}

void KtDbList::SetExtentDirty(const KtDbEntity* touched)
{
    Dirty(touched, Touch::Changed);
}

void KtDbList::MarkExtentDirty()
{
    m_extentDirty = true;
    if (m_drawing)
        m_drawing->OnExtentChange(this);
}

void KtDbList::Save_CAD3D(KtSaveContext& ctx) const
{
    const bool selectionOnly = (ctx.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) != 0;
    auto written = [&](const KtDbEntity* entity) {
        return !selectionOnly || (m_drawing && m_drawing->UserFind(entity));
    };
    // The whole list is counted as it is kept; only a selection takes a
    // walk (a walk of a long list is one cache miss an entity).
    std::uint32_t count = static_cast<std::uint32_t>(m_count);
    if (selectionOnly) {
        count = 0;
        for (KtDbEntity* entity = m_head; entity; entity = entity->m_listNext)
            count += written(entity) ? 1 : 0;
    }
    ctx.WriteULong(count);
    for (KtDbEntity* entity = m_head; entity; entity = entity->m_listNext)
        if (written(entity))
            entity->WriteEntity(ctx);
}

bool KtDbList::Load_CAD3D(KtLoad& load)
{
    // A record takes at least its length word and its flags word, so a
    // count beyond the bytes left is refused before anything is read; but
    // in a file cut inside its record the entities before the cut are read
    // (each record is checked against the bytes left as it comes).
    constexpr std::uint64_t kMinRecordBytes = 8;
    m_skipped = 0;
    std::uint32_t count = load.ReadUInt();
    if (!load.RecordCut())
        load.CheckCount(count, kMinRecordBytes, "entity records");
    const bool select = (load.GetLoadFlags() & KtLoad::kLoadSelect) && m_kind == kKindMain && m_drawing;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<KtDbEntity> entity = KtDbEntity::ReadEntity(load);
        if (!entity) {
            // Skipped by its length already: the records after it are read.
            ++m_skipped;
            continue;
        }
        if (!entity->IsGeometryValid()) {
            // Left out, and told: a save of what was read would lose it for
            // good.
            load.AddUnusableEntity();
            continue;
        }
        KtDbEntity* added = entity.release();
        Add(added, true);
        if (select)
            m_drawing->UserAdd(added, true);
    }
    if (m_skipped == 0)
        return true;
    // The user hears of it once per file: the first list that skips tells
    // the drawing, the reader keeps the total.
    const bool first = load.SkippedRecords() == 0;
    load.AddSkippedRecords(m_skipped);
    if (first && m_drawing)
        m_drawing->ReportSkippedRecords(m_skipped);
    return false;
}
