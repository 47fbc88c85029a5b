// The UCS commands and the UCS bar's controls: what the bar holds, each
// control's change of the drawing's UCS in world and in UCS terms, the
// table's presets and named rows, the three-point frame and its preview,
// the frames of picked entities, the plan program's grid that follows the
// UCS, and the entries that are refused without a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtRubberband.h"
#include "core/edit/KtCmd_Ucs.h"
#include "core/edit/KtCtl_Ucs.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblUCS.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// The rotation controls take and hold radians, so a test enters 90 * kDeg for a quarter turn; only
// text typed into a field is in degrees.
constexpr double kDeg = std::numbers::pi / 180;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The edit field of a data control as the window layer gives it: a text.
class TextEdit : public KtCtlDataWindow {
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    bool IsModified() const override { return modified; }
    void SetModified(bool m) override { modified = m; }
    void SelectAll() override {}
    void TakeFocus() override {}
    bool HasFocus() const override { return false; }
    void EnableField(bool) override {}
    bool HasSelection() const override { return false; }
    bool ClipboardHasText() const override { return false; }
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    // No spin is offered, so a field under test consists of its text and its modified mark only.
    bool CreateSpin1(int, int, int) override { return false; }
    bool HasSpin() const override { return false; }
    void MoveWindows(const CRect&) override {}
    void Repaint() override {}
    PfWindow* Window() override { return nullptr; }

    // Both fields are public so that Type can set the text and the mark together, as a user's
    // typing would, without going through SetText, which leaves the mark alone.
    std::string text;
    bool modified = false;
};

// The factory ignores the control and the rectangle: each data control gets its own TextEdit,
// which is what lets Type cast the control's edit to that class.
std::unique_ptr<KtCtlDataWindow> MakeTextEdit(KtCtlData&, const CRect&, bool)
{
    return std::make_unique<TextEdit>();
}

// The edit bar with the UCS controls: it knows the command whose set it
// shows, records the commands put on it and the transactions around a
// change of the entity it edits.
class UcsBar : public KtEditControlsBar {
public:
    UcsBar() : KtEditControlsBar(KtUcsControlObject) {}
    bool BeginControlSet(int id) override
    {
        // The id is noted before the base class handles the set, so GetCommand already answers
        // with the new command while the set is being filled.
        command = id;
        return KtEditControlsBar::BeginControlSet(id);
    }
    // A command is only logged, as "command" and its number. The plain numbers in the same log are
    // controls, so one list proves the order of both kinds.
    bool AddCommand(int id, unsigned, bool) override
    {
        calls.push_back("command " + std::to_string(id));
        return true;
    }
    int GetCommand() const override { return command; }
    KtDbEntity* GetEntity() const override { return entity; }
    // A transaction around any entity other than the one on the bar is logged as "?", which makes
    // the comparison with the expected calls fail.
    void BeginTransaction(KtDbEntity* e, KtDbDrawing*) override { calls.push_back(e == entity ? "begin edit" : "?"); }
    void EndTransaction(KtDbEntity* e, KtDbDrawing*) override { calls.push_back(e == entity ? "end edit" : "?"); }

    int command = 0;
    KtDbEntity* entity = nullptr;
};

// A frame as origin and axes, each as world x, y, z.
struct Frame {
    KtGePoint3d origin;
    AcGeVector3d x, y, z;
};

Frame FrameOf(const KtGeMatrix3d& m)
{
    // The axes are the matrix's first three columns and the origin is its fourth, so the matrix
    // carries UCS coordinates to world coordinates.
    return {KtGePoint3d(m(0, 3), m(1, 3), m(2, 3)), AcGeVector3d(m(0, 0), m(1, 0), m(2, 0)),
        AcGeVector3d(m(0, 1), m(1, 1), m(2, 1)), AcGeVector3d(m(0, 2), m(1, 2), m(2, 2))};
}

KtGeMatrix3d MatrixOf(const Frame& f)
{
    // Only the upper three rows are written below; the bottom row stays as the default constructor
    // makes it, which is the identity's.
    KtGeMatrix3d m;
    const AcGeVector3d* axes[3] = {&f.x, &f.y, &f.z};
    for (int c = 0; c < 3; ++c) {
        m(0, c) = axes[c]->x;
        m(1, c) = axes[c]->y;
        m(2, c) = axes[c]->z;
    }
    m(0, 3) = f.origin.x;
    m(1, 3) = f.origin.y;
    m(2, 3) = f.origin.z;
    return m;
}

void ExpectFrame(const KtGeMatrix3d& got, const Frame& want, const char* what = "")
{
    const Frame g = FrameOf(got);
    // The tolerance is absolute near zero and grows with the wanted value: 1e-12 for 0, about
    // 6e-11 for 60. A NaN fails every comparison, so it can never pass as a match.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(b)); };
    const auto same = [&](const AcGeVector3d& a, const AcGeVector3d& b) {
        return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
    };
    EXPECT_TRUE(near(g.origin.x, want.origin.x) && near(g.origin.y, want.origin.y) && near(g.origin.z, want.origin.z))
        << what << " origin (" << g.origin.x << ", " << g.origin.y << ", " << g.origin.z << ")";
    EXPECT_TRUE(same(g.x, want.x)) << what << " X (" << g.x.x << ", " << g.x.y << ", " << g.x.z << ")";
    EXPECT_TRUE(same(g.y, want.y)) << what << " Y (" << g.y.x << ", " << g.y.y << ", " << g.y.z << ")";
    EXPECT_TRUE(same(g.z, want.z)) << what << " Z (" << g.z.x << ", " << g.z.y << ", " << g.z.z << ")";
}

const AcGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const Frame kWorld{KtGePoint3d(0, 0, 0), kX, kY, kZ};

class KtUcsTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        // The bar and the edit factory are global to the program, so the previous ones are kept
        // and put back in TearDown; otherwise later tests would reach a bar that no longer exists.
        m_barBefore = KtSetEditBarFace(&bar);
        m_editBefore = KtCtlDataSetWindowFactory(MakeTextEdit);
        // Tests run as a 3D program by default. The plan tests clear the flags in their own body,
        // before they open the bar or begin a command.
        commands.appFlags = CAF_3D;
        stack = std::make_unique<KtCmdStack>();
        // A log command lies at the bottom of the stack, so there is still an active command to
        // return to when the one under test ends.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    void TearDown() override
    {
        // The stack goes first, so that its commands are destroyed while the bar, the edit factory
        // and the drawing of the base fixture are still in place. The rest is undone in the
        // reverse order of SetUp.
        stack.reset();
        KtCtlDataSetWindowFactory(m_editBefore);
        KtSetEditBarFace(m_barBefore);
        KtEditDrawingTest::TearDown();
    }
    KtVar& Var() { return dwg->Variables(); }
    // The UCS bar as command 1603 fills it.
    void OpenBar()
    {
        // The command lives only for this call. The controls it made stay on the bar, so the tests
        // work on them without an active edit command.
        KtCmd_UcsEdit edit;
        edit.SetView(view.get());
        edit.SetDwg(dwg.get());
        ASSERT_NE(edit.Init(0, 0), 0);
    }
    template <class C>
    C& Control(int id)
    {
        // The cast checks the class as well as the id: a control of another class under this id
        // counts as not found.
        C* c = dynamic_cast<C*>(bar.Find(id));
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    KtGePoint3d Shown(int id)
    {
        // The coordinates start at zero, so whatever GetNumber leaves unwritten reads as 0. Tests
        // of one-number fields look at x only.
        double x = 0, y = 0, z = 0;
        Control<KtCtlData>(id).GetNumber(&x, &y, &z);
        return KtGePoint3d(x, y, z);
    }
    // Text typed into a field and Return pressed, as the window layer does.
    void Type(int id, const std::string& text)
    {
        auto& control = Control<KtCtlData>(id);
        // The static cast holds because SetUp installed MakeTextEdit before any control was made.
        auto* edit = static_cast<TextEdit*>(control.GetEdit());
        ASSERT_NE(edit, nullptr);
        edit->text = text;
        // The text was set behind the control's back, so the field is marked as modified by hand
        // before 13, the code of Return, is sent.
        edit->modified = true;
        control.OnEditChar(13, KtCtlInput{});
    }
    int Beeps() const
    {
        // The count runs over all sounds since the start of the test, so callers take it before an
        // action and compare the difference afterwards.
        int n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    int Redraws() const
    {
        // As with the sounds, this is a running total: a test that wants exactly one redraw
        // compares with the count taken before.
        int n = 0;
        for (int id : host.sent)
            n += id == kCmdRedrawAll;
        return n;
    }
    KtTbl_UCS& Table() { return *dynamic_cast<KtTbl_UCS*>(dwg->GetUCSPtr()); }
    template <class C>
    C* Begin(int id)
    {
        auto* cmd = new C;
        // View and drawing must be set before Create, because Create already starts the command:
        // the entity command has changed the bar by the time Begin returns.
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        // A command that was created but is not the active one also gives null, so a non-null
        // result means that the command is waiting for input. The pointer is only compared here,
        // never followed.
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }

    // The bar is declared before the stack, so it also outlives the stack when the members are
    // destroyed.
    UcsBar bar;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtControlBarFace* m_barBefore = nullptr;
    KtCtlDataWindowFactory m_editBefore = nullptr;
};

// ---- The factories and the bar ---------------------------------------------------------------

TEST_F(KtUcsTest, TheFactoriesMakeEachClassByItsId)
{
    // The check is a plain function pointer; the lambdas below capture nothing and convert to it.
    // Both entity commands are made by one class and differ in their id alone.
    struct Case {
        int id;
        bool (*is)(KtCmd*);
    };
    const Case commandsCases[] = {
        {kCmdUcsEdit, [](KtCmd* c) { return dynamic_cast<KtCmd_UcsEdit*>(c) != nullptr; }},
        {kCmdUcs3Point, [](KtCmd* c) { return dynamic_cast<KtCmd_Ucs3Point*>(c) != nullptr; }},
        {kCmdUcsEntity, [](KtCmd* c) { return dynamic_cast<KtCmd_UcsEntity*>(c) != nullptr; }},
        {kCmdUcsEntity2, [](KtCmd* c) { return dynamic_cast<KtCmd_UcsEntity*>(c) != nullptr; }},
    };
    for (const Case& c : commandsCases) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        // The lookup goes from the id to the table row and from the row's class name to the
        // creator. A row may have no class name, so that is tested before the name is looked up.
        const KtCmdCreator make = row->className ? KtFindCommandClass(row->className) : nullptr;
        ASSERT_NE(make, nullptr);
        std::unique_ptr<KtCmd> made(make());
        EXPECT_TRUE(c.is(made.get()));
    }
    const struct {
        int id;
        bool (*is)(KtCtl*);
    } controls[] = {
        {2402, [](KtCtl* c) { return dynamic_cast<KtCtl_UcsTable*>(c) != nullptr; }},
        {2403, [](KtCtl* c) { return dynamic_cast<KtCtl_UcsOrigin*>(c) != nullptr; }},
        {2404, [](KtCtl* c) { return dynamic_cast<KtCtl_UcsRotateX*>(c) != nullptr; }},
        {2405, [](KtCtl* c) { return dynamic_cast<KtCtl_UcsRotateY*>(c) != nullptr; }},
        {2406, [](KtCtl* c) { return dynamic_cast<KtCtl_UcsRotateZ*>(c) != nullptr; }},
        {2363, [](KtCtl* c) { return dynamic_cast<KtCtl_ExtrusionThickness*>(c) != nullptr; }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        const KtCtlCreator make = KtFindControlClass(c.id);
        ASSERT_NE(make, nullptr);
        // Unlike a command creator, a control creator is given the id, and the control must report
        // the same id afterwards, because the bar finds controls by it.
        std::unique_ptr<KtCtl> made(make(c.id));
        EXPECT_TRUE(c.is(made.get()));
        EXPECT_EQ(made->GetControlID(), c.id);
    }
}

TEST_F(KtUcsTest, TheBarHoldsTheCatalogueCommandsAndTheFieldsInTheirOrder)
{
    KtCmd_UcsEdit edit;
    EXPECT_NE(edit.Init(0, 0), 0);
    // The whole list is compared, so a missing, additional or displaced entry fails. The extrusion
    // thickness, 2363, is not part of this set; its own test adds it by hand.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 1603", "command 1604", "command 1618", "command 1619",
                             "2402", "2403", "command 1608", "command 1609", "command 1611", "2404", "2405", "2406",
                             "command 1690", "2944", "end"}));
    EXPECT_EQ(edit.GetCursorId(), 32);
    EXPECT_NE(edit.GetCommandStyle() & 0x8u, 0u);

    // The fields as they are made.
    auto& table = Control<KtCtl_UcsTable>(2402);
    EXPECT_EQ(table.GetTableId(), kTblIdUserCoordinateSystem);
    EXPECT_EQ(table.GetRow(), 0);
    EXPECT_EQ(table.GetFlags(), 36u);
    // The origin holds three numbers and each rotation one. The formats here are the same values
    // that the later tests pass to ApplyXYZ and ApplyNumber.
    const struct {
        int id;
        std::uint32_t format;
        int count;
    } fields[] = {{2403, 0x20508, 3}, {2404, 0x30103, 1}, {2405, 0x30103, 1}, {2406, 0x30103, 1}};
    for (const auto& f : fields) {
        auto& c = Control<KtCtlData>(f.id);
        EXPECT_EQ(c.GetDataClass(), f.format) << f.id;
        EXPECT_EQ(c.GetNumberCount(), f.count) << f.id;
        EXPECT_TRUE(c.IsEnabled()) << f.id << " in a 3D program";
    }

    // Without a bar the command still starts.
    KtSetEditBarFace(nullptr);
    KtCmd_UcsEdit bare;
    EXPECT_NE(bare.Init(0, 0), 0);
    EXPECT_EQ(bare.GetCursorId(), 32);
    KtSetEditBarFace(&bar);
}

TEST_F(KtUcsTest, TheFieldsAreUpdatedOnlyWhileTheBarShowsTheUcsSet)
{
    OpenBar();
    // The UCS origin is away from zero, so the two ways of showing it differ: (4, 5, 6) in world
    // terms, and (0, 0, 0) in UCS terms, where the origin is the zero point of its own system.
    dwg->SetUCS(KtGePoint3d(4, 5, 6), kY, -kX, kZ);
    UpdateUcsBarControl(2406, 0.5);
    EXPECT_DOUBLE_EQ(Shown(2406).x, 0.5);
    Var().AbsoluteUCSChanges = 1;
    UpdateUcsBarOrigin();
    EXPECT_EQ(Shown(2403), KtGePoint3d(4, 5, 6));
    Var().AbsoluteUCSChanges = 0;
    UpdateUcsBarOrigin();
    EXPECT_EQ(Shown(2403), KtGePoint3d(0, 0, 0));

    // Another command's set: the fields are left alone.
    bar.command = kCmdEditGrid;
    Var().AbsoluteUCSChanges = 1;
    // If this update went through, the origin field would change to (4, 5, 6), and the next one
    // would put 0.25 in place of 0.5.
    UpdateUcsBarOrigin();
    UpdateUcsBarControl(2406, 0.25);
    EXPECT_EQ(Shown(2403), KtGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(Shown(2406).x, 0.5);
}

// ---- The table -------------------------------------------------------------------------------

TEST_F(KtUcsTest, TheTableRowsSetPresetsInWorldOrUcsTermsAndNamedSystems)
{
    OpenBar();
    // A current UCS turned a quarter about Z and moved to (1, 2, 3).
    const Frame turned{KtGePoint3d(1, 2, 3), kY, -kX, kZ};
    // A named system of the user's.
    const Frame named{KtGePoint3d(7, 8, 9), kZ, kX, kY};
    // The new row gets index 8, directly after the table's rows 0 to 7. The refused rows at the
    // end of this test rely on that count.
    const int namedRow = Table().AddRow(new KtRow("Terrace", nullptr, nullptr, 0, 0));
    Table().SetRowMatrix(namedRow, MatrixOf(named));
    ASSERT_EQ(namedRow, 8);

    // Left looks along world x: its X is world -y, its Y world z and its Z world -x. The quarter
    // turn carries x to y and y to -x, so the relative case expects X = x, Y = z, Z = -y.
    const Frame left{KtGePoint3d(0, 0, 0), -kY, kZ, -kX};
    const Frame bottom{KtGePoint3d(0, 0, 0), -kX, kY, -kZ};
    const struct {
        const char* name;
        int row;
        int absolute;
        Frame want;
    } cases[] = {
        {"World in world terms", 0, 1, kWorld},
        {"World stays absolute in UCS terms", 0, 0, kWorld},
        {"Left in world terms", 1, 1, left},
        // current x Left: Left's axes carried by the quarter turn, at the UCS origin.
        {"Left in UCS terms", 1, 0, {KtGePoint3d(1, 2, 3), kX, kZ, -kY}},
        {"Bottom in world terms", 6, 1, bottom},
        {"Bottom in UCS terms", 6, 0, {KtGePoint3d(1, 2, 3), -kY, -kX, -kZ}},
        {"Top in UCS terms is the current UCS", 5, 0, turned},
        {"a named system in world terms", namedRow, 1, named},
        {"a named system in UCS terms", namedRow, 0, named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the turned UCS again, since a relative row is applied to whatever
        // UCS is current.
        dwg->SetUCS(MatrixOf(turned));
        Var().AbsoluteUCSChanges = c.absolute;
        // The angle fields are filled with 0.75 first, so that the zeros expected below can only
        // come from applying the row.
        UpdateUcsBarControl(2404, 0.75);
        UpdateUcsBarControl(2406, 0.75);
        const int redraws = Redraws();
        Control<KtCtl_UcsTable>(2402).ApplyRow(c.row);
        ExpectFrame(dwg->UCS(), c.want);
        EXPECT_EQ(Shown(2404).x, 0);
        EXPECT_EQ(Shown(2406).x, 0);
        // In UCS terms the origin field reads zero whatever the new origin is; in world terms it
        // reads the origin of the frame just set.
        EXPECT_EQ(Shown(2403), c.absolute ? c.want.origin : KtGePoint3d(0, 0, 0));
        EXPECT_EQ(Redraws(), redraws + 1);
    }
    // The change lands in the history: one step back is the turned UCS.
    EXPECT_TRUE(dwg->PreviousUCS());
    ExpectFrame(dwg->UCS(), turned);

    // Rows that are none change nothing.
    dwg->SetUCS(MatrixOf(turned));
    // Rows 0 to 8 exist here, so 9 is the first index past the end. The most negative integer is
    // included because arithmetic on such an index could overflow.
    for (int row : {-1, 9, 1000, INT32_MIN}) {
        Control<KtCtl_UcsTable>(2402).ApplyRow(row);
        ExpectFrame(dwg->UCS(), turned, "no row");
    }
}

// ---- The origin ------------------------------------------------------------------------------

TEST_F(KtUcsTest, TheOriginMovesToAWorldPointOrByAPointInUcsTerms)
{
    OpenBar();
    const Frame turned{KtGePoint3d(1, 2, 3), kY, -kX, kZ};
    // An entry in UCS terms is an offset along the current axes. From (1, 2, 3), the entry (0, 2,
    // 5) goes 2 along world -x and 5 along world z and ends at (-1, 2, 8).
    const struct {
        const char* name;
        int absolute;
        KtGePoint3d entered;
        KtGePoint3d origin;
        KtGePoint3d shown;
    } cases[] = {
        {"world terms", 1, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}},
        // UCS x is world y, UCS y is world -x.
        {"UCS terms", 0, {1, 0, 0}, {1, 3, 3}, {0, 0, 0}},
        {"UCS terms along y and z", 0, {0, 2, 5}, {-1, 2, 8}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetUCS(MatrixOf(turned));
        Var().AbsoluteUCSChanges = c.absolute;
        Control<KtCtl_UcsOrigin>(2403).ApplyXYZ(0x20508, c.entered);
        // Moving the origin leaves the axes as they were, in both modes.
        ExpectFrame(dwg->UCS(), {c.origin, kY, -kX, kZ});
        EXPECT_EQ(Shown(2403), c.shown);
    }
    // Coordinates that are no numbers are refused.
    Var().AbsoluteUCSChanges = 1;
    dwg->SetUCS(MatrixOf(turned));
    const int beeps = Beeps();
    // The bad value stands in x, then y, then z, so a check of fewer than all three coordinates
    // would let one through.
    for (const KtGePoint3d& bad : {KtGePoint3d(kNaN, 0, 0), KtGePoint3d(0, kInf, 0), KtGePoint3d(0, 0, -kInf)}) {
        Control<KtCtl_UcsOrigin>(2403).ApplyXYZ(0x20508, bad);
        ExpectFrame(dwg->UCS(), turned, "refused");
    }
    EXPECT_EQ(Beeps(), beeps + 3);
    // After a refusal the field reads the origin still in force, not the rejected entry.
    EXPECT_EQ(Shown(2403), KtGePoint3d(1, 2, 3));
}

// ---- The rotations ---------------------------------------------------------------------------

TEST_F(KtUcsTest, TheRotationsTurnAboutTheWorldAxesOrTheUcsOwnThroughItsOrigin)
{
    OpenBar();
    // The Front UCS moved to (5, 0, 0): X world x, Y world z, Z world -y.
    const Frame front{KtGePoint3d(5, 0, 0), kX, kZ, -kY};
    // Every case keeps the origin at (5, 0, 0), in world terms too: only the axis direction is the
    // world's, while the turn goes through the UCS origin. A turn by 90 degrees about the world z
    // axis itself would move the origin to (0, 5, 0). The two X cases agree because the Front UCS
    // has its X along world x.
    const struct {
        const char* name;
        int id;
        int absolute;
        double angle;
        Frame want;
    } cases[] = {
        // World z by 90: (x, y, z) -> (-y, x, z).
        {"Z in world terms", 2406, 1, 90 * kDeg, {KtGePoint3d(5, 0, 0), kY, kZ, kX}},
        // Its own z by 90: X takes the place of Y.
        {"Z in UCS terms", 2406, 0, 90 * kDeg, {KtGePoint3d(5, 0, 0), kZ, -kX, -kY}},
        // World x by 90: (x, y, z) -> (x, -z, y).
        {"X in world terms", 2404, 1, 90 * kDeg, {KtGePoint3d(5, 0, 0), kX, -kY, -kZ}},
        // Its own x by 90: Y goes where Z was.
        {"X in UCS terms", 2404, 0, 90 * kDeg, {KtGePoint3d(5, 0, 0), kX, -kY, -kZ}},
        // World y by 90: (x, y, z) -> (z, y, -x).
        {"Y in world terms", 2405, 1, 90 * kDeg, {KtGePoint3d(5, 0, 0), -kZ, kX, -kY}},
        // Its own y by 90: Z takes the place of X.
        {"Y in UCS terms", 2405, 0, 90 * kDeg, {KtGePoint3d(5, 0, 0), kY, kZ, kX}},
        {"Z by -180 in world terms", 2406, 1, -180 * kDeg, {KtGePoint3d(5, 0, 0), -kX, kZ, kY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetUCS(MatrixOf(front));
        Var().AbsoluteUCSChanges = c.absolute;
        const int redraws = Redraws();
        // The value goes in as a number in radians, past the text parser; typed text has its own
        // test below.
        Control<KtCtlData>(c.id).ApplyNumber(0x30103, c.angle);
        ExpectFrame(dwg->UCS(), c.want);
        EXPECT_EQ(Redraws(), redraws + 1);
    }
}

TEST_F(KtUcsTest, TypedAnglesAreTakenInDegreesAndStayInTheField)
{
    OpenBar();
    Var().AbsoluteUCSChanges = 1;
    Type(2406, "30");
    const double c = std::cos(30 * kDeg), s = std::sin(30 * kDeg);
    ExpectFrame(dwg->UCS(), {KtGePoint3d(0, 0, 0), AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0), kZ});
    // A rotation leaves its angle in the field, here as radians, whereas applying a table row sets
    // the angle fields back to zero.
    EXPECT_NEAR(Shown(2406).x, 30 * kDeg, 1e-15);
}

TEST_F(KtUcsTest, AnglesThatAreNoNumbersOrTooLargeAreRefusedAndNothingIsStored)
{
    OpenBar();
    const Frame front{KtGePoint3d(5, 0, 0), kX, kZ, -kY};
    dwg->SetUCS(MatrixOf(front));
    // Steps back through the history: the refused entries added none.
    int steps = 0;
    for (int id : {2404, 2405, 2406}) {
        // Text without a number, empty text, lone signs and bytes that are not valid UTF-8 must
        // all leave the UCS untouched.
        for (const char* text : {"abc", "", "--", "\xff\xfe"}) {
            SCOPED_TRACE(std::to_string(id) + " \"" + text + "\"");
            Type(id, text);
            ExpectFrame(dwg->UCS(), front);
        }
        // 1e300 and 1e308 are finite but still refused: at that size neighbouring doubles lie far
        // more than a full turn apart, so the value no longer names a direction.
        for (double value : {kNaN, kInf, -kInf, 1e308, -1e308, 1e300}) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(value));
            const int beeps = Beeps();
            Control<KtCtlData>(id).ApplyNumber(0x30103, value);
            ExpectFrame(dwg->UCS(), front);
            EXPECT_EQ(Beeps(), beeps + 1);
            EXPECT_EQ(Shown(id).x, 0);
        }
    }
    // PreviousUCS returns false when the history is used up, which ends the loop. Setting the
    // front UCS above accounts for the one step; any stored refusal would add another.
    while (dwg->PreviousUCS())
        ++steps;
    EXPECT_EQ(steps, 1) << "the history holds the world and the front UCS only";
}

// ---- The extrusion thickness -----------------------------------------------------------------

TEST_F(KtUcsTest, TheThicknessSetsTheDrawingsAndTheEditedCurvesInOneStep)
{
    auto* line = Line(10, 10, 30, 10);
    // The set is built by hand under the UCS command's id, because the thickness field is not
    // among the controls that command adds.
    bar.BeginControlSet(kCmdUcsEdit);
    bar.AddControl(2363, 0, false);
    auto& field = Control<KtCtl_ExtrusionThickness>(2363);
    EXPECT_EQ(field.GetDataClass(), 0x4020103u);

    // No entity on the bar: the drawing's value only.
    field.ApplyNumber(0x4020103, 2.5);
    EXPECT_EQ(dwg->disExtrude(), 2.5);
    EXPECT_EQ(line->thickness(), 0);

    bar.entity = line;
    bar.calls.clear();
    // The drawing's thickness is 2.5 by now and the line's is 0, so the value shown tells which of
    // the two the field reads.
    field.UpdateOnChange();
    EXPECT_EQ(Shown(2363).x, 0) << "the line's thickness";
    field.ApplyNumber(0x4020103, 4);
    EXPECT_EQ(dwg->disExtrude(), 4);
    EXPECT_EQ(line->thickness(), 4);
    // One pair of calls means that the line's change lies in a single transaction. The drawing's
    // own value, set without an entity above, needed none.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin edit", "end edit"}));

    // A circle on the bar shows and takes its own.
    auto* circle = Add(new KtDbCircle(KtGePoint3d(50, 50, 0), 5));
    // A thickness of 1 differs from the drawing's 4, so the field can show 1 only by reading the
    // circle.
    circle->setThickness(1);
    bar.entity = circle;
    field.UpdateOnChange();
    EXPECT_EQ(Shown(2363).x, 1);
    field.ApplyNumber(0x4020103, 3);
    EXPECT_EQ(circle->thickness(), 3);

    // No number: refused, nothing stored.
    bar.calls.clear();
    for (double bad : {kNaN, kInf}) {
        field.ApplyNumber(0x4020103, bad);
        EXPECT_EQ(dwg->disExtrude(), 3);
        EXPECT_EQ(circle->thickness(), 3);
    }
    // The refusal comes before a transaction is opened, so not even an empty edit is left behind.
    EXPECT_TRUE(bar.calls.empty());
}

// ---- Three points ----------------------------------------------------------------------------

TEST_F(KtUcsTest, ThreePointsMakeARightHandedFrameOrNone)
{
    // X runs from the first point to the second, Z is X crossed with the direction to the third,
    // and Y completes the frame. For (1,1), (1,3), (0,1): X is (0,1,0), the third direction
    // (-1,0,0), their product (0,0,1), so Y is (-1,0,0). In the last case the distance of 2e308
    // exceeds the largest double and becomes infinite.
    const struct {
        const char* name;
        KtGePoint3d a, b, c;
        bool made;
        Frame want;
    } cases[] = {
        {"the world", {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, true, kWorld},
        {"the third point anywhere on the y side", {0, 0, 0}, {10, 0, 0}, {-40, 5, 0}, true, kWorld},
        {"turned and moved", {1, 1, 0}, {1, 3, 0}, {0, 1, 0}, true, {KtGePoint3d(1, 1, 0), kY, -kX, kZ}},
        {"clockwise: Z points down", {0, 0, 0}, {10, 0, 0}, {0, -5, 0}, true, {KtGePoint3d(0, 0, 0), kX, -kY, -kZ}},
        {"standing", {0, 0, 0}, {0, 0, 5}, {3, 0, 0}, true, {KtGePoint3d(0, 0, 0), kZ, kX, kY}},
        {"a slope", {0, 0, 0}, {3, 0, 4}, {0, 7, 0}, true,
         {KtGePoint3d(0, 0, 0), AcGeVector3d(0.6, 0, 0.8), kY, AcGeVector3d(-0.8, 0, 0.6)}},
        {"collinear", {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, false, {}},
        {"collinear behind", {0, 0, 0}, {10, 10, 0}, {-5, -5, 0}, false, {}},
        {"the third on the first", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, false, {}},
        {"the second on the first", {2, 2, 0}, {2, 2, 0}, {0, 5, 0}, false, {}},
        {"no number", {0, 0, 0}, {kNaN, 0, 0}, {0, 5, 0}, false, {}},
        {"infinite", {0, 0, 0}, {10, 0, 0}, {0, kInf, 0}, false, {}},
        {"1e308 apart", {-1e308, 0, 0}, {1e308, 0, 0}, {0, 1e308, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<KtGeMatrix3d> frame = KtUcsFromThreePoints(c.a, c.b, c.c);
        // An unexpected presence or absence stops the test here. Degenerate points give an empty
        // result, so there is then no matrix to compare.
        ASSERT_EQ(frame.has_value(), c.made);
        if (frame)
            ExpectFrame(*frame, c.want);
    }
}

TEST_F(KtUcsTest, TheThreePointCommandSetsTheUcsFromItsClicksAndEnds)
{
    OpenBar();
    // Clicked points are world points in both modes, so the same frame is expected twice; only the
    // origin shown on the bar differs.
    for (int absolute : {1, 0}) {
        SCOPED_TRACE(absolute);
        dwg->SetUCS(KtGeMatrix3d());
        Var().AbsoluteUCSChanges = absolute;
        UpdateUcsBarControl(2406, 0.5);
        auto* cmd = Begin<KtCmd_Ucs3Point>(kCmdUcs3Point);
        ASSERT_NE(cmd, nullptr);
        Click(*cmd, 20, 20);
        Click(*cmd, 20, 20); // the second on the first: refused
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
        Click(*cmd, 20, 60);
        Click(*cmd, 20, 80); // on the line of the first two: refused
        Click(*cmd, 20, 60); // the second again: refused
        ASSERT_EQ(stack->GetActiveCommand(), cmd);
        EXPECT_EQ(cmd->NumPointsEntered(), 2u);
        ExpectFrame(dwg->UCS(), kWorld, "before the third point");
        Click(*cmd, 0, 20);
        // The pointer is only compared from here on, since a command that has ended may no longer
        // exist.
        EXPECT_NE(stack->GetActiveCommand(), cmd) << "the command ended";
        ExpectFrame(dwg->UCS(), {KtGePoint3d(20, 20, 0), kY, -kX, kZ});
        EXPECT_EQ(Shown(2406).x, 0);
        EXPECT_EQ(Shown(2403), absolute ? KtGePoint3d(20, 20, 0) : KtGePoint3d(0, 0, 0));
        EXPECT_EQ(host.sent.empty() ? 0 : host.sent.back(), kCmdRedrawAll);
    }
}

TEST_F(KtUcsTest, ThePreviewShowsTheFrameTheThirdClickMakes)
{
    // A grid box off the origin: a frame turned the other way would show it
    // on the other side of the X axis.
    Var().boxGrid.set(KtGePoint3d(1, 0.5, 0), KtGePoint3d(4, 2, 0));
    auto* cmd = Begin<KtCmd_Ucs3Point>(kCmdUcs3Point);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 20, 20);
    Click(*cmd, 20, 60);
    // The mouse hovers at the third point without a click, so the preview must come from the
    // cursor position and the two points already entered.
    KtEvent hover = ClickAt(view.get(), 0, 20);
    cmd->Move(&hover);

    KtPlanFixture plan(100, 100, KtGeBox2d(0, 0, 100, 100));
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* recorder = plan.Record();
    ASSERT_EQ(cmd->DrawRubberbandUser(plan.dc.get(), 0, nullptr), 1);
    // The box's corners and its centre lines' ends carried by the frame the
    // click makes: origin (20, 20), X world y, Y world -x.
    const KtGeMatrix3d m = MatrixOf({KtGePoint3d(20, 20, 0), kY, -kX, kZ});
    std::vector<KtGePoint3d> want;
    const KtGePoint3d box[4] = {{1, 0.5, 0}, {4, 0.5, 0}, {4, 2, 0}, {1, 2, 0}};
    // Each edge contributes both of its ends, and the remainder closes the outline from the last
    // corner to the first. With the four centre line ends at x = 2.5 and y = 1.25 this makes 12
    // points.
    for (int i = 0; i < 4; ++i) {
        want.push_back(m * box[i]);
        want.push_back(m * box[(i + 1) % 4]);
    }
    for (const KtGePoint3d& p : {KtGePoint3d(2.5, 0.5, 0), KtGePoint3d(2.5, 2, 0), KtGePoint3d(1, 1.25, 0),
             KtGePoint3d(4, 1.25, 0)})
        want.push_back(m * p);
    const std::vector<KtGePoint3d> got = recorder->PathPoints();
    ASSERT_EQ(got.size(), want.size());
    // The points are searched for in any order, so the test fixes what is drawn and how many
    // points it has, but not the sequence of the strokes.
    for (const KtGePoint3d& w : want) {
        const bool drawn = std::any_of(
            got.begin(), got.end(), [&](const KtGePoint3d& g) { return g.isEqualTo(w, AcGeTol(1e-9, 1e-9)); });
        EXPECT_TRUE(drawn) << "(" << w.x << ", " << w.y << ") is not drawn";
    }
    // The click then makes that frame.
    Click(*cmd, 0, 20);
    ExpectFrame(dwg->UCS(), FrameOf(m));
}

// ---- Entities --------------------------------------------------------------------------------

TEST_F(KtUcsTest, APickedEntityGivesItsCoordinateSystemAndTheCommandWaitsForTheNext)
{
    OpenBar();
    Var().AbsoluteUCSChanges = 1;
    Line(10, 10, 30, 10);
    KtGePoly record;
    std::vector<KtGePoint3d> pts{{60, 60, 0}, {60, 90, 0}, {90, 90, 0}};
    record.m_count = 3;
    // The record only points into the vector, so the vector must stay alive and unresized while
    // the record is in use.
    record.m_points = pts.data();
    auto* poly = new KtDbPoly;
    ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
    Add(poly);

    bar.calls.clear();
    auto* cmd = Begin<KtCmd_UcsEntity>(kCmdUcsEntity);
    ASSERT_NE(cmd, nullptr);
    // The bar is emptied and shows the command's own empty set.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 0", "begin 1609", "end"}));
    // Nothing under the click: the point goes back, the UCS stays.
    Click(*cmd, 50, 30);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ExpectFrame(dwg->UCS(), kWorld, "nothing picked");

    // A line: its start, X along it, Y = X x normal.
    Click(*cmd, 20, 10);
    ExpectFrame(dwg->UCS(), {KtGePoint3d(10, 10, 0), kX, -kY, kZ}, "the line");
    EXPECT_EQ(stack->GetActiveCommand(), cmd) << "waits for the next pick";
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);

    // An open polyline: its first vertex, X towards the second, Y = normal x X.
    Click(*cmd, 60, 75);
    ExpectFrame(dwg->UCS(), {KtGePoint3d(60, 60, 0), kY, -kX, kZ}, "the polyline");

    // The face command finds no face on a line: the UCS stays.
    auto* faces = Begin<KtCmd_UcsEntity>(kCmdUcsEntity2);
    ASSERT_NE(faces, nullptr);
    // This is the spot where the first command took the line's frame. The UCS staying with the
    // polyline's frame shows that the second id really picks differently.
    Click(*faces, 20, 10);
    ExpectFrame(dwg->UCS(), {KtGePoint3d(60, 60, 0), kY, -kX, kZ}, "no face");
}

TEST_F(KtUcsTest, TheEntityCommandPicksWithoutObjectSnapUnderEitherSnapStyle)
{
    // The object snap modes: endpoint to tangent, quadrant, face.
    constexpr std::uint32_t kObjectSnaps = 0x43FE;
    for (bool multi : {false, true}) {
        // 0x6 lies within the mask above, so a user's snaps that leaked into the command would
        // show up in its flags.
        for (std::uint32_t user : {0u, 0x6u}) {
            SCOPED_TRACE(std::string(multi ? "MultiSnap" : "one snap") + ", user snaps 0x" + std::to_string(user));
            KtIni::SetBool(kMultiSnap, multi);
            // The user's snaps are saved before the command begins, so that they are already in
            // place when it sets its own flags.
            stack->SaveUserSnap(user);
            bar.calls.clear();
            auto* cmd = Begin<KtCmd_UcsEntity>(kCmdUcsEntity);
            ASSERT_NE(cmd, nullptr);
            EXPECT_EQ(cmd->GetSnapFlags() & kObjectSnaps, 0u) << std::hex << cmd->GetSnapFlags();
            EXPECT_EQ(bar.calls.back(), "end");
            // The command is ended by hand, so that the next combination starts without this one
            // still active.
            cmd->End(0, 0);
        }
    }
    // The setting is kept outside the fixture, so it is switched off again for the tests that
    // follow.
    KtIni::SetBool(kMultiSnap, false);
}

// ---- The plan program ------------------------------------------------------------------------

TEST_F(KtUcsTest, InAPlanProgramTheGridFollowsTheUcsAndTiltedFramesAreRefused)
{
    // The flags are cleared before the bar opens. Without 3D only the turn about z keeps a frame
    // in the plan, so the x and y fields are disabled.
    commands.appFlags = 0;
    OpenBar();
    Var().AbsoluteUCSChanges = 1;
    Var().GridType = 0;
    EXPECT_FALSE(Control<KtCtlData>(2404).IsEnabled());
    EXPECT_FALSE(Control<KtCtlData>(2405).IsEnabled());
    EXPECT_TRUE(Control<KtCtlData>(2406).IsEnabled());

    Type(2406, "30");
    const double c = std::cos(30 * kDeg), s = std::sin(30 * kDeg);
    const Frame turned{KtGePoint3d(0, 0, 0), AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0), kZ};
    ExpectFrame(dwg->UCS(), turned);
    EXPECT_NEAR(double(Var().GridAngle), 30 * kDeg, 1e-15);
    ExpectFrame(dwg->UCSOfGrid(), turned, "the grid's UCS");

    // The new origin replaces the old one while the 30 degree turn remains, in the UCS and in the
    // grid alike.
    Control<KtCtl_UcsOrigin>(2403).ApplyXYZ(0x20508, KtGePoint3d(12, 7, 0));
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(12, 7));
    ExpectFrame(dwg->UCSOfGrid(), {KtGePoint3d(12, 7, 0), turned.x, turned.y, kZ});

    // Frames out of the plan: refused with the sound, grid and UCS kept.
    const KtGeMatrix3d before = dwg->UCS();
    const int beeps = Beeps();
    // The entry is made directly although the field is disabled, so the refusal has to come from
    // the change itself and not from the state of the field.
    Control<KtCtlData>(2404).ApplyNumber(0x30103, 30 * kDeg);
    Control<KtCtl_UcsTable>(2402).ApplyRow(1); // Left
    EXPECT_EQ(Beeps(), beeps + 2);
    ExpectFrame(dwg->UCS(), FrameOf(before));
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(12, 7));
    EXPECT_NEAR(double(Var().GridAngle), 30 * kDeg, 1e-15);

    // World turns grid and UCS back.
    Control<KtCtl_UcsTable>(2402).ApplyRow(0);
    ExpectFrame(dwg->UCS(), kWorld);
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(0, 0));
    EXPECT_EQ(double(Var().GridAngle), 0);

    // An isometric grid moves with the UCS but cannot turn.
    Var().GridType = 2;
    Control<KtCtl_UcsOrigin>(2403).ApplyXYZ(0x20508, KtGePoint3d(3, 4, 0));
    ExpectFrame(dwg->UCS(), {KtGePoint3d(3, 4, 0), kX, kY, kZ});
    const int beeps2 = Beeps();
    Control<KtCtlData>(2406).ApplyNumber(0x30103, 30 * kDeg);
    EXPECT_EQ(Beeps(), beeps2 + 1);
    ExpectFrame(dwg->UCS(), {KtGePoint3d(3, 4, 0), kX, kY, kZ});
    EXPECT_EQ(double(Var().GridAngle), 0);
}

TEST_F(KtUcsTest, InAPlanProgramAPickedLineSetsTheGridAlongIt)
{
    commands.appFlags = 0;
    Var().GridType = 0;
    Line(10, 10, 30, 30);
    auto* cmd = Begin<KtCmd_UcsEntity>(kCmdUcsEntity);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 20, 20);
    // The line rises at 45 degrees, where sine and cosine are both the square root of one half, so
    // X is (h, h) and Y, a quarter turn further, is (-h, h).
    const double h = std::sqrt(0.5);
    // The plan part of the line's frame: its start and its direction.
    ExpectFrame(dwg->UCS(), {KtGePoint3d(10, 10, 0), AcGeVector3d(h, h, 0), AcGeVector3d(-h, h, 0), kZ});
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(10, 10));
    EXPECT_NEAR(double(Var().GridAngle), 45 * kDeg, 1e-15);
}

} // namespace
