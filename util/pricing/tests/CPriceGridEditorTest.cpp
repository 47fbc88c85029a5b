// The price grid of all objects without its window, on both engines: the
// load of an object's rows with its price and labour methods, the store of
// a typed cell (amounts at two decimals), cost plus, hourly and flat labour,
// Delete's renumbering and new default, Add, the default-size combo, cell
// colours, masks, widths, the font size, and failures rolled back.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/tests/PriceGridFixture.h"
#include "util/sql/CRegistry.h"
#include "util/sql/SqlEngine.h"

namespace {

using E = CPriceGridEditor;

// The tests follow one path: rows are added through the base fixture, an editor loads them, Choose
// selects an object, and a handler or a typed cell changes something. Stored then reads the
// database and Record the editor's copy, so the two can be compared.
class PriceGrid : public PriceGridTest {
protected:
    // The editor on the object of that id, chosen in its list.
    void Choose(CPriceEditorAll& editor, int objectID)
    {
        for (size_t i = 0; i < editor.m_objects.size(); ++i)
            if (editor.m_objects[i].objectID == objectID)
                editor.OnStateChanged(static_cast<int>(i), true);
        // A fatal failure here returns from Choose alone; the calling test goes on.
        ASSERT_EQ(editor.m_iCurrentObject, objectID);
    }
    // at() throws for a row that is not there instead of reading past the end. The reference
    // points into the editor's own record, so fetch it again after a step that may reload the
    // rows.
    const CPriceDetailRecord& Record(CPriceEditorAll& editor, int n) { return *editor.m_aRecords.at(static_cast<size_t>(n)); }
    // Every insert into Prices fails from now on, in the engine's own SQL.
    void RefuseInserts()
    {
        SqlEngine& engine = object.Engine();
        // PostgreSQL needs a trigger function and folds the unquoted Prices to prices; SQLite
        // raises the error in the trigger body itself.
        if (IsServer()) {
            engine.Execute("create function refuse() returns trigger language plpgsql as"
                           " $$ begin raise exception 'refused'; end $$", {});
            engine.Execute("create trigger refuse before insert on prices for each row execute function refuse()", {});
        } else {
            engine.Execute("create trigger refuse before insert on Prices begin select raise(abort, 'refused'); end", {});
        }
    }
    // Every update of Prices fails from now on.
    void RefuseUpdates()
    {
        SqlEngine& engine = object.Engine();
        // The function and trigger have names other than those in RefuseInserts, so both can exist
        // in one database.
        if (IsServer()) {
            engine.Execute("create function refuse_update() returns trigger language plpgsql as"
                           " $$ begin raise exception 'refused'; end $$", {});
            engine.Execute("create trigger refuse_update before update on prices for each row"
                           " execute function refuse_update()", {});
        } else {
            engine.Execute("create trigger refuse_update before update on Prices begin select raise(abort, 'refused'); end",
                           {});
        }
    }
    // Formats the value as the grid does, by the column's own mask. It reads the number in r8, so
    // it fits the amount columns and not the text ones.
    std::string Shown(CPriceEditorAll& editor, int n, int column)
    {
        const HvVariant& v = (*Record(editor, n).get_Data())[static_cast<size_t>(column)];
        return HvFormatByMask(v.r8, editor.m_columns[static_cast<size_t>(column)].DisplayFormat);
    }
};

// The rows go in as C-3, A-1, B-2 so that insertion order and SKU order differ.
TEST_P(PriceGrid, LoadsTheChosenObjectsRowsInSkuOrderWithTheirNetPrice)
{
    if (!ready)
        return;
    const int sub = AddSubcategory(0, 1);
    const int rose = AddObject("Rose", sub);
    AddObject("Aster", sub);
    const int c = AddPrice(rose, {"C-3", "15 gal", 30, 12, 0, false});
    const int a = AddPrice(rose, {"A-1", "1 gal", 20, 8, 10, false});
    const int b = AddPrice(rose, {"B-2", "5 gal", 25, 10, 20, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    ASSERT_EQ(editor.m_objects.size(), 2u);
    EXPECT_EQ(editor.m_objects[0].common, "Aster") << "listed by common name";
    Choose(editor, rose);
    ASSERT_EQ(editor.m_aRecords.size(), 3u);
    const int priceIDs[] = {a, b, c};
    // Net = list - list x discount / 100, not the stored 0: 18, 20, 30.
    const double nets[] = {18, 20, 30};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Record(editor, i).GetPriceID(), priceIDs[i]);
        EXPECT_EQ(Record(editor, i).GetRowNumber(), i);
        EXPECT_DOUBLE_EQ(Record(editor, i).GetNet(), nets[i]);
        EXPECT_EQ(editor.OnUnboundGetRecord(i), Record(editor, i).get_Data()) << "event 80 hands the record's own array";
    }
    // Three rows have the indexes 0 to 2; the first index past them gives null, not a stale array.
    EXPECT_EQ(editor.OnUnboundGetRecord(3), nullptr);
    EXPECT_EQ(editor.Dataset().RecordCount(), 3);
    // Sizes sort as text: the space in "1 gal" comes before the 5 of "15 gal", and "15 gal" before
    // "5 gal" as 1 is less than 5. The default row B-2 is thus row 1 in the grid but entry 2 in
    // the combo.
    EXPECT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal", "15 gal", "5 gal"}));
    EXPECT_EQ(editor.m_iComboSelection, 2);
    EXPECT_EQ(editor.m_strMethodText, "Flat");
    EXPECT_EQ(editor.m_strRateText, "N/A");
    EXPECT_FALSE(editor.m_bListLocked);

    // The object already shown is not read again.
    const CPriceDetailRecord* first = editor.m_aRecords[0].get();
    // Comparing the record's address shows that the rows were kept; a fresh read could give equal
    // values in new records.
    editor.SetObject(rose);
    EXPECT_EQ(editor.m_aRecords[0].get(), first);
}

// Yes and an accepting details dialog are set up on purpose: if Delete or Edit went ahead without
// a row, nothing would stop it, and detailsRuns would count the dialog.
TEST_P(PriceGrid, AnObjectWithoutRowsShowsNothingAndEditAndDeleteDoNothing)
{
    if (!ready)
        return;
    const int bare = AddObject("Bare", AddSubcategory(0, 1));
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, bare);
    EXPECT_TRUE(editor.m_aRecords.empty());
    EXPECT_TRUE(editor.m_comboSizes.empty());
    EXPECT_EQ(editor.m_iComboSelection, -1);
    m_ui.answer = PfMessageAnswer::Yes;
    editor.OnToolbarDelete();
    views.details = [](CDlgPriceItemDetails&) { return true; };
    editor.OnToolbarEdit();
    EXPECT_EQ(views.detailsRuns, 0);
    EXPECT_EQ(PriceCount(bare), 0);
}

// The object's own method and multiplier win where set; a null one falls back to the
// subcategory's. This matters most in the third case, where an object's 0 has to beat the
// subcategory's 1 rather than count as not set.
TEST_P(PriceGrid, ThePriceMethodIsTheObjectsOrElseItsSubcategorys)
{
    if (!ready)
        return;
    struct Case {
        const char* name;
        // An empty optional is stored as no value, which is different from 0, the list price
        // method.
        std::optional<int> subMethod, objectMethod;
        std::optional<double> subMultiplier, objectMultiplier;
        double list;
        bool locked;
    } cases[] = {
        // Cost 8, stored list 99, discount 10.
        {"subcategory cost plus", 1, std::nullopt, 2.5, std::nullopt, 20, true},
        {"object cost plus", 0, 1, 1, 3, 24, true},
        {"object list price over subcategory cost plus", 1, 0, 2.5, 1, 99, false},
        {"list price", 0, std::nullopt, 4, std::nullopt, 99, false},
    };
    // With cost 8: 8 x 2.5 = 20 by the subcategory and 8 x 3 = 24 by the object. Under the list
    // price method the stored 99 stands and the multiplier is ignored.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = AddObject(k.name, AddSubcategory(k.subMethod, k.subMultiplier), k.objectMethod, k.objectMultiplier);
        AddPrice(id, {"S", "1 gal", 99, 8, 10, true});
        CPriceEditorAll editor(nullptr);
        editor.OnInitDialog();
        Choose(editor, id);
        EXPECT_DOUBLE_EQ(Record(editor, 0).GetListPrice(), k.list);
        EXPECT_DOUBLE_EQ(Record(editor, 0).GetNet(), k.list * 0.9);
        EXPECT_EQ(editor.m_bListLocked, k.locked);
        // A list price worked out from the cost may not be typed, so the column is locked on both
        // properties; the lock follows the object that is shown.
        EXPECT_EQ(editor.m_columns[E::kColList].ReadOnly, k.locked);
        EXPECT_EQ(editor.m_columns[E::kColList].DisableEditor, k.locked);
        EXPECT_EQ(Record(editor, 0).GetCostMethod(), k.locked ? 1 : 0);
    }
}

// The net price has to come from the rounded list. 12.3456 less 10 % is 11.11104 and would give
// 11.11; starting from 12.35 gives 11.115 and so 11.12.
TEST_P(PriceGrid, ATypedListPriceIsStoredAtTwoDecimalsWithItsNetPrice)
{
    if (!ready)
        return;
    const int id = AddObject("Rose", AddSubcategory(0, 1));
    const int price = AddPrice(id, {"R", "1 gal", 5, 2, 10, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    TypeIntoCell(editor, 0, E::kColList, Number(12.3456));
    const StoredPrice p = Stored(price);
    EXPECT_DOUBLE_EQ(p.list, 12.35);
    // 12.35 - 1.235 = 11.115, which is 11.12 at two decimals, a half going up.
    EXPECT_DOUBLE_EQ(p.net, 11.12);
    EXPECT_EQ(Shown(editor, 0, E::kColList), "$12.35");
    EXPECT_FALSE(editor.m_bEditing);

    // Each amount column at two decimals.
    struct Case {
        int column;
        double typed, stored;
        // A pointer to member names the stored field to check, so one loop covers the six columns.
        double StoredPrice::*field;
    } cases[] = {
        {E::kColCost, 3.456, 3.46, &StoredPrice::cost},
        {E::kColDiscount, 12.345, 12.35, &StoredPrice::discount},
        {E::kColDelivery, 1.005, 1.01, &StoredPrice::delivery},
        {E::kColInstall, -2.675, -2.68, &StoredPrice::install},
        {E::kColGuarantee, 0.004, 0.0, &StoredPrice::guarantee},
        {E::kColLaborFlat, 7.125, 7.13, &StoredPrice::labor},
    };
    // 1.005 and 2.675 have no exact double and lie slightly below the half, so plain scaling and
    // rounding could lose the cent. The expected values follow the decimal number as typed, and a
    // negative half goes away from zero: -2.675 to -2.68.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        TypeIntoCell(editor, 0, k.column, Number(k.typed));
        EXPECT_DOUBLE_EQ(Stored(price).*k.field, k.stored);
    }
    TypeIntoCell(editor, 0, E::kColSku, Text("R-2"));
    // The apostrophe has to reach the table unchanged; it would end the string if the text were
    // pasted into the SQL.
    TypeIntoCell(editor, 0, E::kColSupplier, Text("Grower's"));
    EXPECT_EQ(Stored(price).sku, "R-2");
    EXPECT_EQ(Stored(price).supplier, "Grower's");
}

// The list price shown is cost x multiplier, 10 x 2.5 = 25, while the ListPrice column keeps 99.
// That stored price is what the object shows again if its method goes back to list price.
TEST_P(PriceGrid, UnderCostPlusACostSetsListAndNetButNeverTheStoredListPrice)
{
    if (!ready)
        return;
    const int id = AddObject("Maple", AddSubcategory(1, 2.5));
    const int price = AddPrice(id, {"M", "1 gal", 99, 8, 10, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    TypeIntoCell(editor, 0, E::kColCost, Number(10));
    const StoredPrice p = Stored(price);
    EXPECT_DOUBLE_EQ(p.cost, 10);
    EXPECT_DOUBLE_EQ(p.list, 99) << "ListPrice is not written under cost plus";
    EXPECT_DOUBLE_EQ(p.net, 22.5); // 25 - 2.5
    EXPECT_DOUBLE_EQ(Record(editor, 0).GetListPrice(), 25);
    EXPECT_EQ(Shown(editor, 0, E::kColList), "$25.00");
}

// Under hourly labour the charge is derived: on load the 2 hours at 15 give 30 in place of the
// stored 7. A change of the hours stores both the hours and the new product, 3 x 15 = 45.
TEST_P(PriceGrid, HourlyLabourStoresHoursTimesRateAndShowsButKeepsATypedFlatCharge)
{
    if (!ready)
        return;
    const int rate = AddRate(15);
    // The last two arguments are the labour method, 1 for hourly, and the id of the rate added
    // above.
    const int id = AddObject("Hedge", AddSubcategory(0, 1, 1, rate));
    const int price = AddPrice(id, {"H", "row", 10, 0, 0, true, 2, 7});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    EXPECT_EQ(editor.m_strMethodText, "Hourly");
    EXPECT_EQ(editor.m_strRateText, "15.00");
    EXPECT_DOUBLE_EQ(Record(editor, 0).GetLaborCharge(), 30) << "2 hours at 15";
    TypeIntoCell(editor, 0, E::kColLaborHours, Number(3));
    EXPECT_DOUBLE_EQ(Stored(price).hours, 3);
    EXPECT_DOUBLE_EQ(Stored(price).labor, 45);
    EXPECT_DOUBLE_EQ(Record(editor, 0).GetLaborCharge(), 45);
    // The stored charge must stay hours x rate, so the 99 does not replace the 45.
    TypeIntoCell(editor, 0, E::kColLaborFlat, Number(99));
    EXPECT_DOUBLE_EQ(Stored(price).labor, 45) << "a flat charge under hourly labour is shown, not stored";
}

// The mirror of the hourly case: the typed charge 9 replaces 7 in the table, while the typed 5
// hours leave the stored 2 as they were.
TEST_P(PriceGrid, FlatLabourStoresTheChargeAndKeepsTypedHours)
{
    if (!ready)
        return;
    const int id = AddObject("Sod", AddSubcategory(0, 1, 0));
    const int price = AddPrice(id, {"S", "roll", 10, 0, 0, true, 2, 7});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    TypeIntoCell(editor, 0, E::kColLaborFlat, Number(9));
    EXPECT_DOUBLE_EQ(Stored(price).labor, 9);
    TypeIntoCell(editor, 0, E::kColLaborHours, Number(5));
    EXPECT_DOUBLE_EQ(Stored(price).hours, 2) << "hours under flat labour are shown, not stored";
}

// B is both the current row and the default, so its deletion has to close the gap in the numbering
// and pass the default on.
TEST_P(PriceGrid, DeleteRenumbersTheRowsAndMakesTheFirstRowTheDefault)
{
    if (!ready)
        return;
    const int id = AddObject("Fern", AddSubcategory(0, 1));
    const int a = AddPrice(id, {"A", "1 gal", 1, 0, 0, false});
    const int b = AddPrice(id, {"B", "2 gal", 2, 0, 0, true});
    const int c = AddPrice(id, {"C", "3 gal", 3, 0, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);

    m_ui.answer = PfMessageAnswer::No;
    // Delete works on the dataset's current row; record numbers start at 0, so 1 is B.
    editor.Dataset().RecNo(1);
    editor.OnToolbarDelete();
    EXPECT_EQ(PriceCount(id), 3) << "No deletes nothing";

    m_ui.answer = PfMessageAnswer::Yes;
    editor.OnToolbarDelete();
    // B is gone from the table; the checks below compare what is stored with what the editor
    // holds, since both have to change together.
    EXPECT_FALSE(Stored(b).found);
    ASSERT_EQ(editor.m_aRecords.size(), 2u);
    EXPECT_EQ(editor.Dataset().RecordCount(), 2);
    EXPECT_TRUE(Stored(a).isDefault) << "the first remaining row becomes the default";
    EXPECT_FALSE(Stored(c).isDefault);
    EXPECT_EQ(Record(editor, 0).GetDefaultSizeOrUnit(), 1);
    EXPECT_EQ(Record(editor, 0).GetRowNumber(), 0);
    EXPECT_EQ(Record(editor, 1).GetRowNumber(), 1) << "the later row is renumbered";
    EXPECT_EQ(Record(editor, 1).GetPriceID(), c);
    // The number stays 1, but it now stands for C, which moved up into B's place.
    EXPECT_EQ(editor.Dataset().RecNo(), 1) << "the current row moves to the next one";
    EXPECT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal", "3 gal"}));

    editor.OnToolbarDelete();
    // One row is left after C is deleted, and it is row 0.
    editor.Dataset().RecNo(0);
    editor.OnToolbarDelete();
    EXPECT_EQ(PriceCount(id), 0);
    EXPECT_EQ(editor.m_iComboSelection, -1) << "the last row gone, no default is left";
}

TEST_P(PriceGrid, AddNumbersTheRowAfterTheOthersAndRoundsItsAmounts)
{
    if (!ready)
        return;
    const int id = AddObject("Iris", AddSubcategory(0, 1));
    const int first = AddPrice(id, {"I-1", "1 gal", 5, 0, 0, true});
    AddPrice(id, {"I-2", "2 gal", 6, 0, 0, false});
    AddPrice(id, {"I-3", "5 gal", 7, 0, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    // Fills the dialog's controls as text and presses OK, so the amounts pass through the dialog's
    // own reading. OnOK has a value when the dialog closed; true then tells the editor to add the
    // row.
    views.details = [](CDlgPriceItemDetails& d) {
        d.m_texts[CDlgPriceItemDetails::kIdcSku] = "I-4";
        d.m_texts[CDlgPriceItemDetails::kIdcSize] = "5 gal";
        d.m_texts[CDlgPriceItemDetails::kIdcListPrice] = "12.3456";
        d.m_texts[CDlgPriceItemDetails::kIdcDiscount] = "10";
        d.m_checks[CDlgPriceItemDetails::kIdcDefaultSize] = true;
        return d.OnOK().has_value();
    };
    editor.OnToolbarAdd();
    ASSERT_EQ(editor.m_aRecords.size(), 4u);
    const CPriceDetailRecord& added = Record(editor, 3);
    // Row numbers start at 0, so with three rows present the new one gets 3.
    EXPECT_EQ(added.GetRowNumber(), 3) << "count(PriceID) of the rows before it";
    const StoredPrice p = Stored(added.GetPriceID());
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.sku, "I-4");
    EXPECT_DOUBLE_EQ(p.list, 12.35) << "Add rounds as the grid's store does";
    // Worked out from the rounded 12.35, as for a typed cell: 12.35 less 10 % is 11.115, stored as
    // 11.12.
    EXPECT_DOUBLE_EQ(p.net, 11.12);
    EXPECT_TRUE(p.isDefault);
    EXPECT_FALSE(Stored(first).isDefault) << "the new default clears the others";
    EXPECT_EQ(Record(editor, 0).GetDefaultSizeOrUnit(), 0);
    // Equal sizes are not merged. Entry 2 and entry 3 both read "5 gal", and the selection has to
    // stand on 3, the one of the new default row.
    EXPECT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal", "2 gal", "5 gal", "5 gal"}));
    EXPECT_EQ(editor.m_iComboSelection, 3);
    EXPECT_EQ(editor.Dataset().RecordCount(), 4);

    // Cancel adds nothing; nor does Add without a chosen object.
    views.details = [](CDlgPriceItemDetails&) { return false; };
    editor.OnToolbarAdd();
    EXPECT_EQ(PriceCount(id), 4);
    CPriceEditorAll none(nullptr);
    none.OnInitDialog();
    // The count is taken before the call, as the runs above are in it; Add without an object must
    // not even open the dialog.
    const int runs = views.detailsRuns;
    none.OnToolbarAdd();
    EXPECT_EQ(views.detailsRuns, runs);
}

TEST_P(PriceGrid, EditWritesTheChangedValuesAndFlags)
{
    if (!ready)
        return;
    const int id = AddObject("Lily", AddSubcategory(0, 1));
    const int a = AddPrice(id, {"L-1", "1 gal", 5, 1, 0, true});
    const int b = AddPrice(id, {"L-2", "2 gal", 6, 2, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    // Edit opens the current row; without this the dialog would not be sure to show L-2, which the
    // lambda checks.
    editor.Dataset().RecNo(1);
    views.details = [](CDlgPriceItemDetails& d) {
        EXPECT_EQ(d.m_strSKU, "L-2");
        d.m_texts[CDlgPriceItemDetails::kIdcListPrice] = "8.125";
        d.m_texts[CDlgPriceItemDetails::kIdcDiscount] = "50";
        d.m_checks[CDlgPriceItemDetails::kIdcTaxable] = true;
        d.m_checks[CDlgPriceItemDetails::kIdcDefaultSize] = true;
        return d.OnOK().has_value();
    };
    editor.OnToolbarEdit();
    const StoredPrice p = Stored(b);
    // The order of rounding shows again: 8.125 becomes 8.13, whose half is 4.065 and is stored as
    // 4.07. Half of the unrounded 8.125 is 4.0625 and would give 4.06.
    EXPECT_DOUBLE_EQ(p.list, 8.13);
    EXPECT_DOUBLE_EQ(p.discount, 50);
    EXPECT_DOUBLE_EQ(p.net, 4.07); // 8.13 / 2 = 4.065
    EXPECT_TRUE(p.taxable);
    EXPECT_TRUE(p.isDefault);
    // Making one row the default has to clear the flag on the object's other rows, in the table as
    // well as in the grid.
    EXPECT_FALSE(Stored(a).isDefault);
    EXPECT_EQ(editor.m_comboSizes[static_cast<size_t>(editor.m_iComboSelection)], "2 gal");
}

// The combo picks a size, not a row, so the rows that share it become default together and the
// former default is cleared.
TEST_P(PriceGrid, TwoRowsOfTheChosenSizeBothBecomeTheDefault)
{
    if (!ready)
        return;
    const int id = AddObject("Yew", AddSubcategory(0, 1));
    const int a = AddPrice(id, {"Y-1", "5 gal", 5, 0, 0, false});
    const int b = AddPrice(id, {"Y-2", "5 gal", 6, 0, 0, false});
    const int c = AddPrice(id, {"Y-3", "1 gal", 7, 0, 0, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    ASSERT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal", "5 gal", "5 gal"}));
    // Combo order is by size and not by grid row: entry 0 is "1 gal", the third row, and entry 1
    // is the first of the two "5 gal".
    editor.OnCbnSelchangeDefaultSize(1);
    EXPECT_TRUE(Stored(a).isDefault);
    EXPECT_TRUE(Stored(b).isDefault);
    EXPECT_FALSE(Stored(c).isDefault);
    for (const auto& r : editor.m_aRecords)
        EXPECT_EQ(r->GetDefaultSizeOrUnit(), r->GetSizeType() == "5 gal" ? 1 : 0);
}

// A default size chosen whose rows another user deleted: the user is told,
// the stored default stays, and the grid shows the rows as stored.
TEST_P(PriceGrid, ADefaultSizeWhoseRowsAreGoneIsToldAndKeepsTheStoredDefault)
{
    if (!ready)
        return;
    const int id = AddObject("Laurel", AddSubcategory(0, 1));
    const int kept = AddPrice(id, {"L-1", "1 gal", 7, 0, 0, true});
    const int gone = AddPrice(id, {"L-5", "5 gal", 9, 0, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    ASSERT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal", "5 gal"}));
    // Deleted by a separate statement, so the editor still holds the row and still offers "5 gal"
    // until the choice is made.
    Exec(HvDbSchema::eDatabase::Object, "delete from Prices where PriceID = " + std::to_string(gone));
    m_messages.clear();
    editor.OnCbnSelchangeDefaultSize(1);
    // Choosing has to notice that no row was updated before the old default is given up, or the
    // object would be left without one.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("no longer in the catalogue"), std::string::npos) << m_messages[0].text;
    EXPECT_TRUE(Stored(kept).isDefault) << "the stored default stays";
    ASSERT_EQ(editor.m_aRecords.size(), 1u) << "the grid shows the rows as stored";
    EXPECT_EQ(Record(editor, 0).GetDefaultSizeOrUnit(), 1);
    EXPECT_EQ(editor.m_comboSizes, (std::vector<std::string>{"1 gal"}));
}

// The background follows the row and the selection, the text colour the sign of the rounded
// amount, and bold italic marks a worked-out price.
TEST_P(PriceGrid, CellColoursFollowRowSelectionSignAndLock)
{
    if (!ready)
        return;
    const int plain = AddObject("Plain", AddSubcategory(0, 1));
    AddPrice(plain, {"P-1", "1", -5, -3, 0, true});
    AddPrice(plain, {"P-2", "2", 0.004, 0, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, plain);
    // An empty colour means that the cell sets none and is drawn in the window's text colour.
    const std::optional<uint32_t> window;
    struct Case {
        int row, column;
        bool selected;
        // Colours are written blue, green, red from the high byte down: 0x0000FF is red and
        // 0x800000 navy.
        uint32_t background;
        std::optional<uint32_t> text;
        bool boldItalic;
    } cases[] = {
        {0, E::kColList, false, 0xEEF5FB, 0x0000FF, false},  // negative list: red
        {0, E::kColCost, false, 0xEEF5FB, window, false},    // a negative cost is not red
        {0, E::kColNet, false, 0xEEF5FB, 0x0000FF, true},    // net: bold italic, red below zero
        {1, E::kColNet, false, 0xC9F1D2, 0x800000, true},    // 0.004 rounds to zero: navy
        {1, E::kColList, false, 0xC9F1D2, window, false},    // rounds to zero: never red
        {1, E::kColSku, true, 0xC8FFFF, window, false},      // selected row
        {0, E::kColDiscount, false, 0xEEF5FB, window, false},
    };
    // Rows 0 and 1 have different backgrounds, and a selected row takes the third colour whatever
    // its number.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.row) + "/" + std::to_string(k.column));
        const CHvGridCellLook look = editor.OnCustomDrawCell(k.row, k.column, k.selected);
        EXPECT_EQ(look.background, k.background);
        EXPECT_EQ(look.text, k.text);
        EXPECT_EQ(look.boldItalic, k.boldItalic);
    }
    EXPECT_EQ(editor.OnGetEditColor(), 0xC8FFFFu);
    EXPECT_TRUE(editor.OnGridError(1, "anything")) << "the grid's own errors are marked handled";

    // Under cost plus the list price is worked out too, here 4 x 2 = 8. Its cell is therefore
    // drawn like a net price: bold italic, and navy as it is not negative.
    const int costPlus = AddObject("Locked", AddSubcategory(1, 2));
    AddPrice(costPlus, {"L", "1", 0, 4, 0, true});
    editor.SetObject(costPlus);
    const CHvGridCellLook list = editor.OnCustomDrawCell(0, E::kColList, false);
    EXPECT_TRUE(list.boldItalic);
    EXPECT_EQ(list.text, 0x800000u);
}

TEST_P(PriceGrid, ColumnsCarryTheirCaptionsMasksAndLocks)
{
    if (!ready)
        return;
    // The currency is set before the editor is built, because the masks are made from it.
    // Indicator 3 puts the symbol after the amount with a space between.
    CRegistry().SetCurrencySymbol("EUR");
    CRegistry().SetCurrencyIndicator(3);
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    ASSERT_EQ(editor.m_columns.size(), 13u);
    const char* captions[] = {"Row",  "SKU",     "Size",     "List",      "Discount",     "Net Price",     "Cost",
                              "Delivery", "Install", "Guarantee", "Labor (Flat)", "Labor (Hours)", "Supplier"};
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(editor.m_columns[i].Caption, captions[i]);
    EXPECT_FALSE(editor.m_columns[E::kColRow].Visible);
    EXPECT_EQ(editor.m_columns[E::kColRow].Sorted, 2);
    EXPECT_EQ(editor.m_columns[E::kColRow].FieldName, "Row");
    EXPECT_TRUE(editor.m_columns[E::kColNet].DisableEditor);
    EXPECT_EQ(editor.m_columns[E::kColList].DisplayFormat, "###,###,##0.00 EUR");
    // Discount and hours are no sums of money, so their masks carry no currency symbol.
    EXPECT_EQ(editor.m_columns[E::kColDiscount].DisplayFormat, "###,###,##0.00");
    EXPECT_EQ(editor.m_columns[E::kColLaborHours].DisplayFormat, "###,###,##0.00");
    EXPECT_EQ(editor.m_columns[E::kColList].Alignment, CHvGridColumn::kRight);
    EXPECT_EQ(editor.m_columns[E::kColList].HeaderAlignment, CHvGridColumn::kRight);
    EXPECT_EQ(editor.m_columns[E::kColSku].kind, CHvGridColumn::Kind::Text);

    // 83 widths of "m": fit when they fit, else each column its width.
    editor.CalculateColumnWidths(8, 700);
    // 83 x 8 = 664, which fits into 700 but not into the 600 of the next call.
    EXPECT_EQ(editor.m_iColumnWidthSum, 664);
    EXPECT_TRUE(editor.m_bFitColumns);
    editor.CalculateColumnWidths(8, 600);
    EXPECT_FALSE(editor.m_bFitColumns);
    // 56 is 7 widths of 8, and 120 is 15 widths of 8.
    EXPECT_EQ(editor.m_columns[E::kColSku].Width, 56);
    EXPECT_EQ(editor.m_columns[E::kColSupplier].Width, 120);
}

// The size is limited when the editor is constructed, as the cases show without a call of
// OnInitDialog, and again when a button changes it.
TEST_P(PriceGrid, TheGridFontSizeStaysBetweenOneAnd72Points)
{
    if (!ready)
        return;
    struct Case {
        // INT_MIN checks the far end, where arithmetic done before the limit could overflow.
        int stored, used;
    } cases[] = {{0, 1}, {-5, 1}, {INT_MIN, 1}, {100, 72}, {10, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        CRegistry().SetGridFontSize(k.stored);
        CPriceEditorAll editor(nullptr);
        EXPECT_EQ(editor.m_iGridFontSize, k.used);
    }
    CRegistry().SetGridFontSize(72);
    CPriceEditorAll big(nullptr);
    big.OnIncreaseFont();
    EXPECT_EQ(big.m_iGridFontSize, 72);
    big.OnDecreaseFont();
    // The new size goes to the registry at once, so the next editor starts with it: one step down
    // from 72 is 71.
    EXPECT_EQ(CRegistry().GetGridFontSize(), 71);
    CRegistry().SetGridFontSize(1);
    CPriceEditorAll small(nullptr);
    // At the lower limit the size stays at 1, yet the change flag is set all the same.
    small.OnDecreaseFont();
    EXPECT_EQ(small.m_iGridFontSize, 1);
    EXPECT_TRUE(small.m_bFontChanged);
}

// The discount alone is a finite number; it is the net price made from it that overflows. The
// check therefore has to come after the calculation and before the write.
TEST_P(PriceGrid, AnAmountThatCannotBeStoredIsRefusedWithABoxAndNothingWritten)
{
    if (!ready)
        return;
    const int id = AddObject("Huge", AddSubcategory(0, 1));
    const int price = AddPrice(id, {"H", "1", 1e308, 0, 0, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    m_messages.clear();
    // 1e308 less 1e308 x 1e300 / 100 is no finite net price.
    TypeIntoCell(editor, 0, E::kColDiscount, Number(1e300));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("cannot be stored"), std::string::npos);
    EXPECT_DOUBLE_EQ(Stored(price).discount, 0);
    // The editor's copy goes back to the stored 0 as well, so the grid does not keep showing a
    // refused value.
    EXPECT_DOUBLE_EQ(Record(editor, 0).GetDiscount(), 0) << "the row shows again as stored";
    EXPECT_DOUBLE_EQ(Stored(price).list, 1e308);
}

// Add clears the other defaults before it inserts the new default row. Both have to be in one
// transaction, or a refused insert would leave the object with no default at all.
TEST_P(PriceGrid, AFailedAddRollsBackTheClearedDefaults)
{
    if (!ready)
        return;
    const int id = AddObject("Phlox", AddSubcategory(0, 1));
    const int old = AddPrice(id, {"P", "1 gal", 5, 0, 0, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    // The insert fails after the defaults were cleared: a trigger refuses it.
    RefuseInserts();
    // The trigger refuses the insert whatever the texts hold. The default flag is what matters
    // here: it makes Add clear the old default first.
    views.details = [](CDlgPriceItemDetails& d) {
        d.m_texts[CDlgPriceItemDetails::kIdcSku] = "TOO-LONG";
        d.m_checks[CDlgPriceItemDetails::kIdcDefaultSize] = true;
        return d.OnOK().has_value();
    };
    m_messages.clear();
    editor.OnToolbarAdd();
    EXPECT_EQ(m_messages.size(), 1u) << "the failure is shown";
    EXPECT_EQ(PriceCount(id), 1);
    EXPECT_TRUE(Stored(old).isDefault) << "the cleared default is rolled back";
    // The editor's records must match the rollback too: no line for the row that was refused, and
    // the old one still marked as default.
    ASSERT_EQ(editor.m_aRecords.size(), 1u);
    EXPECT_EQ(editor.m_aRecords[0]->GetDefaultSizeOrUnit(), 1);
}

// The deleted row is the default, so Delete also has to update the next row, and that update is
// what the trigger refuses. Deletion and update have to stand or fall together.
TEST_P(PriceGrid, AFailedDeleteRollsBackAndShowsTheRowsAsStored)
{
    if (!ready)
        return;
    const int id = AddObject("Aster", AddSubcategory(0, 1));
    const int a = AddPrice(id, {"A", "1 gal", 1, 0, 0, true});
    AddPrice(id, {"B", "2 gal", 2, 0, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    // The delete goes through; passing the default on to the next row fails.
    RefuseUpdates();
    m_ui.answer = PfMessageAnswer::Yes;
    editor.Dataset().RecNo(0);
    m_messages.clear();
    editor.OnToolbarDelete();
    // Questions are recorded in m_messages along with plain messages, so a failed delete leaves
    // two.
    EXPECT_EQ(m_messages.size(), 2u) << "the question, then the failure";
    EXPECT_TRUE(Stored(a).found) << "the deletion is rolled back";
    EXPECT_TRUE(Stored(a).isDefault);
    ASSERT_EQ(editor.m_aRecords.size(), 2u) << "the grid shows the rows as stored";
    EXPECT_EQ(editor.Dataset().RecordCount(), 2);
    EXPECT_EQ(editor.m_aRecords[0]->GetPriceID(), a);

    // A failed store of a typed cell: nothing written, the row as stored.
    TypeIntoCell(editor, 0, E::kColList, Number(9));
    // The trigger is still in place, so storing the typed 9 fails as well; table and grid both
    // keep 1.
    EXPECT_DOUBLE_EQ(Stored(a).list, 1);
    EXPECT_DOUBLE_EQ(editor.m_aRecords[0]->GetListPrice(), 1);
    // A failed default change: both defaults as they were.
    editor.OnCbnSelchangeDefaultSize(1);
    // The chosen "2 gal" row could not be updated, so the flag cleared on the way has to come
    // back.
    EXPECT_TRUE(Stored(a).isDefault);
}

// Infinity stands for an amount the grid cannot show. It is displayed as zero, but that zero must
// not reach the table when another cell of the row is stored.
TEST_P(PriceGrid, AnInfiniteStoredAmountShowsAsZeroAndIsNeverWrittenBack)
{
    if (!ready)
        return;
    const int id = AddObject("Odd", AddSubcategory(0, 1));
    const int price = AddPrice(id, {"O", "1 gal", 1, 0, 0, true});
    // PostgreSQL reads 'Infinity' as a double; in SQLite the literal 9e999 is too large for a
    // double and becomes infinity.
    if (IsServer())
        object.Engine().Execute("update prices set listprice = 'Infinity' where priceid = " + std::to_string(price), {});
    else
        object.Engine().Execute("update Prices set ListPrice = 9e999 where PriceID = " + std::to_string(price), {});
    // Makes sure that the value really arrived as infinity, as the rest would prove nothing
    // otherwise.
    ASSERT_TRUE(std::isinf(Stored(price).list));
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    EXPECT_EQ(Shown(editor, 0, E::kColList), "$0.00");
    EXPECT_FALSE(editor.OnCustomDrawCell(0, E::kColList, false).text.has_value()) << "not drawn red";
    m_messages.clear();
    // Storing the SKU writes to the same row, which is the moment a displayed zero could replace
    // the infinite price.
    TypeIntoCell(editor, 0, E::kColSku, Text("O-2"));
    EXPECT_EQ(Stored(price).sku, "O-2");
    EXPECT_TRUE(std::isinf(Stored(price).list)) << "the amount the grid could not show is left alone";
    EXPECT_TRUE(m_messages.empty());
}

// Half-cent net prices, worked out by hand: stored and shown a half going
// up, whether loaded, typed in a cell, added or edited in Price Details.
TEST_P(PriceGrid, HalfACentNetPricesAreStoredAndShownRoundedAwayFromZero)
{
    if (!ready)
        return;
    const int id = AddObject("Holly", AddSubcategory(0, 1));
    const int typed = AddPrice(id, {"A", "1 gal", 1.65, 1, 0, true});
    AddPrice(id, {"B", "5 gal", 0.70, 1, 35, false});
    const int maple = AddObject("Maple", AddSubcategory(1, 1.5));
    const int costPlus = AddPrice(maple, {"M", "1 gal", 0, 1, 10, true});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    // EXPECT_EQ and not EXPECT_DOUBLE_EQ: the result has to be the very double that 0.46 stands
    // for, with no rest from the calculation.
    EXPECT_EQ(Record(editor, 1).GetNet(), 0.46) << "0.70 less 35 % is 0.455";
    EXPECT_EQ(Shown(editor, 1, E::kColNet), "$0.46");
    // Typing a discount works the net price out again from the row's list price; record, table and
    // display must agree on 1.49.
    TypeIntoCell(editor, 0, E::kColDiscount, Number(10));
    EXPECT_EQ(Stored(typed).net, 1.49) << "1.65 less 10 % is 1.485";
    EXPECT_EQ(Record(editor, 0).GetNet(), 1.49);
    EXPECT_EQ(Shown(editor, 0, E::kColNet), "$1.49");

    // Under cost plus: 2.33 x 1.5 = 3.495 is a list of 3.50, less 10 % 3.15.
    Choose(editor, maple);
    TypeIntoCell(editor, 0, E::kColCost, Number(2.33));
    EXPECT_EQ(Record(editor, 0).GetListPrice(), 3.50);
    EXPECT_EQ(Stored(costPlus).net, 3.15);

    // Added through Price Details: 10.10 less 15 % is 8.585.
    Choose(editor, id);
    // Sets the dialog's values directly and skips its controls and OnOK, so the rounding seen
    // below is done by Add.
    views.details = [](CDlgPriceItemDetails& d) {
        d.m_strSKU = "C";
        d.m_strSizeType = "15 gal";
        d.m_dListPrice = 10.10;
        d.m_dDiscount = 15;
        return true;
    };
    editor.OnToolbarAdd();
    CSqlCommand cmd(object);
    // Looked up by SKU, as the id of the new row is not known here.
    cmd.SetStatement("select NetPrice from Prices where ObjectID = @ObjectID and SKU = 'C'");
    cmd.AddParameter("@ObjectID", id);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetDouble(0), 8.59);
}

// Two users on one row, each with an editor of their own (a connection
// each): the net price follows the row as stored, not the stale copy of
// the editor that loaded it earlier.
TEST_P(PriceGrid, TheNetPriceIsWorkedOutFromTheRowAsStoredByAnotherUser)
{
    if (!ready)
        return;
    const int id = AddObject("Rose", AddSubcategory(0, 1));
    const int price = AddPrice(id, {"R", "1 gal", 10, 4, 0, true});
    // B loads the row before A changes it, which is what makes B's copy stale.
    CPriceEditorAll userB(nullptr);
    userB.OnInitDialog();
    Choose(userB, id);
    {
        CPriceEditorAll userA(nullptr);
        userA.OnInitDialog();
        Choose(userA, id);
        TypeIntoCell(userA, 0, E::kColList, Number(20));
    }
    EXPECT_EQ(Stored(price).list, 20);
    EXPECT_EQ(Record(userB, 0).GetListPrice(), 10) << "B's copy is stale";
    // The store has to read the row again before it works out the net price. From B's copy it
    // would be 10 less 10 % = 9, a net price that does not match the stored list of 20.
    TypeIntoCell(userB, 0, E::kColDiscount, Number(10));
    const StoredPrice p = Stored(price);
    EXPECT_EQ(p.list, 20) << "B's stale list price is not written back";
    EXPECT_EQ(p.discount, 10);
    EXPECT_EQ(p.net, 18) << "20 less 10 %, not 10 less 10 %";
    EXPECT_EQ(Record(userB, 0).GetListPrice(), 20) << "B's grid shows the row as stored";
    EXPECT_EQ(Record(userB, 0).GetNet(), 18);
    EXPECT_EQ(Shown(userB, 0, E::kColNet), "$18.00");

    // The same through Price Details: B's cost changes, A's list stays.
    Exec(HvDbSchema::eDatabase::Object, "update Prices set ListPrice = 30 where PriceID = " + std::to_string(price));
    // Changes the discount alone. B's grid still holds 20 while 30 is stored, so a net price of 15
    // shows that Edit read the row again; from 20 it would be 10.
    views.details = [](CDlgPriceItemDetails& d) {
        d.m_dDiscount = 50;
        return true;
    };
    userB.OnToolbarEdit();
    EXPECT_EQ(Stored(price).net, 15) << "30 less 50 %";
    EXPECT_EQ(Stored(price).list, 30);
}

// A price typed into a row that another user deleted stores nothing: the
// user is told, and the grid shows the rows as stored.
TEST_P(PriceGrid, ARowAnotherUserDeletedIsToldAndTheGridReloads)
{
    if (!ready)
        return;
    const int id = AddObject("Fern", AddSubcategory(0, 1));
    // F-9 sorts after F-1, so the row to be deleted is row 0 and this one stays behind for the
    // reload to show.
    const int kept = AddPrice(id, {"F-9", "5 gal", 30, 12, 0, false});
    struct Case {
        const char* name;
        int column;
        HvVariant value;
    } cases[] = {
        {"a price", E::kColList, Number(12)},
        {"a text", E::kColSize, Text("2 gal")},
        {"a discount", E::kColDiscount, Number(5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Added again for each case, as the pass before deleted it.
        const int gone = AddPrice(id, {"F-1", "1 gal", 10, 4, 0, true});
        CPriceEditorAll editor(nullptr);
        editor.OnInitDialog();
        Choose(editor, id);
        ASSERT_EQ(editor.m_aRecords.size(), 2u);
        ASSERT_EQ(Record(editor, 0).GetPriceID(), gone);
        // Deleted after the editor loaded it, so the update of the typed cell finds no row to
        // change.
        Exec(HvDbSchema::eDatabase::Object, "delete from Prices where PriceID = " + std::to_string(gone));
        m_messages.clear();
        TypeIntoCell(editor, 0, k.column, k.value);
        // One message and not two: the loss is told once, although the price cases also work out a
        // net price.
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].text.find("no longer in the catalogue"), std::string::npos) << m_messages[0].text;
        ASSERT_EQ(editor.m_aRecords.size(), 1u) << "the grid shows the rows as stored";
        EXPECT_EQ(Record(editor, 0).GetPriceID(), kept);
        EXPECT_EQ(editor.Dataset().RecordCount(), 1);
        EXPECT_EQ(PriceCount(id), 1);
        // The surviving row must not receive the value typed for the deleted one, even though it
        // is now row 0.
        EXPECT_EQ(Stored(kept).list, 30);
    }
    // The flags of Price Details likewise.
    const int gone = AddPrice(id, {"F-1", "1 gal", 10, 4, 0, false});
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    Choose(editor, id);
    Exec(HvDbSchema::eDatabase::Object, "delete from Prices where PriceID = " + std::to_string(gone));
    // Just a flag changes here and no amount, so the missing row has to be noticed on this path
    // too.
    views.details = [](CDlgPriceItemDetails& d) {
        d.m_iTaxable = 1;
        return true;
    };
    m_messages.clear();
    editor.Dataset().RecNo(0);
    editor.OnToolbarEdit();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("no longer in the catalogue"), std::string::npos);
    EXPECT_EQ(editor.m_aRecords.size(), 1u);
}

// With no views to show the editor in, DoModal has to return at once as cancelled instead of
// waiting for an answer.
TEST_P(PriceGrid, WithoutViewsTheDialogIsCancelled)
{
    if (!ready)
        return;
    CPriceEditorAll editor(nullptr);
    EXPECT_EQ(editor.DoModal(), E::IDCANCEL);
}

// Supplies the engines as parameters for the tests above; a new TEST_P of this fixture runs on
// them without further registration.
DB_TEST_ENGINES(PriceGrid);

} // namespace
