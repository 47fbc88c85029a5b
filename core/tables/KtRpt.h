#pragma once
// The report definitions of a drawing: a definition (KtRpt) names a tabular
// listing of the drawing's symbols, its texts, its type and its columns; the
// report table ("Report", id 99) keeps one definition per row, the row's
// name and keyword being its title, and writes them into the drawing file
// column by column, a data-field column by the field's name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTbl.h"

// The kinds of a column: the rows of the report field types (table 80).
enum KtRptKind : int32_t {
    kRptUid = 0,
    kRptSymName = 1,
    kRptSymDescription = 2,
    kRptSymType = 3,
    kRptSymQuantity = 4,
    kRptHyperlink = 5,
    kRptField = 6, // a data field of the drawing
};
// The kind of a column record not in use.
inline constexpr int32_t kRptUnused = int32_t(0x80000000u);
// The bytes of a column's field name and title, with the terminator.
inline constexpr size_t kRptColumnText = 32;
// The bytes a definition's title keeps, with the terminator: a row name
// compares whole.
inline constexpr size_t kRptTitleBuffer = kTblTextBuffer;
// The columns a definition holds beyond the MaxFields setting.
inline constexpr int32_t kRptExtraColumns = 7;

// One column of a definition, copied as a whole.
struct KtRptColumn {
    int32_t kind = kRptUnused;
    // A kind-6 column: the handle in the drawing's field table;
    // Hv::kidNotInTable when the name it was read with found no field.
    int32_t field = 0;
    // A name kept for the application's catalogue of definitions; the
    // table neither writes nor reads it.
    char fieldName[kRptColumnText] = {};
    char title[kRptColumnText] = {}; // the heading
    int32_t width = 0;
    int32_t edit = 0; // whether the column's value may be edited
};

class KtRpt : public KtTblObject {
public:
    // Empty texts and no column array: Init comes before use.
    KtRpt() = default;
    // The texts, type and columns of other, in a column array of the
    // capacity the MaxFields setting gives now; other's columns as many as
    // both arrays hold.
    KtRpt(const KtRpt& other);
    KtRpt& operator=(const KtRpt&) = delete;
    ~KtRpt() override = default;

    // Empty texts, type 0, no columns, and a new array of the capacity the
    // MaxFields setting gives, every record unused.
    void Init();

    // The title, cut at a character to what a row name keeps.
    void SetTitle(const std::string& title);
    const std::string& Title() const { return m_title; }

    std::string m_footer;
    std::string m_selection;
    int32_t m_type = 0; // 0 detail, 1 summary
    int32_t m_columnCount = 0;

    int32_t Capacity() const { return m_capacity; }
    // Record i of the array, none outside it.
    KtRptColumn* Column(int32_t i);
    const KtRptColumn* Column(int32_t i) const;

    // The capacity the MaxFields setting gives a definition made now.
    static int32_t CapacityNow();
    // Copies text into a column's field name or title, cut at a character.
    static void SetColumnText(char (&target)[kRptColumnText], const std::string& text);

private:
    std::string m_title;
    int32_t m_capacity = 0;
    std::unique_ptr<KtRptColumn[]> m_columns;
};

class KtTbl_REPORT : public KtTbl {
public:
    // Fills report with the stored definition whose title equals report's,
    // case ignored: footer, selection, type, the column count and that many
    // columns, at most report's capacity; report keeps its title and
    // capacity. 1 when found, 0 with report unchanged.
    int GetReport(KtRpt* report);
    // Appends a row for report, which the table owns from then on; no check
    // of the title. 1, with the drawing's document marked changed, or 0
    // when the row could not be added (report stays the caller's).
    int AddReport(KtRpt* report);
    // The definition of row, none for a row without one.
    KtRpt* GetRpt(int row);

    // The count of definitions, then each field by field; in a
    // selection-only save the count 0 alone. The body is never empty.
    void Save_CAD3D(KtSaveContext& context) override;
    // Appends the record's definitions whose titles the table does not hold
    // (case ignored), whether the drawing is read or merged. Columns past a
    // definition's capacity are read and left out, and the reports that
    // lost columns are told once. -1.
    int Load_CAD3D(KtLoad& load) override;
};
