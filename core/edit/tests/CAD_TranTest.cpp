// The transform of the selection: moves, rotations, scalings, mirrors and
// copies of the selected entities as one undo step, the remembered
// transform repeated once or a typed number of times, and the resizing of
// markers and texts by the drawing's scale factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/edit/CAD_RepeatTransform.h"
#include "core/edit/CAD_Tran.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Buf.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfUi.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// NaN equals nothing, itself included, so a value filled with it can never pass an equality check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coordinates are compared exactly, without a tolerance. The test data are small whole numbers,
// and moves, quarter turns, mirrors and doublings keep them exact in a double.
struct Seg {
    double x0, y0, x1, y1;
    bool operator==(const Seg& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// Googletest finds this operator through the argument's namespace and prints a failed comparison
// as coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")";
}

// These three lines are drawn and selected before each test. Expected values elsewhere are worked
// out from them, so changing a number here means recomputing those tables.
const std::vector<Seg> kLines{{0, 0, 10, 0}, {2, 3, 4, 7}, {-1, -1, -5, 2}};

// Builds a planar transform from its top two rows: x' = a*x + b*y + c and y' = d*x + e*y + f, with
// z left alone. Rows(0, -1, 0, 1, 0, 0) takes (10, 0) to (0, 10), a quarter turn counterclockwise.
KtGeMatrix3d Rows(double a, double b, double c, double d, double e, double f)
{
    return KtGeMatrix3d(a, b, 0, c, d, e, 0, f, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Answers the one-line input with a given text (cancelled when result is not 1).
class InputUi : public PfTestUi {
public:
    // The text is filled in even when the result means cancelled. A caller that looked at the text
    // and ignored the result would therefore be caught by the tests.
    int InputText(PfInputRequest& r) override
    {
        asked.push_back(r.title + "|" + r.prompt);
        r.text = answer;
        return result;
    }
    // This hides the base class's member of the same name, which answers message boxes. A test
    // that needs the other one has to write ui.PfTestUi::answer.
    std::string answer;
    int result = 1;
    // One "title|prompt" entry per question, so a test can check the wording as well as whether
    // the user was asked at all.
    std::vector<std::string> asked;
};

// Gives each test a drawing whose three lines are all selected and whose undo history is empty.
// The selection factory, the buffers and the user interface are global, so TearDown puts them back
// in the reverse order of SetUp.
class CAD_TranTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The factory is installed before the base SetUp, and the drawing's sets are fetched after
        // it. The null check below stops the test if the drawing came up without a selection.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        m_uiBefore = PfSetUi(&ui);
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        for (const Seg& s : kLines) {
            auto* line = new KtDbLine(KtGePoint3d(s.x0, s.y0, 0), KtGePoint3d(s.x1, s.y1, 0));
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            ASSERT_TRUE(sets->UserAdd(line, false));
        }
        // The history starts empty, so a later count of undo steps covers just what the test
        // itself did.
        dwg->UndoClear();
    }
    void TearDown() override
    {
        PfSetUi(m_uiBefore);
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // An entity that is no line gives a segment of NaNs. That segment equals no expected one, so
    // the comparison fails with a readable message instead of dereferencing null.
    static Seg SegOf(KtDbEntity* e)
    {
        auto* line = dynamic_cast<KtDbLine*>(e);
        if (line == nullptr)
            return {kNaN, kNaN, kNaN, kNaN};
        return {line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y};
    }
    // The lines of the drawing, in list order.
    std::vector<Seg> Drawing()
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : *dwg->GetListMain())
            out.push_back(SegOf(e));
        return out;
    }
    // Reads set 0, the one that UserAdd fills, in the set's own order. That order need not match
    // the drawing's list, which is why some tests compare it as a permutation.
    std::vector<Seg> Selection()
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : sets->GetSet(0)->Entities())
            out.push_back(SegOf(e));
        return out;
    }

    KtSets* sets = nullptr;
    InputUi ui;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    PfUi* m_uiBefore = nullptr;
};

// One transform with its expected outcome. For a move both lists are the same; for a copy the
// drawing also keeps the originals while the selection passes to the copies.
struct MoveCase {
    const char* name;
    KtGeMatrix3d matrix;
    unsigned flags;
    int kind;
    std::vector<Seg> drawing;   // the drawing's lines afterwards
    std::vector<Seg> selection; // the selection afterwards
};

class CAD_TranCases : public CAD_TranTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(CAD_TranCases, TransformsAndOneUndoRestoresTheOldCoordinates)
{
    const MoveCase& c = GetParam();
    // Drops whatever the setup recorded, so the check after the call sees one switch on followed
    // by one switch off and nothing else.
    ui.waitCursor.clear();
    CAD_TranSelectionSet(dwg.get(), c.matrix, c.flags, c.kind, 0);
    EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(Drawing(), c.drawing);
    EXPECT_EQ(Selection(), c.selection);
    KtGeMatrix3d remembered;
    unsigned flags = 0;
    ASSERT_EQ(dwg->GetRepeat(remembered, flags), 1);
    // The transform is remembered with kTranCollect added to the caller's flags, so what a repeat
    // reads back is not quite what was passed in.
    EXPECT_EQ(flags, c.flags | kTranCollect);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(), 1);
    // For the copy case this also proves that undo removes the copies, since the drawing must be
    // back to three lines.
    EXPECT_EQ(Drawing(), kLines);
}

// kLines shifted by (5, -2): the second line (2,3)-(4,7) becomes (7,1)-(9,5).
const std::vector<Seg> kMoved{{5, -2, 15, -2}, {7, 1, 9, 5}, {4, -3, 0, 0}};

std::vector<MoveCase> moveCases()
{
    const unsigned move = kTranMove | kTranUndoStep;
    const unsigned copy = kTranCopy | kTranUndoStep;
    const std::vector<Seg> turned{{0, 0, 0, 10}, {-3, 2, -7, 4}, {1, -1, -2, -5}};
    // Scaling by 2 about (1, 1) is x' = 2x - 1 and y' = 2y - 1, so (2, 3) goes to (3, 5) and (10,
    // 0) to (19, -1), while (1, 1) itself would stay put.
    const std::vector<Seg> scaled{{-1, -1, 19, -1}, {3, 5, 7, 13}, {-3, -3, -11, 3}};
    const std::vector<Seg> mirrored{{0, 0, 10, 0}, {2, -3, 4, -7}, {-1, 1, -5, -2}};
    std::vector<Seg> both = kLines;
    // Copies are expected behind the originals in the drawing's list, in the same order as their
    // sources.
    both.insert(both.end(), kMoved.begin(), kMoved.end());
    return {
        {"Move", Rows(1, 0, 5, 0, 1, -2), move, kTranKindMove, kMoved, kMoved},
        {"RotateAQuarterTurn", Rows(0, -1, 0, 1, 0, 0), move, kTranKindRotate, turned, turned},
        {"ScaleTwiceAboutOneOne", Rows(2, 0, -1, 0, 2, -1), move, kTranKindScale, scaled, scaled},
        {"MirrorAboutTheXAxis", Rows(1, 0, 0, 0, -1, 0), move, kTranKindMirror, mirrored, mirrored},
        {"CopyKeepsTheOriginals", Rows(1, 0, 5, 0, 1, -2), copy, kTranKindMove, both, kMoved},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CAD_TranCases, testing::ValuesIn(moveCases()),
    [](const testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_TranTest, ACopyLeavesTheOriginalsUnhighlightedAndHighlightsTheCopies)
{
    // The pointers are kept in a list of their own, because after the copy the selection holds the
    // new entities and the originals could no longer be reached through it.
    const std::vector<KtDbEntity*> originals = sets->GetSet(0)->Entities();
    for (KtDbEntity* e : originals)
        e->SetHighlight(1);
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranCopy | kTranUndoStep, kTranKindMove, 0);
    for (KtDbEntity* e : originals)
        EXPECT_EQ(e->IsHighlighted(), 0u);
    for (KtDbEntity* e : sets->GetSet(0)->Entities())
        EXPECT_NE(e->IsHighlighted(), 0u);
    // Without this count an empty selection would pass the loop above, as it would have nothing to
    // check.
    EXPECT_EQ(sets->GetSet(0)->Entities().size(), 3u);
}

TEST_F(CAD_TranTest, EntitiesThatCannotTakeTheMatrixStaySelectedAndUnchanged)
{
    // An all-zero planar part would collapse each line to a single point. The lines refuse such a
    // matrix, and the refusal must leave both the coordinates and the selection as they were.
    CAD_TranSelectionSet(dwg.get(), Rows(0, 0, 0, 0, 0, 0), kTranMove | kTranUndoStep, kTranKindScale, 0);
    EXPECT_EQ(Drawing(), kLines);
    EXPECT_EQ(Selection(), kLines);
}

TEST_F(CAD_TranTest, TheGripsFollowTheMovedEntitiesWhenAsked)
{
    // The last argument, 1 here and 0 in the other tests, asks for the grips to be rebuilt around
    // the result.
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove | kTranUndoStep, kTranKindMove, 1);
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    // The moved lines span x 0..15 and y -3..5: the box's corners carry handles.
    int corners = 0;
    for (unsigned i = 0; i < grips->GetHandleCount(); ++i) {
        const KtGePoint3d& p = (*grips)[i].point();
        // Handles at other places are ignored. No end point of a moved line lies on a corner of
        // the box, (15, -2) and (0, 0) included, so a count of four can come only from the box's
        // own handles.
        corners += (p.x == 0.0 || p.x == 15.0) && (p.y == -3.0 || p.y == 5.0);
    }
    EXPECT_EQ(corners, 4);
}

// A line that takes no matrix itself: the transform converts it into its
// two halves, each transformed (none when it is told to give nothing).
class SplittingLine : public KtDbLine {
public:
    SplittingLine(const KtGePoint3d& s, const KtGePoint3d& e, bool givesNothing)
        : KtDbLine(s, e), m_givesNothing(givesNothing)
    {
    }
    // Returning 0 refuses the matrix, which sends the transform on to ConvertAndTransform.
    int TransformBy(const KtGeMatrix3d&) override { return 0; }
    // The copy keeps the derived type and the flag. A plain KtDbLine would accept the matrix, and
    // copy mode would then never reach the conversion.
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<SplittingLine>(*this); }
    KtSet* ConvertAndTransform(const KtGeMatrix3d& m) const override
    {
        auto* halves = new KtSet();
        // Nothing to give is reported as an empty set, not as a null pointer.
        if (m_givesNothing)
            return halves;
        const KtGePoint3d mid((startPoint().x + endPoint().x) / 2, (startPoint().y + endPoint().y) / 2, 0);
        // The points are bound by value because they are changed in place; the elements of the
        // braced list are const. For (20,0)-(30,0) the middle is (25,0), and a move by (5,-2)
        // yields (25,-2)-(30,-2) and (30,-2)-(35,-2).
        for (auto [a, b] : {std::pair{startPoint(), mid}, std::pair{mid, endPoint()}}) {
            a.transformBy(m);
            b.transformBy(m);
            halves->Add(new KtDbLine(a, b));
        }
        return halves;
    }

private:
    bool m_givesNothing;
};

struct ConvertCase {
    const char* name;
    unsigned flags;
    bool givesNothing;
    std::vector<Seg> drawing;   // afterwards, in list order
    std::vector<Seg> selection; // afterwards, in any order
    bool sound;
};

class CAD_TranConvert : public CAD_TranTest, public testing::WithParamInterface<ConvertCase> {};

// Adds a splitting line as the fourth selected entity and moves all four. The three plain lines
// take the matrix directly, so each case mixes both ways through the transform in one undo step.
TEST_P(CAD_TranConvert, ConvertedEntitiesReplaceTheirSourceAndOneUndoRestoresIt)
{
    const ConvertCase& c = GetParam();
    auto* split = new SplittingLine(KtGePoint3d(20, 0, 0), KtGePoint3d(30, 0, 0), c.givesNothing);
    split->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(sets->UserAdd(split, false));
    dwg->UndoClear();
    std::vector<Seg> before = kLines;
    before.push_back({20, 0, 30, 0});
    ui.sounds.clear();

    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), c.flags, kTranKindMove, 0);

    EXPECT_EQ(Drawing(), c.drawing);
    const std::vector<Seg> selection = Selection();
    EXPECT_EQ(selection.size(), c.selection.size());
    // The set's order is not part of the contract checked here. The separate size check mainly
    // gives a clearer message when an entity is missing or doubled.
    EXPECT_TRUE(std::is_permutation(selection.begin(), selection.end(), c.selection.begin(), c.selection.end()));
    EXPECT_EQ(!ui.sounds.empty(), c.sound);
    // One step exists even when the conversion gives nothing, because the three plain lines have
    // moved all the same.
    ASSERT_EQ(dwg->Undo(), 1);
    const std::vector<Seg> restored = Drawing();
    // Undo may bring the source back at another place in the list, so its position is left open.
    EXPECT_TRUE(std::is_permutation(restored.begin(), restored.end(), before.begin(), before.end()));
    EXPECT_EQ(restored.size(), before.size());
}

std::vector<ConvertCase> convertCases()
{
    const std::vector<Seg> halves{{25, -2, 30, -2}, {30, -2, 35, -2}};
    std::vector<Seg> moved = kMoved;
    moved.insert(moved.end(), halves.begin(), halves.end());
    std::vector<Seg> copied = kLines;
    copied.push_back({20, 0, 30, 0});
    copied.insert(copied.end(), kMoved.begin(), kMoved.end());
    copied.insert(copied.end(), halves.begin(), halves.end());
    // When the conversion gives nothing, the source stays in the drawing at its old place and
    // unmoved, but drops out of the selection, which then holds just the three moved lines.
    std::vector<Seg> stays = kMoved;
    stays.insert(stays.begin() + 3, {20, 0, 30, 0});
    return {
        {"MoveReplacesTheSource", kTranMove | kTranUndoStep, false, moved, moved, false},
        {"CopyKeepsTheSource", kTranCopy | kTranUndoStep, false, copied, moved, false},
        {"NothingConvertedFailsWithTheSound", kTranMove | kTranUndoStep, true, stays, kMoved, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CAD_TranConvert, testing::ValuesIn(convertCases()),
    [](const testing::TestParamInfo<ConvertCase>& i) { return std::string(i.param.name); });

// The move is remembered before the splitting line joins the selection. The repeat therefore moves
// the plain lines a second time, (5,-2) to (10,-4), but the splitting line for the first time.
// Undoing the repeat must bring back that line and leave the first move standing.
TEST_F(CAD_TranTest, RepeatReplacesAConvertedEntityByItsParts)
{
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove | kTranUndoStep, kTranKindMove, 0);
    auto* split = new SplittingLine(KtGePoint3d(20, 0, 0), KtGePoint3d(30, 0, 0), false);
    split->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(sets->UserAdd(split, false));
    CAD_RepeatTransform(dwg.get(), 0);
    const std::vector<Seg> expected{{10, -4, 20, -4}, {12, -1, 14, 3}, {9, -5, 5, -2}, {25, -2, 30, -2}, {30, -2, 35, -2}};
    EXPECT_EQ(Drawing(), expected);
    const std::vector<Seg> selection = Selection();
    EXPECT_TRUE(std::is_permutation(selection.begin(), selection.end(), expected.begin(), expected.end()));
    EXPECT_EQ(selection.size(), expected.size());
    ASSERT_EQ(dwg->Undo(), 1);
    std::vector<Seg> before = kMoved;
    before.push_back({20, 0, 30, 0});
    const std::vector<Seg> restored = Drawing();
    EXPECT_TRUE(std::is_permutation(restored.begin(), restored.end(), before.begin(), before.end()));
    EXPECT_EQ(restored.size(), before.size());
}

struct RedrawCase {
    const char* name;
    unsigned flags;
    bool autoRedraw;
    int redrawsAll; // how often every view is invalidated
};

class CAD_TranRedraw : public CAD_TranTest, public testing::WithParamInterface<RedrawCase> {};

// The setting is global and is switched off again at the end. The checks in between are EXPECTs,
// which carry on after a failure, so the reset is still reached.
TEST_P(CAD_TranRedraw, InvalidatesTheViewsOnceOrDrawsTheSelection)
{
    const RedrawCase& c = GetParam();
    KtIni::SetBool(kAutoRedraw, c.autoRedraw);
    host.sent.clear();
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), c.flags, kTranKindMove, 0);
    EXPECT_EQ(std::count(host.sent.begin(), host.sent.end(), kCmdRedrawAll), c.redrawsAll);
    EXPECT_EQ(Drawing(), kMoved);
    KtIni::SetBool(kAutoRedraw, false);
}

// Drawing entity by entity sends no redraw command. Either suppressing that drawing or turning on
// automatic redraw leads to exactly one for all views, not one per entity.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_TranRedraw,
    testing::Values(RedrawCase{"EntityByEntity", kTranMove, false, 0},
        RedrawCase{"AsAWhole", kTranMove | kTranNoDraw, false, 1}, RedrawCase{"AutomaticRedraw", kTranMove, true, 1}),
    [](const testing::TestParamInfo<RedrawCase>& i) { return std::string(i.param.name); });

TEST_F(CAD_TranTest, TheUndoStepIsNamedAfterTheTransformCommands)
{
    // The command table's tip text of the transform commands' menu.
    commands.rows[kCmdCommand160].name = "Transform";
    // Both the transform and its repeat must take the step's name from the command table, so the
    // name is checked after each.
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove | kTranUndoStep, kTranKindMove, 0);
    EXPECT_EQ(dwg->UndoName(), "Transform");
    CAD_RepeatTransform(dwg.get(), 0);
    EXPECT_EQ(dwg->UndoName(), "Transform");
}

// Without kTranUndoStep the transform opens no step of its own. Both moves land in the step the
// caller opened, which keeps its name, and a single undo takes back the two together.
TEST_F(CAD_TranTest, WithoutTheUndoFlagTheCallerOwnsTheStep)
{
    dwg->UndoOpen("caller");
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove, kTranKindMove, 0);
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove, kTranKindMove, 0);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->UndoName(), "caller");
    ASSERT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(Drawing(), kLines);
}

// The transform and its repeat are separate steps: the first undo goes from twice moved to once
// moved, the second back to the start.
TEST_F(CAD_TranTest, RepeatAppliesTheTransformOnceMoreAsOneStep)
{
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranMove | kTranUndoStep, kTranKindMove, 0);
    CAD_RepeatTransform(dwg.get(), 0);
    const std::vector<Seg> twice{{10, -4, 20, -4}, {12, -1, 14, 3}, {9, -5, 5, -2}};
    EXPECT_EQ(Drawing(), twice);
    EXPECT_EQ(Selection(), twice);
    ASSERT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(Drawing(), kMoved);
    ASSERT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(Drawing(), kLines);
}

TEST_F(CAD_TranTest, RepeatOfACopyCopiesTheCopies)
{
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 5, 0, 1, -2), kTranCopy | kTranUndoStep, kTranKindMove, 0);
    ui.answer = "2";
    CAD_RepeatTransform(dwg.get(), 1);
    // The first call makes 3 lines into 6. Each of the two passes then copies the three selected
    // lines, giving 9 and then 12. The selection ends on the last copies, shifted three times by
    // (5, -2), so (0, 0) shows up at (15, -6).
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 12u);
    const std::vector<Seg> third{{15, -6, 25, -6}, {17, -3, 19, 1}, {14, -7, 10, -4}};
    EXPECT_EQ(Selection(), third);
    ASSERT_EQ(dwg->Undo(), 1);
    // Both passes form one step, so a single undo drops six lines and leaves the result of the
    // first copy.
    EXPECT_EQ(dwg->GetListMain()->GetCount(), 6u);
}

// The application's side on which Escape is held down.
class EscapeHeld : public KtAppRoadHost {
public:
    bool IsEscapeDown() override { return true; }
};

// The typed count is 3 in both cases. Passes is how many of them are carried out, given the answer
// to the question.
struct EscapeCase {
    const char* name;
    PfMessageAnswer answer; // to the question whether to stop
    int passes;
};

class CAD_RepeatEscape : public CAD_TranTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(CAD_RepeatEscape, AConfirmedEscapeStopsAfterThePassUnderWay)
{
    // A move by 1 in x makes the number of applications readable from the coordinates.
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 1, 0, 1, 0), kTranMove | kTranUndoStep, kTranKindMove, 0);
    KtApp app;
    EscapeHeld escape;
    app.SetRoad(nullptr, &escape);
    // The application and its host are locals of this test, so the previous commands are put back
    // and the host is detached before they go out of scope.
    KtAppCommands* before = KtSetAppCommands(&app);
    // Answers the message box; the next line answers the text input. The two members share a name,
    // hence the qualification.
    ui.PfTestUi::answer = GetParam().answer;
    ui.answer = "3";
    CAD_RepeatTransform(dwg.get(), 1);
    KtSetAppCommands(before);
    app.SetRoad(nullptr, nullptr);
    EXPECT_FALSE(ui.boxes.empty());
    // The pass under way is finished: every line moved as often.
    const double moved = 1.0 + GetParam().passes;
    const std::vector<Seg> expected{{kLines[0].x0 + moved, 0, kLines[0].x1 + moved, 0},
        {kLines[1].x0 + moved, 3, kLines[1].x1 + moved, 7}, {kLines[2].x0 + moved, -1, kLines[2].x1 + moved, 2}};
    EXPECT_EQ(Drawing(), expected);
    EXPECT_EQ(Selection(), expected);
    // A repeat that was stopped early is still one undo step, and undoing it leaves the first move
    // in place.
    ASSERT_EQ(dwg->Undo(), 1);
    const std::vector<Seg> once{{1, 0, 11, 0}, {3, 3, 5, 7}, {0, -1, -4, 2}};
    EXPECT_EQ(Drawing(), once);
}

INSTANTIATE_TEST_SUITE_P(Cases, CAD_RepeatEscape,
    testing::Values(EscapeCase{"Confirmed", PfMessageAnswer::Yes, 1}, EscapeCase{"NotConfirmed", PfMessageAnswer::No, 3}),
    [](const testing::TestParamInfo<EscapeCase>& i) { return std::string(i.param.name); });

struct AskCase {
    const char* name;
    std::string typed;
    int result;
    int passes; // how many times the move is applied again
};

class CAD_RepeatAsk : public CAD_TranTest, public testing::WithParamInterface<AskCase> {};

// The first line starts at x = 0 and has moved by 1 before the repeat, so its x afterwards is 1
// plus the passes: "3" gives 4.
TEST_P(CAD_RepeatAsk, AppliesTheTypedCountOrNothing)
{
    const AskCase& c = GetParam();
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 1, 0, 1, 0), kTranMove | kTranUndoStep, kTranKindMove, 0);
    ui.answer = c.typed;
    ui.result = c.result;
    CAD_RepeatTransform(dwg.get(), 1);
    // Asked exactly once: unusable input ends the command and does not bring the question up
    // again.
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0], "Repeat Transformation|\nNumber of times to repeat transformation:");
    ASSERT_FALSE(Drawing().empty());
    EXPECT_EQ(Drawing()[0].x0, 1.0 + c.passes);
    // A repeat that applies nothing must not leave an empty step behind the first one.
    EXPECT_EQ(dwg->UndoIsValid(), c.passes > 0 ? 2 : 1);
}

// The cancelled case types a valid "3", so nothing but the result can stop it. In the last case
// the literal is split because a hexadecimal escape would otherwise take the 3 as one more digit.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_RepeatAsk,
    testing::Values(AskCase{"Three", "3", 1, 3}, AskCase{"FractionCutsTowardsZero", "2.9", 1, 2},
        AskCase{"Zero", "0", 1, 0}, AskCase{"Empty", "", 1, 0}, AskCase{"Word", "abc", 1, 0},
        AskCase{"Negative", "-3", 1, 0}, AskCase{"TooLarge", "1e300", 1, 0}, AskCase{"NotANumber", "NaN", 1, 0},
        AskCase{"Cancelled", "3", 2, 0}, AskCase{"TenThousandCharacters", std::string(10000, '7'), 1, 0},
        AskCase{"NotUtf8", "\xff\xfe" "3", 1, 0}),
    [](const testing::TestParamInfo<AskCase>& i) { return std::string(i.param.name); });

struct CountCase {
    const char* name;
    std::string text;
    int count;
};

// Numbers are read under the fixture's number settings.
class CAD_RepeatCount : public CAD_TranTest, public testing::WithParamInterface<CountCase> {};

// Tests the parser apart from the command. Zero stands for every rejected text, so the caller
// needs a single check before it starts.
TEST_P(CAD_RepeatCount, ReadsAWholeCountOrNone)
{
    EXPECT_EQ(CAD_RepeatTransformCount(GetParam().text.c_str()), GetParam().count);
}

// Fractions are cut, so 2.9 reads as 2. A number beyond the range of int is rejected rather than
// clamped: 2147483647 is accepted, and one more gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_RepeatCount,
    testing::Values(CountCase{"One", "1", 1}, CountCase{"Fraction", "2.9", 2}, CountCase{"Empty", "", 0},
        CountCase{"Word", "abc", 0}, CountCase{"Negative", "-3", 0}, CountCase{"Huge", "1e300", 0},
        CountCase{"NaN", "NaN", 0}, CountCase{"LargestInt", "2147483647", INT_MAX},
        CountCase{"PastTheLargestInt", "2147483648", 0}, CountCase{"TenThousandDigits", std::string(10000, '7'), 0},
        CountCase{"NotUtf8", "\xff\xfe" "3", 0}),
    [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.name); });

// First the lines are selected but no transform is remembered; then a transform is remembered but
// the selection is empty. In the second half the repeat is told to ask, yet must give up before
// the question appears, and the one undo step is that of the first transform.
TEST_F(CAD_TranTest, NothingIsRepeatedWithoutASelectionOrARememberedTransform)
{
    CAD_RepeatTransform(dwg.get(), 0);
    EXPECT_EQ(Drawing(), kLines);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    CAD_TranSelectionSet(dwg.get(), Rows(1, 0, 1, 0, 1, 0), kTranMove | kTranUndoStep, kTranKindMove, 0);
    sets->UserClear(true, false);
    CAD_RepeatTransform(dwg.get(), 1);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// Expected sizes after scaling by sx and sy. The field resized is 1 when each text and marker took
// the factors and 0 when at least one refused.
struct SizeCase {
    const char* name;
    double sx, sy;
    int resized;
    double height;      // of the text's fragments afterwards
    double widthFactor; // of the text afterwards
    double markerX, markerY;
    std::size_t selected; // what stays selected: the failed leave the selection
};

class CAD_TranScaleSizesCases : public CAD_TranTest, public testing::WithParamInterface<SizeCase> {};

// The text's height is multiplied by sy and its width factor by sx / sy; the marker's factors are
// multiplied by sx and sy directly. With sx = 1 and sy = 2 the text goes from height 2 to 4 and
// width factor 1 to 0.5, and the marker from (1.5, 0.5) to (1.5, 1).
TEST_P(CAD_TranScaleSizesCases, ResizesTextsAndMarkersOrLeavesThem)
{
    const SizeCase& c = GetParam();
    auto* text = new KtDbText();
    KtTextFragment format;
    format.SetHeight(2.0);
    text->SetTextString("Bed", format);
    text->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtGeMarker record;
    record.SetScaleFactors(1.5, 0.5, 1.0);
    KtDbEntity* marker = nullptr;
    KtDwgAddDrawing adder(*dwg);
    ASSERT_EQ(CAD_EntAddMarker(&adder, &record, nullptr, nullptr, &marker), KT_STATUS_OK);
    // Fetched before the selection is cleared, as the set no longer holds it afterwards.
    KtDbEntity* line = sets->GetSet(0)->Entities()[0];
    sets->UserClear(true, false);
    ASSERT_TRUE(sets->UserAdd(text, false));
    ASSERT_TRUE(sets->UserAdd(marker, false));
    ASSERT_TRUE(sets->UserAdd(line, false));
    // This kind of transform takes its factors from the drawing, which is why the matrix passed
    // below is just the identity.
    dwg->SetTranScaleX(c.sx);
    dwg->SetTranScaleY(c.sy);
    ui.sounds.clear();

    CAD_TranSelectionSet(dwg.get(), KtGeMatrix3d(), kTranMove | kTranUndoStep, kTranKindScaleSizes, 0);

    EXPECT_EQ(text->fragments()[0].Height(), c.height);
    EXPECT_EQ(text->WidthFactor(), c.widthFactor);
    KtGeMarker after;
    ASSERT_EQ(CAD_EntGetMarker(nullptr, marker, &after), KT_STATUS_OK);
    EXPECT_EQ(after.ScaleFactors().sx, c.markerX);
    EXPECT_EQ(after.ScaleFactors().sy, c.markerY);
    // A line has no size of this kind. It must be left unchanged, stay selected and not count as a
    // failure.
    EXPECT_EQ(SegOf(line), kLines[0]);
    const std::vector<KtDbEntity*> selected = sets->GetSet(0)->Entities();
    EXPECT_EQ(selected.size(), c.selected);
    EXPECT_NE(std::find(selected.begin(), selected.end(), line), selected.end());
    EXPECT_EQ(ui.sounds.empty(), c.resized == 1);
}

// With sy = 1e308 the text's height would be 2e308, past the largest double, so it is refused and
// leaves the selection. The marker's 0.5 * 1e308 = 5e307 still fits, so marker and line remain:
// two selected.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_TranScaleSizesCases,
    testing::Values(SizeCase{"WidthDoubles", 2, 1, 1, 2, 2, 3, 0.5, 3}, SizeCase{"HeightDoubles", 1, 2, 1, 4, 0.5, 1.5, 1, 3},
        SizeCase{"ZeroHeightFactor", 2, 0, 0, 2, 1, 1.5, 0.5, 1}, SizeCase{"NaNHeightFactor", 2, kNaN, 0, 2, 1, 1.5, 0.5, 1},
        SizeCase{"NaNWidthFactor", kNaN, 1, 0, 2, 1, 1.5, 0.5, 1}, SizeCase{"ZeroWidthFactor", 0, 1, 0, 2, 1, 1.5, 0.5, 1},
        // The marker's size still fits; the text's would not.
        SizeCase{"OverflowingHeight", 1, 1e308, 0, 2, 1, 1.5, 5e307, 2}),
    [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

// The original must keep width factor 1 and height 2, while the selected copy gets 2 / 1 = 2 and 2
// * 1 = 2.
TEST_F(CAD_TranTest, ScaleSizesInCopyModeAddsAResizedCopyAndOneUndoTakesItAway)
{
    auto* text = new KtDbText();
    KtTextFragment format;
    format.SetHeight(2.0);
    text->SetTextString("Bed", format);
    text->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    sets->UserClear(true, false);
    ASSERT_TRUE(sets->UserAdd(text, false));
    dwg->UndoClear();
    // Taken after the text is added, so the copy accounts for exactly one more entity and undo
    // must return to this number.
    const uint32_t count = dwg->GetListMain()->GetCount();
    dwg->SetTranScaleX(2);
    dwg->SetTranScaleY(1);

    CAD_TranSelectionSet(dwg.get(), KtGeMatrix3d(), kTranCopy | kTranUndoStep, kTranKindScaleSizes, 0);

    EXPECT_EQ(text->WidthFactor(), 1.0);
    EXPECT_EQ(text->fragments()[0].Height(), 2.0);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), count + 1);
    const std::vector<KtDbEntity*> selected = sets->GetSet(0)->Entities();
    ASSERT_EQ(selected.size(), 1u);
    auto* copy = dynamic_cast<KtDbText*>(selected[0]);
    ASSERT_NE(copy, nullptr);
    // Guards against a resize in place, where the selection would still hold the original.
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->WidthFactor(), 2.0);
    EXPECT_EQ(copy->fragments()[0].Height(), 2.0);
    ASSERT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(dwg->GetListMain()->GetCount(), count);
}

} // namespace
