// The text commands and the in-place editor on a real drawing and a real
// command stack: keys and commands as the editor's tables give them, the
// ways the editor ends and what each leaves in the drawing and its undo
// journal, the text frame and the wrap-edge clamps, and the point and
// rectangle placements. Characters are one unit wide at height 1 (the fake
// text services' one em), so every caret and box follows by counting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmdStack.h"
#include "core/commands/KtSets.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/draw/KtCmd_Text.h"
#include "core/draw/KtCtl_Ipe.h"
#include "core/draw/KtDrawTextEditHost.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtCtlText.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextEditor.h"
#include "core/text/tests/KtFakeTextServices.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/render/KtRenderFakes.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

using F = KtTextFragment;
constexpr double kPi = 3.14159265358979323846;
// Virtual keys and characters as the view hands them over.
constexpr unsigned kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkPageDown = 0x22;
// Ctrl with a letter can arrive as the letter's place in the alphabet, so B is 2. The tests below
// send 1 for Ctrl+A and 5 for Ctrl+E in the same way, and one of them sends the plain letter 'b'
// with Ctrl held, so the editor has to take both forms.
constexpr unsigned kBackspace = 8, kReturn = 13, kEscape = 27, kCtrlB = 2;

// The test host, answering the active command the stack sets too.
class KtTextTestHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return activeCommand; }
    // The sent command starts, unless the host is told to refuse it.
    long CommandSend(int id, int code, long value, unsigned param) override
    {
        // The base class records the id before the answer is chosen, so a refused command shows up
        // in the sent list as well. Answering 1 starts nothing by itself: the test has to put the
        // editor on the stack afterwards, as PlaceAt does.
        KtCmdTestHost::CommandSend(id, code, value, param);
        return refuse ? 0 : 1;
    }
    bool refuse = false;
};

// Gives each test a drawing with known text defaults, a host that records sent commands, and a
// stack that is made only when a test starts a command. Keys and clicks go straight to the
// command's own handlers; the stack decides which command is active and ends the editor. Two texts
// matter throughout: the one in the drawing and the editor's working copy, which differ until a
// commit.
class KtCmdTextTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        // This host takes the place of the base fixture's, so it needs the drawing and the view
        // itself before it is installed.
        th.drawing = dwg.get();
        th.activeView = view.get();
        m_beforeHost = KtSetCmdHost(&th);
        m_beforeEdit = KtSetTextEditHost(&KtTheDrawTextEditHost());
        // Fixed defaults keep the counted positions true: at height 1 and angle 0, three
        // characters end three units right of the insertion point. Clearing the journal afterwards
        // lets each test count undo steps from zero.
        dwg->SetTextHeight(1.0);
        dwg->SetTextFont(0);
        dwg->SetTextAlign(0);
        dwg->SetTextStyle(0);
        dwg->SetTextAngle(KtGeAngle(0.0));
        dwg->UndoClear();
    }
    void TearDown() override
    {
        // The stack goes first, because its commands were started against the hosts that are taken
        // out next. The earlier hosts are then put back in the reverse order of their replacement;
        // the test host is a member of this fixture and must not stay installed once the fixture
        // is gone.
        stack.reset();
        KtSetTextEditHost(m_beforeEdit);
        KtSetCmdHost(m_beforeHost);
        KtDrawTest::TearDown();
    }

    // The text point command as the stack's resting command.
    KtCmd_TextPoint* StartTextPoint()
    {
        // Any earlier stack is dropped together with its commands, so pointers to those are void
        // from here on. The stack holds the new command, and the returned pointer is good only as
        // long as the command stays on it.
        stack = std::make_unique<KtCmdStack>();
        auto* cmd = new KtCmd_TextPoint;
        EXPECT_TRUE(stack->Create(kCmdTextPoint, kCmdTextPoint, cmd, 1, 0, 0));
        return cmd;
    }
    // The editor on the stack above what runs, for text uid (0: the
    // selection).
    KtCmd_EditTextInplace* StartEditor(int id, std::uint32_t uid)
    {
        // The editor needs a resting command beneath it to return to. A test that has not started
        // one gets the rectangle command, so after the editor ends the stack still has an active
        // command.
        if (!stack) {
            stack = std::make_unique<KtCmdStack>();
            EXPECT_TRUE(stack->Create(kCmdTextRectangle, kCmdTextRectangle, new KtCmd_TextRectangle, 1, 0, 0));
        }
        auto* editor = new KtCmd_EditTextInplace;
        // On refusal the new editor's pointer is not handed out, so a caller can tell a start that
        // failed by null. A start that succeeds may still have ended the editor already, as
        // happens when the text is edited in a window; the pointer is then fit for comparing only.
        if (!stack->Create(id, id, editor, 0, 0, static_cast<long>(uid)))
            return nullptr;
        return editor;
    }
    // A click of the point command at (x, y) and the editor it asks for.
    KtCmd_EditTextInplace* PlaceAt(KtCmd_TextPoint& cmd, double x, double y)
    {
        // The list is emptied so that the exact comparison below proves this click sent the
        // editor's command once and nothing else.
        th.sent.clear();
        LeftClick(cmd, x, y);
        EXPECT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
        KtDbText* text = cmd.NewText();
        EXPECT_NE(text, nullptr);
        // The editor finds the placed text by its UID, passed as the start value, and not by
        // pointer. A click that placed nothing has already failed the check above, and null keeps
        // the caller from going on.
        return text ? StartEditor(kCmdEditTextInplace2, text->GetUID()) : nullptr;
    }
    // A text of the drawing with one run, its undo steps cleared.
    KtDbText* AddText(const char* content, double x = 0, double y = 0, double height = 1.0)
    {
        auto text = std::make_unique<KtDbText>();
        F run;
        run.SetHeight(height);
        run.SetFont(0);
        // An empty text keeps its run's format as the text commands make it:
        // one space, deleted.
        run.SetText(*content ? content : " ");
        // The run carries the height and font, and the text's format lives nowhere else here. That
        // is why an empty text is made from a run with one character that is deleted afterwards.
        text->SetFragments(run);
        text->setPosition(KtGePoint3d(x, y, 0));
        // The plain pointer is taken before the owner lets go: from the add on, the drawing's list
        // holds the text and the unique pointer must not delete it.
        KtDbText* added = text.get();
        text->AddToDwg(dwg->EntityHost(), nullptr, 0);
        EXPECT_NE(text->GetList(), nullptr);
        text.release();
        if (!*content) {
            // Selects positions 0 to 1, the single space, and deletes it. What is left is a run
            // with its height and font but no characters, so the text string is empty.
            added->SetSelection(0, 1);
            added->DeleteSelection();
        }
        // Neither the add nor the deleted space may show in the journal, or the tests' counts of 0
        // and 1 would be off.
        dwg->UndoClear();
        return added;
    }
    bool Active(const KtCmd* cmd) const { return stack && stack->GetActiveCommand() == cmd; }
    void Type(KtCmd& cmd, const std::string& text)
    {
        // Each byte goes out as a character of its own, which fits the plain ASCII strings used
        // here. Reading it as unsigned keeps a byte above 127 from turning into a huge character
        // code.
        for (unsigned char c : text)
            Char(cmd, c);
    }
    void Char(KtCmd& cmd, unsigned c, bool ctrl = false)
    {
        // The Ctrl state is not part of the event but is asked of the host while the character is
        // handled. It therefore has to be set before the call and taken back after it, or the next
        // plain character would count as a Ctrl key.
        th.ctrl = ctrl;
        KtEvent event(view.get(), kEvtKey);
        event.SetCharacter(c, 1);
        cmd.Character(&event);
        th.ctrl = false;
    }
    // Moves and selections come as key-down events, while typed characters, Return, Backspace and
    // Esc come through Char. Shift and Ctrl are host state here too and are both released again.
    void Key(KtCmd& cmd, unsigned vk, bool shift = false, bool ctrl = false)
    {
        th.shift = shift;
        th.ctrl = ctrl;
        KtEvent event(view.get(), kEvtKey);
        event.SetKey(vk, 1, 0, 0);
        cmd.KeyDown(&event);
        th.shift = th.ctrl = false;
    }
    std::vector<KtDbText*> Texts() const
    {
        std::vector<KtDbText*> out;
        for (KtDbEntity* e : Entities())
            if (auto* t = dynamic_cast<KtDbText*>(e))
                out.push_back(t);
        return out;
    }
    static std::uint32_t Caret(KtDbText& t)
    {
        std::uint32_t a = 0, e = 0;
        t.GetSelection(a, e);
        return e;
    }

    KtTextTestHost th;
    KtFakeTextServices services;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtTextEditHost* m_beforeEdit = nullptr;
    KtCmdHost* m_beforeHost = nullptr;
};

// ---- Keys and commands ------------------------------------------------------------------------

// The milestone's keys: each edits the working copy as its table says, and
// only the commit writes the drawing's text, as one undo step with the add.
TEST_F(KtCmdTextTest, TypedTextWithBoldLineAndSecondLineIsCommittedAsOneUndoStep)
{
    KtCmd_TextPoint* cmd = StartTextPoint();
    KtCmd_EditTextInplace* editor = PlaceAt(*cmd, 2, 3);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Active(editor));
    KtDbText* copy = editor->WorkingCopy();
    ASSERT_NE(copy, nullptr);
    Type(*editor, "Hello gardenx");
    EXPECT_EQ(copy->textString(), "Hello gardenx");
    Char(*editor, kBackspace);
    EXPECT_EQ(copy->textString(), "Hello garden") << "Backspace takes the character left of the caret";
    Key(*editor, kVkHome, true);
    std::uint32_t anchor = 0, end = 0;
    copy->GetSelection(anchor, end);
    // A position packs line and column, so (0, 12) is the place after the twelve characters of the
    // first line. The anchor stays where the caret was and only the end moves, so the anchor can
    // lie behind the end.
    EXPECT_EQ(anchor, KtTextPos(0, 12));
    EXPECT_EQ(end, KtTextPos(0, 0)) << "Shift+Home selects to the start of the line";
    Char(*editor, 'b', true);
    // End also drops the selection. Without it the Return that follows would act on the selected
    // line instead of starting a new one after it.
    Key(*editor, kVkEnd);
    Char(*editor, kReturn);
    Type(*editor, "Roses");
    // Nothing reached the drawing's text yet.
    std::vector<KtDbText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->textString(), "");
    Char(*editor, kReturn, true);
    EXPECT_TRUE(Active(cmd)) << "Ctrl+Enter ends the editor and the point command waits for the next text";
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    KtDbText* text = texts[0];
    EXPECT_EQ(text->textString(), "Hello garden\r\nRoses");
    const KtTextFragmentArray& runs = text->fragments();
    // At least two runs, as the formatting may split a line further; the last one is therefore
    // read by the array's size and not as index 1.
    ASSERT_GE(runs.GetSize(), 2);
    EXPECT_EQ(runs[0].TextString(), "Hello garden");
    EXPECT_TRUE(runs[0].Flags() & F::kBold);
    // The line break is no character of the run: its text is just the twelve letters and spaces,
    // and this flag is what becomes the CR LF in the full string.
    EXPECT_TRUE(runs[0].Flags() & F::kLineEnd);
    EXPECT_EQ(runs[runs.GetSize() - 1].TextString(), "Roses");
    EXPECT_DOUBLE_EQ(text->position().x, 2);
    EXPECT_DOUBLE_EQ(text->position().y, 3);
    // Placing the text and filling it must end up in the same step. If they were two, the undo
    // below would leave an empty text in the drawing.
    EXPECT_EQ(dwg->UndoIsValid(), 1) << "one step for the placed text";
    EXPECT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Texts().empty()) << "the one undo takes the whole text away";
}

TEST_F(KtCmdTextTest, EscapeOnANewTextLeavesNoTextAndNoUndoStep)
{
    KtCmd_TextPoint* cmd = StartTextPoint();
    KtCmd_EditTextInplace* editor = PlaceAt(*cmd, 1, 1);
    ASSERT_NE(editor, nullptr);
    Type(*editor, "Oak");
    Char(*editor, kEscape);
    EXPECT_TRUE(Active(cmd));
    EXPECT_TRUE(Texts().empty()) << "Esc on a new text removes it";
    EXPECT_EQ(dwg->UndoIsValid(), 0) << "a cancelled text leaves no undo step";
    // The point command must also let go of the text it placed, since the pointer would refer to a
    // text that has left the drawing.
    EXPECT_EQ(cmd->NewText(), nullptr);
}

TEST_F(KtCmdTextTest, EscapeNeverChangesOrDeletesAnExistingText)
{
    struct Case {
        const char* name;
        bool emptied;
    };
    // The emptied case matters because the same state committed with Ctrl+Enter does delete the
    // text. Esc must throw the working copy away before its being empty is given any meaning.
    for (const Case& c : {Case{"typed into", false}, Case{"every character deleted", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        // The stack from the previous round is dropped, so StartEditor builds a new one and no
        // command of the old drawing takes part in this round.
        stack.reset();
        KtDbText* text = AddText("Roses");
        const std::uint32_t uid = text->GetUID();
        KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, uid);
        ASSERT_NE(editor, nullptr);
        if (c.emptied) {
            // Ctrl+A selects everything, so the one Backspace that follows deletes all five
            // characters and not just the last.
            Char(*editor, 1, true);
            Char(*editor, kBackspace);
            EXPECT_EQ(editor->WorkingCopy()->textString(), "");
        } else {
            Type(*editor, "xyz");
        }
        Char(*editor, kEscape);
        EXPECT_FALSE(Active(editor));
        const std::vector<KtDbText*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << "the text stays";
        EXPECT_EQ(texts[0]->GetUID(), uid);
        EXPECT_EQ(texts[0]->textString(), "Roses");
        EXPECT_EQ(dwg->UndoIsValid(), 0) << "Esc records nothing";
    }
}

TEST_F(KtCmdTextTest, CommitOfAnEmptiedExistingTextDeletesItAsOneUndoStep)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Char(*editor, 1, true);
    Char(*editor, kBackspace);
    // Contrast with Esc: here the empty working copy is a decision, and the commit turns it into a
    // deletion of the drawing's text. It is recorded as one step, so a single undo is enough to
    // restore it.
    Char(*editor, kReturn, true);
    EXPECT_TRUE(Texts().empty()) << "Ctrl+Enter on an emptied text deletes it";
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->Undo(true), 1);
    const std::vector<KtDbText*> back = Texts();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->textString(), "Roses") << "one undo brings it back whole";
}

TEST_F(KtCmdTextTest, CommitOfAnExistingTextChangesItInOneUndoStep)
{
    KtDbText* text = AddText("Roses");
    const std::uint32_t uid = text->GetUID();
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, uid);
    ASSERT_NE(editor, nullptr);
    // An editor on an existing text starts with its caret at the front, so the caret is moved to
    // the end first; otherwise the result would be \" red\" before the word.
    Key(*editor, kVkEnd, false, true);
    Type(*editor, " red");
    Char(*editor, kReturn, true);
    std::vector<KtDbText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetUID(), uid) << "the same text, changed";
    EXPECT_EQ(texts[0]->textString(), "Roses red");
    EXPECT_EQ(texts[0]->Property().Layer(), dwg->EntityHost()->CurrentLayer()) << "its own layer again";
    // AddText left the journal empty, so the 1 is the commit's step alone, however many characters
    // were typed. Those were recorded in the editor's temporary drawing.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->textString(), "Roses");
}

// A text that leaves the drawing while it is edited ends the editor at the
// next event; nothing is written through the lost text.
TEST_F(KtCmdTextTest, ATextThatVanishedWhileEditedEndsTheEditor)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Type(*editor, "ab");
    // The deletion bypasses the editor and the journal, as if something else had removed the text.
    // The two characters typed before it are in the working copy only and go with the editor.
    text->Delete(KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(Texts().empty());
    Char(*editor, 'c');
    EXPECT_FALSE(Active(editor)) << "the editor ended";
    EXPECT_TRUE(Texts().empty()) << "and made no text";
}

TEST_F(KtCmdTextTest, TheEditorOfNoTextOrOfNoSelectionDoesNotStart)
{
    EXPECT_EQ(StartEditor(kCmdEditTextInplace, 0xFFFFu), nullptr) << "a UID no entity holds";
    // A UID of 0 asks the editor to take the selected text. That is a refusal of another kind than
    // the unknown UID above, which names an entity and finds none.
    EXPECT_EQ(StartEditor(kCmdEditTextInplace, 0), nullptr) << "no entity selected";
}

TEST_F(KtCmdTextTest, CaretKeysMoveAsTheirTable)
{
    KtDbText* text = AddText("one two");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtDbText& copy = *editor->WorkingCopy();
    struct Case {
        const char* name;
        unsigned vk;
        bool shift, ctrl;
        std::uint32_t start, anchor, caret;
    };
    // Start is both ends of the selection before the key. In \"one two\" the words begin at 0 and
    // 4 and the text ends at 7, so Ctrl+Left from 6 stops at 4. Without Shift the anchor follows
    // the caret and nothing is selected; with Shift it stays, as in the row that ends with anchor
    // 5 and caret 0. With one line there is no page to go down, and the caret keeps its column.
    const Case cases[] = {
        {"End", kVkEnd, false, false, KtTextPos(0, 2), KtTextPos(0, 7), KtTextPos(0, 7)},
        {"Ctrl+End", kVkEnd, false, true, KtTextPos(0, 2), KtTextPos(0, 7), KtTextPos(0, 7)},
        {"Home", kVkHome, false, false, KtTextPos(0, 5), KtTextPos(0, 0), KtTextPos(0, 0)},
        {"Shift+Home", kVkHome, true, false, KtTextPos(0, 5), KtTextPos(0, 5), KtTextPos(0, 0)},
        {"Left", kVkLeft, false, false, KtTextPos(0, 5), KtTextPos(0, 4), KtTextPos(0, 4)},
        {"Ctrl+Left", kVkLeft, false, true, KtTextPos(0, 6), KtTextPos(0, 4), KtTextPos(0, 4)},
        {"Page down on one line", kVkPageDown, false, false, KtTextPos(0, 3), KtTextPos(0, 3), KtTextPos(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copy.SetSelection(c.start, c.start);
        Key(*editor, c.vk, c.shift, c.ctrl);
        std::uint32_t a = 0, e = 0;
        copy.GetSelection(a, e);
        EXPECT_EQ(a, c.anchor);
        EXPECT_EQ(e, c.caret);
    }
}

// The view shows world (0, 0)-(40, 20) in a 400 x 200 window; a quarter
// is 10 across and 5 up. A caret key that leaves the caret line outside
// moves the window by the caret's distance past the edge, at least a
// quarter; a caret inside, or the editor's start, leaves it.
TEST_F(KtCmdTextTest, TheViewFollowsTheCaretOnlyWhenItLeavesTheView)
{
    FakeViewWindow window;
    // The view belongs to the fixture but draws on a window that is local to this test, so it has
    // to be destroyed before the test returns.
    view = std::make_unique<KtView>(nullptr, 0u, nullptr, nullptr, &window);
    th.activeView = host.activeView = view.get();
    struct Case {
        const char* name;
        const char* content;
        double x, y;
        unsigned vk;
        double left, bottom; // the window's corner after the key
    };
    // The caret is the insertion point plus one unit per character left of it. At x = 38, End puts
    // it at 41, one past the edge 40, and the quarter of 10 wins. At 57 it stands at 60, twenty
    // past, which is more than a quarter and is taken as it is. At -30 it stands at -27, so the
    // window moves by 27. Vertically the quarter is 5, which the caret under the bottom edge does
    // not exceed.
    const Case cases[] = {
        {"caret inside", "abc", 2, 10, kVkEnd, 0, 0},
        {"one past the right edge: a quarter", "abc", 38, 10, kVkEnd, 10, 0},
        {"twenty past the right edge", "abc", 57, 10, kVkEnd, 20, 0},
        {"four past the left edge: a quarter", "ab", -4, 10, kVkHome, -10, 0},
        {"twenty-seven past the left edge", "abc", -30, 10, kVkEnd, -27, 0},
        {"over the top edge: a quarter", "abc", 5, 20.5, kVkEnd, 0, 5},
        {"under the bottom edge: a quarter", "abc", 5, -3, kVkEnd, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        stack.reset();
        KtGeBox2d start(KtGePoint2d(0, 0), KtGePoint2d(40, 20));
        // The view keeps its scroll from one case to the next, so each case first sets the box
        // back to (0, 0)-(40, 20).
        ASSERT_EQ(view->SetView2d(window.client, start, nullptr), 1);
        KtDbText* text = AddText(c.content, c.x, c.y);
        KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
        ASSERT_NE(editor, nullptr);
        EXPECT_NEAR(view->GetBox2WC().Min().x, 0, 1e-9) << "the editor's start leaves the view";
        Key(*editor, c.vk);
        const KtGeBox2d& shown = view->GetBox2WC();
        EXPECT_NEAR(shown.Min().x, c.left, 1e-9);
        EXPECT_NEAR(shown.Min().y, c.bottom, 1e-9);
        EXPECT_NEAR(shown.Max().x, c.left + 40, 1e-9) << "the window keeps its size";
        EXPECT_NEAR(shown.Max().y, c.bottom + 20, 1e-9);
    }
    // After a scroll the caret is inside again: typing on leaves the view.
    ASSERT_TRUE(FreshDrawing());
    stack.reset();
    KtGeBox2d start(KtGePoint2d(0, 0), KtGePoint2d(40, 20));
    ASSERT_EQ(view->SetView2d(window.client, start, nullptr), 1);
    KtDbText* text = AddText("abc", 38, 10);
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Key(*editor, kVkEnd);
    // The window now spans 10 to 50 and the caret stands at 41. Two more characters bring it to
    // 43, still inside, so the box must not change.
    ASSERT_NEAR(view->GetBox2WC().Min().x, 10, 1e-9);
    Type(*editor, "de");
    EXPECT_NEAR(view->GetBox2WC().Min().x, 10, 1e-9);
    EXPECT_NEAR(view->GetBox2WC().Max().x, 50, 1e-9);
    // Taken down from the user to the used: the stack with an editor working in the view, then the
    // view, and last the window as the function returns.
    stack.reset();
    view.reset();
}

TEST_F(KtCmdTextTest, BackspaceWithASelectionDeletesOnlyTheSelection)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    // Positions 1 to 3 hold \"os\", so \"Roses\" becomes \"Res\" with the caret left at 1. The
    // second Backspace has no selection and takes the R before the caret.
    editor->WorkingCopy()->SetSelection(KtTextPos(0, 1), KtTextPos(0, 3));
    Char(*editor, kBackspace);
    EXPECT_EQ(editor->WorkingCopy()->textString(), "Res");
    Char(*editor, kBackspace);
    EXPECT_EQ(editor->WorkingCopy()->textString(), "es") << "then the one left of the caret";
}

TEST_F(KtCmdTextTest, EachStyleToggledTwiceLeavesTheStyleBits)
{
    const struct {
        int command;
        std::uint32_t bit;
    } toggles[] = {{kCmdTextBold, F::kBold}, {kCmdTextItalic, F::kItalic}, {kCmdTextUnderline, F::kUnderline},
        {kCmdTextStrikeout, F::kStrikeOut}};
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtDbText& copy = *editor->WorkingCopy();
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.command);
        copy.SetSelection(KtTextPos(0, 0), KtTextPos(0, 5));
        // The result tells whether the editor took the command: 1 for one of its own, 0 for one it
        // leaves to the application, as the check after the loop shows.
        EXPECT_EQ(editor->SubclassAppCommand(t.command, 5, 0), 1);
        KtTextFragment format;
        // The format is asked for this one bit, so the loop looks at each style separately. The
        // second toggle must bring the bit back to zero before the next style has its turn.
        ASSERT_TRUE(copy.GetSelectionFormat(format, t.bit));
        EXPECT_TRUE(format.Flags() & t.bit);
        editor->SubclassAppCommand(t.command, 5, 0);
        ASSERT_TRUE(copy.GetSelectionFormat(format, t.bit));
        EXPECT_FALSE(format.Flags() & t.bit);
    }
    EXPECT_EQ(editor->SubclassAppCommand(kCmdTextPoint, 5, 0), 0) << "another command goes to the application";
}

TEST_F(KtCmdTextTest, TheBoldButtonShowsTheSelectionsStyle)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtCtl_IpeBold bold;
    ASSERT_TRUE(bold.Init());
    EXPECT_EQ(bold.GetCommand(), kCmdTextBold);
    EXPECT_EQ(bold.GetBit(), F::kBold);
    editor->WorkingCopy()->SetSelection(KtTextPos(0, 0), KtTextPos(0, 5));
    // The button is never given the editor. It finds the text being edited through the installed
    // text edit host, which is the link the check on EditorText pins down before the second
    // update.
    bold.UpdateState();
    EXPECT_FALSE(bold.IsPressed());
    Char(*editor, kCtrlB, true);
    KtTextFragment format;
    ASSERT_TRUE(editor->WorkingCopy()->GetSelectionFormat(format, F::kBold));
    ASSERT_TRUE(format.Flags() & F::kBold) << "Ctrl+B made the selection bold";
    ASSERT_EQ(KtGetTextEditHost().EditorText(false), editor->WorkingCopy());
    bold.UpdateState();
    EXPECT_TRUE(bold.IsPressed());
    EXPECT_EQ(bold.GetState() & 0x84u, 0x84u) << "both state bits";
    KtCtl_IpeItalic italic;
    ASSERT_TRUE(italic.Init());
    // Each button looks at its own bit only: the selection is bold by now and the italic button
    // must still be up.
    italic.UpdateState();
    EXPECT_FALSE(italic.IsPressed());
}

// Typing goes into the current "Typing" step until the caret moves.
TEST_F(KtCmdTextTest, TypingThenMovingThenTypingIsTwoUndoSteps)
{
    KtDbText* text = AddText("");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Type(*editor, "abc");
    Key(*editor, kVkLeft);
    Type(*editor, "d");
    EXPECT_EQ(editor->WorkingCopy()->textString(), "abdc");
    // \"abc\" is one step however many characters it has. Left moves the caret from 3 to 2 and
    // closes that step, so \"d\" opens a second one and lands between b and c.
    EXPECT_EQ(editor->TemporaryDrawing()->UndoIsValid(), 2);
    editor->SubclassAppCommand(kCmdUndo, 5, 0);
    // Undo works on the temporary drawing, so the working copy is asked for again after it and not
    // kept in a variable across the call.
    ASSERT_NE(editor->WorkingCopy(), nullptr);
    EXPECT_EQ(editor->WorkingCopy()->textString(), "abc") << "undo takes the last character first";
    editor->SubclassAppCommand(kCmdRedo, 5, 0);
    EXPECT_EQ(editor->WorkingCopy()->textString(), "abdc");
    EXPECT_EQ(dwg->UndoIsValid(), 0) << "the drawing records none of it";
}

TEST_F(KtCmdTextTest, EditInTheDialogSaysItIsNotBuiltAndKeepsEditInplace)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    const bool before = KtIni::GetBool(kEditInplace);
    // Ctrl+E asks for the dialog. With no text editor installed in this fixture there is nothing
    // to change to, so the setting must keep its value and the editor must go on running.
    Char(*editor, 5, true);
    EXPECT_EQ(KtIni::GetBool(kEditInplace), before);
    EXPECT_TRUE(Active(editor)) << "editing goes on in place";
}

// The clipboard of the window bridge, holding plain text as UTF-8 bytes.
class KtClipboardUi : public PfTestUi {
public:
    bool GetClipboardText(std::string& text) override
    {
        // Whether the clipboard holds text is kept apart from the text itself. Without any, the
        // caller's string is emptied and the answer is false, so a stale string cannot be pasted.
        text = has ? clip : std::string();
        return has;
    }
    bool HasClipboardText() override { return has; }
    bool SetClipboardText(const std::string& text) override
    {
        clip = text;
        has = true;
        return true;
    }
    std::string clip;
    bool has = false;
};

TEST_F(KtCmdTextTest, CutCopyAndPasteGoThroughTheClipboardAsPlainText)
{
    KtClipboardUi ui;
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtDbText& copy = *editor->WorkingCopy();
    copy.SetSelection(KtTextPos(0, 0), KtTextPos(0, 2));
    EXPECT_EQ(editor->SubclassAppCommand(kCmdEditCopy, 5, 0), 1);
    EXPECT_EQ(ui.clip, "Ro");
    EXPECT_EQ(copy.textString(), "Roses");
    // Emptied so that the next \"Ro\" can only come from the cut and not be left over from the
    // copy.
    ui.clip.clear();
    EXPECT_EQ(editor->SubclassAppCommand(kCmdEditCut, 5, 0), 1);
    EXPECT_EQ(ui.clip, "Ro");
    EXPECT_EQ(copy.textString(), "ses");
    struct Case {
        const char* name;
        std::string clip;
        const char* after;
    };
    // Every case starts from \"ses\" with the caret behind it, so the expected string is that plus
    // what was pasted. The NUL case gives its length explicitly, since a plain literal would
    // already end at the NUL and prove nothing. Input that cannot be taken whole, whether
    // malformed or too long, leaves the text alone instead of being cut to fit.
    const Case cases[] = {
        {"CRLF ends a line", "ab\r\ncd", "sesab\r\ncd"},
        {"NUL ends the text", std::string("xy\0z", 4), "sesxy"},
        {"bytes that are no UTF-8 paste nothing", "\xff\xfe", "ses"},
        {"a character beyond the BMP pastes whole", "\xF0\x9F\x8C\xB9", "ses\xF0\x9F\x8C\xB9"},
        {"100,000 characters are more than a text holds: the text stays", std::string(100000, 'x'), "ses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new run starts as a copy of the present one, so its height and font stay while the
        // text is put back to \"ses\".
        F run = copy.fragments()[0];
        run.SetText("ses");
        copy.SetFragments(run);
        copy.SetSelection(KtTextPos(0, 3), KtTextPos(0, 3));
        ui.clip = c.clip;
        EXPECT_EQ(editor->SubclassAppCommand(kCmdCommand146, 5, 0), 1);
        EXPECT_EQ(editor->WorkingCopy()->textString(), c.after);
    }
    ui.has = false;
    EXPECT_EQ(editor->SubclassAppCommand(kCmdCommand146, 5, 0), 1) << "an empty clipboard pastes nothing";
    EXPECT_EQ(Texts()[0]->textString(), "Roses") << "the drawing's text waits for the commit";
}

// The text dialog is not built yet: with EditInplace off the editor says so
// and ends as a cancel, so the new text goes.
TEST_F(KtCmdTextTest, WithEditInplaceOffANewTextEndsCancelledWithAMessage)
{
    // The setting lives outside the fixture, so its value is kept and put back before the checks;
    // a failed one then cannot leave it changed for later tests.
    const bool before = KtIni::GetBool(kEditInplace);
    KtIni::SetBool(kEditInplace, false);
    KtCmd_TextPoint* cmd = StartTextPoint();
    th.sent.clear();
    m_out.Clear();
    LeftClick(*cmd, 1, 1);
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    // The stack reports success although the editor has already ended inside its start. The proof
    // that it ended is the point command being active again, not the result of this call.
    EXPECT_TRUE(stack->Create(kCmdEditTextInplace2, kCmdEditTextInplace2, new KtCmd_EditTextInplace, 0, 0,
        static_cast<long>(text->GetUID())));
    KtIni::SetBool(kEditInplace, before);
    EXPECT_TRUE(Active(cmd));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("not built yet"), std::string::npos) << m_out.boxes[0].text;
}

// A text editor window as the programs install it: it records what it was
// asked and answers as the user would have closed it.
struct FakeEditor {
    // All state is static because the programs install the editor as a plain function, which has
    // no object to carry it. It lasts from test to test, so the fixture sets the answer, the lines
    // and the call count anew each time.
    static inline int answer = 1;
    static inline std::vector<std::string> answerLines;
    static inline std::uint32_t answerFlags = 0;
    static inline int calls = 0;
    static inline std::string title, text;
    static inline double tabWidth = 0.0;
    static inline int flags = -1;
    static int Run(KtTextEditorRequest& request)
    {
        ++calls;
        title = request.title;
        text = request.runs->GetText();
        tabWidth = request.tabWidth;
        flags = request.flags;
        // The request's runs go both ways: the text is read out first, then they are emptied and
        // filled with the answer. With no answer lines they stay empty, which stands for a user
        // who deleted everything.
        request.runs->RemoveAll();
        for (std::size_t i = 0; i < answerLines.size(); ++i) {
            // Each line starts from the request's default run, so it takes its height and font
            // from there and only the text and flags are set here.
            F run(*request.defaultRun);
            run.SetText(answerLines[i].c_str());
            // All lines but the last get the line end: for \"Moss\" and \"Fern\" only \"Moss\" has
            // it, and the whole text reads with one break between them.
            run.SetFlags(answerFlags | (i + 1 < answerLines.size() ? F::kLineEnd : 0));
            request.runs->Add(run);
        }
        // Written back whatever the answer is, so after OK the text must carry 2.5, while after a
        // cancel the command has to ignore it along with the runs.
        request.tabWidth = 2.5;
        return answer;
    }
};

class KtCmdTextEditorWindowTest : public KtCmdTextTest {
protected:
    void SetUp() override
    {
        KtCmdTextTest::SetUp();
        m_before = KtIni::GetBool(kEditInplace);
        // In-place editing is off for these tests, so starting the editor command opens the fake
        // window at once, inside the stack's Create. A test that wants to begin in place turns the
        // setting on again itself.
        KtIni::SetBool(kEditInplace, false);
        KtSetTextEditor(&FakeEditor::Run);
        FakeEditor::calls = 0;
        FakeEditor::answer = 1;
        FakeEditor::answerLines = {"Tulips"};
        FakeEditor::answerFlags = F::kBold;
    }
    void TearDown() override
    {
        // The fake and the setting are taken back before the base class removes the stack and the
        // hosts.
        KtSetTextEditor(nullptr);
        KtIni::SetBool(kEditInplace, m_before);
        KtCmdTextTest::TearDown();
    }
    bool m_before = true;
};

TEST_F(KtCmdTextEditorWindowTest, WithEditInplaceOffOkGivesTheTextTheEditorsRunsInOneUndoStep)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    // The command has already finished here, so its pointer may only be compared with the active
    // one and must not be followed.
    EXPECT_FALSE(Active(editor)) << "the command ended with the editor";
    EXPECT_EQ(FakeEditor::calls, 1);
    EXPECT_EQ(FakeEditor::title, "Text Editor");
    EXPECT_EQ(FakeEditor::text, "Roses");
    EXPECT_EQ(FakeEditor::flags, 0) << "a text without a wrap width does not wrap";
    ASSERT_EQ(Texts().size(), 1u);
    const KtDbText* edited = Texts()[0];
    EXPECT_EQ(edited->textString(), "Tulips");
    // Masked to the effects, because the run's flags can hold other bits, such as a line end, that
    // have nothing to do with the style.
    EXPECT_EQ(edited->fragments()[0].Flags() & F::kEffects, F::kBold);
    EXPECT_DOUBLE_EQ(edited->TabWidth(), 2.5);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_FALSE(KtIni::GetBool(kEditInplace));
}

TEST_F(KtCmdTextEditorWindowTest, CancelLeavesTheTextAsItWas)
{
    // The fake still replaces the runs with \"Tulips\" before it answers, so an unchanged
    // \"Roses\" proves that the command looks at the answer before it takes anything from the
    // request.
    FakeEditor::answer = 2;
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(Active(editor));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->textString(), "Roses");
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtCmdTextEditorWindowTest, InplaceEditGoesOnInPlaceWithTheEditorsRuns)
{
    FakeEditor::answer = kTextEditorInplaceEdit;
    FakeEditor::answerLines = {"Moss", "Fern"};
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Active(editor));
    EXPECT_TRUE(KtIni::GetBool(kEditInplace)) << "the user chose in-place editing";
    // The editor's two runs go into the working copy and not into the drawing. The window thus
    // only supplies the starting text, and the edit still needs its own commit or Esc.
    EXPECT_EQ(editor->WorkingCopy()->textString(), "Moss\r\nFern");
    EXPECT_EQ(Texts()[0]->textString(), "Roses") << "the drawing's text waits for the commit";
}

TEST_F(KtCmdTextEditorWindowTest, OkWithNoTextOnANewTextSaysSoAndTheTextGoes)
{
    // No lines means the fake hands back an empty set of runs with an OK. For a new text there is
    // no earlier content to fall back on, so besides the message the text itself is removed.
    FakeEditor::answerLines = {};
    KtCmd_TextPoint* cmd = StartTextPoint();
    m_out.Clear();
    LeftClick(*cmd, 1, 1);
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(stack->Create(kCmdEditTextInplace2, kCmdEditTextInplace2, new KtCmd_EditTextInplace, 0, 0,
        static_cast<long>(text->GetUID())));
    EXPECT_EQ(FakeEditor::calls, 1);
    EXPECT_TRUE(Texts().empty());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text,
        "You have deleted all the text, a minimum of one character is required. The change has not been made.");
}

TEST_F(KtCmdTextEditorWindowTest, TheDialogCommandMovesAnInPlaceEditIntoTheEditor)
{
    // The fixture turned this off; on again, the editor starts in place and the window opens only
    // when it is asked for.
    KtIni::SetBool(kEditInplace, true);
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Type(*editor, "!");
    EXPECT_EQ(FakeEditor::calls, 0);
    editor->SubclassAppCommand(kCmdTextEditDialog, 5, 0);
    EXPECT_EQ(FakeEditor::calls, 1);
    // The window gets the working copy as it stands, typed character included. The exclamation
    // mark comes first because the caret starts at the front of an existing text.
    EXPECT_EQ(FakeEditor::text, "!Roses") << "the editor opens on what was typed in place";
    EXPECT_FALSE(KtIni::GetBool(kEditInplace)) << "editing stays in the dialog from now on";
    EXPECT_FALSE(Active(editor));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->textString(), "Tulips");
}

TEST_F(KtCmdTextTest, ADoubleClickSelectsTheWordUnderIt)
{
    KtDbText* text = AddText("one two");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtGePoint3d box[4];
    editor->WorkingCopy()->GetBoundingBox(box, nullptr);
    // Seven characters of one unit each: the sixth is inside "two".
    const double unit = (box[1].x - box[0].x) / 7;
    // The point is five and a half characters from the left, in the middle of the sixth, the w of
    // \"two\". Aiming at the middle of a character and at half the height keeps rounding from
    // reaching a neighbour. The word spans positions 4 to 7.
    KtEvent event = Click(box[0].x + 5.5 * unit, (box[0].y + box[3].y) / 2);
    editor->LBDoubleClick(&event);
    std::uint32_t a = 0, e = 0;
    editor->WorkingCopy()->GetSelection(a, e);
    EXPECT_EQ(a, KtTextPos(0, 4));
    EXPECT_EQ(e, KtTextPos(0, 7));
    EXPECT_TRUE(Active(editor));
}

TEST_F(KtCmdTextTest, ARightClickOutsideTheTextCommits)
{
    KtDbText* text = AddText("Roses");
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    Key(*editor, kVkEnd);
    Type(*editor, "!");
    KtEvent event = Click(500, 500);
    // The click lies far from the small text at the origin, so it counts as being done with it:
    // the typed character is kept and written as one step, unlike Esc.
    editor->RBUp(&event);
    EXPECT_FALSE(Active(editor));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->textString(), "Roses!");
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// A host that shows the context menu by keeping its items, choosing none.
class KtMenuTestHost : public KtTextTestHost {
public:
    // The menu reaches the host as a finished list, so keeping it shows order, names and greying
    // without a window. The answer 0 stands for a menu closed without a choice.
    int TrackContextMenu(PfWindow*, const std::vector<KtCmdMenuItem>& shown, int, int) override
    {
        items = shown;
        return 0;
    }
    std::vector<KtCmdMenuItem> items;
};

// A right click inside the text shows undo, the clipboard commands, select
// all and the extra entry in that order, each under the name the program's
// command texts give it; the entries needing a selection or clipboard text
// are greyed without one, and the extra entry goes when the application
// flags hold 0x4000000. Choosing nothing leaves the editor running.
TEST_F(KtCmdTextTest, TheContextMenuListsTheCommandsByTheirNames)
{
    KtMenuTestHost menuHost;
    menuHost.drawing = dwg.get();
    menuHost.activeView = view.get();
    KtCmdHost* before = KtSetCmdHost(&menuHost);
    // The short names are the command texts' tips; the other kinds hold
    // the internal name and the menu text with its key.
    struct ShortNames : KtCmdTestCommands {
        int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override
        {
            // Only the short names get an answer. A menu built from one of the other kinds of text
            // would find nothing here, and the name checks would fail.
            return kind == 3 ? KtCmdTestCommands::GetCommandString(id, kind, buffer, size, module, context) : 0;
        }
    } commands;
    for (int id : {kCmdUndo, kCmdEditCut, kCmdEditCopy, kCmdCommand146, kCmdTextDelete, kCmdTextSelectAll,
             kCmdTextContextExtra})
        commands.rows[id].name = "Name " + std::to_string(id);
    KtAppCommands* beforeCommands = KtSetAppCommands(&commands);
    KtClipboardUi ui;
    KtDbText* text = AddText("Roses");
    {
        // This stack has a scope of its own, so it and its editor are gone before the local
        // commands and host are taken out below.
        KtCmdStack menuStack;
        ASSERT_TRUE(menuStack.Create(kCmdTextRectangle, kCmdTextRectangle, new KtCmd_TextRectangle, 1, 0, 0));
        auto* editor = new KtCmd_EditTextInplace;
        ASSERT_TRUE(menuStack.Create(kCmdEditTextInplace, kCmdEditTextInplace, editor, 0, 0, long(text->GetUID())));
        KtGeExtent extent;
        ASSERT_TRUE(editor->WorkingCopy()->GetExtent(extent));
        // The middle of the working copy's extent is certain to be inside the text. A right click
        // outside would commit and end the editor instead of showing the menu.
        const double x = (extent.Min().x + extent.Max().x) / 2, y = (extent.Min().y + extent.Max().y) / 2;
        struct Case {
            const char* name;
            bool select, clip;
            std::uint32_t appFlags;
            // id and greyed, a separator as id 0
            std::vector<std::pair<int, bool>> items;
        };
        // The first entry, undo, is greyed in every row because nothing has been typed, whatever
        // the selection and the clipboard hold. With the flag, the separator before the extra
        // entry goes as well, so the list shrinks from ten items to eight and does not end in a
        // separator.
        const Case cases[] = {
            {"no selection, empty clipboard", false, false, 0,
                {{299, true}, {0, false}, {144, true}, {145, true}, {146, true}, {666, true}, {0, false},
                    {665, false}, {0, false}, {122, false}}},
            {"a selection and clipboard text", true, true, 0,
                {{299, true}, {0, false}, {144, false}, {145, false}, {146, false}, {666, false}, {0, false},
                    {665, false}, {0, false}, {122, false}}},
            {"application flag 0x4000000", true, true, 0x4000000,
                {{299, true}, {0, false}, {144, false}, {145, false}, {146, false}, {666, false}, {0, false},
                    {665, false}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Without a selection both positions are 0, which leaves a bare caret; otherwise the
            // first two characters are selected.
            editor->WorkingCopy()->SetSelection(KtTextPos(0, 0), KtTextPos(0, c.select ? 2 : 0));
            ui.has = c.clip;
            ui.clip = c.clip ? "x" : "";
            commands.appFlags = c.appFlags;
            menuHost.items.clear();
            KtEvent event = Click(x, y);
            editor->RBUp(&event);
            ASSERT_EQ(menuStack.GetActiveCommand(), editor) << "a right click inside keeps the editor";
            ASSERT_EQ(menuHost.items.size(), c.items.size());
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(menuHost.items[i].id, c.items[i].first);
                // Separators have the id 0 and no name, so only their place and their greying are
                // compared.
                if (c.items[i].first) {
                    EXPECT_EQ(menuHost.items[i].text, "Name " + std::to_string(c.items[i].first));
                }
                EXPECT_EQ(menuHost.items[i].grayed, c.items[i].second);
            }
        }
        EXPECT_EQ(editor->WorkingCopy()->textString(), "Roses");
        Char(*editor, kEscape);
    }
    KtSetAppCommands(beforeCommands);
    KtSetCmdHost(before);
}

// The cursor over the text follows its place: outside, inside, on a wrap
// edge, each turned with the text. The text is tall against the test view's
// pixel, so the edge band (5.6 pixels inside the frame) is a narrow one.
TEST_F(KtCmdTextTest, TheCursorFollowsThePlaceAndTheTextsRotation)
{
    KtDbText* text = AddText("Abc", 0, 0, 40);
    text->SetWrapWidth(240);
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    std::vector<KtGePoint3d> frame;
    ASSERT_TRUE(editor->CalcBoxes(frame, nullptr, view.get()));
    const double midY = (frame[1].y + frame[2].y) / 2, midX = (frame[0].x + frame[1].x) / 2;
    struct Case {
        const char* name;
        double x, y;
        int cursor;
    };
    // Places are measured from the frame's edges. Six units inside the right edge is 0.4 beyond
    // the 5.6 band and already counts as inside, while one unit inside is well within the band.
    // The top and right edges need different cursors, since the drag directions are at right
    // angles.
    const Case cases[] = {
        {"outside", frame[1].x + 50, midY, 2},
        {"just inside the band", frame[1].x - 6, midY, 50},
        {"inside", midX, midY, 50},
        {"right edge, turned by 90 degrees", frame[1].x - 1, midY, 19},
        {"top edge", midX, frame[0].y - 1, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(*editor, c.x, c.y);
        EXPECT_EQ(editor->GetCursorId(), c.cursor);
    }
}

// The font dialog is not built yet: it ends as a cancel, and the font
// control answers its command without changing a thing.
TEST_F(KtCmdTextTest, TheFontControlAnswersTheFontDialogAndNothingChanges)
{
    dwg->SetTextFont(0);
    dwg->SetTextHeight(1.5);
    KtCtl_TextFont font;
    // The control claims only its own command; the 0 for another one leaves that to whoever else
    // handles it. The height was set to 1.5 beforehand so that a reset to some default would be
    // noticed.
    EXPECT_EQ(font.IsControlCommand(kCmdFontDialog), 1);
    EXPECT_EQ(font.IsControlCommand(kCmdTextPoint), 0);
    EXPECT_EQ(dwg->TextFont(), 0);
    EXPECT_DOUBLE_EQ(dwg->TextHeight(), 1.5);
}

// ---- The frame and the wrap edges -------------------------------------------------------------

TEST_F(KtCmdTextTest, TheFrameIsTheBoxMovedOutAlongItsDiagonals)
{
    KtDbText* text = AddText("Abc", 1, 1);
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    KtDbText& copy = *editor->WorkingCopy();
    KtGePoint3d box[4];
    copy.GetBoundingBox(box, nullptr);
    KtGeSize2d line;
    ASSERT_TRUE(copy.GetLineSize(0, line));
    // Each corner moves 0.75 of the line height along a 45 degree diagonal. Dividing by the root
    // of 2 gives the equal parts in x and y: for a line height of 1, about 0.53 each way.
    const double m = 0.75 * line.height / std::sqrt(2.0);
    std::vector<KtGePoint3d> frame, ring;
    ASSERT_TRUE(editor->CalcBoxes(frame, &ring, view.get()));
    ASSERT_EQ(frame.size(), 4u);
    // Corners top left, top right, bottom right, bottom left, each pushed
    // away from the box's middle.
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(frame[i].x, box[i].x + sx[i] * m, 1e-9) << i;
        EXPECT_NEAR(frame[i].y, box[i].y + sy[i] * m, 1e-9) << i;
    }
    EXPECT_EQ(ring.size(), 4u) << "without a wrap width the ring is the frame";
    // Inside, outside.
    const KtGePoint3d middle((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2, 0);
    // HitTest gives 4 for the inside and -1 for outside. The values 0 to 3 are left for the edges,
    // which can be hit only when a wrap width makes a band.
    EXPECT_EQ(editor->HitTest(middle, view.get()), 4);
    EXPECT_EQ(editor->HitTest(KtGePoint3d(box[1].x + 10, middle.y, 0), view.get()), -1);
}

TEST_F(KtCmdTextTest, AWrapWidthWidensTheFrameOnTheSideTheAlignmentLeavesFree)
{
    struct Case {
        int row; // Justification row: left, centre, right bottom
        double left, right; // how far each side moves out
    };
    // The wrap width is 7 more than the text needs, and the two sides of each row add up to that
    // 7. Left-aligned text grows to the right only, centred text by 3.5 on both sides,
    // right-aligned text to the left only.
    for (const Case& c : {Case{0, 0, 7}, Case{1, 3.5, 3.5}, Case{2, 7, 0}}) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(FreshDrawing());
        stack.reset();
        KtDbText* text = AddText("Abc", 0, 0);
        text->setAlignment(c.row);
        KtGePoint3d before[4];
        text->GetBoundingBox(before, nullptr);
        const double width = std::hypot(before[1].x - before[0].x, before[1].y - before[0].y);
        text->SetWrapWidth(width + 7);
        KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
        ASSERT_NE(editor, nullptr);
        KtGePoint3d box[4];
        editor->WorkingCopy()->GetBoundingBox(box, nullptr);
        KtGeSize2d line;
        editor->WorkingCopy()->GetLineSize(0, line);
        const double m = 0.75 * line.height / std::sqrt(2.0);
        std::vector<KtGePoint3d> frame, ring;
        ASSERT_TRUE(editor->CalcBoxes(frame, &ring, view.get()));
        const double boxWidth = box[1].x - box[0].x;
        const double extra = width + 7 - boxWidth;
        // The working copy's box may not be exactly as wide as the one measured before the wrap,
        // so the sides are scaled by the extra width really left over. With equal boxes the extra
        // is 7 and the share is 1.
        const double share = c.left + c.right > 0 ? extra / 7 : 0;
        EXPECT_NEAR(frame[0].x, box[0].x - c.left * share - m, 1e-9);
        EXPECT_NEAR(frame[1].x, box[1].x + c.right * share + m, 1e-9);
        // Four points of the outer frame and four of the inner loop; what lies between the two is
        // the band that can be dragged.
        ASSERT_EQ(ring.size(), 8u) << "a wrap width gives the inner loop";
        // The band between the loops is an edge; the middle is inside.
        const double midY = (frame[0].y + frame[3].y) / 2;
        EXPECT_EQ(editor->HitTest(KtGePoint3d(frame[1].x - 0.01, midY, 0), view.get()), 1) << "the right edge";
        EXPECT_EQ(editor->HitTest(KtGePoint3d(frame[0].x + 0.01, midY, 0), view.get()), 3) << "the left edge";
        EXPECT_EQ(editor->HitTest(KtGePoint3d((frame[0].x + frame[1].x) / 2, midY, 0), view.get()), 4);
        stack.reset();
    }
}

TEST_F(KtCmdTextTest, WrapWidthsThatAreNoWidthGiveTheFrameWithoutARing)
{
    for (double w : {std::nan(""), 0.0, -5.0, 1e300}) {
        SCOPED_TRACE(w);
        ASSERT_TRUE(FreshDrawing());
        stack.reset();
        KtDbText* text = AddText("Abc");
        text->SetWrapWidth(w);
        KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
        ASSERT_NE(editor, nullptr);
        std::vector<KtGePoint3d> frame, ring;
        // Either result is accepted, as long as it is whole: a refusal must leave the frame empty
        // and hit nothing, and a success must give finite points only. This keeps NaN or infinity
        // from getting into the drawing of the frame.
        if (!editor->CalcBoxes(frame, &ring, view.get())) {
            EXPECT_TRUE(frame.empty()) << "no frame is given half made";
            EXPECT_EQ(editor->HitTest(KtGePoint3d(0, 0, 0), view.get()), -1);
        } else {
            for (const KtGePoint3d& p : ring)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // Written as not greater than zero so that NaN is caught too, since any comparison
            // with NaN is false. The width 1e300 is finite and positive, passes this condition by
            // and is held to finite points only.
            if (!(w > 0) || !std::isfinite(w)) {
                EXPECT_EQ(ring.size(), 4u);
            }
        }
        Char(*editor, kEscape);
        EXPECT_FALSE(Active(editor));
        stack.reset();
    }
}

TEST_F(KtCmdTextTest, AWrapEdgeCannotCrossTheOppositeEdge)
{
    struct Case {
        int edge;
        double d, w, h, expected;
    };
    const double nan = std::nan("");
    // Each row is edge, drag, width, height and the drag allowed. Edges 0 and 2 are held by the
    // height, 1 and 3 by the width, and 0.0001 always remains between the edges: pulling edge 1 in
    // by 5 on a width of 2 gives 0.0001 - 2 = -1.9999. Outward drags pass unchanged. NaN and an
    // edge number of 4 give no drag at all.
    const Case cases[] = {
        {0, -5, 2, 1, 0.0001 - 1},   {0, 0.5, 2, 1, 0.5},   {1, -5, 2, 1, 0.0001 - 2}, {1, 3, 2, 1, 3},
        {2, 3, 2, 1, 1 - 0.0001},    {2, -3, 2, 1, -3},     {3, 5, 2, 1, 2 - 0.0001},  {3, -1, 2, 1, -1},
        {1, nan, 2, 1, 0},           {1, -1e300, 2, 1, 0.0001 - 2}, {4, 1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " d " << c.d);
        EXPECT_NEAR(KtCmd_EditTextInplace::ClampEdgeDrag(c.edge, c.d, c.w, c.h), c.expected, 1e-12);
    }
}

// Dragging the right wrap edge of a right-aligned text keeps its left edge:
// the insertion point moves with the dragged edge.
TEST_F(KtCmdTextTest, DraggingTheRightEdgeOfARightAlignedTextMovesItsInsertionPoint)
{
    KtDbText* text = AddText("Abc", 10, 0);
    text->setAlignment(2);
    text->SetWrapWidth(6);
    KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, text->GetUID());
    ASSERT_NE(editor, nullptr);
    std::vector<KtGePoint3d> frame;
    ASSERT_TRUE(editor->CalcBoxes(frame, nullptr, view.get()));
    const double leftBefore = frame[0].x;
    const double x0 = editor->WorkingCopy()->position().x;
    const double midY = (frame[1].y + frame[2].y) / 2;
    // The press is 0.01 inside the frame's right edge and so within the band. It has to land
    // there, or the button would place the caret and start no drag.
    KtEvent down = Click(frame[1].x - 0.01, midY);
    editor->LBDown(&down);
    ASSERT_EQ(editor->DraggedEdge(), 1);
    KtEvent up = Click(frame[1].x - 0.01 + 2, midY);
    editor->LBUp(&up);
    EXPECT_EQ(editor->DraggedEdge(), -1);
    // The release is 2 further right, so the width goes from 6 to 8. The text hangs from its right
    // side, and the insertion point has to go along by the same 2 for the left edge to stay.
    EXPECT_NEAR(editor->WorkingCopy()->WrapWidth(), 8, 1e-9);
    EXPECT_NEAR(editor->WorkingCopy()->position().x, x0 + 2, 1e-9);
    ASSERT_TRUE(editor->CalcBoxes(frame, nullptr, view.get()));
    EXPECT_NEAR(frame[0].x, leftBefore, 1e-9) << "the left edge stays";
    // A drag far past the left edge keeps 0.0001 of width.
    ASSERT_TRUE(editor->CalcBoxes(frame, nullptr, view.get()));
    // The frame was computed anew because the right edge has moved. This pull of nearly 100 to the
    // left is far more than the width of 8, so the clamp decides the result.
    KtEvent down2 = Click(frame[1].x - 0.01, midY);
    editor->LBDown(&down2);
    KtEvent up2 = Click(frame[1].x - 100, midY);
    editor->LBUp(&up2);
    EXPECT_NEAR(editor->WorkingCopy()->WrapWidth(), 0.0001, 1e-9);
}

// ---- The text commands ------------------------------------------------------------------------

TEST_F(KtCmdTextTest, PlusThenMinusLeavesTheTextAngleAndTheCompassTurnsTheOtherWay)
{
    dwg->SetPlusMinusAngle(KtGeAngle(kPi / 12));
    KtCmd_TextPoint* cmd = StartTextPoint();
    for (int compass : {0, 1}) {
        SCOPED_TRACE(compass);
        dwg->SetUnitAnglesCompass(compass);
        dwg->SetTextAngle(KtGeAngle(kPi / 6));
        Char(*cmd, '+');
        // From 30 degrees the 15 degree step gives 45, or 15 when angles are counted as on a
        // compass. The minus must undo exactly that in both modes.
        EXPECT_NEAR(double(dwg->TextAngle()), kPi / 6 + (compass ? -1 : 1) * kPi / 12, 1e-12);
        Char(*cmd, '-');
        EXPECT_NEAR(double(dwg->TextAngle()), kPi / 6, 1e-12);
    }
}

TEST_F(KtCmdTextTest, CtrlAtTheFirstClickTurnsTheTextAlongTwoPoints)
{
    KtCmd_TextPoint* cmd = StartTextPoint();
    th.sent.clear();
    KtEvent down = Click(1, 1);
    // Ctrl is set on the press and on the release alike, both at the same pixel, so the pair is a
    // click and not a drag.
    down.SetMouse(10, 10, kEvtKeyCtrl);
    cmd->LBDown(&down);
    KtEvent up = Click(1, 1);
    up.SetMouse(10, 10, kEvtKeyCtrl);
    cmd->LBUp(&up);
    EXPECT_TRUE(th.sent.empty()) << "waits for the second point";
    LeftClick(*cmd, 1, 1);
    EXPECT_TRUE(th.sent.empty()) << "a second point on the first is dropped";
    LeftClick(*cmd, 4, 4);
    ASSERT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    // From (1, 1) to (4, 4) the text runs 3 across and 3 up, which is 45 degrees. A second point
    // on the first would give no direction, which is why the command dropped it and went on
    // waiting. The text itself stands at the first point.
    EXPECT_NEAR(double(text->rotation()), kPi / 4, 1e-12);
    EXPECT_DOUBLE_EQ(text->position().x, 1);
    EXPECT_DOUBLE_EQ(text->position().y, 1);
}

// An editor that does not start leaves no empty text behind and no undo
// step: the command takes the text away again and waits for the next.
TEST_F(KtCmdTextTest, ANewTextWhoseEditorDoesNotStartIsTakenAway)
{
    th.refuse = true;
    KtCmd_TextPoint* point = StartTextPoint();
    th.sent.clear();
    LeftClick(*point, 1, 1);
    // The command was sent, so a text had to exist for its UID to be passed along. The refusal
    // comes afterwards, and the placing has to be taken back together with its undo step.
    EXPECT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    EXPECT_TRUE(Texts().empty()) << "point text";
    EXPECT_EQ(point->NewText(), nullptr);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_TRUE(Active(point));

    // The new stack drops the point command, so its pointer is not used again. The rectangle
    // command goes through the same refusal with two clicks.
    stack = std::make_unique<KtCmdStack>();
    auto* rectangle = new KtCmd_TextRectangle;
    ASSERT_TRUE(stack->Create(kCmdTextRectangle, kCmdTextRectangle, rectangle, 1, 0, 0));
    th.sent.clear();
    LeftClick(*rectangle, 0, 0);
    LeftClick(*rectangle, 6, 4);
    EXPECT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    EXPECT_TRUE(Texts().empty()) << "rectangle text";
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    th.refuse = false;
}

TEST_F(KtCmdTextTest, ANewTextCarriesTheDefaultsFormatWithNoCharacters)
{
    dwg->SetTextHeight(2.5);
    dwg->SetTextStyle(F::kItalic);
    dwg->SetTextBorder(1);
    KtCmd_TextPoint* cmd = StartTextPoint();
    LeftClick(*cmd, 0, 0);
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textString(), "");
    // One run without characters is kept on purpose: it holds the height and style that the first
    // typed character takes over. With no run at all the defaults would be lost.
    ASSERT_EQ(text->fragments().GetSize(), 1);
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 2.5);
    EXPECT_TRUE(text->fragments()[0].Flags() & F::kItalic);
    EXPECT_TRUE(text->Flags() & KtDbText::kFlagBorder);
}

TEST_F(KtCmdTextTest, RectangleCornersDoNotDependOnTheDragDirection)
{
    KtGePoint3d a[4], b[4];
    ASSERT_TRUE(KtCmd_TextRectangle::BoxCorners(KtGePoint3d(5, 4, 0), KtGePoint3d(1, 2, 0), a));
    ASSERT_TRUE(KtCmd_TextRectangle::BoxCorners(KtGePoint3d(1, 2, 0), KtGePoint3d(5, 4, 0), b));
    // The corners come from the smaller and larger coordinates, so both click orders give lower
    // left, lower right, upper right, upper left. The points (1, 2) and (1, 9) share their x and
    // leave no width, which is refused.
    const double expected[4][2] = {{1, 2}, {5, 2}, {5, 4}, {1, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(a[i].x, expected[i][0]);
        EXPECT_DOUBLE_EQ(a[i].y, expected[i][1]);
        EXPECT_DOUBLE_EQ(b[i].x, expected[i][0]);
        EXPECT_DOUBLE_EQ(b[i].y, expected[i][1]);
    }
    EXPECT_FALSE(KtCmd_TextRectangle::BoxCorners(KtGePoint3d(1, 2, 0), KtGePoint3d(1, 9, 0), a)) << "no width";
    // The Justification rows' anchors.
    const double anchors[9][2] = {{1, 2}, {3, 2}, {5, 2}, {1, 3}, {3, 3}, {5, 3}, {1, 4}, {3, 4}, {5, 4}};
    for (int row = 0; row < 9; ++row) {
        const KtGePoint3d p = KtCmd_TextRectangle::Anchor(row, b);
        EXPECT_DOUBLE_EQ(p.x, anchors[row][0]) << row;
        EXPECT_DOUBLE_EQ(p.y, anchors[row][1]) << row;
    }
}

TEST_F(KtCmdTextTest, AThreePointRectangleRunsFromTheFirstPointTowardsTheSecondOnEitherSide)
{
    KtGePoint3d c[4];
    ASSERT_TRUE(KtCmd_TextRectangle::RotatedCorners(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0),
        KtGePoint3d(2, 3, 0), c));
    // Only the third point's distance from the baseline counts. Its x of 2 lies between the first
    // two points and leaves the width of 4 alone, while its y of 3 becomes the height.
    EXPECT_DOUBLE_EQ(c[0].x, 0);
    EXPECT_DOUBLE_EQ(c[1].x, 4);
    EXPECT_DOUBLE_EQ(c[2].y, 3);
    EXPECT_DOUBLE_EQ(c[3].y, 3);
    // Right of the baseline: reordered, still counter-clockwise and along it.
    ASSERT_TRUE(KtCmd_TextRectangle::RotatedCorners(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0),
        KtGePoint3d(2, -3, 0), c));
    EXPECT_DOUBLE_EQ(c[0].y, -3);
    EXPECT_DOUBLE_EQ(c[0].x, 0);
    EXPECT_DOUBLE_EQ(c[1].x, 4);
    EXPECT_DOUBLE_EQ(c[3].y, 0);
    // The cross product of the first side and the diagonal is 4 * 3 - 0 * 4 = 12. A positive value
    // means counter-clockwise; had the corners only been mirrored, it would be negative.
    EXPECT_GT((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x), 0);
    EXPECT_FALSE(KtCmd_TextRectangle::RotatedCorners(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0),
        KtGePoint3d(9, 0, 0), c)) << "a third point on the line";
}

// With Ctrl at the second corner the rectangle takes a third point; one on
// the line through the first two is dropped and the command waits for
// another, which gives the rectangle on its side of the baseline.
TEST_F(KtCmdTextTest, AThirdRectanglePointOnTheBaselineIsDroppedAndTheCommandWaits)
{
    stack = std::make_unique<KtCmdStack>();
    auto* cmd = new KtCmd_TextRectangle;
    ASSERT_TRUE(stack->Create(kCmdTextRectangle, kCmdTextRectangle, cmd, 1, 0, 0));
    th.sent.clear();
    LeftClick(*cmd, 0, 0);
    KtEvent second = Click(4, 0);
    // Without Ctrl the second click would finish the rectangle at once. The two corners lie on one
    // horizontal line, which is no box in the plain way but serves as the baseline of the
    // three-point form.
    second.SetMouse(10, 10, kEvtKeyCtrl);
    cmd->LBUp(&second);
    EXPECT_TRUE(th.sent.empty()) << "Ctrl at the second corner asks for a third point";
    LeftClick(*cmd, 8, 0);
    EXPECT_TRUE(th.sent.empty()) << "a third point on the baseline gives no rectangle";
    EXPECT_EQ(cmd->NewText(), nullptr);
    LeftClick(*cmd, 2, 3);
    ASSERT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->position().x, 0);
    EXPECT_DOUBLE_EQ(text->position().y, 0);
    EXPECT_NEAR(double(text->rotation()), 0.0, 1e-12);
    // The baseline from (0, 0) to (4, 0) gives the wrap width and the third point's distance of 3
    // the wrap height. The dropped point at (8, 0) must leave no trace in either.
    EXPECT_DOUBLE_EQ(text->WrapWidth(), 4);
    EXPECT_DOUBLE_EQ(text->WrapHeight(), 3);
}

// TextIsFormula marks a committed new text as a formula only when the text
// was placed at a point; the editor hands a new text no formula flag.
TEST_F(KtCmdTextTest, ANewTextGetsTheFormulaFlagOnlyFromPointText)
{
    dwg->SetTextIsFormula(1);
    KtCmd_TextPoint* point = StartTextPoint();
    KtCmd_EditTextInplace* editor = PlaceAt(*point, 0, 0);
    ASSERT_NE(editor, nullptr);
    Type(*editor, "ab");
    Char(*editor, kReturn, true);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0]->IsFormula()) << "point text";
    // Removed without an undo step, so the second half starts from a drawing without texts and can
    // count on finding exactly one.
    Texts()[0]->Delete(KtDbEntity::kAddNoUndo);
    ASSERT_TRUE(Texts().empty());

    // The point command and its editor end with the old stack, so the editor pointer is void until
    // it is assigned again below.
    stack = std::make_unique<KtCmdStack>();
    auto* rectangle = new KtCmd_TextRectangle;
    ASSERT_TRUE(stack->Create(kCmdTextRectangle, kCmdTextRectangle, rectangle, 1, 0, 0));
    th.sent.clear();
    LeftClick(*rectangle, 0, 0);
    LeftClick(*rectangle, 6, 4);
    ASSERT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    KtDbText* placed = rectangle->NewText();
    ASSERT_NE(placed, nullptr);
    editor = StartEditor(kCmdEditTextInplace2, placed->GetUID());
    ASSERT_NE(editor, nullptr);
    Type(*editor, "ab");
    Char(*editor, kReturn, true);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->textString(), "ab");
    EXPECT_FALSE(Texts()[0]->IsFormula()) << "rectangle text";
}

// A formula text shows its source while edited: the working copy has no
// formula flag; committed, the text is a formula still, whether the editor
// was given the text or found it selected.
TEST_F(KtCmdTextTest, AFormulaTextIsEditedAsItsSourceAndStaysAFormula)
{
    // The drawing's selection sets, as the programs make them.
    const KtDwgSelectionFactory before = KtDwgSetSelectionFactory(&KtSetsMake);
    // The sets are made while the factory is in place, and the earlier factory can go back right
    // away. They are needed for the second round, in which the editor is given no UID and has to
    // look for the selected text.
    dwg->InitSelection();
    KtDwgSetSelectionFactory(before);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "the selected text" : "the text given");
        KtDbText* text = AddText("Area");
        text->SetFlags(text->Flags() | KtDbText::kFlagFormula);
        const std::uint32_t uid = text->GetUID();
        if (selected) {
            KtSets* sets = KtDwgGetSets(dwg.get());
            ASSERT_NE(sets, nullptr);
            sets->UserClear(true, false);
            ASSERT_TRUE(sets->UserAdd(text, true));
        }
        stack.reset();
        KtCmd_EditTextInplace* editor = StartEditor(kCmdEditTextInplace, selected ? 0 : uid);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->WorkingCopy(), nullptr);
        EXPECT_FALSE(editor->WorkingCopy()->IsFormula()) << "the source is edited";
        Key(*editor, kVkEnd);
        Type(*editor, "s");
        Char(*editor, kReturn, true);
        EXPECT_FALSE(Active(editor));
        // Looked up by UID and not through the earlier pointer, so the check holds for whatever
        // entity the commit leaves under that number.
        auto* committed = dynamic_cast<KtDbText*>(dwg->EntityHost()->FindEntityByUID(uid));
        ASSERT_NE(committed, nullptr);
        EXPECT_EQ(committed->textString(), "Areas");
        EXPECT_TRUE(committed->IsFormula());
        // The text goes without an undo step so that the second round has only its own text to
        // select and edit.
        committed->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtCmdTextTest, ARectangleTextIsAnchoredByTheAlignmentWithTheRectanglesWrap)
{
    dwg->SetTextAlign(4);
    stack = std::make_unique<KtCmdStack>();
    auto* cmd = new KtCmd_TextRectangle;
    ASSERT_TRUE(stack->Create(kCmdTextRectangle, kCmdTextRectangle, cmd, 1, 0, 0));
    th.sent.clear();
    LeftClick(*cmd, 6, 5);
    LeftClick(*cmd, 2, 1);
    ASSERT_EQ(th.sent, std::vector<int>{kCmdEditTextInplace2});
    KtDbText* text = cmd->NewText();
    ASSERT_NE(text, nullptr);
    // Alignment 4 is the middle of the box. The clicks at (6, 5) and (2, 1) run from upper right
    // to lower left and still give 2..6 by 1..5, whose middle is (4, 3) and whose sides are both
    // 4.
    EXPECT_DOUBLE_EQ(text->position().x, 4);
    EXPECT_DOUBLE_EQ(text->position().y, 3);
    EXPECT_DOUBLE_EQ(text->WrapWidth(), 4);
    EXPECT_DOUBLE_EQ(text->WrapHeight(), 4);
}

} // namespace
