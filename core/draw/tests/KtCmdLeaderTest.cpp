// The leader: where its landing and text go for each direction of its last
// segment, the arrowhead, the proposed symbol name, what a cancelled, empty
// or editor answer leaves, texts that are long or odd, an invalid polyline,
// and that the whole leader is one undo step, also when Escape ends it.
#include "core/draw/KtCmd_DimensionLeader.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextEditor.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Msg.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The one-line input box, answered as the test says.
class LeaderUi : public PfTestUi {
public:
    // Keeps a copy of the request before the typed text overwrites it, so asked[i].text is what
    // the command proposed and not what the box answered. The tests on the proposed symbol name
    // depend on that order.
    int InputText(PfInputRequest& request) override
    {
        asked.push_back(request);
        request.text = typed;
        return button;
    }
    std::vector<PfInputRequest> asked;
    std::string typed = "Oak";
    int button = 1;
};

// Fixture for the leader command. A test sets up the drawing and the answers in ui, runs the
// command with Leader() and Draw(), and then reads the result back with Found(), Members() and
// PolyOf().
class KtCmdLeaderTest : public KtDrawTest {
protected:
    // The base runs first because the lines after it write to dwg. The sizes differ from one
    // another, so a result built with the wrong setting shows up as a wrong number.
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UseGrid(-1);
        KtIni::SetBool(kLeaderDimArrowhead, true);
        dwg->SetDimLeaderLength(2);
        dwg->SetDimBreakLength(0.5);
        dwg->SetDimTerminatorSize(0.25);
        dwg->SetLeaderTextHeight(0.3);
        dwg->SetLeaderMarker(12);
        dwg->SetTextAspect(0.8);
    }
    // The arrowhead switch lives in KtIni and not in the drawing, so a test that turned it off
    // would change the tests after it. It is put back to the same value SetUp gives it.
    void TearDown() override
    {
        KtIni::SetBool(kLeaderDimArrowhead, true);
        KtDrawTest::TearDown();
    }
    // 265 is the number the dimension bar and the last dimension method are expected to hold once
    // the command has begun.
    std::unique_ptr<KtCmd_DimensionLeader> Leader() { return Begin<KtCmd_DimensionLeader>(265); }
    // Clicks the points, then the right button finishes the leader.
    void Draw(KtCmd_DimensionLeader& cmd, const std::vector<KtGePoint3d>& points)
    {
        for (const KtGePoint3d& p : points)
            MoveAndClick(cmd, p.x, p.y);
        // The right button comes up on the last clicked point. The vector must hold at least one
        // point, since back() on an empty one is undefined.
        KtEvent up = Click(points.back().x, points.back().y);
        cmd.RBUp(&up);
    }
    struct Made {
        KtDbGroup* group = nullptr;
        KtDbText* text = nullptr;
        size_t count = 0;
    };
    // Scans the top-level entities of the drawing. A pointer stays null when there is no such
    // entity and holds the last one when there are several, so tests check count as well; a full
    // leader gives 2, the group and its text.
    Made Found() const
    {
        Made made;
        for (KtDbEntity* e : Entities()) {
            ++made.count;
            if (auto* g = dynamic_cast<KtDbGroup*>(e))
                made.group = g;
            if (auto* t = dynamic_cast<KtDbText*>(e))
                made.text = t;
        }
        return made;
    }
    // Copies the pointers in list order. The arrowhead test relies on that order: marker first,
    // polyline second.
    static std::vector<KtDbEntity*> Members(KtDbGroup& group)
    {
        std::vector<KtDbEntity*> out;
        for (KtDbEntity* e : group.GetEntList()->Entities())
            out.push_back(e);
        return out;
    }
    // Returns the first polyline in the group, or null when it has none, so callers can ask for it
    // without knowing whether an arrowhead stands before it.
    static KtDbPoly* PolyOf(KtDbGroup& group)
    {
        for (KtDbEntity* e : Members(group))
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                return p;
        return nullptr;
    }
    LeaderUi ui;
};

struct LandingCase {
    const char* name;
    // In the table, 1 adds a horizontal landing to the clicked points, while 0 adds no point and
    // lets the text follow the last segment.
    int direction;             // DimTextDirection
    std::vector<KtGePoint3d> points;
    // With direction 1 one more point is expected. A last segment from (10,0) to (0,5) runs left,
    // so the landing of 2 ends at (-2,5). A vertical last segment has no side of its own and its
    // landing goes right, from (0,0) to (2,0).
    std::vector<KtGePoint3d> polyline; // with the landing
    // The text stands the gap of 0.5 beyond the end of the polyline: a landing that ends at x = -2
    // puts it at -2.5. Without a landing the gap runs along the segment, so at 45 degrees from
    // (3,3) both coordinates grow by 0.5 * sqrt(0.5), about 0.354.
    KtGePoint3d textAt;
    // 5 in the cases whose last segment runs to the left, 3 in the others, the vertical one
    // included.
    int alignment;
    // Radians. A segment that runs left is turned by half a circle so that the text is not upside
    // down: 180 degrees gives 0, and 135 degrees gives 135 - 180 = -45.
    double rotation;
};

// Landing 2, gap 0.5; the texts' positions worked out by hand.
const LandingCase kLandings[] = {
    {"HorizontalPointingLeft", 1, {{10, 0, 0}, {0, 5, 0}}, {{10, 0, 0}, {0, 5, 0}, {-2, 5, 0}}, {-2.5, 5, 0}, 5, 0},
    {"HorizontalPointingRight", 1, {{0, 0, 0}, {10, 5, 0}}, {{0, 0, 0}, {10, 5, 0}, {12, 5, 0}}, {12.5, 5, 0}, 3, 0},
    {"HorizontalStraightDown", 1, {{0, 10, 0}, {0, 0, 0}}, {{0, 10, 0}, {0, 0, 0}, {2, 0, 0}}, {2.5, 0, 0}, 3, 0},
    {"AlongAt180Degrees", 0, {{10, 0, 0}, {0, 0, 0}}, {{10, 0, 0}, {0, 0, 0}}, {-0.5, 0, 0}, 5, 0},
    {"AlongAt45Degrees", 0, {{0, 0, 0}, {3, 3, 0}}, {{0, 0, 0}, {3, 3, 0}},
        {3 + 0.5 * std::sqrt(0.5), 3 + 0.5 * std::sqrt(0.5), 0}, 3, kPi / 4},
    {"AlongAt135DegreesReadsLeftToRight", 0, {{5, 0, 0}, {2, 3, 0}}, {{5, 0, 0}, {2, 3, 0}},
        {2 - 0.5 * std::sqrt(0.5), 3 + 0.5 * std::sqrt(0.5), 0}, 5, 3 * kPi / 4 - kPi},
    {"ThreePointsTheLastSegmentDecides", 1, {{0, 0, 0}, {10, 0, 0}, {4, 6, 0}},
        {{0, 0, 0}, {10, 0, 0}, {4, 6, 0}, {2, 6, 0}}, {1.5, 6, 0}, 5, 0},
};

class KtCmdLeaderLandingTest : public KtCmdLeaderTest, public testing::WithParamInterface<LandingCase> {};

TEST_P(KtCmdLeaderLandingTest, LandingAndTextFollowTheLastSegment)
{
    const LandingCase& c = GetParam();
    dwg->SetDimTextDirection(c.direction);
    auto cmd = Leader();
    Draw(*cmd, c.points);
    const Made made = Found();
    // Two top-level entities, because the polyline and the arrowhead are inside the group and are
    // not counted here.
    ASSERT_EQ(made.count, 2u);
    ASSERT_NE(made.group, nullptr);
    ASSERT_NE(made.text, nullptr);
    KtDbPoly* poly = PolyOf(*made.group);
    ASSERT_NE(poly, nullptr);
    const KtPolyRecordRead read = ReadPolyRecord(*poly);
    ASSERT_TRUE(read.read);
    // The sizes must agree before the loop, which indexes the points read with the expected count.
    ASSERT_EQ(read.count, c.polyline.size());
    for (size_t i = 0; i < c.polyline.size(); ++i) {
        EXPECT_NEAR(read.points[i].x, c.polyline[i].x, 1e-9) << i;
        EXPECT_NEAR(read.points[i].y, c.polyline[i].y, 1e-9) << i;
    }
    EXPECT_NEAR(made.text->position().x, c.textAt.x, 1e-9);
    EXPECT_NEAR(made.text->position().y, c.textAt.y, 1e-9);
    EXPECT_EQ(made.text->alignment(), c.alignment);
    EXPECT_NEAR(made.text->rotation().operator double(), c.rotation, 1e-9);
    EXPECT_EQ(made.text->textString(), "Oak");
    // The text is the drawing's, not the group's.
    EXPECT_EQ(made.text->GetList(), dwg->GetListMain());
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, KtCmdLeaderLandingTest, testing::ValuesIn(kLandings),
    [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST_F(KtCmdLeaderTest, TheArrowheadSitsOnTheFirstPointAlongTheFirstSegment)
{
    dwg->SetDimTextDirection(0);
    auto cmd = Leader();
    // The first segment goes straight up and the second to the right. An arrowhead turned by the
    // wrong segment would have rotation 0 instead of pi / 2.
    Draw(*cmd, {{1, 1, 0}, {1, 6, 0}, {8, 6, 0}});
    const Made made = Found();
    ASSERT_NE(made.group, nullptr);
    const std::vector<KtDbEntity*> members = Members(*made.group);
    ASSERT_EQ(members.size(), 2u);
    auto* arrow = dynamic_cast<KtDbMarker*>(members[0]);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->MarkerType(), 12);
    EXPECT_DOUBLE_EQ(arrow->position().x, 1);
    EXPECT_DOUBLE_EQ(arrow->position().y, 1);
    EXPECT_NEAR(arrow->rotation().operator double(), kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arrow->size().width, 0.25);
    EXPECT_DOUBLE_EQ(arrow->size().height, 0.25);
    EXPECT_NE(dynamic_cast<KtDbPoly*>(members[1]), nullptr);
    // The text takes the leader's height, the dimension font, the aspect.
    ASSERT_NE(made.text, nullptr);
    ASSERT_EQ(made.text->fragments().GetSize(), 1);
    EXPECT_DOUBLE_EQ(made.text->fragments()[0].Height(), 0.3);
    EXPECT_DOUBLE_EQ(made.text->widthFactor(), 0.8);
}

TEST_F(KtCmdLeaderTest, WithoutTheArrowheadSettingTheGroupHoldsOnlyThePolyline)
{
    KtIni::SetBool(kLeaderDimArrowhead, false);
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    const Made made = Found();
    ASSERT_NE(made.group, nullptr);
    const std::vector<KtDbEntity*> members = Members(*made.group);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_NE(dynamic_cast<KtDbPoly*>(members[0]), nullptr);
}

TEST_F(KtCmdLeaderTest, TheInputBoxIsAskedWithTheLeadersCaptionAndPrompt)
{
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].title, "Leader Dimension Text");
    EXPECT_EQ(ui.asked[0].prompt, "\nEnter Text (Alt+E for editor):");
    // The first point lies on no symbol in this drawing, so the box opens empty.
    EXPECT_TRUE(ui.asked[0].text.empty());
    EXPECT_EQ(ui.asked[0].maxChars, 255);
}

TEST_F(KtCmdLeaderTest, CancelOrAnEmptyTextAddsNothingAndClearsThePoints)
{
    struct Case {
        // 2 cancels whatever was typed, "Oak" included, whereas 1 accepts but is treated as a
        // cancel when the text is empty.
        int button;
        const char* typed;
    } cases[] = {{2, "Oak"}, {1, ""}, {2, ""}};
    for (const Case& c : cases) {
        // A new drawing per case, so entities or undo steps left by one case cannot hide or cause
        // a failure in the next.
        ASSERT_TRUE(FreshDrawing());
        ui.button = c.button;
        ui.typed = c.typed;
        auto cmd = Leader();
        Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
        EXPECT_TRUE(Entities().empty()) << c.button << " '" << c.typed << "'";
        EXPECT_EQ(cmd->GetPoly().m_count, 0u);
        // Dropping the leader must not leave an empty undo step behind.
        EXPECT_EQ(dwg->UndoIsValid(), 0);
    }
}

TEST_F(KtCmdLeaderTest, AnAnswerOf8KeepsTheLeaderWithoutText)
{
    // The text is empty here too, yet the leader stays. This is what sets answer 8 apart from
    // answer 1, which drops the leader when the text is empty.
    ui.button = 8;
    ui.typed = "";
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    const Made made = Found();
    EXPECT_EQ(made.count, 1u);
    EXPECT_NE(made.group, nullptr);
    EXPECT_EQ(made.text, nullptr);
}

TEST_F(KtCmdLeaderTest, TheEditorRequestSaysItIsNotBuiltAndDropsTheLeader)
{
    // No text editor has been set in this test, so the request ends in a message box and the
    // clicked points are discarded with it.
    ui.button = kMsgInputEditorId;
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    EXPECT_TRUE(Entities().empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("not built yet"), std::string::npos) << ui.boxes[0].text;
}

// The text editor's window as the programs install it: it sees the typed
// text in the leader's format and gives back two lines.
struct LeaderEditor {
    // The members are static because the editor is installed as a plain function pointer, which
    // cannot carry an object. Run() leaves its findings here for the test to read afterwards.
    static inline int answer = 1;
    static inline int flags = -1;
    static inline std::string seen;
    static inline double height = 0.0;
    static int Run(KtTextEditorRequest& request)
    {
        flags = request.flags;
        // Read before RemoveAll() below, which would leave nothing of the typed text to look at.
        seen = request.runs->GetText();
        height = request.defaultRun ? request.defaultRun->Height() : 0.0;
        // Both lines start as copies of the default run, so they keep its height and font and
        // differ in their text and flags.
        KtTextFragment a(*request.defaultRun), b(*request.defaultRun);
        a.SetText("Bench");
        // The line end flag on the first run is what appears as "\r\n" between "Bench" and "oak"
        // in the label's text string.
        a.SetFlags(KtTextFragment::kLineEnd | KtTextFragment::kBold);
        b.SetText("oak");
        request.runs->RemoveAll();
        request.runs->Add(a);
        request.runs->Add(b);
        request.tabWidth = 3.0;
        return answer;
    }
};

TEST_F(KtCmdLeaderTest, TheEditorRequestOpensTheTextEditorAndTheLabelTakesItsText)
{
    KtSetTextEditor(&LeaderEditor::Run);
    ui.button = kMsgInputEditorId;
    ui.typed = "seat";
    // Differs from the 0.3 of SetUp, so the height the editor sees must come from the drawing's
    // current setting.
    dwg->SetLeaderTextHeight(0.75);
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    // Taken out before the checks: a failing ASSERT returns from the test at once and would
    // otherwise leave the editor installed for later tests.
    KtSetTextEditor(nullptr);
    EXPECT_EQ(LeaderEditor::seen, "seat");
    EXPECT_EQ(LeaderEditor::flags, kTextEditorNoInplace);
    EXPECT_DOUBLE_EQ(LeaderEditor::height, 0.75);
    const Made made = Found();
    ASSERT_NE(made.text, nullptr);
    EXPECT_EQ(made.text->textString(), "Bench\r\noak");
    // The tab width the editor wrote into its request has to reach the drawing.
    EXPECT_DOUBLE_EQ(dwg->TabWidth(), 3.0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(KtCmdLeaderTest, TheWholeLeaderIsOneUndoStep)
{
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}, {9, 5, 0}});
    ASSERT_EQ(Found().count, 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // One undo has to remove the group and the text together, and the single redo below has to
    // bring both back.
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
    dwg->Redo(true);
    EXPECT_EQ(Found().count, 2u);
}

TEST_F(KtCmdLeaderTest, EscapeFinishesTheLeaderAsOneUndoStep)
{
    auto cmd = Leader();
    MoveAndClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 4, 4);
    // No right click came before, so End() itself has to ask for the text and build the leader.
    // The box gives its default answer, "Oak" with button 1, hence the text among the results.
    cmd->End(0, 0);
    const Made made = Found();
    EXPECT_EQ(made.count, 2u);
    EXPECT_NE(made.group, nullptr);
    EXPECT_NE(made.text, nullptr);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdLeaderTest, AnInvalidPolylineAddsNoGroup)
{
    // Without a landing the polyline is just the two clicked points. A landing would add a third,
    // different point, and the polyline would no longer consist of equal points alone.
    dwg->SetDimTextDirection(0);
    auto cmd = Leader();
    MoveAndClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 4, 4);
    // Two equal points: the polyline is not valid.
    KtGePoly& poly = cmd->RubberbandGeometry().poly;
    poly.m_points[1] = poly.m_points[0];
    // Called directly, so that the null result can be seen as well as the empty drawing and the
    // missing undo step.
    EXPECT_EQ(cmd->AddEntity(nullptr, 0), nullptr);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    cmd->End(0, 0);
}

TEST_F(KtCmdLeaderTest, ALandingLengthThatIsNoNumberAddsNothing)
{
    // The landing length matters with direction 1, where it sets the added point, so that
    // direction is needed for the NaN to reach the geometry.
    dwg->SetDimTextDirection(1);
    dwg->SetDimLeaderLength(std::nan(""));
    auto cmd = Leader();
    Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdLeaderTest, OddTextsAreKeptAsTypedAndLongOnesCutTo255Characters)
{
    struct Case {
        // Percent signs and control characters must come through unchanged. In the third case the
        // literal is split before "c" because c is a hex digit and would otherwise be read as part
        // of the \x1f escape.
        std::string typed, kept;
    } cases[] = {
        {std::string(10000, 'x'), std::string(255, 'x')},
        {"%s%n%d", "%s%n%d"},
        {"a\tb\x01\x1f" "c", "a\tb\x01\x1f" "c"},
        // 300 two-byte characters: cut at a character boundary.
        {[] {
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
            [] {
                std::string s;
                // The limit of 255 counts bytes. 300 characters of two bytes are 600 bytes; 127 of
                // them take 254, and a 128th would be split by the cut, so it is dropped whole.
                for (int i = 0; i < 127; ++i)
                    s += "\xC3\xA9";
                return s;
            }()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FreshDrawing());
        ui.typed = c.typed;
        auto cmd = Leader();
        Draw(*cmd, {{0, 0, 0}, {5, 5, 0}});
        const Made made = Found();
        ASSERT_NE(made.text, nullptr) << c.typed.substr(0, 20);
        EXPECT_EQ(made.text->textString(), c.kept) << c.typed.substr(0, 20);
    }
}

TEST_F(KtCmdLeaderTest, AFirstPointOnASymbolProposesItsName)
{
    // The view shows world 0..100 on 100 x 100 pixels, y up.
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    auto* symbol = new KtDbSymbol;
    symbol->SetName("Birch");
    symbol->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // The line runs through the symbol's origin, so an insert at (50,50) has geometry exactly
    // where the first click lands.
    symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-10, 0, 0), KtGePoint3d(10, 0, 0)), true);
    KtDwgAddDrawing add(*dwg);
    KtGeInsert record;
    record.m_name = "Birch";
    record.SetPosition(KtGePoint3d(50, 50, 0));
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &made), KT_STATUS_OK);
    // Forgets the steps of the preparation, so that the undo list starts empty for the command.
    dwg->UndoClear();

    auto cmd = Leader();
    CPoint device;
    // The symbol is looked up from the pixel position, so the world point is mapped through the
    // view and put into the event as its mouse position.
    ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d(50, 50, 0), device, 0));
    KtEvent first = Click(50, 50);
    first.SetMouse(device.x, device.y, 0);
    cmd->Move(&first);
    cmd->LBUp(&first);
    EXPECT_EQ(cmd->StartPoint(), device);
    EXPECT_EQ(cmd->InitialTextFromStartPoint(&first), "Birch");
    // The box overwrites the proposal with this text, so typing the same name stands for a user
    // who accepts it.
    ui.typed = "Birch";
    MoveAndClick(*cmd, 80, 80);
    KtEvent up = Click(80, 80);
    cmd->RBUp(&up);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].text, "Birch");
    // Off the symbol nothing is proposed.
    KtEvent away = Click(10, 90);
    CPoint off;
    ASSERT_TRUE(view->MapXYZ_WCtoDC(AcGePoint3d(10, 90, 0), off, 0));
    away.SetMouse(off.x, off.y, 0);
    // A second command, because the proposal depends on the first point a command was given.
    auto other = Leader();
    other->Move(&away);
    other->LBUp(&away);
    EXPECT_EQ(other->InitialTextFromStartPoint(&away), "");
}

TEST_F(KtCmdLeaderTest, InitShowsTheDimensionBarAndRemembersTheMethod)
{
    // A value other than 265, so that finding 265 afterwards proves the command wrote it. The
    // method is kept outside the command, hence the reset at the end of the test.
    CAD_SetLastDimensionMethod(256);
    auto cmd = Leader();
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), 265);
    EXPECT_EQ(bar.controls, (std::vector<int>{2345, 2348}));
    EXPECT_EQ(CAD_GetLastDimensionMethod(), 265);
    EXPECT_EQ(cmd->GetPrompt(), 50031u);
    CAD_SetLastDimensionMethod(256);
}

} // namespace
