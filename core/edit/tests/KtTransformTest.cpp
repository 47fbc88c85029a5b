// The transform commands as the view drives them: the class the factory
// makes for each id and the edit-bar set it shows, the matrix, mode and
// operation each hands the selection transformer for its clicks (Ctrl
// copies, the about-base button), the refused factors and angles with the
// focus put into their field, the copy box following Ctrl, one undo step
// per transform and the repeat of the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_RepeatTransform.h"
#include "core/edit/CAD_Tran.h"
#include "core/edit/KtCmd_Transform.h"
#include "core/edit/KtCtl_Xfm.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtCmdFlags.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// NaN and infinity are stored straight into factors and angles below, to see that they are refused
// and never reach a coordinate.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Radians in one degree: the drawing's rotation is kept in radians, so 30 degrees is stored as 30
// * kDegree, about 0.5236.
constexpr double kDegree = std::numbers::pi / 180.0;
// Put on a left-button press sent by hand, so that a scale command treats it as the about-base
// button and not as a click in the view.
constexpr std::uint32_t kAboutBaseFlag = 0x400;

// Both refusals are compared with whole status lines, so every character and capital must agree
// with what the commands show.
const char* const kScaleRefusal = "Scale Factor other than 1 required";
const char* const kAngleRefusal = "Non-Zero Rotation Angle required";

// The edit field of a data control: its text, and how often it took the
// focus and had its text selected.
class FieldEdit : public KtCtlDataWindow {
public:
    // A test types into the field by assigning text directly; the control then reads it back from
    // here when it parses.
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    // The field never counts as modified, so nothing below can depend on a pending edit.
    bool IsModified() const override { return false; }
    void SetModified(bool) override {}
    void SelectAll() override { ++selections; }
    void TakeFocus() override { ++focus; }
    // Both this and HasSelection go by counters that only grow, so once true they stay true for
    // the life of the field.
    bool HasFocus() const override { return focus > 0; }
    void EnableField(bool) override {}
    bool HasSelection() const override { return selections > 0; }
    bool ClipboardHasText() const override { return false; }
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    bool CreateSpin1(int, int, int) override { return false; }
    bool HasSpin() const override { return false; }
    void MoveWindows(const CRect&) override {}
    void Repaint() override {}
    PfWindow* Window() override { return nullptr; }

    std::string text;
    int focus = 0;
    int selections = 0;
};

// Has the signature KtCtlDataSetWindowFactory takes. It ignores the control and the rectangle, and
// since it returns a FieldEdit each time, EditOf can cast the window back to one.
std::unique_ptr<KtCtlDataWindow> MakeFieldEdit(KtCtlData&, const CRect&, bool)
{
    return std::make_unique<FieldEdit>();
}

// The edit bar with the transform controls, made by their factory; it finds
// them by id and kind and records the controls the focus was sent to.
class XfmBar : public KtEditControlsBar {
public:
    XfmBar() : KtEditControlsBar(KtXfmControlObject) {}
    // Gives the position of the first control with the id, or kBarNoControl. SetFocusToControl
    // uses it to tell whether the control is there.
    int FindControl(int id) const override
    {
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i]->GetControlID() == id)
                return static_cast<int>(i);
        return kBarNoControl;
    }
    // Check boxes and commands are found by id alone; the kind is not tested here, so the caller
    // must cast to the class it expects.
    KtCtl* FindCheckBox(int id) override { return Find(id); }
    KtCtl* FindCommand(int id) override { return Find(id); }
    bool SetFocusToControl(int id) override
    {
        // Recorded before the look-up, so a request for a control the bar does not hold shows up
        // in the list as well.
        focused.push_back(id);
        return FindControl(id) != kBarNoControl;
    }
    // Ids in the order of the requests. Tests clear it before each case and compare the whole
    // list, so a second request for the focus would fail them too.
    std::vector<int> focused;
};

// A command whose transforms are recorded before they are made.
// The commands' host, which also knows the active command.
class XfmHost : public KtEditDrawingHost {
public:
    KtCmd* ActiveCommand() override { return activeCommand; }
};

// Derives from the command under test and overrides its TransformSelection, so a test sees the
// arguments and the real transform still runs. C needs a default constructor, because Begin makes
// the object with new.
template <class C>
class Recording : public C {
public:
    struct Call {
        KtGeMatrix3d matrix;
        unsigned mode;
        int operation;
    };
    // An empty list after a click means that the command refused before it asked for a transform;
    // a transform that is asked for and then fails is still listed.
    std::vector<Call> calls;

protected:
    bool TransformSelection(const KtGeMatrix3d& matrix, unsigned mode, int operation) override
    {
        calls.push_back({matrix, mode, operation});
        // The base result is passed on unchanged, so the command goes on just as it would without
        // the recording.
        return C::TransformSelection(matrix, mode, operation);
    }
};

// Takes the 3x3 part row by row and then the translation, and puts the translation into the fourth
// column. Affine(1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0) therefore means x' = x + 20 and y' = y +
// 10.
KtGeMatrix3d Affine(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                    double tx, double ty, double tz)
{
    return KtGeMatrix3d(a, b, c, tx, d, e, f, ty, g, h, i, tz, 0, 0, 0, 1);
}

// Compares all sixteen entries, the bottom row included, and names the entry that differs. The
// small tolerance allows for sines, cosines and normalised directions.
void ExpectMatrix(const KtGeMatrix3d& got, const KtGeMatrix3d& want)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got.entry[r][c], want.entry[r][c], 1e-12) << "entry " << r << "," << c;
}

class KtTransformTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        // The selection factory and the buffers go in before the base SetUp and come out after the
        // base TearDown, so they are in place for all that the base does in between.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtEditDrawingTest::SetUp();
        // Each setter returns what was installed before; the fixture keeps it and puts it back in
        // TearDown, so no test leaves its window factory, bar or host to the next one.
        m_editBefore = KtCtlDataSetWindowFactory(MakeFieldEdit);
        m_barBefore = KtSetEditBarFace(&bar);
        xfmHost.dwg = dwg.get();
        xfmHost.drawing = dwg.get();
        xfmHost.activeView = view.get();
        m_xfmHostBefore = KtSetCmdHost(&xfmHost);
        // The table rows of the eight transform ids get their flags by hand, since the commands
        // are started from these rows and not from a full table.
        for (int id : {162, 163, 164, 165, 166, 1730, 1731, 1732})
            commands.rows[id].flags = CMF_EDIT | CMF_PRIMARY | CMF_EVTPROC;
        KtIni::SetBool(kAutoRedraw, false);
        // The rubber band starts with the entities themselves; the last test switches this setting
        // to compare it with the extent.
        KtIni::SetBool(kRubberbandEntities, true);
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        // The selected line from (10, 10) to (30, 10) is the start of nearly all coordinates
        // expected below.
        line = Line(10, 10, 30, 10);
        ASSERT_TRUE(sets->UserAdd(line, false));
        // Forgets the steps made while the drawing was filled, so UndoIsValid counts just the
        // transforms of the test.
        dwg->UndoClear();
        stack = std::make_unique<KtCmdStack>();
        // A plain command lies at the bottom of the stack, so a transform always has one to
        // interrupt and to fall back to when it ends.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    void TearDown() override
    {
        // Goes in the exact reverse of SetUp. The stack is first because its commands point to the
        // view, the drawing, the bar and the host, which must still be there when they are
        // destroyed.
        stack.reset();
        KtSetCmdHost(m_xfmHostBefore);
        KtSetEditBarFace(m_barBefore);
        KtCtlDataSetWindowFactory(m_editBefore);
        KtEditDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Starts a recording C under the id and returns it while it is the active command, or null if
    // the stack refuses it. The tests do not delete the pointer and do not use it after End.
    template <class C>
    Recording<C>* Begin(int id)
    {
        auto* cmd = new Recording<C>;
        // View and drawing are set before Create, because the command already shows its control
        // set, with values from the drawing, while it starts.
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }
    // A press and release at world (x, y) with the keys held.
    static KtEvent At(KtView* v, double x, double y, unsigned keys = 0)
    {
        KtEvent event(v, kEvtWorldPoint | kEvtMouse);
        // Pixel rows count downwards from world y = 100, so world (30, 20) becomes pixel (30, 80).
        // The pixel is rounded, while the world point beside it keeps the exact coordinates.
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)), keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // Takes the pixel from x and y and then replaces the world point, so z survives: (5, 5, 0) and
    // (5, 5, 9) have the same pixel but different world points.
    static KtEvent At3(KtView* v, const KtGePoint3d& p, unsigned keys = 0)
    {
        KtEvent event = At(v, p.x, p.y, keys);
        event.SetWorldPoint(p);
        return event;
    }
    // Translate, both mirrors and both aligns take their points on the release of the button;
    // scale and the two rotates take them on the press, through Press and Press3.
    void Release(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent e = At(view.get(), x, y, keys);
        cmd.SendLBUp(&e);
    }
    void Release3(KtCmd& cmd, const KtGePoint3d& p)
    {
        KtEvent e = At3(view.get(), p);
        cmd.SendLBUp(&e);
    }
    void Press(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent e = At(view.get(), x, y, keys);
        cmd.SendLBDown(&e);
    }
    void Press3(KtCmd& cmd, const KtGePoint3d& p)
    {
        KtEvent e = At3(view.get(), p);
        cmd.SendLBDown(&e);
    }
    // Six numbers for each line in the drawing, start point before end point, in drawing order;
    // other entities are skipped. A copy shows up as six more numbers at the end, and a move
    // changes the first six.
    std::vector<double> Ends() const
    {
        const std::vector<KtDbEntity*> now = InDrawing();
        std::vector<double> out;
        for (KtDbEntity* e : now)
            if (auto* l = dynamic_cast<KtDbLine*>(e))
                out.insert(out.end(), {l->startPoint().x, l->startPoint().y, l->startPoint().z, l->endPoint().x,
                                       l->endPoint().y, l->endPoint().z});
        return out;
    }
    // Counts since the start of the test, so callers note the number first and compare the
    // difference.
    int Beeps()
    {
        int n = 0;
        for (const std::string& s : Ui().sounds)
            n += s == "WarningBeep";
        return n;
    }
    // Looks for the text anywhere in the log. A test that needs it to be the last thing shown
    // compares status.back() as well.
    bool StatusShows(const std::string& text)
    {
        for (const std::string& s : Ui().status)
            if (s == text)
                return true;
        return false;
    }
    // Null if the bar has no such control, if it is not a data control or if its window is no
    // FieldEdit. Ask for it after Begin, since the bar is filled when a command starts and emptied
    // when it ends.
    FieldEdit* EditOf(int id)
    {
        auto* data = dynamic_cast<KtCtlData*>(bar.Find(id));
        return data ? dynamic_cast<FieldEdit*>(data->GetEdit()) : nullptr;
    }
    KtCtlCheckBox* CopyBox() { return dynamic_cast<KtCtlCheckBox*>(bar.Find(KtCtl_XfmCopy::kId)); }

    XfmHost xfmHost;
    XfmBar bar;
    KtSets* sets = nullptr;
    KtDbLine* line = nullptr;
    std::unique_ptr<KtCmdStack> stack;

private:
    // What was installed before SetUp, kept for TearDown.
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtCtlDataWindowFactory m_editBefore = nullptr;
    KtControlBarFace* m_barBefore = nullptr;
    KtCmdHost* m_xfmHostBefore = nullptr;
};

// Goes the way from id to table row to class name to registered creator, and then checks the type
// of the object made. No command is started here.
TEST_F(KtTransformTest, TheFactoryMakesEachTransformClassByItsId)
{
    const struct {
        int id;
        bool (*is)(KtCmd*);
    } cases[] = {
        {162, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformTranslate*>(c) != nullptr; }},
        {163, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformScale*>(c) != nullptr; }},
        {164, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformRotate*>(c) != nullptr; }},
        {165, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformAlign*>(c) != nullptr; }},
        {166, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformMirror*>(c) != nullptr; }},
        {1730, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformRotate3D*>(c) != nullptr; }},
        {1731, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformMirror3D*>(c) != nullptr; }},
        {1732, [](KtCmd* c) { return dynamic_cast<KtCmd_TransformAlign3D*>(c) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        // A row without a class name gives a null creator, so the assertion below reports it
        // instead of the look-up being made with null.
        const KtCmdCreator make = row->className ? KtFindCommandClass(row->className) : nullptr;
        ASSERT_NE(make, nullptr) << "no class registered for " << (row->className ? row->className : "-");
        // The command never goes onto a stack, so the test has to own and delete it.
        std::unique_ptr<KtCmd> cmd(make());
        EXPECT_TRUE(c.is(cmd.get()));
    }
}

TEST_F(KtTransformTest, EachCommandShowsItsControlSetAndEmptiesItAtTheEnd)
{
    // The lists are compared whole, so the order of the controls counts too. Scale adds 2437 and
    // 2442 and the rotates add 2438; 2442 and 2438 are the fields that later tests expect to get
    // the focus after a refusal.
    const struct {
        int id;
        std::vector<std::string> calls;
    } cases[] = {
        {162, {"begin 162", "2440", "end"}},
        {163, {"begin 163", "2440", "2437", "2442", "end"}},
        {164, {"begin 164", "2440", "2438", "end"}},
        {165, {"begin 165", "2440", "end"}},
        {166, {"begin 166", "2440", "end"}},
        {1730, {"begin 1730", "2440", "2438", "end"}},
        {1731, {"begin 1731", "2440", "end"}},
        {1732, {"begin 1732", "2440", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared before the start and again before the end, so each comparison sees the calls of
        // one step alone.
        bar.calls.clear();
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        KtCmd* cmd = KtFindCommandClass(row->className)();
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        ASSERT_TRUE(stack->Create(c.id, c.id, cmd, 0, 0, 0));
        EXPECT_EQ(bar.calls, c.calls);
        bar.calls.clear();
        // Ending shows the set of command 0, which adds no controls and so leaves the bar empty.
        stack->GetActiveCommand()->End(0, 0);
        EXPECT_EQ(bar.calls, std::vector<std::string>{"begin 0"});
    }
    // A bar that refuses the set: the command does not start.
    bar.open = false;
    // All the transforms have ended, so this is the command at the bottom of the stack; a refused
    // start must leave it active.
    KtCmd* before = stack->GetActiveCommand();
    EXPECT_FALSE(stack->Create(162, 162, new KtCmd_TransformTranslate, 0, 0, 0));
    EXPECT_EQ(stack->GetActiveCommand(), before);
}

TEST_F(KtTransformTest, WithStyle200000TheCommandTakesTheSnapOfTheOneItInterrupts)
{
    KtCmd* base = stack->GetActiveCommand();
    ASSERT_NE(base, nullptr);
    // Only the interrupted command gets these flags, so finding them in the transform shows where
    // they came from.
    base->SetSnapFlags(0x24);
    ASSERT_NE(stack->GetUserSnap(), 0x24u) << "the two snaps must differ to tell them apart";
    // The style is read from the row while the command starts, so it has to be set before Begin.
    commands.rows[162].style = 0x200000;
    auto* taking = Begin<KtCmd_TransformTranslate>(162);
    ASSERT_NE(taking, nullptr);
    EXPECT_EQ(taking->GetSnapFlags(), 0x24u);
    // Ended first, so that the second transform interrupts the same base command. That one still
    // has 0x24, which leaves the style as the only difference between the two starts.
    taking->End(0, 0);
    commands.rows[162].style = 0;
    auto* own = Begin<KtCmd_TransformTranslate>(162);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetSnapFlags(), stack->GetUserSnap()) << "the default snap";
}

TEST_F(KtTransformTest, TwoPointCommandsHandTheirMatrixModeAndOperation)
{
    // Translate: from (10, 10) to (30, 20).
    {
        auto* cmd = Begin<KtCmd_TransformTranslate>(162);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50050u);
        Release(*cmd, 10, 10);
        EXPECT_EQ(cmd->GetPrompt(), 50061u);
        Release(*cmd, 10, 10); // the same point again is ignored
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
        Release(*cmd, 30, 20);
        ASSERT_EQ(cmd->calls.size(), 1u);
        // The shift is the second point less the first: (30, 20) - (10, 10) = (20, 10).
        ExpectMatrix(cmd->calls[0].matrix, Affine(1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0));
        EXPECT_EQ(cmd->calls[0].mode, kTranMove);
        EXPECT_EQ(cmd->calls[0].operation, 3);
        // Both ends move by (20, 10): (10, 10) goes to (30, 20) and (30, 10) to (50, 20).
        EXPECT_EQ(Ends(), (std::vector<double>{30, 20, 0, 50, 20, 0}));
        EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "it starts again";
        EXPECT_EQ(cmd->GetPrompt(), 50050u);
        // Ctrl held at the second point copies.
        Release(*cmd, 0, 0);
        // The first point was given without Ctrl, so the keys at the second point decide. The
        // shift is (0, 30): the line at y = 20 stays and a copy at y = 50 follows it in the
        // drawing.
        Release(*cmd, 0, 30, kEvtKeyCtrl);
        ASSERT_EQ(cmd->calls.size(), 2u);
        EXPECT_EQ(cmd->calls[1].mode, kTranCopy);
        EXPECT_EQ(Ends(), (std::vector<double>{30, 20, 0, 50, 20, 0, 30, 50, 0, 50, 50, 0}));
        cmd->End(0, 0);
    }
    // Mirror in the line y = x: x and y change places, z stays.
    {
        // Leaves the raised line as the whole selection; the earlier ones stay in the drawing
        // unselected.
        sets->UserClear(true, false);
        // At z = 5, so a mirror that touched z would be noticed; a line at z = 0 could not tell z
        // from -z.
        auto* raised = Add(new KtDbLine(KtGePoint3d(10, 0, 5), KtGePoint3d(20, 5, 5)));
        ASSERT_TRUE(sets->UserAdd(raised, false));
        auto* cmd = Begin<KtCmd_TransformMirror>(166);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50069u);
        Release(*cmd, 0, 0);
        EXPECT_EQ(cmd->GetPrompt(), 50068u);
        Release(*cmd, 40, 40);
        ASSERT_EQ(cmd->calls.size(), 1u);
        // The direction (1, 1) swaps the two axes, so (10, 0, 5) goes to (0, 10, 5).
        ExpectMatrix(cmd->calls[0].matrix, Affine(0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0));
        EXPECT_EQ(cmd->calls[0].operation, 4);
        EXPECT_NEAR(raised->startPoint().x, 0, 1e-12);
        EXPECT_NEAR(raised->startPoint().y, 10, 1e-12);
        EXPECT_EQ(raised->startPoint().z, 5) << "mirror keeps z";
        EXPECT_EQ(raised->endPoint().z, 5);
        // A second point on the first one in the plan beeps and waits.
        const int beeps = Beeps();
        KtEvent first = At(view.get(), 5, 5);
        cmd->SendLBUp(&first);
        // Differs from the first point in z alone. Seen in the plan the two coincide and give the
        // mirror line no direction, so the point is refused although the 3D points differ.
        KtEvent above = At3(view.get(), KtGePoint3d(5, 5, 9));
        cmd->SendLBUp(&above);
        EXPECT_EQ(Beeps(), beeps + 1);
        // The first point is kept, so the user need only give the second one again.
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
        EXPECT_EQ(cmd->calls.size(), 1u);
        cmd->End(0, 0);
    }
}

TEST_F(KtTransformTest, AlignLaysTheOriginalAxisOntoTheNewOneAndMovesZByTheThirdPoint)
{
    // The points are the old origin, a point on the old axis, the new origin and a point on the
    // new axis. Only directions count for the axes: the old pair is 20 apart and the new one 40,
    // yet nothing is scaled.
    const struct {
        const char* name;
        KtGePoint3d p[4];
        // Checked by hand for the quarter turn: x' = 60 - y and y' = x + 10, so (10, 10) lands on
        // (50, 20) and (30, 10) on (50, 40), which is on the new axis. In the zero turn z grows by
        // 2, the third point's own z, not by 2 - 3 = -1.
        KtGeMatrix3d want;
    } cases[] = {
        // A quarter turn: (x, y) about p1 = (10, 10) onto p3 = (50, 20) with z + 7.
        {"quarter turn", {{10, 10, 0}, {30, 10, 0}, {50, 20, 7}, {50, 60, 7}},
         Affine(0, -1, 0, 1, 0, 0, 0, 0, 1, 50 + 10, 20 - 10, 7)},
        // A zero turn still translates by p3 - p1 in the plan, plus p3's z.
        {"zero turn", {{10, 10, 3}, {30, 10, 3}, {15, 40, 2}, {60, 40, 9}},
         Affine(1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 30, 2)},
    };
    // The selection is really moved by the first case, but the matrix depends on the four points
    // alone, so the cases do not disturb each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cmd = Begin<KtCmd_TransformAlign>(165);
        ASSERT_NE(cmd, nullptr);
        const unsigned prompts[] = {50009, 50008, 50007, 50006};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cmd->GetPrompt(), prompts[i]);
            Release3(*cmd, c.p[i]);
        }
        ASSERT_EQ(cmd->calls.size(), 1u);
        ExpectMatrix(cmd->calls[0].matrix, c.want);
        EXPECT_EQ(cmd->calls[0].operation, 5);
        cmd->End(0, 0);
    }
    // The second point on the first: the beep, the point not taken.
    auto* cmd = Begin<KtCmd_TransformAlign>(165);
    ASSERT_NE(cmd, nullptr);
    const int beeps = Beeps();
    Release(*cmd, 10, 10);
    Release(*cmd, 10, 10);
    EXPECT_EQ(Beeps(), beeps + 1);
    // The first point is still there, so only the second has to be given again.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtTransformTest, ScaleAndRotateHandTheirMatrixAboutTheClick)
{
    // Different factors for x and y, so swapped axes would show in the matrix.
    dwg->SetTranScaleX(2);
    dwg->SetTranScaleY(3);
    dwg->SetTranScaleZ(1);
    {
        auto* cmd = Begin<KtCmd_TransformScale>(163);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50035u);
        // One press is enough: the click is the fixed point and the factors come from the drawing.
        Press(*cmd, 20, 10);
        ASSERT_EQ(cmd->calls.size(), 1u);
        // x' = 20 + 2 (x - 20), y' = 10 + 3 (y - 10).
        ExpectMatrix(cmd->calls[0].matrix, Affine(2, 0, 0, 0, 3, 0, 0, 0, 1, -20, -20, 0));
        EXPECT_EQ(cmd->calls[0].mode, kTranMove);
        EXPECT_EQ(cmd->calls[0].operation, 1);
        // x = 10 becomes 0 and x = 30 becomes 40. y stays at 10 despite the factor 3, because the
        // click is on the line's own height.
        EXPECT_EQ(Ends(), (std::vector<double>{0, 10, 0, 40, 10, 0}));
        cmd->End(0, 0);
    }
    // Rotate 3D further down turns by this same angle, though about an axis of its own.
    dwg->SetTranRotateZ(KtGeAngle(30 * kDegree));
    {
        auto* cmd = Begin<KtCmd_TransformRotate>(164);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50080u);
        Press(*cmd, 0, 10, kEvtKeyCtrl);
        ASSERT_EQ(cmd->calls.size(), 1u);
        const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
        // Turning about (0, 10) keeps that point in place, which fixes the translation: 10 sin 30
        // = 5 and 10 - 10 cos 30, about 1.34.
        ExpectMatrix(cmd->calls[0].matrix, Affine(c, -s, 0, s, c, 0, 0, 0, 1, 10 * s, 10 - 10 * c, 0));
        EXPECT_EQ(cmd->calls[0].mode, kTranCopy) << "Ctrl at the click copies";
        EXPECT_EQ(cmd->calls[0].operation, 2);
        cmd->End(0, 0);
    }
    {
        // About the axis from (0, 0, 0) up: the turn about z through the origin.
        auto* cmd = Begin<KtCmd_TransformRotate3D>(1730);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->GetPrompt(), 50174u);
        Press3(*cmd, KtGePoint3d(0, 0, 0));
        EXPECT_EQ(cmd->GetPrompt(), 50175u);
        // The second point gives the direction of the axis; its distance of 5 from the first has
        // no effect on the matrix.
        Press3(*cmd, KtGePoint3d(0, 0, 5));
        ASSERT_EQ(cmd->calls.size(), 1u);
        const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
        ExpectMatrix(cmd->calls[0].matrix, Affine(c, -s, 0, s, c, 0, 0, 0, 1, 0, 0, 0));
        EXPECT_EQ(cmd->calls[0].operation, 2);
        cmd->End(0, 0);
    }
}

TEST_F(KtTransformTest, ThreeDimensionalMirrorAndAlignHandTheirFrames)
{
    {
        // The plane z = 2: z becomes 4 - z.
        auto* cmd = Begin<KtCmd_TransformMirror3D>(1731);
        ASSERT_NE(cmd, nullptr);
        Release3(*cmd, KtGePoint3d(0, 0, 2));
        Release3(*cmd, KtGePoint3d(10, 0, 2));
        const int beeps = Beeps();
        // Three points on one line fix no plane. The third is refused and the first two are kept,
        // so the next good point completes the mirror.
        Release3(*cmd, KtGePoint3d(20, 0, 2)); // on the first two points' line
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(cmd->calls.size(), 0u);
        Release3(*cmd, KtGePoint3d(0, 10, 2));
        ASSERT_EQ(cmd->calls.size(), 1u);
        // For a plane at height 2, z' = 2 * 2 - z, so the plane itself stays and z = 0 goes to 4;
        // x and y are untouched.
        ExpectMatrix(cmd->calls[0].matrix, Affine(1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 4));
        EXPECT_EQ(cmd->calls[0].operation, 4);
        cmd->End(0, 0);
    }
    {
        // The world frame at the origin laid onto x' = y, y' = z, z' = x at (1, 2, 3).
        auto* cmd = Begin<KtCmd_TransformAlign3D>(1732);
        ASSERT_NE(cmd, nullptr);
        // Two frames, each given as origin, point on x and point on y. The old x goes to the new
        // direction (0, 1, 0) and the old y to (0, 0, 1), so the old z follows to (1, 0, 0). The
        // point (5, 0, 0) lands on (1, 7, 3).
        const KtGePoint3d points[6] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {1, 2, 3}, {1, 7, 3}, {1, 2, 8}};
        const unsigned prompts[6] = {50184, 50182, 50183, 50181, 50179, 50180};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(cmd->GetPrompt(), prompts[i]);
            Release3(*cmd, points[i]);
        }
        ASSERT_EQ(cmd->calls.size(), 1u);
        ExpectMatrix(cmd->calls[0].matrix, Affine(0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 2, 3));
        EXPECT_EQ(cmd->calls[0].operation, 5);
        cmd->End(0, 0);
    }
}

TEST_F(KtTransformTest, ScaleOfOnlyOnesShowsItsMessageAndFocusesTheFactors)
{
    // A factor 1e-7 away from 1, above or below, still counts as 1, and the refusal comes only
    // when this holds for all three.
    const struct {
        double x, y, z;
    } cases[] = {{1, 1, 1}, {1, 1, 1.0000001}, {1.0000001, 0.9999999, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        dwg->SetTranScaleX(c.x);
        dwg->SetTranScaleY(c.y);
        dwg->SetTranScaleZ(c.z);
        // Emptied for each case, so a message left from the case before cannot pass for a new one.
        Ui().status.clear();
        bar.focused.clear();
        auto* cmd = Begin<KtCmd_TransformScale>(163);
        ASSERT_NE(cmd, nullptr);
        // Fetched after Begin, because the command that starts puts its own controls into the bar.
        FieldEdit* edit = EditOf(KtCtl_XfmScale::kId);
        ASSERT_NE(edit, nullptr);
        Press(*cmd, 20, 10);
        EXPECT_TRUE(cmd->calls.empty());
        EXPECT_TRUE(StatusShows(kScaleRefusal));
        ASSERT_FALSE(Ui().status.empty());
        EXPECT_EQ(Ui().status.back(), kScaleRefusal) << "the prompt does not cover the message";
        EXPECT_EQ(bar.focused, std::vector<int>{2442});
        EXPECT_GT(edit->focus, 0);
        EXPECT_GT(edit->selections, 0) << "the factors' text is selected";
        // The refused click is not kept as a point, so the next press starts afresh with the
        // factors then set.
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(Ends(), (std::vector<double>{10, 10, 0, 30, 10, 0}));
        cmd->End(0, 0);
    }
    // The about-base button asks for a factor other than 1 too.
    auto* cmd = Begin<KtCmd_TransformScale>(163);
    ASSERT_NE(cmd, nullptr);
    Ui().status.clear();
    // The drawing still has the factors of the last case, all within the tolerance of 1. The event
    // has the button's flag and no world point, since a button in the bar names no place in the
    // view.
    KtEvent about(view.get(), kAboutBaseFlag);
    about.SetMouse(0, 0, 0);
    cmd->SendLBDown(&about);
    EXPECT_TRUE(cmd->calls.empty());
    EXPECT_TRUE(StatusShows(kScaleRefusal));
}

TEST_F(KtTransformTest, TheAboutBaseButtonScalesTextsAboutTheirOwnBasePoints)
{
    // Height 2.0 is the size whose change shows the scaling at the end.
    auto* text = new KtDbText();
    KtTextFragment format;
    format.SetHeight(2.0);
    text->SetTextString("Bed", format);
    Add(text);
    dwg->SetTranScaleX(2);
    dwg->SetTranScaleY(2);
    // Without a text, marker or insert in the selection the button is greyed.
    auto* cmd = Begin<KtCmd_TransformScale>(163);
    ASSERT_NE(cmd, nullptr);
    auto* button = dynamic_cast<KtCtl_XfmAboutBase*>(bar.Find(KtCtl_XfmAboutBase::kId));
    ASSERT_NE(button, nullptr);
    // Only the line is selected so far, and a line has no base point of its own to be scaled
    // about.
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_TRUE(sets->UserAdd(text, false));
    // Asked for by hand, as the button looks at the selection again only when its state is
    // updated.
    button->UpdateState();
    EXPECT_TRUE(button->IsEnabled());
    button->Apply();
    ASSERT_EQ(cmd->calls.size(), 1u);
    // The factors are not in the matrix, which is a default one: each text has a different fixed
    // point, so no single matrix would do for all. Operation 6 marks this kind of scaling, and the
    // height goes from 2.0 to 2 * 2.0 = 4.0.
    ExpectMatrix(cmd->calls[0].matrix, KtGeMatrix3d());
    EXPECT_EQ(cmd->calls[0].operation, 6);
    EXPECT_EQ(cmd->calls[0].mode, kTranMove);
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 4.0);
}

TEST_F(KtTransformTest, RotationOfZeroShowsItsMessageAndFocusesTheAngle)
{
    // In radians; an angle of 1e-7 either way is treated as no turn at all.
    for (double angle : {0.0, 1e-7, -1e-7}) {
        SCOPED_TRACE(angle);
        dwg->SetTranRotateZ(KtGeAngle(angle));
        Ui().status.clear();
        bar.focused.clear();
        auto* cmd = Begin<KtCmd_TransformRotate>(164);
        ASSERT_NE(cmd, nullptr);
        FieldEdit* edit = EditOf(KtCtl_XfmAngleZ::kId);
        ASSERT_NE(edit, nullptr);
        Press(*cmd, 0, 10);
        EXPECT_TRUE(cmd->calls.empty());
        EXPECT_TRUE(StatusShows(kAngleRefusal));
        ASSERT_FALSE(Ui().status.empty());
        // The last line must be the refusal; a prompt shown again after it would hide it from the
        // user.
        EXPECT_EQ(Ui().status.back(), kAngleRefusal) << "the prompt does not cover the message";
        EXPECT_EQ(bar.focused, std::vector<int>{2438});
        EXPECT_GT(edit->selections, 0);
        cmd->End(0, 0);
    }
    // Rotate 3D keeps its first point and asks for the second again.
    auto* cmd = Begin<KtCmd_TransformRotate3D>(1730);
    ASSERT_NE(cmd, nullptr);
    // The angle is still -1e-7 from the loop. The first point is taken without looking at it, and
    // the refusal comes with the second, when the turn would be made.
    Press3(*cmd, KtGePoint3d(0, 0, 0));
    Ui().status.clear();
    Press3(*cmd, KtGePoint3d(0, 0, 5));
    EXPECT_TRUE(StatusShows(kAngleRefusal));
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_TRUE(cmd->calls.empty());
}

TEST_F(KtTransformTest, FactorsThatWouldFlattenOrDestroyTheSelectionAreRefused)
{
    const std::vector<double> before = Ends();
    // A factor of 0 or one that is not finite is refused whatever is selected. For a huge but
    // finite one the resulting points decide: with x 1e308 about x = 20, the end at x = 10 would
    // go to -1e309, beyond the range of a double.
    const struct {
        const char* name;
        double x, y, z;
        bool transformed;
    } cases[] = {
        {"x 0", 0, 2, 1, false},       {"y 0", 2, 0, 1, false},      {"z 0", 2, 2, 0, false},
        {"x NaN", kNaN, 2, 1, false},  {"y infinite", 2, kInf, 1, false}, {"z NaN", 2, 2, kNaN, false},
        {"x 1e308", 1e308, 1, 1, false}, {"y 1e308", 1, 1e308, 1, false},
        // z 1e308 on a plan line leaves z at 0 and every point finite; y
        // 1e308 carries y = 10 past the largest number.
        {"z 1e308", 2, 1, 1e308, true}, {"x -1", -1, 1, 1, true},   {"y -1", 1, -1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetTranScaleX(c.x);
        dwg->SetTranScaleY(c.y);
        dwg->SetTranScaleZ(c.z);
        bar.focused.clear();
        const int beeps = Beeps();
        auto* cmd = Begin<KtCmd_TransformScale>(163);
        ASSERT_NE(cmd, nullptr);
        // The click is at y = 0, off the line, so the y factor takes effect: y = 10 goes to -10
        // for the factor -1. A click at y = 10 would leave the line in place and the y cases would
        // show nothing.
        Press(*cmd, 20, 0);
        const std::vector<double> after = Ends();
        for (double v : after)
            EXPECT_TRUE(std::isfinite(v)) << "no coordinate that is no number is stored";
        if (c.transformed) {
            // Factor -1 in x gives x' = 40 - x, which swaps the ends at 10 and 30; the line covers
            // the same stretch, but its start and end differ.
            EXPECT_NE(after, before);
            EXPECT_EQ(Beeps(), beeps);
            // Takes the transform back, so each case starts from the same line.
            dwg->Undo();
        } else {
            // Compared exactly: a refusal must not have moved one end before it found the other
            // unusable.
            EXPECT_EQ(after, before);
            EXPECT_EQ(Beeps(), beeps + 1);
            EXPECT_EQ(bar.focused, std::vector<int>{2442});
        }
        EXPECT_EQ(Ends(), before);
        cmd->End(0, 0);
    }
}

TEST_F(KtTransformTest, TheFactorsFieldStoresOnlyUsableFactors)
{
    dwg->SetTranScaleX(2);
    dwg->SetTranScaleY(3);
    dwg->SetTranScaleZ(4);
    auto* cmd = Begin<KtCmd_TransformScale>(163);
    ASSERT_NE(cmd, nullptr);
    auto* field = dynamic_cast<KtCtl_XfmScale*>(bar.Find(KtCtl_XfmScale::kId));
    ASSERT_NE(field, nullptr);
    // The field asks only that each factor is finite and not 0. So 1e308 is stored here, although
    // a click may still refuse it for the points it would give.
    const struct {
        KtGePoint3d typed;
        bool stored;
    } cases[] = {{{0, 1, 1}, false}, {{1, kNaN, 1}, false}, {{1, 1, kInf}, false}, {{-1, 1e308, 0.5}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.x);
        const int beeps = Beeps();
        // One bad factor must keep all three as they were: with (0, 1, 1) typed, y and z stay 3
        // and 4 and do not become 1.
        const KtGePoint3d was(dwg->TranScaleX(), dwg->TranScaleY(), dwg->TranScaleZ());
        field->ApplyXYZ(kCtlClassScalar, c.typed);
        const KtGePoint3d now(dwg->TranScaleX(), dwg->TranScaleY(), dwg->TranScaleZ());
        if (c.stored) {
            EXPECT_EQ(now.x, c.typed.x);
            EXPECT_EQ(now.y, c.typed.y);
            EXPECT_EQ(now.z, c.typed.z);
        } else {
            EXPECT_EQ(now.x, was.x);
            EXPECT_EQ(now.y, was.y);
            EXPECT_EQ(now.z, was.z);
            EXPECT_EQ(Beeps(), beeps + 1);
        }
    }
    // Typed text: "2, 2, 1" in the two-number field scales x and y by 2 and
    // keeps z; a word is refused.
    FieldEdit* edit = EditOf(KtCtl_XfmScale::kId);
    ASSERT_NE(edit, nullptr);
    edit->text = "2, 2, 1";
    // Parsing comes first and reports 1 for usable text; Apply then stores what was parsed.
    ASSERT_EQ(field->ParseNumber(), 1);
    field->Apply();
    EXPECT_EQ(dwg->TranScaleX(), 2);
    EXPECT_EQ(dwg->TranScaleY(), 2);
    // The 0.5 comes from the last stored case above, which shows that the third number typed was
    // not used.
    EXPECT_EQ(dwg->TranScaleZ(), 0.5);
    edit->text = "abc";
    EXPECT_EQ(field->ParseNumber(), 0);
}

TEST_F(KtTransformTest, TypedAnglesTurnByWhatTheyAreOrAreRefused)
{
    auto* cmd = Begin<KtCmd_TransformRotate>(164);
    ASSERT_NE(cmd, nullptr);
    auto* field = dynamic_cast<KtCtl_XfmAngleZ*>(bar.Find(KtCtl_XfmAngleZ::kId));
    FieldEdit* edit = EditOf(KtCtl_XfmAngleZ::kId);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(edit, nullptr);
    // An angle that none of the refused inputs could produce, so a change by any of them would be
    // seen.
    dwg->SetTranRotateZ(KtGeAngle(0.5));
    // Words and values that are no number leave the angle as it was.
    edit->text = "abc";
    EXPECT_EQ(field->ParseNumber(), 0);
    for (double bad : {kNaN, kInf, -kInf}) {
        const int beeps = Beeps();
        field->ApplyNumber(kCtlClassRelativeAngle, bad);
        EXPECT_EQ(double(dwg->TranRotateZ()), 0.5);
        EXPECT_EQ(Beeps(), beeps + 1);
    }
    // The angle a file gave that is no number is refused at the click.
    const std::vector<double> before = Ends();
    // Set on the drawing directly, past the field and its check, so the command has to find it at
    // the click.
    dwg->SetTranRotateZ(KtGeAngle(kNaN));
    bar.focused.clear();
    const int beeps = Beeps();
    Press(*cmd, 0, 10);
    EXPECT_TRUE(cmd->calls.empty());
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(bar.focused, std::vector<int>{2438});
    EXPECT_EQ(Ends(), before);
    // Full turns come back to the same coordinates; a huge angle turns by
    // what it is and stores finite points. Each is one undo step.
    const struct {
        double degrees;
        bool same;
    } turns[] = {{360, true}, {-720, true}, {1e308, false}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.degrees);
        // The field takes radians: 360 degrees is passed as 2 pi, and 1e308 degrees as about
        // 1.7e306, which is still finite.
        field->ApplyNumber(kCtlClassRelativeAngle, t.degrees * kDegree);
        // Emptied for each turn, so the count of 1 after the press belongs to this turn alone.
        dwg->UndoClear();
        const size_t calls = cmd->calls.size();
        Press(*cmd, 0, 10);
        // A full turn is still a transform: the angle is compared with 0 as it stands and is not
        // first reduced by whole turns.
        ASSERT_EQ(cmd->calls.size(), calls + 1);
        const std::vector<double> after = Ends();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_TRUE(std::isfinite(after[i]));
            if (t.same) {
                // Within a tolerance, because the sine of 2 pi in doubles is tiny but not exactly
                // 0. The undo below must give back the exact values.
                EXPECT_NEAR(after[i], before[i], 1e-9);
            }
        }
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        dwg->Undo();
        EXPECT_EQ(Ends(), before);
    }
}

TEST_F(KtTransformTest, TheCopyBoxFollowsCtrlFromTheKeyEvents)
{
    auto* cmd = Begin<KtCmd_TransformTranslate>(162);
    ASSERT_NE(cmd, nullptr);
    KtCtlCheckBox* box = CopyBox();
    ASSERT_NE(box, nullptr);
    // Sends a key straight to the command: the key's code, and apart from it the modifier state,
    // which may disagree with the code as it does for Ctrl itself.
    const auto key = [&](unsigned code, unsigned keys, bool down) {
        KtEvent e(view.get(), 0);
        e.SetKey(code, 1, 1, 0);
        e.SetMouseFlags(keys);
        return down ? cmd->KeyDown(&e) : cmd->KeyUp(&e);
    };
    // For the Ctrl key itself (0x11) the press or release decides, as the modifier state is still
    // the one from before. For another key the state decides. When Ctrl is let go, the box goes
    // back to TranCopy, so with TranCopy 1 it stays ticked.
    const struct {
        const char* name;
        int tranCopy;
        unsigned code, keys;
        bool down;
        int box;
    } cases[] = {
        {"Ctrl pressed, its state from before", 0, 0x11, 0, true, 1},
        {"Ctrl released, its state from before", 0, 0x11, kEvtKeyCtrl, false, 0},
        {"another key with Ctrl", 0, 0x41, kEvtKeyCtrl, true, 1},
        {"another key without Ctrl", 0, 0x41, 0, false, 0},
        {"Ctrl released over TranCopy", 1, 0x11, kEvtKeyCtrl, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetTranCopy(c.tranCopy);
        key(c.code, c.keys, c.down);
        EXPECT_EQ(box->GetCheckState(), c.box);
        EXPECT_EQ(dwg->TranCopy(), c.tranCopy) << "the key does not change the drawing's choice";
    }
    // The box's state decides at the click.
    dwg->SetTranCopy(0);
    // Ctrl ticks the box, and the releases below have no key flags of their own, so the copy can
    // only come from the box.
    key(0x11, 0, true);
    Release(*cmd, 10, 10);
    Release(*cmd, 10, 40);
    ASSERT_EQ(cmd->calls.size(), 1u);
    EXPECT_EQ(cmd->calls[0].mode, kTranCopy);
    // Letting Ctrl go clears the box again, as TranCopy is 0, and the same two points then move.
    key(0x11, kEvtKeyCtrl, false);
    Release(*cmd, 10, 10);
    Release(*cmd, 10, 40);
    ASSERT_EQ(cmd->calls.size(), 2u);
    EXPECT_EQ(cmd->calls[1].mode, kTranMove);
    // The box applied by the user becomes TranCopy.
    box->SetCheckState(1);
    // Applying is what stores the choice in the drawing; the changes made by the keys above left
    // TranCopy alone.
    box->Apply();
    EXPECT_EQ(dwg->TranCopy(), 1);
}

TEST_F(KtTransformTest, EachTransformIsOneUndoStepAndTheRepeatAppliesItOnceMore)
{
    const std::vector<double> before = Ends();
    auto* cmd = Begin<KtCmd_TransformTranslate>(162);
    ASSERT_NE(cmd, nullptr);
    Release(*cmd, 10, 10);
    Release(*cmd, 15, 12);
    EXPECT_EQ(Ends(), (std::vector<double>{15, 12, 0, 35, 12, 0}));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The command is over before the repeat, so the transform must have been remembered outside
    // it.
    cmd->End(0, 0);
    // The remembered transform, once more on the selection.
    CAD_RepeatTransform(dwg.get(), 0);
    // The same shift of (5, 2) is added to where the line now is: (15, 12) goes to (20, 14).
    EXPECT_EQ(Ends(), (std::vector<double>{20, 14, 0, 40, 14, 0}));
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    // The repeat made a step of its own, so it takes two undos to reach the start.
    ASSERT_EQ(dwg->Undo(), 1);
    ASSERT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(Ends(), before) << "back to the exact coordinates";
}

TEST_F(KtTransformTest, TheRubberBandShowsTheEntitiesOrTheirExtentThroughTheTransformUnderWay)
{
    // A selection with a box of its own: the line and one across it.
    ASSERT_TRUE(sets->UserAdd(Line(15, 0, 20, 30), false));
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    // The grips have to be brought up to date after the selection has grown; the box read below is
    // the reference for the moved and mirrored extents.
    grips->UpdateExtent();
    grips->UpdateSet(view.get(), 1, 0);
    KtGeBox3d box;
    ASSERT_TRUE(grips->GetExtent(box));
    // A mouse move with kEvtForced added to its flags. It gives the command a place for the rubber
    // band but no point.
    const auto move = [&](KtCmd& cmd, double x, double y) {
        KtEvent e = At(view.get(), x, y);
        e.SetFlags(e.GetFlags() | kEvtForced);
        cmd.SendMove(&e);
    };
    for (bool entities : {true, false}) {
        SCOPED_TRACE(entities ? "entities" : "extent");
        KtIni::SetBool(kRubberbandEntities, entities);
        {
            auto* cmd = Begin<KtCmd_TransformTranslate>(162);
            ASSERT_NE(cmd, nullptr);
            Release(*cmd, 10, 10);
            move(*cmd, 15, 30);
            if (entities) {
                EXPECT_EQ(cmd->GetRubberbandKind(), kRbSelection);
                // The shift up to now, from the first point to the mouse: (15, 30) - (10, 10) =
                // (5, 20).
                ExpectMatrix(cmd->RubberbandMatrix(), Affine(1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 20, 0));
            } else {
                EXPECT_EQ(cmd->GetRubberbandKind(), kRbBox);
                // A shifted box is still a box with its sides along the axes, so both corners just
                // move by (5, 20).
                const KtGeBox3d& moved = cmd->RubberbandGeometry().box;
                EXPECT_NEAR(moved.Min().x, box.Min().x + 5, 1e-12);
                EXPECT_NEAR(moved.Min().y, box.Min().y + 20, 1e-12);
                EXPECT_NEAR(moved.Max().x, box.Max().x + 5, 1e-12);
                EXPECT_NEAR(moved.Max().y, box.Max().y + 20, 1e-12);
            }
            EXPECT_TRUE(cmd->calls.empty()) << "moving transforms nothing";
            // Ended with one point given, so the selection is unchanged when the mirror starts.
            cmd->End(0, 0);
        }
        {
            // Mirror in the line x = 40: the corners of the extent swap sides.
            auto* cmd = Begin<KtCmd_TransformMirror>(166);
            ASSERT_NE(cmd, nullptr);
            Release(*cmd, 40, 0);
            move(*cmd, 40, 50);
            // Mirroring in x = 40 gives x' = 80 - x: the line's ends at x = 10 and 30 would go to
            // 70 and 50.
            const KtGeMatrix3d mirror = Affine(-1, 0, 0, 0, 1, 0, 0, 0, 1, 80, 0, 0);
            if (entities) {
                EXPECT_EQ(cmd->GetRubberbandKind(), kRbSelection);
                ExpectMatrix(cmd->RubberbandMatrix(), mirror);
            } else {
                EXPECT_EQ(cmd->GetRubberbandKind(), kRbCorners);
                // Four corners are used here in place of a box. Corner 0 is the image of the
                // minimum and corner 2 that of the maximum, so corner 0 now has the larger x,
                // which a box given by minimum and maximum could not express.
                const KtGePoint3d* corners = cmd->RubberbandGeometry().corners;
                EXPECT_NEAR(corners[0].x, 80 - box.Min().x, 1e-12);
                EXPECT_NEAR(corners[0].y, box.Min().y, 1e-12);
                EXPECT_NEAR(corners[2].x, 80 - box.Max().x, 1e-12);
                EXPECT_NEAR(corners[2].y, box.Max().y, 1e-12);
            }
            cmd->End(0, 0);
        }
    }
}

} // namespace
