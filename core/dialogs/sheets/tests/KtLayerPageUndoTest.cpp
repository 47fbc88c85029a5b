// The Layer Properties page's OK on a drawing with its undo journal: one
// step holds the deleted layers with their entities and every other change
// of the page, the steps before it stay, and undo and redo give the layer
// table back with the same handles.
#include "core/dialogs/sheets/KtLayerPage.h"

#include <gtest/gtest.h>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Str.h"

namespace {

// Unlike the page's other tests, these work on a whole KtDwg, because the undo journal belongs to
// it.
class LayerPageUndo : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        // The drawing is made active after it is created, and TearDown takes the steps in reverse.
        KtTblDrawing::SetActive(m_dwg.get());
    }
    void TearDown() override
    {
        // The active drawing is set by a raw pointer, so it is cleared before reset() destroys the
        // drawing. The base class is torn down last, when nothing of it is in use here any more.
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }
    int Handle(const char* name)
    {
        int handle = Hv::kidNotInTable;
        Layers().Search(kStrCmpCase, name, &handle);
        return handle;
    }
    KtLayer Record(const char* name)
    {
        KtLayer layer;
        Layers().GetLayer(Handle(name), layer);
        return layer;
    }
    // SetLayer comes before AddToDwg, so the line is already on its layer when the drawing gets
    // it.
    KtDbLine* AddLine(int layer)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 0));
        line->SetLayer(layer);
        line->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
        return line;
    }
    // Counts each entity of the main list, whatever its type. That equals the number of lines
    // because the tests add nothing else.
    int Lines()
    {
        int count = 0;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities()) {
            (void)e;
            ++count;
        }
        return count;
    }
    int RowOf(const KtLayerPage& page, const char* name)
    {
        for (size_t k = 0; k < page.Rows().size(); ++k)
            if (page.Rows()[k].name == name)
                return int(k);
        return -1;
    }
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(LayerPageUndo, OkIsOneStepAfterTheStepsBefore)
{
    m_dwg->UndoOpen("Earlier");
    const int shrub = Layers().AddLAY("Shrub", "", KtLayer::kEditable, 1, 0, 0, 0);
    const int beds = Layers().AddLAY("Beds", "", KtLayer::kEditable, 2, 0, 0, 0);
    AddLine(shrub);
    AddLine(shrub);
    AddLine(beds);
    // Opening a further step closes Earlier, with its two layers and three lines. The empty step
    // Other does not count, so one step is valid.
    m_dwg->UndoOpen("Other");
    ASSERT_EQ(m_dwg->UndoIsValid(), 1);

    // Shrub holds two lines, so DeleteSelected asks about it. The answer has to be set before that
    // call.
    m_out.answer = PfMessageAnswer::Yes;
    KtLayerPage page(*m_dwg);
    page.SetCurrentRow(RowOf(page, "Shrub"));
    page.DeleteSelected();
    const int row = page.NewLayer();
    page.SetCell(row, KtLayerPage::kColumnName, "Hedges");
    page.SetCell(row, KtLayerPage::kColumnColor, "7");
    page.SetCell(row, KtLayerPage::kColumnLock, "1");
    // Beds is looked up by name here because the deletion and the new row may have changed the row
    // numbers.
    page.SetCell(RowOf(page, "Beds"), KtLayerPage::kColumnName, "Borders");
    ASSERT_TRUE(page.Apply(*m_dwg, "Layers, Pens and Colors"));
    EXPECT_EQ(Handle("Shrub"), Hv::kidNotInTable);
    EXPECT_EQ(Record("Hedges").state, 0x02u);
    EXPECT_EQ(Record("Hedges").colour, 7);
    EXPECT_EQ(Handle("Borders"), beds);
    // Three lines less the two on Shrub leave the one on Beds.
    EXPECT_EQ(Lines(), 1);

    // One step more than before, the earlier one still there.
    m_dwg->UndoOpen("");
    // The page's step was closed by the UndoOpen above. Earlier and the page's step make two, and
    // the empty one just opened is not counted. UndoNames lists the newest first.
    EXPECT_EQ(m_dwg->UndoIsValid(), 2);
    const std::vector<std::string> names = m_dwg->UndoNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Layers, Pens and Colors");

    // One Undo has to take back the deletion, the new layer and the rename together. Shrub must
    // return under its old handle, since its two lines refer to the layer by that handle.
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(Handle("Shrub"), shrub);
    EXPECT_EQ(Handle("Beds"), beds);
    EXPECT_EQ(Handle("Hedges"), Hv::kidNotInTable);
    EXPECT_EQ(Handle("Borders"), Hv::kidNotInTable);
    EXPECT_EQ(Lines(), 3);
    int onShrub = 0;
    for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
        onShrub += e->Layer() == shrub ? 1 : 0;
    EXPECT_EQ(onShrub, 2);
    EXPECT_EQ(m_dwg->UndoIsValid(), 1);

    ASSERT_EQ(m_dwg->Redo(true), 1);
    EXPECT_EQ(Handle("Shrub"), Hv::kidNotInTable);
    EXPECT_NE(Handle("Hedges"), Hv::kidNotInTable);
    EXPECT_EQ(Handle("Borders"), beds);
    EXPECT_EQ(Lines(), 1);
}

// UndoOpen is called before each count to close whatever step is open. A step made by Apply would
// thus be seen in the second count. Apply also reports with false that it had nothing to do.
TEST_F(LayerPageUndo, NothingChangedMakesNoStep)
{
    KtLayerPage page(*m_dwg);
    m_dwg->UndoOpen("");
    const int before = m_dwg->UndoIsValid();
    EXPECT_FALSE(page.Apply(*m_dwg, "Layers, Pens and Colors"));
    m_dwg->UndoOpen("");
    EXPECT_EQ(m_dwg->UndoIsValid(), before);
}

TEST_F(LayerPageUndo, ADamagedSnapshotLeavesTheTable)
{
    Layers().AddLAY("Keep", "", KtLayer::kEditable, 3, 0, 0, 0);
    std::vector<uint8_t> snapshot = Layers().Snapshot();
    const int count = Layers().GetCount();
    // Cut to nothing, inside the first bytes, in the middle and one byte short. Each part must be
    // refused as a whole, with the rows in the table left as they are.
    for (size_t cut : {size_t(0), size_t(5), snapshot.size() / 2, snapshot.size() - 1}) {
        std::vector<uint8_t> part(snapshot.begin(), snapshot.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(Layers().RestoreSnapshot(part)) << cut;
        EXPECT_EQ(Layers().GetCount(), count);
    }
    // Two rows of one handle.
    Layers().AddLAY("Also", "", KtLayer::kEditable, 4, 0, 0, 0);
    std::vector<uint8_t> two = Layers().Snapshot();
    // Reads four bytes, lowest first. Each byte is widened to uint32_t before the shift, because a
    // shift by 24 in int could reach the sign bit. The offset must leave four bytes to read.
    auto u32 = [&](size_t at) {
        return uint32_t(two[at]) | uint32_t(two[at + 1]) << 8 | uint32_t(two[at + 2]) << 16 |
               uint32_t(two[at + 3]) << 24;
    };
    // Walks over the first row to find the second. A row has a handle, a length with that many
    // bytes, 24 fixed bytes, and another length with its bytes. With lengths 5 and 0 the steps are
    // 12 + 8 + 5 + 24 = 49, then 49 + 4 + 0 = 53.
    size_t second = 12;
    second += 8 + u32(second + 4) + 24;
    second += 4 + u32(second);
    const uint32_t firstHandle = u32(12);
    // Writes the first row's handle over the second's, lowest byte first as u32 reads it. The
    // lengths stay intact, so the repeated handle is all that is wrong with the data.
    for (int k = 0; k < 4; ++k)
        two[second + size_t(k)] = uint8_t(firstHandle >> (8 * k));
    const int rows = Layers().GetCount();
    EXPECT_FALSE(Layers().RestoreSnapshot(two));
    EXPECT_EQ(Layers().GetCount(), rows);
    // Taken again because the layer Also was added since the first snapshot. Restoring the older
    // one would change the row count compared at the end.
    snapshot = Layers().Snapshot();
    const int count2 = Layers().GetCount();

    // The two low bytes of the count become FF, so it claims at least 65535 rows, far more than
    // the data holds. The unchanged snapshot must still restore after these refusals.
    std::vector<uint8_t> huge = snapshot;
    huge[8] = 0xFF; // the row count
    huge[9] = 0xFF;
    EXPECT_FALSE(Layers().RestoreSnapshot(huge));
    EXPECT_TRUE(Layers().RestoreSnapshot(snapshot));
    EXPECT_EQ(Layers().GetCount(), count2);
    EXPECT_EQ(Record("Keep").colour, 3);
}

} // namespace
