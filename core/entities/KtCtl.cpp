// The control base's decisions: bits, hit codes, sizes, keys, focus, hover
// and the order of what happens; the body does what needs the layers above.
#include "core/entities/KtCtl.h"

#include <algorithm>
#include <vector>

#include "core/entities/KtDbEntityAids.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfTextCodec.h"

namespace {

// Read only when a control is constructed, so installing a factory later gives no body to controls
// that already exist.
KtCtlBodyFactory g_bodyFactory = nullptr;

// NCSize, HitTest and CalculateSize share these two widths; changing one moves the layout, the hit
// zones and the measured size together.
constexpr int kDropDownWidth = 11;
constexpr int kDropperWidth = 7;
constexpr int kIconCell = 16;
constexpr int kIconLabelGap = 3;
constexpr unsigned kTab = '\t';
constexpr unsigned kReturn = '\r';
constexpr unsigned kVkReturn = 0x0D;

} // namespace

// Handing back the previous factory lets a caller install its own for a while and restore the old
// one afterwards.
KtCtlBodyFactory KtCtlSetBodyFactory(KtCtlBodyFactory factory)
{
    const KtCtlBodyFactory before = g_bodyFactory;
    g_bodyFactory = factory;
    return before;
}

KtCtlBodyFactory KtCtlGetBodyFactory() { return g_bodyFactory; }

KtCtl::KtCtl(int controlId, int type) : m_id(controlId), m_type(type)
{
    // The factory runs inside the base constructor: id and type are set, but style, state and
    // label still have their defaults, and a virtual call on the control reaches KtCtl's version,
    // not a derived one.
    if (g_bodyFactory)
        m_body = g_bodyFactory(*this);
}

KtCtl::~KtCtl() = default;

void* KtCtl::GetWindow() const
{
    // The body's window wins; the one given to SetWindow answers only while there is no body or
    // the body has no window yet.
    if (m_body)
        if (void* window = m_body->Window())
            return window;
    return m_window;
}

// ---- Layout ------------------------------------------------------------------------

CRect KtCtl::BaseRect() const
{
    if (m_style & kCtlStyleToolBox) {
        if (m_state & kCtlStateSideDock) {
            // A side-docked tool-box control takes its origin from the client rectangle but keeps
            // its own width and height.
            const CRect client = m_body ? m_body->ClientRect() : CRect();
            return CRect(client.left, client.top, client.left + m_width, client.top + m_height);
        }
        return CRect(0, 0, m_width, m_height);
    }
    return m_body ? m_body->ClientRect() : CRect(0, 0, m_width, m_height);
}

void KtCtl::SetContentRects(const CRect& content, const CRect& dropDown, const CRect& dropper)
{
    m_contentRect = content, m_dropDownRect = dropDown, m_dropperRect = dropper;
}

// Splits the base rectangle into content, drop-down and dropper from right to left. With a 60 by
// 22 base, insets of 3 and both parts on, content spans x 3 to 40, the drop-down 40 to 51 and the
// dropper 51 to 58.
void KtCtl::NCSize()
{
    const CRect base = BaseRect();
    const int insetX = m_body ? m_body->ImageInsetX() : 3;
    const int insetY = m_body ? m_body->ImageInsetY() : 3;
    CRect content(base.left + insetX, base.top + insetY, base.right - 2, base.bottom - insetY);
    CRect dropDown = content, dropper = content;
    if (m_style & kCtlStyleDropDown) {
        dropDown.left = dropDown.right - kDropDownWidth;
        content.right -= kDropDownWidth;
    }
    if (m_style & kCtlStyleDropper) {
        dropper.left = dropper.right - kDropperWidth;
        // The dropper takes the right edge, so a drop-down placed there above moves left by the
        // dropper's width, and the content gives up that width too.
        dropDown.left -= kDropperWidth;
        dropDown.right -= kDropperWidth;
        content.right -= kDropperWidth;
    }
    SetContentRects(content, dropDown, dropper);
}

void KtCtl::NCPaint(PfDrawTarget& dc)
{
    if (m_body)
        m_body->NCPaint(dc);
}

int KtCtl::HitTest(const CPoint& point)
{
    // A tool-box control is tested in its own coordinates from 0,0, the others against the client
    // rectangle.
    const CRect area = (m_style & kCtlStyleToolBox) ? CRect(0, 0, m_width, m_height)
                                                     : (m_body ? m_body->ClientRect() : CRect(0, 0, m_width, m_height));
    if (!area.PtInRect(point))
        return kCtlHitNone;
    // 64-bit sums: a rectangle at the edge of the int range answers as any.
    const long long x = point.x, right = area.right;
    // The parts are tested from the right edge inwards. At width 60 with both parts on, x from 53
    // is the dropper, 42 to 52 the drop-down and anything less the main part.
    if (m_style & kCtlStyleDropper) {
        if (x >= right - kDropperWidth)
            return kCtlHitDropper;
        if (x >= right - kDropperWidth - kDropDownWidth)
            return kCtlHitDropDown;
    } else if ((m_style & kCtlStyleDropDown) && !(m_state & kCtlStateSideDock) && x >= right - kDropDownWidth) {
        return kCtlHitDropDown;
    }
    return kCtlHitMain;
}

// Adds up the width part by part and stores it; the window itself moves only in SetControlRect.
// With the default extra width of 6, an icon, a label 40 wide and a drop-down give 6 + 16 + 40 + 3
// + 11 = 76.
void KtCtl::CalculateSize()
{
    const int extraWidth = m_body ? m_body->ExtraWidth() : 6;
    const int extraHeight = m_body ? m_body->ExtraHeight() : 6;
    const int controlHeight = m_body ? m_body->ControlHeight() : 0;
    int width = extraWidth;
    // The taller of the bar's control height and the icon with its margins decides: without a body
    // that is max(0 + 2, 6 + 16) = 22.
    const int height = std::max(controlHeight + 2, extraHeight + kIconCell);
    if (m_style & kCtlStyleIcon)
        width += kIconCell;
    if (m_style & kCtlStyleExtraWidth)
        width += kIconCell;
    if (m_style & kCtlStyleLabel) {
        tagSIZE size;
        if (CalculateLabelSize(size))
            width += size.cx;
    }
    // The gap depends on the style bits alone, so it is added even when the label is empty or
    // could not be measured.
    if ((m_style & kCtlStyleIcon) && (m_style & kCtlStyleLabel))
        width += kIconLabelGap;
    if (m_style & kCtlStyleDropDown)
        width += kDropDownWidth;
    if (m_style & kCtlStyleDropper)
        width += kDropperWidth;
    m_width = width, m_height = height;
}

int KtCtl::CalculateLabelSize(tagSIZE& size)
{
    // Zeroed first, so a caller that ignores the answer still reads an empty extent when there is
    // no label or no body.
    size = {};
    if (m_label.empty() || !m_body)
        return 0;
    return m_body->MeasureLabel(m_label, size) ? 1 : 0;
}

void KtCtl::Dropper()
{
    if (m_body)
        m_body->CommandSend(kCtlDropperCommand, kCtlDropperArgument, 0, 0);
}

int KtCtl::GetIconSize()
{
    if (!(m_style & kCtlStyleToolBox))
        return 16;
    // Without a body the setting counts as 0, giving 16; values with no case of their own give 24.
    switch (m_body ? m_body->ButtonSize() : 0) {
    case 0:
        return 16;
    case 3:
        return 32;
    case 5:
        return 48;
    default:
        return 24;
    }
}

std::string KtCtl::GetControlTip()
{
    // The command's tip text comes first; the label stands in when there is none.
    std::string tip = m_body ? m_body->CommandString(m_id, 3, kCtlWholeText) : std::string();
    return tip.empty() ? m_label : tip;
}

void KtCtl::SetCurrent()
{
    if (!m_ownerBar || !m_ownerBar->IsControlBar())
        return;
    if (m_body)
        m_body->MakeBarCurrent(*m_ownerBar);
    // The index is set only if the bar finds this control's window, whereas the id below is set
    // either way.
    if (const int index = m_ownerBar->FindControl(GetWindow()); index != kCtlNoId)
        m_ownerBar->SetCurrentControl(index);
    m_ownerBar->SetCurrentControlID(m_id);
}

void KtCtl::SetRadio(int value)
{
    m_radio = value;
    Invalidate(true);
}

// Only the bit changes here; the stored content rectangles stay as they were until NCSize runs
// again.
void KtCtl::SetSideDock(int on) { on ? SetState(kCtlStateSideDock) : ClearState(kCtlStateSideDock); }

void KtCtl::SetControlRect(const CRect& rect, int redraw)
{
    // The fields are set even without a body, because BaseRect, HitTest and GetControlRect work
    // from them.
    m_x = rect.left, m_y = rect.top, m_width = rect.Width(), m_height = rect.Height();
    if (m_body)
        m_body->Move(rect);
    if (redraw)
        Invalidate(false);
}

void KtCtl::ShowHide(bool show)
{
    if (m_body)
        m_body->Show(show);
    // IsVisible reads this bit and not the window, so the bit must follow each show or hide.
    show ? ClearState(kCtlStateHidden) : SetState(kCtlStateHidden);
}

int KtCtl::IsFlat()
{
    if (!m_body || !m_body->FlatControls())
        return 0;
    return (m_ownerBar || m_body->ParentIsControlBar()) ? 1 : 0;
}

int KtCtl::IsHovering()
{
    // Keyboard focus counts as hovering too, unless the style turns the focus highlight off.
    if (m_state & kCtlStateHot)
        return 1;
    return ((m_state & kCtlStateFocus) && !(m_style & kCtlStyleNoFocusHighlight)) ? 1 : 0;
}

void KtCtl::DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode)
{
    if (m_body)
        m_body->DrawIcon(dc, rect, mode);
}

int KtCtl::OnToolHitTest(const CPoint& /*point*/, ToolInfo* info)
{
    if (!m_companion || (m_style & kCtlStyleNoTips) || !m_body || !m_body->TipsOn())
        return -1;
    // A null info is allowed: the caller then learns only whether there is a tool.
    if (info) {
        info->size = 48;
        info->flags = 0x41000001u;
        info->owner = m_companion;
        info->tool = GetWindow();
        info->text = -1;
    }
    return 1;
}

// ---- Non-virtual operations -----------------------------------------------------------

void KtCtl::AddFriend(KtControlBarFace* bar, PfWindow* companion, int id, std::uint32_t style)
{
    m_ownerBar = bar, m_companion = companion, m_id = id;
    // Style bits are added to those already set, while SetControlStyle replaces them all. A null
    // bar makes InDialog true, which changes how keys and notifications are routed.
    m_style |= style;
}

bool KtCtl::IsMouseOver() { return m_body && m_body->IsMouseOver(); }

void KtCtl::SetIcon(int icon)
{
    m_icon = icon;
    Invalidate(true);
}

void KtCtl::SetUserRect(const CRect& rect)
{
    m_userRect = rect;
    SetState(kCtlStateUserRect);
}

void KtCtl::SetAsDefault(int on)
{
    const bool was = IsState(kCtlStateDefault);
    on ? SetState(kCtlStateDefault) : ClearState(kCtlStateDefault);
    // Repaints only when the bit really flips, so repeated calls with the same value cause no
    // redraw.
    if (was != (on != 0))
        Invalidate(true);
}

std::string KtCtlCutChars(const std::string& text, int chars)
{
    // Counts code points, not bytes: "déjà" cut to 2 gives "dé", which is three bytes. A negative
    // count gives an empty text.
    const std::u32string wide = PfTextCodec::Utf8ToUtf32(PfTextCodec::MakeValidUtf8(text));
    std::string out;
    for (std::size_t i = 0; i < wide.size() && i < static_cast<std::size_t>(std::max(chars, 0)); ++i)
        PfTextCodec::AppendUtf8(out, wide[i]);
    return out;
}

std::string KtCtlCommandText(KtAppCommands& commands, int id, int kind, int context)
{
    // The texts have no length of their own: the buffer grows until the text
    // ends short of it by more than a cut character could leave.
    constexpr std::size_t kFirst = 256, kLast = std::size_t{1} << 22, kCharBytes = 4;
    // Sizes run 256, 1024 and so on up to kLast. In the first buffer a text of 251 bytes is
    // accepted, since 251 + 4 < 256, but one of 252 might have been cut and is fetched again. At
    // kLast the text is taken as it is, which ends the loop.
    for (std::size_t size = kFirst;; size *= 4) {
        std::vector<char> buffer(size, '\0');
        if (commands.GetCommandString(id, kind, buffer.data(), static_cast<unsigned>(size), nullptr, context) <= 0)
            return {};
        // Forces a terminator, since the string built next reads up to the first zero byte.
        buffer.back() = '\0';
        const std::string text(buffer.data());
        if (text.size() + kCharBytes < size || size >= kLast)
            return PfTextCodec::MakeValidUtf8(text);
    }
}

// The label is kept whole; bytes that are no UTF-8 become replacement
// characters.
void KtCtl::SetControlLabel(const std::string& label)
{
    // Neither measures nor repaints; a new width needs CalculateSize afterwards.
    m_label = PfTextCodec::MakeValidUtf8(label);
}

void KtCtl::SendNotify(unsigned code)
{
    if (!m_body)
        return;
    // A dialog's parent hears each code; in a bar only an applied value goes out, as an
    // application command carrying the control's id.
    if (InDialog())
        m_body->NotifyParent(code);
    else if (code == kCtlNotifyApplied)
        m_body->CommandSend(kCtlAppliedCommand, kCtlAppliedArgument, m_id, 0);
}

void KtCtl::DrawBorder(PfDrawTarget& dc, const CRect& rect, std::uint32_t flags)
{
    if (m_body)
        m_body->DrawBorder(dc, rect, flags);
}

void KtCtl::DrawDropDown(PfDrawTarget& dc, const CRect& rect, int separator)
{
    if (m_body)
        m_body->DrawDropDown(dc, rect, separator);
}

void KtCtl::Invalidate(bool erase)
{
    if (m_body)
        m_body->Invalidate(erase);
}

void KtCtl::SetTimer(unsigned id, int milliseconds)
{
    if (m_body)
        m_body->SetTimer(id, milliseconds);
}

void KtCtl::KillTimer(unsigned id)
{
    if (m_body)
        m_body->KillTimer(id);
}

void KtCtl::SetFocus()
{
    if (m_body)
        m_body->TakeFocus();
}

void KtCtl::TrackHover()
{
    if (m_body)
        m_body->HoverRegister(true);
}

// ---- Messages ----------------------------------------------------------------------------

void KtCtl::OnSize() { NCSize(); }

void KtCtl::OnSetFocus()
{
    SetState(kCtlStateFocus);
    Invalidate(true);
    // In the base, SetCurrent acts only on a bar and this notification only in a dialog, so at
    // most one of them has an effect.
    SetCurrent();
    SendNotify(kCtlNotifySetFocus);
}

void KtCtl::OnKillFocus()
{
    ClearState(kCtlStateFocus);
    Invalidate(true);
    SendNotify(kCtlNotifyKillFocus);
}

void KtCtl::OnLButtonDown(const CPoint& /*point*/)
{
    SendNotify(kCtlNotifyClick);
    if (m_body)
        m_body->HideTip();
}

void KtCtl::OnLButtonDblClk(const CPoint& /*point*/)
{
    if (m_body)
        m_body->HideTip();
    SendNotify(kCtlNotifyDblClk);
}

void KtCtl::OnRButtonDown(const CPoint& /*point*/)
{
    SetCurrent();
    SendNotify(kCtlNotifyRClick);
    if (m_body)
        m_body->HideTip();
}

void KtCtl::OnRButtonDblClk(const CPoint& /*point*/)
{
    SendNotify(kCtlNotifyRDblClk);
    if (m_body)
        m_body->HideTip();
}

int KtCtl::OnMouseActivate()
{
    if (!m_body || !m_body->HelpMode())
        return 0;
    // Only tool-box and bar controls show help on a click; a plain dialog control answers 0 even
    // in help mode.
    if ((m_style & kCtlStyleToolBox) || m_ownerBar) {
        m_body->HelpShow(m_id);
        return MA_NOACTIVATEANDEAT;
    }
    return 0;
}

bool KtCtl::OnSetCursor() { return m_body && m_body->HelpMode(); }

void KtCtl::OnMouseMove(const CPoint& /*point*/, const KtCtlInput& input)
{
    if (!m_body)
        return;
    const bool tipsOn = m_body->TipsOn();
    // A control already highlighted by focus gets no hot state and no new tip; a tip on show is
    // hidden instead.
    const bool focusHighlight = IsState(kCtlStateFocus) && !(m_style & kCtlStyleNoFocusHighlight);
    if (!focusHighlight) {
        if (input.leftDown || input.rightDown || input.middleDown) {
            m_body->HideTip();
        } else if (tipsOn && !(m_style & kCtlStyleNoTips) && !m_body->ShuttingDown()) {
            // The tip's source depends on the host: the command id in a tool box, the bar's own
            // tip in a bar, the control's text elsewhere. A control with a companion is left out
            // here, as OnToolHitTest describes it.
            if (m_style & kCtlStyleToolBox)
                m_body->ShowCommandTip(m_id, m_body->ScreenRect());
            else if (m_ownerBar)
                m_body->ShowWindowTip();
            else if (!m_companion && m_body->HasParent())
                m_body->ShowTextTip(GetControlTip(), m_body->ScreenRect());
        }
        // The hot bit also guards the registration, so the mouse leaving is asked for once per
        // hover and not on each move.
        if (m_body->AppActive() && !IsState(kCtlStateHot) && (IsFlat() || m_body->Themed())) {
            SetState(kCtlStateHot);
            Invalidate(false);
            m_body->HoverRegister(true);
        }
    } else if (tipsOn) {
        m_body->HideTip();
    }
}

void KtCtl::OnMouseLeave()
{
    if (!m_body || !(IsFlat() || m_body->Themed()))
        return;
    // The edit-hover bit holds the hot look while it is set, even though the mouse has left.
    if (!IsState(kCtlStateHot) || IsState(kCtlStateEditHover))
        return;
    if (IsState(kCtlStateFocus) && !(m_style & kCtlStyleNoFocusHighlight))
        return;
    ClearState(kCtlStateHot);
    Invalidate(false);
    m_body->HoverRegister(false);
}

unsigned KtCtl::OnGetDlgCode() { return InDialog() ? 0u : kCtlDlgCodeBar; }

void KtCtl::OnContextMenu()
{
    // The old menu goes before AppendContextMenu runs, so the question to CommandHoldsMenu below
    // is not answered by a leftover menu.
    if (m_body)
        m_body->DestroyCommandMenu();
    AppendContextMenu();
    if (m_ownerBar)
        m_ownerBar->AppendContextMenu(m_body && m_body->CommandHoldsMenu() ? 32u : 0u);
}

bool KtCtl::OnChar(unsigned character, const KtCtlInput& input)
{
    if (character == kTab) {
        if (InDialog()) {
            if (m_body)
                m_body->NextDialogControl(input.shift);
        } else {
            // The owner bar is non-null here, because InDialog is false exactly when there is one.
            m_ownerBar->NextControl(input.shift);
        }
        return true;
    }
    // Return applies the value only in a bar; in a dialog it answers false, leaving the key to the
    // caller.
    if (character == kReturn && !InDialog()) {
        // The rubber band is removed before Apply, which may change what the active command draws.
        if (m_body)
            m_body->Unrubberband();
        Apply();
        return true;
    }
    return false;
}

void KtCtl::OnKeyDown(unsigned key)
{
    if (key == kVkReturn)
        SendNotify(kCtlNotifyReturn);
}

void KtCtl::OnEnable(bool enabled)
{
    enabled ? ClearState(kCtlStateDisabled) : SetState(kCtlStateDisabled);
    Invalidate(true);
}

void KtCtl::OnCaptureChanged()
{
    // PressEnd clears the pressed bit before it releases the capture, so a capture change caused
    // by that release stops here. Past this point the press was interrupted, and it is dropped
    // without any action.
    if (!IsState(kCtlStatePressed))
        return;
    ClearState(kCtlStatePressed | kCtlStatePressedInside);
    Invalidate(false);
}

void KtCtl::OnPaint(PfDrawTarget& dc)
{
    if (m_body)
        m_body->Paint(dc);
}

void KtCtl::PressBegin()
{
    // The bits are set before capture and focus are taken, so handlers those calls trigger already
    // see the control as pressed.
    SetState(kCtlStatePressed | kCtlStatePressedInside);
    if (m_body) {
        m_body->Capture(true);
        m_body->TakeFocus();
    }
    Invalidate(false);
}

bool KtCtl::PressEnd(const CPoint& point)
{
    // A release without a matching press, or after the capture was lost, does nothing and answers
    // false.
    if (!IsState(kCtlStatePressed))
        return false;
    ClearState(kCtlStatePressed | kCtlStatePressedInside);
    if (m_body)
        m_body->Capture(false);
    // If the mouse was released elsewhere, the hot look goes along with the press.
    if (!IsMouseOver())
        ClearState(kCtlStateHot);
    Invalidate(false);
    // The point decides whether the member acts: dragging off the control before releasing cancels
    // the click.
    return HitTest(point) != kCtlHitNone;
}
