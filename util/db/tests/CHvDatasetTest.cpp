// The unbound data set of the item grids: row data from the owner, the edit
// buffer, and Post and Delete calling the owner inside the call.
#include <gtest/gtest.h>

#include "util/db/CHvDataset.h"

namespace {

// Stands in for the grid's owner: it keeps the rows, answers the set's four callbacks and logs the
// saves, deletes and redraws in calls, so a test can check their order. The callbacks capture
// this, so an Owner must stay where it was built; a copy's callbacks would still work on the first
// object.
struct Owner {
    std::vector<CPriceRecord> rows;
    std::vector<std::string> calls;
    CHvDataset set;
    Owner()
    {
        for (int i = 0; i < 3; ++i) {
            // Row i gets record id 10 + i, SKU "S" + i and quantity i + 1, so row 1 is 11, "S1",
            // 2.0 and a mixed-up row or column shows in the values.
            rows.emplace_back(10 + i, 1);
            // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            rows.back().SetSKU("S" + std::to_string(i));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            rows.back().SetQuantity(i + 1);
        }
        set.OnGetRowData = [this](int n) -> const HvVariantArray* {
            // The record count is set apart from the vector, so a number past the end has to give
            // null here and not an element.
            return n >= 0 && n < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n)].get_Data() : nullptr;
        };
        set.OnSaveRow = [this](int n, const HvVariantArray& v) {
            // Cell 1 holds the SKU, so the log shows the edited value as it reached the owner.
            calls.push_back("save " + std::to_string(n) + " " + v[1].bstr);
            *rows[static_cast<size_t>(n)].get_Data() = v;
        };
        set.OnDeleteRow = [this](int n) {
            calls.push_back("delete " + std::to_string(n));
            rows.erase(rows.begin() + n);
        };
        set.OnRowsChanged = [this] { calls.push_back("changed"); };
    }
};

TEST(HvDataset, RowsComeFromTheOwnerWhileOpen)
{
    Owner o;
    o.set.UserRecordCount(3);
    // The count was set but the set is still closed, and a closed set reports no rows and empty
    // cells.
    EXPECT_EQ(o.set.RecordCount(), 0);
    EXPECT_EQ(o.set.Value(0, 1).type, HvVariant::Type::Empty);
    o.set.DisableControls();
    o.set.Open();
    EXPECT_TRUE(o.calls.empty()); // no redraw while controls are off
    o.set.EnableControls();
    EXPECT_EQ(o.calls, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(o.set.RecordCount(), 3);
    EXPECT_EQ(o.set.Value(2, 1).bstr, "S2");
    // Cell 7 is the quantity: row 1 was filled with 1 + 1.
    EXPECT_DOUBLE_EQ(o.set.Value(1, 7).r8, 2.0);
    // Row 3 is one past the last and column 99 is beyond the record's cells; both read as an empty
    // variant.
    EXPECT_EQ(o.set.Value(3, 1).type, HvVariant::Type::Empty);
    EXPECT_EQ(o.set.Value(0, 99).type, HvVariant::Type::Empty);
    o.set.RecNo(7); // outside: ignored
    EXPECT_EQ(o.set.RecNo(), 0);
}

TEST(HvDataset, PostAndDeleteCallTheOwnerInsideTheCall)
{
    Owner o;
    o.set.UserRecordCount(3);
    o.set.Open();
    // Open has logged a "changed" of its own, which would spoil the exact comparisons below.
    o.calls.clear();
    EXPECT_FALSE(o.set.Post()); // nothing edited
    o.set.RecNo(1);
    o.set.Edit();
    HvVariant sku;
    sku.type = HvVariant::Type::Bstr;
    sku.bstr = "NEW";
    o.set.FieldByNo(1, sku);
    EXPECT_EQ(o.set.FieldByNo(1).bstr, "NEW");
    EXPECT_EQ(o.rows[1].GetSKU(), "S1"); // only the buffer changed
    EXPECT_TRUE(o.set.Post());
    // The owner has to store the row before the redraw is asked for, or the grid would paint the
    // old value.
    EXPECT_EQ(o.calls, (std::vector<std::string>{"save 1 NEW", "changed"}));
    EXPECT_EQ(o.rows[1].GetSKU(), "NEW");
    // The owner overwrites its whole array with the buffer, so a kept quantity shows that Edit
    // filled the buffer from the row first.
    EXPECT_DOUBLE_EQ(o.rows[1].GetQuantity(), 2.0); // the other fields kept

    o.calls.clear();
    o.set.RecNo(0);
    EXPECT_TRUE(o.set.Delete());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"delete 0", "changed"}));
    EXPECT_EQ(o.rows.size(), 2u);
}

} // namespace

namespace {

TEST(HvFormatByMask, MasksGiveDecimalsGroupingAndSymbol)
{
    // The mask sets the number of decimals and the place of the symbol; the separators come from
    // the arguments, so 1234.5 with "," and "." gives 1.234,5. Rounding comes before grouping
    // (999.999 becomes 1,000.00), the minus goes before a leading symbol, a value that rounds to
    // zero loses its minus, and the infinity from 1e300 * 1e300 prints as zero.
    struct Case {
        double value;
        const char* mask;
        const char* decimal;
        const char* thousands;
        const char* out;
    } cases[] = {
        {1234567.891, "$###,###,##0.00", ".", ",", "$1,234,567.89"},
        {0, "$###,###,##0.00", ".", ",", "$0.00"},
        {12.6, "###,###,##0$", ".", ",", "13$"},
        {1234.5, "###,###,##0.0 €", ",", ".", "1.234,5 €"},
        {-42.126, "$ ###,###,##0.00", ".", ",", "-$ 42.13"},
        {999.999, "###,###,##0.00", ".", ",", "1,000.00"},
        {-0.001, "###,###,##0.00", ".", ",", "0.00"},
        {-0.004, "###,###,##0.00 kr", ",", " ", "0,00 kr"},
        {-1234567, "###,###,##0", ",", " ", "-1 234 567"},
        {1e300 * 1e300, "$###,###,##0.00", ".", ",", "$0.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.out);
        EXPECT_EQ(HvFormatByMask(k.value, k.mask, k.decimal, k.thousands), k.out);
    }
}

} // namespace
