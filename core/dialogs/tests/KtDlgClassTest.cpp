// Dialogs written as classes: they run inside the active command (no dialog
// command is pushed, the command id is the dialog command's meanwhile), hide
// the tooltip, turn grips off, route a control's commands to its hook and
// close with OK or Cancel, each button clicked by the real pointer.
#include <wx/app.h>
#include <wx/button.h>

#include <vector>

#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/tests/DlgTestSupport.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

constexpr int kClassTemplate = 931;
constexpr int kField = 1500;

// A dialog with a button for each control it is to be pressed on; once it is
// on the screen the real pointer clicks them one after the other, as a person
// does, until one closes it.
class ScriptedDlg : public KtDlg {
public:
    ScriptedDlg(PfWindow* parent, uint32_t flags, std::vector<int> presses, FakeDlgHost& host)
        : KtDlg(kClassTemplate, parent, flags), m_presses(std::move(presses)), m_host(host)
    {
    }
    bool CreateControls(PfWindow* window) override
    {
        if (!makeControls)
            return false;
        int x = 10;
        for (int id : m_presses) {
            const char* label = id == kDlgIdOk ? "OK" : id == kDlgIdCancel ? "Cancel" : "Field";
            new wxButton(KtWx(window), id, label, wxPoint(x, 10), wxSize(80, 30));
            x += 90;
        }
        KtWx(window)->SetClientSize(x + 10, 50);
        return true;
    }
    bool OnInitDialog() override
    {
        KtDlg::OnInitDialog();
        commandIdAtInit = m_host.ActiveCommandId();
        PfWindow* window = GetWindow();
        if (!m_presses.empty())
            wxTheApp->CallAfter([this, window] { Press(window); });
        return true;
    }
    bool makeControls = true;
    int commandIdAtInit = -1;
    int clicked = 0;

private:
    void Press(PfWindow* window)
    {
        PfXInput input;
        if (!input.Ok())
            return;
        input.SetPump([] { PfWxPump(1); });
        wxWindow* dialog = KtWx(window);
        input.WaitFor([&] { return dialog->IsShownOnScreen(); }, 5000);
        PfWxPump(10, 20);
        for (int id : m_presses) {
            const wxRect r = dialog->FindWindow(id)->GetScreenRect();
            if (!input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2))
                return;
            ++clicked;
            PfWxPump(10, 20);
            if (id == kDlgIdOk || id == kDlgIdCancel)
                return;
        }
    }

    std::vector<int> m_presses;
    FakeDlgHost& m_host;
};

class KtDlgClass : public DlgTest {};

TEST_F(KtDlgClass, TheRequestRunsInsideTheActiveCommandWithTheDialogsIdOwnerAndFlags)
{
    int ownerToken = 0;
    PfWindow* owner = reinterpret_cast<PfWindow*>(&ownerToken);
    ScriptedDlg dialog(owner, kDlgRememberPosition, {}, m_host);
    const KtDialog request = dialog.Request();
    EXPECT_EQ(request.idTemplate, kClassTemplate);
    EXPECT_EQ(request.hwndOwner, owner);
    EXPECT_EQ(request.flags, kDlgRememberPosition | kDlgInsideCommand);
    EXPECT_EQ(request.userData, reinterpret_cast<intptr_t>(&dialog));
    EXPECT_NE(request.dlgProc, nullptr);
    EXPECT_NE(request.hTemplate, nullptr);
}

TEST_F(KtDlgClass, OkClosesWithoutPushingADialogCommandAndTheActiveCommandKeepsRunning)
{
    m_host.hasStack = true;
    m_host.activeCommand = 101;
    ScriptedDlg dialog(nullptr, 0, {kDlgIdOk}, m_host);
    EXPECT_EQ(dialog.DoModal(), kDlgIdOk);
    EXPECT_EQ(dialog.clicked, 1);
    EXPECT_TRUE(m_host.pushes.empty());
    EXPECT_EQ(m_host.ends, 0);
    EXPECT_EQ(dialog.commandIdAtInit, kDlgCommandId);
    EXPECT_EQ(m_host.activeCommand, 101);
    EXPECT_EQ(m_host.tipsHidden, 2); // ours, and the toolkit's own run
    EXPECT_EQ(m_host.gripsOff, 1);
    EXPECT_EQ(dialog.GetWindow(), nullptr);
}

TEST_F(KtDlgClass, AControlsCommandGoesToItsHookWithItsCodeAndCancelCloses)
{
    ScriptedDlg dialog(nullptr, 0, {kField, 4711, kDlgIdCancel}, m_host);
    std::vector<int> codes;
    dialog.SetCommandHook(kField, [&](int code) {
        codes.push_back(code);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), kDlgIdCancel);
    EXPECT_EQ(dialog.clicked, 3);
    // One click of the field, a button's "clicked" notification (code 0);
    // control 4711 has no hook and leaves the dialog open.
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], 0);
}

TEST_F(KtDlgClass, AHookThatDeclinesLeavesOkToTheDialog)
{
    ScriptedDlg dialog(nullptr, 0, {kDlgIdOk}, m_host);
    int asked = 0;
    dialog.SetCommandHook(kDlgIdOk, [&](int) {
        ++asked;
        return false;
    });
    EXPECT_EQ(dialog.DoModal(), kDlgIdOk);
    EXPECT_EQ(dialog.clicked, 1);
    EXPECT_EQ(asked, 1);
}

TEST_F(KtDlgClass, ADialogWhoseControlsCannotBeMadeAnswersCancel)
{
    ScriptedDlg dialog(nullptr, 0, {}, m_host);
    dialog.makeControls = false;
    EXPECT_EQ(dialog.DoModal(), kDlgIdCancel);
    EXPECT_FALSE(BoxTexts().empty());
}

TEST_F(KtDlgClass, WithoutAWindowOkAndCancelDoNothingAndOtherCommandsAreNotHandled)
{
    ScriptedDlg dialog(nullptr, 0, {}, m_host);
    EXPECT_TRUE(dialog.OnCommand(kDlgIdOk, 0));
    EXPECT_TRUE(dialog.OnCommand(kDlgIdCancel, 0));
    EXPECT_FALSE(dialog.OnCommand(kField, 0));
}

} // namespace
