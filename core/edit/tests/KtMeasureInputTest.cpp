// The angle, distance and scalar input commands driven by fed events: the
// three-point and two-point angles with the compass orientation, distances
// between two clicks, scalars as the ratio of two distances with their From
// and To prompts, the waiting entry points with their cancellation, and
// typed values that cannot be taken.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtRubberband.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_GetMeasure.h"
#include "core/edit/KtEditHost.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeAngle.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// Every entry point called here answers with one of these two. kOk means that a value was written
// or that the caller's own command was started; kCancelled means that the wait ended with no
// value.
constexpr KtStatus kOk = 0x0FFFFF0Fu;
constexpr KtStatus kCancelled = 0x21EB1610u;
constexpr double kPi = 3.14159265358979323846;

// The plan view shows 0..20 x 0..10 world units on 200 x 100 pixels, y up:
// device (x, y) is world (x / 10, (100 - y) / 10).
KtGePoint3d W(int x, int y) { return KtGePoint3d(x / 10.0, (100 - y) / 10.0, 0); }

// Lends the commands the fixture's stack and counts how often the grips are deactivated. The stack
// pointer is borrowed: SetUp sets it once the stack exists, and the fixture owns the stack.
class KtMeasureHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    void DeactivateGrips(KtDwg*) override { ++gripsDeactivated; }
    KtCmdStack* stack = nullptr;
    int gripsDeactivated = 0;
};

// The text-input box, answered as the test says.
class TypedUi : public PfTestUi {
public:
    int InputText(PfInputRequest& request) override
    {
        // The title is noted before the answer goes out, so a test can tell which box was opened
        // even when the answer is refused. The list is not cleared between rows: its front is the
        // first box and its back the latest.
        asked.push_back(request.title);
        request.text = typed;
        return button;
    }
    std::vector<std::string> asked;
    std::string typed;
    // The rows use 1 to accept the text and 2 to cancel the box. On 2 the typed text is still
    // filled in, so the command must go by the button and not by the text.
    int button = 1;
};

// The fields of a result, copied inside OnInputDone, so that a test can check them after the
// command that produced them has left the stack.
struct Got {
    int kind = 0;
    int mode = 0;
    double value = 0;
};

// Appends each delivered result to the test's vector. The vector is only pointed to, so it has to
// outlive the command; the fixture's member got does.
class AngleCmd : public KtCmd_GetAngle {
public:
    explicit AngleCmd(std::vector<Got>* out) : m_out(out) {}
    int OnInputDone(CADGET* r) override
    {
        m_out->push_back({r->kind, r->mode, r->value});
        return 0;
    }

private:
    std::vector<Got>* m_out;
};

class DistanceCmd : public KtCmd_GetDistance {
public:
    explicit DistanceCmd(std::vector<Got>* out) : m_out(out) {}
    int OnInputDone(CADGET* r) override
    {
        m_out->push_back({r->kind, r->mode, r->value});
        return 0;
    }

private:
    std::vector<Got>* m_out;
};

class ScalarCmd : public KtCmd_GetScalar {
public:
    explicit ScalarCmd(std::vector<Got>* out) : m_out(out) {}
    int OnInputDone(CADGET* r) override
    {
        // A scalar result reports its phase in mode's place, so for this command Got::mode holds
        // scalarPhase. kind and value are filled as in the other two commands.
        m_out->push_back({r->kind, r->scalarPhase, r->value});
        return 0;
    }

private:
    std::vector<Got>* m_out;
};

class KtMeasureInputTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        // The 20 x 10 box on 200 x 100 pixels makes one pixel 0.1 world units on both axes. A
        // click at (150, 50) is therefore world (15, 5), and circles are not distorted.
        KtGeBox2d box(0, 0, 20, 10);
        view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        // Each of these setters returns what was installed before. The old value is kept because
        // the setting is global and TearDown has to put it back for the tests that follow.
        m_beforeEdit = KtSetEditHost(&edit);
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_dwgHostBefore = KtDwgSetHost(&m_dwgHost);
        // The tables are made before the drawing and are released after it in TearDown, so the
        // drawing has them for its whole life.
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        // With the compass off an angle comes back as measured. The bearing test turns it on row
        // by row, so the other angle tests depend on this starting value.
        dwg->SetUnitAnglesCompass(0);
        host.drawing = dwg.get();
        stack = std::make_unique<KtCmdStack>();
        // The log command stays at the bottom of the stack. A count of 1 therefore means that no
        // input command is left, and 2 means that one is still waiting.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        edit.stack = stack.get();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. The stack and its commands go before the
        // drawing they work on, and the host forgets its drawing before that drawing is destroyed.
        stack.reset();
        host.drawing = nullptr;
        dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_dwgHostBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtSetEditHost(m_beforeEdit);
        KtCmdTest::TearDown();
    }
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    void Click(int x, int y, unsigned keys = 0)
    {
        KtEvent down = At(x, y);
        down.SetMouseFlags(keys);
        // The active command is looked up separately for the press and for the release, because
        // the press may already have ended the command or put another on top. A pointer kept from
        // the press could then be dangling.
        Active()->SendLBDown(&down);
        KtEvent up = At(x, y);
        up.SetMouseFlags(keys);
        Active()->SendLBUp(&up);
    }
    void RightUp()
    {
        KtEvent e = At(0, 0);
        Active()->SendRBUp(&e);
    }
    void Equals()
    {
        KtEvent e = At(20, 20);
        e.SetCharacter('=', 0);
        Active()->Character(&e);
    }
    void TypedPoint(const KtGePoint3d& p)
    {
        // The event is marked as carrying a world point and its mouse position stays at 0, 0. This
        // lets a test hand over coordinates that no pixel could give, such as NaN or infinity.
        KtEvent e(view.get(), kEvtWorldPoint);
        e.SetMouse(0, 0, 0);
        e.SetWorldPoint(p);
        Active()->SendLBDown(&e);
        Active()->SendLBUp(&e);
    }
    void Feed(std::function<void()> step)
    {
        // Queues one step for the message loop of a waiting call. Steps have to be queued before
        // that call, since it returns only when the input is over. They capture the test's locals
        // by reference, so none may run after its row has ended.
        Ui().loopSteps.push_back([step] {
            step();
            return PfLoopStep::Handled;
        });
    }
    // Counts over the whole test, so a test that wants the beeps of one action compares with a
    // count taken before it.
    size_t Beeps() const
    {
        size_t n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }

    KtMeasureHost edit;
    std::unique_ptr<KtDwg> dwg;
    std::unique_ptr<KtCmdStack> stack;
    std::vector<Got> got;

private:
    KtEditHost* m_beforeEdit = nullptr;
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDwgHost m_dwgHost;
    KtDwgHost* m_dwgHostBefore = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

double Distance(const KtGePoint3d& a, const KtGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// ---- Angles ----

TEST_F(KtMeasureInputTest, ThreePointAngleIsCountedFromTheStartRayToTheEndRay)
{
    // The first click puts the centre at world (10, 5). In the second row the start ray points to
    // 90 degrees and the end ray to 0; 0 - 90 is negative, so a full turn is added and 270
    // degrees, 3 pi / 2, comes out.
    const struct {
        int start[2], end[2];
        double expected;
    } rows[] = {
        {{150, 50}, {100, 0}, kPi / 2},      // east to north
        {{100, 0}, {150, 50}, 3 * kPi / 2},  // north to east, counter-clockwise
        {{150, 50}, {50, 0}, 3 * kPi / 4},   // east to north-west
        {{150, 50}, {150, 100}, 7 * kPi / 4}, // east to south-east
    };
    for (const auto& r : rows) {
        // -1 is none of the expected angles, so a call that reports success without writing its
        // result is noticed.
        KtGeAngle angle(-1.0);
        Feed([&] { Click(100, 50); });
        Feed([&] { Click(r.start[0], r.start[1]); });
        Feed([&] { Click(r.end[0], r.end[1]); });
        // With a null command and a place for the result, the call runs the queued steps itself
        // and returns when the angle is known. Given a command instead, it returns at once and the
        // result arrives through OnInputDone.
        ASSERT_EQ(CAD_UserGetAngle(7, view.get(), 0x30103, nullptr, &angle, 0), kOk);
        EXPECT_NEAR(double(angle), r.expected, 1e-9);
        EXPECT_EQ(stack->GetCount(), 1u);
    }
    EXPECT_EQ(edit.gripsDeactivated, 4);
}

TEST_F(KtMeasureInputTest, CtrlGivesTheDirectionAndTheCompassTurnsItIntoABearing)
{
    // A bearing is pi/2 minus the measured direction. For the end at (50, 50) that is pi/2 - pi =
    // -pi/2, which is brought to 3 pi / 2. The relative row is only negated and stays negative,
    // with no turn added.
    const struct {
        int compass;
        uint32_t numberType;
        int end[2];
        double expected;
    } rows[] = {
        {0, 0x30103, {150, 0}, kPi / 4},       // measured
        {1, 0x30103, {150, 50}, kPi / 2},      // along x: due east is a bearing of 90 degrees
        {1, 0x30103, {150, 0}, kPi / 4},       // pi/2 - pi/4
        {1, 0x30103, {50, 50}, 3 * kPi / 2},   // pi/2 - pi, into [0, 2pi)
        {1, 0x4030103, {150, 0}, -kPi / 4},    // relative: negated
        {1, 0x103, {100, 0}, kPi / 2},         // not an angle type: as measured
    };
    for (const auto& r : rows) {
        dwg->SetUnitAnglesCompass(r.compass);
        KtGeAngle angle(-1.0);
        // Ctrl on the centre click skips the start ray: the angle is then measured from the x
        // axis, and one more click finishes the command. Without Ctrl this row would need a third
        // step.
        Feed([&] { Click(100, 50, kEvtKeyCtrl); });
        Feed([&] { Click(r.end[0], r.end[1]); });
        ASSERT_EQ(CAD_UserGetAngle(7, view.get(), r.numberType, nullptr, &angle, 0), kOk);
        EXPECT_NEAR(double(angle), r.expected, 1e-9) << r.compass << " " << std::hex << r.numberType;
    }
}

TEST_F(KtMeasureInputTest, AngleRubberBandIsALineFromTheCentreThenAnArcAboutIt)
{
    const struct {
        unsigned keys;
        std::vector<std::array<int, 2>> clicks;
        int kind;
        double radius;
    } rows[] = {
        {0, {{100, 50}}, kRbLine, 0},
        {0, {{100, 50}, {150, 50}}, kRbArc, 5.0},         // the start point's radius
        {kEvtKeyCtrl, {{100, 50}}, kRbArc, std::hypot(3.0, 4.0)}, // the cursor's radius
    };
    for (const auto& r : rows) {
        ASSERT_EQ(CAD_UserGetAngle(7, view.get(), 0x30103, new AngleCmd(&got), nullptr, kGetOnce), kOk);
        // The keys go with the centre click alone, as that click decides whether a start point
        // will be asked for.
        for (size_t i = 0; i < r.clicks.size(); ++i)
            Click(r.clicks[i][0], r.clicks[i][1], i == 0 ? r.keys : 0);
        KtEvent move = At(130, 10); // world (13, 9): 3 and 4 from the centre
        Active()->SendMove(&move);
        EXPECT_EQ(Active()->GetRubberbandKind(), r.kind);
        if (r.kind == kRbArc) {
            EXPECT_NEAR(Active()->RubberbandGeometry().arc.Radius(), r.radius, 1e-9);
        }
        // Ends the unfinished command without a result, so the next row starts from a stack of one
        // and got stays empty through all rows.
        RightUp();
        ASSERT_EQ(stack->GetCount(), 1u);
    }
    EXPECT_TRUE(got.empty());
}

TEST_F(KtMeasureInputTest, WaitEndedBeforeAnyAngleIsCancelledAndWritesNothing)
{
    // The starting 9 has to survive. A caller may pass a variable that already holds a value, and
    // a cancelled wait must not overwrite it.
    KtGeAngle angle(9.0);
    Feed([&] { Click(100, 50); });
    Feed([&] { RightUp(); });
    EXPECT_EQ(CAD_UserGetAngle(7, view.get(), 0x30103, nullptr, &angle, 0), kCancelled);
    EXPECT_EQ(double(angle), 9.0);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtMeasureInputTest, TypedAngleIsParsedAndBadOrCancelledTextDeliversNothing)
{
    TypedUi ui;
    // stays tells whether the command is still on the stack after the box has closed. Text that
    // cannot be parsed keeps it there for another try, while empty text or Cancel ends it.
    const struct {
        const char* typed;
        int button;
        size_t delivered;
        bool stays;
    } rows[] = {
        {"45", 1, 1, false},
        {"abc", 1, 0, true},   // restarts
        {"", 1, 0, false},     // empty with a one-result request: ends
        {"45", 2, 0, false},   // Cancel: ends
    };
    for (const auto& r : rows) {
        got.clear();
        ui.typed = r.typed;
        ui.button = r.button;
        ASSERT_EQ(CAD_UserGetAngle(7, view.get(), 0x30103, new AngleCmd(&got), nullptr, kGetOnce), kOk);
        Equals();
        ASSERT_EQ(got.size(), r.delivered) << r.typed << " " << (got.empty() ? 0.0 : got[0].value);
        if (r.delivered) {
            EXPECT_EQ(got[0].kind, 21);
            // The typed 45 is read as degrees and delivered in radians.
            EXPECT_NEAR(got[0].value, kPi / 4, 1e-9);
        }
        EXPECT_EQ(stack->GetCount(), r.stays ? 2u : 1u) << r.typed;
        // Only the row that restarts gets here. Its command has to be ended by hand, or the next
        // row would start with two commands on the stack.
        if (stack->GetCount() == 2)
            RightUp();
        ASSERT_EQ(stack->GetCount(), 1u);
    }
    ASSERT_FALSE(ui.asked.empty());
    EXPECT_EQ(ui.asked[0], "Angle Input");
}

// ---- Distances ----

TEST_F(KtMeasureInputTest, DistanceIsTheLengthBetweenTwoClicks)
{
    // In world units the second row runs from (0, 10) to (3, 6), which gives 3, 4 and a length of
    // 5. The third is upright: (10, 5) to (10, 9), length 4.
    const struct {
        int a[2], b[2];
    } rows[] = {{{10, 90}, {150, 20}}, {{0, 0}, {30, 40}}, {{100, 50}, {100, 10}}};
    for (const auto& r : rows) {
        double d = -1;
        Feed([&] { Click(r.a[0], r.a[1]); });
        Feed([&] { Click(r.b[0], r.b[1]); });
        ASSERT_EQ(CAD_UserGetDistance(7, view.get(), nullptr, &d, 0), kOk);
        EXPECT_NEAR(d, Distance(W(r.a[0], r.a[1]), W(r.b[0], r.b[1])), 1e-9);
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

TEST_F(KtMeasureInputTest, TypedPointsThatAreNotNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad coordinate at a time, in x, y and z. The z counts too, although the expected length
    // here comes from x and y alone.
    for (const KtGePoint3d& bad : {KtGePoint3d(nan, 1, 0), KtGePoint3d(1, inf, 0), KtGePoint3d(1, 1, nan)}) {
        got.clear();
        const size_t beeps = Beeps();
        ASSERT_EQ(CAD_UserGetDistance(7, view.get(), new DistanceCmd(&got), nullptr, 0), kOk);
        TypedPoint(KtGePoint3d(1, 1, 0));
        TypedPoint(bad);
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(Beeps(), beeps + 1);
        // The refused point must not replace the first one or end the command. From (1, 1) to (4,
        // 5) is 3 and 4, so 5 shows that the first point was kept.
        TypedPoint(KtGePoint3d(4, 5, 0));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].value, 5.0, 1e-12);
        EXPECT_EQ(stack->GetCount(), 1u);
    }
}

TEST_F(KtMeasureInputTest, TypedDistanceOfTextThatIsNoLengthDeliversNothing)
{
    TypedUi ui;
    // "nan" is a word that number parsers may accept, and 1e400 is larger than a double can hold.
    // Both have to be turned down just like plain text, with the command left waiting.
    for (const char* typed : {"abc", "nan", "1e400"}) {
        got.clear();
        ui.typed = typed;
        ASSERT_EQ(CAD_UserGetDistance(7, view.get(), new DistanceCmd(&got), nullptr, kGetOnce), kOk);
        Equals();
        EXPECT_TRUE(got.empty()) << typed;
        EXPECT_EQ(stack->GetCount(), 2u) << typed;
        RightUp();
    }
    ui.typed = "2.5";
    ASSERT_EQ(CAD_UserGetDistance(7, view.get(), new DistanceCmd(&got), nullptr, kGetOnce), kOk);
    Equals();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mode, 1);
    EXPECT_NEAR(got[0].value, 2.5, 1e-12);
    EXPECT_EQ(ui.asked.back(), "Distance Input");
}

// ---- Scalars ----

TEST_F(KtMeasureInputTest, WaitingScalarIsToOverFromAndLeavesNothingOnTheStack)
{
    // In world units the first row is 12 over 4, which is 3, and the second 4 over 8, which is
    // 0.5. The last row has no length to divide by, so it has to end without a value.
    const struct {
        int from[2][2], to[2][2];
        KtStatus status;
    } rows[] = {
        {{{0, 90}, {40, 90}}, {{0, 50}, {120, 50}}, kOk},      // 12 / 4
        {{{10, 10}, {10, 90}}, {{0, 0}, {40, 0}}, kOk},        // 4 / 8
        {{{50, 50}, {50, 50}}, {{0, 0}, {40, 0}}, kCancelled}, // From of zero length
    };
    for (const auto& r : rows) {
        double s = -1;
        // i is captured by value because the step runs later, inside the waiting call, when this
        // loop variable is gone. The row itself outlives the call, so a reference to it is enough.
        for (int i = 0; i < 2; ++i)
            Feed([&, i] { Click(r.from[i][0], r.from[i][1]); });
        if (r.status == kOk)
            for (int i = 0; i < 2; ++i)
                Feed([&, i] { Click(r.to[i][0], r.to[i][1]); });
        EXPECT_EQ(CAD_UserGetScalar(7, view.get(), nullptr, &s, 0), r.status);
        if (r.status == kOk) {
            EXPECT_NEAR(s, Distance(W(r.to[0][0], r.to[0][1]), W(r.to[1][0], r.to[1][1])) /
                               Distance(W(r.from[0][0], r.from[0][1]), W(r.from[1][0], r.from[1][1])),
                        1e-9);
        } else {
            EXPECT_EQ(s, -1);
        }
        EXPECT_EQ(stack->GetCount(), 1u);
        // Drops any steps that the call did not use. They refer to this row's data and would
        // otherwise run during the next row's wait.
        Ui().loopSteps.clear();
    }
}

TEST_F(KtMeasureInputTest, ScalarCommandAsksFromThenToAndDeliversTheirRatio)
{
    ASSERT_EQ(CAD_UserGetScalar(7, view.get(), new ScalarCmd(&got), nullptr, 0), kOk);
    EXPECT_EQ(stack->GetCount(), 3u); // the scalar and its From distance
    // prompt is what the active command asks after the click. The last click completes the To
    // distance and the scalar with it, so no prompt is left to check and 0 marks that.
    const struct {
        int x, y;
        unsigned prompt;
    } clicks[] = {{0, 90, 50131}, {40, 90, 50132}, {0, 50, 50133}, {120, 50, 0}};
    EXPECT_EQ(Active()->GetPrompt(), 50083u);
    for (const auto& c : clicks) {
        Click(c.x, c.y);
        if (c.prompt) {
            EXPECT_EQ(Active()->GetPrompt(), c.prompt);
        }
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, 22);
    EXPECT_NEAR(got[0].value, 3.0, 1e-9);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtMeasureInputTest, ScalarWithAFromOfZeroLengthDeliversNothing)
{
    ASSERT_EQ(CAD_UserGetScalar(7, view.get(), new ScalarCmd(&got), nullptr, 0), kOk);
    Click(50, 50);
    Click(50, 50);
    // These two clicks would be a valid To distance of 4. Even so nothing may be delivered, since
    // the ratio would divide by the From length of 0.
    Click(0, 0);
    Click(40, 0);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(stack->GetCount(), 1u);
}

} // namespace
