/*
 * Keeps the line style and hatch tables, whose built-in rows come first and whose user rows each
 * own a definition. User rows are found by case-folded name through an index that lookups rebuild
 * on demand and that deleting, clearing or renaming rows invalidates. A save first marks the user
 * rows that entities use, following inserts and groups, and then writes just those with their
 * definitions; a load adds the names the table lacks. The shared base class does the walking and
 * the file format, while the two derived tables supply what an entity uses, how a definition is
 * read or written and how a stored row number is resolved.
 */
#include "core/tables/KtTblStyle.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblText.h"
#include "platform/PfTextCodec.h"

namespace {

// An entity's fill names a hatch row with this pattern method.
constexpr int32_t kPatternHatch = 2;

// The name as the look-ups compare it: every character folded.
std::string FoldedKey(const std::string& name)
{
    // Folding can change how many bytes a character takes, so the key is encoded anew and the read
    // position moves by the length of the source character. Index entries and lookups must both
    // pass through here, or equal names would not meet.
    std::string key;
    key.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        size_t length = 1;
        PfTextCodec::AppendUtf8(key, KtTblFold(PfTextCodec::DecodeAt(name, i, length)));
        i += length;
    }
    return key;
}

} // namespace

// ---- Both tables ---------------------------------------------------------------------

int KtTblPatterns::AddRow(KtRow* row)
{
    const int at = KtTbl::AddRow(row);
    // A valid index grows with the table, so loading many definitions does not rebuild it for each
    // one. An invalid index is left alone, as the next lookup reads all user rows anyway. emplace
    // keeps an existing entry, so the earlier row of a duplicate name stays the one found.
    if (at != Hv::kidNotInTable && m_namesValid && at >= FirstUserRow())
        m_names.emplace(FoldedKey(row->Name()), at);
    return at;
}

void KtTblPatterns::DeleteRow(int row)
{
    KtTbl::DeleteRow(row);
    // The index holds row numbers, which a deletion can make stale, so it is dropped whole.
    m_namesValid = false;
}

void KtTblPatterns::Clear()
{
    KtTbl::Clear();
    m_namesValid = false;
}

KtStatus KtTblPatterns::SetRowName(int row, const char* name)
{
    m_namesValid = false;
    return KtTbl::SetRowName(row, name);
}

int KtTblPatterns::ParseName(const char* text, int* row)
{
    if (!text)
        return 0;
    // Built-in rows are compared one by one and win over a user row of the same name. The upper
    // limit also covers a table that holds fewer rows than its built-in range. With a first row of
    // -1, row 8 sits at m_rows[9]. When nothing matches, the caller's row is left untouched.
    for (int r = m_base; r < std::min(FirstUserRow(), m_base + m_count); ++r)
        if (KtTblCompare(m_rows[size_t(r - m_base)]->Name().c_str(), text, false) == 0) {
            if (row)
                *row = r;
            return 1;
        }
    const int found = FindUserRow(text);
    if (found == Hv::kidNotInTable)
        return 0;
    if (row)
        *row = found;
    return 1;
}

void KtTblPatterns::IndexNames()
{
    m_names.clear();
    // Rows are entered in ascending order and emplace ignores repeats, so the lowest row of a name
    // is found.
    for (int r = std::max(m_base, FirstUserRow()); r < m_base + m_count; ++r)
        m_names.emplace(FoldedKey(m_rows[size_t(r - m_base)]->Name()), r);
    m_namesValid = true;
}

int KtTblPatterns::FindUserRow(const std::string& name)
{
    if (!m_namesValid)
        IndexNames();
    const auto it = m_names.find(FoldedKey(name));
    return it == m_names.end() ? Hv::kidNotInTable : it->second;
}

int KtTblPatterns::AddUserRow(const std::string& name, KtTblObject* object)
{
    auto* row = new KtRow(name.c_str(), name.c_str(), nullptr, 0, 0, nullptr);
    const int at = AddRow(row);
    // The row does not hold the object yet, so the two are deleted separately. Either way the
    // caller has given the object up and must not use it after a failure.
    if (at == Hv::kidNotInTable) {
        delete row;
        delete object;
        return at;
    }
    row->SetObjectPtr(object);
    return at;
}

void KtTblPatterns::SaveIndex(KtSaveContext& context, int row)
{
    // A row the table does not have is written without a name and without
    // the missing-row report. The name is written whole: a user row is
    // found again by it.
    const bool inside = row >= m_base && row < m_base + m_count;
    context.WriteInt(row);
    context.WriteString(inside ? GetRowName(row) : std::string());
}

void KtTblPatterns::LoadIndex(KtLoad& load, int& row)
{
    // Both values are read before the row is resolved, so the stream stays in step even for a
    // table that ignores the name.
    const int32_t stored = load.ReadInt();
    const std::string name = load.ReadString();
    row = ResolveRow(stored, name);
}

void KtTblPatterns::MarkRow(int row)
{
    if (row >= FirstUserRow() && row >= m_base && row < m_base + m_count) {
        KtRow* r = m_rows[size_t(row - m_base)];
        // The count drops just the first time a row is flagged; counting a repeat would bring it
        // to zero early and end the walk with used rows still unflagged. Built-in and outside
        // numbers fall through, so callers may pass any row an entity names.
        if (!(r->GetFlags() & kRowUsed))
            --m_unmarked;
        r->SetFlags(r->GetFlags() | kRowUsed);
    }
}

void KtTblPatterns::MarkUsedRows(KtDbDrawing* drawing, bool selectedOnly, int set)
{
    // Selection sets other than the user's are not kept yet: set 0 is the
    // only one a save asks for.
    (void)set;
    m_unmarked = 0;
    for (int r = std::max(m_base, FirstUserRow()); r < m_base + m_count; ++r) {
        KtRow* row = m_rows[size_t(r - m_base)];
        row->SetFlags(row->GetFlags() & ~kRowUsed);
        ++m_unmarked;
    }
    // A walk over a large drawing's entities costs as much as writing them:
    // without a user row there is nothing for it to find.
    if (!drawing || m_unmarked == 0)
        return;
    // The set holds bare addresses that mean something during one marking at most, so it is
    // emptied on both sides of the walk.
    m_walked.clear();
    BeginMarking();
    WalkList(drawing, drawing->GetListMain(), selectedOnly);
    m_walked.clear();
}

void KtTblPatterns::WalkList(KtDbDrawing* drawing, KtDbList* list, bool selectedOnly)
{
    if (!list)
        return;
    for (KtDbEntity* e : list->Entities()) {
        // Every user row is used: the rest of the walk would change nothing.
        if (m_unmarked == 0)
            return;
        if (!selectedOnly || drawing->UserFind(e))
            MarkEntityRows(drawing, *e);
    }
}

void KtTblPatterns::MarkEntityRows(KtDbDrawing* drawing, KtDbEntity& entity)
{
    MarkOwnRows(drawing, entity);
    const int32_t type = entity.GetTYPE();
    if (type == KtDbInsert::kType) {
        KtDbSymbol* symbol = static_cast<KtDbInsert&>(entity).GetDefinition();
        // The definition is recorded before its entities are followed, so one that reaches itself
        // stops at the second visit. A hundred inserts of one symbol walk its contents once, while
        // each insert still marks its own rows above.
        if (symbol && m_walked.insert(symbol).second)
            MarkEntityListRows(drawing, symbol->GetEntList(kSymListCurrent));
    } else if (type == KtDbGroup::kType) {
        MarkEntityListRows(drawing, static_cast<KtDbGroup&>(entity).GetEntList());
    }
}

void KtTblPatterns::MarkEntityListRows(KtDbDrawing* drawing, KtDbList* list)
{
    if (!list || list->IsEmpty())
        return;
    for (KtDbEntity* e : list->Entities())
        MarkEntityRows(drawing, *e);
}

void KtTblPatterns::Save_CAD3D(KtSaveContext& context)
{
    const bool selectedOnly = (context.GetSaveFlags() & KtSaveContext::kSaveSelectionOnly) != 0;
    // The flags must be fresh before the loop below, which writes nothing but flagged rows that
    // own a definition.
    MarkUsedRows(context.GetDrawing(), selectedOnly, 0);
    bool written = false;
    for (int r = std::max(m_base, FirstUserRow()); r < m_base + m_count; ++r) {
        KtRow* row = m_rows[size_t(r - m_base)];
        if (!(row->GetFlags() & kRowUsed) || !row->GetObjectPtr())
            continue;
        context.WriteString(KtTblCutChars(row->Name().c_str(), kPatternNameChars));
        SaveDefinition(context, *row->GetObjectPtr());
        written = true;
    }
    if (written)
        context.WriteString(std::string());
}

int KtTblPatterns::Load_CAD3D(KtLoad& load)
{
    for (;;) {
        const std::string name = KtTblCutChars(load.ReadString().c_str(), kPatternNameChars);
        if (name.empty())
            break;
        // The definition is read even when its name is already known, because the stream must move
        // past it to reach the next name. A duplicate is then freed by the unique_ptr and the
        // existing row, built-in or user, is kept.
        std::unique_ptr<KtTblObject> definition(LoadDefinition(load));
        if (ParseName(name.c_str(), nullptr))
            continue;
        AddUserRow(name, definition.release());
    }
    return -1;
}

// ---- Line styles ---------------------------------------------------------------------

bool KtTbl_STYLE::ParseUserStyle(const std::string& name, int& row)
{
    const int found = FindUserRow(name);
    row = found == Hv::kidNotInTable ? 0 : found;
    return found != Hv::kidNotInTable;
}

KtLineStyle* KtTbl_STYLE::UserStyle(int row)
{
    if (row < kFirstUserStyleRow || row < m_base || row >= m_base + m_count)
        return nullptr;
    // The style still belongs to the row, so the pointer must not be deleted or kept beyond the
    // row's life. A row without an object gives null.
    return dynamic_cast<KtTblLineStyle*>(m_rows[size_t(row - m_base)]->GetObjectPtr());
}

unsigned KtTbl_STYLE::GetRowData(int row, void* buf, unsigned size)
{
    if (row < kFirstUserStyleRow || row >= m_base + m_count)
        return KtTbl::GetRowData(row, buf, size);
    if (size != kStyleRecordBytes || !buf)
        return 0;
    const int32_t none = 0;
    std::memcpy(buf, &none, sizeof none);
    return kStyleRecordBytes;
}

void KtTbl_STYLE::BeginMarking()
{
    m_penStyles.clear();
    m_layerStyles.clear();
    // Entities on no layer leave the marking before this value is compared, so the first real
    // layer is sure to be looked up.
    m_lastLayer = int32_t(Hv::kidNotInTable);
    m_lastLayerStyle = 0;
}

void KtTbl_STYLE::MarkOwnRows(KtDbDrawing* drawing, KtDbEntity& entity)
{
    // A pen or layer without a style is remembered with row 0, which no user
    // row has.
    constexpr int32_t kPensKept = 1 << 16;
    const int32_t pen = entity.Pen();
    if (pen >= 0 && pen < kPensKept) {
        if (size_t(pen) >= m_penStyles.size())
            m_penStyles.resize(size_t(pen) + 1, 0);
        int32_t& known = m_penStyles[size_t(pen)];
        if (known == 0) {
            int32_t style = 0;
            // The stored value is the style plus one, since 0 means not yet asked: style 9 is kept
            // as 10 and marked as row 9, and a pen without a style is kept as 1.
            known = (drawing->GetActuals(pen, nullptr, nullptr, &style) ? style : 0) + 1;
        }
        MarkRow(known - 1);
    } else {
        // Pens outside 0 to 65535 are asked for each time, so that a stray number from a file
        // cannot make the vector huge or index it below zero.
        int32_t style = 0;
        if (drawing->GetActuals(pen, nullptr, nullptr, &style))
            MarkRow(style);
    }
    const int32_t layer = entity.Layer();
    if (layer == int32_t(Hv::kidNotInTable))
        return;
    // Neighbouring entities often share a layer, so the last one is remembered ahead of the map.
    if (layer != m_lastLayer) {
        auto known = m_layerStyles.find(layer);
        if (known == m_layerStyles.end()) {
            int32_t style = 0;
            known = m_layerStyles.emplace(layer, drawing->LayerStyle(layer, style) ? style : 0).first;
        }
        m_lastLayer = layer;
        m_lastLayerStyle = known->second;
    }
    MarkRow(m_lastLayerStyle);
}

KtTblObject* KtTbl_STYLE::LoadDefinition(KtLoad& load)
{
    // The unique_ptr frees the style if reading throws; on success the caller takes ownership.
    auto style = std::make_unique<KtTblLineStyle>();
    style->Load_CAD3D(load);
    return style.release();
}

void KtTbl_STYLE::SaveDefinition(KtSaveContext& context, KtTblObject& object)
{
    if (auto* style = dynamic_cast<KtTblLineStyle*>(&object))
        style->Save_CAD3D(context);
}

int KtTbl_STYLE::ResolveRow(int stored, const std::string& name)
{
    // Built-in numbers mean the same in every drawing and are kept as they are. User numbers
    // depend on the order of loading, so the name decides: a stored 12 whose name is at row 9 here
    // becomes 9.
    if (stored <= kLastBuiltInStyleRow)
        return stored;
    int row = 0;
    return ParseUserStyle(name, row) ? row : m_base;
}

// ---- Hatches -------------------------------------------------------------------------

int KtTbl_STYLE::CompareItem(int first, int second)
{
    if (first >= kFirstUserStyleRow && second >= kFirstUserStyleRow) {
        const std::string a = GetComboRowText(first).substr(0, 15);
        const std::string b = GetComboRowText(second).substr(0, 15);
        if (a.empty() || b.empty())
            return 0;
        return KtTblCompare(a.c_str(), b.c_str(), false);
    }
    // Built-in numbers are lower than user numbers, so built-in styles come before user styles: 8
    // against 12 gives -1.
    return first < second ? -1 : 1;
}

bool KtTbl_HATCH::ParseUserHatch(const std::string& name, int& row)
{
    const int found = FindUserRow(name);
    row = found == Hv::kidNotInTable ? 1 : found;
    return found != Hv::kidNotInTable;
}

KtHatchPattern* KtTbl_HATCH::Pattern(int row)
{
    if (row < m_base || row >= m_base + m_count)
        return nullptr;
    return dynamic_cast<KtTblHatchPattern*>(m_rows[size_t(row - m_base)]->GetObjectPtr());
}

void KtTbl_HATCH::UpdateSortOrder(int count)
{
    m_order.clear();
    count = std::clamp(count, 0, m_count);
    std::vector<int> sorted(size_t(count), 0);
    for (int k = 0; k < count; ++k)
        sorted[size_t(k)] = k;
    // The sort is stable, so rows of equal names keep their table order. The values are offsets
    // into m_rows, not row numbers: for the names C, A, B and a count of 2 the order becomes 1, 0,
    // 2.
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        return KtTblCompare(m_rows[size_t(a)]->Name().c_str(), m_rows[size_t(b)]->Name().c_str(), false) < 0;
    });
    m_order = std::move(sorted);
    for (int k = count; k < m_count; ++k)
        m_order.push_back(k);
}

bool KtTbl_HATCH::FillCombo(KtTblListSink* list, int current)
{
    if (!list)
        return false;
    if (current == -1)
        current = m_base;
    list->ResetContent();
    // Leaving before redrawing is switched off means the empty list still repaints.
    if (m_count == 0)
        return false;
    list->SetRedraw(false);
    for (int k = 0; k < m_count; ++k) {
        const int row = ListRow(m_base, k);
        if (!IsComboRowVisible(row))
            continue;
        const std::string name = GetRowName(row);
        if (name.empty())
            continue;
        const int index = list->AddItem(name);
        // Hidden and unnamed rows are skipped and the rest are sorted, so an item's position does
        // not give its row; the row travels as item data.
        list->SetItemData(index, intptr_t(row));
        if (row == current)
            list->SetCurSel(index);
    }
    list->SetRedraw(true);
    return true;
}

int KtTbl_HATCH::ListRow(int first, int k)
{
    // Rows added after the order was made (a drawing's own hatches) follow
    // in table order.
    return size_t(k) < m_order.size() ? first + m_order[size_t(k)] : first + k;
}

void KtTbl_HATCH::MarkOwnRows(KtDbDrawing* /*drawing*/, KtDbEntity& entity)
{
    int32_t method = 0;
    int32_t index = 0;
    entity.Pattern(method, index);
    // The index is a hatch row for this method alone; under another method it must not mark one.
    if (method == kPatternHatch)
        MarkRow(index);
}

KtTblObject* KtTbl_HATCH::LoadDefinition(KtLoad& load)
{
    auto pattern = std::make_unique<KtTblHatchPattern>();
    pattern->Load_CAD3D(load);
    return pattern.release();
}

void KtTbl_HATCH::SaveDefinition(KtSaveContext& context, KtTblObject& object)
{
    if (auto* pattern = dynamic_cast<KtTblHatchPattern*>(&object))
        pattern->Save_CAD3D(context);
}

int KtTbl_HATCH::ResolveRow(int stored, const std::string& /*name*/)
{
    // The name has no say here, so the number may lie outside this table; Pattern and MarkRow
    // check the range themselves.
    return stored;
}
