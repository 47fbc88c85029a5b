#include "core/symbols/KtSymFields.h"

#include <algorithm>
#include <cmath>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtField.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The length of a UTF-8 sequence that starts with byte b (1 for a stray
// continuation byte, so a damaged text still advances).
size_t SequenceLength(unsigned char b)
{
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

std::string Message(unsigned id)
{
    char text[512] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

int MaxFields()
{
    const int value = KtIni::GetIndex(kMaxFields);
    return value > 0 ? value : 256;
}

} // namespace

std::string KtSymCutChars(const std::string& text, int chars)
{
    size_t at = 0;
    for (int n = 0; n < chars && at < text.size(); ++n)
        at = std::min(text.size(), at + SequenceLength(static_cast<unsigned char>(text[at])));
    return text.substr(0, at);
}

std::string KtSymTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

KtSymFieldList KtSymFieldsOf(const KtDbFields& fields)
{
    KtSymFieldList list;
    list.reserve(fields.values.size());
    for (const KtDbFieldItem& item : fields.values)
        list.push_back({item.id, item.text});
    return list;
}

void KtSymSetFields(KtDbSymbol& symbol, const KtSymFieldList& fields, const std::string& hyperlink)
{
    // The block's other parts (object id, flags) stay as they are.
    const KtDbFields& old = symbol.Fields();
    std::vector<KtDbFieldExchangeItem> items(fields.size() + 1);
    for (size_t i = 0; i < fields.size(); ++i) {
        items[i].id = fields[i].id;
        const std::string text = KtSymCutChars(fields[i].text, kSymFieldValueChars);
        std::copy_n(text.c_str(), std::min(text.size(), KtDbFieldExchangeItem::kTextBytes - 1), items[i].text);
    }
    KtDbFieldsExchange exchange;
    exchange.values = items.data();
    exchange.count = uint32_t(fields.size());
    exchange.uid = old.uid;
    exchange.hyperlink = hyperlink;
    exchange.dbFlag = old.dbFlag;
    exchange.objectID = old.objectID;
    exchange.priceID = old.priceID;
    exchange.renderFlags = old.renderFlags;
    symbol.SetFields(exchange);
}

void MergeSymFields(KtSymFieldList& accumulated, std::string& accumulatedHyperlink, const KtSymFieldList& symbol,
    const std::string& symbolHyperlink)
{
    if (accumulatedHyperlink != symbolHyperlink)
        accumulatedHyperlink.clear();
    if (accumulated.empty() || symbol.empty())
        return;
    for (size_t i = 0; i < accumulated.size(); ++i) {
        KtSymField& entry = accumulated[i];
        const KtSymField* other = nullptr;
        if (i < symbol.size() && symbol[i].id == entry.id)
            other = &symbol[i];
        else
            for (const KtSymField& candidate : symbol)
                if (candidate.id == entry.id) {
                    other = &candidate;
                    break;
                }
        if (!other || other->text != entry.text)
            entry.text.clear();
    }
}

void ApplySymFields(KtSymFieldList& working, std::string& workingHyperlink, const KtSymFieldList& edited,
    const std::string& editedHyperlink, bool hyperlinkChanged)
{
    if (hyperlinkChanged)
        workingHyperlink = editedHyperlink;
    for (size_t i = 0; i < edited.size(); ++i) {
        const KtSymField& entry = edited[i];
        auto found = working.end();
        if (i < working.size() && working[i].id == entry.id)
            found = working.begin() + std::ptrdiff_t(i);
        else
            found = std::find_if(working.begin(), working.end(), [&](const KtSymField& f) { return f.id == entry.id; });
        if (found == working.end())
            working.push_back(entry);
        else if (!entry.text.empty())
            found->text = entry.text;
        else
            working.erase(found);
    }
}

const char* KtSymFieldTypeName(uint8_t type)
{
    switch (type) {
    case KtTbl_FIELD::kString: return "String";
    case KtTbl_FIELD::kNumber: return "Number";
    case KtTbl_FIELD::kLength: return "Length";
    case KtTbl_FIELD::kAngle: return "Angle";
    case KtTbl_FIELD::kArea: return "Area";
    default: return "Undefined";
    }
}

bool KtSymFieldValueValid(uint8_t type, const std::string& text)
{
    const std::string value = KtSymTrim(text);
    if (value.empty())
        return true;
    uint32_t numberType = 0;
    switch (type) {
    case KtTbl_FIELD::kNumber: numberType = kTypeNumber; break;
    case KtTbl_FIELD::kLength: numberType = kTypeLength; break;
    case KtTbl_FIELD::kAngle: numberType = kTypeAngle; break;
    case KtTbl_FIELD::kArea: numberType = kTypeArea; break;
    default: return true;
    }
    double number = 0;
    return CAD_ParNumber(numberType, 0, 0, value.c_str(), &number) && std::isfinite(number);
}

// ---- Dialog 94 ---------------------------------------------------------------------------

KtSymFieldsDlgModel::KtSymFieldsDlgModel(KtDwg* drawing, const KtSymRecord& record, bool single)
    : m_drawing(drawing), m_single(single)
{
    m_rows.push_back({Message(kIdsSymbolName9641), record.name, kSymNameChars + 1});
    m_rows.push_back({Message(kIdsSymbolType9642), record.type, kSymTypeChars + 1});
    m_rows.push_back({Message(kIdsSymbolDesc), record.description, kSymDescriptionChars + 1});
    // No field definition answers for the hyperlink: its limit is the
    // hyperlink text's own.
    m_rows.push_back({Message(kIdsHyperlink8810), record.hyperlink, kSymHyperlinkChars});
    KtTblSort* table = drawing ? drawing->GetFieldPtr() : nullptr;
    if (!table)
        return;
    for (int position = 0; position < table->GetCount(); ++position) {
        char name[kTblTextBuffer] = {};
        if (!table->GetRowName(position, name, sizeof name))
            continue;
        KtSymFieldRow row;
        row.label = KtSymCutChars(name, kSymFieldNameChars);
        row.fieldId = table->GetHandle(position);
        KtField field;
        if (table->GetHandleData(row.fieldId, &field, sizeof field) == sizeof field) {
            row.fieldType = field.type[0];
            row.limit = field.type[0] == KtTbl_FIELD::kString && field.type[1] ? field.type[1] : 0;
        }
        if (row.limit <= 0)
            row.limit = kSymFieldDefaultLength;
        for (const KtSymField& value : record.fields)
            if (value.id == row.fieldId) {
                row.value = value.text;
                break;
            }
        m_rows.push_back(std::move(row));
    }
}

bool KtSymFieldsDlgModel::IsEditable(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column == kSymFieldsColumnField)
        return false;
    if (!m_single && row == kSymFieldsRowName)
        return false;
    return column == kSymFieldsColumnValue || (!m_single && column == kSymFieldsColumnUpdate);
}

std::string KtSymFieldsDlgModel::UpdateText(int row) const
{
    return row >= 0 && row < RowCount() && m_rows[size_t(row)].marked ? "1" : "0";
}

void KtSymFieldsDlgModel::SetValue(int row, const std::string& text)
{
    if (row < 0 || row >= RowCount())
        return;
    KtSymFieldRow& r = m_rows[size_t(row)];
    r.value = KtSymCutChars(text, r.limit);
    if (!m_single)
        r.marked = true;
}

void KtSymFieldsDlgModel::ToggleMark(int row)
{
    if (!m_single && row >= 0 && row < RowCount())
        m_rows[size_t(row)].marked = !m_rows[size_t(row)].marked;
}

KtSymFieldsDlgModel::Accept KtSymFieldsDlgModel::Ok(KtSymRecord& record) const
{
    KtSymRecord out = record;
    if (m_single) {
        const std::string name = KtSymTrim(m_rows[kSymFieldsRowName].value);
        if (name.empty()) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsSymbolNameRequired));
            return {false, kSymFieldsRowName};
        }
        const struct {
            int row;
            std::string* text;
            bool* changed;
            int chars;
        } texts[] = {{kSymFieldsRowName, &out.name, &out.nameChanged, kSymNameChars},
            {kSymFieldsRowType, &out.type, &out.typeChanged, kSymTypeChars},
            {kSymFieldsRowDescription, &out.description, &out.descriptionChanged, kSymDescriptionChars},
            {kSymFieldsRowHyperlink, &out.hyperlink, &out.hyperlinkChanged, kSymHyperlinkChars}};
        for (const auto& t : texts) {
            const std::string value = t.row == kSymFieldsRowName ? name : m_rows[size_t(t.row)].value;
            if (value != *t.text) {
                *t.text = KtSymCutChars(value, t.chars);
                *t.changed = true;
            }
        }
    } else {
        const struct {
            int row;
            std::string* text;
            bool* changed;
            int chars;
        } texts[] = {{kSymFieldsRowType, &out.type, &out.typeChanged, kSymTypeChars},
            {kSymFieldsRowDescription, &out.description, &out.descriptionChanged, kSymDescriptionChars},
            {kSymFieldsRowHyperlink, &out.hyperlink, &out.hyperlinkChanged, kSymHyperlinkChars}};
        for (const auto& t : texts)
            if (m_rows[size_t(t.row)].marked) {
                *t.changed = true;
                *t.text = KtSymCutChars(m_rows[size_t(t.row)].value, t.chars);
            }
    }
    const int maxFields = MaxFields();
    KtSymFieldList stored;
    for (int row = kSymFieldsFirstFieldRow; row < RowCount(); ++row) {
        const KtSymFieldRow& r = m_rows[size_t(row)];
        if (!m_single) {
            if (!r.marked)
                continue;
            out.fieldsChanged = true;
        } else if (r.value.empty()) {
            out.fieldsChanged = true;
            continue;
        }
        if (!r.value.empty() && !KtSymFieldValueValid(r.fieldType, r.value)) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsIsAnInvalid9501), r.value.c_str(),
                KtSymFieldTypeName(r.fieldType), r.label.c_str());
            return {false, row};
        }
        const size_t position = stored.size();
        if (!out.fieldsChanged
            && (position >= record.fields.size() || record.fields[position].text != r.value
                || record.fields[position].id != r.fieldId))
            out.fieldsChanged = true;
        if (int(stored.size()) < maxFields)
            stored.push_back({r.fieldId, r.value});
        else
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsMaximumNumberOfDatabaseFieldsPerEntity), unsigned(maxFields));
    }
    // Fewer entries than before is a change too (a field dropped).
    if (m_single && stored.size() != record.fields.size())
        out.fieldsChanged = true;
    out.fields = std::move(stored);
    record = std::move(out);
    return {true, -1};
}
