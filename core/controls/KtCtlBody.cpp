// The controls' body: the application, the bar list, the tips, the active
// command and the window of a control.
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlSimpleLook.h"

#include <wx/app.h>
#include <wx/window.h>

#include <vector>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBar_Control.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/controls/KtCtlWindow.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CMfcView.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"

namespace {

// Shared by every control and read by FlatControls and Themed. A negative value leaves the choice
// to the application, 0 forces the look off and a positive value forces it on.
int g_forceFlat = -1;
int g_forceThemed = -1;

// Its address also serves as a mark: KtCtlRemoveBodies and KtCtlBodiesInstalled compare the
// current factory with it to see whether this layer's bodies are in place.
std::unique_ptr<KtCtlBody> MakeBody(KtCtl& control) { return std::make_unique<KtCtlAppBody>(control); }

// CRect holds edges and PfRect a position with a size, so CRect(10, 20, 40, 50) becomes {10, 20,
// 30, 30}.
PfRect ToPf(const CRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

} // namespace

// Both switches are replaced together: ForceLook(1, -1) forces the flat look and hands the theme
// back to the application. Nothing is repainted here, so a change shows at the next painting.
void KtCtlAppBody::ForceLook(int flat, int themed) { g_forceFlat = flat, g_forceThemed = themed; }

KtCtlAppBody::~KtCtlAppBody()
{
    // The control goes with its window.
    if (m_window) {
        // The window is told before it is destroyed, and the order cannot be turned round:
        // m_window must not be used after Destroy.
        m_window->ControlGone();
        m_window->Destroy();
    }
}

// ---- The window ------------------------------------------------------------------------

void* KtCtlAppBody::Window() const { return m_window ? static_cast<wxWindow*>(m_window) : nullptr; }

// Refresh only marks the window for a later paint event, so nothing has been drawn yet when this
// returns.
void KtCtlAppBody::Invalidate(bool erase)
{
    if (m_window)
        m_window->Refresh(erase);
}

void KtCtlAppBody::Move(const CRect& rect)
{
    if (m_window)
        m_window->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
}

void KtCtlAppBody::Show(bool show)
{
    if (m_window)
        m_window->Show(show);
}

CRect KtCtlAppBody::ClientRect() const
{
    if (m_window) {
        const wxSize size = m_window->GetClientSize();
        return CRect(0, 0, size.x, size.y);
    }
    // Without a window the control's rectangle is shifted to the origin, as a client area would
    // be: (30, 10, 54, 32) gives (0, 0, 24, 22).
    const CRect r = m_control.GetControlRect();
    return CRect(0, 0, r.Width(), r.Height());
}

CRect KtCtlAppBody::ScreenRect() const
{
    if (m_window) {
        const wxRect r = m_window->GetScreenRect();
        // CRect's right and bottom lie one past the last pixel, so the size is added: x 100 and
        // width 20 give 120, where wxRect::GetRight would answer 119.
        return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    // Not converted: a control without a window answers its rectangle in the coordinates it was
    // laid out in.
    return m_control.GetControlRect();
}

bool KtCtlAppBody::IsMouseOver() const
{
    if (!m_window)
        return false;
    wxPoint at;
    // wx answers the deepest window under the pointer, so a child lying over the control's window,
    // such as an edit field, makes this false. The position is a required output and is not used.
    return wxFindWindowAtPointer(at) == m_window;
}

bool KtCtlAppBody::HasFocus() const { return m_window && wxWindow::FindFocus() == m_window; }

void KtCtlAppBody::TakeFocus()
{
    if (m_window)
        m_window->SetFocus();
}

// Repeated calls with the same value change nothing. wx stacks captures and asserts when a window
// without the capture releases it, so both directions ask HasCapture first.
void KtCtlAppBody::Capture(bool on)
{
    if (!m_window)
        return;
    if (on && !m_window->HasCapture())
        m_window->CaptureMouse();
    else if (!on && m_window->HasCapture())
        m_window->ReleaseMouse();
}

bool KtCtlAppBody::ParentIsControlBar() const { return m_window && m_window->ParentIsControlBar(); }

bool KtCtlAppBody::HasParent() const { return m_window && m_window->GetParent(); }

void KtCtlAppBody::NotifyParent(unsigned code)
{
    if (m_window)
        m_window->NotifyParent(code);
}

void KtCtlAppBody::NextDialogControl(bool backwards)
{
    if (m_window)
        m_window->Navigate(backwards ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

void KtCtlAppBody::SetTimer(unsigned id, int milliseconds)
{
    if (m_window)
        m_window->StartTimer(id, milliseconds);
}

void KtCtlAppBody::KillTimer(unsigned id)
{
    if (m_window)
        m_window->StopTimer(id);
}

// ---- The application -----------------------------------------------------------------

void KtCtlAppBody::MakeBarCurrent(KtControlBarFace& bar)
{
    KtBars* bars = KtGetBars();
    if (!bars || !bar.GetBarWindow())
        return;
    // A bar that is not in the list gets kBarIndexFree, and the current bar then stays as it was.
    const int slot = bars->FindHWND(static_cast<const KtBarWindow*>(bar.GetBarWindow()));
    if (slot != kBarIndexFree)
        bars->SetCurrent(slot);
}

long KtCtlAppBody::CommandSend(int id, int code, long value, unsigned param)
{
    KtApp* app = KtGetApp();
    return app ? app->CommandSend(id, code, value, param) : 0;
}

// Empty without an application, and for a chars of 0 or below unless it is kCtlWholeText, which
// asks for the uncut text.
std::string KtCtlAppBody::CommandString(int id, int kind, int chars)
{
    KtApp* app = KtGetApp();
    if (!app || (chars <= 0 && chars != kCtlWholeText))
        return {};
    const std::string text = KtCtlCommandText(*app, id, kind, 3);
    return chars == kCtlWholeText ? text : KtCtlCutChars(text, chars);
}

void KtCtlAppBody::HideTip() { KtHideTip(0); }

void KtCtlAppBody::HoverRegister(bool on)
{
    KtApp* app = KtGetApp();
    if (!app)
        return;
    // Registering and clearing pass the same address, so they speak of the same window. It is null
    // for a control without a window and is handed on as such.
    PfWindow* window = reinterpret_cast<PfWindow*>(Window());
    on ? app->HoverRegister(window) : app->HoverClear(window);
}

void KtCtlAppBody::ShowCommandTip(int id, const CRect& screen)
{
    const PfRect rect = ToPf(screen);
    CAD_ShowCommandTip(nullptr, id, &rect);
}

void KtCtlAppBody::ShowWindowTip()
{
    // The control's own tip text, which the tip window takes for a window
    // tip without one.
    if (m_window) {
        const std::string tip = m_control.GetControlTip();
        CAD_ShowWindowTip(m_control.GetOwnerBar(), m_window, nullptr, tip.c_str());
    }
}

void KtCtlAppBody::ShowTextTip(const std::string& text, const CRect& screen)
{
    const PfRect rect = ToPf(screen);
    CAD_ShowTextTip(nullptr, text.c_str(), nullptr, &rect);
}

bool KtCtlAppBody::TipsOn() { return KtIni::GetBool(kDisplayToolTips); }

int KtCtlAppBody::ButtonSize() { return KtIni::GetIndex(kButtonSize); }

bool KtCtlAppBody::AppActive() { return wxTheApp && wxTheApp->IsActive(); }

bool KtCtlAppBody::ShuttingDown()
{
    KtApp* app = KtGetApp();
    // No application counts as shutting down, so a control that lives before or after it gets
    // true.
    return !app || app->m_closingAll;
}

bool KtCtlAppBody::FlatControls()
{
    if (g_forceFlat >= 0)
        return g_forceFlat != 0;
    return KtAppBarMetrics().flatControls;
}

bool KtCtlAppBody::Themed()
{
    // The platform's theme draws the frame of a control with a window; a
    // control painted without one keeps the classic look.
    if (g_forceThemed >= 0)
        return g_forceThemed > 0;
    // Reached only when nothing is forced. A forced theme holds even for a control without a
    // window, which is why DrawBorder tests m_window again before it uses the theme.
    return m_window && KtCtlWindow::ThemeActive();
}

// Needs a running command, an active view and that view's KtView; if one is missing nothing
// happens.
void KtCtlAppBody::Unrubberband()
{
    KtCmd* command = KtViewsActiveCommand();
    CMfcView* view = KtViews().activeView;
    if (command && view && view->GetKtView())
        command->Unrubberband(view->GetKtView(), 0);
}

bool KtCtlAppBody::HelpMode() { return CAD_HelpModeCursor() != 0; }

void KtCtlAppBody::HelpShow(int id) { CAD_HelpShow(id, 0, 1); }

void KtCtlAppBody::RestoreFocus() { CAD_AppRestoreFocus(); }

void KtCtlAppBody::DestroyCommandMenu()
{
    if (KtCmd* command = KtViewsActiveCommand(); command && command->IsContextMenu())
        command->DestroyContextMenu();
}

bool KtCtlAppBody::CommandHoldsMenu()
{
    KtCmd* command = KtViewsActiveCommand();
    return command && command->IsContextMenu();
}

int KtCtlAppBody::ImageInsetX() { return KtAppBarMetrics().imageInsetX; }
int KtCtlAppBody::ImageInsetY() { return KtAppBarMetrics().imageInsetY; }
int KtCtlAppBody::ExtraWidth() { return KtAppBarMetrics().buttonExtraWidth; }
int KtCtlAppBody::ExtraHeight() { return KtAppBarMetrics().buttonExtraHeight; }

// 0 without a bar list, so a caller must be able to lay out with no height given.
int KtCtlAppBody::ControlHeight()
{
    const KtBars* bars = KtGetBars();
    return bars ? bars->GetControlHeight() : 0;
}

// ---- Installing ----------------------------------------------------------------------

void KtCtlInstallBodies()
{
    KtCtlSetBodyFactory(&MakeBody);
    KtCtlSimpleInstallLook();
    // The control bars make their controls' windows with the controls' own.
    KtSetBarCtlWindowMaker(&KtCtlCreateInBar);
}

void KtCtlRemoveBodies()
{
    // Only this layer's own factory is taken out; one that was set over it since stays. The window
    // maker below is treated the same way.
    if (KtCtlGetBodyFactory() == &MakeBody)
        KtCtlSetBodyFactory(nullptr);
    KtCtlSimpleRemoveLook();
    if (KtGetBarCtlWindowMaker() == &KtCtlCreateInBar)
        KtSetBarCtlWindowMaker(nullptr);
}

// The bodies and the simple controls' look of this layer, which come together.
bool KtCtlBodiesInstalled() { return KtCtlGetBodyFactory() == &MakeBody && KtCtlSimpleLookInstalled(); }
