#pragma once
// The "Symbol Fields" rules, free of any window toolkit: the edited symbol
// record, merging the fields of several symbols into what they share and
// applying an edited list back to each, the rows of dialog 94 and what its
// OK accepts, and the check of a value against its field's type.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtDbFields.h"

class KtDwg;
class KtDbSymbol;

// Dialog 94 and its grid.
inline constexpr int kSymFieldsDialog = 94;
inline constexpr int kSymFieldsHelpId = 94;
inline constexpr int kSymFieldsCommandId = 173;
inline constexpr int kSymFieldsGrid = 2853;

// The rows before the drawing's fields.
inline constexpr int kSymFieldsRowName = 0;
inline constexpr int kSymFieldsRowType = 1;
inline constexpr int kSymFieldsRowDescription = 2;
inline constexpr int kSymFieldsRowHyperlink = 3;
inline constexpr int kSymFieldsFirstFieldRow = 4;
// The grid's columns; "Update" only when several symbols are edited.
inline constexpr int kSymFieldsColumnField = 0;
inline constexpr int kSymFieldsColumnValue = 1;
inline constexpr int kSymFieldsColumnUpdate = 2;

// Characters kept of the record's texts.
inline constexpr int kSymNameChars = 63;
inline constexpr int kSymTypeChars = 15;
inline constexpr int kSymDescriptionChars = 63;
inline constexpr int kSymHyperlinkChars = 255;
// Characters of a field's name shown in its row, and of a field value.
inline constexpr int kSymFieldNameChars = 32;
inline constexpr int kSymFieldValueChars = 255;
// The editor's limit of a field without a length of its own.
inline constexpr int kSymFieldDefaultLength = 32;

// One field value: the row of the drawing's field table and its text.
struct KtSymField {
    int32_t id = 0;
    std::string text;
    bool operator==(const KtSymField&) const = default;
};
using KtSymFieldList = std::vector<KtSymField>;

// The edited symbol record with its change flags.
struct KtSymRecord {
    std::string name;
    std::string type;
    std::string description;
    std::string hyperlink;
    KtSymFieldList fields;
    bool nameChanged = false;
    bool typeChanged = false;
    bool descriptionChanged = false;
    bool hyperlinkChanged = false;
    bool fieldsChanged = false;
    bool AnyChange() const
    {
        return nameChanged || typeChanged || descriptionChanged || hyperlinkChanged || fieldsChanged;
    }
    void ClearChanges() { nameChanged = typeChanged = descriptionChanged = hyperlinkChanged = fieldsChanged = false; }
};

// A text cut to at most chars characters, at a character boundary.
std::string KtSymCutChars(const std::string& text, int chars);
// The text without blanks (spaces and tabs) at either end.
std::string KtSymTrim(const std::string& text);

// An entity's field values and hyperlink in this form, and back.
KtSymFieldList KtSymFieldsOf(const KtDbFields& fields);
void KtSymSetFields(KtDbSymbol& symbol, const KtSymFieldList& fields, const std::string& hyperlink);

// Keeps of the accumulated list only what the symbol shares: a hyperlink
// that differs empties it; an entry whose field the symbol lacks, or holds
// with another text, has its text emptied.
void MergeSymFields(KtSymFieldList& accumulated, std::string& accumulatedHyperlink, const KtSymFieldList& symbol,
    const std::string& symbolHyperlink);
// Applies the edited list to one symbol's list: a changed hyperlink is
// taken; an entry found by its id (first at the same position) takes a
// non-empty text and is removed by an empty one; an entry not found is
// appended.
void ApplySymFields(KtSymFieldList& working, std::string& workingHyperlink, const KtSymFieldList& edited,
    const std::string& editedHyperlink, bool hyperlinkChanged);

// The name of a field type as the value check's message gives it.
const char* KtSymFieldTypeName(uint8_t type);
// Whether text is a valid value of a field of that type (String: any
// text of the length; Number, Length, Angle and Area: a number in their
// units). An empty text is valid.
bool KtSymFieldValueValid(uint8_t type, const std::string& text);

// One row of the grid.
struct KtSymFieldRow {
    std::string label;
    std::string value;
    int limit = 0;       // the editor's length limit
    int32_t fieldId = -1; // rows of the drawing's fields: the field's row
    uint8_t fieldType = 0;
    bool marked = false; // "Update" (several symbols)
};

// Dialog 94's rows and what OK accepts.
class KtSymFieldsDlgModel {
public:
    // The rows of record for the drawing's field table.
    KtSymFieldsDlgModel(KtDwg* drawing, const KtSymRecord& record, bool single);

    bool Single() const { return m_single; }
    const std::vector<KtSymFieldRow>& Rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    // Whether a cell may be edited: never the label column, nor the name
    // when several symbols are edited.
    bool IsEditable(int row, int column) const;
    // The text an "Update" cell shows.
    std::string UpdateText(int row) const;
    // A value typed into a row (marks it when several symbols are edited),
    // or a click in its "Update" cell (toggles the mark).
    void SetValue(int row, const std::string& text);
    void ToggleMark(int row);

    // What OK gives.
    struct Accept {
        bool ok = false;
        int editRow = -1; // the row whose value cell opens again when not ok
    };
    // Checks the rows and, when they are valid, writes them into record
    // with its change flags. Shows 8681, 9501 or 8589 as the rows need.
    Accept Ok(KtSymRecord& record) const;

private:
    KtDwg* m_drawing;
    bool m_single;
    std::vector<KtSymFieldRow> m_rows;
};
