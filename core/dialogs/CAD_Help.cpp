// Context help of dialog controls: F1, the right-click help of a control and
// the toolbar buttons. Control ids double as help context ids; the manual
// is opened at the id.
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/util/CAD_Str.h"

namespace {

// Ids left to the dialog itself, and ids of controls without help.
constexpr int kDialogOwnFirst = 1024;
constexpr int kDialogOwnLast = 1279;
constexpr int kStaticId = 0xFFFF;
constexpr int kPreviewFirst = 3515;
constexpr int kPreviewLast = 3518;
// A control whose help is its parent's.
constexpr int kHelpOfParentId = 2446;
// Ids below this have no topic of their own.
constexpr int kFirstTopicId = 10;

// The kind of a window as the help rules name it.
std::string classOf(wxWindow* w)
{
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxStaticBitmap*>(w))
        return "STATIC";
    if (dynamic_cast<wxToolBar*>(w))
        return "ToolbarWindow32";
    if (w->GetName() == "RIZ32_Picture")
        return "RIZ32_Picture";
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str());
}

// wx gives controls made without an id negative ids; they are the statics
// of a layout.
int helpIdOf(wxWindow* w)
{
    const int id = w->GetId();
    return id < 0 ? kStaticId : id;
}

} // namespace

KtHelpDecision KtHelpDecide(int controlId, const char* windowClass)
{
    if (controlId >= kDialogOwnFirst && controlId <= kDialogOwnLast)
        return KtHelpDecision::LeftToDialog;
    if (controlId == kStaticId || (controlId >= kPreviewFirst && controlId <= kPreviewLast))
        return KtHelpDecision::NoHelp;
    if (controlId == kHelpOfParentId)
        return KtHelpDecision::UseParent;
    const char* noHelp[] = {"STATIC", "ToolbarWindow32", "RIZ32_Picture", "MCIWndClass"};
    for (const char* name : noHelp)
        if (windowClass && CAD_StrCompare(windowClass, 1, name))
            return KtHelpDecision::NoHelp;
    return controlId >= kFirstTopicId ? KtHelpDecision::ShowId : KtHelpDecision::NoHelp;
}

extern "C" int CAD_HelpContext(PfWindow* dialog, PfWindow* window, int command, intptr_t data, int callerData,
    const int* mouse)
{
    const int slot = KtDlgSlotOf(dialog);
    if (slot != kDlgNone && (CAD_DlgGetInfo(dialog, kDlgInfoFlags) & kDlgNoHelp))
        return 0;
    if (callerData && data == 0)
        return 1;
    wxWindow* target = nullptr;
    if (command == kHelpWmHelp) {
        target = window ? KtWx(window) : nullptr;
    } else if (command == kHelpContextMenu) {
        wxWindow* parent = window ? KtWx(window) : nullptr;
        wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
        // The visible child of the window under the cursor.
        while (under && parent && under->GetParent() != parent && under != parent)
            under = under->GetParent();
        target = under && under != parent && under->IsShown() ? under : nullptr;
    } else {
        return 1;
    }
    if (!target)
        return 1;
    KtDlgHost& host = KtGetDlgHost();
    int id = helpIdOf(target);
    if (auto* toolbar = dynamic_cast<wxToolBar*>(target); toolbar && mouse) {
        const wxPoint at = toolbar->ScreenToClient(wxPoint(mouse[0], mouse[1]));
        if (const wxToolBarToolBase* tool = toolbar->FindToolForPosition(at.x, at.y); tool && tool->GetId() > 0)
            host.HelpShow(tool->GetId(), 1, 1);
        return 1;
    }
    switch (KtHelpDecide(id, classOf(target).c_str())) {
    case KtHelpDecision::LeftToDialog: return 0;
    case KtHelpDecision::NoHelp: return 1;
    case KtHelpDecision::UseParent:
        if (!target->GetParent())
            return 1;
        target = target->GetParent();
        id = helpIdOf(target);
        if (id < kFirstTopicId)
            return 1;
        break;
    case KtHelpDecision::ShowId: break;
    }
    host.HelpShow(callerData ? int(data) : id, 1, 1);
    return 1;
}
