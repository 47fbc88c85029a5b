// The tool box bar: sets from definitions, the editing operations and their
// statuses, the layouts docked and floating, state updates, control finders
// and the bar commands.
#include <functional>

#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBarsInstall.h"
#include "core/bars/tests/KtToolTestFixture.h"
#include "core/settings/CAD_Reg.h"
#include "core/app/KtAppResources.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfDrawTarget.h"

namespace {

using Ids = std::vector<std::vector<int>>;

constexpr KtStatus kOk = KT_STATUS_OK;
// The one status that the refused edits in this file answer. The InsertSetAt256 case spells the
// same number out, so changing this constant alone does not hide a changed status there.
constexpr KtStatus kRefused = 0x00009820;

// A definition of sets of the given sizes, commands numbered from 100.
std::vector<KtToolBarDef> Sets(std::initializer_list<int> sizes)
{
    // The second field stays 0 throughout and the position alone separates the sets, because a
    // position of 0 starts a new one. Sizes { 2, 1 } give 100 at 0, 101 at 1 and 102 at 0, so the
    // sets are { 100, 101 } and { 102 }.
    std::vector<KtToolBarDef> def;
    int id = 100;
    for (int n : sizes)
        for (int i = 0; i < n; ++i)
            def.push_back({ id++, 0, static_cast<uint8_t>(i), 0 });
    // SetToolbox gets a bare pointer and no count, so this entry with id 0 is what ends the list.
    // Without it the reading would run past the vector.
    def.push_back({ 0, 0, 0, 0 });
    return def;
}

} // namespace

// The third field decides the grouping: 201 at 0 opens a set, 245 at 1 joins it, and 269 at 0
// opens the next. A refused null definition must come back false before anything is cleared, so
// the two sets are still there afterwards.
TEST_F(KtToolTest, PositionsZeroOneZeroBuildTwoSets)
{
    KtBar_Tool bar("T", 21, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 269, 1, 0, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 201, 245 }, { 269 } }));
    EXPECT_TRUE(bar.IsReadOnly());
    EXPECT_FALSE(bar.SetToolbox(nullptr));
    EXPECT_EQ(bar.GetCtlCount(), 2) << "a null definition leaves the bar";
}

TEST_F(KtToolTest, DefinitionFlagsMakeTheShownToolKeepDefaultAndSeparator)
{
    // The flags sit on single tools but partly end up on the set. kToolSeparator on 269 becomes
    // kSetSeparator, and kToolKeepDefault on 597 becomes kSetKeepDefault.
    KtBar_Tool bar("T", 21, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 245, 0, 1, kToolShown }, { 269, 1, 0, kToolSeparator },
        { 597, 1, 1, kToolKeepDefault | kToolFromFile }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    const auto& sets = bar.GetToolBarPtr()->sets;
    EXPECT_EQ(sets[0].current, 1);
    EXPECT_EQ(sets[0].flags, 0u);
    // No tool of the second set carries kToolShown, yet its current position is 1, which is the
    // place of the tool flagged kToolKeepDefault.
    EXPECT_EQ(sets[1].current, 1);
    EXPECT_EQ(sets[1].flags, kSetSeparator | kSetKeepDefault);
    EXPECT_EQ(sets[1].tools[1].flags & kToolFromFile, 0u) << "0x04 is the image's, never the definition's";
}

TEST_F(KtToolTest, AControlEntryWithoutAControlBecomesAButtonSet)
{
    // The pair is the control's kind and its width. Three ways are covered: 700 can be created,
    // 701 is known but its creation fails, and 702 is not known to the application at all.
    app->controls[700] = { 7, 60 };
    app->failCreate.insert(701);
    app->controls[701] = { 7, 60 };
    KtBar_Tool bar("T", 21, nullptr);
    const KtToolBarDef def[] = { { 700, 0, 0, kToolControl }, { 701, 1, 0, kToolControl },
        { 702, 2, 0, kToolControl }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    const auto& sets = bar.GetToolBarPtr()->sets;
    EXPECT_TRUE(sets[0].IsControl());
    EXPECT_FALSE(sets[1].IsControl()) << "creation failed";
    EXPECT_FALSE(sets[2].IsControl()) << "no control of that id";
    // The failed 701 counts as made because the object exists before its creation is tried. For
    // 702 no object is made, hence two and not three.
    ASSERT_EQ(app->made.size(), 2u);
    EXPECT_EQ(app->made[0]->created, 700);
    EXPECT_EQ(app->made[0]->inits, 1);
    EXPECT_TRUE(app->made[0]->shown);
    // The finders answer the control only for its own kind (7, typed value).
    EXPECT_EQ(bar.FindControl(700), sets[0].control.get());
    EXPECT_EQ(bar.FindData(700), sets[0].control.get());
    EXPECT_EQ(bar.FindColor(700), nullptr);
    EXPECT_EQ(bar.FindControl(701), nullptr);
}

struct FinderCase {
    int kind;
    // A pointer to a member function, so that one loop can call ten different finders on the same
    // bar.
    KtCtl* (KtBar_Tool::*finder)(int);
};

TEST_F(KtToolTest, EachTypedFinderAnswersItsOwnKind)
{
    const FinderCase cases[] = { { 1, &KtBar_Tool::FindPicture }, { 2, &KtBar_Tool::FindMessage },
        { 3, &KtBar_Tool::FindCommand }, { 4, &KtBar_Tool::FindColor }, { 5, &KtBar_Tool::FindMenu },
        { 6, &KtBar_Tool::FindCheckBox }, { 7, &KtBar_Tool::FindData }, { 8, &KtBar_Tool::FindTable },
        { 9, &KtBar_Tool::FindDateTime }, { 10, &KtBar_Tool::FindAnimation } };
    // Every entry has position 0, so the ten controls land in ten sets of one, with ids 801 to 810
    // that give the kind in their last digits.
    std::vector<KtToolBarDef> def;
    for (const FinderCase& c : cases) {
        app->controls[800 + c.kind] = { c.kind, 40 };
        def.push_back({ 800 + c.kind, 0, 0, kToolControl });
    }
    def.push_back({ 0, 0, 0, 0 });
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(def.data()));
    for (const FinderCase& f : cases)
        for (const FinderCase& c : cases) {
            // The parentheses around bar.*f.finder are required, since a call binds tighter than
            // the .* operator. Each finder is tried on each control, 100 pairs, and only the ten
            // where the kinds agree may answer a pointer.
            KtCtl* found = (bar.*f.finder)(800 + c.kind);
            EXPECT_EQ(found != nullptr, f.kind == c.kind) << "finder " << f.kind << ", control " << c.kind;
        }
}

// A set holds at most 32 tools. Appending fills the room that is left and drops the rest without
// an error: positions 30 and 31 take ids 1 and 2, while 3, 4 and 5 are lost and the status is
// still OK.
TEST_F(KtToolTest, AppendingFiveToolsToASetOf30AppendsTwo)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(Sets({ 30 }).data()));
    const int more[] = { 1, 2, 3, 4, 5 };
    EXPECT_EQ(bar.AppendTools(0, more, 5), kOk);
    ASSERT_EQ(bar.GetToolBarPtr()->sets[0].Count(), 32);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].tools[31].id, 2);
    // The image recorded for the appended tool carries its own id, so appending must load an image
    // for each tool it adds and not only store the number.
    EXPECT_EQ(KtTestImageOf(bar.GetToolBarPtr()->sets[0].tools[31].image.get()).first, 2);
}

// One edit on a set of five tools, with the current position before it and the one expected after
// it. The current position is an index, so an edit that shifts tools has to correct it to keep
// naming the same tool.
struct CurrentCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int current;
    std::function<KtStatus(KtBar_Tool&)> edit;
    int expected;
};

class KtToolCurrent : public KtToolTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(KtToolCurrent, FollowsTheEdit)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(Sets({ 5 }).data()));
    // The position is written straight into the set, because the cases need a starting point that
    // the definition from Sets does not give.
    bar.GetToolBarPtr()->sets[0].current = GetParam().current;
    EXPECT_EQ(GetParam().edit(bar), kOk);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, GetParam().expected);
}

// Deleting the current tool falls back to position 0, and deleting one before it lowers the
// position by one. A move across the current tool shifts it towards the place the moved tool left:
// from 0 to 3 over 2 gives 1, from 4 to 1 over 2 gives 3. An insertion at or before it raises it
// by one, and edits behind it change nothing.
INSTANTIATE_TEST_SUITE_P(Edits, KtToolCurrent,
    ::testing::Values(
        CurrentCase{ "DeletingTheCurrentToolAt2MakesPosition0Current", 2,
            [](KtBar_Tool& b) { return b.DeleteTool(0, 2); }, 0 },
        CurrentCase{ "DeletingPosition0BeforeCurrent2MakesPosition1Current", 2,
            [](KtBar_Tool& b) { return b.DeleteTool(0, 0); }, 1 },
        CurrentCase{ "DeletingAfterTheCurrentToolKeepsIt", 1, [](KtBar_Tool& b) { return b.DeleteTool(0, 3); }, 1 },
        CurrentCase{ "MovingTheCurrentToolFrom1To4KeepsItCurrentAt4", 1,
            [](KtBar_Tool& b) { return b.MoveTool(0, 1, 4); }, 4 },
        CurrentCase{ "MovingAnotherToolFrom0To3OverCurrent2MakesItPosition1", 2,
            [](KtBar_Tool& b) { return b.MoveTool(0, 0, 3); }, 1 },
        CurrentCase{ "MovingAnotherToolFrom4To1OverCurrent2MakesItPosition3", 2,
            [](KtBar_Tool& b) { return b.MoveTool(0, 4, 1); }, 3 },
        CurrentCase{ "InsertingAtTheCurrentPositionMovesItUp", 2,
            [](KtBar_Tool& b) { return b.InsertTool(0, 2, 9); }, 3 },
        CurrentCase{ "InsertingAfterTheCurrentToolKeepsIt", 2,
            [](KtBar_Tool& b) { return b.InsertTool(0, 3, 9); }, 2 }),
    [](const ::testing::TestParamInfo<CurrentCase>& info) { return std::string(info.param.name); });

// The rule that an insertion at the current position moves it up must not apply to an empty set.
// With a single tool in the set, position 1 would lie past the end and name no tool.
TEST_F(KtToolTest, InsertingIntoAnEmptySetMakesTheToolItsCurrentOne)
{
    KtBar_Tool bar("T", 21, nullptr);
    // An insertion may use the index just past the last set, so 0 is accepted on a bar that has no
    // sets and was given no definition.
    ASSERT_EQ(bar.InsertSet(0), kOk);
    EXPECT_EQ(bar.InsertTool(0, 0, 201), kOk);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, 0);
    ASSERT_NE(bar.GetToolBarPtr()->sets[0].CurrentTool(), nullptr);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].CurrentTool()->id, 201);
}

// One bar goes through the whole chain of edits, so each expected list is the start of the next
// step, and a failure early on makes the later ones fail too.
TEST_F(KtToolTest, SetsAreInsertedMovedAndDeleted)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(Sets({ 1, 2, 3 }).data()));
    EXPECT_EQ(bar.InsertSet(1), kOk);
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 100 }, {}, { 101, 102 }, { 103, 104, 105 } }));
    EXPECT_EQ(bar.MoveSet(3, 0), kOk);
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 103, 104, 105 }, { 100 }, {}, { 101, 102 } }));
    // The target is an index into the list after the set has been taken out. Removing the first
    // set leaves { 100 }, { } and { 101, 102 }, and putting it back at 2 places it before { 101,
    // 102 }.
    EXPECT_EQ(bar.MoveSet(0, 2), kOk);
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 100 }, {}, { 103, 104, 105 }, { 101, 102 } }));
    EXPECT_EQ(bar.DeleteSet(1), kOk);
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 100 }, { 103, 104, 105 }, { 101, 102 } }));
    int ids[2] = {};
    // On the way in this is the room in the array, on the way out the number copied. Set 1 has
    // three tools, so only 103 and 104 are copied, and the call still answers true.
    int count = 2;
    EXPECT_TRUE(bar.CopyTools(1, ids, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ids[1], 104);
    int sets = 0, tools = 0;
    bar.CountTools(sets, tools);
    EXPECT_EQ(sets, 3);
    // 1 + 3 + 2 tools; the empty set was deleted above.
    EXPECT_EQ(tools, 6);
    // Deleting index 0 three times works because the remaining sets move down after each deletion.
    // Counting the index up would run past the end halfway through.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.DeleteSet(0), kOk);
    EXPECT_EQ(bar.GetCtlCount(), 0);
}

// An edit that must be turned down, and the status it has to answer. The table below runs each one
// against a new bar, so the cases cannot influence one another.
struct RefusedCase {
    const char* name;
    std::function<KtStatus(KtBar_Tool&)> edit;
    KtStatus status;
};

class KtToolRefused : public KtToolTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(KtToolRefused, FailsWithItsStatusAndChangesNothing)
{
    KtBar_Tool bar("T", 21, nullptr);
    // One short set and one full set. With two sets and two tools in the first, insertions go
    // wrong from index 3 on, as the place just past the end is still open to them, while deletions
    // and moves already go wrong at index 2.
    ASSERT_TRUE(bar.SetToolbox(Sets({ 2, 32 }).data()));
    // A current position other than 0 shows up an edit that is refused but has reset the position
    // on its way out.
    bar.GetToolBarPtr()->sets[0].current = 1;
    // The ids are taken as a separate list before the edit; comparing the whole list afterwards
    // also catches an edit that was refused halfway through.
    const Ids before = KtToolIds(bar);
    EXPECT_EQ(GetParam().edit(bar), GetParam().status);
    EXPECT_EQ(KtToolIds(bar), before);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, 1);
}

INSTANTIATE_TEST_SUITE_P(Edits, KtToolRefused,
    ::testing::Values(RefusedCase{ "InsertSetAt256", [](KtBar_Tool& b) { return b.InsertSet(256); }, 0x00009820 },
        RefusedCase{ "InsertSetPastTheEnd", [](KtBar_Tool& b) { return b.InsertSet(3); }, kRefused },
        RefusedCase{ "InsertSetBelowZero", [](KtBar_Tool& b) { return b.InsertSet(-1); }, kRefused },
        RefusedCase{ "InsertToolIntoNoSet", [](KtBar_Tool& b) { return b.InsertTool(2, 0, 9); }, kRefused },
        RefusedCase{ "InsertToolPastTheSet", [](KtBar_Tool& b) { return b.InsertTool(0, 3, 9); }, kRefused },
        RefusedCase{ "InsertToolIntoAFullSet", [](KtBar_Tool& b) { return b.InsertTool(1, 0, 9); }, kRefused },
        RefusedCase{ "AppendToNoSet", [](KtBar_Tool& b) { const int c[] = { 9 }; return b.AppendTools(-1, c, 1); },
            kRefused },
        RefusedCase{ "AppendANegativeCount",
            [](KtBar_Tool& b) { const int c[] = { 9 }; return b.AppendTools(0, c, -1); }, kRefused },
        RefusedCase{ "DeleteToolPastTheSet", [](KtBar_Tool& b) { return b.DeleteTool(0, 2); }, kRefused },
        RefusedCase{ "DeleteToolOfNoSet", [](KtBar_Tool& b) { return b.DeleteTool(5, 0); }, kRefused },
        RefusedCase{ "DeleteNoSet", [](KtBar_Tool& b) { return b.DeleteSet(2); }, kRefused },
        RefusedCase{ "MoveSetToNowhere", [](KtBar_Tool& b) { return b.MoveSet(0, 2); }, kRefused },
        RefusedCase{ "MoveNoSet", [](KtBar_Tool& b) { return b.MoveSet(-1, 0); }, kRefused },
        RefusedCase{ "MoveToolPastTheSet", [](KtBar_Tool& b) { return b.MoveTool(0, 0, 2); }, kRefused },
        RefusedCase{ "MoveToolOfNoSet", [](KtBar_Tool& b) { return b.MoveTool(3, 0, 1); }, kRefused }),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Appending and inserting differ on a full set. InsertTool is refused there, as the table above
// shows, while AppendTools answers OK and adds nothing, the end case of cutting the list to the
// room left. A negative count is refused all the same.
TEST_F(KtToolTest, AppendingToAFullSetAddsNothing)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(Sets({ 32 }).data()));
    const int c[] = { 9 };
    EXPECT_EQ(bar.AppendTools(0, c, 1), kOk);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].Count(), 32);
}

TEST_F(KtToolTest, RemovingEmptySetsKeepsTheOthers)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(Sets({ 1, 1 }).data()));
    // The second insertion shifts the first, so the bar becomes { }, { 100 }, { }, { 101 }. The
    // empty sets stand at the front and between others, where a loop that deletes while counting
    // up could skip a set.
    ASSERT_EQ(bar.InsertSet(1), kOk);
    ASSERT_EQ(bar.InsertSet(0), kOk);
    EXPECT_EQ(bar.RemoveEmptySets(nullptr), kOk);
    EXPECT_EQ(KtToolIds(bar), (Ids{ { 100 }, { 101 } }));
    // The question about deleting the bar belongs only to a bar with no sets left. Here two
    // remain, so no message may appear.
    EXPECT_TRUE(m_out.boxes.empty());
}

// Removing the last empty set leaves nothing on the bar, which brings up the question. The two
// answers come back as two different statuses, so a caller can tell them apart without looking at
// the bar.
TEST_F(KtToolTest, AnEmptyToolbarAsksWhetherToDeleteIt)
{
    KtBar_Tool bar("T", 21, nullptr);
    ASSERT_EQ(bar.InsertSet(0), kOk);
    // The answer has to be in place before the call, because the message box is answered from it
    // during the call.
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(bar.RemoveEmptySets(nullptr), 0x24B81610u);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "The toolbar is empty. Do you want to delete it?");
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::YesNo);

    // The second call needs an empty set again in order to reach the question a second time, now
    // answered with No. Afterwards the bar has no sets and its column count is 1, not 0.
    ASSERT_EQ(bar.InsertSet(0), kOk);
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(bar.RemoveEmptySets(nullptr), 0x24B91610u);
    EXPECT_EQ(bar.GetCtlCount(), 0);
    EXPECT_EQ(bar.GetColumns(), 1);
}

// ---- Layouts -----------------------------------------------------------------

namespace {

// Parameters of a floating bar with square buttons. The width includes the 2-pixel margins on both
// sides, so 104 leaves 100 pixels for buttons.
KtToolLayoutParams Floating(int width, int button, bool variable)
{
    KtToolLayoutParams p;
    p.floating = true;
    p.variable = variable;
    p.floatingWidth = width;
    p.buttonWidth = p.buttonHeight = button;
    return p;
}

// A group is a run of sets, each with one tool, and it begins at a set flagged as a separator.
// Groups({ 3, 2 }) gives five sets with the flag on index 3 only.
std::vector<KtToolSet> Groups(std::initializer_list<int> sizes)
{
    std::vector<KtToolSet> sets;
    for (int n : sizes)
        for (int i = 0; i < n; ++i) {
            sets.emplace_back();
            sets.back().tools.resize(1);
            // The very first set gets no flag, since no group stands before it.
            if (i == 0 && !sets.empty() && sets.size() > 1)
                sets.back().flags = kSetSeparator;
        }
    return sets;
}

PfRect R(int x, int y, int w, int h) { return PfRect{ x, y, w, h }; }

} // namespace

TEST(KtToolLayout, AGroupThatDoesNotFitAfterTheFirstGoesToARowFourPixelsLower)
{
    // 100 pixels inside the margins, 22-pixel buttons, groups of 3 and 2.
    const std::vector<KtToolSet> sets = Groups({ 3, 2 });
    // Parentheses are needed here: five widths of 22. With braces it would be a vector of the two
    // numbers 5 and 22.
    const std::vector<int> widths(5, 22);
    // The first group takes 66 of the 100 pixels. After the 6-pixel gap 28 are left, too few for
    // the 44 of the second group, so the group moves down as a whole instead of being split.
    const auto cells = KtToolLayoutCells(sets, widths, Floating(104, 22, true));
    const std::vector<PfRect> expected = { R(2, 2, 22, 22), R(24, 2, 22, 22), R(46, 2, 22, 22),
        R(2, 2 + 22 + 4, 22, 22), R(24, 2 + 22 + 4, 22, 22) };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cells[i].rect, expected[i]) << "set " << i;
    int w = 0, h = 0;
    KtToolFlowSize(sets, widths, Floating(104, 22, true), w, h);
    // The size is that of the widest row and not the 104 offered: 66 plus 2 on each side gives 70.
    // The height is two rows, the 4 pixels between them and the margins, 52 together.
    EXPECT_EQ(w, 66 + 4);
    EXPECT_EQ(h, 22 + 4 + 22 + 4);
}

TEST(KtToolLayout, AGroupThatFitsStaysOnTheRowAfterItsGap)
{
    const std::vector<KtToolSet> sets = Groups({ 2, 2 });
    // 44 + 6 + 44 makes 94, which fits into 100, so the second group starts at x 52 on the same
    // row.
    const auto cells = KtToolLayoutCells(sets, std::vector<int>(4, 22), Floating(104, 22, true));
    EXPECT_EQ(cells[2].rect, R(2 + 44 + 6, 2, 22, 22));
    EXPECT_EQ(cells[3].rect, R(2 + 44 + 6 + 22, 2, 22, 22));
}

TEST(KtToolLayout, AGroupThatWrapsPushesTheNextGroupToAFreshRow)
{
    // Group one: 5 sets in a 100-pixel row of 22-pixel buttons wraps after 4.
    const std::vector<KtToolSet> sets = Groups({ 5, 1 });
    // Four buttons take 88 pixels and a fifth would end at 110, so it wraps to y 24 with no extra
    // space inside the group. The sixth set would fit beside it, 22 + 6 + 22, but a group that has
    // wrapped shares its last row with no other, so it goes to y 50.
    const auto cells = KtToolLayoutCells(sets, std::vector<int>(6, 22), Floating(104, 22, true));
    EXPECT_EQ(cells[3].rect, R(2 + 66, 2, 22, 22));
    EXPECT_EQ(cells[4].rect, R(2, 2 + 22, 22, 22));
    EXPECT_EQ(cells[5].rect, R(2, 2 + 22 + 22 + 4, 22, 22));
}

TEST(KtToolLayout, TheGridPlacesSetsByColumnsWithoutGaps)
{
    std::vector<KtToolSet> sets = Groups({ 2, 5 });
    // The width is 0 because the column count alone decides the places when variable layout is
    // off. Set 2 carries the separator flag and still sits at x 62, directly after its neighbour,
    // and set 3 opens the next row.
    KtToolLayoutParams p = Floating(0, 30, false);
    p.columns = 3;
    const auto cells = KtToolLayoutCells(sets, std::vector<int>(7, 30), p);
    EXPECT_EQ(cells[0].rect, R(2, 2, 30, 30));
    EXPECT_EQ(cells[2].rect, R(62, 2, 30, 30));
    EXPECT_EQ(cells[3].rect, R(2, 32, 30, 30));
    EXPECT_EQ(cells[6].rect, R(2, 62, 30, 30));
}

TEST(KtToolLayout, DockedSetsRunAlongTheBarAndStopAtItsEnd)
{
    const std::vector<KtToolSet> sets = Groups({ 2, 3 });
    KtToolLayoutParams p;
    p.buttonWidth = p.buttonHeight = 30;
    // The sum is 108. Set 3 starts at 98 and keeps the 10 pixels up to that end, with no margin
    // taken off. Set 4 would start at 128 and is hidden.
    p.clientLength = 2 + 30 + 30 + 6 + 30 + 10; // the fourth set starts inside, cut to 10
    const auto cells = KtToolLayoutCells(sets, std::vector<int>(5, 30), p);
    EXPECT_EQ(cells[1].rect, R(32, 2, 30, 30));
    EXPECT_EQ(cells[2].rect, R(68, 2, 30, 30)) << "6-pixel gap before a separator";
    EXPECT_EQ(cells[3].rect, R(98, 2, 10, 30)) << "cut at the end";
    EXPECT_FALSE(cells[4].shown);
    // Vertical, in overflow, from the second set: the back arrow first; the
    // first visible set has no gap before it.
    p.vertical = true;
    p.overflow = true;
    // The index counts from zero, so 2 is the first set of the second group, the one with the
    // separator flag. Its 6-pixel gap is dropped because nothing visible stands before it: y is
    // the margin of 2 plus 11 for the arrow.
    p.firstVisible = 2;
    p.clientLength = 200;
    const auto down = KtToolLayoutCells(sets, std::vector<int>(5, 30), p);
    EXPECT_FALSE(down[0].shown);
    EXPECT_EQ(down[2].rect, R(2, 2 + 11, 30, 30));
    EXPECT_EQ(down[3].rect, R(2, 2 + 11 + 30, 30, 30));
    // Without variable layout separators take no gap.
    p.variable = false;
    p.vertical = false;
    p.overflow = false;
    // The parameters are used again, so the overflow settings of the vertical case have to be
    // undone, or the first two sets would stay hidden.
    p.firstVisible = 0;
    const auto flat = KtToolLayoutCells(sets, std::vector<int>(5, 30), p);
    EXPECT_EQ(flat[2].rect, R(62, 2, 30, 30));
}

// A fixture for bars that have a window. The bar is held by the fixture and the window by the list
// of test windows, so the window pointer here owns nothing.
class KtToolBarLayout : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        // Runs after the base set-up and before the test window maker is set. The maker set last
        // is the one in force, so the bars created from here on get test windows.
        KtBarsInstall();
        // The collection of the bar layer, with the tests' windows.
        KtSetBarWindowMaker(KtMakeTestToolWindow);
    }
    // A bar of sets created docked at the top, its window's client given.
    KtBar_Tool& Make(std::initializer_list<int> sizes, int index = 1)
    {
        m_bar = std::make_unique<KtBar_Tool>(index == 1 ? "Standard" : "Custom_1", index, nullptr);
        // EXPECT is used because this function returns a value; the ASSERT macros return without
        // one and compile only in functions that return void.
        EXPECT_TRUE(m_bar->SetToolbox(Sets(sizes).data()));
        EXPECT_NE(m_bar->Create(nullptr, 0, 0xF000), 0);
        // The newest window in the list is taken to be this bar's, which holds only as long as no
        // other bar is created between Create and this line.
        window = KtTestToolWindows().back().get();
        return *m_bar;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of the set-up: the bar goes first, while the bar layer
        // and the base fixture it may still call on are there.
        m_bar.reset();
        KtBarsRemove();
        KtToolTest::TearDown();
    }
    std::unique_ptr<KtBar_Tool> m_bar;
    KtTestToolWindow* window = nullptr;
};

TEST_F(KtToolBarLayout, AFloatingGridOf7SetsIn3ColumnsIs3ButtonsWideAnd3RowsHigh)
{
    KtBar_Tool& bar = Make({ 1, 1, 1, 1, 1, 1, 1 }, 21);
    window->floating = true;
    bar.SetVariableLayout(false);
    const int b = bar.GetButtonWidthPx();
    // Without the two margins 3 * b + 5 pixels remain. That is room for three whole buttons; the
    // last 5 are dropped, and the size answered is the exact grid. Seven sets in three columns
    // need three rows.
    const KtBarSize size = bar.CalcDynamicLayout(2 + 2 + 3 * b + 5, kLmCommit);
    EXPECT_EQ(size, (KtBarSize{ 2 + 3 * b + 2, 2 + 3 * b + 2 }));
    EXPECT_EQ(bar.GetColumns(), 3);
    // The length passed is 0, so the answer can only come from the three columns that the
    // committing call before it stored.
    EXPECT_EQ(bar.CalcDynamicLayout(0, kLmMruWidth), size) << "the remembered columns";
    // A requested height of two rows asks for 4 columns.
    EXPECT_EQ(bar.CalcDynamicLayout(2 + 2 * b + 2, kLmLengthY).cx, 2 + 4 * b + 2);
}

TEST_F(KtToolBarLayout, ADockedBarIsAsLongAsItsSetsPlusFrameAndMargins)
{
    KtBar_Tool& bar = Make({ 2, 1, 3 });
    const int b = bar.GetButtonWidthPx();
    // The flat look: the gripper's frame allowance and the 5-pixel border.
    const KtBarInsets in = bar.NcInsets();
    const KtBarSize size = bar.CalcDynamicLayout(0, kLmHorzDock);
    // The bar holds six tools but shows one button for a set, so three sets count 3 * b.
    EXPECT_EQ(size.cx, 2 + 2 + in.left + in.right + 5 + 3 * b + 2);
    // A horizontal bar is at least as high as the application's bar height, even with small
    // buttons. The vertical width below has no such lower limit.
    EXPECT_EQ(size.cy, std::max(b + 2 + 2 + 2, KtAppBarMetrics().barHeight));
    const KtBarSize down = bar.CalcDynamicLayout(0, kLmVertDock);
    EXPECT_EQ(down.cx, b + 2 + 2 + 2);
    EXPECT_EQ(down.cy, 2 + 2 + in.top + in.bottom + 5 + 3 * b + 2);
}

TEST_F(KtToolBarLayout, ATooShortDockedBarEntersOverflowAndLeavesItWhenLongEnough)
{
    KtBar_Tool& bar = Make({ 1, 1, 1, 1 });
    const int b = bar.GetButtonWidthPx();
    // Four sets need at least 4 * b, so half of that forces the overflow. Later 40 pixels more
    // than the buttons leave enough for margins and borders, and the first visible set goes back
    // to 0.
    PfRect rect{ 0, 0, 2 * b, 30 };
    bar.PosChanged(rect);
    EXPECT_TRUE(bar.IsOverflow());
    rect.width = 4 * b + 40;
    bar.PosChanged(rect);
    EXPECT_FALSE(bar.IsOverflow());
    EXPECT_EQ(bar.GetFirstVisible(), 0);
    // Passing the dock row's end pulls the bar back and overflows it.
    window->dockLength = 100;
    rect = PfRect{ 50, 0, 4 * b + 40, 30 };
    bar.PosChanged(rect);
    // PosChanged alters the rectangle it is given. It asked to reach 50 + 4 * b + 40, beyond the
    // dock's 100, and comes back ending exactly at 100, so callers have to go on with the changed
    // rectangle.
    EXPECT_EQ(rect.x + rect.width, 100);
    EXPECT_TRUE(bar.IsOverflow());
    // Committing a docked layout clears it.
    bar.CalcDynamicLayout(0, kLmHorzDock | kLmCommit);
    EXPECT_FALSE(bar.IsOverflow());
}

TEST_F(KtToolBarLayout, ControlsArePlacedInTheirCellsAndHiddenPastTheEnd)
{
    app->controls[700] = { 7, 80 };
    app->controls[701] = { 4, 50 };
    m_bar = std::make_unique<KtBar_Tool>("Standard", 1, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 700, 1, 0, kToolControl }, { 701, 2, 0, kToolControl },
        { 0, 0, 0, 0 } };
    // Created before its definition is set, the other way round than in Make, so that the bar's
    // window exists when the controls need a parent.
    ASSERT_NE(m_bar->Create(nullptr, 0, 0xF000), 0);
    // The controls' windows are children of the bar's own window.
    window = KtTestToolWindows().back().get();
    // Only an address to compare with the controls' parent below. It points to no real wxWindow,
    // so nothing in this test may call through it.
    window->handle = reinterpret_cast<wxWindow*>(window);
    ASSERT_TRUE(m_bar->SetToolbox(def));
    const int b = m_bar->GetButtonWidthPx();
    // The margin, one button and the 80-pixel control fill the client exactly. The next control
    // would start right at the end, so it has no pixel to show and is hidden rather than cut.
    m_bar->SetClientSize(2 + b + 80, 40);
    m_bar->PositionControls();
    ASSERT_EQ(app->made.size(), 2u);
    EXPECT_EQ(app->made[0]->parent, static_cast<void*>(window));
    EXPECT_EQ(app->made[0]->created, 700);
    EXPECT_FALSE(app->made[0]->sideDock);
    // The four numbers are edges, not a position and a size: the right edge is the left one plus
    // 80, and the bottom is the top margin plus the height of a button.
    EXPECT_EQ(app->made[0]->rect, (std::vector<int>{ 2 + b, 2, 2 + b + 80, 2 + b }));
    EXPECT_TRUE(app->made[0]->shown);
    EXPECT_FALSE(app->made[1]->shown) << "starts past the end";
    EXPECT_EQ(m_bar->GetButtonWidth(1), 80);
    EXPECT_EQ(m_bar->GetButtonWidth(0), b);
}

// ---- Painting ----------------------------------------------------------------------

namespace {

// Writes the lowest byte first, as the bitmap header wants it on any machine: 40 in four bytes
// becomes 40, 0, 0, 0.
void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A packed 2 x 2 bitmap of 32 bits, bottom-up, written by hand: top row red
// and clear (all zero), bottom row silver (the key colour) and green.
std::vector<uint8_t> TwoByTwo()
{
    std::vector<uint8_t> b;
    PutLe(b, 40, 4);  // header size
    PutLe(b, 2, 4);   // width
    PutLe(b, 2, 4);   // height: bottom-up
    PutLe(b, 1, 2);   // planes
    PutLe(b, 32, 2);  // bits
    // Six fields of four bytes are 24, and with the 16 written above they fill the 40 bytes that
    // the header size announces.
    for (int i = 0; i < 6; ++i)
        PutLe(b, 0, 4); // BI_RGB, image size, resolutions, colours
    // The bottom row first, each pixel blue, green, red, alpha.
    b.insert(b.end(), { 0xC0, 0xC0, 0xC0, 0xFF, 0x00, 0xFF, 0x00, 0xFF });
    // A bitmap row is filled up to a multiple of four bytes. Two pixels of four bytes make 8, so
    // no filling is needed between the rows.
    b.insert(b.end(), { 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00 });
    return b;
}

} // namespace

TEST_F(KtToolBarLayout, AButtonShowsItsImageInTheMiddleOverItsBackgroundGreyedWhenDisabled)
{
    // 100 is the first id that Sets hands out, so the bitmap belongs to the first button.
    app->dibs[100] = TwoByTwo();
    KtBar_Tool& bar = Make({ 1, 1 });
    bar.SetClientSize(200, 40);
    PfRect rect;
    ASSERT_TRUE(bar.GetButtonRect(0, rect));
    // The place of the image if it were simply centred. The bitmap is drawn unscaled from its top
    // left corner, so with the one-pixel shift its four pixels cover x0 + 1 to x0 + 2 and y0 + 1
    // to y0 + 2.
    const int x0 = rect.x + (rect.width - bar.GetImageSize()) / 2;
    const int y0 = rect.y + (rect.height - bar.GetImageSize()) / 2;
    auto paint = [&] {
        // A new image for every painting, so nothing left from an earlier state can pass for the
        // result.
        auto dc = PfDrawTarget::Image(200, 40);
        bar.PaintButton(*dc, 0);
        return dc;
    };
    auto dc = paint();
    // Sampled low on the button, away from the four bitmap pixels. The other checks compare with
    // this value, so they hold whatever face colour is in use.
    const PfColorRef face = dc->GetPixel(rect.x + 4, rect.Bottom() - 5);
    EXPECT_NE(face, 0xFFFFFFu) << "the background is painted";
    // In the flat look the image sits one pixel right of and below its
    // inset place.
    EXPECT_EQ(dc->GetPixel(x0 + 1, y0 + 1), 0x0000FFu) << "red";
    EXPECT_EQ(dc->GetPixel(x0 + 2, y0 + 2), 0x00FF00u) << "green";
    EXPECT_EQ(dc->GetPixel(x0 + 2, y0 + 1), face) << "a clear pixel shows the face";
    EXPECT_EQ(dc->GetPixel(x0 + 1, y0 + 2), face) << "the key colour shows the face";
    // Disabled: greyed, three quarters of red's grey (76) lifted by 63.
    app->disabled.insert(100);
    // The button's look follows the flag on its tool, and UpdateState is what brings that flag in
    // line with the application's commands. Without this call the button would be painted as
    // before.
    bar.UpdateState(1);
    dc = paint();
    // Three quarters of 76 are 57, and 57 + 63 is 120, which is 0x78 in all three channels.
    EXPECT_EQ(dc->GetPixel(x0 + 1, y0 + 1), 0x787878u);
    // A disabled button pressed does not look pushed: the face stays.
    bar.GetToolBarPtr()->pressedSet = 0;
    dc = paint();
    EXPECT_EQ(dc->GetPixel(x0 + 1, y0 + 1), 0x787878u);
    EXPECT_EQ(dc->GetPixel(rect.x + 4, rect.Bottom() - 5), face);
}

// ---- State and commands ---------------------------------------------------------

TEST_F(KtToolTest, UpdateStateMarksDisabledCommandsAndAsksControls)
{
    app->controls[700] = { 7, 80 };
    app->disabled.insert(245);
    KtBar_Tool bar("T", 21, nullptr);
    // The flags start out opposite to the commands: 201 is marked disabled although its command is
    // enabled, and 245 the other way round. UpdateState therefore has to clear a flag as well as
    // set one.
    const KtToolBarDef def[] = { { 201, 0, 0, kToolDisabled }, { 245, 1, 0, 0 }, { 700, 2, 0, kToolControl },
        { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    EXPECT_TRUE(bar.UpdateState(1));
    const auto& sets = bar.GetToolBarPtr()->sets;
    EXPECT_EQ(sets[0].tools[0].flags & kToolDisabled, 0u);
    EXPECT_EQ(sets[1].tools[0].flags & kToolDisabled, kToolDisabled);
    EXPECT_EQ(app->made[0]->states, 1);
    bar.NotifyOfChange();
    EXPECT_EQ(app->made[0]->changes, 1);
    bar.SetVariableLayout(false);
    bar.NotifyOfChange();
    EXPECT_EQ(app->made[0]->changes, 1) << "only a variable-layout bar tells its controls";
}

struct SizeCommand {
    int command;
    int size;
};

TEST_F(KtToolTest, SizeCommandsChangeTheButtonSizeAndReloadTheImages)
{
    const SizeCommand cases[] = { { 45, 16 }, { 46, 24 }, { 47, 24 }, { 48, 32 }, { 49, 48 }, { 50, 48 } };
    for (const SizeCommand& c : cases) {
        KtBar_Tool bar("T", 21, nullptr);
        // Begins at a size other than the expected one, since otherwise a command that did nothing
        // would pass.
        bar.ToolResize(c.size == 32 ? 16 : 32, false);
        ASSERT_TRUE(bar.SetToolbox(Sets({ 1 }).data()));
        EXPECT_TRUE(bar.OnCommand(static_cast<uint32_t>(c.command), 0));
        EXPECT_EQ(bar.GetImageSize(), c.size) << c.command;
        // A button is its image plus 3 pixels on each side, so an image of 24 gives 30.
        EXPECT_EQ(bar.GetButtonWidthPx(), c.size + 6);
        // The second value of the image is the size code it was loaded with, which shows that the
        // images were fetched anew and not just given more room.
        EXPECT_EQ(KtTestImageOf(bar.GetToolBarPtr()->sets[0].tools[0].image.get()).second, KtButtonSizeCode(c.size));
    }
}

TEST_F(KtToolTest, ResizingWritesColumnsButNotTheSize)
{
    KtBar_Tool bar("Resized", 21, nullptr);
    // Setting 2 stands for 24-pixel images, while the bar is then resized to 48. Reading 2 back at
    // the end proves that resizing one bar leaves the shared setting alone, although its column
    // count is stored.
    KtIni::SetIndex(kButtonSize, 2, true);
    bar.ToolResize(48, false);
    char text[16] = {};
    EXPECT_TRUE(CAD_RegReadValue("", text, sizeof text, KT_INI_TEXT, 3, "Bars", "Resized", "Columns"));
    EXPECT_STREQ(text, "1");
    EXPECT_EQ(KtIni::GetIndex(kButtonSize), 2);
}

TEST_F(KtToolTest, EditToolbarSaysItIsNotBuiltYet)
{
    KtBar_Tool bar("T", 21, nullptr);
    // The command counts as handled even though it only shows a message. The check looks for a
    // fragment, so the rest of the wording may change.
    EXPECT_TRUE(bar.OnCommand(58, 0));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("not built yet"), std::string::npos) << m_out.boxes[0].text;
}

TEST_F(KtToolTest, TheButtonSizeSettingChoosesTheImageSize)
{
    // Settings 4 and -1 give 24, the same as 1 and 2, so a value without a size of its own still
    // leads to usable buttons. Each case is checked directly and then through the stored setting.
    const std::pair<int, int> cases[] = { { 0, 16 }, { 1, 24 }, { 2, 24 }, { 3, 32 }, { 4, 24 }, { 5, 48 },
        { -1, 24 } };
    for (const auto& [setting, size] : cases) {
        EXPECT_EQ(KtToolImageSize(setting), size);
        KtIni::SetIndex(kButtonSize, setting, false);
        int w = 0, h = 0;
        CAD_BarsButtonSize(w, h);
        EXPECT_EQ(w, size + 6);
        EXPECT_EQ(h, size + 6);
    }
}

TEST_F(KtToolTest, ColumnsReadBelowOneAreOne)
{
    // Zero, a negative number and text that is no number all become 1, so the grid is never
    // divided by zero columns. 2147483648 is one more than a 32-bit int can hold and must become 1
    // too, not wrap to a negative count.
    const std::pair<const char*, int> cases[] = { { "0", 1 }, { "-5", 1 }, { "3", 3 }, { "a b", 1 },
        { "2147483648", 1 } };
    for (const auto& [text, columns] : cases) {
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Cols", "Columns", text);
        // The bar's name is the key under which its values are stored, so it has to match the name
        // written just before.
        KtBar_Tool bar("Cols", 21, nullptr);
        bar.ReadSize();
        EXPECT_EQ(bar.GetColumns(), columns) << text;
    }
}

TEST_F(KtToolTest, TheStartingDocksOfTheBuiltInToolboxes)
{
    KtBar_Tool standard("Standard", 1, nullptr);
    EXPECT_EQ(standard.GetDockBarId(), kBarDockTop);
    KtBar_Tool user("Custom_1", 21, nullptr);
    // A negative dock id means floating, and its absolute value keeps the dock the bar goes back
    // to.
    EXPECT_EQ(user.GetDockBarId(), -kBarDockRight) << "floating, returning to the right";
    KtBar_Tool main("Default", 13, nullptr);
    // Either dock is accepted, and the check that follows depends on which one was chosen: a width
    // at the left, a starting point at the top.
    EXPECT_TRUE(main.GetDockBarId() == kBarDockLeft || main.GetDockBarId() == kBarDockTop);
    if (main.GetDockBarId() == kBarDockLeft)
        EXPECT_EQ(main.GetDockSize().cx, 28);
    else
        EXPECT_EQ(main.GetDockPoint().x, 300);
}

// ---- Pressing ----------------------------------------------------------------------

TEST_F(KtToolTest, ALeftPressAndReleaseOverOneSetPostsItsToolWithCode3)
{
    KtBar_Tool bar("T", 21, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 245, 0, 1, kToolShown }, { 269, 1, 0, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    bar.SetClientSize(200, 40);
    PfRect first, second;
    ASSERT_TRUE(bar.GetButtonRect(0, first));
    ASSERT_TRUE(bar.GetButtonRect(1, second));
    const PfPoint over0{ first.x + 5, first.y + 5 }, over1{ second.x + 5, second.y + 5 };
    // The move between press and release is part of the gesture, so that the bar has seen the
    // pointer arrive over the second button before the release.
    auto click = [&](PfPoint down, PfPoint up) {
        bar.OnLButtonDown(down);
        bar.OnMouseMove(up);
        bar.OnLButtonUp(up);
    };
    click(over0, over0);
    ASSERT_EQ(app->posted.size(), 1u);
    // The set also holds 201, but 245 is the tool marked as shown, and a click posts the command
    // of the shown tool.
    EXPECT_EQ(app->posted[0].id, 245);
    EXPECT_EQ(app->posted[0].code, 3);
    EXPECT_EQ(app->posted[0].where, kPostToMainFrame);
    // Released over another set: nothing.
    click(over0, over1);
    EXPECT_EQ(app->posted.size(), 1u);
    // A disabled command's button is greyed and posts nothing.
    app->disabled.insert(269);
    // Changing the application's list does not reach the buttons by itself; it takes UpdateState
    // to grey a button and again, further down, to bring it back.
    bar.UpdateState(1);
    click(over1, over1);
    EXPECT_EQ(app->posted.size(), 1u);
    app->disabled.clear();
    bar.UpdateState(1);
    click(over1, over1);
    ASSERT_EQ(app->posted.size(), 2u);
    EXPECT_EQ(app->posted[1].id, 269);
}

TEST(KtToolLayout, ASetWiderThanTheRowStaysOnTheRowItStarts)
{
    // A 120-pixel control in a row of 100: no empty row is left above it.
    const std::vector<KtToolSet> sets = Groups({ 2 });
    // The first width is larger than the row, but moving the set down would gain nothing, so it
    // stays on the first row at its full 120. The second set then wraps to y 24, without the 4
    // extra pixels because both belong to one group.
    const auto cells = KtToolLayoutCells(sets, { 120, 22 }, Floating(104, 22, true));
    EXPECT_EQ(cells[0].rect, R(2, 2, 120, 22));
    EXPECT_EQ(cells[1].rect, R(2, 2 + 22, 22, 22));
}
