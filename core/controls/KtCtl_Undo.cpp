/*
 * Sends the undo or redo command from a split bar control and opens the list of steps from its
 * arrow. The control id doubles as the command id, so one class serves both directions: posting,
 * the enabled check and the kind of list all follow from the id. The size is worked out whenever
 * the docking side is set, and the bar takes the control's width from that stored result.
 */
#include "core/controls/KtCtl_Undo.h"

#include <wx/window.h>

#include "core/app/KtApp.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBar_Tool.h"
#include "platform/PfDrawTarget.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtCtlRegistry.h"
#include "core/controls/KtCombo.h"
#include "core/controls/KtComboUndo.h"
#include "core/controls/KtCtlWindow.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// A command asked about from a bar control.
constexpr int kFromControl = 5;

const KtCtlClassRegistrar kUndoRegistration("KtCtl_Undo", [](int) -> KtCtl* { return new KtCtl_Undo; });
const KtCtlClassRegistrar kRedoRegistration("KtCtl_Redo", [](int) -> KtCtl* { return new KtCtl_Redo; });

} // namespace

tagSIZE KtCtlUndoButtonSize(int buttonSize)
{
    int image = 24;
    switch (buttonSize) {
    case 0: image = 16; break;
    case 3: image = 32; break;
    case 5: image = 48; break;
    default: break;
    }
    const KtBarMetrics& bar = KtAppBarMetrics();
    return {image + bar.buttonExtraWidth, image + bar.buttonExtraHeight};
}

KtCtl_Undo::KtCtl_Undo(int controlId) : KtCtlTable(controlId)
{
    // Fills m_size at once, so the width is known before the bar docks the control. The literal 0
    // picks the int overload, which does the work.
    SetSideDock(0);
}

KtCtl_Undo::~KtCtl_Undo()
{
    // The list is not deleted here, only untied in both directions, so it keeps no pointer to a
    // destroyed control.
    if (KtCombo* list = GetDropList()) {
        list->SetOwnerCtl(nullptr);
        SetDropList(nullptr);
    }
}

bool KtCtl_Undo::Init()
{
    return CreateTable(kCtlUndoStyle, 0, 0, 0, kCtlIdUndo);
}

bool KtCtl_Redo::Init()
{
    return CreateTable(kCtlUndoStyle, 0, 0, 0, kCtlIdRedo);
}

void KtCtl_Undo::DropDown()
{
    // While a list is still attached, another click on the arrow does nothing.
    if (GetDropList())
        return;
    auto* list = new KtComboUndo(this, GetControlID() == kCtlIdUndo ? 1 : 0);
    list->Init();
}

void KtCtl_Undo::Apply()
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(GetControlID(), kCtlUndoCommandCode, kPostToMainFrame);
    if (Body())
        Body()->RestoreFocus();
}

void KtCtl_Undo::UpdateState()
{
    KtApp* app = KtGetApp();
    // Without an application nothing can report the command as disabled, so the control counts as
    // enabled.
    const bool enabled = !(app && app->IsCommandDisabled(GetControlID(), kFromControl));
    if (enabled == IsEnabled())
        return;
    Enable(enabled);
    Repaint();
}

void KtCtl_Undo::SetSideDock(int on)
{
    KtCtlTable::SetSideDock(on);
    // With a ButtonSize of 3 and an extra button width of 6, the width is 32 + 6 = 38 at a side
    // and 38 + 11 = 49 along a bar.
    m_size = KtCtlUndoButtonSize(KtIni::GetIndex(kButtonSize));
    if (!on)
        m_size.cx += kCtlUndoArrowWidth;
}

bool KtCtl_Undo::CreateOnBar(void* parent, int /*windowId*/)
{
    return KtCtlCreateInBar(*this, static_cast<wxWindow*>(parent), nullptr, 0);
}

void KtCtl_Undo::SetControlRect(int left, int top, int right, int bottom)
{
    KtCtlTable::SetControlRect(CRect(left, top, right, bottom), 1);
}

void KtCtl_Undo::DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t /*mode*/)
{
    // The picture as the bar paints its buttons' pictures, so that the two
    // halves of the control look like the buttons beside it.
    bool fromFile = false;
    // Only the left and top of the rectangle are used below; without a picture nothing is painted.
    const KtButtonImage image = CAD_CmdButtonBitmap(GetControlIcon(), GetIconSize(), fromFile, true);
    if (image)
        KtPaintButtonImage(dc, *image, rect.left, rect.top, !IsEnabled());
}
