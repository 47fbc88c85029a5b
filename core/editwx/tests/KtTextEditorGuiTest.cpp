// The text editor on the display, driven by real keys and clicks: typed text
// made bold by Ctrl+B and given a height in the height field comes back as
// one run; OK on an empty editor gives no runs; Ctrl+S is strikeout; Inplace
// Edit gives the runs and 155; Cancel gives none; a refused height keeps the
// old one; the plain editor gives its text back.
#include <gtest/gtest.h>

#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "core/editwx/KtEditWxInstall.h"
#include "core/editwx/KtTextEntryDlg.h"
#include "core/text/KtTextEditor.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/text/tests/KtFakeTextServices.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Text.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/xinput/PfXDialogFixture.h"

namespace {

using F = KtTextFragment;

// The fixture finds the window by this exact text. The request's title is just "Text Editor"; the
// editor adds the rest.
constexpr const char kTitle[] = "Text Editor -(Untitled)";

// The window bridge that records, answering text input with the texts given.
class TypingUi : public PfTestUi {
public:
    // The title is noted before the answer is chosen, so asked counts each request, even one that
    // finds no text left. Texts are used up from the front, one for each request, and 2 is
    // returned once they are gone.
    int InputText(PfInputRequest& request) override
    {
        asked.push_back(request.title);
        if (typed.empty())
            return 2;
        request.text = typed.front();
        typed.erase(typed.begin());
        return 1;
    }
    std::vector<std::string> typed;
    std::vector<std::string> asked;
};

// The toolkit ends after the last test, freeing the rich text control's
// file handlers with it.
const testing::Environment* const g_toolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_editwx_tests"));

// Gives each test a fresh application, folder, window bridge and harness frame. A test passes its
// steps to Edit, which opens the editor from the frame, plays the steps with real input and
// returns the editor's end code.
class KtTextEditorGuiTest : public testing::Test, public PfXDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("kt2_editwx_tests")) << "no display: run under xvfb-run -a";
        m_folder = std::make_unique<PfTestFolder>("editwx");
        // The application's path lies in this folder, so the folder is made first and, in
        // TearDown, removed last.
        m_app = std::make_unique<KtTestApp>(m_folder->String() + "/Halvern");
        KtSetAppContext(m_app.get());
        m_previousUi = PfSetUi(&m_ui);
        KtEditWxInstall();
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Text editor harness"));
        // New text takes its format from this run, and tests copy it for their own runs. The
        // expected height of 1.0 after a refused entry comes from here.
        m_default.SetHeight(1.0);
        m_default.SetColor(0);
    }
    void TearDown() override
    {
        // The frame closes before the editors, the bridge and the application it may use are taken
        // away. The earlier bridge returns before m_ui is destroyed with the fixture.
        CloseFrame();
        KtSetTextEditor(nullptr);
        KtSetPlainTextEditor(nullptr);
        PfSetUi(m_previousUi);
        KtSetAppContext(nullptr);
        m_app.reset();
        m_folder.reset();
    }

    // Runs the editor over runs with steps once it shows; its end code.
    int Edit(KtTextFragmentArray& runs, const std::function<void()>& steps)
    {
        // The request holds pointers to the runs and to m_default, so both must stay alive until
        // KtRunTextEditor returns.
        KtTextEditorRequest request;
        request.runs = &runs;
        request.title = "Text Editor";
        request.defaultRun = &m_default;
        request.tabWidth = 0.5;
        int result = -1;
        const bool shown = DriveDialog(
            kTitle,
            [&](PfXWindow) {
                // An ASSERT in the steps returns from their own lambda and no further, so
                // CloseIfOpen still runs after a failed step and the editor's call can end.
                steps();
                CloseIfOpen();
            },
            [&] { result = KtRunTextEditor(request); });
        EXPECT_TRUE(shown);
        // The editor writes the tab width back into the request. It is kept here because the
        // request ends with this method.
        m_tabWidthOut = request.tabWidth;
        return result;
    }
    // A step that failed leaves the editor open: it goes as on Cancel.
    void CloseIfOpen()
    {
        // Gives the window three seconds to go by itself, since closing after OK takes a moment.
        // Cancel is clicked just when it is still there.
        if (!input.WaitForWindowGone(kTitle, 3000))
            ClickCentreOf(kTeCancel);
    }
    // Opens the Format menu by its button and chooses its row-th row (from
    // 1) with the arrow keys, from a timer, which the menu's own loop serves.
    bool ChooseFormatRow(int row)
    {
        // Declared before the timer, so the timer is destroyed first and its handler can't run
        // with a variable that is gone.
        bool chosen = false;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            bool shown = false;
            for (PfXWindow w : input.TopLevels())
                shown = shown || input.IsPopup(w);
            // Ticks that come before the menu is up do nothing, and neither does one that comes
            // after the choice.
            if (!shown || chosen)
                return;
            // Set before the keys go out, so a tick that arrives while they are sent returns at
            // the check above and sends no second set.
            chosen = true;
            poll.Stop();
            // The open menu has no row marked, so the first Down marks row 1 and row 5 takes five.
            for (int i = 0; i < row; ++i)
                input.Key("Down");
            input.Key("Return");
        });
        // The timer must run before the click, because the menu's own loop may hold the click
        // until a row is chosen.
        poll.Start(50);
        ClickCentreOf(kTextEditorFormatMenu);
        return input.WaitFor([&] { return chosen; });
    }
    wxRichTextCtrl* Editor() { return dynamic_cast<wxRichTextCtrl*>(wxWindow::FindWindowById(kTextEditorEdit)); }
    // Waits until the editor holds text characters.
    bool WaitForText(const std::string& text)
    {
        // Looks the editor up again on each try, so it may be called before the control exists.
        return input.WaitFor([&] { return Editor() && std::string(Editor()->GetValue().utf8_str()) == text; });
    }
    void ClickOk() { ClickCentreOf(kTeOk); }

    std::unique_ptr<PfTestFolder> m_folder;
    std::unique_ptr<KtTestApp> m_app;
    TypingUi m_ui;
    double m_tabWidthOut = 0.0;
    PfUi* m_previousUi = nullptr;
    F m_default;
};

TEST_F(KtTextEditorGuiTest, TypedTextMadeBoldAtSixInchesIsOneBoldRun)
{
    KtTextFragmentArray runs;
    const int result = Edit(runs, [&] {
        ClickCentreOf(kTextEditorEdit);
        input.Type("Rose");
        // Ctrl+B must come after the whole word has arrived, as it is to act on text already
        // typed. Nothing is selected, and the word at the caret turns bold.
        ASSERT_TRUE(WaitForText("Rose"));
        input.Key("Ctrl+B");
        ASSERT_TRUE(input.WaitFor([&] {
            auto* bold = dynamic_cast<wxToggleButton*>(wxWindow::FindWindowById(kTeBold));
            return bold && bold->GetValue();
        }));
        TypeInto(kTextEditorHeight, "6\"");
        input.Key("Return");
        // The key is handled by the event loop, so the new size is polled for and not read at
        // once. The default height of 1.0 would show as 240 twips, or 12 points.
        ASSERT_TRUE(input.WaitFor([&] {
            wxRichTextAttr attr;
            return Editor()->GetStyle(0, attr) && attr.GetFontSize() == 72;
        })) << "6 inches at 240 twips an inch is 72 points";
        ClickOk();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(runs.GetSize(), 1);
    EXPECT_EQ(runs[0].TextString(), "Rose");
    // The mask leaves out the line end bit, so just the effects are compared.
    EXPECT_EQ(runs[0].Flags() & F::kEffects, F::kBold);
    EXPECT_DOUBLE_EQ(runs[0].Height(), 6.0);
}

TEST_F(KtTextEditorGuiTest, OkOnAnEmptyEditorGivesNoRuns)
{
    KtTextFragmentArray runs;
    EXPECT_EQ(Edit(runs, [&] { ClickOk(); }), 1);
    // Reading an empty buffer through the mapping gives one empty run; the editor's OK must turn
    // that into no runs at all.
    EXPECT_EQ(runs.GetSize(), 0);
}

TEST_F(KtTextEditorGuiTest, CtrlSIsStrikeoutOnTheSelection)
{
    KtTextFragmentArray runs;
    F plain(m_default);
    plain.SetText("moss");
    runs.Add(plain);
    const int result = Edit(runs, [&] {
        ClickCentreOf(kTextEditorEdit);
        // Selects the whole text first, so that strikeout covers "moss" and the result stays one
        // run.
        input.Key("Ctrl+A");
        input.Key("Ctrl+S");
        ASSERT_TRUE(input.WaitFor([&] {
            auto* strike = dynamic_cast<wxToggleButton*>(wxWindow::FindWindowById(kTeStrikeout));
            return strike && strike->GetValue();
        }));
        ClickOk();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(runs.GetSize(), 1);
    EXPECT_EQ(runs[0].TextString(), "moss");
    EXPECT_EQ(runs[0].Flags() & F::kEffects, F::kStrikeOut);
    // The recording bridge would list a file request here if Ctrl+S were taken as Save.
    EXPECT_TRUE(m_ui.files.empty()) << "Ctrl+S opens no save dialog";
}

TEST_F(KtTextEditorGuiTest, InplaceEditGivesTheRunsAndCancelGivesNone)
{
    KtTextFragmentArray runs;
    F x(m_default), y(m_default);
    x.SetText("x");
    x.SetFlags(F::kLineEnd);
    y.SetText("y");
    y.SetFlags(F::kItalic);
    runs.Add(x);
    runs.Add(y);
    EXPECT_EQ(Edit(runs, [&] { ClickCentreOf(kTeInplace); }), kTextEditorInplaceEdit);
    ASSERT_EQ(runs.GetSize(), 2);
    EXPECT_EQ(runs[0].TextString(), "x");
    // Compared without the mask, as the line end on "x" must come back along with the effects.
    EXPECT_EQ(runs[0].Flags(), F::kLineEnd);
    EXPECT_EQ(runs[1].TextString(), "y");
    EXPECT_EQ(runs[1].Flags(), F::kItalic);

    // Starts with the two runs the first edit gave back. Cancel returns 2 and leaves the array
    // empty, so a caller that wants its old text after Cancel has to keep a copy.
    EXPECT_EQ(Edit(runs, [&] { ClickCentreOf(kTeCancel); }), 2);
    EXPECT_EQ(runs.GetSize(), 0) << "the editor took the runs and Cancel gives none back";
}

TEST_F(KtTextEditorGuiTest, TheFormatMenuOpensUnderItsButtonAndItsBoldRowMakesTheWordBold)
{
    KtTextFragmentArray runs;
    const int result = Edit(runs, [&] {
        ClickCentreOf(kTextEditorEdit);
        input.Type("Rose");
        ASSERT_TRUE(WaitForText("Rose"));
        // The first row of the menu is Bold, so changing the order of the rows breaks this test.
        ASSERT_TRUE(ChooseFormatRow(1)) << "the menu shows";
        ASSERT_TRUE(input.WaitFor([&] {
            auto* bold = dynamic_cast<wxToggleButton*>(wxWindow::FindWindowById(kTeBold));
            return bold && bold->GetValue();
        }));
        ClickOk();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(runs.GetSize(), 1);
    EXPECT_EQ(runs[0].TextString(), "Rose");
    EXPECT_EQ(runs[0].Flags() & F::kEffects, F::kBold);
}

TEST_F(KtTextEditorGuiTest, TextInTheSheetsColourIsOfferedTheInverseFirst)
{
    // The fake colours: colour c is the grey c, c, c and the nearest colour
    // of a grey is its level, so on the white sheet colour 255 is hidden.
    KtFakeTextServices services;
    KtTextFragmentArray runs;
    F hidden(m_default), seen(m_default);
    hidden.SetText("white");
    hidden.SetColor(255);
    seen.SetText("grey");
    seen.SetColor(90);
    runs.Add(hidden);
    runs.Add(seen);
    // The check is called directly and no editor opens; it needs just the runs and the bridge's
    // answer.
    KtTextEditorRequest request;
    request.runs = &runs;
    m_ui.answer = PfMessageAnswer::No;
    KtTextEntryDlgCheckBackground(request);
    EXPECT_EQ(runs[0].Color(), 255) << "No keeps the colour";
    m_ui.answer = PfMessageAnswer::Yes;
    KtTextEntryDlgCheckBackground(request);
    // Yes swaps the hidden colour for its inverse, 255 - 255 = 0, and leaves 90 alone, since that
    // was visible.
    EXPECT_EQ(runs[0].Color(), 0);
    EXPECT_EQ(runs[1].Color(), 90);
    // One question for each of the two calls, although the first was answered with No.
    ASSERT_EQ(m_ui.boxes.size(), 2u);
    // rfind with position 0 looks at the start alone, so a result of 0 means that the text begins
    // with these words.
    EXPECT_EQ(m_ui.boxes[1].text.rfind("The color of some text matches the background.", 0), 0u);
    KtTextEntryDlgCheckBackground(request);
    EXPECT_EQ(m_ui.boxes.size(), 2u) << "nothing hidden, nothing asked";
}

TEST_F(KtTextEditorGuiTest, TabWidthsThatAreNoLengthsAreRefusedAndAGoodOneComesBackOnOk)
{
    // Answers for four rounds in this order: three that are refused and one that is taken.
    m_ui.typed = {"abc", "0", "-1", "2"};
    KtTextFragmentArray runs;
    const int result = Edit(runs, [&] {
        // Counts from 1 so that round equals the number of requests expected so far. Waiting for
        // that number keeps the next menu from opening before the last answer was used.
        for (int round = 1; round <= 4; ++round) {
            ASSERT_TRUE(ChooseFormatRow(5)) << "the menu shows, round " << round;
            ASSERT_TRUE(input.WaitFor([&] { return m_ui.asked.size() == size_t(round); })) << round;
        }
        ClickOk();
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(m_ui.asked.size(), 4u);
    EXPECT_EQ(m_ui.asked[0], "Distance Input");
    // Each refusal shows one box, in the order of the typed texts; the fourth answer shows none.
    ASSERT_EQ(m_ui.boxes.size(), 3u);
    EXPECT_EQ(m_ui.boxes[0].text, "Invalid length expression.");
    EXPECT_EQ(m_ui.boxes[1].text, "Value can't be zero!");
    EXPECT_EQ(m_ui.boxes[2].text, "Value can't be less than zero (negative)!");
    // The request went in with 0.5, so 2.0 shows that the accepted value replaced it and came back
    // on OK.
    EXPECT_DOUBLE_EQ(m_tabWidthOut, 2.0);
}

// The typed text goes into the height field, and the message is the whole text of the box it must
// bring up.
struct BadHeight {
    const char* name;
    const char* typed;
    const char* message;
};

class KtTextEditorBadHeights : public KtTextEditorGuiTest, public testing::WithParamInterface<BadHeight> {};

TEST_P(KtTextEditorBadHeights, ARefusedHeightSaysWhyAndKeepsTheOldOne)
{
    KtTextFragmentArray runs;
    F plain(m_default);
    plain.SetText("bed");
    runs.Add(plain);
    const int result = Edit(runs, [&] {
        TypeInto(kTextEditorHeight, GetParam().typed);
        input.Key("Return");
        // Return applies the entry, and the box shows that it was handled; without this wait, OK
        // could be clicked first.
        ASSERT_TRUE(input.WaitFor([&] { return !m_ui.boxes.empty(); }));
        ClickOk();
    });
    EXPECT_EQ(result, 1);
    // Exactly one box, so the click on OK must not report the same entry again.
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, GetParam().message);
    ASSERT_EQ(runs.GetSize(), 1);
    EXPECT_DOUBLE_EQ(runs[0].Height(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KtTextEditorBadHeights,
    testing::Values(BadHeight{"Zero", "0", "Value can't be zero!"},
                    BadHeight{"Negative", "-1", "Value can't be less than zero (negative)!"},
                    BadHeight{"NotALength", "abc", "Invalid length expression."}),
    [](const testing::TestParamInfo<BadHeight>& info) { return std::string(info.param.name); });

TEST_F(KtTextEditorGuiTest, ThePlainEditorGivesItsTextBack)
{
    // An array and not a pointer, so sizeof text below gives the full 8. "abc" and seven typed
    // characters make ten, more than the seven that fit beside the closing zero.
    char text[8] = "abc";
    int result = -1;
    const bool shown = DriveDialog(
        "Text Editor -(Untitled)",
        [&](PfXWindow) {
            auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(kTextEditorEdit));
            ASSERT_NE(edit, nullptr);
            ClickCentreOf(kTextEditorEdit);
            // Moves the caret behind "abc", as the click in the middle of the field may have put
            // it elsewhere.
            input.Key("End");
            input.Type("defghij");
            // The control itself holds all ten characters; the cut to the buffer's size shows in
            // the text given back.
            ASSERT_TRUE(input.WaitFor([&] { return edit->GetValue() == "abcdefghij"; }));
            ClickOk();
            CloseIfOpen();
        },
        [&] { result = CAD_TextEditDialog(nullptr, text, sizeof text); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(text, "abcdefg") << "seven characters fit the eight bytes";
}

} // namespace
