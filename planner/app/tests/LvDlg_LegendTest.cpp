// Format Legend's logic without a window: a drawing without symbols closes
// it with its message; the column boxes move their columns in and out of
// the order list; the blocks field as typed; OK without a column says so
// and keeps the dialog open; Copy puts both forms on the clipboard and the
// dialog stays; OK draws the table.
#include "planner/app/LvDlg_Legend.h"
#include "planner/app/LvKitLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"
#include "tests/support/dialogs/KtDlgFake.h"

namespace {

using Dlg = LvDlg_Legend;
using dlg_fake::Control;
using dlg_fake::FakeDialogs;
using dlg_fake::Kind;

// Answers alike for whatever id it is asked about, so the expected legend texts don't depend on
// object ids: a plant of the type Tree, Red Maple, 5 gal, with no price and no picture.
class Catalogue : public LvLegendCatalogue {
public:
    std::string CommonName(int) override { return "Red Maple"; }
    std::string Name(int, int) override { return std::string(); }
    std::string Classification(int) override { return "Tree"; }
    bool IsPlant(int) override { return true; }
    std::string Price(int) override { return std::string(); }
    std::string DefaultPlantSize(int) override { return "5 gal"; }
    std::string ImageFilename(int) override { return std::string(); }
};

Control Of(Kind kind)
{
    Control control;
    control.kind = kind;
    return control;
}

// The controls the fake gives the legend dialog. A test can click, type into or look up only what
// is laid out here, so a control a test newly uses needs its id in the list of its kind.
std::map<int, Control> LegendControls()
{
    std::map<int, Control> controls;
    for (int id : { Dlg::kOk, Dlg::kCancel, Dlg::kCopy, Dlg::kMoveUp, Dlg::kMoveDown })
        controls[id] = Of(Kind::Button);
    for (int id : { Dlg::kFont, Dlg::kKeyFont, Dlg::kKeyPlacement, Dlg::kOrderList })
        controls[id] = Of(Kind::List);
    for (int id : { Dlg::kHeight, Dlg::kKeyHeight, Dlg::kBlocks })
        controls[id] = Of(Kind::Edit);
    for (int id : { Dlg::kKeyGroup, Dlg::kKeyFontLabel, Dlg::kKeyHeightLabel })
        controls[id] = Of(Kind::Static);
    // Taken from the dialog's own array, so a column box added there is laid out without a change
    // here.
    for (int id : Dlg::kColumnBoxes)
        controls[id] = Of(Kind::Check);
    for (int id : { Dlg::kGroupByType, Dlg::kShowNonPlants, Dlg::kSelectedOnly, Dlg::kUseLetters, Dlg::kAbbreviate })
        controls[id] = Of(Kind::Check);
    return controls;
}

// Gives each test a drawing, a fake with the legend's layout and default legend options. A test
// first fills the drawing with Plants, then makes the dialog with Dialog and plays the person's
// part in the function it passes to Show.
class LvDlgLegendTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        ui = std::make_unique<FakeDialogs>();
        ui->Layout(Dlg::kDialogId, LegendControls());
        // The options belong to the process, not to the dialog, and OK and Copy write to them.
        // Each test therefore starts from the defaults, and TearDown puts back what was there
        // before.
        before = LegendOptions::Process();
        LegendOptions::Process() = LegendOptions();
        Make(true);
    }
    void TearDown() override
    {
        LegendOptions::Process() = before;
        ui.reset();
        LvPlannerDwgFixture::TearDown();
    }
    // Adds one symbol definition and count inserts of it. As all the inserts share the definition
    // they make a single legend row whose quantity is count: Plants(2) gives one Red Maple row
    // ending in 2.
    void Plants(int count)
    {
        auto* symbol = new KtDbSymbol;
        symbol->SetName("Maple");
        symbol->SetObjectID(1);
        // A failed ASSERT here returns from Plants alone; the calling test carries on and fails at
        // its own checks.
        ASSERT_GE(symbol->AddToDwg(dwg->EntityHost(), nullptr, 0), 0);
        for (int i = 0; i < count; ++i) {
            auto* insert = new KtDbInsert;
            insert->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            ASSERT_TRUE(insert->SetDefinition(symbol));
        }
    }
    // Runs the dialog with user as the person at it and returns DoModal's result. The user
    // function runs while the dialog is open, so checks on the open state belong inside it.
    int Show(Dlg& dialog, std::function<void(FakeDialogs&, Dlg&)> user)
    {
        // The cast holds because the dialog shown is the Dlg that DoModal is called on below. user
        // is captured by value, since ui->user keeps the function after Show has returned.
        ui->user = [user](FakeDialogs& fake, KtDlg& shown) { user(fake, static_cast<Dlg&>(shown)); };
        return dialog.DoModal();
    }
    // Reads the entries from the fake's list, thus what a person would see, not the order the
    // dialog keeps for itself.
    std::vector<std::string> OrderList() const { return ui->Find(Dlg::kOrderList)->entries; }
    // The dialog takes over a catalogue of its own but gets the drawing as a plain pointer, so it
    // must be gone before the fixture's drawing is. The tests hold it in a local, which ends
    // before TearDown.
    std::unique_ptr<Dlg> Dialog() { return std::make_unique<Dlg>(dwg.get(), nullptr, Dlg::kDialogId, std::make_unique<Catalogue>()); }

    std::unique_ptr<FakeDialogs> ui;
    LegendOptions before;
};

TEST_F(LvDlgLegendTest, ADrawingWithoutSymbolsClosesTheDialogWithItsMessage)
{
    auto dialog = Dialog();
    bool played = false;
    EXPECT_EQ(Show(*dialog, [&](FakeDialogs&, Dlg&) { played = true; }), kDlgIdCancel);
    ASSERT_EQ(ui->Texts().size(), 1u);
    EXPECT_EQ(ui->Texts()[0], "There are no symbols in the drawing");
}

TEST_F(LvDlgLegendTest, TheColumnBoxesMoveTheirColumnsOutOfAndIntoTheOrder)
{
    // One symbol is needed: without it the dialog closes with its message instead of letting the
    // steps below run.
    Plants(1);
    auto dialog = Dialog();
    Show(*dialog, [&](FakeDialogs& fake, Dlg&) {
        // The first start's order, the boxes of the run's options.
        EXPECT_EQ(OrderList(), (std::vector<std::string>{ "Number of Each", "Plant Symbol", "Common Name", "Size", "Qty" }));
        EXPECT_TRUE(fake.Find(Dlg::kShowCommon)->checked);
        ASSERT_TRUE(fake.Click(Dlg::kShowCommon));
        EXPECT_EQ(OrderList(), (std::vector<std::string>{ "Number of Each", "Plant Symbol", "Size", "Qty" }));
        ASSERT_TRUE(fake.Click(Dlg::kShowCommon));
        // A column ticked again goes to the end of the order, not back to its old place: Common
        // Name was third of five and is now last.
        EXPECT_EQ(OrderList(), (std::vector<std::string>{ "Number of Each", "Plant Symbol", "Size", "Qty", "Common Name" }));
        // Move Up is greyed on the first entry.
        EXPECT_FALSE(fake.Find(Dlg::kMoveUp)->enabled);
        EXPECT_TRUE(fake.Find(Dlg::kMoveDown)->enabled);
        // No entry was chosen, so the move acts on the first one, which is selected already:
        // Number of Each changes places with Plant Symbol.
        ASSERT_TRUE(fake.Click(Dlg::kMoveDown));
        EXPECT_EQ(OrderList(), (std::vector<std::string>{ "Plant Symbol", "Number of Each", "Size", "Qty", "Common Name" }));
    });
}

// One input for the blocks field: name becomes part of the test's name, so it must be unique and
// made of letters and digits; typed is the text entered and blocks the number expected in the
// options.
struct BlocksCase {
    const char* name;
    const char* typed;
    int blocks;
};

class LvDlgLegendBlocksTest : public LvDlgLegendTest, public ::testing::WithParamInterface<BlocksCase> {};

TEST_P(LvDlgLegendBlocksTest, TheBlocksAreStoredAsTyped)
{
    Plants(2);
    auto dialog = Dialog();
    Show(*dialog, [&](FakeDialogs& fake, Dlg&) {
        ASSERT_TRUE(fake.Type(Dlg::kBlocks, GetParam().typed));
        // Copy stores the options and leaves the dialog open.
        ASSERT_TRUE(fake.Click(Dlg::kCopy));
        EXPECT_FALSE(dialog->Ended());
    });
    // Read after the dialog has closed without OK: what Copy stored stays.
    EXPECT_EQ(LegendOptions::Process().blocks, GetParam().blocks);
}

// Numbers from 1 up are stored as they are, 6 as 6 and 2 as 2. Zero, a negative number, an empty
// field and a word all end as 1, so the count of blocks does not fall below one.
const BlocksCase kBlocksCases[] = {
    { "Zero", "0", 1 }, { "Six", "6", 6 }, { "Empty", "", 1 }, { "Word", "abc", 1 }, { "Negative", "-3", 1 },
    { "Two", "2", 2 },
};

INSTANTIATE_TEST_SUITE_P(Blocks, LvDlgLegendBlocksTest, ::testing::ValuesIn(kBlocksCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LvDlgLegendTest, OkWithoutAColumnSaysSoAndStaysOpen)
{
    Plants(1);
    auto dialog = Dialog();
    Show(*dialog, [&](FakeDialogs& fake, Dlg&) {
        for (int id : Dlg::kColumnBoxes) {
            // A click toggles, so only ticked boxes are clicked; clicking an unticked one would
            // bring its column into the order.
            if (fake.Find(id)->checked) {
                ASSERT_TRUE(fake.Click(id));
            }
        }
        EXPECT_TRUE(OrderList().empty());
        ASSERT_TRUE(fake.Click(Dlg::kOk));
        EXPECT_FALSE(dialog->Ended());
        ASSERT_EQ(fake.Texts().size(), 1u);
        EXPECT_EQ(fake.Texts()[0], "There are no columns selected; enable at least one option.");
    });
    // The refused OK left the dialog open when the user function returned; the run then ends as a
    // cancel.
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->EndResult(), kDlgIdCancel);
}

TEST_F(LvDlgLegendTest, CopyPutsBothFormsAndOkDrawsTheTable)
{
    Plants(2);
    auto dialog = Dialog();
    // Counted after Plants, so the two inserts are included and any difference later on comes from
    // the dialog.
    const size_t entities = dwg->GetListMain()->GetCount();
    const int result = Show(*dialog, [&](FakeDialogs& fake, Dlg&) {
        ASSERT_TRUE(fake.Click(Dlg::kCopy));
        // The group's heading stands on a line of its own, then the two plants share one row:
        // number 1, name, size, quantity 2. The order has five columns but the row four fields, as
        // the Plant Symbol column gives no text. The text form parts fields with tabs and ends
        // lines with CR LF; the CSV form quotes each field and ends lines with LF alone.
        EXPECT_EQ(fake.clipboardText, "Tree\r\n1\tRed Maple\t5 gal\t2\r\n");
        EXPECT_EQ(fake.clipboardCsv, "\"Tree\"\n\"1\",\"Red Maple\",\"5 gal\",\"2\"\n");
        EXPECT_EQ(dwg->GetListMain()->GetCount(), entities) << "the copy drew something";
        ASSERT_TRUE(fake.Click(Dlg::kOk));
    });
    EXPECT_EQ(result, kDlgIdOk);
    ASSERT_NE(dialog->Legend().Table(), nullptr);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), entities + 1) << "the table is one group";
}

// The two font lists hold the drawing's font table by name, each item's
// data its row; they open on the drawing's fonts and OK stores the rows
// chosen.
TEST_F(LvDlgLegendTest, TheFontListsAreTheDrawingsFontsByRow)
{
    Plants(1);
    KtTbl* table = dwg->GetTablePtr(kTblIdFont);
    ASSERT_NE(table, nullptr);
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    ASSERT_GE(count, 3u) << "the drawing lists too few fonts to choose among";
    std::vector<std::string> names;
    for (unsigned k = 0; k < count; ++k)
        names.push_back(table->GetRowName(first + int(k)));
    const int last = first + int(count) - 1;
    // The two fonts start on different rows, so a list opened on the other one's font would be
    // noticed: with three or more fonts the last row is at least first + 2.
    dwg->SetDefaultFont(last);
    dwg->SetDBVisibleFont(first + 1);
    auto dialog = Dialog();
    const int result = Show(*dialog, [&](FakeDialogs& fake, Dlg& shown) {
        for (int id : { int(Dlg::kFont), int(Dlg::kKeyFont) })
            EXPECT_EQ(fake.Find(id)->entries, names) << id;
        EXPECT_EQ(fake.Find(Dlg::kFont)->selection, int(count) - 1);
        EXPECT_EQ(fake.Find(Dlg::kKeyFont)->selection, 1);
        // Checked with ASSERT because the loop below indexes the items up to count.
        ASSERT_EQ(shown.Fonts().Items().size(), size_t(count));
        for (unsigned k = 0; k < count; ++k) {
            EXPECT_EQ(shown.Fonts().Items()[k].first, names[k]);
            EXPECT_EQ(shown.Fonts().Items()[k].second, first + int(k));
            EXPECT_EQ(shown.KeyFonts().Items()[k].second, first + int(k));
        }
        // Both choices differ from the opening selections. With first = 1 and four fonts the lists
        // open on entries 3 and 1, and choosing 0 and 2 stores the rows 1 and 3.
        ASSERT_TRUE(fake.Choose(Dlg::kFont, 0));
        ASSERT_TRUE(fake.Choose(Dlg::kKeyFont, 2));
        ASSERT_TRUE(fake.Click(Dlg::kOk));
    });
    EXPECT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dwg->DefaultFont(), first);
    EXPECT_EQ(dwg->DBVisibleFont(), first + 2);
}

// A font the table has no row for selects nothing, and OK keeps it.
TEST_F(LvDlgLegendTest, AFontThatIsNoRowIsKept)
{
    Plants(1);
    KtTbl* table = dwg->GetTablePtr(kTblIdFont);
    ASSERT_NE(table, nullptr);
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // Well past the last row, first + count - 1: with first = 1 and four fonts this is 10 and the
    // last row 4.
    const int none = first + int(count) + 5;
    dwg->SetDefaultFont(none);
    auto dialog = Dialog();
    const int result = Show(*dialog, [&](FakeDialogs& fake, Dlg&) {
        // The fake reports a list without a selection as -1. OK is then clicked with nothing
        // chosen, so the dialog has no row to store.
        EXPECT_EQ(fake.Find(Dlg::kFont)->selection, -1);
        ASSERT_TRUE(fake.Click(Dlg::kOk));
    });
    EXPECT_EQ(result, kDlgIdOk);
    EXPECT_EQ(dwg->DefaultFont(), none);
}

// The garden kit's dialog lists the same fonts, by row.
TEST_F(LvDlgLegendTest, TheKitsFontListIsTheDrawingsFontsByRow)
{
    Plants(1);
    // The kit's dialog shares the legend's ids for OK, Cancel and its column boxes, but has its
    // own for the font, the kit list and the height. It gets its own layout under its own dialog
    // id.
    std::map<int, Control> controls;
    for (int id : { Dlg::kOk, Dlg::kCancel })
        controls[id] = Of(Kind::Button);
    for (int id : { int(LvDlg_Plotkeeper::kFont), int(LvDlg_Plotkeeper::kKitList) })
        controls[id] = Of(Kind::List);
    controls[LvDlg_Plotkeeper::kHeight] = Of(Kind::Edit);
    for (int id : { Dlg::kShowSymbol, Dlg::kShowPicture, Dlg::kShowCommon, Dlg::kShowBotanical, Dlg::kShowSpanish,
             Dlg::kShowSize, Dlg::kShowPrice })
        controls[id] = Of(Kind::Check);
    ui->Layout(LvDlg_Plotkeeper::kDialogId, controls);
    KtTbl* table = dwg->GetTablePtr(kTblIdFont);
    ASSERT_NE(table, nullptr);
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // Two fonts are enough here: the list opens on the second and the first is chosen.
    ASSERT_GE(count, 2u);
    dwg->SetDefaultFont(first + 1);
    LvDlg_Plotkeeper dialog(*dwg, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0));
    // Set directly, since Show takes a legend dialog and casts to it.
    ui->user = [&](FakeDialogs& fake, KtDlg&) {
        EXPECT_EQ(fake.Find(LvDlg_Plotkeeper::kFont)->entries.size(), size_t(count));
        EXPECT_EQ(fake.Find(LvDlg_Plotkeeper::kFont)->selection, 1);
        ASSERT_EQ(dialog.Fonts().Items().size(), size_t(count));
        EXPECT_EQ(dialog.Fonts().Items()[1].second, first + 1);
        ASSERT_TRUE(fake.Choose(LvDlg_Plotkeeper::kFont, 0));
        ASSERT_TRUE(fake.Click(Dlg::kOk));
    };
    dialog.DoModal();
    // The font went from first + 1 to first, which shows that the choice was stored by its row.
    EXPECT_EQ(dwg->DefaultFont(), first);
}

} // namespace
