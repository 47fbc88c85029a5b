// The Layer Properties page's rules: new layers' names, the current layer,
// cell checks, deleting layers that hold entities, the fields of selected
// rows, leaving the page, and the write-back at OK (states, colours, names
// through their rows, the not-printed bit through a save and a read).
#include "core/dialogs/sheets/KtLayerPage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/dialogs/sheets/tests/KtSheetsFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/util/CAD_Str.h"
#include "core/stream/KtSaveContext.h"

namespace {

using Page = KtLayerPage;

// Each test changes a page and then compares it with the drawing's layer table. The helpers below
// read the table through Layers() and not through the page, so a change shows in them after Apply
// and not before.
class LayerPage : public KtSheetsTest {
protected:
    // Returns the new layer's handle, which is what entities and CurrentLayer hold. It is not a
    // row number of the page; RowOf gives that.
    int Add(const char* name, uint32_t state = KtLayer::kEditable, int colour = 0)
    {
        return Layers().AddLAY(name, "", KtLayer::eLayerState(state), colour, 0, 0, 0);
    }
    // Gives -1 when no row has exactly this name. Callers cast the result to size_t to index
    // Rows(), so a -1 must be caught before that. Look the row up again after a deletion, as rows
    // behind the deleted one move.
    int RowOf(const Page& page, const std::string& name)
    {
        const auto& rows = page.Rows();
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k].name == name)
                return int(k);
        return -1;
    }
    std::vector<std::string> TableNames()
    {
        std::vector<std::string> names;
        for (int p = 0; p < Layers().GetCount(); ++p)
            names.push_back(Layers().GetRowName(p));
        return names;
    }
    // A name that is not in the table gives a default-constructed record. Where it matters whether
    // the layer exists, ask Handle first, as the Hedges test does.
    KtLayer Record(const std::string& name)
    {
        int handle = Hv::kidNotInTable;
        KtLayer layer;
        if (Layers().Search(kStrCmpCase, name.c_str(), &handle))
            Layers().GetLayer(handle, layer);
        return layer;
    }
    // The result of Search is dropped: handle starts as kidNotInTable, and that value is what the
    // tests compare with for an absent name.
    int Handle(const std::string& name)
    {
        int handle = Hv::kidNotInTable;
        Layers().Search(kStrCmpCase, name.c_str(), &handle);
        return handle;
    }
    // The line gets its layer before it joins the list, and nothing here deletes it afterwards.
    void AddLineOn(int layer)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        line->SetLayer(layer);
        MainList().Add(line);
    }
};

// Numbers 1 and 3 are taken in the table, the second by a name in lower case, so the case of the
// letters does not free a number. The first new layer fills the gap with 2. The next two get 4 and
// 5, which shows that rows made on the page count as taken although the table does not hold them
// yet.
TEST_F(LayerPage, NewLayersTakeTheFirstFreeNumbers)
{
    Add("Layer1");
    Add("layer3");
    Page page(*m_drawing);
    std::vector<std::string> made;
    for (int k = 0; k < 3; ++k) {
        const int row = page.NewLayer();
        made.push_back(page.Rows()[size_t(row)].name);
        // NewLayer also moves the cursor to the new row, so code that goes on working with another
        // row has to set the cursor again.
        EXPECT_EQ(page.CurrentRow(), row);
        const std::string cells[] = {"1", "0", "0", "1"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(page.Rows()[size_t(row)].cells[c], cells[c]);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"Layer2", "Layer4", "Layer5"}));
}

TEST_F(LayerPage, ANewLayerNamedOnThePageIsAddedAtOk)
{
    Page page(*m_drawing);
    const int row = page.NewLayer();
    EXPECT_EQ(page.Rows()[size_t(row)].name, "Layer1");
    std::string name = "Hedges";
    // ValidateCell takes the text by reference and may rewrite it, so the same string is passed on
    // to SetCell. SetCell itself is called elsewhere without a check before it.
    ASSERT_TRUE(page.ValidateCell(row, Page::kColumnName, name));
    page.SetCell(row, Page::kColumnName, name);
    std::string colour = "5";
    ASSERT_TRUE(page.ValidateCell(row, Page::kColumnColor, colour));
    page.SetCell(row, Page::kColumnColor, colour);
    std::string lock = "1";
    ASSERT_TRUE(page.ValidateCell(row, Page::kColumnLock, lock));
    page.SetCell(row, Page::kColumnLock, lock);
    EXPECT_EQ(Handle("Hedges"), Hv::kidNotInTable); // not before OK
    ASSERT_TRUE(page.Leave());
    EXPECT_TRUE(page.Apply(*m_drawing));
    ASSERT_NE(Handle("Hedges"), Hv::kidNotInTable);
    const KtLayer hedges = Record("Hedges");
    // The row was new and of the cells that feed the state just Lock was changed, so 0x02 is the
    // whole state word and no other bit may come with it.
    EXPECT_EQ(hedges.state, 0x02u);
    EXPECT_EQ(hedges.colour, 5);
}

// On and Print both set to "0" give kMasked and kFurther together, starting from a layer added as
// kEditable. The whole word is compared, so a stray bit fails the test too.
TEST_F(LayerPage, StateBitsGoIntoTheTable)
{
    Add("Beds");
    Page page(*m_drawing);
    const int row = RowOf(page, "Beds");
    ASSERT_GE(row, 0);
    page.SetCell(row, Page::kColumnOn, "0");
    page.SetCell(row, Page::kColumnPrint, "0");
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(Record("Beds").state, uint32_t(KtLayer::kMasked | KtLayer::kFurther));

    // The not-printed bit comes back from a save and a read.
    KtMemFile file;
    {
        // The block ends the writer, after its Flush, before file.GetData() is read below. Bytes
        // still buffered in the writer would otherwise be missing from the input.
        KtSaveContext writer(nullptr, &file);
        Layers().Save_CAD3D(writer);
        writer.Flush();
    }
    // The read goes into the tables of a second drawing. Beds can be found there just by way of
    // the stream, not because the first table already had it.
    auto other = std::make_unique<KtTblDrawing>();
    m_tables->CreateDrawingTables(*other);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_tables->GetTablePtr(kTblIdLayer, other.get()));
    KtMemFile in(file.GetData());
    KtLoad load(nullptr, &in, 0);
    // The test hands the loader a bare layer table, so it sets the version itself, before
    // Load_CAD3D runs.
    load.SetVersion(415);
    layers->Load_CAD3D(load);
    int handle = Hv::kidNotInTable;
    ASSERT_TRUE(layers->Search(kStrCmpCase, "Beds", &handle));
    KtLayer read;
    ASSERT_TRUE(layers->GetLayer(handle, read));
    EXPECT_EQ(read.state, uint32_t(KtLayer::kMasked | KtLayer::kFurther));

    // Opened again, the page shows what the table holds.
    Page again(*m_drawing);
    const int beds = RowOf(again, "Beds");
    EXPECT_EQ(again.Rows()[size_t(beds)].cells[Page::kColumnOn], "0");
    EXPECT_EQ(again.Rows()[size_t(beds)].cells[Page::kColumnPrint], "0");
    EXPECT_EQ(again.Rows()[size_t(beds)].cells[Page::kColumnLock], "0");
}

// Paths starts with kBackground and kMasked set. MakeCurrent replaces the whole state by kCurrent,
// so the layer comes out switched on and unlocked, and the row that had the mark loses it.
TEST_F(LayerPage, MakingALayerCurrentTakesTheMarkFromThePreviousOne)
{
    Add("Paths", KtLayer::kBackground | KtLayer::kMasked);
    Page page(*m_drawing);
    // A new page has its cursor on the row of the drawing's current layer, which the state check
    // below confirms.
    const int first = page.CurrentRow();
    ASSERT_GE(first, 0);
    EXPECT_NE(page.Rows()[size_t(first)].layer.state & Page::kCurrent, 0u);
    const std::string label = page.CurrentLabel();
    const int paths = RowOf(page, "Paths");
    page.SetCurrentRow(paths);
    page.MakeCurrent();
    // Compared as a whole for the new current layer, to see that the old bits are gone. For the
    // previous one just the kCurrent bit is tested, as its other bits are not the matter here.
    EXPECT_EQ(page.Rows()[size_t(paths)].layer.state, Page::kCurrent);
    EXPECT_EQ(page.Rows()[size_t(paths)].cells[Page::kColumnOn], "1");
    EXPECT_EQ(page.Rows()[size_t(paths)].cells[Page::kColumnLock], "0");
    EXPECT_EQ(page.Rows()[size_t(first)].layer.state & Page::kCurrent, 0u);
    EXPECT_EQ(page.CurrentLabel(), "Current: Paths");
    EXPECT_NE(label, page.CurrentLabel());

    // Its On and Lock cells are refused with a beep.
    m_out.sounds.clear();
    // Switching the current layer off or locking it is refused, one beep for each attempt, hence
    // two sounds. Not printing it is allowed, so the Print cell below passes.
    std::string off = "0";
    EXPECT_FALSE(page.ValidateCell(paths, Page::kColumnOn, off));
    std::string lock = "1";
    EXPECT_FALSE(page.ValidateCell(paths, Page::kColumnLock, lock));
    EXPECT_EQ(m_out.sounds.size(), 2u);
    std::string print = "0";
    EXPECT_TRUE(page.ValidateCell(paths, Page::kColumnPrint, print));

    // Apply stores the current layer twice: as a handle in the drawing and as the kCurrent state
    // in the layer's record. Both have to name the same layer.
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(m_drawing->CurrentLayer(), Handle("Paths"));
    EXPECT_EQ(Record("Paths").state, uint32_t(KtLayer::kCurrent));
}

// MakeCurrent(false) moves the mark just as the plain call does but leaves the label text alone,
// so until the label is refreshed it can name another layer than the marked row.
TEST_F(LayerPage, ADoubleClickMakesCurrentWithoutTheLabel)
{
    Add("Lawn");
    Page page(*m_drawing);
    const std::string label = page.CurrentLabel();
    page.SetCurrentRow(RowOf(page, "Lawn"));
    page.MakeCurrent(false);
    EXPECT_EQ(page.CurrentLabel(), label);
    EXPECT_EQ(page.Rows()[size_t(RowOf(page, "Lawn"))].layer.state, Page::kCurrent);
}

// One typed name and what ValidateCell makes of it. The stored text is compared for accepted names
// alone, and a null message means that no box may appear.
struct NameCase {
    const char* name;
    std::string typed;
    bool accepted;
    std::string stored;
    bool beep;
    const char* message;
};

// Trees is in the table, so TREES is refused although the case differs, and the message quotes the
// name as typed. An empty name gives a beep and no box. A name of 10000 letters is accepted but
// cut to 31. The two bytes FF and FE are not valid UTF-8, and each becomes one replacement
// character, the three bytes EF BF BD.
const NameCase kNames[] = {
    {"Plain", "Pond", true, "Pond", false, nullptr},
    {"Empty", "", false, "", true, nullptr},
    {"DuplicateInCase", "TREES", false, "", false, "Layer TREES already exists"},
    {"Slash", "Front/Back", true, "Front/Back", false, nullptr},
    {"VeryLong", std::string(10000, 'a'), true, std::string(31, 'a'), false, nullptr},
    {"NotUtf8", "Bed\xFF\xFE", true, "Bed\xEF\xBF\xBD\xEF\xBF\xBD", false, nullptr},
};

class LayerPageNames : public LayerPage, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LayerPageNames, NameCellsAreChecked)
{
    const NameCase& c = GetParam();
    Add("Trees");
    Page page(*m_drawing);
    const int row = page.NewLayer();
    // Cleared after NewLayer, so that the boxes and sounds counted below come from ValidateCell
    // alone.
    m_out.boxes.clear();
    m_out.sounds.clear();
    std::string text = c.typed;
    EXPECT_EQ(page.ValidateCell(row, Page::kColumnName, text), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(text, c.stored);
    }
    EXPECT_EQ(!m_out.sounds.empty(), c.beep);
    if (c.message) {
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], c.message);
    } else {
        EXPECT_TRUE(Boxes().empty());
    }
}

// The case's name becomes part of the test's name. GoogleTest takes letters, digits and
// underscores there, and each name must be used once.
INSTANTIATE_TEST_SUITE_P(Names, LayerPageNames, ::testing::ValuesIn(kNames),
    [](const auto& info) { return std::string(info.param.name); });

// The range is 0 to 255: -1 and 256 lie just outside it, 255 is the last good value, and text that
// is no number is refused as well. Row 0 can be used because a new drawing already has one layer.
TEST_F(LayerPage, ColourIndexesOutsideTheTableAreRefused)
{
    Page page(*m_drawing);
    for (const char* bad : {"-1", "256", "abc"}) {
        std::string text = bad;
        EXPECT_FALSE(page.ValidateCell(0, Page::kColumnColor, text)) << bad;
    }
    std::string good = "255";
    EXPECT_TRUE(page.ValidateCell(0, Page::kColumnColor, good));
}

// Entities refer to a layer by its handle. The rename must therefore change the existing record;
// deleting Shrubs and adding Hedges could give another handle and leave the entities behind.
TEST_F(LayerPage, ARenameGoesThroughTheRowAndKeepsTheHandle)
{
    const int handle = Add("Shrubs");
    Page page(*m_drawing);
    const int row = RowOf(page, "Shrubs");
    page.SetCell(row, Page::kColumnName, "Hedges");
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(Handle("Hedges"), handle);
    EXPECT_EQ(Handle("Shrubs"), Hv::kidNotInTable);
}

TEST_F(LayerPage, DeletingTheCurrentLayerKeepsThePageUntilAnotherIsCurrent)
{
    Add("Wall");
    Page page(*m_drawing);
    // No row is selected by hand: DeleteSelected takes the cursor row, which on a new page is the
    // current layer.
    const int current = page.CurrentRow();
    const std::string name = page.Rows()[size_t(current)].name;
    page.DeleteSelected();
    EXPECT_EQ(RowOf(page, name), -1);
    // After the deletion the cursor is on no row, so CurrentRow() must not be used as an index
    // until SetCurrentRow is called.
    EXPECT_EQ(page.CurrentRow(), -1);
    m_out.boxes.clear();
    EXPECT_FALSE(page.Leave());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "No current layer");
    // The row is looked up now and not before the deletion, which may have moved it. Once Wall is
    // current, Leave has no objection left and shows no box.
    page.SetCurrentRow(RowOf(page, "Wall"));
    page.MakeCurrent();
    EXPECT_TRUE(page.Leave());
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(m_drawing->CurrentLayer(), Handle("Wall"));
}

// The cursor row and a row selected in addition are deleted by one call, and each is decided for
// itself. The answer No keeps Full, while Empty, having no entities, goes without a question, so
// there is just one box.
TEST_F(LayerPage, ALayerWithEntitiesIsAskedAbout)
{
    const int full = Add("Full");
    Add("Empty");
    AddLineOn(full);
    Page page(*m_drawing);
    page.SetCurrentRow(RowOf(page, "Full"));
    page.SetSelected(RowOf(page, "Empty"), true);

    m_out.answer = PfMessageAnswer::No;
    page.DeleteSelected();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0],
        "The layer 'Full' contains entities, are you sure you want to delete it?  You cannot undo this action.");
    EXPECT_GE(RowOf(page, "Full"), 0);
    EXPECT_EQ(RowOf(page, "Empty"), -1); // asked nothing

    m_out.answer = PfMessageAnswer::Yes;
    // Set again because the first call removed a row, so the earlier row number of Full may no
    // longer hold.
    page.SetCurrentRow(RowOf(page, "Full"));
    page.DeleteSelected();
    EXPECT_EQ(RowOf(page, "Full"), -1);
    // The table is untouched until OK.
    EXPECT_NE(Handle("Full"), Hv::kidNotInTable);
    EXPECT_NE(Handle("Empty"), Hv::kidNotInTable);
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(Handle("Full"), Hv::kidNotInTable);
    EXPECT_EQ(Handle("Empty"), Hv::kidNotInTable);
    EXPECT_EQ(MainList().Head(), nullptr); // its entities went with it
}

// A field has a value when the selected rows agree. Widths 5 and 9 give none, styles 2 and 2 give
// 2. Setting a field writes it to each selected row, so after SetWidth(12) they agree and the
// field shows 12.
TEST_F(LayerPage, FieldsShowWhatTheSelectedRowsShare)
{
    int a = Add("A");
    int b = Add("B");
    KtLayer layer;
    // The whole record is read, changed and written back, so the fields not named here keep their
    // values.
    Layers().GetLayer(a, layer);
    layer.width = 5;
    layer.style = 2;
    Layers().SetLayer(a, layer);
    Layers().GetLayer(b, layer);
    layer.width = 9;
    layer.style = 2;
    Layers().SetLayer(b, layer);
    Page page(*m_drawing);
    page.SetCurrentRow(RowOf(page, "A"));
    page.SetSelected(RowOf(page, "B"), true);
    Page::Fields fields = page.GetFields();
    EXPECT_FALSE(fields.width.has_value());
    ASSERT_TRUE(fields.style.has_value());
    EXPECT_EQ(*fields.style, 2);
    page.SetWidth(12);
    // GetFields returns a copy, so it has to be called again to see the new width.
    fields = page.GetFields();
    ASSERT_TRUE(fields.width.has_value());
    EXPECT_EQ(*fields.width, 12);
    page.SetDescription("Edge planting");
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(Record("A").width, 12);
    EXPECT_EQ(Record("B").width, 12);
    EXPECT_STREQ(Record("B").description, "Edge planting");
}

TEST_F(LayerPage, WithoutOkTheTableStaysAsItWas)
{
    Add("Keep", KtLayer::kBackground, 3);
    const std::vector<std::string> names = TableNames();
    const KtLayer before = Record("Keep");
    {
        // The page ends with this block without an Apply, after a colour change, a new layer and a
        // deletion. All of that was done on the page's own rows.
        Page page(*m_drawing);
        page.SetCurrentRow(RowOf(page, "Keep"));
        page.SetCell(RowOf(page, "Keep"), Page::kColumnColor, "9");
        page.NewLayer();
        // NewLayer has moved the cursor to its own row. Without this call the deletion would take
        // the new layer and not Keep.
        page.SetCurrentRow(RowOf(page, "Keep"));
        page.DeleteSelected();
    }
    EXPECT_EQ(TableNames(), names);
    EXPECT_EQ(Record("Keep").colour, before.colour);
    EXPECT_EQ(Record("Keep").state, before.state);
}

// With Layer1 to Layer10000 taken, the search for a free number has to pass all of them and end at
// 10001. The row count is compared with GetCount() because the drawing's first layer is there as
// well.
TEST_F(LayerPage, TenThousandLayers)
{
    for (int k = 1; k <= 10000; ++k)
        ASSERT_NE(Add(("Layer" + std::to_string(k)).c_str()), Hv::kidNotInTable);
    Page page(*m_drawing);
    EXPECT_EQ(page.Rows().size(), size_t(Layers().GetCount()));
    const int row = page.NewLayer();
    EXPECT_EQ(page.Rows()[size_t(row)].name, "Layer10001");
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_NE(Handle("Layer10001"), Hv::kidNotInTable);
}


// Command 614 is in each of these menus. 618 needs a single selected row that is not the current
// layer, 619 at least one selected row, and 639 at least two. 637 and 638 go when all rows are
// selected.
TEST_F(LayerPage, TheContextMenuFollowsTheSelection)
{
    Add("Wall");
    Add("Path");
    Page page(*m_drawing);
    const int rows = int(page.Rows().size());
    // With the drawing's own layer there must be three rows, or the case of two selected rows
    // would be the same as all rows selected.
    ASSERT_GE(rows, 3);
    const int current = page.CurrentRow();
    const int wall = RowOf(page, "Wall"), path = RowOf(page, "Path");
    ASSERT_TRUE(page.Rows()[size_t(current)].layer.state & Page::kCurrent);
    // 0: a separator.
    const struct {
        const char* what;
        std::vector<int> selected;
        std::vector<int> menu;
    } cases[] = {
        {"one row, not the current layer", {wall}, {618, 614, 619, 0, 637, 638}},
        {"the current layer's row", {current}, {614, 619, 0, 637, 638}},
        {"two rows", {wall, path}, {614, 619, 0, 637, 638, 639}},
        {"none", {}, {614, 0, 637, 638}},
    };
    for (const auto& c : cases) {
        // The selection is cleared first, as it lasts from one case to the next.
        for (int row = 0; row < rows; ++row)
            page.SetSelected(row, false);
        for (int row : c.selected)
            page.SetSelected(row, true);
        EXPECT_EQ(page.ContextMenu(), c.menu) << c.what;
    }
    // Every row: nothing left to select.
    for (int row = 0; row < rows; ++row)
        page.SetSelected(row, true);
    EXPECT_EQ(page.ContextMenu(), (std::vector<int>{614, 619, 0, 639}));
}

// The single row is all rows, so 637 and 638 are out, and it is just one row, so 639 is out too.
// Nothing is left behind the separator, and it is left out with them.
TEST_F(LayerPage, AOneLayerPagesMenuHasNoSeparatorWhenItsRowIsSelected)
{
    Page page(*m_drawing);
    ASSERT_EQ(page.Rows().size(), 1u);
    page.SetSelected(0, true);
    EXPECT_EQ(page.ContextMenu(), (std::vector<int>{614, 619}));
}

} // namespace
