// The text-input dialogs on screen: title, prompt, initial text, the
// "&Editor" button only in dialog 61, the answer cut to the buffer, Cancel
// leaving the text, and the editor refusing until it exists.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "core/util/CAD_Msg.h"

namespace {

// Drives modal text-input dialogs from inside their own event loop. CAD_MsgInput does not return
// until its dialog has closed, so a test calls WhenUp first; that queues a poll which finds the
// open dialog and runs the test's steps on it. The steps must end by pressing a button, or the
// call would not come back. What they read goes into locals that are checked after the return.
class DlgMessagesTest : public DlgTest {
protected:
    // Acts on the input dialog once it is up.
    void WhenUp(std::function<void(wxWindow*)> act)
    {
        wxTheApp->CallAfter([this, act] { Poll(act, 50); });
    }

private:
    // Looks up to 51 times, from tries 50 down to 0, each later look queued with CallAfter so that
    // the event loop can go on opening the dialog in between.
    void Poll(std::function<void(wxWindow*)> act, int tries)
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* d = dynamic_cast<KtDlgWindow*>(top); d && d->IsModal() && d->FindWindow(kDlgInputEdit)) {
                act(d);
                // act may have closed the dialog, so the window list is not walked any further.
                return;
            }
        if (tries > 0)
            wxTheApp->CallAfter([this, act, tries] { Poll(act, tries - 1); });
    }
};

void press(wxWindow* dialog, int id)
{
    // ProcessEvent runs the handler before it returns, so press comes last in a test's steps.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

TEST_F(DlgMessagesTest, TheInputDialogShowsItsPromptAndAnswers)
{
    // Eight bytes hold seven characters and the closing zero, so "garden bed" comes back as
    // "garden " with its blank.
    char text[8] = "seed";
    std::string title, prompt, initial;
    bool editor = false;
    int colours = -1;
    WhenUp([&](wxWindow* d) {
        title = d->GetLabel().utf8_string();
        prompt = d->FindWindow(kDlgInputLabel)->GetLabel().utf8_string();
        auto* edit = dynamic_cast<wxTextCtrl*>(d->FindWindow(kDlgInputEdit));
        initial = edit->GetValue().utf8_string();
        editor = d->FindWindow(kDlgInputEditor) != nullptr;
        d->Raise();
        // Lets the raised dialog paint before the screen is read.
        DlgTestYield();
        colours = GrabScreenColours(m_folder->String(), "input61");
        PfGetUi().SetWindowText(KtPf(edit), "garden bed");
        press(d, kDlgIdOk);
    });
    EXPECT_EQ(CAD_MsgInput(nullptr, "Bed name", 0, "Name of the bed:", text, sizeof text), kDlgIdOk);
    EXPECT_EQ(title, "Bed name");
    EXPECT_EQ(prompt, "Name of the bed:");
    EXPECT_EQ(initial, "seed");
    EXPECT_TRUE(editor);
    EXPECT_STREQ(text, "garden ") << "cut to the buffer";
    if (colours >= 0) {
        EXPECT_GT(colours, 2);
    }
}

TEST_F(DlgMessagesTest, DialogSixtyTwoHasNoEditorAndCancelKeepsTheText)
{
    char text[32] = "keep";
    bool editor = true;
    WhenUp([&](wxWindow* d) {
        editor = d->FindWindow(kDlgInputEditor) != nullptr;
        dynamic_cast<wxTextCtrl*>(d->FindWindow(kDlgInputEdit))->ChangeValue("changed");
        press(d, kDlgIdCancel);
    });
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", kMsgInputNoEditor, "P", text, sizeof text), kDlgIdCancel);
    EXPECT_FALSE(editor);
    EXPECT_STREQ(text, "keep");
}

TEST_F(DlgMessagesTest, TheEditorButtonTakesTheTextAndTheEditorRefuses)
{
    char text[32] = "";
    WhenUp([&](wxWindow* d) {
        dynamic_cast<wxTextCtrl*>(d->FindWindow(kDlgInputEdit))->ChangeValue("long text");
        press(d, kDlgInputEditor);
    });
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", 0, "P", text, sizeof text), kDlgFailed);
    EXPECT_STREQ(text, "long text");
    EXPECT_EQ(BoxTexts(),
        (std::vector<std::string>{"Can't execute the 'Text Editor' command because it is not built yet"}));

    // Emptied so that the later check sees the second call alone, in which kMsgInputEditorOff
    // hands the button's id to the caller and shows no box.
    m_ui.boxes.clear();
    WhenUp([&](wxWindow* d) { press(d, kDlgInputEditor); });
    EXPECT_EQ(CAD_MsgInput(nullptr, "T", kMsgInputEditorOff, "P", text, sizeof text), kMsgInputEditorId);
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(DlgMessagesTest, InsideTheActiveCommandNoDialogCommandIsPushed)
{
    // Stays set for both calls, so the flag kMsgInputInCommand alone decides: nothing is pushed
    // with it, one command without it.
    m_host.hasStack = true;
    char text[16] = "";
    WhenUp([&](wxWindow* d) { press(d, kDlgIdOk); });
    CAD_MsgInput(nullptr, "T", kMsgInputInCommand, "P", text, sizeof text);
    EXPECT_TRUE(m_host.pushes.empty());
    WhenUp([&](wxWindow* d) { press(d, kDlgIdOk); });
    CAD_MsgInput(nullptr, "T", 0, "P", text, sizeof text);
    EXPECT_EQ(m_host.pushes.size(), 1u);
}

} // namespace
