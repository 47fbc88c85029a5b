// The message box of the dialogs: texts composed by id form, delivered by
// kind (box, icon, macro echo, editor line), long and hostile texts, the
// text-input call and the save question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/CAD_Text.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/Kt2TestsStringIds.h"

namespace {

// The application's editor line, recorded.
class EditorLineApp : public KtTestApp {
public:
    using KtTestApp::KtTestApp;
    // Code and text go into one string, so a row can check both at once: flags 0x1600 arrive as
    // code 0x0600, recorded as "1536:hi".
    void DgeRequest(const std::string& text, int code) override { line.push_back(std::to_string(code) + ":" + text); }
    void SetMessageBoxUp(bool up) override { boxUp.push_back(up); }
    std::vector<std::string> line;
    std::vector<bool> boxUp;
};

// The text-input dialog, answered as the test says.
class InputUi : public PfTestUi {
public:
    // The request is stored before the typed text goes in, so asked holds what CAD_MsgInput sent.
    // The typed text is handed back whatever the button, which leaves it to CAD_MsgInput to ignore
    // it on Cancel.
    int InputText(PfInputRequest& request) override
    {
        asked.push_back(request);
        request.text = typed;
        return button;
    }
    std::vector<PfInputRequest> asked;
    std::string typed;
    int button = 1;
};

class CAD_MsgBoxTest : public ::testing::Test {
protected:
    // The folder must exist first because the application is built on a path inside it. The
    // context is a plain pointer to m_app, so the fixture keeps ownership.
    void SetUp() override
    {
        m_folder = std::make_unique<PfTestFolder>("msgbox");
        m_app = std::make_unique<EditorLineApp>(m_folder->String() + "/Halvern");
        KtSetAppContext(m_app.get());
    }
    // Runs before the fixture's members are destroyed, so the global context no longer points at
    // m_app when it goes.
    void TearDown() override { KtSetAppContext(nullptr); }
    static std::string Text(unsigned id)
    {
        char buffer[512];
        CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
        return buffer;
    }

    std::unique_ptr<PfTestFolder> m_folder;
    std::unique_ptr<EditorLineApp> m_app;
};

// Bit 0x8000 asks for a box and 0x1000 for the macro echo; the digit 8 in 0x0800 is the error
// kind, and the last digit 0 gives a lone OK button.
constexpr unsigned kErrorBoxEchoed = 0x9820;
constexpr int kInvalidProcedureResult = 8564;

TEST_F(CAD_MsgBoxTest, AnErrorBoxIsAStopBoxEchoedToTheMacroOutput)
{
    PfTestUi ui;
    ui.answer = PfMessageAnswer::Ok;
    EXPECT_EQ(CAD_MsgBox(PfTestWindow(), 61, kErrorBoxEchoed, kInvalidProcedureResult), 1);
    const std::string text = "Invalid dialog box procedure return code.";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, text);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Error);
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::Ok);
    EXPECT_EQ(ui.boxes[0].parent, PfTestWindow());
    EXPECT_EQ(ui.boxes[0].caption, "Verdigo Test");
    EXPECT_EQ(ui.macro, "[Error] " + text + "\n");
    // The application is told exactly twice, once as the box goes up and once after it has closed.
    EXPECT_EQ(m_app->boxUp, (std::vector<bool>{true, false}));
}

TEST_F(CAD_MsgBoxTest, KindsDeliverToTheirPlaces)
{
    struct Row {
        const char* name;
        unsigned flags;
        bool box;
        PfMessageKind icon;
        std::string macro;
        std::vector<std::string> line;
    };
    // Kind and delivery bits work together. 0x9610 is 0x8000 (box) + 0x1000 (macro) + kind 6, so
    // it gives a box and an echo but no editor line; 0x1600 lacks the box bit, and the same
    // warning goes to the line instead. Information reaches the line even beside a box. Print and
    // debug ignore the box bit and carry no prefix, and debug adds a newline. Clear drops the text
    // "hi" altogether.
    const std::vector<Row> rows = {
        {"print never boxes", 0x8300, false, PfMessageKind::None, "hi", {}},
        {"debug never boxes", 0x9400, false, PfMessageKind::None, "hi\n", {}},
        {"a question has the exclamation mark", 0x8701, true, PfMessageKind::Warning, "", {}},
        {"a warning box", 0x9610, true, PfMessageKind::Warning, "[Warning] hi\n", {}},
        {"a warning without box goes to the editor line", 0x1600, false, PfMessageKind::None, "[Warning] hi\n",
            {"1536:hi"}},
        {"info also goes to the editor line", 0x8500, true, PfMessageKind::None, "", {"1280:hi"}},
        {"clear empties the editor line", 0x9100, false, PfMessageKind::None, "[Clear] \n", {"256:"}},
        {"fatal", 0x8900, true, PfMessageKind::Error, "", {}},
        {"plain", 0x8000, true, PfMessageKind::None, "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row starts with empty boxes and macro output. The application is
        // shared by the rows, so its line has to be cleared by hand.
        PfTestUi ui;
        m_app->line.clear();
        CAD_MsgBox(nullptr, 0, row.flags, kMsgIdLiteral, "hi");
        EXPECT_EQ(ui.boxes.size(), row.box ? 1u : 0u);
        if (row.box && !ui.boxes.empty()) {
            EXPECT_EQ(ui.boxes[0].kind, row.icon);
        }
        EXPECT_EQ(ui.macro, row.macro);
        EXPECT_EQ(m_app->line, row.line);
    }
}

TEST_F(CAD_MsgBoxTest, TheAnswerIsTheButtonAndTheBeepComesFirst)
{
    PfTestUi ui;
    ui.answer = PfMessageAnswer::No;
    // 0xA703 is a question (0x0700) with box (0x8000), sound (0x2000) and button set 3,
    // Yes/No/Cancel. The answer No comes back as 7.
    EXPECT_EQ(CAD_MsgBox(nullptr, 0, 0xA703, kMsgIdLiteral, "Save?"), 7);
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNoCancel);
    EXPECT_EQ(ui.sounds, (std::vector<std::string>{"WarningBeep"}));
    // The recorder would still answer No, so the 1 shows that nobody was asked.
    EXPECT_EQ(CAD_MsgBox(nullptr, 0, 0x0500, kMsgIdLiteral, "no box"), 1) << "without a box the answer is 1";
}

TEST_F(CAD_MsgBoxTest, TextsAreComposedByTheirIdForm)
{
    PfTestUi ui;
    CAD_MsgBox(nullptr, 0, 0x8000, kMsgIdFormat, "%d beds of %s", 3, "roses");
    CAD_MsgBox(nullptr, 0, 0x8000, kMsgIdLiteral, "100% sure %s %n");
    // A %n would write through its argument, here the plain number 1, so formatting this text
    // would store to a wild address.
    CAD_MsgBox(nullptr, 0, 0x8000, int(kTestIdsBrokenFormat), 1);
    CAD_MsgBox(nullptr, 0, 0x8000, 8568, "Count", 0, 1, 4);
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[0].text, "3 beds of roses");
    EXPECT_EQ(ui.boxes[1].text, "100% sure %s %n") << "a literal text is never a format";
    EXPECT_EQ(ui.boxes[2].text, "Broken %n format") << "a table text with %n is shown, not formatted";
    EXPECT_EQ(ui.boxes[3].text, "Value for 'Count' of '0' must be between '1' and '4'!");
}

TEST_F(CAD_MsgBoxTest, LongTextsGrowAndAreCutAtTheBoxLimit)
{
    PfTestUi ui;
    const std::string big(40000, 'x');
    CAD_MsgBox(nullptr, 0, 0x8000, kMsgIdLiteral, big.c_str());
    CAD_MsgBox(nullptr, 0, 0x8000, kMsgIdFormat, "<%s>", std::string(5000, 'y').c_str());
    ASSERT_EQ(ui.boxes.size(), 2u);
    // The 40000 characters are cut to 32767, while the formatted text of 5002 characters below
    // passes whole.
    EXPECT_EQ(ui.boxes[0].text, std::string(32767, 'x'));
    EXPECT_EQ(ui.boxes[1].text, "<" + std::string(5000, 'y') + ">") << "no fixed buffer cuts a formatted text";
    const std::string umlauts = [] {
        std::string s;
        for (int i = 0; i < 40000; ++i)
            s += "\xC3\xA4";
        return s;
    }();
    CAD_MsgBox(nullptr, 0, 0x8000, kMsgIdLiteral, umlauts.c_str());
    // Each character takes two bytes, so 32767 characters are 65534 bytes. A cut at 32767 bytes
    // would be odd and split a character.
    EXPECT_EQ(ui.boxes[2].text.size(), 2u * 32767) << "characters, not bytes";
}

TEST_F(CAD_MsgBoxTest, AMissingTextShowsMessage9217)
{
    PfTestUi ui;
    ui.answer = PfMessageAnswer::Cancel;
    // The flags ask for a lone OK button and a parent is given, yet the replacement box has OK and
    // Cancel and no owner. Its answer, 2 for Cancel, is what the caller gets.
    EXPECT_EQ(CAD_MsgBox(PfTestWindow(), 0, 0x9820, 59999), 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't load error string resource (59999).");
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::OkCancel);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Error);
    EXPECT_TRUE(ui.boxes[0].ownerless);
}

TEST_F(CAD_MsgBoxTest, TextInputAsksAndCopiesTheAnswerByButton)
{
    InputUi ui;
    char text[6] = "old";
    ui.typed = "\xC3\xA4\xC3\xA4\xC3\xA4";
    // The size 6 includes the terminator, so the dialog is told 5 characters. The three typed
    // characters meet that limit but need 6 bytes, so the copy must still cut by bytes.
    EXPECT_EQ(CAD_MsgInput(PfTestWindow(), "Title", kMsgInputNoEditor | kMsgInputInCommand, "Prompt", text, 6), 1);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].title, "Title");
    EXPECT_EQ(ui.asked[0].prompt, "Prompt");
    EXPECT_FALSE(ui.asked[0].editorButton);
    EXPECT_TRUE(ui.asked[0].insideCommand);
    EXPECT_EQ(ui.asked[0].maxChars, 5);
    EXPECT_STREQ(text, "\xC3\xA4\xC3\xA4") << "five bytes hold two whole characters";
    EXPECT_EQ(ui.focusRestores, 1);

    ui.button = 2;
    // The dialog hands back "new" along with button 2, and the buffer must keep its earlier
    // content.
    ui.typed = "new";
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", 0, "P", text, 6), 2);
    EXPECT_STREQ(text, "\xC3\xA4\xC3\xA4") << "Cancel leaves the text";
    EXPECT_TRUE(ui.asked[1].editorButton);

    ui.button = kMsgInputEditorId;
    // No editor is installed here, so the button ends in a message and 3. The typed text is copied
    // all the same, so the user's input is not lost.
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", 0, "P", text, 6), 3) << "the editor is not built yet";
    EXPECT_STREQ(text, "new");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Text Editor' command because it is not built yet");
    // With this flag the caller gets the button's own id back and can open an editor itself.
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", kMsgInputEditorOff, "P", text, 6), kMsgInputEditorId);
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", 0, "P", nullptr, 6), 3);
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", 0, "P", text, 0), 3);
}

// The plain text editor as the programs install it: it appends to the text.
int AppendingEditor(PfWindow*, char* text, int size)
{
    // Appending rather than replacing shows that the typed text is already in the caller's buffer
    // when the editor starts. "moss!" needs 6 of the 8 bytes.
    CAD_StrCat(text, "!", static_cast<size_t>(size));
    return 1;
}

TEST_F(CAD_MsgBoxTest, TheEditorButtonOpensThePlainTextEditorWithTheTypedText)
{
    InputUi ui;
    char text[8] = "";
    ui.button = kMsgInputEditorId;
    ui.typed = "moss";
    KtSetPlainTextEditor(&AppendingEditor);
    const int result = CAD_MsgInput(nullptr, "T", 0, "P", text, sizeof text);
    // The editor is a global setting; left in place it would change the tests that expect the "not
    // built yet" message.
    KtSetPlainTextEditor(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(text, "moss!");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CAD_MsgBoxTest, TheSaveQuestionNamesTheFileOrUntitled)
{
    PfTestUi ui;
    ui.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(CAD_MsgAskSaveChanges(PfTestWindow(), "garden.vdn"), 6);
    // An empty name, not a null one, selects "Untitled".
    EXPECT_EQ(CAD_MsgAskSaveChanges(nullptr, ""), 6);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "garden.vdn has been changed. Save file before closing?");
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNoCancel);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Warning);
    EXPECT_EQ(ui.boxes[1].text, "Untitled has been changed. Save file before closing?");
}

} // namespace
