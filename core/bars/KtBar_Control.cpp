/*
 * Keeps the row of controls that the running command puts on the bar. A set is built in a fixed
 * order: BeginControlSet clears the old one, the Add methods append hidden controls, and
 * EndControlSet initialises, sizes and finally shows them. The set is the first m_count slots of
 * m_controls, where a slot may be empty, with m_current and m_currentId naming the control that
 * has the bar's attention. When commands interrupt each other, TakeControls moves the set out and
 * GiveControls puts it back, after which DisplayCommandControls shows it again.
 */
#include "core/bars/KtBar_Control.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlSimple.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Makes the window of each control. While it is null CreateControlWindow fails, so no control gets
// onto the bar.
KtBarCtlWindowMaker g_ctlWindowMaker = nullptr;

// The window of a control shown (without activation) or hidden; the
// control's own wish to be seen (IsVisible) stays as it is.
void ShowWindowOf(KtCtl& control, bool show)
{
    // A control without a body has no window yet and is passed over.
    if (KtCtlBody* body = control.Body())
        body->Show(show);
}

int Width(const KtCtl& control) { return control.GetControlRect().Width(); }
int Height(const KtCtl& control) { return control.GetControlRect().Height(); }

} // namespace

KtBarCtlWindowMaker KtSetBarCtlWindowMaker(KtBarCtlWindowMaker maker)
{
    // The former maker is returned so that a caller can put it back later.
    KtBarCtlWindowMaker before = g_ctlWindowMaker;
    g_ctlWindowMaker = maker;
    return before;
}

KtBarCtlWindowMaker KtGetBarCtlWindowMaker() { return g_ctlWindowMaker; }

KtBar_Control::KtBar_Control(const char* section, int barIndex) : KtBar(section, barIndex, nullptr) {}

KtBar_Control::~KtBar_Control()
{
    // The controls go before the bar's window, each taking its own window.
    for (auto& control : m_controls)
        control.reset();
}

// Capacity never exceeds the number of slots, so the Add methods' test of m_count against it also
// keeps Insert inside the array.
void KtBar_Control::SetCapacity(int capacity) { m_capacity = std::clamp(capacity, 0, kBarControlSlots); }

// Answers null both outside the array and for an empty slot. It does not look at m_count, so
// callers bound their own loops.
KtCtl* KtBar_Control::GetControl(int index) const
{
    if (index < 0 || index >= kBarControlSlots)
        return nullptr;
    return m_controls[static_cast<size_t>(index)].get();
}

// ---- Starting, filling and ending a set ----------------------------------------------

bool KtBar_Control::BeginControlSet(int commandId)
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    // A command that already owns the set is starting over, and only its own controls have to go.
    // Otherwise the sets saved by the commands below it may still be in view and are hidden as
    // well.
    if (active && (active->GetCommandFlags() & kCmdFlagOwnsControlSet)) {
        if (!DestroyControls())
            return false;
    } else {
        // The active command owns no set yet. An interrupted command took its
        // own set along when it was interrupted (the command stack's push),
        // so what is still on the bar belongs to no running command. The
        // interrupted commands' sets, shown until now, are hidden.
        DestroyControls();
        for (KtCmd* below = active ? active->GetPreviousCommand() : nullptr; below; below = below->GetPreviousCommand())
            for (const auto& c : below->SavedEditBar().set.controls)
                if (c)
                    ShowWindowOf(*c, false);
    }
    // Marks the set as this command's own, so its next BeginControlSet takes the first branch.
    if (active)
        active->SetCommandFlags(active->GetCommandFlags() | kCmdFlagOwnsControlSet);
    m_command = commandId;
    return true;
}

void KtBar_Control::Insert(std::unique_ptr<KtCtl> control, bool atFront)
{
    if (atFront && m_count > 0) {
        // Moves from the back, so each pointer lands in a slot already emptied: with three
        // controls 2 goes to 3, 1 to 2 and 0 to 1. The slot at m_count must exist, which the Add
        // methods check beforehand.
        for (int i = m_count; i > 0; --i)
            m_controls[static_cast<size_t>(i)] = std::move(m_controls[static_cast<size_t>(i - 1)]);
        m_controls[0] = std::move(control);
    } else {
        m_controls[static_cast<size_t>(m_count)] = std::move(control);
    }
    ++m_count;
}

// Takes ownership of made. True does not mean the control is on the bar: a null control or one
// whose window fails is dropped, and the set goes on. A caller that needs the control has to look
// it up by id.
bool KtBar_Control::AddMade(KtCtl* made, int id, unsigned style, bool atFront, int kind)
{
    std::unique_ptr<KtCtl> control(made);
    if (!control)
        return true;
    if (!CreateControlWindow(*control, id))
        return true; // not reported: the set goes on without it
    // The reference is taken before the pointer is moved into its slot; control is null
    // afterwards, while the object itself stays where it is.
    KtCtl& c = *control;
    Insert(std::move(control), atFront);
    // Kept hidden until SizeAllControls has given it a place.
    ShowWindowOf(c, false);
    constexpr unsigned kShown = kCtlStyleLabel | kCtlStyleIcon;
    if (kind == kCtlTypeCommand) {
        // A command needs something to show: a style with neither label nor icon gets the icon. A
        // style that names one of them is left alone.
        const unsigned shown = (style & kShown) ? style : (style | kCtlStyleIcon);
        if (auto* command = dynamic_cast<KtCtlCommand*>(&c))
            command->CreateCommand(shown, id, id);
    } else if (kind == kCtlTypeMessage) {
        // The same rule for messages, but with the label as the default.
        const unsigned shown = (style & kShown) ? style : (style | kCtlStyleLabel);
        if (auto* message = dynamic_cast<KtCtlMessage*>(&c))
            message->CreateMessage(shown | kCtlStyleNoTips, 0);
    } else {
        c.SetControlStyle(c.GetControlStyle() | style);
    }
    c.AddFriend(this, nullptr, id, 0);
    return true;
}

bool KtBar_Control::AddControl(int id, unsigned style, bool atFront)
{
    // Checked before the control is made, so a full bar leaves nothing to clean up. This is the
    // only case that answers false.
    if (m_count >= m_capacity)
        return false;
    return AddMade(MakeControl(id), id, style, atFront, 0);
}

bool KtBar_Control::AddCommand(int id, unsigned style, bool atFront)
{
    if (m_count >= m_capacity)
        return false;
    return AddMade(MakeCommandControl(id), id, style, atFront, kCtlTypeCommand);
}

bool KtBar_Control::AddMessage(int id, unsigned style, bool atFront)
{
    if (m_count >= m_capacity)
        return false;
    // The application's own control for the id comes first; a plain message control is the
    // fallback.
    KtCtl* made = MakeControl(id);
    if (!made)
        made = MakeMessageControl(id);
    return AddMade(made, id, style, atFront, kCtlTypeMessage);
}

// Puts a new control into the slot of an old one, so its place in the row stays. If the new
// control cannot be made the old one remains and the answer is true; if its window fails the old
// one remains too, with false.
bool KtBar_Control::ReplaceControl(int oldId, int newId, unsigned style)
{
    const int index = FindControl(oldId);
    if (index == kBarNoControl)
        return false;
    std::unique_ptr<KtCtl> made(MakeControl(newId));
    if (!made)
        return true;
    if (!CreateControlWindow(*made, newId))
        return false;
    std::unique_ptr<KtCtl>& slot = m_controls[static_cast<size_t>(index)];
    // Only now, with the new control and its window ready, is the old one given up.
    Discard(slot);
    slot = std::move(made);
    KtCtl& c = *slot;
    c.AddFriend(this, nullptr, newId, 0);
    c.SetControlStyle(c.GetControlStyle() | style);
    c.SetControlLabel(KtCtlCutChars(CommandText(newId, 1), kBarReplaceLabelChars));
    ShowWindowOf(c, false);
    // Init answers 1 for success. The new width can move everything to its right, so the whole row
    // is laid out again, which also shows the control.
    if (c.Init(0, 0) == 1)
        return SizeAllControls();
    // The slot stays empty: every walk of the set passes over it.
    slot.reset();
    return false;
}

bool KtBar_Control::EndControlSet()
{
    // When a control fails to initialise the row is not laid out, and the new controls stay
    // hidden.
    if (!InitAllControls())
        return false;
    return SizeAllControls();
}

bool KtBar_Control::InitAllControls()
{
    for (int i = 0; i < m_count; ++i) {
        KtCtl* c = GetControl(i);
        if (!c)
            continue;
        // The label is set before Init, so a control already has it while it initialises. The
        // first control that fails ends the walk, and those after it are not initialised.
        c->SetControlLabel(CommandText(c->GetControlID(), 1));
        if (c->Init(0, 0) != 1)
            return false;
    }
    return true;
}

void KtBar_Control::Discard(std::unique_ptr<KtCtl>& control)
{
    if (!control)
        return;
    // Hidden first, so the window is out of view before it is destroyed.
    ShowWindowOf(*control, false);
    // The control's body destroys its window with it.
    control.reset();
}

bool KtBar_Control::DestroyControls()
{
    // The count is cleared before the controls go, so code that walks the set while they are being
    // destroyed finds it empty. All slots are emptied, not only those below the old count.
    m_count = 0;
    m_current = kBarNoControl;
    m_currentId = 0;
    for (auto& control : m_controls)
        Discard(control);
    RepaintBar();
    return true;
}

// ---- The command stack's hand-over ---------------------------------------------------

KtControlSet KtBar_Control::TakeControls()
{
    // The windows stay as they are: a command that runs meanwhile without
    // a set of its own leaves them in view (BeginControlSet hides them).
    KtControlSet set;
    // Empty slots are carried over as null entries, so an index into the set still names the same
    // control when GiveControls puts it back.
    for (int i = 0; i < m_count; ++i)
        set.controls.push_back(std::move(m_controls[static_cast<size_t>(i)]));
    // What lies past the count belongs to no set.
    for (int i = m_count; i < kBarControlSlots; ++i)
        Discard(m_controls[static_cast<size_t>(i)]);
    // The bar forgets the set without repainting, as the controls live on in the returned set.
    m_count = 0;
    m_current = kBarNoControl;
    m_currentId = 0;
    return set;
}

void KtBar_Control::GiveControls(KtControlSet set, int count, int current)
{
    // What is on the bar now was the set of the command that ended.
    DestroyControls();
    // A count that does not fit is cut down: 5 with three controls in the set gives 3, and a
    // negative one gives 0.
    const int n = std::clamp(count, 0, std::min(kBarControlSlots, static_cast<int>(set.controls.size())));
    for (int i = 0; i < n; ++i)
        m_controls[static_cast<size_t>(i)] = std::move(set.controls[static_cast<size_t>(i)]);
    set.clear();
    m_count = n;
    // A current index outside the set or on an empty slot becomes "no control" instead of a stale
    // position.
    KtCtl* c = (current >= 0 && current < n) ? GetControl(current) : nullptr;
    m_current = c ? current : kBarNoControl;
    m_currentId = c ? c->GetControlID() : 0;
}

void KtBar_Control::DisplayCommandControls(KtCmd& /*command*/)
{
    // Brings the windows back after GiveControls, which moves the controls without showing them. A
    // control that wants to stay hidden does.
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            ShowWindowOf(*c, c->IsVisible() != 0);
}

// ---- Layout ----------------------------------------------------------------------------

bool KtBar_Control::ResizeAllControls(int shrink)
{
    for (int i = 0; i < m_count; ++i) {
        KtCtl* c = GetControl(i);
        if (!c)
            continue;
        // The size is worked out anew before the shrink is taken off, so SizeAllControls can call
        // this first with 0 and then with the real amount.
        c->CalculateSize();
        if (c->GetControlStyle() & kBarCtlShrink)
            c->SetSize(std::max(0, Width(*c) - shrink), Height(*c));
    }
    return true;
}

// Lays the controls out from left to right, all at the same top, and reports where the row ends.
// With a left margin of 4 and widths of 60 and 40 they stand at 4 and 64, and right is 104.
bool KtBar_Control::PositionAllControls(int* right)
{
    const PfRect client = ClientRect();
    int x = client.x + m_margins.left;
    const int y = client.y + m_margins.top;
    for (int i = 0; i < m_count; ++i) {
        KtCtl* c = GetControl(i);
        if (!c)
            continue;
        const std::uint32_t style = c->GetControlStyle();
        // The gap goes before the control and so moves it and everything after it.
        if (style & kBarCtlGap)
            x += kBarCtlGapWidth;
        const int w = Width(*c), h = Height(*c);
        c->SetControlRect(CRect(x, y, x + w, y + h), 0);
        // A control with this style does not move x on, so the next one is placed at the same left
        // edge, on top of it.
        if (!(style & kBarCtlSameX))
            x += w;
    }
    if (right)
        *right = x;
    return true;
}

// Lays the row out at its natural width first, then shares the missing or spare room among the
// controls whose style allows it. The controls are shown at the end, once their places are final.
bool KtBar_Control::SizeAllControls()
{
    int right = 0;
    if (!ResizeAllControls(0) || !PositionAllControls(&right))
        return false;
    const PfRect client = ClientRect();
    int available = client.Right() - kBarRowRightRoom;
    // All bits of the mask must be set, not just one. Then the bar's caption, as wide as its text
    // plus a fixed room, takes its part of the row.
    if ((ProgramFlags() & kAppFlags2Default) == kAppFlags2Default)
        available -= MeasureBarText(KtApp::LoadStringA(kIdsEditBar, nullptr)) + kBarCaptionRoom;
    int shrinkable = 0, stretchable = 0;
    for (int i = 0; i < m_count; ++i)
        if (const KtCtl* c = GetControl(i)) {
            shrinkable += (c->GetControlStyle() & kBarCtlShrink) ? 1 : 0;
            stretchable += (c->GetControlStyle() & kBarCtlStretch) ? 1 : 0;
        }
    if (right > available && shrinkable > 0) {
        // The overhang is split evenly: a row ending at 500 with 470 available and two shrinkable
        // controls takes 15 off each. The division drops the remainder, so an overhang of 31
        // leaves one pixel.
        ResizeAllControls((right - available) / shrinkable);
        PositionAllControls(&right);
    } else if (stretchable > 0) {
        // With 470 available, a row ending at 410 and three stretchable controls each grows by 20.
        // If the row is too long and nothing can shrink, grow is negative and the stretchable
        // controls give way, though never below a width of 0.
        const int grow = (available - right) / stretchable;
        for (int i = 0; i < m_count; ++i)
            if (KtCtl* c = GetControl(i); c && (c->GetControlStyle() & kBarCtlStretch))
                c->SetSize(std::max(0, Width(*c) + grow), Height(*c));
        PositionAllControls(&right);
    }
    ShowHideAllControls(true);
    return true;
}

KtBarSize KtBar_Control::CalcDynamicLayout(int length, uint32_t mode)
{
    const int frame = FrameWidth();
    // Without a known frame width the base bar's layout is used. Otherwise the bar spans the frame
    // less its sizing border, whatever length and mode ask for.
    if (frame <= 0)
        return KtBar::CalcDynamicLayout(length, mode);
    const int width = std::max(0, frame - SizingFrameWidth());
    SetMruWidth(static_cast<uint32_t>(width));
    KtBars* bars = KtGetBars();
    // The common bar height applies; the docked size stands in when there are no bars to ask.
    return {width, bars ? bars->GetBarHeight() : GetDockSize().cy};
}

// ---- Showing, enabling and the focus ---------------------------------------------------

bool KtBar_Control::ShowHideAllControls(bool show)
{
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            ShowWindowOf(*c, show && c->IsVisible() != 0);
    RepaintBar();
    return true;
}

bool KtBar_Control::EnableAllControls(bool enable)
{
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i)) {
            c->Enable(enable);
            c->OnEnable(enable);
        }
    // One repaint of the bar covers all controls, while EnableControl repaints only the one it
    // changed.
    RepaintBar();
    return true;
}

bool KtBar_Control::EnableControl(int id, bool enable)
{
    const int index = FindControl(id);
    if (index == kBarNoControl)
        return false;
    KtCtl* c = GetControl(index);
    // FindControl passes over empty slots, so an index it returns has a control behind it.
    c->Enable(enable);
    c->OnEnable(enable);
    c->Repaint();
    return true;
}

bool KtBar_Control::SetActiveAllControls()
{
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            c->SetActive();
    return true;
}

bool KtBar_Control::KillActiveAllControls()
{
    // The first control that refuses ends the walk; those before it have already given up their
    // active state.
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i); c && !c->KillActive())
            return false;
    return true;
}

// Moves the focus to the next control that is enabled and wants to be seen, going round at either
// end, and returns its index. If there is none, the current one stays.
int KtBar_Control::NextControl(bool backwards)
{
    if (m_count <= 0)
        return m_current;
    const bool none = m_current < 0 || m_current >= m_count;
    // Without a current control the search starts just outside the row, so the first step lands on
    // index 0 going forwards and on m_count - 1 going backwards.
    const int start = none ? (backwards ? m_count : -1) : m_current;
    const int step = backwards ? -1 : 1;
    for (int k = 1; k <= m_count; ++k) {
        // Adding m_count corrects the negative remainder C++ gives: with three controls, going
        // backwards from 0, -1 % 3 is -1 and becomes 2. After m_count steps the search is back at
        // its start.
        const int i = ((start + step * k) % m_count + m_count) % m_count;
        KtCtl* c = GetControl(i);
        if (c && c->IsEnabled() && c->IsVisible()) {
            c->SetFocus();
            m_current = i;
            m_currentId = c->GetControlID();
            return i;
        }
    }
    return m_current;
}

bool KtBar_Control::SetFocusToControl(int id)
{
    const int index = FindControl(id);
    if (index == kBarNoControl)
        return false;
    GetControl(index)->SetFocus();
    return true;
}

// ---- Finding -----------------------------------------------------------------------------

int KtBar_Control::FindControl(void* window) const
{
    // A control without a window would match a null pointer, so null is turned away first.
    if (!window)
        return kBarNoControl;
    for (int i = 0; i < m_count; ++i)
        if (const KtCtl* c = GetControl(i); c && c->GetWindow() == window)
            return i;
    return kBarNoControl;
}

// With the same id on the bar twice, the one further left in the set is found.
int KtBar_Control::FindControl(int id) const
{
    for (int i = 0; i < m_count; ++i)
        if (const KtCtl* c = GetControl(i); c && c->GetControlID() == id)
            return i;
    return kBarNoControl;
}

KtCtl* KtBar_Control::FindOfType(int id, int type) const
{
    // Id, type and the created state must all fit. A control with the right id but another type
    // does not end the search.
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i); c && c->GetControlID() == id && c->GetControlType() == type &&
            c->IsState(kCtlStateCreated))
            return c;
    return nullptr;
}

KtCtl* KtBar_Control::FindPicture(int id) { return FindOfType(id, kCtlTypePicture); }
KtCtl* KtBar_Control::FindMessage(int id) { return FindOfType(id, kCtlTypeMessage); }
KtCtl* KtBar_Control::FindCommand(int id) { return FindOfType(id, kCtlTypeCommand); }
KtCtl* KtBar_Control::FindColor(int id) { return FindOfType(id, kCtlTypeColor); }
KtCtl* KtBar_Control::FindMenu(int id) { return FindOfType(id, kCtlTypeMenu); }
KtCtl* KtBar_Control::FindCheckBox(int id) { return FindOfType(id, kCtlTypeCheckBox); }
KtCtl* KtBar_Control::FindData(int id) { return FindOfType(id, kCtlTypeData); }
KtCtl* KtBar_Control::FindTable(int id) { return FindOfType(id, kCtlTypeTable); }
KtCtl* KtBar_Control::FindDateTime(int id) { return FindOfType(id, kCtlTypeDateTime); }
KtCtl* KtBar_Control::FindAnimation(int id) { return FindOfType(id, kCtlTypeAnimation); }

void KtBar_Control::SetMessageText(int id, const std::string& text)
{
    // Does nothing when the set has no created message control with this id.
    if (auto* message = dynamic_cast<KtCtlMessage*>(FindMessage(id)))
        message->SetMessage(text);
}

// ---- Broadcasts and commands -------------------------------------------------------------

void KtBar_Control::NotifyOfChange()
{
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            c->UpdateOnChange();
}

bool KtBar_Control::UpdateState(unsigned /*flags*/)
{
    // False tells the caller that there was nothing to update.
    if (m_count <= 0)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            c->UpdateState();
    return true;
}

void KtBar_Control::OnTableChange(int table, int row, KtDwg* drawing)
{
    for (int i = 0; i < m_count; ++i)
        if (KtCtl* c = GetControl(i))
            c->OnTableChange(table, row, drawing);
}

bool KtBar_Control::OnCommand(uint32_t wParam, intptr_t lParam)
{
    // The current control is asked first, and only what it does not claim goes to the base bar.
    // lParam carries the window the command came from.
    if (KtCtl* c = (m_current >= 0 && m_current < m_count) ? GetControl(m_current) : nullptr) {
        const int id = static_cast<int>(wParam & 0xFFFFu);
        const unsigned code = wParam >> 16;
        if (c->IsControlCommand(id, reinterpret_cast<PfWindow*>(lParam), code))
            return true;
    }
    return KtBar::OnCommand(wParam, lParam);
}

// ---- Tips --------------------------------------------------------------------------------

void KtBar_Control::OnMouseMove(PfPoint client, std::uint32_t buttons, PfPoint screen)
{
    // The tip search works in the bar's client coordinates, while the base bar gets the screen
    // position.
    TipAt(client, buttons);
    KtBar::OnMouseMove(screen);
}

void KtBar_Control::TipAt(PfPoint client, std::uint32_t buttons)
{
    // Any pressed button takes the tip away, and no new one comes up while it is held.
    if (buttons & (kBarMouseLeft | kBarMouseRight | kBarMouseMiddle)) {
        HideTip();
    } else if (TipsOn()) {
        for (int i = 0; i < m_count; ++i) {
            KtCtl* c = GetControl(i);
            if (!c)
                continue;
            const CRect r = c->GetControlRect();
            // The right and bottom edges are left out, so a point on the border between two
            // neighbours belongs to the right one alone.
            if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
                if (!(c->GetControlStyle() & kBarCtlNoTip))
                    ShowControlTip(*c);
                // The first control under the pointer ends the search even when its style forbids
                // a tip; one lying on top of it at the same place is not asked.
                break;
            }
        }
    }
}

// ---- Settings ------------------------------------------------------------------------------

int KtBar_Control::Create(wxWindow* parent, uint32_t style, uint32_t dockStyle)
{
    return KtBar::Create(parent, style, dockStyle);
}

void KtBar_Control::WriteSize()
{
    // The write takes an address and a length of 4 bytes, so the value is first copied into a
    // variable of exactly that size.
    const int32_t columns = m_columns;
    CAD_RegWriteValue(KT_INI_INDEX, 4, "Bars", GetSection(), "Columns", &columns);
}

// ---- What the bar asks of the application ----------------------------------------------------

KtCtl* KtBar_Control::MakeControl(int id)
{
    // The caller takes over the object; null, also when there is no application, means no control
    // for this id.
    KtApp* app = KtGetApp();
    return app ? app->GetControlObject(id) : nullptr;
}

// Running out of memory gives null here instead of an exception, and AddMade treats that as a
// control that was not made.
KtCtl* KtBar_Control::MakeCommandControl(int id) { return new (std::nothrow) KtCtlCommand(id); }

KtCtl* KtBar_Control::MakeMessageControl(int id) { return new (std::nothrow) KtCtlMessage(id); }

bool KtBar_Control::CreateControlWindow(KtCtl& control, int id)
{
    // A control made without an id of its own (a divider) takes the id it
    // is added under first: its window is made with the control's id.
    if (control.GetControlID() != id)
        control.AddFriend(this, control.GetCompanion(), id, 0);
    wxWindow* window = GetWindowHandle();
    // Fails when the maker is not installed, the bar has no window yet or the maker itself fails.
    // The control stays with the caller, who destroys it.
    if (!g_ctlWindowMaker || !window || !g_ctlWindowMaker(control, window, this, 0))
        return false;
    // The bar hides and shows the window; whether the control wants to be
    // seen is its own state.
    control.ClearState(kCtlStateHidden);
    return true;
}

std::string KtBar_Control::CommandText(int id, int kind)
{
    KtApp* app = KtGetApp();
    // Without an application the text is empty, and so are the labels made from it.
    if (!app)
        return {};
    return KtCtlCommandText(*app, id, kind, kind == 1 ? 5 : 3);
}

std::uint32_t KtBar_Control::ProgramFlags() const
{
    KtApp* app = KtGetApp();
    return app ? app->AppFlags2() : 0;
}

void* KtBar_Control::GetBarWindow() const { return GetWindowHandle(); }
