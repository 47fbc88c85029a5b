// The line tool's edit-bar controls on the line the bar edits: start, end,
// length and direction typed in, each one bracketed change, the running
// command told the new end, refused values leaving the line; and the
// LineAngle control of the line-at-an-angle command.
#include "core/draw/KtCtl_Line.h"

#include <cmath>
#include <limits>

#include "core/draw/KtCmd_Line.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The edit bar of one entity, counting the transactions around changes.
class KtLineEditBar : public KtControlBarFace {
public:
    // GetCommand is not overridden, so the controls see the base class's answer and have just the
    // entity to go by.
    KtDbEntity* GetEntity() const override { return entity; }
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    KtDbEntity* entity = nullptr;
    int begins = 0;
    int endings = 0;
};

// A running command that records the points the controls hand it.
class KtToldCmd : public KtCmd {
public:
    // Point and control id are kept together, so a test can check where the end went, which
    // control reported it, and that it was reported once.
    void SaveXYZChanged(const KtGePoint3d& point, int id) override { told.push_back({point, id}); }
    std::vector<std::pair<KtGePoint3d, int>> told;
};

class KtActiveHost : public KtCmdTestHost {
public:
    // Tests change active to choose which command the controls report to. The pointer is not
    // owned, so the command must live as long as it is set here.
    KtCmd* ActiveCommand() override { return active; }
    KtCmd* active = nullptr;
};

class KtCtlLineTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        active.drawing = dwg.get();
        active.activeView = view.get();
        active.active = &command;
        // The call hands back the host that was installed before. It is kept for TearDown, since
        // this host is a member of the fixture and must not stay installed after the fixture is
        // gone.
        m_before = KtSetCmdHost(&active);
        KtDwgAddDrawing add(*dwg);
        // The offsets are 3 and 4, so the length is exactly 5 and the expected results below can
        // be worked out by hand.
        AcGeLineSeg3d seg(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 5, 0));
        KtDbEntity* out = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        line = dynamic_cast<KtDbLine*>(out);
        ASSERT_NE(line, nullptr);
        editBar.entity = line;
    }
    void TearDown() override
    {
        // The old host goes back before the base class takes down its own part, the reverse of the
        // order in SetUp.
        KtSetCmdHost(m_before);
        KtDrawTest::TearDown();
    }
    // Controls are built directly here, without a lookup by id; the tests with a control column go
    // through KtLineControlObject instead.
    template <class C> std::unique_ptr<C> Make()
    {
        auto control = std::make_unique<C>();
        control->SetBar(&editBar);
        EXPECT_TRUE(control->Init());
        return control;
    }
    // Compares x and y of both ends; z is not looked at.
    void ExpectLine(double sx, double sy, double ex, double ey)
    {
        EXPECT_NEAR(line->startPoint().x, sx, 1e-9);
        EXPECT_NEAR(line->startPoint().y, sy, 1e-9);
        EXPECT_NEAR(line->endPoint().x, ex, 1e-9);
        EXPECT_NEAR(line->endPoint().y, ey, 1e-9);
    }

    KtActiveHost active;
    KtToldCmd command;
    KtLineEditBar editBar;
    KtDbLine* line = nullptr;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCtlLineTest, FieldsAreMadeAsTheToolLists)
{
    struct Case {
        KtCtlData* control;
        uint32_t style;
        int count; // of numbers in the field
        int32_t format, icon;
    };
    KtCtl_LineStart start;
    KtCtl_LineEnd end;
    KtCtl_LineLength length;
    KtCtl_LineAngle angle;
    KtCtl_LineLineAngle lineAngle;
    // The table holds plain pointers to the controls above, which outlive it.
    const Case cases[] = {
        {&start, 0x2802, 2, 0x20508, 3204},
        {&end, 0x2802, 2, 0x20508, 3205},
        {&length, 0x2802, 1, 0x4020103, 3206},
        {&angle, 0x2802, 1, 0x30103, 3207},
        {&lineAngle, 0x2800, 1, 0x4030103, 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->GetControlId());
        // No bar has been set, so Init has to work without one.
        ASSERT_TRUE(c.control->Init());
        // The listed bits must be set, and further bits may be. The 0x2800 of the last row
        // therefore does not say that bit 0x2 is clear.
        EXPECT_EQ(c.control->GetField().style & c.style, c.style);
        EXPECT_EQ(c.control->GetField().count, c.count);
        EXPECT_EQ(c.control->GetField().numberType, c.format);
        EXPECT_EQ(c.control->GetIcon(), c.icon);
    }
    // The angle control starts on the drawing's LineAngle, a quarter of pi.
    EXPECT_NEAR(lineAngle.GetField().values[0], M_PI / 4, 1e-12);
}

TEST_F(KtCtlLineTest, TypedValuesChangeTheLine)
{
    // The length row scales the direction (3/5, 4/5) by 10, which moves the end to (1 + 6, 1 + 8)
    // = (7, 9). The angle row keeps length 5 and turns it straight up, to (1, 1 + 5) = (1, 6). In
    // both, the start stays where it is.
    struct Case {
        const char* name;
        int control;
        double value;
        KtGePoint3d point;
        double sx, sy, ex, ey;
    } cases[] = {
        {"start", KtCtl_LineStart::kId, 0, {0, 1, 0}, 0, 1, 4, 5},
        {"end", KtCtl_LineEnd::kId, 0, {7, 9, 0}, 1, 1, 7, 9},
        {"length 10 along (3, 4) / 5", KtCtl_LineLength::kId, 10, {}, 1, 1, 7, 9},
        {"angle 90 degrees, length 5 kept", KtCtl_LineAngle::kId, M_PI / 2, {}, 1, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change the same line, so it is put back before each one, and the counters and told
        // points with it.
        line->setStartPoint(KtGePoint3d(1, 1, 0));
        line->setEndPoint(KtGePoint3d(4, 5, 0));
        editBar.begins = editBar.endings = 0;
        command.told.clear();
        // The object returned is owned from here on. The static_cast is not checked, so an id
        // added to the table must belong to a control derived from KtCtlData.
        std::unique_ptr<KtCtlData> control(static_cast<KtCtlData*>(KtLineControlObject(c.control)));
        ASSERT_NE(control, nullptr);
        control->SetBar(&editBar);
        ASSERT_TRUE(control->Init());
        // Points and single numbers enter by different calls; the row's other value is unused.
        if (c.control == KtCtl_LineStart::kId || c.control == KtCtl_LineEnd::kId)
            control->ApplyXYZ(0, c.point);
        else
            control->ApplyNumber(0, c.value);
        ExpectLine(c.sx, c.sy, c.ex, c.ey);
        EXPECT_EQ(editBar.begins, 1);
        EXPECT_EQ(editBar.endings, 1);
        ASSERT_EQ(command.told.size(), 1u);
        // The command is told the line's end whichever control was used. For a new start that is
        // the unmoved end (4, 5), sent with the start control's id.
        EXPECT_NEAR(command.told[0].first.x, c.ex, 1e-9);
        EXPECT_NEAR(command.told[0].first.y, c.ey, 1e-9);
        EXPECT_EQ(command.told[0].second, c.control);
    }
}

TEST_F(KtCtlLineTest, RefusedValuesLeaveTheLine)
{
    // A start typed onto the end, or an end onto the start, would leave a line of no length, so
    // both are refused, as is length 0. The product 1e308 * 10 is too large for a double and
    // becomes infinity.
    struct Case {
        const char* name;
        int control;
        double value;
        KtGePoint3d point;
    } cases[] = {
        {"start on the end", KtCtl_LineStart::kId, 0, {4, 5, 0}},
        {"end on the start", KtCtl_LineEnd::kId, 0, {1, 1, 0}},
        {"start not a number", KtCtl_LineStart::kId, 0, {kNaN, 0, 0}},
        {"length 0", KtCtl_LineLength::kId, 0, {}},
        {"length not a number", KtCtl_LineLength::kId, kNaN, {}},
        {"length beyond every number", KtCtl_LineLength::kId, 1e308 * 10, {}},
        {"angle not a number", KtCtl_LineAngle::kId, kNaN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_out.sounds.clear();
        command.told.clear();
        editBar.begins = 0;
        std::unique_ptr<KtCtlData> control(static_cast<KtCtlData*>(KtLineControlObject(c.control)));
        control->SetBar(&editBar);
        ASSERT_TRUE(control->Init());
        if (c.control == KtCtl_LineStart::kId || c.control == KtCtl_LineEnd::kId)
            control->ApplyXYZ(0, c.point);
        else
            control->ApplyNumber(0, c.value);
        // The line is not put back between rows, so a value wrongly accepted in one row also fails
        // the rows after it.
        ExpectLine(1, 1, 4, 5);
        EXPECT_EQ(Beeps(), 1u);
        EXPECT_EQ(editBar.begins, 0);
        // A refused value must not reach the running command, or its next point would no longer
        // match the line.
        EXPECT_TRUE(command.told.empty());
    }
}

TEST_F(KtCtlLineTest, LengthOfALineOfNoLengthRunsAlongX)
{
    // A line read from a file may have no length; the field then turns it
    // along angle 0.
    line->SetLINE(AcGeLineSeg3d(KtGePoint3d(2, 3, 0), KtGePoint3d(2, 3, 0)));
    // The angle is read before the length changes, while both ends are still at (2, 3) and no
    // direction can be worked out from them.
    auto angle = Make<KtCtl_LineAngle>();
    angle->UpdateOnChange();
    EXPECT_EQ(angle->GetField().values[0], 0.0);
    auto length = Make<KtCtl_LineLength>();
    // Length 6 along angle 0 moves the end from (2, 3) to (8, 3).
    length->ApplyNumber(0, 6);
    ExpectLine(2, 3, 8, 3);
}

TEST_F(KtCtlLineTest, UpdateShowsTheLine)
{
    auto start = Make<KtCtl_LineStart>();
    auto end = Make<KtCtl_LineEnd>();
    auto length = Make<KtCtl_LineLength>();
    auto angle = Make<KtCtl_LineAngle>();
    start->UpdateOnChange();
    end->UpdateOnChange();
    length->UpdateOnChange();
    angle->UpdateOnChange();
    EXPECT_EQ(start->GetField().values[0], 1.0);
    EXPECT_EQ(end->GetField().values[1], 5.0);
    EXPECT_NEAR(length->GetField().values[0], 5.0, 1e-12);
    // The arguments are the y offset and then the x offset, 4 and 3, giving about 0.927 radians.
    EXPECT_NEAR(angle->GetField().values[0], std::atan2(4.0, 3.0), 1e-12);
}

TEST_F(KtCtlLineTest, ControlsIgnoreAnEntityThatIsNoLine)
{
    editBar.entity = nullptr;
    auto length = Make<KtCtl_LineLength>();
    length->ApplyNumber(0, 3);
    EXPECT_EQ(editBar.begins, 0);
    // Without a line there is nothing to refuse, so the entry is ignored in silence, unlike the
    // bad values above, which beep.
    EXPECT_EQ(Beeps(), 0u);
    ExpectLine(1, 1, 4, 5);
}

TEST_F(KtCtlLineTest, LineAngleControlSetsTheVariable)
{
    auto control = Make<KtCtl_LineLineAngle>();
    control->ApplyNumber(0, M_PI / 6);
    EXPECT_NEAR(static_cast<double>(dwg->LineAngle()), M_PI / 6, 1e-12);
    control->ApplyNumber(0, kNaN);
    EXPECT_NEAR(static_cast<double>(dwg->LineAngle()), M_PI / 6, 1e-12);
    // The count covers both entries, so the accepted angle made no sound and the refused one made
    // one.
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(KtCtlLineTest, NewLengthMovesTheNextChainedLine)
{
    // The chained lines' command running: a new length of the edited line
    // makes the next line start at the line's new end.
    dwg->UndoClear();
    auto chain = std::make_unique<KtCmd_LineMultiple>();
    chain->SetCommandID(kCmdLineMultiple);
    chain->SetView(view.get());
    chain->SetDwg(dwg.get());
    chain->SetCommandFlags(kCmdFlagDrawing);
    chain->Init(0, 0);
    chain->Start();
    // From here the length control reports to the chain and not to the recording command, which is
    // the link under test.
    active.active = chain.get();
    KtEvent first(view.get(), kEvtWorldPoint);
    first.SetWorldPoint(KtGePoint3d(1, 1, 0));
    // The first click fixes the start at (1, 1) and makes no line yet, as the count of two
    // entities further down shows.
    chain->LBUp(&first);
    auto length = Make<KtCtl_LineLength>();
    length->ApplyNumber(0, 10); // (1,1)-(4,5) becomes (1,1)-(7,9)
    KtEvent next(view.get(), kEvtWorldPoint);
    next.SetMouse(20, 20, 0);
    next.SetWorldPoint(KtGePoint3d(7, 20, 0));
    chain->LBUp(&next);
    // One entity is the fixture's line and the other was made by the second click. Had the chain
    // not been told of the new length, the made line would start at the first click, (1, 1), and
    // not at (7, 9).
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 2u);
    auto* made = dynamic_cast<KtDbLine*>(all.back());
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->startPoint().x, 7, 1e-9);
    EXPECT_NEAR(made->startPoint().y, 9, 1e-9);
    // The chain is destroyed when the test body ends, before TearDown runs, so the host must not
    // go on pointing at it.
    active.active = &command;
}

} // namespace
