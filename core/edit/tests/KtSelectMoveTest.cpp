// Dragging the selection: a press on the about grip starts the move, a
// release without moving is a click of direct selection, a drop moves by the
// displacement in one undo step (Ctrl copies, the grips follow), the rubber
// band shows the entities or the grip cube, the right drop asks, a drop into
// another drawing reads the selection there and deletes it here only after
// that read, a failed read leaves both drawings as they were; the about
// point's circle and click; the size controls' scale about the world origin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtClipboardOffer.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtFilters.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Grips.h"
#include "core/edit/KtCmd_SelectDirect.h"
#include "core/edit/KtCmd_SelectMove.h"
#include "core/edit/KtEditCopy.h"
#include "core/edit/KtCtl_Size.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/tables/KtFilterObject.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfClipboard.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

using Ends = std::vector<std::vector<double>>;

// The move with its ends counted instead of popping it off a stack.
class TestMove : public KtCmd_SelectMove {
public:
    // The base End is left out on purpose: these commands are held by the test and sit on no
    // stack, so the object can still be questioned after it has finished. One complete gesture
    // should leave ends at 1.
    void End(unsigned, long) override { ++ends; }
    int ends = 0;
};

// The about-point move, its ends counted.
class TestAboutMove : public KtCmd_SelectAboutMove {
public:
    void End(unsigned, long) override { ++ends; }
    int ends = 0;
};

// Direct selection with its releases counted.
class TestDirect : public KtCmd_SelectDirect {
public:
    void LBUp(KtEvent* event) override
    {
        ++releases;
        // Read before the base class handles the release, because that handling may change the
        // number of saved points.
        savedAtRelease = NumPointsEntered();
        KtCmd_SelectDirect::LBUp(event);
    }
    int releases = 0;
    // Starts at a number that no test expects, so a release that never came cannot pass for one
    // that came with 0 points.
    unsigned savedAtRelease = 99;
};

// Two views on two drawings (or one), the menu the right drop shows and
// where the pointer would leave the main window.
class MoveHost : public KtEditDrawingHost {
public:
    // Everything but the second view belongs to the first drawing. In tests with one drawing
    // second and secondDwg stay null, so a null view gives a null drawing.
    KtDwg* DrawingOf(KtView* v) override { return v == second ? secondDwg : dwg; }
    KtView* ActiveView() override { return active; }
    std::vector<KtView*> DrawingViews(KtDwg* d) override
    {
        // closed is checked first, so a test can take away a drawing's views while the drawing
        // object itself stays alive and can still be examined.
        if (d && d == closed)
            return {};
        if (d == dwg)
            return {first};
        if (d && d == secondDwg)
            return {second};
        return {};
    }
    KtView* ViewAtPoint(KtView*, int x, int y, CPoint& client) override
    {
        // The second view is laid out directly to the right of the first, which is 100 pixels
        // wide. Pixel 140 is thus pixel 40 of the second view. Null means that the pointer is over
        // no other view.
        if (!second || x < 100)
            return nullptr;
        client = CPoint(x - 100, y);
        return second;
    }
    void ActivateViewFrame(KtView* v) override
    {
        // Records the order of the activations and also changes what ActiveView answers, so a test
        // with several rows has to set active back itself.
        active = v;
        activated.push_back(v);
    }
    bool IsInMainWindow(KtView*, int x, int) override { return x < outsideX; }
    unsigned DragOut(KtView*, const std::vector<std::uint8_t>& bytes, const std::string& extension) override
    {
        // Keeps what was offered and answers at once with the outcome the test has chosen. An
        // empty offered afterwards means that nothing was dragged out.
        offered = bytes;
        offeredExtension = extension;
        return dragOutAnswer;
    }
    int TrackContextMenu(PfWindow*, const std::vector<KtCmdMenuItem>& items, int, int) override
    {
        // No menu is shown: the entries are kept for checking and the prepared answer is returned.
        // 0 stands for a menu closed without a choice.
        menu = items;
        return menuAnswer;
    }
    KtView* active = nullptr;
    KtView* first = nullptr;
    KtView* second = nullptr;
    KtDwg* closed = nullptr;
    KtDwg* secondDwg = nullptr;
    std::vector<KtView*> activated;
    // Larger than any pixel used here, so by default every position counts as inside the main
    // window. Tests of dragging out lower it.
    int outsideX = 1 << 20;
    std::vector<std::uint8_t> offered;
    std::string offeredExtension;
    unsigned dragOutAnswer = kDragOutMove;
    std::vector<KtCmdMenuItem> menu;
    int menuAnswer = 0;
};

class KtSelectMoveTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which makes the drawing: the drawing gets its
        // selection sets from this factory, and the check on sets below would fail without it.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtEditDrawingTest::SetUp();
        moveHost.dwg = dwg.get();
        moveHost.drawing = dwg.get();
        moveHost.active = view.get();
        moveHost.first = view.get();
        moveHost.activeView = view.get();
        moveHost.editBar = &bar;
        // Installed after the base SetUp, so this host is the one the commands see. TearDown puts
        // the earlier one back before the base class takes down its own parts.
        m_hostBefore = KtSetCmdHost(&moveHost);
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        // One world unit is one pixel in this view, so a displacement of up to 4 units may count
        // as a click. The rows of the drop test rely on this value.
        KtIni::SetIndex(kDragRadius, 4);
        KtIni::SetBool(kAutoRedraw, false);
        KtIni::SetBool(kRubberbandEntities, true);
        KtIni::SetBool(kConstrainSize, true);
        dwg->UndoClear();
    }
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        KtEditDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    void Select(KtDwg* drawing, const std::vector<KtDbEntity*>& entities)
    {
        KtSets* s = KtDwgGetSets(drawing);
        s->UserClear(true, false);
        // A failed ASSERT leaves only this helper and not the test that called it, so the test
        // goes on with an incomplete selection.
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(s->UserAdd(e, false));
        // A single entity gives the about point itself, while several take the centre of the whole
        // set. The lines (10, 10)-(30, 10) and (10, 30)-(30, 30) give (20, 20).
        if (entities.size() == 1)
            CAD_GripsAboutFromEntity(drawing, entities.front(), view.get());
        else
            KtDwgGrips(drawing)->UpdateSet(view.get(), 1, 0);
    }
    // Gives every line as {x1, y1, x2, y2} in the order of the drawing's main list, skipping
    // entities that are no lines. Comparisons of the result are exact and depend on the order:
    // originals come first, copies behind them.
    static Ends LinesOf(KtDwg* drawing)
    {
        Ends out;
        if (KtDbList* list = drawing->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                if (auto* line = dynamic_cast<KtDbLine*>(e))
                    out.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x,
                        line->endPoint().y});
        return out;
    }
    // An event at world (x, y) of v (pixel x, 100 - y), the world point given.
    static KtEvent At(KtView* v, double x, double y, unsigned keys = 0)
    {
        // The event carries both the pixel and the world point. The pixel is rounded and y is
        // turned over, so world (20, 20) becomes pixel (20, 80), while the world point keeps its
        // fractions.
        KtEvent event(v, kEvtWorldPoint | kEvtMouse);
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)), keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // Starts direct selection without a stack; the caller owns it. Starting it also rebuilds the
    // grips of the selection, and some tests call this only for that effect and drop the result.
    std::unique_ptr<TestDirect> Direct()
    {
        auto cmd = std::make_unique<TestDirect>();
        cmd->SetCommandID(kCmdSelect);
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->Init(0, 0);
        cmd->Start();
        return cmd;
    }
    // Direct selection pressed on the about grip, and the move it started.
    std::unique_ptr<TestMove> PressAbout(TestDirect& direct, unsigned keys = 0)
    {
        const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
        // Emptied so that the check below sees only what this press sends.
        moveHost.sent.clear();
        KtEvent down = At(view.get(), about.x, about.y, keys);
        // Leaves only the mouse flag set, so the event is no longer marked as carrying a world
        // point and acts as an ordinary press on the grip.
        down.SetFlags(kEvtMouse);
        direct.SendLBDown(&down);
        EXPECT_EQ(moveHost.sent, std::vector<int>{kCmdSelectMove});
        bar.calls.clear();
        // The host only records the command number that was sent, so the move is built here by
        // hand, with the previous command, view and drawing set before Init.
        auto move = std::make_unique<TestMove>();
        move->SetCommandID(kCmdSelectMove);
        // A plain pointer that the move uses to hand a click back, so direct has to outlive the
        // move. The tests declare direct first, which makes it the last to be destroyed.
        move->SetPreviousCommand(&direct);
        move->SetView(view.get());
        move->SetDwg(dwg.get());
        EXPECT_NE(move->Init(0, 0), 0);
        move->Start();
        return move;
    }
    size_t Beeps()
    {
        size_t n = 0;
        // Counts since the sounds were last cleared; tests that expect an exact number clear them
        // just before the action.
        for (const std::string& s : Ui().sounds)
            n += s == "WarningBeep";
        return n;
    }

    MoveHost moveHost;
    KtEditControlsBar bar{KtSizeControlObject};
    KtSets* sets = nullptr;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(KtSelectMoveTest, APressOnTheAboutGripStartsTheMoveWithTheAboutPointAsItsGrabPoint)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    KtDbLine* b = Line(10, 30, 30, 30);
    Select(dwg.get(), {a, b});
    auto direct = Direct();
    auto move = PressAbout(*direct);
    const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
    EXPECT_EQ(about, KtGePoint3d(20, 20, 0)) << "the selection's centre";
    // The move saves the about point itself as its first point, not the place of the press.
    // Displacements are measured from there, so an inexact press on the grip does not shift the
    // result.
    EXPECT_EQ(move->GetSave(0).world, about);
    EXPECT_EQ(move->NumPointsEntered(), 1u);
    EXPECT_EQ(move->SourceDwg(), dwg.get());
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 105", "end"})) << "the move's set holds the message";
}

TEST_F(KtSelectMoveTest, ADropMovesOrCopiesByTheDisplacementInOneUndoStepAndAClickIsHandedBack)
{
    // The about point is (20, 20). A drag by (25, -5) takes the first line from (10, 10)-(30, 10)
    // to (35, 5)-(55, 5). With a displacement of 3, inside the drag radius of 4, nothing may move.
    const struct {
        const char* name;
        double dx, dy;
        unsigned keys;
        Ends after;
        bool handedBack;
    } rows[] = {
        {"no movement is a click", 0, 0, 0, {{10, 10, 30, 10}, {10, 30, 30, 30}}, true},
        {"within the drag radius is a click", 3, 0, 0, {{10, 10, 30, 10}, {10, 30, 30, 30}}, true},
        {"a drag moves", 25, -5, 0, {{35, 5, 55, 5}, {35, 25, 55, 25}}, false},
        {"Ctrl copies", 25, -5, kEvtKeyCtrl,
            {{10, 10, 30, 10}, {10, 30, 30, 30}, {35, 5, 55, 5}, {35, 25, 55, 25}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        // Forgets the deletions of the row before, so that UndoIsValid below speaks only for the
        // drop.
        dwg->UndoClear();
        KtDbLine* a = Line(10, 10, 30, 10);
        KtDbLine* b = Line(10, 30, 30, 30);
        Select(dwg.get(), {a, b});
        const Ends before = LinesOf(dwg.get());
        auto direct = Direct();
        auto move = PressAbout(*direct);
        const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
        // The button flag is set while dragging and missing from the release, as with a real
        // mouse. Ctrl stays in both events.
        KtEvent drag = At(view.get(), about.x + row.dx, about.y + row.dy, row.keys | kEvtKeyLeft);
        move->SendLBDrag(&drag);
        KtEvent up = At(view.get(), about.x + row.dx, about.y + row.dy, row.keys);
        move->SendLBUp(&up);
        EXPECT_EQ(move->ends, 1);
        EXPECT_EQ(LinesOf(dwg.get()), row.after);
        EXPECT_EQ(direct->releases, row.handedBack ? 1 : 0);
        if (row.handedBack) {
            // The release reaches direct selection with none of its points left over from the
            // press that started the move; a saved point would make it look like the second half
            // of a gesture.
            EXPECT_EQ(direct->savedAtRelease, 0u) << "handed back as a fresh click";
            EXPECT_EQ(dwg->UndoIsValid(), 0);
            continue;
        }
        // The grips moved with the selection.
        EXPECT_EQ(KtDwgGrips(dwg.get())->aboutPoint(), KtGePoint3d(about.x + row.dx, about.y + row.dy, 0));
        EXPECT_EQ(dwg->UndoIsValid(), 1) << "one step";
        // A single undo has to bring back both lines. Had each entity been recorded as its own
        // step, one of them would still be displaced here.
        ASSERT_EQ(dwg->Undo(), 1);
        EXPECT_EQ(LinesOf(dwg.get()), before) << "undo restores the exact coordinates";
    }
}

TEST_F(KtSelectMoveTest, TheDragShowsTheEntitiesOrWithoutRubberbandEntitiesTheGripCube)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    // Kind 14 is the band made of the entities and 18 the one of the grip cube. Of the flags only
    // the two bits in 0x600000 are compared: clear for the first, both set for the second.
    const struct {
        bool entities;
        int kind;
        uint32_t flags;
    } rows[] = {{true, 14, 0}, {false, 18, 0x600000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        KtIni::SetBool(kRubberbandEntities, row.entities);
        Select(dwg.get(), {a});
        auto direct = Direct();
        auto move = PressAbout(*direct);
        const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
        KtEvent drag = At(view.get(), about.x + 12, about.y + 7, kEvtKeyLeft);
        move->SendLBDrag(&drag);
        EXPECT_EQ(move->GetRubberbandKind(), row.kind);
        EXPECT_EQ(move->GetRubberbandFlags() & 0x600000u, row.flags);
        EXPECT_TRUE(move->IsRubberbandActive());
        // The band is not rebuilt while dragging but drawn through a matrix. A drag by (12, 7) has
        // to take (1, 2) to (13, 9).
        const KtGePoint3d moved = KtGePoint3d(1, 2, 0).transformBy(move->RubberbandMatrix());
        EXPECT_EQ(moved, KtGePoint3d(13, 9, 0)) << "the band is drawn through the displacement";
        EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 30, 10}})) << "nothing moves before the drop";
    }
}

TEST_F(KtSelectMoveTest, TheRightDropOffersMoveAndCopyWithEndGreyedAndDoesWhatIsChosen)
{
    // The drag goes 15 to the right. Moving leaves one line that starts at 25; copying leaves the
    // original at 10 in front of the copy; closing the menu without a choice changes nothing.
    const struct {
        int answer;
        size_t lines;
        double firstX;
    } rows[] = {{kCmdCommand281, 1, 25}, {kCmdCommand282, 2, 10}, {0, 1, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        KtDbLine* a = Line(10, 10, 30, 10);
        Select(dwg.get(), {a});
        moveHost.menuAnswer = row.answer;
        auto direct = Direct();
        // The press carries the flag of the right button, so the move that follows belongs to a
        // right drag and its drop goes through the menu.
        auto move = PressAbout(*direct, kEvtKeyRight);
        const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
        KtEvent drag = At(view.get(), about.x + 15, about.y, kEvtKeyRight);
        move->SendRBDrag(&drag);
        KtEvent up = At(view.get(), about.x + 15, about.y, 0);
        move->SendRBUp(&up);
        ASSERT_EQ(moveHost.menu.size(), 4u);
        EXPECT_EQ(moveHost.menu[0].id, kCmdCommand281);
        EXPECT_TRUE(moveHost.menu[0].isDefault);
        EXPECT_EQ(moveHost.menu[1].id, kCmdCommand282);
        EXPECT_EQ(moveHost.menu[2].id, 0);
        EXPECT_EQ(moveHost.menu[3].id, kCmdEndCommand);
        EXPECT_TRUE(moveHost.menu[3].grayed);
        EXPECT_FALSE(moveHost.menu[0].grayed || moveHost.menu[1].grayed);
        // The move ends whatever the menu answers, also when nothing was chosen; otherwise it
        // would keep the mouse.
        EXPECT_EQ(move->ends, 1);
        const Ends lines = LinesOf(dwg.get());
        ASSERT_EQ(lines.size(), row.lines);
        EXPECT_EQ(lines.front()[0], row.firstX);
    }
}

TEST_F(KtSelectMoveTest, ADropIntoAnotherDrawingsViewReadsTheSelectionThereWithTheSameDisplacement)
{
    // Makes the native filter available, so that KtFilterCreate(1) below has something to return.
    KtFiltersInstall();
    KtIni::SetString(kNativeFilter, "planner");
    auto other = std::make_unique<KtDwg>();
    ASSERT_TRUE(other->Create());
    std::unique_ptr<KtView> otherView = KtView::CreateObject();
    KtGeBox2d shown(0, 0, 100, 100);
    ASSERT_NE(otherView->SetView2d(CRect(0, 0, 100, 100), shown, nullptr), 0);
    moveHost.second = otherView.get();
    moveHost.secondDwg = other.get();
    std::unique_ptr<KtFilterObject> filter(KtFilterCreate(1));
    ASSERT_NE(filter, nullptr);

    // The displacement is (15, 10), so the line from (10, 10) arrives at (25, 20). The second
    // line, from (50, 50), is not selected and must stay here in both rows.
    const struct {
        const char* name;
        bool move;
        Ends here, there;
    } rows[] = {
        {"a move deletes here after the read", true, {{50, 50, 60, 50}}, {{25, 20, 45, 20}}},
        {"a copy keeps both", false, {{10, 10, 30, 10}, {50, 50, 60, 50}}, {{25, 20, 45, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        // Takes the head again after each deletion, because a deleted entity can no longer be
        // asked for the next one.
        if (KtDbList* list = other->GetListMain())
            while (KtDbEntity* e = list->Head())
                CAD_DrawDelete(other.get(), e);
        KtDbLine* a = Line(10, 10, 30, 10);
        Line(50, 50, 60, 50);
        Select(dwg.get(), {a});
        KtGeMatrix3d displacement;
        displacement.setToTranslation(AcGeVector3d(15, 10, 0));
        // Called directly, without mouse events, so this test covers the transfer between the
        // drawings apart from the gesture that leads to it.
        ASSERT_TRUE(KtSelectMoveTransfer(filter.get(), dwg.get(), other.get(), displacement, row.move));
        EXPECT_EQ(LinesOf(dwg.get()), row.here);
        EXPECT_EQ(LinesOf(other.get()), row.there);
        EXPECT_EQ(KtDwgGetSets(other.get())->GetEntityCount(KtSets::kUserSlot), 1u) << "what was read is selected";
    }
}

// The native filter that fails halfway: the records it read are in the
// target when it gives up.
class FailingFilter : public KtFilterObject {
public:
    // Takes ownership of the working filter it wraps. throws picks between the two ways in which a
    // read can fail.
    explicit FailingFilter(std::unique_ptr<KtFilterObject> real, bool throws)
        : m_real(std::move(real)), m_throws(throws)
    {
    }
    int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save) override
    {
        // Writing goes through unchanged, so the data is good and the failure comes from the read
        // alone.
        return m_real->ExportDrawing(drawing, save);
    }
    int ImportDrawing(KtDbDrawing* drawing, KtLoad& load) override
    {
        // The real read runs to its end and its result is ignored. The target then holds new
        // entities at the moment the failure is reported, which is the state that has to be
        // undone.
        m_real->ImportDrawing(drawing, load);
        if (m_throws)
            throw PfArchiveError(PfArchiveCause::BadValue, "damaged");
        return 0;
    }

private:
    std::unique_ptr<KtFilterObject> m_real;
    bool m_throws;
};

TEST_F(KtSelectMoveTest, AFailedReadLeavesBothDrawingsAsTheyWereAndSaysSo)
{
    KtFiltersInstall();
    // The target starts with a line of its own. Taking out what was read must spare that line, so
    // simply emptying the drawing would not pass.
    auto other = std::make_unique<KtDwg>();
    ASSERT_TRUE(other->Create());
    (new KtDbLine(KtGePoint3d(70, 70, 0), KtGePoint3d(80, 80, 0)))
        ->AddToDwg(other->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtDbLine* a = Line(10, 10, 30, 10);
    Select(dwg.get(), {a});
    KtGeMatrix3d displacement;
    displacement.setToTranslation(AcGeVector3d(15, 10, 0));
    // First the filter answers 0, then it throws an archive error. Both have to lead to the same
    // clean-up and to one message box, and the exception must not get out of the transfer.
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws);
        Ui().boxes.clear();
        FailingFilter filter(std::unique_ptr<KtFilterObject>(KtFilterCreate(1)), throws);
        EXPECT_FALSE(KtSelectMoveTransfer(&filter, dwg.get(), other.get(), displacement, true));
        EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 30, 10}})) << "the source keeps its selection";
        EXPECT_EQ(LinesOf(other.get()), (Ends{{70, 70, 80, 80}})) << "what was read is taken out again";
        EXPECT_EQ(sets->GetEntityCount(KtSets::kUserSlot), 1u);
        EXPECT_EQ(Ui().boxes.size(), 1u) << "the failure is told";
    }
    // Without a filter nothing can be written: nothing changes either.
    EXPECT_FALSE(KtSelectMoveTransfer(nullptr, dwg.get(), other.get(), displacement, true));
    EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 30, 10}}));
}

TEST_F(KtSelectMoveTest, ADragOutOfTheMainWindowOffersANativeCopyAndAMoveAnswerDeletesNothing)
{
    KtFiltersInstall();
    KtDbLine* a = Line(10, 10, 30, 10);
    Line(50, 50, 60, 50);
    Select(dwg.get(), {a});
    // The first view is 100 pixels wide, so the drag to x = 95 below is still over the view but
    // already counts as outside the main window.
    moveHost.outsideX = 90;
    // Also when the receiver answers that it moved the data, the source keeps its lines and its
    // selection: the drag out gives away a copy only.
    for (unsigned answer : {kDragOutMove, kDragOutCopy, kDragOutNone}) {
        SCOPED_TRACE(answer);
        moveHost.dragOutAnswer = answer;
        moveHost.offered.clear();
        auto direct = Direct();
        auto move = PressAbout(*direct);
        KtEvent drag = At(view.get(), 95, 50, kEvtKeyLeft);
        move->SendLBDrag(&drag);
        // The move is over as soon as the drag has left the window; no release is sent to it here.
        EXPECT_EQ(move->ends, 1);
        EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 30, 10}, {50, 50, 60, 50}})) << "nothing leaves the drawing";
        EXPECT_EQ(sets->GetEntityCount(KtSets::kUserSlot), 1u);
        EXPECT_EQ(moveHost.offeredExtension, "VDN");
        // What is offered is the selection as a native drawing.
        auto other = std::make_unique<KtDwg>();
        ASSERT_TRUE(other->Create());
        // Reading the offered bytes back shows their content: the selected line is in them, and
        // the other one is not.
        PfMemFile file(moveHost.offered);
        KtLoad load(other->EntityHost(), &file, 7);
        std::unique_ptr<KtFilterObject> filter(KtFilterCreate(1));
        ASSERT_NE(filter->ImportDrawing(other->EntityHost(), load), 0);
        EXPECT_EQ(LinesOf(other.get()), (Ends{{10, 10, 30, 10}}));
    }
}

// An entity of the embedded objects' kind.
class EmbeddedStandIn : public KtDbLine {
public:
    using KtDbLine::KtDbLine;
    // Only the type number differs. In all other respects it is a line, so it can be added,
    // selected and counted like one.
    std::int32_t Type() const override { return 15; }
};

TEST_F(KtSelectMoveTest, AnEmbeddedObjectAloneIsNotDraggedOutAndSaysSo)
{
    KtFiltersInstall();
    auto* embedded = new EmbeddedStandIn(KtGePoint3d(10, 10, 0), KtGePoint3d(30, 10, 0));
    Add(embedded);
    Select(dwg.get(), {embedded});
    moveHost.outsideX = 90;
    // Cleared so that the count of 1 below stands for the message of this drag alone.
    Ui().boxes.clear();
    auto direct = Direct();
    auto move = PressAbout(*direct);
    KtEvent drag = At(view.get(), 95, 50, kEvtKeyLeft);
    move->SendLBDrag(&drag);
    // The refused drag also ends the command, so the user is not left with a move that can go
    // nowhere.
    EXPECT_EQ(move->ends, 1);
    EXPECT_TRUE(moveHost.offered.empty()) << "nothing is offered";
    EXPECT_EQ(Ui().boxes.size(), 1u) << "the drag says it cannot be made";
    EXPECT_EQ(InDrawing().size(), 1u);
}

TEST_F(KtSelectMoveTest, ADragOverAViewOfAnotherDrawingActivatesItAndTheDropCopiesOrMovesThere)
{
    KtFiltersInstall();
    auto other = std::make_unique<KtDwg>();
    ASSERT_TRUE(other->Create());
    std::unique_ptr<KtView> otherView = KtView::CreateObject();
    KtGeBox2d shown(0, 0, 100, 100);
    ASSERT_NE(otherView->SetView2d(CRect(0, 0, 100, 100), shown, nullptr), 0);
    moveHost.second = otherView.get();
    moveHost.secondDwg = other.get();
    // The grab point is the line's middle, (20, 10), and the drop is at (100, 60). The
    // displacement is therefore (80, 50), which takes (10, 10)-(30, 10) to (90, 60)-(110, 60).
    const struct {
        const char* name;
        unsigned keys;
        Ends here, there;
    } rows[] = {
        {"Ctrl copies there", kEvtKeyCtrl, {{10, 10, 30, 10}}, {{90, 60, 110, 60}}},
        {"a plain drop moves there", 0, {}, {{90, 60, 110, 60}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        if (KtDbList* list = other->GetListMain())
            while (KtDbEntity* e = list->Head())
                CAD_DrawDelete(other.get(), e);
        // The drag of the row before made the other view active, so each row has to start again
        // from the first view.
        moveHost.active = view.get();
        moveHost.activated.clear();
        KtDbLine* a = Line(10, 10, 30, 10);
        Select(dwg.get(), {a});
        auto direct = Direct();
        auto move = PressAbout(*direct);
        // Pixel 140 of the first view is pixel 40 of the second, which
        // shows world (100, 60) there.
        KtEvent drag = At(view.get(), 100, 60, row.keys | kEvtKeyLeft);
        // Only the pixel is replaced: it now lies to the right of the first view, where the host
        // answers with the second. The world point was set above and stays.
        drag.SetMousePoint(140, 40);
        move->SendLBDrag(&drag);
        // The move rewrites the event it is given, with the view under the pointer and that view's
        // own pixel: 140 - 100 = 40.
        EXPECT_EQ(drag.GetView(), otherView.get());
        EXPECT_EQ(drag.GetMouseX(), 40);
        // Has to stop the test when the list is empty, since front() of an empty vector is
        // undefined.
        ASSERT_FALSE(moveHost.activated.empty());
        EXPECT_EQ(moveHost.activated.front(), otherView.get()) << "the target's frame comes to the front";
        EXPECT_TRUE(move->CrossView());
        // Copied after the drag, so the release already names the second view and its pixels. Only
        // the button flag is taken off; Ctrl stays and decides between copy and move.
        KtEvent up = drag;
        up.SetMouseFlags(row.keys);
        move->SendLBUp(&up);
        EXPECT_EQ(LinesOf(dwg.get()), row.here);
        EXPECT_EQ(LinesOf(other.get()), row.there) << "moved by the same displacement";
    }
}

TEST_F(KtSelectMoveTest, TheSelectionExportIsANativeFileOfTheSelectionOnly)
{
    KtFiltersInstall();
    KtDbLine* a = Line(10, 10, 30, 10);
    Line(50, 50, 60, 50);
    Select(dwg.get(), {a});
    std::unique_ptr<KtFilterObject> filter(KtFilterCreate(1));
    const std::vector<std::uint8_t> bytes = KtSelectMoveExport(filter.get(), dwg.get());
    // Stops here when little or nothing was written, before the bytes are handed to the reader.
    ASSERT_GT(bytes.size(), 2u);
    // Read back into a fresh drawing by the same filter, unmoved.
    auto other = std::make_unique<KtDwg>();
    ASSERT_TRUE(other->Create());
    PfMemFile file(bytes);
    KtLoad load(other->EntityHost(), &file, 7);
    ASSERT_NE(filter->ImportDrawing(other->EntityHost(), load), 0);
    EXPECT_EQ(LinesOf(other.get()), (Ends{{10, 10, 30, 10}}));
    // Without a filter the export answers with no bytes, which a caller can test for before it
    // offers anything.
    EXPECT_TRUE(KtSelectMoveExport(nullptr, dwg.get()).empty());
}

TEST_F(KtSelectMoveTest, ADropAfterTheSourceDrawingClosedChangesNothingAndBeeps)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    Select(dwg.get(), {a});
    auto direct = Direct();
    auto move = PressAbout(*direct);
    const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
    KtEvent drag = At(view.get(), about.x + 20, about.y, kEvtKeyLeft);
    move->SendLBDrag(&drag);
    // The source's window goes while the button is still down.
    moveHost.closed = dwg.get();
    // From here on the host lists no views for the source. The drawing object itself is still
    // there, so its lines can be checked after the refused drop.
    Ui().sounds.clear();
    KtEvent up = At(view.get(), about.x + 20, about.y, 0);
    move->SendLBUp(&up);
    EXPECT_EQ(move->ends, 1);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 30, 10}}));
}

TEST_F(KtSelectMoveTest, TheAboutGripsMenuOffersMovingTheReferencePointFirst)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    KtDbLine* b = Line(10, 30, 30, 30);
    Select(dwg.get(), {a, b});
    auto direct = Direct();
    const KtGePoint3d about = KtDwgGrips(dwg.get())->aboutPoint();
    KtEvent down = At(view.get(), about.x, about.y, kEvtKeyRight);
    down.SetFlags(kEvtMouse);
    direct->SendRBDown(&down);
    // Checked with ASSERT because the entries are indexed below, and a shorter menu would be read
    // past its end.
    ASSERT_GE(moveHost.menu.size(), 2u);
    EXPECT_EQ(moveHost.menu[0].id, kCmdCommand87);
    EXPECT_FALSE(moveHost.menu[0].grayed);
    // Command 89 is the counterpart of 87: it puts the point back to the centre of the selection.
    EXPECT_EQ(moveHost.menu[1].id, kCmdCommand89);
}

TEST(KtAboutCircleTest, TheRadiusIsFiveSixteenthsOfTheHandleSize)
{
    // Settings outside 0 to 2, such as 3 and -1, give the radius of setting 2, so an odd value in
    // the settings still yields a circle that can be drawn.
    const struct {
        int setting, radius;
    } rows[] = {{0, 5}, {1, 7}, {2, 10}, {3, 10}, {-1, 10}};
    for (const auto& row : rows)
        EXPECT_EQ(KtAboutCircleRadius(row.setting), row.radius) << row.setting;
}

TEST_F(KtSelectMoveTest, TheAboutMoveShowsItsCircleAndAClickPutsTheAboutPointThere)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    Line(10, 30, 30, 30);
    Select(dwg.get(), {a});
    KtIni::SetIndex(kHandleSize, 1);
    TestAboutMove move;
    move.SetCommandID(kCmdCommand87);
    move.SetView(view.get());
    move.SetDwg(dwg.get());
    move.Init(0, 0);
    move.Start();
    EXPECT_EQ(move.GetRubberbandKind(), 5);
    KtEvent hover = At(view.get(), 40, 60);
    move.SendMove(&hover);
    EXPECT_EQ(move.RubberbandGeometry().arc.Center(), AcGePoint2d(40, 60));
    // The radius is fixed in pixels, 7 for handle size 1, and is converted by the size of a pixel
    // in world units. The circle thus looks equally large at any zoom.
    EXPECT_DOUBLE_EQ(move.RubberbandGeometry().arc.Radius(), 7 * view->onePixel());
    KtEvent click = At(view.get(), 42, 61);
    move.SendLBDown(&click);
    // The press alone sets the point and ends the command; no release is needed.
    EXPECT_EQ(move.ends, 1);
    EXPECT_EQ(KtDwgGrips(dwg.get())->aboutPoint(), KtGePoint3d(42, 61, 0));
}

TEST_F(KtSelectMoveTest, TheClickedPivotOutlivesDirectSelectionsRestartUntilTheSelectionChangesOrIsReset)
{
    // With snapping on, the clicked point could be pulled to the grid and the exact comparisons
    // with (42, 61) would not hold.
    KtIni::SetIndex(kSnapHandleToGrid, 0);
    KtDbLine* a = Line(10, 10, 30, 10);
    KtDbLine* b = Line(10, 30, 30, 30);
    KtDbLine* c = Line(10, 50, 30, 50);
    Select(dwg.get(), {a, b});
    // Called only for its effect: starting direct selection builds the grips of the set of two,
    // whose centre is checked next.
    Direct();
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_EQ(grips->aboutPoint(), KtGePoint3d(20, 20, 0));
    TestAboutMove move;
    move.SetCommandID(kCmdCommand87);
    move.SetView(view.get());
    move.SetDwg(dwg.get());
    move.Init(0, 0);
    move.Start();
    KtEvent click = At(view.get(), 42, 61);
    move.SendLBDown(&click);
    ASSERT_EQ(grips->aboutPoint(), KtGePoint3d(42, 61, 0));
    // The move ends and direct selection starts again, rebuilding the grips
    // of its set of two: the pivot stays where it was clicked, again and
    // again.
    for (int restart = 0; restart < 2; ++restart) {
        auto direct = Direct();
        EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(42, 61, 0)) << "restart " << restart;
        ASSERT_NE(grips->GetAboutHandle(), nullptr);
        // The point stored in the grips and the handle on screen are separate, so both are
        // compared; otherwise the grip could be drawn at a place where it does not act.
        EXPECT_EQ(grips->GetAboutHandle()->point(), KtGePoint3d(42, 61, 0));
    }
    // A third line joins the selection: its grips take the centre of the
    // three, (20, 30).
    ASSERT_TRUE(sets->UserAdd(c, false));
    // The selection was changed without touching the grips, so it is this start that notices the
    // third line. The extents are now 10 to 30 and 10 to 50, hence (20, 30).
    Direct();
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(20, 30, 0));
    // Placed again and then reset (89): back to the centre, and it stays
    // there at the next start.
    move.Start();
    // The same command object can be started again, because its End only counts.
    move.SendLBDown(&click);
    ASSERT_EQ(grips->aboutPoint(), KtGePoint3d(42, 61, 0));
    // Rebuilds the grips with the centre of the set and forgets the clicked point. The start after
    // it must not bring (42, 61) back.
    grips->UpdateSet(view.get(), 1, 0);
    Direct();
    EXPECT_EQ(grips->aboutPoint(), KtGePoint3d(20, 30, 0));
}

TEST(KtSizeScaleTest, TheTypedSizeOverTheSelectionsSizeIsTheFactor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // axis 0 is the width and 1 the height. The factor is the typed size over the present one: 10
    // / 5 = 2 and 1 / 2 = 0.5. Constrained, it applies to both directions; free, the other
    // direction keeps 1.
    const struct {
        const char* name;
        double width, height;
        int axis;
        double value;
        bool constrain, ok;
        double fx, fy;
    } rows[] = {
        {"10 into 5 wide, constrained", 5, 2, 0, 10, true, true, 2, 2},
        {"10 into 5 wide, free", 5, 2, 0, 10, false, true, 2, 1},
        {"1 into 2 high, constrained", 5, 2, 1, 1, true, true, 0.5, 0.5},
        {"1 into 2 high, free", 5, 2, 1, 1, false, true, 1, 0.5},
        {"no width to scale from", 0, 2, 0, 10, true, false, 1, 1},
        {"no height to scale from", 5, 0, 1, 10, true, false, 1, 1},
        {"a size of 0", 5, 2, 0, 0, true, false, 1, 1},
        {"a negative size", 5, 2, 0, -1, true, false, 1, 1},
        {"no number", 5, 2, 0, nan, true, false, 1, 1},
        {"beyond any number", 5, 2, 0, inf, true, false, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both start at 1, which means no change. A refused size has to leave them so, and a
        // caller that overlooked the answer would then scale by nothing.
        double fx = 1, fy = 1;
        EXPECT_EQ(KtSizeScale(row.width, row.height, row.axis, row.value, row.constrain, fx, fy), row.ok);
        EXPECT_DOUBLE_EQ(fx, row.fx);
        EXPECT_DOUBLE_EQ(fy, row.fy);
    }
}

TEST_F(KtSelectMoveTest, TheSizeControlsScaleTheSelectionAboutTheWorldOriginAndRefuseWhatGivesNoScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The line is 5 wide and 2 high. Since the scale is about the world origin, its position
    // changes too: doubling takes (10, 10) to (20, 20), and free scaling changes x only, giving
    // (20, 10).
    const struct {
        const char* name;
        int control;
        double value;
        bool constrain;
        Ends after;
        size_t beeps;
    } rows[] = {
        {"width 10, constrained: width and height double", kCtl_SizeWidth, 10, true, {{20, 20, 30, 24}}, 0},
        {"width 10, free: the width doubles", kCtl_SizeWidth, 10, false, {{20, 10, 30, 12}}, 0},
        {"height 1, constrained", kCtl_SizeHeight, 1, true, {{5, 5, 7.5, 6}}, 0},
        {"width 0", kCtl_SizeWidth, 0, true, {{10, 10, 15, 12}}, 1},
        {"width -1", kCtl_SizeWidth, -1, true, {{10, 10, 15, 12}}, 1},
        {"height NaN", kCtl_SizeHeight, nan, true, {{10, 10, 15, 12}}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
        KtDbLine* a = Line(10, 10, 15, 12);
        Select(dwg.get(), {a});
        KtIni::SetBool(kConstrainSize, row.constrain);
        Ui().sounds.clear();
        std::unique_ptr<KtCtl> made(KtSizeControlObject(row.control));
        // ApplyNumber belongs to the data control, so the cast is needed to reach it. made still
        // owns the object.
        auto* control = dynamic_cast<KtCtlData*>(made.get());
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        control->ApplyNumber(kCtlClassDistance, row.value);
        EXPECT_EQ(LinesOf(dwg.get()), row.after);
        EXPECT_EQ(Beeps(), row.beeps);
    }
    // A vertical line has no width to scale.
    for (KtDbEntity* e : InDrawing())
        CAD_DrawDelete(dwg.get(), e);
    KtDbLine* upright = Line(10, 10, 10, 20);
    Select(dwg.get(), {upright});
    Ui().sounds.clear();
    // The width is 10 - 10 = 0, so no factor leads to 10. The call answers false and beeps, and
    // the line stays as it was.
    EXPECT_FALSE(KtSizeApply(0, 10));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(LinesOf(dwg.get()), (Ends{{10, 10, 10, 20}}));
}

TEST_F(KtSelectMoveTest, TheConstrainBoxShowsAndStoresConstrainSize)
{
    for (bool on : {true, false}) {
        // Set before Init, because the box takes its state from the setting at that point.
        KtIni::SetBool(kConstrainSize, on);
        KtCtl_SizeConstrain box;
        ASSERT_TRUE(box.Init());
        EXPECT_EQ(box.GetCheckState(), on ? 1 : 0);
        box.SetCheckState(on ? 0 : 1);
        // The changed check mark is written to the settings by Apply, so the setting is read only
        // after this call.
        box.Apply();
        EXPECT_EQ(KtIni::GetBool(kConstrainSize), !on);
    }
}

TEST(KtSelectMoveRegistrationTest, TheCommandTableMakesTheMoveAndTheAboutMoveByClassName)
{
    // The table names the class as text, and the creator is found by that text. Renaming a class
    // without its entry would go unnoticed by the compiler and show up only here.
    const KtCommandRow* row = KtCommandTableRow(kCmdSelectMove);
    ASSERT_TRUE(row && row->className);
    const KtCmdCreator makeMove = KtFindCommandClass(row->className);
    const KtCmdCreator makeAbout = KtFindCommandClass("KtCmd_SelectAboutMove");
    ASSERT_TRUE(makeMove && makeAbout);
    // A creator returns a plain pointer that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<KtCmd> move(makeMove());
    EXPECT_NE(dynamic_cast<KtCmd_SelectMove*>(move.get()), nullptr);
    std::unique_ptr<KtCmd> about(makeAbout());
    EXPECT_NE(dynamic_cast<KtCmd_SelectAboutMove*>(about.get()), nullptr);
    for (int id : {kCtl_SizeWidth, kCtl_SizeHeight, kCtl_SizeConstrain}) {
        std::unique_ptr<KtCtl> control(KtSizeControlObject(id));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetControlID(), id);
    }
}

// ---- Edit > Copy ---------------------------------------------------------------------

// An application with a format of its own that adds a picture to a copy
// made with Shift held, as the planner does.
class CopyApp : public KtApp {
public:
    // The start-up found no native filter row: the copy writes native drawings.
    CopyApp() { m_nativeFilter = kFilterNoId; }
    // Read from a member so that a test can change it; 0 means that the program has no format of
    // its own.
    uint16_t ClipboardFormat() const override { return format; }
    int CopyToClipboard(KtClipboardOffer& data, KtDwg* drawing, KtView* view, bool shiftDown) override
    {
        // Each call is noted, also one without Shift, so a test can see that the application was
        // asked even though it added nothing.
        asked.push_back({ drawing, view, shiftDown });
        // 0 tells the caller that nothing was added and 1 that something was. With no format of
        // its own this answer decides whether there is a copy at all.
        if (!shiftDown)
            return 0;
        data.Cache("image/png", picture);
        return 1;
    }
    struct Asked {
        KtDwg* drawing;
        KtView* view;
        bool shift;
    };
    uint16_t format = PfRegisterClipboardFormat("Verdigo Test Drawing");
    // The bytes are only compared with what reaches the clipboard and are never decoded as an
    // image here.
    std::vector<uint8_t> picture{ 0x89, 'P', 'N', 'G' };
    std::vector<Asked> asked;
};

class KtEditCopyTest : public KtSelectMoveTest {
protected:
    void SetUp() override
    {
        KtSelectMoveTest::SetUp();
        KtFiltersInstall();
        app = std::make_unique<CopyApp>();
        // The application is installed before the copy command, and the check after it makes sure
        // that KtGetApp gives this very object.
        m_commandsBefore = KtSetAppCommands(app.get());
        ASSERT_EQ(KtGetApp(), app.get());
        KtInstallEditCopy();
    }
    void TearDown() override
    {
        // The command is removed while its application still exists, and the global pointer is set
        // back before the application is destroyed, so neither can refer to a dead object.
        KtRemoveEditCopy();
        KtSetAppCommands(m_commandsBefore);
        app.reset();
        KtSelectMoveTest::TearDown();
    }
    // Command 145 as the road runs it, with the keys of its event.
    long Copy(uint32_t keys)
    {
        KtCmdPerformer perform = KtFindCommandPerformer(145);
        EXPECT_NE(perform, nullptr) << "Edit > Copy has no performer";
        // The missing performer is already reported; returning avoids a call through null. -1
        // differs from both answers of a copy, 0 and 1.
        if (!perform)
            return -1;
        app->SetCommandKeyState(keys);
        const long result = perform(145, 0, 0);
        // Released again so that the Shift of one copy does not carry over into the next.
        app->SetCommandKeyState(0);
        return result;
    }
    // The lines of a copy's own form, read back by the native filter.
    Ends LinesOfCopy(const std::vector<uint8_t>& bytes)
    {
        // Reads into a new drawing each time, so what comes back can only stem from the bytes and
        // not from an earlier copy.
        auto other = std::make_unique<KtDwg>();
        EXPECT_TRUE(other->Create());
        PfMemFile file(bytes);
        KtLoad load(other->EntityHost(), &file, 7);
        std::unique_ptr<KtFilterObject> filter(KtFilterCreate(1));
        EXPECT_NE(filter->ImportDrawing(other->EntityHost(), load), 0);
        return LinesOf(other.get());
    }
    // Gives the types in the order in which they were offered. The tests compare that order too:
    // the own format has to stand before the picture.
    std::vector<std::string> Types()
    {
        std::vector<std::string> types;
        for (const auto& [type, bytes] : Ui().clipboardFormats)
            types.push_back(type);
        return types;
    }
    std::unique_ptr<CopyApp> app;
    KtAppCommands* m_commandsBefore = nullptr;
};

TEST_F(KtEditCopyTest, TheCopyOffersTheSelectionInTheOwnFormatAndWithShiftTheApplicationsPicture)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    Line(50, 50, 60, 50);
    Select(dwg.get(), { a });
    // A command without an action would be greyed in the menu, so installing the copy also has to
    // make this answer true.
    EXPECT_TRUE(KtHasCommandAction(145)) << "the row stays greyed";

    // Without Shift: the selection alone, in the program's own format.
    ASSERT_EQ(Copy(0), 1);
    ASSERT_EQ(Types(), (std::vector<std::string>{ "Verdigo Test Drawing" }));
    EXPECT_EQ(LinesOfCopy(Ui().clipboardFormats[0].second), (Ends{ { 10, 10, 30, 10 } }));
    ASSERT_EQ(app->asked.size(), 1u);
    EXPECT_EQ(app->asked[0].drawing, dwg.get());
    EXPECT_EQ(app->asked[0].view, view.get());
    EXPECT_FALSE(app->asked[0].shift);

    // Shift held in the copy's own event: the picture follows the own form.
    ASSERT_EQ(Copy(KtApp::kCommandKeyShift), 1);
    ASSERT_EQ(Types(), (std::vector<std::string>{ "Verdigo Test Drawing", "image/png" }));
    EXPECT_EQ(Ui().clipboardFormats[1].second, app->picture);
    ASSERT_EQ(app->asked.size(), 2u);
    EXPECT_TRUE(app->asked[1].shift);
    // Ctrl is not Shift.
    ASSERT_EQ(Copy(KtApp::kCommandKeyCtrl), 1);
    // The picture of the copy before is gone: each copy replaces the whole clipboard and does not
    // add to it.
    EXPECT_EQ(Types(), (std::vector<std::string>{ "Verdigo Test Drawing" }));
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KtEditCopyTest, NothingSelectedCopiesTheWholeDrawing)
{
    Line(10, 10, 30, 10);
    Line(50, 50, 60, 50);
    // Lines that were just drawn are not meant to count as selected here, so the selection is
    // emptied explicitly.
    sets->UserClear(true, false);
    ASSERT_EQ(Copy(0), 1);
    ASSERT_EQ(Types(), (std::vector<std::string>{ "Verdigo Test Drawing" }));
    EXPECT_EQ(LinesOfCopy(Ui().clipboardFormats[0].second), (Ends{ { 10, 10, 30, 10 }, { 50, 50, 60, 50 } }));
}

TEST_F(KtEditCopyTest, ACopyWithNothingToOfferOrAClipboardThatRefusesBeepsAndSaysNotPlaced)
{
    KtDbLine* a = Line(10, 10, 30, 10);
    Select(dwg.get(), { a });
    // A program without a format of its own, and no Shift: nothing to offer.
    app->format = 0;
    EXPECT_EQ(Copy(0), 0);
    // A copy with nothing to offer must not empty the clipboard or put an empty entry on it.
    EXPECT_TRUE(Ui().clipboardFormats.empty());
    EXPECT_EQ(Beeps(), 1u);
    // Its picture alone with Shift.
    EXPECT_EQ(Copy(KtApp::kCommandKeyShift), 1);
    EXPECT_EQ(Types(), (std::vector<std::string>{ "image/png" }));
    // A clipboard that does not take the copy.
    app->format = PfRegisterClipboardFormat("Verdigo Test Drawing");
    Ui().clipboardTakes = false;
    EXPECT_EQ(Copy(0), 0);
    // The sounds are not cleared in this test, so 2 is the total: one beep for each failed copy
    // and none for the picture that was placed between them.
    EXPECT_EQ(Beeps(), 2u);
    Ui().clipboardTakes = true;
}

} // namespace
