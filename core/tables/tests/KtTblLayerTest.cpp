// Layers and fields: the current layer, states and their older indexes,
// merging, descriptions counted in characters, the blocks byte for byte,
// selection-only saves, deleting a layer as one undo step, and the built-in
// fields that every drawing shares.
#include "core/tables/KtTblLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtVar.h"
#include "core/tables/tests/KtTblLayerFixture.h"
#include "core/util/CAD_Str.h"
#include "platform/PfArchive.h"

namespace {

using Undo = KtFakeDrawing::Undo;

// Tests keep hold of a layer by its handle, which stays the same while its row moves with the name
// order. FindHandle turns a handle into a row and RowToLayer a row into a handle; DeleteRow and
// GetRowName take rows, State and SetState take handles.
class KtTblLayerTest : public KtLayerTablesTest {
protected:
    // The defaults are 0 and not -1, because AddLAY replaces -1 with the drawing's hold values.
    // The null description ends up as an empty string in saved blocks.
    int Add(const char* name, uint32_t state = KtLayer::kEditable, int colour = 0, int width = 0, int style = 0)
    {
        return Layers().AddLAY(name, nullptr, KtLayer::eLayerState(state), colour, width, style, 0);
    }
    uint32_t State(int handle)
    {
        KtLayer layer;
        EXPECT_TRUE(Layers().GetLayer(handle, layer));
        return layer.state;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Layers().GetCount(); ++i)
            out.push_back(Layers().GetRowName(i));
        return out;
    }
    // A line on a layer, in list.
    KtDbLine* Line(KtDbList& list, int layer)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        line->SetLayer(layer);
        list.Add(line);
        return line;
    }
    KtDbGroup* Group(KtDbList& list, int layer)
    {
        auto* group = new KtDbGroup();
        group->SetLayer(layer);
        list.Add(group);
        return group;
    }
    // A layer block record as the layout gives it.
    static KtTestBytes& LayerRecord(KtTestBytes& b, const std::string& name, const std::string& description,
        int32_t state, int32_t colour, int32_t width, int32_t style, int32_t order, bool withOrder = true)
    {
        b.str(name).str(description).i32(state).i32(colour).i32(width).i32(style);
        if (withOrder)
            b.i32(order);
        return b;
    }
};

TEST_F(KtTblLayerTest, ANewDrawingHasLayerOneCurrentAndNamesSortBeforeIt)
{
    ASSERT_EQ(Layers().GetCount(), 1);
    EXPECT_EQ(Layers().GetRowName(0), "1");
    EXPECT_EQ(Layers().RowToLayer(0), 0);
    EXPECT_EQ(State(0), KtLayer::kCurrent);
    EXPECT_EQ(m_drawing->CurrentLayer(), 0);
    EXPECT_EQ(m_drawing->LayerNumber(), 0);

    EXPECT_EQ(Add("0"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "1"}));
    // Handles are given in the order of adding and rows follow the names: "0" gets handle 1 but
    // sorts into row 0, which moves layer "1" with handle 0 down to row 1.
    EXPECT_EQ(Layers().FindHandle(0), 1);
    EXPECT_EQ(Layers().RowToLayer(0), 1);
    // Inserting another layer leaves the number the current layer had.
    EXPECT_EQ(m_drawing->LayerNumber(), 0);
    char name[32] = "";
    EXPECT_EQ(Layers().GetLayerName(1, name, sizeof name), 1);
    EXPECT_STREQ(name, "0");
}

TEST_F(KtTblLayerTest, AddingAnExistingNameKeepsItsRecord)
{
    const int walls = Add("Walls", KtLayer::kEditable, 3, 2, 1);
    // For a name already in the table AddLAY only returns its handle. The current bit is ignored
    // along with the three nines, so the drawing's current layer doesn't move; MergeLAY is the
    // call that can make an existing layer current.
    EXPECT_EQ(Add("Walls", KtLayer::kCurrent, 9, 9, 9), walls);
    KtLayer layer;
    ASSERT_TRUE(Layers().GetLayer(walls, layer));
    EXPECT_EQ(layer.state, KtLayer::kEditable);
    EXPECT_EQ(layer.colour, 3);
    EXPECT_EQ(layer.width, 2);
    EXPECT_EQ(layer.style, 1);
    EXPECT_EQ(m_drawing->CurrentLayer(), 0);
}

TEST_F(KtTblLayerTest, MinusOneTakesTheDrawingsHoldValues)
{
    m_drawing->Variables().HoldColor = 5;
    m_drawing->Variables().HoldWidth = 2;
    m_drawing->Variables().HoldStyle = 3;
    // Each of the three values is replaced on its own, and the hold values differ so that a mix-up
    // of colour, width and style would show.
    const int h = Add("Held", KtLayer::kEditable, -1, -1, -1);
    KtLayer layer;
    ASSERT_TRUE(Layers().GetLayer(h, layer));
    EXPECT_EQ(layer.colour, 5);
    EXPECT_EQ(layer.width, 2);
    EXPECT_EQ(layer.style, 3);
}

TEST_F(KtTblLayerTest, MakingALayerCurrentTakesTheBitFromTheOldOne)
{
    const int b = Add("B");
    EXPECT_EQ(Layers().SetState(b, KtLayer::kCurrent), 1);
    EXPECT_EQ(State(b), KtLayer::kCurrent);
    EXPECT_EQ(State(0), KtLayer::kEditable);
    EXPECT_EQ(m_drawing->CurrentLayer(), b);
    // LayerNumber is a row, not a handle: "B" sorts after "1", so it is row 1. Unlike a plain
    // insertion, changing the current layer does renew this number.
    EXPECT_EQ(m_drawing->LayerNumber(), 1);
    EXPECT_EQ(Layers().SetState(99, KtLayer::kCurrent), 0);
}

TEST_F(KtTblLayerTest, NoCurrentLayerMakesTheLastOneCurrent)
{
    Add("A");
    const int c = Add("C");
    // Taking the bit from the current layer leaves the drawing with none, and SetState doesn't
    // choose a successor. IsAnyValid does that: of the rows "1", "A" and "C" it takes the last,
    // "C".
    Layers().SetState(0, KtLayer::kEditable);
    EXPECT_EQ(m_drawing->CurrentLayer(), Hv::kidNotInTable);
    EXPECT_EQ(Layers().IsAnyValid(), 1);
    EXPECT_EQ(m_drawing->CurrentLayer(), c);
    EXPECT_EQ(State(c), KtLayer::kCurrent);
}

TEST_F(KtTblLayerTest, TwoCurrentLayersKeepTheFirstInNameOrder)
{
    // AddRow stores the records as they are, which is how two layers can both hold the current
    // bit. "Z" is added first and so has the lower handle; that "A" wins shows that the choice
    // goes by name and not by handle.
    Layers().ZeroContents();
    KtLayer current;
    current.state = KtLayer::kCurrent;
    const int z = Layers().AddRow("Z", &current, sizeof current);
    const int a = Layers().AddRow("A", &current, sizeof current);
    EXPECT_EQ(Layers().IsAnyValid(), 1);
    EXPECT_EQ(State(a), KtLayer::kCurrent);
    EXPECT_EQ(State(z), KtLayer::kEditable);
    // The drawing's current layer is the one that kept the bit.
    EXPECT_EQ(m_drawing->CurrentLayer(), a);
}

TEST_F(KtTblLayerTest, AnEmptyTableGetsLayerOne)
{
    Layers().ZeroContents();
    EXPECT_EQ(Layers().IsAnyValid(), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"1"});
    // Emptying the table also restarts the handles, so the layer made by IsAnyValid gets handle 0
    // again.
    EXPECT_EQ(m_drawing->CurrentLayer(), 0);
}

TEST_F(KtTblLayerTest, MaskedAndBackgroundBits)
{
    const int m = Add("M", KtLayer::kMasked);
    const int g = Add("G", KtLayer::kBackground);
    EXPECT_TRUE(Layers().IsLayerMasked(m));
    EXPECT_FALSE(Layers().IsLayerBackground(m));
    EXPECT_TRUE(Layers().IsLayerBackground(g));
    EXPECT_FALSE(Layers().IsLayerMasked(g));
    EXPECT_FALSE(Layers().IsLayerMasked(Hv::kidNotInTable));
}

TEST_F(KtTblLayerTest, DescriptionsAndNamesCountCharacters)
{
    // Two-byte characters: a byte count would keep half as many.
    const std::string letter = "\xC3\xA9"; // e acute
    std::string long64;
    // 70 letters exceed both limits. The description keeps 63 of them, which is 126 bytes, and the
    // name 31, which is 62 bytes, so no letter is cut between its two bytes.
    for (int i = 0; i < 70; ++i)
        long64 += letter;
    const int h = Layers().AddLAY((long64).c_str(), long64.c_str(), KtLayer::kEditable, 0, 0, 0, 0);
    KtLayer layer;
    ASSERT_TRUE(Layers().GetLayer(h, layer));
    EXPECT_EQ(std::string(layer.description), long64.substr(0, 63 * letter.size()));
    EXPECT_EQ(Layers().GetRowName(Layers().FindHandle(h)), long64.substr(0, 31 * letter.size()));
}

TEST_F(KtTblLayerTest, ComboTipsAndStateIcons)
{
    const int trees = Layers().AddLAY("Trees", "Planted in spring", KtLayer::kMasked, 0, 0, 0, 0);
    const int back = Add("Back", KtLayer::kBackground);
    const int both = Add("Both", KtLayer::kBackground | KtLayer::kMasked);
    char tip[128] = "";
    ASSERT_EQ(Layers().GetComboTip(Layers().FindHandle(trees), tip, sizeof tip), 1);
    EXPECT_STREQ(tip, "Trees (Planted in spring)");
    ASSERT_EQ(Layers().GetComboTip(Layers().FindHandle(back), tip, sizeof tip), 1);
    EXPECT_STREQ(tip, "Back");
    struct Case {
        int handle;
        int command;
    };
    // The masked state takes precedence: a layer with both bits answers 3419, the same command as
    // one that is only masked. The background command 3421 appears only when the layer isn't
    // masked.
    for (const Case& c : {Case{0, 3422}, Case{trees, 3419}, Case{back, 3421}, Case{both, 3419}})
        EXPECT_EQ(Layers().MapRowToID(Layers().FindHandle(c.handle)), c.command) << c.handle;
    EXPECT_EQ(Layers().MapRowToID(99), 0);
    EXPECT_EQ(Layers().ComboHasIcons(), 1);
    EXPECT_EQ(Layers().GetComboIconSize(kComboKindList).cx, 32);
    EXPECT_EQ(Layers().GetComboIconSize(kComboKindList).cy, 16);
}

TEST_F(KtTblLayerTest, TheBlockIsWrittenAsItsLayout)
{
    // "1" is written first because rows go out in name order. Its state is the current bit 0x80,
    // and masked is the bit 4; these are the stored words themselves, without conversion, in
    // version 415.
    Layers().AddLAY("Walls", "Stone", KtLayer::kMasked, 3, 2, 1, 6);
    KtTestBytes expected;
    LayerRecord(expected, "1", "", 0x80, 0, 0, 0, 0);
    LayerRecord(expected, "Walls", "Stone", 4, 3, 2, 1, 6);
    expected.str("");
    EXPECT_EQ(Block(Layers()), expected.data);

    // Before 413 the states are indexes: current 0, masked 3.
    KtTestBytes older;
    LayerRecord(older, "1", "", 0, 0, 0, 0, 0);
    LayerRecord(older, "Walls", "Stone", 3, 3, 2, 1, 6);
    older.str("");
    EXPECT_EQ(Block(Layers(), 412), older.data);
}

struct StateIndexCase {
    const char* name;
    int32_t index;
    uint32_t state;
};

// Runs the same round trip for each of the four older state indexes: read a record with the index,
// check the state word it becomes, then save for version 412 and expect the index again.
class KtTblLayerStateIndex : public KtTblLayerTest, public ::testing::WithParamInterface<StateIndexCase> {};

TEST_P(KtTblLayerStateIndex, OlderFilesStoreTheIndexBothWays)
{
    const StateIndexCase& c = GetParam();
    KtTestBytes in;
    LayerRecord(in, "Other", "", c.index, 0, 0, 0, 0, false);
    in.str("");
    ASSERT_EQ(Read(Layers(), in.data, 412), -1);
    int h = Hv::kidNotInTable;
    ASSERT_TRUE(Layers().Search(kStrCmpCase, "Other", &h));
    EXPECT_EQ(State(h), c.state);
    // Written back for the same version: the index again.
    const std::vector<uint8_t> out = Block(Layers(), 412);
    KtTestBytes expected;
    // Only one layer may be current. When "Other" arrives as current, layer "1" loses the bit and
    // is written as editable, index 1; in the other three cases it stays current, index 0.
    const bool otherCurrent = c.state == KtLayer::kCurrent;
    LayerRecord(expected, "1", "", otherCurrent ? 1 : 0, 0, 0, 0, 0);
    LayerRecord(expected, "Other", "", c.index, 0, 0, 0, 0);
    expected.str("");
    EXPECT_EQ(out, expected.data);
}

// The last argument takes the name of each case as the suffix of its test. Such names must be
// unique and made of letters, digits or underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Indexes, KtTblLayerStateIndex,
    ::testing::Values(StateIndexCase{"Current", 0, 0x80}, StateIndexCase{"Editable", 1, 0},
        StateIndexCase{"Background", 2, 2}, StateIndexCase{"Masked", 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtTblLayerTest, ACurrentMaskedLayerReadsBackAsCurrentOnly)
{
    // With the table emptied first, "Site" gets handle 0, which the checks below rely on. Its word
    // 0x84 is current, 0x80, plus masked, 4; reading drops the masked bit because a current layer
    // can't be hidden that way.
    Layers().ZeroContents();
    KtTestBytes in;
    LayerRecord(in, "Site", "", 0x84, 1, 0, 0, 0);
    in.str("");
    ASSERT_EQ(Read(Layers(), in.data), -1);
    EXPECT_EQ(State(0), KtLayer::kCurrent);
    EXPECT_EQ(m_drawing->CurrentLayer(), 0);
}

TEST_F(KtTblLayerTest, ABlockDamagedAfterACurrentLayerStillLeavesItCurrentOnly)
{
    KtTestBytes in;
    LayerRecord(in, "Site", "", 0x84, 1, 0, 0, 0);
    // The second record stops after its name and empty description, so reading its state runs past
    // the end and throws. "Site" is already in the table by then, so its masked bit and the old
    // current layer must be put right although the load fails.
    in.str("Cut").str("");
    EXPECT_THROW(Read(Layers(), in.data), PfArchiveError);
    int site = Hv::kidNotInTable;
    ASSERT_TRUE(Layers().Search(kStrCmpCase, "Site", &site));
    EXPECT_EQ(State(site), KtLayer::kCurrent);
    EXPECT_EQ(State(0), KtLayer::kEditable);
    EXPECT_EQ(m_drawing->CurrentLayer(), site);
}

TEST_F(KtTblLayerTest, ReadingMergesAndOlderFilesTakeTheDefaultOrder)
{
    KtTestBytes in;
    in.u16(3); // version 401: the table revision first
    // Merging by name finds layer "1" already there, so neither the masked index 3 nor the nines
    // are taken over.
    LayerRecord(in, "1", "ignored", 3, 9, 9, 9, 0, false);
    LayerRecord(in, "Lawn", "Grass", 1, 2, 0, 0, 0, false);
    in.str("");
    ASSERT_EQ(Read(Layers(), in.data, 401), -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"1", "Lawn"}));
    KtLayer one;
    ASSERT_TRUE(Layers().GetLayer(0, one));
    EXPECT_EQ(one.colour, 0); // an existing layer keeps its record
    EXPECT_EQ(one.state, KtLayer::kCurrent);
    KtLayer lawn;
    int h = Hv::kidNotInTable;
    ASSERT_TRUE(Layers().Search(kStrCmpCase, "Lawn", &h));
    ASSERT_TRUE(Layers().GetLayer(h, lawn));
    // The record carried no order, so the drawing's DefaultLayerOrder was asked for "Lawn"; the
    // test drawing answers 7 for that name.
    EXPECT_EQ(lawn.order, 7);
    EXPECT_STREQ(lawn.description, "Grass");
    EXPECT_EQ(lawn.colour, 2);
}

TEST_F(KtTblLayerTest, AStateWordWithBitsThisBuildDoesNotKnowIsKeptAsStored)
{
    // From version 413 on the word is kept whole and written back; an older
    // file's index outside 0 to 3 gives an editable layer.
    struct Case {
        uint16_t version;
        int32_t stored;
        uint32_t state;
    };
    // The two 412 cases show why the version must be known: 4 is the masked bit in a newer word,
    // but as an index it lies outside 0 to 3 and gives an editable layer.
    for (const Case& c : {Case{415, 0x40, 0x40}, Case{415, 0x1002, 0x1002}, Case{413, 0x20, 0x20},
             Case{412, 4, 0}, Case{412, -3, 0}}) {
        // Each case needs a table with just layer "1". Since merging keeps existing records,
        // "Later" from the case before would otherwise hide the new state.
        Layers().ResetContents();
        KtTestBytes in;
        LayerRecord(in, "Good", "", 2, 0, 0, 0, 0, c.version >= 415);
        LayerRecord(in, "Later", "", c.stored, 4, 0, 0, 0, c.version >= 415);
        in.str("");
        ASSERT_EQ(Read(Layers(), in.data, c.version), -1) << c.stored;
        EXPECT_EQ(Names(), (std::vector<std::string>{"1", "Good", "Later"})) << c.stored;
        int h = Hv::kidNotInTable;
        ASSERT_TRUE(Layers().Search(kStrCmpCase, "Later", &h));
        EXPECT_EQ(State(h), c.state) << c.stored;
        // An index that was out of range is not kept, so only cases from version 413 on can be
        // compared with the stored word.
        if (c.version < 413)
            continue;
        KtTestBytes out;
        LayerRecord(out, "1", "", 0x80, 0, 0, 0, 0);
        LayerRecord(out, "Good", "", 2, 0, 0, 0, 0);
        LayerRecord(out, "Later", "", c.stored, 4, 0, 0, 0);
        out.str("");
        // The 413 case is written back as 415 as well, so its records gain an order field, here 0
        // from the drawing's default.
        EXPECT_EQ(Block(Layers(), 415), out.data) << c.stored;
    }
}

TEST_F(KtTblLayerTest, AMergedStyleOutsideTheStyleTableBecomesZero)
{
    KtTbl* styles = m_tables->GetTablePtr(kTblIdStyle, nullptr);
    ASSERT_NE(styles, nullptr);
    int first = 0;
    unsigned count = 0;
    styles->GetRange(&first, &count);
    KtLayer layer;
    // The range starts at first and holds count values, so first + count is the lowest style that
    // is too high; with first 0 and count 5 that would be 5. The layer is still added with style
    // 0, and the user is told in the status line without a message box.
    layer.style = first + int(count);
    const size_t before = m_out.status.size();
    const int h = Layers().MergeLAY("Odd", &layer);
    ASSERT_NE(h, Hv::kidNotInTable);
    KtLayer stored;
    ASSERT_TRUE(Layers().GetLayer(h, stored));
    EXPECT_EQ(stored.style, 0);
    ASSERT_EQ(m_out.status.size(), before + 1);
    EXPECT_EQ(m_out.status.back(), "Table value out of range in table Style");
    EXPECT_EQ(Boxes(), 0u);
    // A merged current state makes an existing layer current.
    KtLayer current;
    current.state = KtLayer::kCurrent;
    EXPECT_EQ(Layers().MergeLAY("Odd", &current), h);
    EXPECT_EQ(m_drawing->CurrentLayer(), h);
}

TEST_F(KtTblLayerTest, CloneCopiesHandlesAndTheCurrentLayer)
{
    const int a = Add("A");
    const int b = Add("B");
    // Handles so far are 0 for "1", 1 for "A" and 2 for "B". Deleting "A" leaves a gap at 1, with
    // two rows but three handles issued.
    Layers().DeleteRow(Layers().FindHandle(a));
    Layers().SetState(b, KtLayer::kCurrent);
    KtLayerTestDrawing other;
    m_tables->CreateDrawingTables(other);
    auto* copy = dynamic_cast<KtTbl_LAYER*>(m_tables->GetSortPtr(kTblIdLayer, &other));
    ASSERT_NE(copy, nullptr);
    copy->Clone(&Layers());
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->HandlesIssued(), 3);
    EXPECT_EQ(copy->FindHandle(a), Hv::kidNotInTable);
    EXPECT_EQ(copy->FindHandle(b), 1);
    EXPECT_EQ(other.CurrentLayer(), b);
    EXPECT_EQ(other.LayerNumber(), 1);
    // The copy goes on counting where the source stopped: the new layer gets 3, not the free
    // handle 1. Otherwise entities that still name the deleted layer could end up on the new one.
    EXPECT_EQ(copy->AddLAY("C", nullptr, KtLayer::kEditable, 0, 0, 0, 0), 3);
}

TEST_F(KtTblLayerTest, DeletingALayerDeletesItsEntitiesAsOneUndoStep)
{
    const int gone = Add("Gone");
    KtDbList& main = Main();
    KtDbLine* kept = Line(main, 0);
    Line(main, gone);
    // A group that keeps a member, and one whose members all go.
    KtDbGroup* mixed = Group(main, 0);
    Line(*mixed->GetEntList(), gone);
    KtDbLine* member = Line(*mixed->GetEntList(), 0);
    KtDbGroup* emptied = Group(main, 0);
    Line(*emptied->GetEntList(), gone);
    // The nested group is itself on layer 0 and loses only its member. Being empty then, it goes
    // too, which in turn empties the outer group, so emptiness has to be checked from the inside
    // out.
    KtDbGroup* nested = Group(*emptied->GetEntList(), 0);
    Line(*nested->GetEntList(), gone);
    // Adding the entities may have left records in the journal; clearing it makes the comparison
    // below cover the deletion alone.
    m_drawing->host.journal.clear();

    Layers().DeleteRow(Layers().FindHandle(gone));

    ASSERT_EQ(main.GetCount(), 2u);
    EXPECT_EQ(main.Head(), kept);
    EXPECT_EQ(main.Next(kept), mixed);
    ASSERT_EQ(mixed->GetEntList()->GetCount(), 1u);
    EXPECT_EQ(mixed->GetEntList()->Head(), member);
    EXPECT_EQ(m_drawing->steps, std::vector<std::string>{"Layer Gone"});
    // One record per entity the step restores: the deleted line, the group
    // that kept a member as it was, the emptied group whole.
    std::vector<Undo> kinds;
    for (const auto& record : m_drawing->host.journal)
        kinds.push_back(record.first);
    // The records follow the list order: the line, the mixed group, the emptied group. The lines
    // inside groups and the nested group have no records of their own, since restoring the outer
    // group brings them back.
    EXPECT_EQ(kinds, (std::vector<Undo>{Undo::Delete, Undo::Change, Undo::Delete}));
    EXPECT_TRUE(m_drawing->host.modified);
    EXPECT_EQ(Layers().GetCount(), 1);
}

TEST_F(KtTblLayerTest, DeletingTheCurrentLayerMakesAnotherCurrent)
{
    const int a = Add("A");
    Add("B");
    Layers().SetState(a, KtLayer::kCurrent);
    Layers().DeleteRow(Layers().FindHandle(a));
    // The last layer in name order, as when none is current.
    int b = Hv::kidNotInTable;
    ASSERT_TRUE(Layers().Search(kStrCmpCase, "B", &b));
    EXPECT_EQ(m_drawing->CurrentLayer(), b);
    EXPECT_EQ(State(b), KtLayer::kCurrent);
    // The last layer goes: layer "1" comes back.
    Layers().DeleteRow(Layers().FindHandle(b));
    Layers().DeleteRow(0);
    EXPECT_EQ(Names(), std::vector<std::string>{"1"});
    // The new "1" is a fresh layer, so its handle is looked up from its row and not assumed to be
    // 0.
    EXPECT_EQ(m_drawing->CurrentLayer(), Layers().RowToLayer(0));
}

TEST_F(KtTblLayerTest, ASelectionOnlySaveWritesTheLayersItUses)
{
    const int walls = Add("Walls");
    const int trees = Add("Trees");
    Add("Unused");
    KtDbGroup* group = Group(Main(), walls);
    Line(*group->GetEntList(), trees);
    // Only the group is selected, so "Trees" can be found only by going into its members. Layer
    // "1" is left out although it is current, because nothing selected lies on it, and the result
    // is in name order.
    m_drawing->selection = {group};
    KtTestBytes expected;
    LayerRecord(expected, "Trees", "", 0, 0, 0, 0, 0);
    LayerRecord(expected, "Walls", "", 0, 0, 0, 0, 0);
    expected.str("");
    EXPECT_EQ(Block(Layers(), 415, KtSaveContext::kSaveSelectionOnly), expected.data);
    // Nothing selected: no block at all.
    m_drawing->selection.clear();
    // An empty selection leaves out even the empty name that otherwise closes a block.
    EXPECT_TRUE(Block(Layers(), 415, KtSaveContext::kSaveSelectionOnly).empty());
}

// ---- Fields ------------------------------------------------------------------------------

class KtTblFieldTest : public KtLayerTablesTest {
protected:
    static KtField Field(uint8_t type, uint8_t size, uint8_t decimals, int32_t flags = 0)
    {
        return KtField{{type, size, decimals}, flags};
    }
    KtField Stored(int handle)
    {
        KtField f;
        // GetHandleData answers the number of bytes it copied, so a full record must give the size
        // of KtField.
        EXPECT_EQ(Fields().GetHandleData(handle, &f, sizeof f), sizeof f);
        return f;
    }
};

TEST_F(KtTblFieldTest, BuiltInFieldsAnswerOnNegativeHandles)
{
    KtField f = Field(1, 10, 0);
    // Adding a field under a built-in name is refused with kidNotInTable. MergeFLD differs: for
    // such a name it answers the built-in handle.
    EXPECT_EQ(Fields().AddFLD("SymbolName", &f), Hv::kidNotInTable);
    int h = 0;
    EXPECT_EQ(Fields().Search(kStrCmpCase, "UID", &h), 1);
    EXPECT_EQ(h, -4);
    struct Case {
        int handle;
        const char* name;
        uint8_t type, size;
    };
    for (const Case& c : {Case{-1, "SymbolType", 1, 15}, Case{-2, "SymbolDesc", 1, 63}, Case{-3, "SymbolName", 1, 63},
             Case{-4, "UID", 2, 12}, Case{-5, "Hyperlink", 1, 255}}) {
        char name[32] = "";
        EXPECT_EQ(Fields().GetHandleName(c.handle, name, sizeof name), 1);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(Fields().GetRowName(c.handle), c.name);
        const KtField stored = Stored(c.handle);
        EXPECT_EQ(stored.type[0], c.type) << c.name;
        EXPECT_EQ(stored.type[1], c.size) << c.name;
    }
    // Not entries of the table: not counted and not written.
    EXPECT_EQ(Fields().GetCount(), 0);
    EXPECT_TRUE(Block(Fields()).empty());
}

TEST_F(KtTblFieldTest, MergingCombinesTypesSizesAndDecimals)
{
    struct Case {
        const char* name;
        KtField existing, incoming, result;
    };
    // Size and decimals are compared separately, so 10 with 3 merged with 12 with 2 gives 12 with
    // 3, a pair neither record had. Types 2 and 3 combine and the existing type stays; a string
    // and a number don't mix, and then nothing changes. Only type 0 takes over the incoming
    // record, type included.
    const Case cases[] = {
        {"number takes larger size, keeps more decimals", Field(2, 10, 3), Field(2, 12, 2), Field(2, 12, 3)},
        {"string into number changes nothing", Field(2, 10, 3), Field(1, 20, 0), Field(2, 10, 3)},
        {"undefined takes the incoming field", Field(0, 0, 0), Field(3, 8, 2), Field(3, 8, 2)},
        {"string takes a longer string", Field(1, 10, 0), Field(1, 30, 0), Field(1, 30, 0)},
        {"string keeps its size for a shorter one", Field(1, 30, 0), Field(1, 10, 0), Field(1, 30, 0)},
        {"string ignores a number", Field(1, 10, 0), Field(2, 40, 4), Field(1, 10, 0)},
        {"length takes a number's larger size", Field(3, 6, 1), Field(2, 9, 2), Field(3, 9, 2)},
        {"flags are kept", Field(2, 4, 0, 1), Field(2, 5, 0, 0), Field(2, 5, 0, 1)},
    };
    for (const Case& c : cases) {
        // Every case uses the name "Height", so the field of the case before has to go first.
        Fields().ZeroContents();
        KtField existing = c.existing;
        KtField incoming = c.incoming;
        const int h = Fields().AddFLD("Height", &existing);
        ASSERT_NE(h, Hv::kidNotInTable);
        EXPECT_EQ(Fields().MergeFLD("Height", &incoming), h) << c.name;
        EXPECT_EQ(Stored(h), c.result) << c.name;
    }
}

TEST_F(KtTblFieldTest, MergingIntoABuiltInFieldChangesNoDrawingsRecord)
{
    // By the rule for strings a size of 200 would replace 15. Built-in fields are shared by all
    // drawings, so the merge only finds the handle and leaves the record alone.
    KtField longer = Field(1, 200, 0);
    EXPECT_EQ(Fields().MergeFLD("SymbolType", &longer), KtTbl_FIELD::kSymbolType);
    EXPECT_EQ(Stored(KtTbl_FIELD::kSymbolType).type[1], 15);
    EXPECT_EQ(Fields().GetCount(), 0);
}

TEST_F(KtTblFieldTest, TheBlockIsWrittenAsItsLayoutAndReadBack)
{
    KtField price = Field(2, 10, 2, 0);
    KtField name = Field(1, 40, 0, 0);
    Fields().AddFLD("Price", &price);
    Fields().AddFLD("Name", &name);
    // "Price" is added first but "Name" is written first, because fields too go out in name order.
    // A record is the name, one byte each for type, size and decimals, and a flags word of four
    // bytes.
    const std::vector<uint8_t> expected =
        KtTestBytes().str("Name").u8(1).u8(40).u8(0).u32(0).str("Price").u8(2).u8(10).u8(2).u32(0).str("").data;
    const std::vector<uint8_t> written = Block(Fields());
    EXPECT_EQ(written, expected);

    KtLayerTestDrawing other;
    m_tables->CreateDrawingTables(other);
    KtTbl_FIELD* copy = dynamic_cast<KtTbl_FIELD*>(m_tables->GetSortPtr(kTblIdField, &other));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Read(*copy, written), -1);
    int h = Hv::kidNotInTable;
    ASSERT_TRUE(copy->Search(kStrCmpCase, "Price", &h));
    KtField read;
    ASSERT_EQ(copy->GetHandleData(h, &read, sizeof read), sizeof read);
    EXPECT_EQ(read, price);
    EXPECT_EQ(Block(*copy), expected);
}

TEST_F(KtTblFieldTest, ASelectionOnlySaveWritesTheFieldsItsEntitiesCarry)
{
    KtField a = Field(1, 10, 0);
    KtField b = Field(2, 8, 1);
    const int used = Fields().AddFLD("Used", &a);
    Fields().AddFLD("Other", &b);
    auto* group = new KtDbGroup();
    Main().Add(group);
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbFieldExchangeItem item;
    item.id = used;
    KtDbFieldsExchange exchange;
    exchange.values = &item;
    exchange.count = 1;
    line->SetFields(exchange);
    group->GetEntList()->Add(line);
    m_drawing->selection = {group};
    // The field was added with flags 0, yet the flags word expected in this selection-only block
    // is 1. "Other" is missing because no selected entity carries it, and "Used" is found on a
    // line inside the selected group.
    EXPECT_EQ(Block(Fields(), 415, KtSaveContext::kSaveSelectionOnly),
        KtTestBytes().str("Used").u8(1).u8(10).u8(0).u32(1).str("").data);
}

TEST_F(KtTblFieldTest, DeletingAFieldRemovesItsValuesFromTheEntities)
{
    KtField a = Field(1, 10, 0);
    Fields().AddFLD("A", &a);
    const int b = Fields().AddFLD("B", &a);
    // Unlike a deleted layer, a deleted field takes no entities with it. The table passes the
    // field's handle to the drawing, which removes the values stored under it.
    Fields().DeleteRow(Fields().FindHandle(b));
    EXPECT_EQ(m_drawing->removedFields, std::vector<int32_t>{b});
    EXPECT_EQ(Fields().GetCount(), 1);
}

} // namespace

namespace {

// Adds nothing to its base; it gives the drop-down tests a suite name of their own while they keep
// the layer helpers.
class KtTblLayerComboTest : public KtTblLayerTest {};

TEST_F(KtTblLayerComboTest, APressOnTheStateIconsTogglesMaskedOrBackgroundAndKeepsTheListOpen)
{
    const int trees = Add("Trees");
    int row = -1;
    for (int i = 0; i < Layers().GetCount(); ++i)
        if (Layers().RowToLayer(i) == trees)
            row = i;
    ASSERT_GE(row, 0);
    // The cases build on each other, since all press the same layer: 0 sets masked and 15 clears
    // it, 16 sets background and 31 clears it. The icon is 32 wide, so each half has 16 positions,
    // and from 32 on the press counts as a choice of the row and answers 1.
    const struct {
        int x;
        int answer;
        uint32_t state;
    } cases[] = {
        {0, 0, KtLayer::kMasked},
        {15, 0, KtLayer::kEditable},
        {16, 0, KtLayer::kBackground},
        {31, 0, KtLayer::kEditable},
        {32, 1, KtLayer::kEditable},
        {200, 1, KtLayer::kEditable},
    };
    for (const auto& c : cases) {
        // The row is passed by reference, so a copy is handed over and then checked: a press on an
        // icon must not move the choice to another row.
        int r = row;
        EXPECT_EQ(Layers().OnComboRowClicked(r, PfPoint{c.x, 5}), c.answer) << c.x;
        EXPECT_EQ(r, row);
        EXPECT_EQ(State(trees) & (KtLayer::kMasked | KtLayer::kBackground), c.state) << c.x;
    }
}

TEST_F(KtTblLayerComboTest, TheCurrentLayerNeverChangesAndRowsOutsideTheTableAreRefused)
{
    const int current = Layers().RowToLayer(0);
    ASSERT_NE(State(current) & KtLayer::kCurrent, 0u);
    // The setting changes only how the refusal is reported, by a message box when on and by a
    // sound when off. The answer stays 0 and the state untouched in both passes.
    for (bool protect : {false, true}) {
        ASSERT_EQ(KtIni::SetBool(kProtectLayerChanges, protect), KT_STATUS_OK);
        // The counts are taken anew in each pass because boxes and sounds pile up over the whole
        // test.
        const size_t boxes = Boxes();
        const size_t sounds = m_out.sounds.size();
        int r = 0;
        EXPECT_EQ(Layers().OnComboRowClicked(r, PfPoint{4, 4}), 0);
        EXPECT_EQ(State(current) & (KtLayer::kMasked | KtLayer::kBackground), 0u);
        if (protect) {
            EXPECT_EQ(Boxes(), boxes + 1);
            EXPECT_NE(LastBox().find("You can't change the current layer's state."), std::string::npos) << LastBox();
        } else {
            EXPECT_EQ(Boxes(), boxes);
            EXPECT_EQ(m_out.sounds.size(), sounds + 1);
        }
    }
    // The setting lives outside the fixture's tables, so it is put back here before it can affect
    // anything that runs later.
    KtIni::ResetToDefaults();
    // The row count is the first row past the end. Such rows get the same answer 0 as a press on
    // an icon, so they are never taken as a choice.
    for (int outside : {-1, Layers().GetCount(), INT32_MAX}) {
        int r = outside;
        EXPECT_EQ(Layers().OnComboRowClicked(r, PfPoint{4, 4}), 0) << outside;
    }
}

} // namespace
