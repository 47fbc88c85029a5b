/*
 * Keeps rows sorted by name while giving each a handle that stays the same when its position
 * changes. The handle map gives each handle's position, or kidNotInTable once its row is deleted.
 * AddRow only appends, so the entries are a sorted front of m_settled rows and an unsorted tail
 * until Settle merges them. Work that relies on positions or name order must call Settle first;
 * work by handle need not, since the map is right for the tail too.
 */
#include "core/tables/KtTblSort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_KeyIndex.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "resources/lexifile/LexifileStringIds.h"

KtTblSort::KtTblSort()
{
    m_flags |= kTblSorted;
}

KtTblSort::~KtTblSort()
{
    KtTblSort::ZeroContents();
}

void* KtTblSort::AllocData(unsigned size)
{
    if (size == 0)
        return nullptr;
    // FreeData makes the same choice by m_drawing, so the drawing must not change between null and
    // set while rows hold data.
    if (m_drawing)
        return CAD_MemBlockAlloc(m_drawing->DataPool(), size);
    return ::operator new(size, std::nothrow);
}

void KtTblSort::FreeData(void* block)
{
    if (!block)
        return;
    if (m_drawing)
        CAD_MemBlockFree(m_drawing->DataPool(), block);
    else
        ::operator delete(block);
}

size_t KtTblSort::UpperBound(const std::string& name) const
{
    // The first entry that sorts after name, so equal names go after the
    // existing ones.
    size_t lo = 0;
    // The entries must already be settled. For B among A, B, B, C, the middle 2 moves lo to 3,
    // then the middle 3 moves hi to 3, and the answer is 3.
    size_t hi = m_entries.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (KtTblCompare(m_entries[mid].name.c_str(), name.c_str(), true) > 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

namespace {

// Room for one more element, growing by doubling: a bad_alloc here leaves
// the vector as it was.
template <class T>
void roomForOne(std::vector<T>& v)
{
    if (v.size() == v.capacity())
        v.reserve(std::max<size_t>(16, v.capacity() * 2));
}

} // namespace

// Everything that can fail comes before the first change to the rows, so a failed call leaves them
// as they were. The answer is a handle, not a position, and a name already present is added again.
int KtTblSort::AddRow(const char* name, const void* data, unsigned size)
{
    Entry entry;
    try {
        entry.name = KtTblCutChars(name, kTblNameChars);
        roomForOne(m_entries);
        roomForOne(m_handleMap);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return Hv::kidNotInTable;
    }
    if (data && size > 0) {
        entry.data = AllocData(size);
        if (!entry.data) {
            CAD_MsgOutOfMemory();
            return Hv::kidNotInTable;
        }
        std::memcpy(entry.data, data, size);
        entry.size = size;
    }
    FreeParseTree();
    // Handles count up and are not reused after a deletion; emptying the table starts them at 0
    // again.
    entry.handle = m_issued++;
    m_handleMap.push_back(int32_t(m_entries.size()));
    m_entries.push_back(std::move(entry));
    ++m_count;
    return m_issued - 1;
}

void KtTblSort::Settle()
{
    const size_t total = m_entries.size();
    if (m_settled == total)
        return;
    // Equal names keep the order they came in, after the rows placed before
    // them: as if each had been put after its equals when it was added.
    auto before = [](const Entry& a, const Entry& b) { return KtTblCompare(a.name.c_str(), b.name.c_str(), true) < 0; };
    // With A, C settled and D, B in the tail, the tail is sorted to B, D. B belongs at position 1,
    // so the merge gives A, B, C, D and only positions 1 to 3 are entered in the map anew.
    const auto first = m_entries.begin();
    const auto middle = first + std::ptrdiff_t(m_settled);
    std::stable_sort(middle, m_entries.end(), before);
    // The rows before the place of the first new one keep their positions.
    const size_t from = size_t(std::upper_bound(first, middle, *middle, before) - first);
    std::inplace_merge(first, middle, m_entries.end(), before);
    for (size_t p = from; p < total; ++p)
        m_handleMap[size_t(m_entries[p].handle)] = int32_t(p);
    m_settled = total;
}

int KtTblSort::GetHandle(int position)
{
    if (position < 0 || position >= m_count)
        return Hv::kidNotInTable;
    Settle();
    return m_entries[size_t(position)].handle;
}

int KtTblSort::FindHandle(int handle)
{
    if (handle < 0 || handle >= m_issued)
        return Hv::kidNotInTable;
    Settle();
    return m_handleMap[size_t(handle)];
}

// The entry pointer is good only until the entries next move. The data block stays where it is,
// since sorting moves the entries and not their blocks.
const KtTblSort::Entry* KtTblSort::EntryOf(int handle) const
{
    if (handle < 0 || handle >= m_issued)
        return nullptr;
    const int32_t pos = m_handleMap[size_t(handle)];
    return pos == Hv::kidNotInTable ? nullptr : &m_entries[size_t(pos)];
}

void* KtTblSort::GetHandleDataPtr(int handle)
{
    const Entry* e = EntryOf(handle);
    return e ? e->data : nullptr;
}

unsigned KtTblSort::GetHandleData(int handle, void* buf, unsigned size)
{
    const Entry* e = EntryOf(handle);
    if (!e || !e->data || !buf)
        return 0;
    // A short buffer gets the first bytes and no error; the answer is the number copied.
    const unsigned n = std::min(size, e->size);
    std::memcpy(buf, e->data, n);
    return n;
}

int KtTblSort::SetHandleData(int handle, const void* data, unsigned size)
{
    const Entry* e = EntryOf(handle);
    if (!e || !e->data || !data)
        return 0;
    // The block never grows: extra bytes are dropped, and a shorter write leaves the rest
    // unchanged. A row added without data cannot take any.
    std::memcpy(e->data, data, std::min(size, e->size));
    return 1;
}

int KtTblSort::GetHandleName(int handle, char* buf, unsigned size)
{
    const Entry* e = EntryOf(handle);
    if (!e) {
        ReportMissingRow(handle);
        return 0;
    }
    KtTblCopyText(e->name, buf, size);
    return 1;
}

const std::string* KtTblSort::HandleName(int handle) const
{
    const Entry* e = EntryOf(handle);
    return e ? &e->name : nullptr;
}

unsigned KtTblSort::GetRowData(int position, void* buf, unsigned size)
{
    return GetHandleData(GetHandle(position), buf, size);
}

int KtTblSort::SetRowData(int position, const void* data, unsigned size)
{
    return SetHandleData(GetHandle(position), data, size);
}

int KtTblSort::GetRowName(int position, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    if (position == Hv::kidNotInTable || position < 0 || position >= m_count) {
        ReportMissingRow(position);
        return 0;
    }
    Settle();
    KtTblCopyText(m_entries[size_t(position)].name, buf, size);
    return 1;
}

int KtTblSort::GetRowKey(int position, char* buf, unsigned size)
{
    return GetRowName(position, buf, size);
}

KtStatus KtTblSort::SetRowName(int position, const char* name)
{
    if (!name)
        return KtStatusMake(kIdsBadStringPointer, kMsgErrorBox);
    if (position == Hv::kidNotInTable || position < 0 || position >= m_count) {
        ReportMissingRow(position);
        return 0;
    }
    Settle();
    const size_t from = size_t(position);
    // Cut before the entry is moved out, so running out of memory here leaves the row in place.
    std::string cut = KtTblCutChars(name, kTblNameChars);
    Entry moved = std::move(m_entries[from]);
    moved.name = std::move(cut);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(from));
    const size_t to = UpperBound(moved.name);
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(to), std::move(moved));
    // Only positions between the old and the new place have shifted. Renaming A to D in A, B, C, E
    // gives B, C, D, E: from is 0, to is 2, and E keeps position 3.
    const size_t lo = std::min(from, to);
    const size_t hi = std::max(from, to);
    for (size_t p = lo; p <= hi; ++p)
        m_handleMap[size_t(m_entries[p].handle)] = int32_t(p);
    return 1;
}

KtStatus KtTblSort::SetRowParse(int /*position*/, const char* /*keyword*/)
{
    return 1; // sorted rows have no keywords
}

void KtTblSort::DeleteRow(int position)
{
    if (position == Hv::kidNotInTable || position < 0 || position >= m_count) {
        ReportMissingRow(position);
        return;
    }
    Settle();
    OnDeleteRow(position);
    // OnDeleteRow may have changed the number of rows, so the position is checked again.
    if (position >= m_count)
        return;
    Settle(); // rows the entities' update may have added
    const size_t pos = size_t(position);
    Entry& e = m_entries[pos];
    FreeData(e.data);
    m_handleMap[size_t(e.handle)] = Hv::kidNotInTable;
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(pos));
    m_settled = m_entries.size();
    // Handles are not in position order, so the whole map is walked. With positions 0, 2, 1 for
    // handles 0 to 2, deleting position 1 clears handle 2 and moves handle 1 from 2 to 1.
    for (int32_t& p : m_handleMap)
        if (p != Hv::kidNotInTable && size_t(p) > pos)
            --p;
    --m_count;
    FreeParseTree();
}

int KtTblSort::Search(unsigned flags, const char* name, int* handle)
{
    if (!name)
        return 0;
    Settle();
    const bool caseSensitive = CAD_StrCaseSensitive(flags);
    // Halving works only for a case-sensitive match, because the rows are sorted that way. Among
    // equal names it may find any one of them: with three such rows alone, the middle one.
    if (caseSensitive) {
        size_t lo = 0;
        size_t hi = m_entries.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int c = KtTblCompare(m_entries[mid].name.c_str(), name, true);
            if (c == 0) {
                if (handle)
                    *handle = m_entries[mid].handle;
                return 1;
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
    } else {
        // The sort order is no help when case is ignored, so rows are tried from the front and the
        // first match wins.
        for (const Entry& e : m_entries) {
            if (KtTblCompare(e.name.c_str(), name, false) == 0) {
                if (handle)
                    *handle = e.handle;
                return 1;
            }
        }
    }
    return SearchBuiltIn(flags, name, handle);
}

int KtTblSort::ParseRow(unsigned flags, KtGrammar* grammar, const char* text, int* row)
{
    std::unique_ptr<KtGrammar> own;
    if (!grammar) {
        if (!text)
            return 0;
        own = std::make_unique<KtGrammar>(text, 0);
        grammar = own.get();
    }
    if (!grammar->IsEOL()) {
        // The token is cut like a stored name, so an over-long name can still match its row. It is
        // used up here only on a match; otherwise ParseFallback starts from it.
        const std::string token = KtTblCutChars(grammar->Token().c_str(), kTblNameChars);
        int handle = Hv::kidNotInTable;
        if (Search(kStrCmpCase, token.c_str(), &handle)) {
            grammar->GetNextToken();
            if (row)
                *row = handle;
            return 1;
        }
    }
    return ParseFallback(flags, *grammar, text, row);
}

void KtTblSort::ZeroContents()
{
    // An entry holds a bare pointer, so the blocks must be freed before the entries are cleared.
    for (Entry& e : m_entries)
        FreeData(e.data);
    if (m_id == kTblIdLayers && m_drawing) {
        m_drawing->SetCurrentLayer(Hv::kidNotInTable);
        m_drawing->SetLayerNumber(Hv::kidNotInTable);
    }
    m_entries.clear();
    m_settled = 0;
    m_handleMap.clear();
    if (m_parseTree)
        CAD_KeyIndexFree(&m_parseTree);
    m_count = 0;
    m_issued = 0;
    m_marked = 0;
}

bool KtTblSort::CopyContents(KtTblSort& other)
{
    // This table is emptied first, so other must be a different table.
    ZeroContents();
    other.Settle();
    try {
        // Room is reserved so that push_back cannot fail once a block has been allocated, which
        // would lose the block.
        m_entries.reserve(other.m_entries.size());
        for (const Entry& from : other.m_entries) {
            Entry to;
            to.name = from.name;
            // Handles are kept, gaps from deleted rows included, so that the copied map fits and a
            // handle means the same row in both tables.
            to.handle = from.handle;
            if (from.data && from.size) {
                to.data = AllocData(from.size);
                if (!to.data)
                    throw std::bad_alloc();
                std::memcpy(to.data, from.data, from.size);
                to.size = from.size;
            }
            m_entries.push_back(std::move(to));
        }
        m_handleMap = other.m_handleMap;
    } catch (const std::bad_alloc&) {
        ZeroContents();
        CAD_MsgOutOfMemory();
        return false;
    }
    m_settled = m_entries.size();
    m_issued = other.m_issued;
    m_count = other.m_count;
    m_marked = other.m_marked;
    return true;
}

void KtTblSort::ResetContents()
{
    ZeroContents();
}
