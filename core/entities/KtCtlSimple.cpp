/*
 * Builds the simple controls and turns mouse input into state changes, commands and drop-downs.
 * What they need from the window layer goes through one installed table of function pointers,
 * looked up at the time of use, so a control still works when an entry is null. The create
 * operations set style and created state first, then the member's own values. For the command,
 * check box and colour controls a press has two halves: the down handler begins it, and the up
 * handler acts only if the pressed state is set and PressEnd accepts the point.
 */
#include "core/entities/KtCtlSimple.h"

#include "core/entities/KtCtlColor.h"
#include "platform/PfDrawTarget.h"

namespace {

const KtCtlSimpleLook*& TheLook()
{
    // The reference lets the setter assign through the call. The pointer starts as null without
    // any run-time initialisation, so it can be used while other static objects are still being
    // built.
    static const KtCtlSimpleLook* look = nullptr;
    return look;
}

const KtCtlSimpleLook& Look()
{
    // With no look installed this one, with all its entries null, stands in, so callers test only
    // the entry they want and never the look itself. An installed look is used in place, not
    // copied, and must therefore outlive its installation.
    static const KtCtlSimpleLook none;
    const KtCtlSimpleLook* look = TheLook();
    return look ? *look : none;
}

// The create operations' common part: the style joins the control's, the
// control is made.
void Created(KtCtl& control, std::uint32_t style)
{
    // The bits are added to those already there, so what a constructor set, such as the menu
    // button's drop-down bit, survives creation.
    control.SetControlStyle(control.GetControlStyle() | style);
    control.SetState(kCtlStateCreated);
}

void PaintBox(KtCtl& control, PfDrawTarget& dc, const CRect& rect, unsigned flags)
{
    if (const auto paint = Look().paintBox)
        paint(control, dc, rect, flags);
}

void HideTip(KtCtl& control)
{
    if (KtCtlBody* body = control.Body())
        body->HideTip();
}

void RestoreFocus(KtCtl& control)
{
    if (KtCtlBody* body = control.Body())
        body->RestoreFocus();
}

} // namespace

const KtCtlSimpleLook* KtCtlSimpleSetLook(const KtCtlSimpleLook* look)
{
    // The old pointer is copied out before the assignment, so a caller can put it back later.
    const KtCtlSimpleLook* before = TheLook();
    TheLook() = look;
    return before;
}

const KtCtlSimpleLook* KtCtlSimpleGetLook() { return TheLook(); }

// ---- The message ------------------------------------------------------------------------

KtCtlMessage::KtCtlMessage(int controlId) : KtCtl(controlId, kCtlTypeMessage)
{
    SetControlStyle(kCtlMessageStyle);
}

bool KtCtlMessage::CreateMessage(std::uint32_t style, int icon)
{
    Created(*this, style);
    SetIcon(icon);
    return true;
}

void KtCtlMessage::SetMessage(unsigned id)
{
    const auto load = Look().loadMessage;
    // Without a loader the label becomes empty; the previous text does not stay.
    SetControlLabel(load ? load(id) : std::string());
    Invalidate(true);
}

void KtCtlMessage::SetMessage(const char* text)
{
    // Null counts as empty text, since a std::string must not be built from a null pointer.
    SetControlLabel(text ? text : "");
    Invalidate(true);
}

// ---- The command button -------------------------------------------------------------------

KtCtlCommand::KtCtlCommand(int controlId) : KtCtl(controlId, kCtlTypeCommand) {}

bool KtCtlCommand::CreateCommand(std::uint32_t style, int command, int icon)
{
    Created(*this, style);
    m_command = command;
    // Icon 0 stands for the command's own number: command 57 with icon 0 gets icon 57. The command
    // must be stored before UpdateState, which asks about m_command.
    SetIcon(icon ? icon : command);
    UpdateState();
    return true;
}

void KtCtlCommand::SetCommand(int command, int icon)
{
    m_command = command;
    SetIcon(icon ? icon : command);
    UpdateState();
}

bool KtCtlCommand::CommandEnabled()
{
    // The application is asked on every call and nothing is cached; without the entry the command
    // counts as enabled.
    const auto disabled = Look().commandDisabled;
    return !(disabled && disabled(m_command, kCtlCommandContext));
}

void KtCtlCommand::UpdateState()
{
    const bool on = CommandEnabled();
    // With the entry installed, the window is switched and the disabled state is left to follow
    // from it. Only without it is the state bit changed here.
    if (const auto enable = Look().enableWindow)
        enable(*this, on);
    else
        on ? ClearState(kCtlStateDisabled) : SetState(kCtlStateDisabled);
    Invalidate(true);
}

void KtCtlCommand::Apply()
{
    if (const auto post = Look().postCommand)
        post(*this, m_command, kCtlCommandCode, InDialog());
}

void KtCtlCommand::OnPaint(PfDrawTarget& dc)
{
    // An icon that is still 0 is filled in from the command just before the base paints.
    if (!GetControlIcon())
        SetIcon(m_command);
    KtCtl::OnPaint(dc);
}

void KtCtlCommand::OnLButtonDown(const CPoint& /*point*/)
{
    HideTip(*this);
    // The click notice goes out even for a refused command or a disabled control; only the press
    // depends on both tests.
    SendNotify(kCtlNotifyClick);
    if (!CommandEnabled() || !IsEnabled())
        return;
    PressBegin();
}

void KtCtlCommand::OnLButtonUp(const CPoint& point)
{
    if (!IsState(kCtlStatePressed))
        return;
    if (!PressEnd(point))
        return;
    // Both tests are repeated because the answer can change between press and release. Command 0
    // posts nothing, and focus is restored only after a command was posted through Apply.
    if (CommandEnabled() && IsEnabled() && m_command != 0) {
        Apply();
        RestoreFocus(*this);
    }
}

// ---- The menu button ------------------------------------------------------------------------

KtCtlMenu::KtCtlMenu(int controlId) : KtCtl(controlId, kCtlTypeMenu)
{
    SetControlStyle(kCtlStyleDropDown);
}

bool KtCtlMenu::CreateMenu(std::uint32_t style, int icon, const char* label)
{
    Created(*this, style);
    SetIcon(icon);
    if (label)
        SetControlLabel(label);
    return true;
}

int KtCtlMenu::ShowMenu(const Menu* menu, PfWindow* owner)
{
    // The tip is hidden even when there is no menu; in that case 0 is answered and the menu shown
    // last is kept.
    HideTip(*this);
    if (!menu)
        return 0;
    // The copy keeps ShownMenu valid after the caller's menu is gone, and it is taken before
    // tracking starts.
    m_shown = *menu;
    KtCtlBody* body = Body();
    if (body)
        body->Unrubberband();
    int chosen = 0;
    if (const auto track = Look().trackMenu) {
        // The anchor lies one unit left of and above the lower left corner: a rectangle with left
        // 100 and bottom 50 gives (99, 49). Without a body the control's own rectangle is used.
        const CRect screen = body ? body->ScreenRect() : GetControlRect();
        chosen = track(*this, *menu, owner, CPoint(screen.left - 1, screen.bottom - 1));
    }
    return chosen;
}

void KtCtlMenu::OnLButtonDown(const CPoint& /*point*/)
{
    HideTip(*this);
    SendNotify(kCtlNotifyClick);
    DropDown();
}

// ---- The check box ----------------------------------------------------------------------------

KtCtlCheckBox::KtCtlCheckBox(int controlId) : KtCtl(controlId, kCtlTypeCheckBox) {}

bool KtCtlCheckBox::CreateCheckBox(std::uint32_t style, int state, int icon)
{
    Created(*this, style);
    // Icon 0 falls back to the control id, so a check box without an icon of its own is still
    // given a number.
    SetIcon(icon ? icon : GetControlID());
    m_checkState = state;
    Invalidate(true);
    return true;
}

void KtCtlCheckBox::SetCheckState(int state)
{
    m_checkState = state;
    Invalidate(true);
}

void KtCtlCheckBox::SetCheckIcons(int checkedIcon, int uncheckedIcon)
{
    m_checkedIcon = checkedIcon, m_uncheckedIcon = uncheckedIcon;
    Invalidate(true);
}

void KtCtlCheckBox::Apply()
{
    // The derived control receives the value first, so whoever gets the notice finds it already
    // handed over.
    ApplyState(m_checkState);
    SendNotify(kCtlNotifyApplied);
}

void KtCtlCheckBox::CalculateSize()
{
    KtCtl::CalculateSize();
    const CRect r = GetControlRect();
    // The base size must be computed first, as the box column is added to it: a width of 40
    // becomes 56.
    SetSize(r.Width() + kCtlBoxColumn, r.Height());
}

void KtCtlCheckBox::NCSize()
{
    KtCtl::NCSize();
    const CRect client = BaseRect();
    const int insetX = Body() ? Body()->ImageInsetX() : 3;
    const int insetY = Body() ? Body()->ImageInsetY() : 3;
    // The content is rebuilt from the base rectangle and replaces what the base call set; the
    // other two rectangles are passed back as they were. For a client of 0 to 100 with inset 3,
    // the content runs from 19 to 97 with the box at the left, and from 3 to 81 with it at the
    // right.
    CRect content = client;
    if (GetControlStyle() & kCtlCheckBoxRight)
        content.right -= kCtlBoxColumn;
    else
        content.left += kCtlBoxColumn;
    content = CRect(content.left + insetX, content.top + insetY, content.right - insetX, content.bottom - insetY);
    SetContentRects(content, GetDropDownRect(), GetDropperRect());
}

CRect KtCtlCheckBox::BoxRect() const
{
    const CRect client = BaseRect();
    const int insetX = Body() ? Body()->ImageInsetX() : 3;
    // The box keeps the client's full height. For a client of 0 to 100 with inset 3 it spans 84 to
    // 97 at the right and 3 to 16 at the left, clear of the content set in NCSize.
    if (GetControlStyle() & kCtlCheckBoxRight)
        return CRect(client.right - insetX - kCtlBoxWidth, client.top, client.right - insetX, client.bottom);
    return CRect(client.left + insetX, client.top, client.left + insetX + kCtlBoxWidth, client.bottom);
}

unsigned KtCtlCheckBox::BoxFlags() const
{
    unsigned flags = 0;
    // In the three-state style a value other than 1 or 2 draws as state 0; in the two-state style
    // any nonzero value is checked. Disabled is added on top: state 1 gives 0x4008 | 0x100 =
    // 0x4108.
    if (GetControlStyle() & kCtlCheckThreeState)
        flags = m_checkState == 1 ? kCtlBoxThreeState1 : m_checkState == 2 ? kCtlBoxThreeState2 : kCtlBoxThreeState0;
    else if (m_checkState != 0)
        flags = kCtlBoxChecked;
    if (!IsEnabled())
        flags |= kCtlBoxDisabled;
    return flags;
}

void KtCtlCheckBox::OnPaint(PfDrawTarget& dc)
{
    // The icon is chosen at paint time, so a state change only has to invalidate the control.
    if (GetControlStyle() & kCtlStyleStateIcons)
        SetIcon(m_checkState != 0 ? m_checkedIcon : m_uncheckedIcon);
    KtCtl::OnPaint(dc);
    PaintBox(*this, dc, BoxRect(), BoxFlags());
}

void KtCtlCheckBox::OnLButtonDown(const CPoint& /*point*/)
{
    HideTip(*this);
    SendNotify(kCtlNotifyClick);
    PressBegin();
}

void KtCtlCheckBox::OnLButtonUp(const CPoint& point)
{
    if (!IsState(kCtlStatePressed))
        return;
    if (!PressEnd(point))
        return;
    // Three states cycle 0, 1, 2, 0, while in two states any nonzero value goes to 0. The new
    // state must be stored before Apply, which passes m_checkState on.
    if (GetControlStyle() & kCtlCheckThreeState)
        m_checkState = m_checkState == 0 ? 1 : m_checkState == 1 ? 2 : 0;
    else
        m_checkState = m_checkState != 0 ? 0 : 1;
    Invalidate(true);
    Apply();
    RestoreFocus(*this);
}

// ---- The date-time field ------------------------------------------------------------------------

int KtCtlDateTime::CreateDate(std::uint32_t style, std::uint32_t /*flags*/, int icon)
{
    Created(*this, style);
    SetIcon(icon);
    return 1;
}

int KtCtlDateTime::CreateTime(std::uint32_t style, std::uint32_t flags, int icon)
{
    // The call is virtual, so a derived class that overrides CreateDate is reached for times as
    // well.
    return CreateDate(style, flags, icon);
}

// ---- The colour control ---------------------------------------------------------------------------

KtCtlColor::KtCtlColor(int controlId) : KtCtl(controlId, kCtlTypeColor) {}

bool KtCtlColor::CreateColor(std::uint32_t style, const void* palette, PfColorRef colour, int icon, int checkState)
{
    Created(*this, style);
    m_palette = palette;
    m_colour = colour;
    SetIcon(icon);
    m_checkState = checkState;
    Invalidate(true);
    return true;
}

void KtCtlColor::SetColor(const void* palette, PfColorRef colour)
{
    m_colour = colour;
    // Null keeps the current palette; DropDown relies on this when it changes only the colour.
    if (palette)
        m_palette = palette;
    Invalidate(true);
}

void KtCtlColor::SetCheckState(int state)
{
    m_checkState = state;
    Invalidate(true);
}

void KtCtlColor::CalculateSize()
{
    KtCtl::CalculateSize();
    if (GetControlStyle() & kCtlStyleCheckBox) {
        const CRect r = GetControlRect();
        SetSize(r.Width() + kCtlBoxColumn, r.Height());
    }
}

void KtCtlColor::NCSize()
{
    KtCtl::NCSize();
    if (GetControlStyle() & kCtlStyleCheckBox) {
        // Here the base's content is kept and only its left edge moves, so a content of 3 to 97
        // becomes 19 to 97.
        CRect content = GetContentRect();
        content.left += kCtlBoxColumn;
        SetContentRects(content, GetDropDownRect(), GetDropperRect());
    }
}

CRect KtCtlColor::BoxRect() const
{
    const CRect client = BaseRect();
    const int insetX = Body() ? Body()->ImageInsetX() : 3;
    return CRect(client.left + insetX, client.top, client.left + insetX + kCtlBoxWidth, client.bottom);
}

void KtCtlColor::DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode)
{
    const auto paint = Look().paintColoredIcon;
    if (m_iconColoring && GetControlIcon() && paint)
        paint(*this, dc, rect, mode);
    else
        KtCtl::DrawIcon(dc, rect, mode);
}

void KtCtlColor::OnPaint(PfDrawTarget& dc)
{
    KtCtl::OnPaint(dc);
    if (!m_iconColoring) {
        // The user rectangle is relative to the content's corner, so only the content's left and
        // top are added: user 2 to 10 in a content starting at 19 becomes 21 to 29. The fill
        // counts the right and bottom edges in, giving a width of 9, and a rectangle with equal
        // edges still shows one unit.
        const CRect user = GetUserRect();
        const CRect content = GetContentRect();
        const CRect moved(user.left + content.left, user.top + content.top, user.right + content.left,
                          user.bottom + content.top);
        if (!UserPaint(dc, moved) && moved.right >= moved.left && moved.bottom >= moved.top)
            dc.FillRect({moved.left, moved.top, moved.Width() + 1, moved.Height() + 1}, m_colour);
    }
    if (GetControlStyle() & kCtlStyleCheckBox)
        PaintBox(*this, dc, BoxRect(), (m_checkState ? kCtlBoxChecked : 0u) | (IsEnabled() ? 0u : kCtlBoxDisabled));
}

void KtCtlColor::OnLButtonDown(const CPoint& point)
{
    HideTip(*this);
    SendNotify(kCtlNotifyClick);
    const int hit = HitTest(point);
    const std::uint32_t style = GetControlStyle();
    const bool split = (style & kCtlStyleSplit) != 0;
    const bool onBox = (style & kCtlStyleCheckBox) && point.x < kCtlBoxColumn;
    // Box, dropper and the main part of a split control wait for the release. Without the split
    // style the main part opens the picker at once, as the drop-down part does.
    if (onBox || hit == kCtlHitDropper || (split && hit == kCtlHitMain)) {
        PressBegin();
        return;
    }
    if (hit == kCtlHitDropDown || hit == kCtlHitMain) {
        if (KtCtlBody* body = Body())
            body->Unrubberband();
        DropDown();
    }
}

void KtCtlColor::OnLButtonUp(const CPoint& point)
{
    if (!IsState(kCtlStatePressed))
        return;
    if (PressEnd(point)) {
        const int hit = HitTest(point);
        // The release point picks the action, with the box tested first. Apart from the box and
        // the drop-down part, a release applies the current colour again.
        if ((GetControlStyle() & kCtlStyleCheckBox) && point.x < kCtlBoxColumn) {
            m_checkState = m_checkState ? 0 : 1;
            Invalidate(true);
            ApplyState(m_checkState);
        } else if (hit == kCtlHitDropDown) {
            DropDown();
        } else {
            Apply();
        }
    }
    // Focus goes back even when PressEnd rejects the point, unlike in the command button and check
    // box.
    RestoreFocus(*this);
}

void KtCtlColor::DropDown()
{
    const auto pick = Look().pickColor;
    if (!pick)
        return;
    CRect anchor = Body() ? Body()->ScreenRect() : GetControlRect();
    if (Body() && Body()->Themed())
        anchor.bottom -= 1, anchor.left += 1;
    // The result starts as the current colour, and a false answer leaves the control untouched.
    // The new colour is stored before Apply and the notice, so both work with it.
    PfColorRef chosen = m_colour;
    if (!pick(*this, anchor, m_colour, chosen))
        return;
    SetColor(nullptr, chosen);
    Apply();
    SendNotify(kCtlNotifyApplied);
}
