/*
 * Holds a table's rows and answers for them by row id, which is the table's base plus the row's
 * position. The table owns its rows, and a row owns its data block and its object. Text is turned
 * into a row either by comparing names one by one in ParseName or through a keyword index, which
 * ParseRow builds when first needed and which adding or deleting a row discards. Some table ids
 * have no stored rows behind their answers: a number is its own name, and settings and the table
 * of tables are answered from elsewhere.
 */
#include "core/tables/KtTbl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_KeyIndex.h"
#include "core/util/KtGrammar.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// An empty text leaves the buffer as it was, so the caller has to clear it beforehand, as
// GetRowName does.
bool CopyOut(const std::string& text, char* buf, unsigned size)
{
    if (text.empty())
        return false;
    return KtTblCopyText(text, buf, size);
}

} // namespace

// ---- KtRow -------------------------------------------------------------------

KtRow::KtRow(const char* name, const char* parse, const void* data, unsigned size, unsigned flags,
    KtTblObject* object)
    : m_flags(flags), m_name(name ? name : ""), m_parse(parse ? parse : ""), m_object(object)
{
    // The row keeps its own copy of the data, so the caller's buffer may go afterwards. A row made
    // without data has no block, and SetData cannot give it one later.
    if (data && size > 0) {
        m_data = ::operator new(size);
        std::memcpy(m_data, data, size);
        m_size = size;
    }
}

KtRow::~KtRow()
{
    ::operator delete(m_data);
    // The object passed to the constructor belongs to the row from then on; nobody else may delete
    // it.
    delete m_object;
}

bool KtRow::GetName(char* buf, unsigned size) const
{
    if (m_name.empty()) {
        if (buf && size)
            buf[0] = 0;
        return false;
    }
    return KtTblCopyText(m_name, buf, size);
}

bool KtRow::SetName(const char* name)
{
    m_name = name ? name : "";
    return !m_name.empty();
}

bool KtRow::GetParse(char* buf, unsigned size) const
{
    if (m_parse.empty()) {
        if (buf && size)
            buf[0] = 0;
        return false;
    }
    return KtTblCopyText(m_parse, buf, size);
}

bool KtRow::SetParse(const char* parse)
{
    m_parse = parse ? parse : "";
    return !m_parse.empty();
}

unsigned KtRow::GetData(void* buf, unsigned size) const
{
    if (!m_data || !buf)
        return 0;
    // A short buffer gets the first bytes only: with 8 bytes stored and size 4, 4 are copied and 4
    // is returned.
    const unsigned n = std::min(size, m_size);
    std::memcpy(buf, m_data, n);
    return n;
}

bool KtRow::SetData(const void* data, unsigned size)
{
    // The size is fixed when the row is made; data of another length is refused and the old bytes
    // stay.
    if (!m_data || !data || size != m_size)
        return false;
    std::memcpy(m_data, data, size);
    return true;
}

// ---- KtTbl -------------------------------------------------------------------

KtTbl::~KtTbl()
{
    // Named with its class because a derived class's part is already destroyed here; what that
    // class holds beyond the rows it must release itself.
    KtTbl::Clear();
}

std::string KtTbl::RegisteredName() const
{
    char name[kTblTextBuffer] = "";
    if (KtTables* tables = KtTables::Active())
        tables->GetTableName(m_id, name, sizeof name);
    return name;
}

void KtTbl::ReportMissingRow(int row) const
{
    KtTables* tables = KtTables::Active();
    // The message can give the table's name only once the table of tables exists; until then it
    // gives the table's id.
    if (tables && tables->GetTablePtr(kTblIdTables, nullptr)) {
        const std::string name = RegisteredName();
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantFindRowInTable9926, unsigned(row), name.c_str());
    } else {
        CAD_MsgDispatch(kMsgErrorBox, kIdsCantFindRowInTable9327, unsigned(row), unsigned(m_id));
    }
}

int KtTbl::AddRow(KtRow* row)
{
    if (!row)
        return Hv::kidNotInTable;
    // The index does not know the new row, so it is dropped here and ParseRow builds it again when
    // next needed.
    FreeParseTree();
    try {
        m_rows.push_back(row);
    } catch (const std::bad_alloc&) {
        // The row was not taken over, so it is still the caller's to delete.
        CAD_MsgOutOfMemory();
        return Hv::kidNotInTable;
    }
    row->m_table = this;
    // m_marked has to stay equal to the number of rows carrying the flag, so a row that arrives
    // marked is counted here and taken off again in DeleteRow.
    if (row->m_flags & kRowMarked)
        ++m_marked;
    // Gives the new row's id: with base 1 and 3 rows already present, 4.
    return m_base + m_count++;
}

void KtTbl::DeleteRow(int row)
{
    KtRow* r = GetRowPtr(row);
    if (!r)
        return;
    // The rows behind move up, and their ids drop by one: with base 1, deleting row 3 erases
    // position 2 and the former row 4 becomes row 3. Ids kept elsewhere have to be adjusted by
    // their holders.
    m_rows.erase(m_rows.begin() + (row - m_base));
    --m_count;
    if (r->m_flags & kRowMarked)
        --m_marked;
    delete r;
    // The index holds row ids, which no longer fit after the shift.
    FreeParseTree();
}

KtRow* KtTbl::GetRowPtr(int row)
{
    // A bad id brings up an error message as well as null, so code that merely probes for a row
    // should test the range first. The sum is taken in 64 bits so that a large base cannot wrap.
    if (row == Hv::kidNotInTable || row < m_base || int64_t(row) >= int64_t(m_base) + m_count) {
        ReportMissingRow(row);
        return nullptr;
    }
    return m_rows[size_t(row - m_base)];
}

unsigned KtTbl::GetRowData(int row, void* buf, unsigned size)
{
    KtRow* r = GetRowPtr(row);
    return r ? r->GetData(buf, size) : 0;
}

int KtTbl::SetRowData(int row, const void* data, unsigned size)
{
    KtRow* r = GetRowPtr(row);
    return r && r->SetData(data, size) ? 1 : 0;
}

std::string KtTbl::GetRowName(int row)
{
    char name[kTblTextBuffer] = "";
    // Goes through the virtual overload, so a class that overrides only the buffer version changes
    // the string version too.
    GetRowName(row, name, sizeof name);
    return name;
}

int KtTbl::GetRowName(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    // A number has no stored row and no range check: row 12 is simply named "12".
    if (m_id == kTblIdNumbers)
        return KtTblCopyText(std::to_string(row), buf, size) ? 1 : 0;
    if (m_id == kTblIdSettings) {
        const KtIniRow* setting = KtIniRowOf(row);
        if (!setting || !setting->name || !*setting->name)
            return 0;
        return CopyOut(setting->name, buf, size) ? 1 : 0;
    }
    KtRow* r = GetRowPtr(row);
    if (!r)
        return 0;
    // A row without a name goes by its whole keyword text.
    const std::string& text = r->m_name.empty() ? r->m_parse : r->m_name;
    return CopyOut(text, buf, size) ? 1 : 0;
}

int KtTbl::GetRowNames(HvStringArray& names)
{
    names.RemoveAll();
    const int count = GetCount();
    // A row without a name still adds an empty string, so entry i always belongs to row m_base +
    // i.
    for (int i = 0; i < count; ++i)
        names.Add(GetRowName(m_base + i));
    return count;
}

KtTblObject* KtTbl::GetRowObjectPtr(int row)
{
    KtRow* r = GetRowPtr(row);
    return r ? r->m_object : nullptr;
}

int KtTbl::GetRowParse(int row, char* buf, unsigned size)
{
    if (buf && size)
        buf[0] = 0;
    // Tests against the virtual GetCount and not m_count, so rows that exist only through an
    // override or as numbers pass; GetRowPtr would refuse them.
    if (row == Hv::kidNotInTable || row < m_base || int64_t(row) >= int64_t(m_base) + GetCount()) {
        ReportMissingRow(row);
        return 0;
    }
    if (m_id == kTblIdTables) {
        KtTables* tables = KtTables::Active();
        return tables ? tables->GetTableParse(row, buf, size) : 0;
    }
    if (m_id == kTblIdNumbers || m_id == kTblIdSettings)
        return GetRowName(row, buf, size);
    KtRow* r = GetRowPtr(row);
    return r && r->GetParse(buf, size) ? 1 : 0;
}

int KtTbl::GetRowKey(int row, char* buf, unsigned size)
{
    char parse[kTblTextBuffer] = "";
    if (!GetRowParse(row, parse, sizeof parse))
        return 0;
    std::string key;
    // Takes the first alternative without its asterisks: "LIN*E|L" gives "LINE".
    for (const char* p = parse; *p && *p != '|'; ++p)
        if (*p != '*')
            key += *p;
    KtTblCopyText(key, buf, size);
    return 1;
}

KtStatus KtTbl::SetRowName(int row, const char* name)
{
    if (!name)
        return KtStatusMake(kIdsBadStringPointer, kMsgErrorBox);
    // Numbers cannot be renamed; the call counts as done and changes nothing.
    if (m_id == kTblIdNumbers)
        return 1;
    KtRow* r = GetRowPtr(row);
    return r ? KtStatus(r->SetName(name)) : 0;
}

KtStatus KtTbl::SetRowParse(int row, const char* keyword)
{
    if (m_id == kTblIdNumbers)
        return 1;
    KtRow* r = GetRowPtr(row);
    return r ? KtStatus(r->SetParse(keyword)) : 0;
}

int KtTbl::GetCount()
{
    return m_id == kTblIdNumbers ? kTblNumberRows : m_count;
}

int KtTbl::GetCurrent()
{
    // A plain table keeps no current row, so its default row stands in.
    return GetDefault();
}

int KtTbl::GetDefault()
{
    KtTables* tables = KtTables::Active();
    const KtTableMeta* meta = tables ? tables->GetMetaPtr(m_id) : nullptr;
    return meta ? meta->defaultRow : 0;
}

void KtTbl::GetRange(int* first, unsigned* count)
{
    if (first)
        *first = m_base;
    if (count)
        *count = unsigned(GetCount());
}

int KtTbl::FillList(KtTblListSink* window, int first, unsigned count, unsigned flags, int current)
{
    if (!window)
        return 0;
    if (!(flags & kFillKeep))
        window->ResetContent();
    const int n = GetCount();
    if (n == 0) {
        // These two tables may be empty without a debug message. The list has already been reset
        // by now unless kFillKeep was given.
        if (m_id != kTblIdFields && m_id != kTblIdScenes)
            CAD_MsgDispatch(kMsgDebugEcho, kIdsNoRowsInTable, unsigned(m_id));
        return 0;
    }
    const int64_t end = int64_t(first) + int64_t(count);
    // An unsorted table takes the range whole or not at all: with base 1 and 5 rows, first 2 and
    // count 5 end at 7, past the limit of 6, and nothing is added.
    if (!(m_flags & kTblSorted) && (first < m_base || end > int64_t(m_base) + n)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsSubscriptViolationForTable, unsigned(m_id), m_base, m_base + n,
            first, int(count));
        return 0;
    }
    // Drawing is off while items go in, so the list is not repainted for each one. The early
    // returns stand above this line, because leaving after it would skip the SetRedraw(true)
    // below.
    window->SetRedraw(false);
    int added = 0;
    for (int64_t i = first; i < end; ++i) {
        const int row = ListRow(first, int(i - first));
        if (!IsComboRowVisible(row))
            continue;
        // kFillNegative moves the values below zero: with base 0 and 5 rows, rows 0 to 4 become -5
        // to -1; with base 1, rows 1 to 5 become -6 to -2.
        const intptr_t value = (flags & kFillNegative) ? intptr_t(row) - n - 2 * m_base : intptr_t(row);
        int index;
        if (flags & kFillValues) {
            index = window->AddItem(std::string());
            window->SetItemData(index, value);
        } else {
            char name[kTblTextBuffer];
            if (!GetRowName(row, name, sizeof name))
                continue;
            // The sink tells where the item went, and the value is stored at that index; a list
            // that orders its own items need not put it last.
            index = window->AddItem(name);
            window->SetItemData(index, value);
        }
        ++added;
        if (row == current && !(flags & kFillMultiple))
            window->SetCurSel(index);
    }
    window->SetRedraw(true);
    window->Invalidate();
    if ((flags & kFillMultiple) && !(flags & kFillCombo)) {
        window->ClearSelections();
        window->SetSel(current - first);
    }
    return added;
}

int KtTbl::FillMenu(KtTblMenuSink& menu, unsigned command)
{
    const int n = GetCount();
    int added = 0;
    for (int i = 0; i < n; ++i) {
        char name[kTblTextBuffer];
        if (!GetRowName(m_base + i, name, sizeof name))
            continue;
        // The command follows the row's position even when rows without a name were passed over:
        // with command 500 the third row is always 502, so the row can be worked out from the
        // command.
        menu.AppendItem(command + unsigned(i), KtTblCutChars(name, kTblNameChars));
        ++added;
    }
    return added;
}

int KtTbl::FindRowData(const void* data, unsigned size, int* row)
{
    for (int i = 0; i < m_count; ++i) {
        const KtRow* r = m_rows[size_t(i)];
        // The sizes must agree before the bytes are compared, which keeps memcmp inside both
        // blocks. Padding bytes of a structure count too, so callers should zero it before filling
        // it. Null data matches no row.
        if (r->m_data && r->m_size == size && data && std::memcmp(r->m_data, data, size) == 0) {
            if (row)
                *row = m_base + i;
            return 1;
        }
    }
    return 0;
}

void KtTbl::MaxTextExtent(KtTblTextMeasure& dc, KtTblSize* extent, int width, int height)
{
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        int w = 0;
        int h = 0;
        dc.Measure(GetRowName(m_base + i), &w, &h);
        // The width and height passed in are lower limits: with width 40 and a widest name of 35,
        // the result stays 40.
        width = std::max(width, w);
        height = std::max(height, h);
    }
    if (extent) {
        extent->cx = width;
        extent->cy = height;
    }
}

int KtTbl::ParseName(const char* text, int* row)
{
    if (!text)
        return 0;
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        char name[kTblTextBuffer];
        if (!GetRowName(m_base + i, name, sizeof name))
            continue;
        // The first of several equal names wins, ignoring case. Without a match row is left
        // untouched, which LoadIndex relies on.
        if (KtTblCompare(name, text, false) == 0) {
            if (row)
                *row = m_base + i;
            return 1;
        }
    }
    return 0;
}

void KtTbl::ReportBadName(KtGrammar& grammar, const char* text) const
{
    std::string token;
    if (text)
        token = KtTblCutChars(text, kTblNameChars);
    else if (grammar.IsEOL()) {
        // At the end of the input there is no token to show, so a text from the resources stands
        // for it.
        char eol[64] = "";
        CAD_MsgLoadString(nullptr, kIdsEol, eol, sizeof eol);
        token = eol;
    } else {
        token = KtTblCutChars(grammar.Token().c_str(), kTblNameChars);
    }
    // No macro runs before the macro host exists: the report is an error box.
    const std::string name = RegisteredName();
    CAD_MsgDispatch(kMsgErrorBox, kIdsBadTableRowName, name.c_str(), token.c_str());
}

int KtTbl::ParseFallback(unsigned flags, KtGrammar& grammar, const char* text, int* row)
{
    // The current row goes before the default row, and either one makes the parse succeed, so
    // kParseReport has an effect only when neither flag is set.
    if (flags & kParseCurrent) {
        if (row)
            *row = GetCurrent();
        return 1;
    }
    if (flags & kParseDefault) {
        if (row)
            *row = GetDefault();
        return 1;
    }
    if (flags & kParseReport)
        ReportBadName(grammar, text);
    return 0;
}

int KtTbl::ParseRow(unsigned flags, KtGrammar* grammar, const char* text, int* row)
{
    std::unique_ptr<KtGrammar> own;
    // With a grammar from the caller, matching goes on from its present token and text may be
    // null; without one, text is required and becomes the whole input.
    if (!grammar) {
        if (!text)
            return 0;
        own = std::make_unique<KtGrammar>(text, 0);
        grammar = own.get();
    }
    if (grammar->IsEOL())
        return ParseFallback(flags, *grammar, text, row);

    if (m_id == kTblIdNumbers) {
        const std::string token = text ? std::string(text) : grammar->Token();
        int32_t value = 0;
        if (CAD_ParValue(1, 0, token.c_str(), &value)) {
            if (row)
                *row = value;
            return 1;
        }
        return ParseFallback(flags, *grammar, text, row);
    }
    // Only a grammar made here covers exactly text. ParseName does not advance a grammar, so a
    // match by whole name would leave a caller's grammar standing before the name.
    const bool whole = own && text;
    if ((m_id == kTblIdFonts || m_id == kTblIdMaterialMap) && whole && ParseName(text, row))
        return 1;
    const int count = GetCount();
    // The material map is looked up by whole name alone and never gets a keyword index.
    if (m_id != kTblIdMaterialMap && count > 0) {
        if (!m_parseTree) {
            // Through the row accessors, so tables whose rows are virtual
            // (the table of tables) parse like any other.
            for (int i = 0; i < count; ++i) {
                char pattern[kTblTextBuffer] = "";
                // A row without keywords is indexed under its name; one with neither is left out
                // and cannot be matched.
                if (!GetRowParse(m_base + i, pattern, sizeof pattern) &&
                    !GetRowName(m_base + i, pattern, sizeof pattern))
                    continue;
                if (CAD_KeyIndexAdd(&m_parseTree, pattern, m_base + i) != KT_STATUS_OK)
                    break;
            }
        }
        int32_t found = Hv::kidNotInTable;
        if (m_parseTree && CAD_KeyIndexMatch(m_parseTree, *grammar, &found) && found != Hv::kidNotInTable) {
            if (row)
                *row = found;
            return 1;
        }
        if (m_id == kTblIdFonts && whole && ParseName(text, row))
            return 1;
    }
    return ParseFallback(flags, *grammar, text, row);
}

void KtTbl::FreeParseTree()
{
    if (m_parseTree)
        CAD_KeyIndexFree(&m_parseTree);
    if (m_id == kTblIdPalette) {
        // The colour table's keywords follow the palette's rows.
        KtTables* tables = KtTables::Active();
        // Asks for the colour table of the same drawing as this palette. The test against this
        // below keeps the call from repeating without end if both ids led to one table.
        KtTbl* colors = tables ? tables->GetTablePtr(kTblIdColors, m_drawing) : nullptr;
        if (colors && colors != this)
            colors->FreeParseTree();
    }
}

void KtTbl::Save_CAD3D(KtSaveContext& /*context*/)
{
    // A table kind without a writer of its own contributes no record.
}

// A kind without a reader refuses its record by throwing, so a class that overrides Save_CAD3D
// needs its own Load_CAD3D as well.
int KtTbl::Load_CAD3D(KtLoad& load)
{
    char reason[kTblTextBuffer] = "";
    CAD_MsgLoadString(nullptr, kIdsInvalidTableType, reason, sizeof reason);
    const std::string file = load.GetFileName();
    throw KtFileException(PfFileCause::Generic, 0, file.c_str(), reason);
}

void KtTbl::SaveIndex(KtSaveContext& context, int row)
{
    // A row is stored by name because its id depends on its position and may differ in the table
    // it is read into. LoadIndex reads the same single string, so the two must change together.
    context.WriteString(GetRowName(row));
}

void KtTbl::LoadIndex(KtLoad& load, int& row)
{
    std::string name;
    load.ReadString(name);
    // A name the table does not hold falls back to the first row, without a message.
    if (!ParseName(name.c_str(), &row))
        row = m_base;
}

void KtTbl::Clear()
{
    for (KtRow* r : m_rows)
        delete r;
    m_rows.clear();
    m_rows.shrink_to_fit();
    // Freed directly and not through FreeParseTree, which for a palette would reach into the
    // colour table; the destructor also comes this way, when other tables may already be gone.
    if (m_parseTree)
        CAD_KeyIndexFree(&m_parseTree);
    m_count = 0;
    m_marked = 0;
}

void KtTbl::SkipTableRevision(KtLoad& load)
{
    // Files of version 401 carry an extra 16-bit value here. It is read and dropped, so that the
    // next read starts at the right place.
    if (load.Version() == 401)
        load.ReadUShort();
}

bool KtTbl::ReadListName(KtLoad& load, std::string& name)
{
    std::string text;
    load.ReadString(text);
    // The name is cut only after the whole string has been read, so the stream stays in step
    // whatever its length. False means the name was empty.
    name = KtTblCutChars(text.c_str(), kTblNameChars);
    return !name.empty();
}
