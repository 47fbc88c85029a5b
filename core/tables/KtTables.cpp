/*
 * Keeps one record per table id and finds the table object behind it: an application-wide table
 * hangs on the record itself, a per-drawing table sits in the drawing at the slot the record
 * names. Register hands out ids in sequence and creates application-wide tables at once, while
 * CreateDrawingTables makes a drawing's tables later, so a kind has to be registered before that
 * call. Create takes ownership only when it returns 1; on 0 the caller still has the table to
 * delete. Registries are chained through the one active before them, so Active gives the newest
 * that is still alive.
 */
#include "core/tables/KtTables.h"

#include <new>

#include "core/app/KtApp.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"

namespace {
KtTables* g_active = nullptr;

KtTbl* activeFontTable()
{
    // Looked up at each call, so the answer follows a change of registry and is null before the
    // first one is made.
    return g_active ? g_active->GetTablePtr(kTblIdFont, nullptr) : nullptr;
}

// The application finds its font table through the running registry.
struct FontTableInstall {
    FontTableInstall() { KtSetAppFontTable(&activeFontTable); }
} g_fontTableInstall;
} // namespace

KtTables::KtTables(Factory factory) : m_factory(std::move(factory)), m_previous(g_active)
{
    g_active = this;
}

KtTables::~KtTables()
{
    for (KtTableMeta& meta : m_meta) {
        delete meta.table;
        // The registry still answers GetTablePtr during this loop, so the pointer is cleared at
        // once: a later table's destructor that looks this one up gets null, not a freed object.
        meta.table = nullptr;
    }
    m_meta.clear();
    CAD_MemBlockFreeAll(&m_pool);
    // Registries may go in any order: the chain of those made before stays
    // whole without this one, so that none is left pointing at it.
    if (g_active == this) {
        g_active = m_previous;
        return;
    }
    // With A, B and C made in that order, deleting B finds C, whose previous is B, and links it to
    // A. Deleting C afterwards then makes A active.
    for (KtTables* later = g_active; later; later = later->m_previous) {
        if (later->m_previous == this) {
            later->m_previous = m_previous;
            break;
        }
    }
}

KtTables* KtTables::Active()
{
    return g_active;
}

KtTbl* KtTables::MakeTable(int id)
{
    // A factory decides alone, even when it returns null; the sort flag counts only without one.
    // The flags come from the record, so Register writes it before it asks for the table.
    if (m_factory)
        return m_factory(id);
    if (GetTableFlags(id) & kTblSortClass)
        return new (std::nothrow) KtTblSort;
    return new (std::nothrow) KtTbl;
}

KtTbl* KtTables::GetTablePtr(int id, KtTblDrawing* dwg)
{
    // The limit is the count of registered ids, not the size of the vector, which holds blank
    // records past the count.
    if (id < 0 || id >= m_count)
        return nullptr;
    const KtTableMeta& meta = m_meta[size_t(id)];
    if (meta.flags & kTblPerDrawing)
        return dwg ? dwg->TableInSlot(meta.slot) : nullptr;
    return meta.table;
}

KtTblSort* KtTables::GetSortPtr(int id, KtTblDrawing* dwg)
{
    return dynamic_cast<KtTblSort*>(GetTablePtr(id, dwg));
}

namespace {
int CopyMetaText(const KtTableMeta* meta, const std::string KtTableMeta::*field, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    if (!meta || (meta->*field).empty())
        return 0;
    return KtTblCopyText(meta->*field, buf, size) ? 1 : 0;
}
} // namespace

int KtTables::GetTableName(int id, char* buf, unsigned size)
{
    return CopyMetaText(GetMetaPtr(id), &KtTableMeta::name, buf, size);
}

int KtTables::GetTableClass(int id, char* buf, unsigned size)
{
    return CopyMetaText(GetMetaPtr(id), &KtTableMeta::classText, buf, size);
}

int KtTables::GetTableParse(int id, char* buf, unsigned size)
{
    return CopyMetaText(GetMetaPtr(id), &KtTableMeta::parse, buf, size);
}

int KtTables::GetTableBase(int id)
{
    const KtTableMeta* meta = GetMetaPtr(id);
    return meta ? meta->base : 0;
}

uint32_t KtTables::GetTableFlags(int id)
{
    const KtTableMeta* meta = GetMetaPtr(id);
    return meta ? meta->flags : 0;
}

int KtTables::GetAlloc()
{
    return int(m_meta.size());
}

int KtTables::GetCount()
{
    return m_count;
}

KtTableMeta* KtTables::GetMetaPtr(int id)
{
    // The limit here is the allocated size: with 3 tables registered, id 50 still gives a record,
    // holding its default values. The pointer lasts only until Register has to enlarge the vector.
    if (id < 0 || size_t(id) >= m_meta.size())
        return nullptr;
    return &m_meta[size_t(id)];
}

int KtTables::Register(const char* name, const char* classText, const char* parse, uint32_t flags, int base,
    int defaultRow, int variable)
{
    // A drawing holds a fixed number of table slots; an id that would need
    // one more could never be created with a drawing.
    if ((flags & kTblPerDrawing) && m_perDrawing >= KtTblDrawing::kTableSlots)
        return Hv::kidNotInTable;
    try {
        if (m_meta.empty())
            m_meta.resize(kTablesFirstAlloc);
        else if (size_t(m_count) >= m_meta.size())
            m_meta.resize(m_meta.size() + 1);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return Hv::kidNotInTable;
    }
    const int id = m_count;
    KtTableMeta& meta = m_meta[size_t(id)];
    meta.flags = flags;
    // Slots number the per-drawing kinds alone, in order of registration: if ids 4 and 9 are the
    // first two such kinds, they get slots 0 and 1.
    meta.slot = (flags & kTblPerDrawing) ? m_perDrawing++ : Hv::kidNotInTable;
    meta.base = base;
    meta.defaultRow = defaultRow;
    meta.variable = variable;
    meta.name = name ? name : "";
    meta.classText = classText && *classText ? classText : meta.name;
    meta.parse = parse && *parse ? parse : meta.name;
    // The count grows first, so the new table sees its own record.
    ++m_count;
    // When the table cannot be made or bound, the id stays registered and GetTablePtr gives null
    // for it.
    if (flags & kTblAppWide) {
        KtTbl* table = MakeTable(id);
        if (!Create(id, table, nullptr))
            delete table;
    }
    return id;
}

int KtTables::Create(int id, KtTbl* table, KtTblDrawing* dwg)
{
    if (!table || id < 0 || id >= m_count)
        return 0;
    KtTableMeta& meta = m_meta[size_t(id)];
    table->m_id = id;
    table->m_base = meta.base;
    if (meta.flags & kTblPerDrawing) {
        if (!dwg)
            return 0;
        table->m_drawing = dwg;
        return dwg->SetTableInSlot(meta.slot, table) ? 1 : 0;
    }
    // A new table replaces and deletes the one bound before; binding the same table again must not
    // delete it.
    if (meta.table != table)
        delete meta.table;
    meta.table = table;
    return 1;
}

void* KtTables::AllocateData(unsigned size)
{
    // Blocks come from the registry's own pool, which the destructor frees whole, so no block may
    // be used after the registry is gone.
    return CAD_MemBlockAlloc(&m_pool, size);
}

void KtTables::FreeData(void* block)
{
    CAD_MemBlockFree(&m_pool, block);
}

int KtTables::CreateDrawingTables(KtTblDrawing& dwg)
{
    int created = 0;
    for (int id = 0; id < m_count; ++id) {
        if (!(m_meta[size_t(id)].flags & kTblPerDrawing))
            continue;
        KtTbl* table = MakeTable(id);
        if (Create(id, table, &dwg))
            ++created;
        else
            delete table;
    }
    return created;
}
