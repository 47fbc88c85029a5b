// The dialog toolkit: runs and their results, the open-dialog table, nested
// follow-up commands, failures with their messages, remembered positions,
// centring, context help and property sheets.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string>

#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "core/settings/CAD_Reg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Runs real dialogs through the toolkit and compares what comes back with what m_host and m_ui
// recorded. In most tests a TestDialog's onInit callback plays the user while the dialog is up.
// RunTestDialog blocks until that dialog ends, so such a callback has to end it itself, as a rule
// through endWith. Results are carried out of the callback in local variables and checked after
// the run.
class DlgToolkitTest : public DlgTest {};

// Fills in the test template and the flags and leaves the other fields at their KtDialog defaults,
// so a test sets just the fields it is about.
KtDialog request(uint32_t flags = 0)
{
    KtDialog r;
    r.idTemplate = kTestTemplate;
    r.flags = flags;
    return r;
}

// Ends through CAD_DlgEnd rather than EndModal. A dialog closed by EndModal alone is answered with
// kDlgFailed, even when it was closed with OK, as the failure test shows.
void endWith(PfWindow* dialog, int result)
{
    CAD_DlgEnd(dialog, result);
}

TEST_F(DlgToolkitTest, ARunAnswersTheButtonAndFreesItsSlot)
{
    KtDwg* drawing = reinterpret_cast<KtDwg*>(&m_host);
    // The test needs just a distinct address for the drawing: it compares this pointer with the
    // one in m_host.modified and reads nothing through it.
    m_host.drawing = drawing;
    TestDialog t;
    PfWindow* seen = nullptr;
    t.onInit = [&](PfWindow* d) {
        seen = d;
        EXPECT_NE(KtDlgSlotOf(d), kDlgNone);
        // One call writes 1 into three fields at once. The next call replaces the follow-up
        // command, so 501 is posted and not 1.
        CAD_DlgSetInfo(d, kDlgInfoFollowUpFlags | kDlgInfoFollowUpCommand | kDlgInfoModifiesDrawing, 1);
        CAD_DlgSetInfo(d, kDlgInfoFollowUpCommand, 501);
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    EXPECT_EQ(RunTestDialog(r, t), kDlgIdOk);
    // The pointer kept from the callback serves here as a lookup key, after the dialog has ended.
    EXPECT_EQ(KtDlgSlotOf(seen), kDlgNone) << "the slot is free after the run";
    EXPECT_EQ(m_host.posted, (std::vector<int>{501}));
    EXPECT_EQ(m_host.modified, (std::vector<KtDwg*>{drawing}));
    EXPECT_TRUE(m_ui.boxes.empty());

    // Cancel: neither the drawing nor the follow-up.
    m_host.posted.clear();
    // The first run left an entry in each list; without the clearing, the checks for empty lists
    // after Cancel would fail.
    m_host.modified.clear();
    t.onInit = [&](PfWindow* d) {
        // The drawing mark is set just as in the OK run, so the empty m_host.modified afterwards
        // comes from the result Cancel.
        CAD_DlgSetInfo(d, kDlgInfoFollowUpFlags | kDlgInfoModifiesDrawing, 1);
        endWith(d, kDlgIdCancel);
    };
    KtDialog c = request();
    EXPECT_EQ(RunTestDialog(c, t), kDlgIdCancel);
    EXPECT_TRUE(m_host.posted.empty());
    EXPECT_TRUE(m_host.modified.empty());
}

// The inner dialog's OK passes 777 and its flags value 1 up to the outer dialog. The outer one
// reads them back and later posts 777 with its own OK.
TEST_F(DlgToolkitTest, ANestedDialogHandsItsFollowUpToTheDialogThatOpenedIt)
{
    TestDialog outer, inner;
    int innerResult = 0;
    intptr_t outerFollowUp = 0, outerFlags = 0;
    inner.onInit = [&](PfWindow* d) {
        CAD_DlgSetInfo(d, kDlgInfoFollowUpFlags, 1);
        CAD_DlgSetInfo(d, kDlgInfoFollowUpCommand, 777);
        EXPECT_EQ(CAD_DlgGetInfo(d, kDlgInfoHasOwnerDialog), 1);
        endWith(d, kDlgIdOk);
    };
    outer.onInit = [&](PfWindow* d) {
        EXPECT_EQ(CAD_DlgGetInfo(d, kDlgInfoHasOwnerDialog), 0);
        KtDialog r = request();
        r.hwndOwner = d;
        // The owner dialog must be named in hwndOwnerDlg for the inner run to find the outer slot.
        // The outer request names none, which is why the same selector answers 0 there and 1 in
        // the inner dialog.
        r.hwndOwnerDlg = d;
        innerResult = RunTestDialog(r, inner);
        // Read after the inner run has returned but before the outer dialog ends, because a
        // dialog's slot is gone once its own run is over.
        outerFollowUp = CAD_DlgGetInfo(d, kDlgInfoFollowUpCommand);
        outerFlags = CAD_DlgGetInfo(d, kDlgInfoFollowUpFlags);
        m_host.posted.clear(); // what the outer dialog's OK posts
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    EXPECT_EQ(RunTestDialog(r, outer), kDlgIdOk);
    EXPECT_EQ(innerResult, kDlgIdOk);
    EXPECT_EQ(outerFollowUp, 777);
    EXPECT_EQ(outerFlags, 1);
    EXPECT_EQ(m_host.posted, (std::vector<int>{777}));
}

TEST_F(DlgToolkitTest, AnOwnerThatIsNoToolkitDialogLeavesTheOtherSlotsAlone)
{
    TestDialog outer, inner;
    intptr_t outerFollowUp = 0;
    inner.onInit = [&](PfWindow* d) {
        CAD_DlgSetInfo(d, kDlgInfoFollowUpFlags | kDlgInfoFollowUpCommand, 1);
        CAD_DlgSetInfo(d, kDlgInfoFollowUpCommand, 777);
        endWith(d, kDlgIdOk);
    };
    outer.onInit = [&](PfWindow* d) {
        // A control inside the outer dialog: a real window, but not one that the toolkit opened as
        // a dialog. The 777 therefore has nowhere to go, and the outer slot still holds
        // kDlgNoFollowUp.
        wxWindow* notToolkit = KtWx(d)->FindWindow(1500);
        KtDialog r = request();
        r.hwndOwnerDlg = KtPf(notToolkit);
        RunTestDialog(r, inner);
        outerFollowUp = CAD_DlgGetInfo(d, kDlgInfoFollowUpCommand);
        endWith(d, kDlgIdCancel);
    };
    KtDialog r = request();
    RunTestDialog(r, outer);
    EXPECT_EQ(outerFollowUp, kDlgNoFollowUp);
}

// Four ways to fail share one result but differ in their messages: two boxes, one, one and none.
// BoxTexts gathers the boxes shown so far, so the list is cleared between the blocks.
TEST_F(DlgToolkitTest, FailuresShowTheirMessagesAndAnswerThree)
{
    const std::string invalid = Text(kIdsInvalidDialogBoxProcedureReturnCode);
    {
        SCOPED_TRACE("a template without a layout");
        KtDialog r = request();
        // No layout is registered under this number, so the run reports first that the dialog
        // cannot be opened and then that the return code is invalid. The second box is the one
        // checked as an error and looked for in the macro text.
        r.idTemplate = 31999;
        TestDialog t;
        EXPECT_EQ(RunTestDialog(r, t), kDlgFailed);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Can't open dialog box procedure ' '.", invalid}));
        EXPECT_EQ(m_ui.boxes[1].kind, PfMessageKind::Error);
        EXPECT_NE(m_ui.macro.find("[Error] " + invalid + "\n"), std::string::npos);
    }
    m_ui.boxes.clear();
    {
        SCOPED_TRACE("closed around the toolkit");
        TestDialog t;
        // The window closes with OK, but CAD_DlgEnd never recorded a result, so the run counts as
        // failed.
        t.onInit = [](PfWindow* d) { KtDlgWindow::Of(d)->EndModal(kDlgIdOk); };
        KtDialog r = request();
        EXPECT_EQ(RunTestDialog(r, t), kDlgFailed);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{invalid}));
    }
    m_ui.boxes.clear();
    {
        SCOPED_TRACE("ended with zero");
        TestDialog t;
        // Zero counts as no valid result even when it goes through CAD_DlgEnd, so a dialog
        // procedure has to end with some other value.
        t.onInit = [](PfWindow* d) { CAD_DlgEnd(d, 0); };
        KtDialog r = request();
        EXPECT_EQ(RunTestDialog(r, t), kDlgFailed);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{invalid}));
    }
    m_ui.boxes.clear();
    {
        SCOPED_TRACE("the command stack refuses the dialog command");
        // Both switches are needed: one gives the host a command stack, the other makes that stack
        // refuse the push. They stay set for the rest of the test, which is why this block comes
        // last.
        m_host.hasStack = true;
        m_host.refusePush = true;
        TestDialog t;
        KtDialog r = request();
        EXPECT_EQ(RunTestDialog(r, t), kDlgFailed);
        EXPECT_TRUE(m_ui.boxes.empty());
    }
}

// Sixteen dialogs can be open at once. Level 0 opens level 1 from its callback and so on down to
// level 16, the seventeenth, which fails and lets the sixteen above it end with OK.
TEST_F(DlgToolkitTest, TheSeventeenthNestedDialogFailsWithoutOpening)
{
    std::vector<int> results;
    // Sized once at the start, because the open runs hold references to the elements; growing the
    // vector in between would move them.
    std::vector<TestDialog> levels(17);
    std::function<void(PfWindow*, size_t)> open = [&](PfWindow* owner, size_t level) {
        // Ends the recursion: if level 16 did open, its callback would ask for level 17 and return
        // from here at once.
        if (level == levels.size())
            return;
        levels[level].onInit = [&, level](PfWindow* d) {
            open(d, level + 1);
            endWith(d, kDlgIdOk);
        };
        KtDialog r = request();
        r.hwndOwner = owner;
        r.hwndOwnerDlg = owner;
        // A result is added when its run returns, so the order is from the inside out: results[0]
        // belongs to level 16 and results[16] to level 0.
        results.push_back(RunTestDialog(r, levels[level]));
    };
    open(nullptr, 0);
    ASSERT_EQ(results.size(), 17u);
    EXPECT_EQ(results.front(), kDlgFailed) << "the innermost, seventeenth, returns first";
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], kDlgIdOk) << i;
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(kIdsInvalidDialogBoxProcedureReturnCode)}));
}

// With kDlgInsideCommand nothing is pushed: the active command changes from 61 to kDlgCommandId
// while the dialog is up and back to 61 afterwards. Without the flag the request's own command,
// 44, is pushed and ended once.
TEST_F(DlgToolkitTest, InsideTheActiveCommandNoDialogCommandIsPushed)
{
    m_host.hasStack = true;
    m_host.activeCommand = 61;
    int during = 0;
    TestDialog t;
    t.onInit = [&](PfWindow* d) {
        during = m_host.activeCommand;
        endWith(d, kDlgIdOk);
    };
    KtDialog inside = request(kDlgInsideCommand);
    EXPECT_EQ(RunTestDialog(inside, t), kDlgIdOk);
    EXPECT_TRUE(m_host.pushes.empty());
    EXPECT_EQ(during, kDlgCommandId);
    EXPECT_EQ(m_host.activeCommand, 61) << "restored";

    KtDialog pushed = request();
    pushed.commandId = 44;
    EXPECT_EQ(RunTestDialog(pushed, t), kDlgIdOk);
    EXPECT_EQ(m_host.pushes, (std::vector<int>{44}));
    EXPECT_EQ(m_host.ends, 1);
}

TEST_F(DlgToolkitTest, AMacroAnswerConfirmsTheDialog)
{
    // A single number is queued. It equals the request's macroAnswer, which presses OK, and the
    // empty queue afterwards shows that the run consumed it.
    m_host.macroNumbers = {1.0};
    TestDialog t; // no user: only the macro's 1 presses OK
    KtDialog r = request();
    r.macroAnswer = 1;
    EXPECT_EQ(RunTestDialog(r, t), kDlgIdOk);
    EXPECT_TRUE(m_host.macroNumbers.empty());
}

TEST_F(DlgToolkitTest, InfoSelectorsReadAndWriteTheirFields)
{
    struct Row {
        unsigned set;
        unsigned get;
        intptr_t value;
        intptr_t expected;
    };
    // The rows run in order on one open dialog, each writing and then reading back. The two rows
    // with combined selectors show that one value reaches each named field, and the last shows
    // that an unknown selector reads as 0.
    const Row rows[] = {
        {kDlgInfoCommandId, kDlgInfoCommandId, 123, 123},
        {kDlgInfoFlags, kDlgInfoFlags, 0x4001, 0x4001},
        {kDlgInfoUserData, kDlgInfoUserData, 99, 99},
        {kDlgInfoFollowUpFlags, kDlgInfoFollowUpFlags, 1, 1},
        {kDlgInfoFollowUpCommand, kDlgInfoFollowUpCommand, 640, 640},
        {kDlgInfoModifiesDrawing, kDlgInfoModifiesDrawing, 1, 1},
        {kDlgInfoFollowUpFlags | kDlgInfoFollowUpCommand | kDlgInfoModifiesDrawing, kDlgInfoFollowUpCommand, 7, 7},
        {kDlgInfoFollowUpFlags | kDlgInfoFollowUpCommand | kDlgInfoModifiesDrawing, kDlgInfoModifiesDrawing, 7, 7},
        {kDlgInfoFollowUpCommand, 0x12345, 5, 0},
    };
    TestDialog t;
    t.onInit = [&](PfWindow* d) {
        // One of the rows overwrites the user data with 99, so the value found at the start is
        // kept and put back before the dialog ends.
        const intptr_t userData = CAD_DlgGetInfo(d, kDlgInfoUserData);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.set);
            CAD_DlgSetInfo(d, row.set, row.value);
            EXPECT_EQ(CAD_DlgGetInfo(d, row.get), row.expected);
        }
        // The end-commands flag only with a command beneath the active one.
        CAD_DlgSetInfo(d, kDlgInfoFlags, 0);
        // The flags were zeroed just before, since a row left 0x4001 in them; the checks compare
        // the whole value. This first request is ignored, the one with a command beneath sets
        // kDlgEndCommands, and writing 0 clears it again.
        CAD_DlgSetInfo(d, kDlgInfoEndCommands, 1);
        EXPECT_EQ(CAD_DlgGetInfo(d, kDlgInfoFlags), 0);
        m_host.commandBeneath = true;
        CAD_DlgSetInfo(d, kDlgInfoEndCommands, 1);
        EXPECT_EQ(CAD_DlgGetInfo(d, kDlgInfoFlags), intptr_t(kDlgEndCommands));
        CAD_DlgSetInfo(d, kDlgInfoEndCommands, 0);
        EXPECT_EQ(CAD_DlgGetInfo(d, kDlgInfoFlags), 0);
        CAD_DlgSetInfo(d, kDlgInfoUserData, userData);
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    EXPECT_EQ(RunTestDialog(r, t), kDlgIdOk);
}

// ---- Positions and centring ----

wxRect runAndMove(DlgTest& test, uint32_t flags, const wxRect* moveTo, int id = kTestTemplate)
{
    (void)test;
    wxRect opened;
    TestDialog t;
    t.onInit = [&](PfWindow* d) {
        // Taken before the move, so the caller gets the place where the dialog opened, while the
        // move decides what is stored at closing.
        opened = KtWx(d)->GetScreenRect();
        if (moveTo)
            KtWx(d)->SetSize(*moveTo);
        // Pending events get their turn between the move and the end, because the place remembered
        // is the one the dialog has when it closes.
        DlgTestYield();
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request(flags);
    r.idTemplate = id;
    RunTestDialog(r, t);
    return opened;
}

std::string storedValue(const char* name, int id = kTestTemplate)
{
    // Starts zeroed, so the function returns an empty string when nothing is written into the
    // buffer. Tests use this to see that a value is absent.
    char text[128] = {};
    const std::string key = "Dialog" + std::to_string(id);
    CAD_RegReadValue(nullptr, text, sizeof text, 4, 3, "Dialogs", key.c_str(), name);
    return text;
}

// Plants a value under the same key that storedValue reads, as if an earlier run had left it
// there.
void store(const char* name, const char* text, int id = kTestTemplate)
{
    const std::string key = "Dialog" + std::to_string(id);
    CAD_RegWriteValue(4, 4, "Dialogs", key.c_str(), name, text);
}

TEST_F(DlgToolkitTest, APositionComesBackWhereTheDialogWasClosed)
{
    const wxRect moved(123, 77, 300, 260);
    runAndMove(*this, kDlgRememberPosition, &moved);
    EXPECT_EQ(storedValue("Position"), "123 77");
    EXPECT_EQ(storedValue("Rectangle"), "") << "a position dialog writes only its position";
    const wxRect again = runAndMove(*this, kDlgRememberPosition, nullptr);
    EXPECT_EQ(again.GetPosition(), moved.GetPosition());
}

TEST_F(DlgToolkitTest, ARectangleAlsoKeepsTheSize)
{
    const wxRect moved(40, 50, 420, 380);
    runAndMove(*this, kDlgRememberRectangle, &moved);
    // The four numbers are left, top, right and bottom, not a size: 40 + 420 = 460 and 50 + 380 =
    // 430.
    EXPECT_EQ(storedValue("Rectangle"), "40 50 460 430");
    const wxRect again = runAndMove(*this, kDlgRememberRectangle, nullptr);
    EXPECT_EQ(again, moved);
}

TEST_F(DlgToolkitTest, StoredPositionsThatCannotBeUsedCentreOrFitTheDialog)
{
    // A rectangle off every monitor is moved back onto the fake's work area.
    store("Rectangle", "99999999 99999999 100000419 100000379");
    // The stored corners still give a usable size: 100000419 - 99999999 = 420 and 100000379 -
    // 99999999 = 380. The dialog keeps it and is pushed into the lower right corner at 604, 388.
    const wxRect fitted = runAndMove(*this, kDlgRememberRectangle, nullptr);
    EXPECT_EQ(fitted, wxRect(1024 - 420, 768 - 380, 420, 380));

    // Unreadable values and empty extents: centred on the parent (the screen here).
    KtDlgRegisterLayout(nullptr, kTestTemplate + 1, TestLayout);
    // In turn: no number, too few, too many, a right edge left of the left edge (5 - 10 = -5), the
    // same with negative corners, and nothing at all. The second template number keeps these apart
    // from the rectangle stored above.
    const char* bad[] = {"abc", "1 2 3", "1 2 3 4 5", "10 10 5 5", "-20 -20 -40 -40", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        store("Rectangle", text, kTestTemplate + 1);
        const wxRect opened = runAndMove(*this, kDlgRememberRectangle, nullptr, kTestTemplate + 1);
        const wxSize screen = wxGetDisplaySize();
        // The lower bound 0 covers a dialog larger than the screen. On a screen 1024 wide, a
        // dialog of 300 would open at 512 - 150 = 362.
        EXPECT_EQ(opened.x, std::max(0, screen.x / 2 - opened.width / 2));
        EXPECT_EQ(opened.y, std::max(0, screen.y / 2 - opened.height / 2));
    }
}

TEST_F(DlgToolkitTest, CentringUsesItsReferenceAndStaysOnTheScreen)
{
    EXPECT_EQ(CAD_DlgCenter(nullptr, nullptr, kDlgCenterOnScreen), 0x24059820u);
    TestDialog t;
    t.initialize = false;
    wxRect before, unflagged, onReference, onScreen, referenceRect;
    t.onInit = [&](PfWindow* d) {
        wxWindow* w = KtWx(d);
        w->SetSize(5, 6, 200, 100);
        before = w->GetScreenRect();
        // 0x80 names no kind of centring: the call answers 0 and the dialog must stay where
        // SetSize put it.
        EXPECT_EQ(CAD_DlgCenter(d, nullptr, 0x80), 0u);
        unflagged = w->GetScreenRect();
        // The odd sizes make the rounding visible. For a frame of 301 by 201 at 100, 100 and a
        // dialog of 200 by 100, x is 100 + 150 - 100 = 150 and y is 100 + 100 - 50 = 150.
        wxFrame reference(nullptr, wxID_ANY, "reference", wxPoint(100, 100), wxSize(301, 201));
        reference.Show();
        DlgTestYield();
        // The real rectangle is read back because a window manager may place or size the frame
        // differently, and it is copied out because the frame ends with this callback.
        referenceRect = reference.GetScreenRect();
        EXPECT_EQ(CAD_DlgCenter(d, KtPf(&reference), kDlgCenterOnReference), 0x0FFFFF0Fu);
        onReference = w->GetScreenRect();
        CAD_DlgCenter(d, nullptr, kDlgCenterOnScreen);
        onScreen = w->GetScreenRect();
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    RunTestDialog(r, t);
    EXPECT_EQ(unflagged, before) << "no known flag: not moved";
    // The centre of the reference less half the dialog, in integer halves.
    const int w = before.width, h = before.height;
    EXPECT_EQ(onReference.GetPosition(), wxPoint(referenceRect.x + referenceRect.width / 2 - w / 2,
                                             referenceRect.y + referenceRect.height / 2 - h / 2));
    const wxSize screen = wxGetDisplaySize();
    EXPECT_EQ(onScreen.GetPosition(), wxPoint(screen.x / 2 - w / 2, screen.y / 2 - h / 2));
}

// ---- Help ----

TEST_F(DlgToolkitTest, HelpDecisionsByControl)
{
    struct Row {
        int id;
        const char* cls;
        KtHelpDecision decision;
    };
    // The rows sit on the edges of the ranges: 9 and 10, 1024 to 1279 against 1280, 3518 against
    // 3519. The last four show that the window class can rule out help for id 1500, which a text
    // field does get.
    const Row rows[] = {
        {1500, "wxTextCtrl", KtHelpDecision::ShowId},
        {10, "wxButton", KtHelpDecision::ShowId},
        {9, "wxButton", KtHelpDecision::NoHelp},
        {1024, "wxTextCtrl", KtHelpDecision::LeftToDialog},
        {1100, "wxTextCtrl", KtHelpDecision::LeftToDialog},
        {1279, "wxTextCtrl", KtHelpDecision::LeftToDialog},
        {1280, "wxTextCtrl", KtHelpDecision::ShowId},
        {0xFFFF, "wxTextCtrl", KtHelpDecision::NoHelp},
        {3515, "wxCheckBox", KtHelpDecision::NoHelp},
        {3518, "wxCheckBox", KtHelpDecision::NoHelp},
        {3519, "wxCheckBox", KtHelpDecision::ShowId},
        {2446, "wxTextCtrl", KtHelpDecision::UseParent},
        {1500, "static", KtHelpDecision::NoHelp},
        {1500, "ToolbarWindow32", KtHelpDecision::NoHelp},
        {1500, "riz32_picture", KtHelpDecision::NoHelp},
        {1500, "MCIWndClass", KtHelpDecision::NoHelp},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KtHelpDecide(row.id, row.cls), row.decision) << row.id << " " << row.cls;
}

TEST_F(DlgToolkitTest, F1OnAControlShowsItsTopicOrLeavesIt)
{
    TestDialog t;
    // The start value -1 is neither of the two answers, so a call that was not reached cannot pass
    // for one.
    intptr_t onField = -1, onStatic = -1, onOwn = -1, noHelpDialog = -1;
    t.onInit = [&](PfWindow* d) {
        wxWindow* w = KtWx(d);
        wxWindow* label = nullptr;
        // wxWidgets gives negative ids to windows created without one of their own, which is how
        // the static label is found among the children.
        for (wxWindow* child : w->GetChildren())
            if (child->GetId() < 0)
                label = child;
        onField = CAD_DlgDefProc(d, KtDlgMsg::Help, 1500, reinterpret_cast<intptr_t>(w->FindWindow(1500)));
        onStatic = CAD_DlgDefProc(d, KtDlgMsg::Help, 0, reinterpret_cast<intptr_t>(label));
        onOwn = CAD_DlgDefProc(d, KtDlgMsg::Help, 1100, reinterpret_cast<intptr_t>(w->FindWindow(1100)));
        // Replaces the whole flags value, so the request for the same field 1500, answered with 1
        // before, is now answered with 0.
        CAD_DlgSetInfo(d, kDlgInfoFlags, kDlgNoHelp);
        noHelpDialog = CAD_DlgDefProc(d, KtDlgMsg::Help, 1500, reinterpret_cast<intptr_t>(w->FindWindow(1500)));
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    RunTestDialog(r, t);
    EXPECT_EQ(onField, 1);
    EXPECT_EQ(onStatic, 1);
    EXPECT_EQ(onOwn, 0) << "ids 1024-1279 are the dialog's";
    EXPECT_EQ(noHelpDialog, 0);
    // The label's request also answered 1 but added no entry here: 1 means the request was dealt
    // with, not that a topic was shown.
    EXPECT_EQ(m_host.help, (std::vector<std::pair<int, int>>{{1500, 11}})) << "only the field's topic, as a pop-up";
}

TEST_F(DlgToolkitTest, TheHelpButtonShowsTheDialogsHelpId)
{
    TestDialog t;
    t.onInit = [&](PfWindow* d) {
        EXPECT_EQ(CAD_DlgDefProc(d, KtDlgMsg::Command, kDlgIdHelp, 0), 1);
        endWith(d, kDlgIdOk);
    };
    KtDialog r = request();
    // The help button's command carries no topic, so the number shown has to come from the
    // request.
    r.helpId = 402;
    RunTestDialog(r, t);
    EXPECT_EQ(m_host.help, (std::vector<std::pair<int, int>>{{402, 11}}));
}

// ---- Property sheets ----

intptr_t pageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The sheet's own handling sees each message first; what it takes does not reach the code
    // below.
    if (CAD_PropSheetSubclass(page, nullptr, message, wParam, lParam))
        return 1;
    // On apply, 1 refuses and keeps the sheet open, while 0 accepts. A page whose field is not
    // found accepts as well.
    if (message == KtDlgMsg::Notify && lParam == kDlgNotifyApply) {
        auto* field = dynamic_cast<wxTextCtrl*>(KtWx(page)->FindWindow(1500));
        if (field && field->GetValue() == "refuse")
            return 1;
        // Reached when the page accepts; this 7 becomes the answer of CAD_DlgRunPropSheet.
        CAD_DlgSetSheetResult(page, nullptr, 7);
    }
    return 0;
}

TEST_F(DlgToolkitTest, ASheetRunsItsPagesAndAnswersTheirResult)
{
    KtPropSheetPage pages[2];
    // Both pages share the template and the procedure, so the test tells them apart by the hwnd in
    // their entries.
    for (auto& p : pages) {
        p.idTemplate = kTestTemplate;
        p.dlgProc = pageProc;
    }
    KtPropSheetHeader header;
    header.caption = "Sheet";
    header.pages = pages;
    header.pageCount = 2;
    KtDialog r;
    int slotWhileOpen = kDlgNone;
    // Queued before the run because CAD_DlgRunPropSheet blocks. The callback runs in the sheet's
    // event loop, when the pages have their windows.
    wxTheApp->CallAfter([&] {
        wxWindow* sheet = wxGetTopLevelParent(KtWx(pages[0].hwnd));
        slotWhileOpen = KtDlgSlotOf(KtPf(sheet));
        auto* refused = dynamic_cast<wxTextCtrl*>(KtWx(pages[1].hwnd)->FindWindow(1500));
        refused->ChangeValue("refuse");
        // The same OK is sent twice. The first finds "refuse" on the second page and the sheet
        // stays; the second finds the field empty and the sheet closes with 7.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        sheet->GetEventHandler()->ProcessEvent(ok);
        EXPECT_TRUE(sheet->IsShown()) << "a page that refuses keeps the sheet open";
        refused->ChangeValue("");
        sheet->GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(CAD_DlgRunPropSheet(&r, &header, 0), 7);
    EXPECT_NE(slotWhileOpen, kDlgNone);
    // The request was made without this flag, so the run must have added it.
    EXPECT_TRUE(r.flags & kDlgPropertySheet);
    EXPECT_TRUE(m_ui.boxes.empty());
}

} // namespace
