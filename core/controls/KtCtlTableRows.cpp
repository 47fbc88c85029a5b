/*
 * Supplies the table controls with rows from the active drawing: a control fetches a table by id,
 * then passes it back with its questions about names, images, visibility, range and size. The one
 * shared object holds no state, so a change of drawing shows at the next ActiveTable call.
 */
#include "core/controls/KtCtlTableRows.h"

#include <limits>

#include "core/app/KtAppResources.h"
#include "core/controls/KtCombo.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"

namespace {

// Measures nothing: no text is wider than the minimum.
class NoMeasure : public KtTblTextMeasure {
public:
    void Measure(const std::string&, int* width, int* height) override { *width = *height = 0; }
};

class TableRows : public KtCtlTableRows {
public:
    KtTbl* ActiveTable(int tableId) override
    {
        KtTblDrawing* drawing = KtTblDrawing::Active();
        KtTables* tables = KtTables::Active();
        // -1 and 0x80000000 name no table.
        if (!drawing || !tables || tableId < 0)
            return nullptr;
        return tables->GetTablePtr(tableId, drawing);
    }
    std::string RowName(KtTbl& table, int row) override
    {
        // Four bytes for each character and one for the terminator; the cut below then counts
        // characters, not bytes.
        char name[4 * kCtlLabelChars + 1] = {};
        if (!table.GetRowName(row, name, sizeof name))
            return std::string();
        return KtCtlCutChars(name, kCtlLabelChars);
    }
    int RowImage(KtTbl& table, int row) override { return table.MapRowToID(row); }
    bool RowVisible(KtTbl& table, int row) override { return table.IsComboRowVisible(row) != 0; }
    void Range(KtTbl& table, int& first, unsigned& count) override
    {
        // Cleared first, so a table that writes nothing here gives an empty range.
        first = 0;
        count = 0;
        table.GetRange(&first, &count);
        // A range past the int range is cut at its end.
        const std::int64_t last = std::int64_t{first} + count - 1;
        // With first 2147483640 and count 10 the last row would be 2147483649, so count becomes 8
        // and the range ends at 2147483647. The sum is made in 64 bits because it would overflow
        // an int.
        if (count && last > std::numeric_limits<int>::max())
            count = static_cast<unsigned>(std::int64_t{std::numeric_limits<int>::max()} - first + 1);
    }
    tagSIZE WidestRow(KtTbl& table) override
    {
        const KtBarMetrics& metrics = KtAppBarMetrics();
        KtTblSize size;
        NoMeasure none;
        KtComboToolkit* kit = KtComboGetToolkit();
        table.MaxTextExtent(kit ? kit->BarFont(false) : static_cast<KtTblTextMeasure&>(none), &size,
                            metrics.buttonExtraWidth + 16, metrics.buttonExtraHeight + 16);
        return tagSIZE{size.cx, size.cy};
    }
    int ScrollBarWidth() override
    {
        KtComboToolkit* kit = KtComboGetToolkit();
        return kit ? kit->ScrollBarWidth() : 16;
    }
    void DetachList(KtCombo& list) override { list.SetOwnerCtl(nullptr); }
    void PaintFlatCombo(KtCtlTable& control, PfDrawTarget& dc) override
    {
        KtCtlTablePaintFlatCombo(control, dc, KtAppBarMetrics());
    }
};

} // namespace

KtCtlTableRows& KtCtlTableRowsOfTables()
{
    // Built at the first call and kept until exit, so the installed address stays good.
    static TableRows rows;
    return rows;
}

void KtCtlTableRowsInstall()
{
    KtCtlSetTableRows(&KtCtlTableRowsOfTables());
}
