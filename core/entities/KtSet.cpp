/*
 * Holds a selection either as an array of entity pointers or as a statement evaluated by walking
 * the drawing. The status bits decide which: Add sets the entity-list bit, and from then on
 * GetReset and GetNext step through the array with m_index instead of using the drawing's walker.
 * GetReset has to come before a walk with GetNext, and Subtract, IsAny and the counting calls use
 * the same pair where they need a walk. Compile fails here, so a statement not already marked
 * compiled yields nothing. The destructor closes the statement buffer but leaves the entities
 * alone.
 */
#include "core/entities/KtSet.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfUi.h"

namespace {
// How far ahead a walk over the array fetches, and how many cache lines of
// each entity.
constexpr int kPrefetchAhead = 8;
constexpr int kPrefetchLines = 5;
} // namespace

KtSet::KtSet(KtDbDrawing* drawing, int walker, std::uint32_t status)
    : m_drawing(drawing), m_status(status), m_walker(walker)
{
}

KtSet::~KtSet()
{
    if (m_statement)
        CAD_BufClose(m_statement);
}

// ---- The array ---------------------------------------------------------------------

void KtSet::OutOfMemory()
{
    InitEntArray(0);
    CAD_MsgOutOfMemory();
}

bool KtSet::Reserve(std::size_t need, std::size_t grownTo)
{
    // The test is strict, so one slot stays free beyond need: with capacity 10, a need of 10
    // already grows the array. grownTo has to be above need to keep that. When the allocation
    // fails the set is emptied, so after a false return the earlier members are gone too.
    if (need < m_capacity)
        return true;
    try {
        m_array.resize(grownTo, nullptr);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
        return false;
    } catch (const std::length_error&) {
        OutOfMemory();
        return false;
    }
    m_capacity = static_cast<unsigned>(grownTo);
    return true;
}

bool KtSet::Add(KtDbEntity* entity)
{
    if (!entity)
        return false;
    const std::size_t count = static_cast<std::size_t>(m_count);
    if (!Reserve(count + 1, m_capacity ? std::size_t(m_capacity) + kGrowStep : std::size_t(kGrowStep)))
        return false;
    m_array[count] = entity;
    ++m_count;
    ++m_changes;
    m_status |= kEntityList;
    return true;
}

bool KtSet::Add(const KtSet* other, bool duplicates)
{
    // Only the other set's array is read, so one that has just a statement adds nothing and still
    // gives true.
    if (!other || other->m_count == 0 || other == this)
        return true;
    const std::size_t count = static_cast<std::size_t>(m_count);
    const std::size_t more = static_cast<std::size_t>(other->m_count);
    if (!Reserve(count + more, count + more + 1))
        return false;
    // Membership is looked up in a hash of what the set held before, so that
    // large sets merge in linear time.
    std::unordered_set<const KtDbEntity*> held;
    if (!duplicates)
        held.insert(m_array.begin(), m_array.begin() + m_count);
    // Without duplicates, each entity taken goes into the hash as well, so repeats inside other
    // are dropped too: {A, B} plus {B, C, C} gives {A, B, C}.
    for (std::size_t i = 0; i < more; ++i) {
        KtDbEntity* e = other->m_array[i];
        if (!duplicates && !held.insert(e).second)
            continue;
        m_array[static_cast<std::size_t>(m_count++)] = e;
    }
    ++m_changes;
    m_status |= kEntityList;
    return true;
}

// Takes out one occurrence for each member of other, or every occurrence with all: {A, A, B} minus
// {A} leaves {A, B} or {B}. The other set is read through its own cursor, so a walk in progress
// there loses its place.
void KtSet::Subtract(KtSet& other, bool all)
{
    if (&other == this) {
        ClearArray();
        return;
    }
    if (!other.GetReset())
        return;
    while (KtDbEntity* e = other.GetNext()) {
        if (!all) {
            Delete(e);
            continue;
        }
        while (Delete(e)) {
        }
    }
}

bool KtSet::Find(const KtDbEntity* entity) const
{
    return std::find(m_array.begin(), m_array.begin() + m_count, entity) != m_array.begin() + m_count;
}

bool KtSet::Delete(const KtDbEntity* entity)
{
    const auto end = m_array.begin() + m_count;
    const auto it = std::find(m_array.begin(), end, entity);
    if (it == end)
        return false;
    const int at = static_cast<int>(it - m_array.begin());
    std::copy(it + 1, end, it);
    --m_count;
    ++m_changes;
    m_array[static_cast<std::size_t>(m_count)] = nullptr;
    // Keeps a walk in progress on the same next entity: with m_index 3, removing entry 1 slides
    // the entity at 3 down to 2. A removal at or after m_index needs no shift.
    if (at < m_index)
        --m_index;
    return true;
}

// Contents and cursor are dropped before the allocation, so a failure leaves a valid empty set of
// capacity 0. Asking for 0 allocates nothing, which lets OutOfMemory use it.
bool KtSet::InitEntArray(unsigned capacity)
{
    ++m_changes;
    m_array.clear();
    m_array.shrink_to_fit();
    m_count = 0;
    m_index = 0;
    m_capacity = 0;
    if (capacity == 0)
        return true;
    try {
        m_array.assign(capacity, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    m_capacity = capacity;
    return true;
}

// Unlike InitEntArray this keeps the capacity for reuse. The status bits stay, so a cleared list
// is still walked as an empty list and not as a statement.
void KtSet::ClearArray()
{
    ++m_changes;
    std::fill(m_array.begin(), m_array.begin() + m_count, nullptr);
    m_count = 0;
    m_index = 0;
}

std::vector<KtDbEntity*> KtSet::Entities() const
{
    return std::vector<KtDbEntity*>(m_array.begin(), m_array.begin() + m_count);
}

// ---- Acting on every member ----------------------------------------------------------

int KtSet::AddToDwg(KtDbDrawing* drawing, KtDbList* list, std::uint32_t flags)
{
    if (!drawing || m_count == 0)
        return 0;
    // The loop runs over a copy, so it stays valid even if the call changes this set.
    for (KtDbEntity* e : Entities())
        e->AddToDwg(drawing, list, flags);
    return 0;
}

void KtSet::DeleteEntities(std::uint32_t flags)
{
    const std::vector<KtDbEntity*> entities = Entities();
    // Cleared before the first Delete, so the set no longer points at the entities while they are
    // being deleted.
    ClearArray();
    for (KtDbEntity* e : entities)
        e->Delete(flags);
}

void KtSet::Erase()
{
    for (KtDbEntity* e : Entities())
        e->Erase();
}

bool KtSet::GetExtent(KtGeExtent& extent)
{
    extent.SetToEmpty();
    bool any = false;
    for (int i = 0; i < m_count; ++i) {
        KtGeExtent one;
        // Members without an extent are left out; if none has one, the result is false and extent
        // stays empty.
        if (!m_array[static_cast<std::size_t>(i)]->GetExtent(one) || one.IsEmpty())
            continue;
        extent += one;
        any = true;
    }
    return any;
}

// ---- Drawing -------------------------------------------------------------------------------

bool KtSet::Render(unsigned flags, KtDbDrawing* drawing, const KtGeMatrix3d* matrix)
{
    if (m_count == 0)
        return true;
    if (!drawing)
        drawing = m_drawing;
    if (!drawing)
        return true;
    for (KtDocumentView* view : KtGetEntityAidsHost().DocumentViews(drawing)) {
        if (!view || !view->HasViewRecord() || (view->ViewRecordFlags() & KtDocumentView::kViewRecordHidden) ||
            !(view->WindowState() & KtDocumentView::kWindowDrawable))
            continue;
        // False means the user stopped the redraw, so the remaining views are skipped as well.
        if (!RenderView(view, flags, matrix))
            return false;
    }
    return true;
}

bool KtSet::RenderView(KtDocumentView* view, unsigned flags, const KtGeMatrix3d* matrix)
{
    if (m_count == 0 || !view)
        return true;
    KtDC* dc = view->DrawingContext();
    if (!dc)
        return true;
    // Everything begun from here on must be undone at the end, in reverse order, which is why a
    // stop breaks out of the loop instead of returning. Rubber-band wins when the erase flag is
    // set too, and the closing branch tests the flags in the same order to match.
    dc->GetDC(flags | kRenderPanes);
    if (flags & kRenderRubberband)
        dc->StartRubberband(0);
    else if (flags & kRenderErase)
        dc->SetGlobalColor(static_cast<COLORREF>(KtGetEntityAidsHost().SheetColor()));
    if (matrix)
        dc->push(*matrix);
    bool done = true;
    KtDCApp& app = KtGetDCApp();
    for (int i = 0; i < m_count; ++i) {
        if (!(flags & kRenderRubberband) && app.SpaceHeld()) {
            // The user stops a long redraw with SPACE; its key-up is waited
            // for (a few seconds at most, should the key state never say so)
            // so that it does not reach the command as a key.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (app.SpaceHeld() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Nor do the keys pressed meanwhile.
            PfGetUi().PurgeKeyEvents();
            done = false;
            break;
        }
        KtDbEntity* e = m_array[static_cast<std::size_t>(i)];
        if (e->Layer() != dc->GetLayer())
            dc->SetLayer(e->Layer());
        e->Render(dc, flags | kRenderPanes);
    }
    if (matrix)
        dc->pop();
    if (flags & kRenderRubberband)
        dc->EndRubberband();
    else if (flags & kRenderErase)
        dc->ClearGlobalColor();
    dc->ReleaseDC();
    return done;
}

// ---- Walking ---------------------------------------------------------------------------------

bool KtSet::Compile()
{
    // No selection language here: the set matches nothing.
    m_parseError = 1;
    return false;
}

bool KtSet::GetReset()
{
    if (m_status & kEntityList) {
        m_index = 0;
        return true;
    }
    if (m_status == 0 && !m_statement)
        return false;
    if (!(m_status & kCompiled)) {
        if (!Compile())
            return false;
        m_status |= kCompiled;
    }
    // The place of a statement walk is kept under m_walker in the drawing's walks, not in this
    // set.
    KtWalkDrawing* walks = m_drawing ? m_drawing->Walks() : nullptr;
    return walks && walks->GetReset(kStatementWalkFlags, m_walker) != 0;
}

KtDbEntity* KtSet::GetNext()
{
    if (m_status & kEntityList) {
        if (m_index >= m_count)
            return nullptr;
        // A walk over a large selection reads each entity once, from all over
        // the heap: the entities a few places ahead are fetched meanwhile.
        if (m_index + kPrefetchAhead < m_count) {
            const auto* ahead =
                reinterpret_cast<const char*>(m_array[static_cast<std::size_t>(m_index + kPrefetchAhead)]);
            // A prefetch is only a hint and does not fault, so it does no harm when an entity ends
            // before the 5 lines of 64 bytes, 320 in all.
            for (int line = 0; line < kPrefetchLines; ++line)
                __builtin_prefetch(ahead + line * 64);
        }
        return m_array[static_cast<std::size_t>(m_index++)];
    }
    if (m_evalMode & kEvalNone)
        return nullptr;
    KtWalkDrawing* walks = m_drawing ? m_drawing->Walks() : nullptr;
    if (!walks || !(m_status & kCompiled))
        return nullptr;
    while (KtDbEntity* e = walks->GetNext(m_walker)) {
        if ((m_evalMode & kEvalAll) || TestEntity(e, (m_evalMode & kEvalDisjunction) != 0))
            return e;
    }
    return nullptr;
}

// Answers from m_count where it can. Otherwise the walk is restarted and advanced, so calling this
// in the middle of a statement walk loses the place.
bool KtSet::IsAny()
{
    if (m_status == 0 && !m_statement)
        return m_count != 0;
    if ((m_status & kEntityList) && m_count != 0)
        return true;
    return GetReset() && GetNext() != nullptr;
}

int KtSet::GetEntityCount()
{
    if (m_status & kEntityList || !(m_status & kStatement))
        return m_count;
    if (!m_drawing || !(m_status & kCompiled) || !GetReset())
        return 0;
    // Counting leaves the walk at its end; GetReset is needed before the members can be read
    // again.
    int n = 0;
    while (GetNext())
        ++n;
    return n;
}

// Null stands for none and for several alike. A statement is searched no further than its second
// match, and a list holding the same entity twice counts as two.
KtDbEntity* KtSet::GetOneEntity()
{
    if ((m_status & kEntityList) || !(m_status & kStatement))
        return m_count == 1 ? m_array[0] : nullptr;
    if (!GetReset())
        return nullptr;
    KtDbEntity* first = GetNext();
    return first && !GetNext() ? first : nullptr;
}

// ---- Statements --------------------------------------------------------------------------------

bool KtSet::Check()
{
    if (!Compile())
        return false;
    // Set only after a successful compile, because GetReset skips Compile once kCompiled is there.
    m_status |= kCompiled | kChecked;
    return true;
}

KtStatus KtSet::Format(char* buffer, unsigned size, bool)
{
    // No selection language here: nothing prints.
    if (buffer && size)
        buffer[0] = '\0';
    return KT_STATUS_OK;
}

bool KtSet::ParseExpression(KtGrammar*, KtMacro*)
{
    m_parseError = 1;
    return false;
}

bool KtSet::TestEntity(KtDbEntity*, bool) { return false; }

KtStatus KtSet::AddData(const void* data, unsigned length)
{
    if (!m_statement)
        return kBufBadHandle;
    return CAD_BufWrite(m_statement, data, length);
}

KtStatus KtSet::AddOpCode(unsigned code)
{
    m_recording = false;
    const std::uint32_t word = code;
    return AddData(&word, sizeof word);
}

// The code goes in as a 32-bit word, then the data: 8 bytes of data make 12 in the buffer. With
// length 0 the code stands alone, and if the code cannot be written the data is not tried.
KtStatus KtSet::AddTest(unsigned code, const void* data, unsigned length)
{
    m_recording = false;
    const std::uint32_t word = code;
    const KtStatus s = AddData(&word, sizeof word);
    if (s != KT_STATUS_OK || !length)
        return s;
    return AddData(data, length);
}

// ---- Conversions -----------------------------------------------------------------------------------

KtSet* KtSetConvertForTransform(KtSet* exploded, KtDbDrawing* dwg, int how)
{
    if (!exploded)
        return nullptr;
    // A copy, because the loop changes exploded. It also means that the entities a conversion adds
    // are not converted again.
    const std::vector<KtDbEntity*> entities = exploded->Entities();
    KtDbList scratch(dwg, KtDbList::kKindScratch);
    for (KtDbEntity* e : entities) {
        // The entity is in the scratch list only during its conversion and is taken out before it
        // is kept or deleted.
        e->AddToDwg(dwg, &scratch, KtDbEntity::kAddNoUndo);
        KtSet* converted = e->ConvertForTransform(how);
        e->RemoveFromList();
        if (converted) {
            // The replacements go to the end: if B of {A, B, C} converts to {X, Y}, the set
            // becomes {A, C, X, Y}. Deleting converted frees only the container, so X and Y live
            // on in exploded. The old entity is deleted last, once the set no longer lists it, so
            // a conversion must not return the entity itself. A null result keeps the entity in
            // its place.
            exploded->Delete(e);
            exploded->Add(converted, false);
            delete converted;
            delete e;
        }
    }
    return exploded;
}
