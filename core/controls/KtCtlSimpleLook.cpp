// What the simple controls need of the window layer: the command state of
// the application, the command posted to the bar or the main window, the
// box and coloured icon painting, the palette picker, the popup menu and the
// message texts.
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtCtlCommandEvent.h"
#include "core/commands/KtCmdHost.h"
#include "core/controls/CAD_DlgPaletteColor.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlSimpleLook.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtlColor.h"
#include "core/entities/KtCtlSimple.h"
#include "core/render/KtBitmap.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr std::uint32_t kDibFace = 0x10; // key to the colour given
constexpr int kMessageChars = 256;

wxWindow* WindowOf(KtCtl& control) { return static_cast<wxWindow*>(control.GetWindow()); }

wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

bool CommandDisabled(int command, int context)
{
    KtAppCommands* commands = KtGetAppCommands();
    return commands && commands->IsCommandDisabled(command, context) != 0;
}

void PostCommand(KtCtl& control, int command, long value, bool toMain)
{
    wxWindow* window = WindowOf(control);
    if (toMain) {
        // A dialog's control: the main window, the dialog as the sender.
        wxWindow* dialog = window ? wxGetTopLevelParent(window) : nullptr;
        KtCtlPostMainCommand(MainWindow(), command, value, dialog);
        return;
    }
    KtCtlPostCommand(window ? window->GetParent() : nullptr, command, value, window);
}

void EnableWindow(KtCtl& control, bool on)
{
    if (wxWindow* window = WindowOf(control))
        window->Enable(on);
    control.OnEnable(on);
}

void PaintBox(KtCtl& control, PfDrawTarget& dc, const CRect& rect, unsigned flags)
{
    // The three-state box shows its middle state checked and its third
    // checked in grey: the painter has no mark of its own for them.
    unsigned paint = flags & (kCtlBoxChecked | kCtlBoxDisabled);
    if ((flags & kCtlBoxThreeState1) == kCtlBoxThreeState1)
        paint |= kCtlBoxChecked;
    else if ((flags & kCtlBoxThreeState2) == kCtlBoxThreeState2)
        paint |= kCtlBoxChecked | kCtlBoxDisabled;
    CAD_DrawCheckBox(dc, rect, paint, control.IsHovering() != 0);
}

void PaintColoredIcon(KtCtlColor& control, PfDrawTarget& dc, const CRect& rect, std::uint32_t mode)
{
    const int size = control.GetIconSize();
    bool fromFile = false;
    KtButtonImage image = CAD_CmdButtonBitmap(control.GetControlIcon(), size, fromFile, true);
    if (!image)
        return;
    const std::uint32_t disabled = (mode & kCtlIconDisabled) ? KtBitmap::kPaintDisabled : 0u;
    KtBitmap::DibPaint(dc, image.get(), nullptr, {rect.left, rect.top, size, size},
                       kDibFace | KtBitmap::kPaintStretched | disabled, nullptr, true, control.GetColor());
}

bool PickColor(KtCtlColor& control, const CRect& anchor, PfColorRef colour, PfColorRef& chosen)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* drawing = host.DrawingOf(host.ActiveView());
    if (!drawing)
        return false;
    const int row = KtTbl_COLOR::FindClosestRow(drawing, colour);
    const tagRECT rect = anchor;
    wxWindow* window = WindowOf(control);
    const int got = CAD_DlgPaletteColor(window ? KtPf(window) : nullptr, &rect, row, 1, 0, 1);
    if (got == row)
        return false;
    auto* colours = dynamic_cast<KtTbl_COLOR*>(drawing->GetColorPtr());
    if (!colours)
        return false;
    chosen = colours->GetRGB(got, drawing, static_cast<int>(0x80000000u));
    return true;
}

int TrackMenu(KtCtl& control, const KtCtlPopupMenu& items, PfWindow* owner, const CPoint& screen)
{
    wxWindow* window = owner ? reinterpret_cast<wxWindow*>(owner) : MainWindow();
    if (!window)
        window = WindowOf(control);
    if (!window || items.empty())
        return 0;
    wxMenu menu;
    for (const KtCtlMenuItem& item : items) {
        if (item.commandId == 0) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* added = menu.Append(item.commandId, wxString::FromUTF8(item.text.c_str()));
        added->Enable(item.enabled);
    }
    const int chosen = window->GetPopupMenuSelectionFromUser(menu, window->ScreenToClient(wxPoint(screen.x, screen.y)));
    if (chosen == wxID_NONE || chosen <= 0)
        return 0;
    // The owner receives the chosen command as its own menu's.
    wxCommandEvent event(wxEVT_MENU, chosen);
    event.SetEventObject(window);
    window->GetEventHandler()->AddPendingEvent(event);
    return chosen;
}

std::string LoadMessage(unsigned id)
{
    // Room for 256 characters of up to four bytes each, then cut at a
    // character boundary.
    std::vector<char> buffer(4 * kMessageChars + 1, '\0');
    if (CAD_MsgLoadString(nullptr, id, buffer.data(), buffer.size()) != KT_STATUS_OK)
        return std::string();
    return KtCtlCutChars(buffer.data(), kMessageChars);
}

const KtCtlSimpleLook kLook = [] {
    KtCtlSimpleLook look;
    look.commandDisabled = &CommandDisabled;
    look.postCommand = &PostCommand;
    look.paintBox = &PaintBox;
    look.paintColoredIcon = &PaintColoredIcon;
    look.pickColor = &PickColor;
    look.trackMenu = &TrackMenu;
    look.enableWindow = &EnableWindow;
    look.loadMessage = &LoadMessage;
    return look;
}();

} // namespace

void KtCtlSimpleInstallLook() { KtCtlSimpleSetLook(&kLook); }

void KtCtlSimpleRemoveLook()
{
    if (KtCtlSimpleGetLook() == &kLook)
        KtCtlSimpleSetLook(nullptr);
}

bool KtCtlSimpleLookInstalled() { return KtCtlSimpleGetLook() == &kLook; }
