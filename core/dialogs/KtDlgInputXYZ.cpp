/*
 * Turns numbers typed by the user into a point for the active command. Characters typed in a field
 * go first to its edit object, which may run a snap or lock command or move the focus; the toggle
 * buttons go through OnCommand. OnOK parses the fields by their current number types and hands
 * them to CAD_InputXYZEnter. The coordinate system decides types and labels, so a change of
 * m_system is followed by new m_types before the fields are formatted again. Drawing, view and
 * command are looked up at each use, as they can change while the modeless window stays open.
 */
#include "core/dialogs/KtDlgInputXYZ.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "core/app/CAD_AppFocus.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtEvent.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfServiceSlots.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

extern const unsigned char g_kt2InputXyzDialogsXrc[];
extern const unsigned long g_kt2InputXyzDialogsXrc_size;

namespace {

// A field's type before any system gave it one: a distance.
constexpr uint32_t kTypeDistance = 0x4020103;
// How the last point is shown: a point of lengths, two coordinates, fixed
// at the drawing's precision.
constexpr uint32_t kLastPointType = 0x20508;
constexpr unsigned kLastPointFlags = 0x20001;
// The Delete key as a command reads it.
constexpr unsigned kVkDelete = 0x2E;
// The program-kind bit of a landscape program and the 3D bit of the
// application flags.
constexpr uint32_t kAppFlags2Landscape = 0x2000000;

// The tab remembered while the program runs.
int g_tab = 0;

struct Button {
    int image;
    int command;
};
constexpr Button kLockButtons[] = {{14, 432}, {19, 433}, {20, 434}, {22, 448}, {18, 436}};
constexpr Button kSystemButtons[] = {{0, 620}, {1, 621}, {5, 625}, {6, 626}, {2, 622}, {3, 623}, {4, 624}, {10, 630}};
// The systems a landscape program offers.
constexpr int kLandscapeSystems[] = {620, 621, 625, 626, 630};

bool IsLandscapeProgram()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags2() & kAppFlags2Landscape);
}

// Null while no view is active, so callers test the result.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

wxString Message(unsigned id)
{
    // The buffer starts zeroed, so a load that writes nothing gives an empty string; the text has
    // to fit in 63 bytes of UTF-8.
    char text[64] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return wxString::FromUTF8(text);
}

// Looks the item up by id anywhere below the dialog's window. Null when the window or the item is
// absent or the item is of another class; the helpers below then do nothing.
template <class T>
T* Control(PfWindow* dialog, int id)
{
    wxWindow* w = KtWx(dialog);
    return w ? dynamic_cast<T*>(w->FindWindow(id)) : nullptr;
}

void ShowItem(PfWindow* dialog, int id, bool show)
{
    if (wxWindow* w = Control<wxWindow>(dialog, id))
        w->Show(show);
}

// SetValue sends no toggle event, so a button set from code does not come back through OnCommand.
void Check(PfWindow* dialog, int id, bool on)
{
    if (auto* b = Control<wxToggleButton>(dialog, id))
        b->SetValue(on);
}

// The embedded templates of the typed-point dialogs, loaded once.
bool EnsureTemplates()
{
    // Set only by a load that succeeded, so after a failure the next dialog tries again.
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_kt2InputXyzDialogsXrc, g_kt2InputXyzDialogsXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    // LoadDocument takes ownership of the document, hence the release().
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "kt2-input-xyz-dialogs");
    return loaded;
}

} // namespace

wxPanel* KtInputXYZLoadTemplate(PfWindow* dialog, int id, const char* caption)
{
    wxWindow* w = KtWx(dialog);
    if (!w || !EnsureTemplates())
        return nullptr;
    // The resource names a panel by its dialog number as text: dialog 111 is looked up as "111".
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(id));
    if (!panel)
        return nullptr;
    w->SetLabel(wxString::FromUTF8(caption));
    w->SetName("Dialog" + std::to_string(id));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND lets the panel fill the dialog at whatever size it has.
    sizer->Add(panel, 1, wxEXPAND);
    w->SetSizer(sizer);
    return panel;
}

// ---- KtDlgEdit ----

KtDlgEdit::KtDlgEdit(KtDlg& dialog, int item) : m_dialog(dialog), m_item(item)
{
    m_edit = Control<wxTextCtrl>(dialog.GetWindow(), item);
    // The control outlives a call but not necessarily this object or the reverse: m_edit is a weak
    // reference that turns null when the control is destroyed. The destructor therefore unbinds
    // only from a living control, and has to, or a later key would call into a destroyed object.
    if (m_edit)
        m_edit->Bind(wxEVT_CHAR, &KtDlgEdit::OnCharEvent, this);
}

KtDlgEdit::~KtDlgEdit()
{
    if (m_edit)
        m_edit->Unbind(wxEVT_CHAR, &KtDlgEdit::OnCharEvent, this);
}

// Looks at the start of the selection, not its end. Text selected from 0 to 5 counts as at the
// start, so a letter typed right after FocusX selected the whole field can still be a snap key; a
// bare caret after the third character gives 3 and does not count.
bool KtDlgEdit::CaretAtStart() const
{
    if (!m_edit)
        return false;
    long from = 0;
    long to = 0;
    m_edit->GetSelection(&from, &to);
    return from == 0;
}

bool KtDlgEdit::OnChar(unsigned ch, bool shift)
{
    // A setting of 0 or less means no separator, and the character is then typed as usual.
    const int32_t separator = KtNumberSetting(kSeparatorChar);
    if (separator <= 0 || ch != unsigned(separator) || !m_edit)
        return false;
    m_edit->Navigate(shift ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return true;
}

bool KtDlgEdit::OnEnter() { return false; }

// A key that OnEnter or OnChar takes returns without Skip, so the text control never sees it.
// Everything else is skipped on to the control, which types it or moves the caret.
void KtDlgEdit::OnCharEvent(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && OnEnter())
        return;
    const wxChar ch = event.GetUnicodeKey();
    // Keys without a character, such as the arrows, give WXK_NONE, and Tab and Backspace lie below
    // 0x20; none of them is offered to OnChar.
    if (ch != WXK_NONE && ch >= 0x20 && OnChar(unsigned(ch), event.ShiftDown()))
        return;
    event.Skip();
}

KtDlgEdit_InputXYZ::KtDlgEdit_InputXYZ(KtDlg_InputXYZ& dialog, int item) : KtDlgEdit(dialog, item), m_input(dialog) {}

bool KtDlgEdit_InputXYZ::OnEnter()
{
    // Enter in a field enters the point once, at once: the key goes no
    // further (neither to the default button nor to the toolkit's own
    // activation of it), and a key typed after it finds the point taken.
    m_input.OnOK();
    return true;
}

// Snap letters are tried before the list separator. Command 0 means the character is no snap key
// here, and the base class then has its turn. A command found runs through OnCommand, the same
// path the tool bar buttons take.
bool KtDlgEdit_InputXYZ::OnChar(unsigned ch, bool shift)
{
    if (m_input.AcceptsSnapKeys(m_item)) {
        // The three edit ids are consecutive, so item 3151 gives field 1, the Y field.
        const int field = m_item - kInputEditX;
        const int command = CAD_InputXYZSnapKeyCommand(ch, CaretAtStart(), m_input.FieldType(field));
        if (command) {
            m_input.OnCommand(command, 0);
            return true;
        }
    }
    return KtDlgEdit::OnChar(ch, shift);
}

// ---- KtDlg_InputXYZ ----

KtDlg_InputXYZ::KtDlg_InputXYZ(bool threeFields, PfWindow* parent)
    : KtDlg(kDlgInputXYZ, parent, kDlgRememberPosition), m_fieldCount(threeFields ? 3 : 2),
      m_types{kTypeDistance, kTypeDistance, kTypeDistance}
{
}

KtDlg_InputXYZ::~KtDlg_InputXYZ()
{
    // The edit objects go before the window, so each still finds its control and can unbind from
    // it.
    for (auto& edit : m_edits)
        edit.reset();
    DestroyModeless();
}

int KtDlg_InputXYZ::RememberedTab() { return g_tab; }

KtCmd* KtDlg_InputXYZ::ActiveCommand() const { return KtGetCmdHost().ActiveCommand(); }

bool KtDlg_InputXYZ::CreateControls(PfWindow* window)
{
    wxPanel* panel = KtInputXYZLoadTemplate(window, kDlgInputXYZ, "Enter 2D Coordinate");
    if (!panel)
        return false;
    // The tool bars' buttons are toggles; each reaches the dialog as its
    // command.
    panel->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) { OnCommand(event.GetId(), 0); });
    // Serves Enter pressed outside the entry fields; the fields take that key themselves in
    // OnEnter.
    if (auto* enter = Control<wxButton>(window, kInputEnterPoint))
        enter->SetDefault();
    // Escape is Cancel, though the dialog has no Cancel button.
    KtWx(window)->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The hook event comes before the focused control gets the key, so Escape works from each
        // field. With a modifier held it passes on.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            OnCancel();
            return;
        }
        event.Skip();
    });
    return true;
}

// Reads lock and coordinate system from the drawing, then builds the edit objects, which need the
// controls to exist, and fills the fields. Without a drawing, system 0 is used and the lock and
// system buttons are not set here.
bool KtDlg_InputXYZ::OnInitDialog()
{
    KtDlg::OnInitDialog();
    PfWindow* window = GetWindow();
    if (IsLandscapeProgram()) {
        // Only the flat systems a landscape program draws in.
        for (const Button& b : kSystemButtons) {
            bool kept = false;
            for (int id : kLandscapeSystems)
                kept = kept || id == b.command;
            if (!kept)
                ShowItem(window, b.command, false);
        }
    }
    if (KtDwg* dwg = ActiveDrawing()) {
        // Indexed by the drawing's lock mode: mode 2 gives 446, which CheckLockButton shows on
        // button 434. A mode outside 0 to 5 falls back to 432.
        static constexpr int kLockOfMode[] = {432, 445, 446, 447, 448, 436};
        const int lock = dwg->Variables().SnapLockMode;
        CheckLockButton(lock >= 0 && lock < 6 ? kLockOfMode[lock] : 432);
        const int system = dwg->Variables().CoordinateSystem;
        m_system = system >= 0 && system < kInputSystemCount ? system : 0;
        CheckSystemButton(m_system);
    }
    CAD_InputXYZFields(m_system, &m_types[0], &m_types[1], &m_types[2], window, 0, kInputLabelX, kInputLabelY,
        kInputLabelZ, kInputRelativeAngle);
    m_edits[0] = std::make_unique<KtDlgEdit_InputXYZ>(*this, kInputEditX);
    m_edits[1] = std::make_unique<KtDlgEdit_InputXYZ>(*this, kInputEditY);
    if (Is3D())
        m_edits[2] = std::make_unique<KtDlgEdit_InputXYZ>(*this, kInputEditZ);
    else {
        ShowItem(window, kInputEditZ, false);
        ShowItem(window, kInputLabelZ, false);
    }
    for (int i = 0; i < 3; ++i) {
        m_values[i] = 0;
        Format(kInputEditX + i, m_types[i], 0, m_values[i]);
    }
    // The last point is read, never a stop of the Tab key.
    if (auto* last = Control<wxWindow>(window, kInputLastPoint))
        last->SetCanFocus(false);
    ShowLastPoint(ActiveCommand());
    // The pages are empty panels: the notebook serves only as a row of tabs, and SelectTab shows
    // or hides the controls, which belong to no page.
    if (auto* tabs = Control<wxNotebook>(window, kInputTabs)) {
        tabs->AddPage(new wxPanel(tabs), Message(kIdsBasic));
        tabs->AddPage(new wxPanel(tabs), Message(kIdsAdvanced));
        // A tab chosen by the user; the pages' own first selection is not.
        tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            if (event.GetSelection() != wxNOT_FOUND)
                SelectTab(event.GetSelection());
        });
    }
    // Comes last because it replaces the system and types set above: with the Basic tab
    // remembered, the fields become polar whatever the drawing's system is.
    SelectTab(g_tab);
    return true;
}

// Presses the button of one system and raises all others, so system 5 leaves only 625 down. Ids
// without a button are passed over by Check.
void KtDlg_InputXYZ::CheckSystemButton(int system)
{
    for (int id = kCmdInputSystemFirst; id <= kCmdInputSystemLast; ++id)
        Check(GetWindow(), id, id == kCmdInputSystemFirst + system);
}

// Compares locks after mapping the doubled ids onto one another: id 446 becomes 434 and presses
// that button. Id 447 has no button in the table, so it leaves them all raised.
void KtDlg_InputXYZ::CheckLockButton(int id)
{
    // 433 and 445 are one lock, as are 434 and 446, and 435 and 448.
    auto same = [](int a) { return a == 445 ? 433 : a == 446 ? 434 : a == 435 ? 448 : a; };
    for (const Button& b : kLockButtons)
        Check(GetWindow(), b.command, same(b.command) == same(id));
}

// Relative entry needs a last point to start from, so its button is enabled only while the command
// has one. A null cmd counts as having none.
void KtDlg_InputXYZ::ShowLastPoint(KtCmd* cmd)
{
    KtGePoint3d last;
    if (cmd && cmd->GetLastXYZ(1, &last)) {
        Enable(kInputLastPoint);
        Enable(kCmdKeyboardRelative);
        Format(kInputLastPoint, kLastPointType, kLastPointFlags, last);
    } else {
        SetText(kInputLastPoint, "");
        Disable(kInputLastPoint);
        Disable(kCmdKeyboardRelative);
    }
}

// Selecting the text lets the next number typed replace the old one.
void KtDlg_InputXYZ::FocusX()
{
    if (PfWindow* x = Item(kInputEditX)) {
        PfGetUi().SetFocus(x);
        PfGetUi().SelectAllText(x);
    }
}

void KtDlg_InputXYZ::SelectTab(int tab)
{
    // Any value but 0 means Advanced.
    tab = tab == 0 ? 0 : 1;
    g_tab = tab;
    PfWindow* window = GetWindow();
    // ChangeSelection, unlike SetSelection, sends no page event, so the handler bound in
    // OnInitDialog does not call back into this method.
    if (auto* tabs = Control<wxNotebook>(window, kInputTabs); tabs && tabs->GetSelection() != tab
        && int(tabs->GetPageCount()) > tab)
        tabs->ChangeSelection(size_t(tab));
    const bool advanced = tab == 1;
    for (int id : {kInputRelativeAngle, kInputPrompt, kInputBarEntry, kInputBarLocks, kInputBarSystems})
        ShowItem(window, id, advanced);
    ShowItem(window, kInputHelpText, !advanced);
    if (!advanced) {
        // Polar is set in the dialog only. The drawing keeps its own system, which the Advanced
        // branch reads back.
        m_system = kInputPolar;
        KtInputXYZFields polar;
        CAD_InputXYZFieldsOf(kInputPolar, &polar);
        m_types[0] = polar.types[0];
        m_types[1] = polar.types[1];
        CAD_InputXYZLabel(window, kInputLabelX, int(kIdsDistance));
        CAD_InputXYZLabel(window, kInputLabelY, int(kIdsAngle10454));
    } else {
        const KtDwg* dwg = ActiveDrawing();
        const int system = dwg ? dwg->Variables().CoordinateSystem : kInputXY;
        m_system = system >= 0 && system < kInputSystemCount ? system : 0;
        CAD_InputXYZFields(m_system, &m_types[0], &m_types[1], &m_types[2], window, 0, kInputLabelX, kInputLabelY,
            kInputLabelZ, kInputRelativeAngle);
        CheckSystemButton(m_system);
        ShowPrompt();
    }
    // Filled from m_values and not from the text, so numbers typed before the switch are not
    // carried over to the new types.
    Format(kInputEditX, m_types[0], 0, m_values[0]);
    Format(kInputEditY, m_types[1], 0, m_values[1]);
    if (wxWindow* w = KtWx(window))
        w->Layout();
}

void KtDlg_InputXYZ::ShowPrompt()
{
    CAD_InputXYZPrompt(GetWindow(), kInputPrompt,
        int(m_absolute ? kIdsEnterAbsoluteCoordinates : kIdsEnterRelativeCoordinates), m_system);
}

// Keeps the flag, the prompt, the angle box and the two buttons in step; the angle box applies to
// relative entry only.
void KtDlg_InputXYZ::SetEntryMode(bool absolute)
{
    m_absolute = absolute ? 1 : 0;
    ShowPrompt();
    Enable(kInputRelativeAngle, !absolute);
    // A click on the button already down raises it, so both are set again here each time.
    Check(GetWindow(), kCmdKeyboardAbsolute, absolute);
    Check(GetWindow(), kCmdKeyboardRelative, !absolute);
}

// With no drawing, or neither keyboard bit set, the entry mode stays as it was.
void KtDlg_InputXYZ::FollowSnapMode()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    const int32_t snap = dwg->Variables().SnapMode;
    // Both keyboard modes on (several snap modes at once): the entry mode
    // chosen last in the window stays.
    if ((snap & kSnapKeyboardAbsolute) && (snap & kSnapKeyboardRelative)) {
        SetEntryMode(m_absolute != 0);
        return;
    }
    if (snap & kSnapKeyboardAbsolute) {
        SetEntryMode(true);
        // Absolute entry has no basic form.
        if (g_tab == 0)
            SelectTab(1);
    } else if (snap & kSnapKeyboardRelative) {
        SetEntryMode(false);
    }
}

void KtDlg_InputXYZ::ShowInput(int show)
{
    show = show ? 1 : 0;

    if (show == m_shown) {
        // Shown again while it shows (the other keyboard mode chosen on a
        // bar): the entry mode follows the snap mode all the same.
        if (show) {
            FollowSnapMode();
            ShowLastPoint(ActiveCommand());
        }
        return;
    }
    KtCmdHost& host = KtGetCmdHost();
    if (show) {
        // A window that cannot be created leaves m_shown at 0, so the next call tries again.
        if (!GetWindow() && !CreateModeless(GetParent()))
            return;
        host.EnableFullScreenCursor(false);
        CAD_DlgRestorePosition(GetWindow(), kDlgInputXYZ, 0);
        ShowModeless(true);
        FollowSnapMode();
        ShowLastPoint(ActiveCommand());
        FocusX();
    } else if (GetWindow()) {
        // The position is saved while the window is still showing, and the full-screen cursor that
        // showing switched off comes back.
        CAD_DlgSavePosition(GetWindow(), kDlgInputXYZ, 0);
        host.EnableFullScreenCursor(true);
        ShowModeless(false);
    }
    m_shown = show;
}

void KtDlg_InputXYZ::EnableDeleteLast(int /*on*/)
{
    // "Delete Last" stays enabled: a command without a point to delete
    // ignores the key.
}

void KtDlg_InputXYZ::RestoreSnap()
{
    KtCmd* cmd = ActiveCommand();
    // The saved snap goes to both the stack and the command, so the two agree. The focus returns
    // to the application even when no command is active.
    if (KtCmdStack* stack = cmd ? cmd->GetStack() : nullptr) {
        const uint32_t saved = stack->GetSavedUserSnap();
        stack->SetUserSnap(saved);
        cmd->SetSnapFlags(saved);
    }
    CAD_AppRestoreFocus();
}

void KtDlg_InputXYZ::Refresh()
{
    if (m_shown)
        ShowLastPoint(ActiveCommand());
}

int KtDlg_InputXYZ::AcceptsSnapKeys(int item) const
{
    const int field = item - kInputEditX;
    if (field < 0 || field > 2)
        return 1;
    // The number type's third byte tells the kind, and 3 is an angle. The distance type 0x4020103
    // shifted by 16 is 0x402, whose low byte is 2, so a distance field accepts snap keys.
    return ((m_types[field] >> 16) & 0xFF) == 3 ? 0 : 1;
}

// The caller sets m_system first. Storing it in the drawing is what lets SelectTab and a later
// dialog find it again.
void KtDlg_InputXYZ::OnSystemChanged()
{
    if (KtDwg* dwg = ActiveDrawing())
        dwg->Variables().CoordinateSystem = m_system;
    CAD_InputXYZFields(m_system, &m_types[0], &m_types[1], &m_types[2], GetWindow(), 0, kInputLabelX, kInputLabelY,
        kInputLabelZ, kInputRelativeAngle);
    // Stands after CAD_InputXYZFields, which is handed the same box, so that absolute entry has
    // the last word on it.
    if (m_absolute)
        Disable(kInputRelativeAngle);
    for (int i = 0; i < m_fieldCount; ++i) {
        // A number typed for the old system means something else in the new one, so the fields
        // start again at 0.
        m_values[i] = 0;
        Format(kInputEditX + i, m_types[i], 0, m_values[i]);
    }
    FocusX();
}

bool KtDlg_InputXYZ::OnCommand(int id, int code)
{
    KtCmdHost& host = KtGetCmdHost();
    const KtDwg* dwg = ActiveDrawing();
    const int32_t snap = dwg ? dwg->Variables().SnapMode : 0;
    // 428 and 429 also lie in the range 417 to 431 tested below, so this branch has to come first.
    if (id == kCmdKeyboardAbsolute || id == kCmdKeyboardRelative) {
        const bool absolute = id == kCmdKeyboardAbsolute;
        const int32_t bit = absolute ? kSnapKeyboardAbsolute : kSnapKeyboardRelative;
        // The entry mode is set first: the snap mode's change shows the
        // window again, which keeps the mode chosen here.
        SetEntryMode(absolute);
        if (!(snap & bit))
            host.CommandSend(id, 5, 0, 0);
        // Sending the command can reach FollowSnapMode, which sets the mode from the drawing's
        // bits; setting it again makes the button pressed win.
        SetEntryMode(absolute);
        FocusX();
        return true;
    }
    if (id == kInputDeleteLast) {
        if (KtCmd* cmd = ActiveCommand()) {
            KtEvent key(host.ActiveView(), 0);
            // The command gets a made-up release of the Delete key, as if typed in the drawing. It
            // may end on that, so the active command is asked again for the last point.
            key.SetKey(kVkDelete, 1, 1, 0);
            cmd->KeyUp(&key);
            ShowLastPoint(ActiveCommand());
        }
        return true;
    }
    if (id == kInputClose) {
        RestoreSnap();
        return true;
    }
    if ((id >= 417 && id <= 431) || id == 468) {
        // The focus leaves this window before the snap command is sent, unlike the entry-mode
        // buttons, which end in the X field.
        CAD_AppRestoreFocus();
        host.CommandSend(id, 5, 0, 0);
        return true;
    }
    if ((id >= 432 && id <= 436) || (id >= 445 && id <= 448)) {
        CheckLockButton(id);
        // Both id ranges give the lock numbers OnInitDialog reads: 434 and 446 both give 2, 435
        // and 448 both give 4, and 447 gives 3.
        static constexpr int kLocks[] = {0, 1, 2, 4, 5};
        const int lock = id >= 445 ? id - 444 : kLocks[id - 432];
        if (KtCmd* cmd = ActiveCommand())
            cmd->SetLock(lock, 0);
        return true;
    }
    if (id >= kCmdInputSystemFirst && id <= kCmdInputSystemLast) {
        CheckSystemButton(id - kCmdInputSystemFirst);
        // Has to be set before OnSystemChanged and ShowPrompt, which both read it.
        m_system = id - kCmdInputSystemFirst;
        OnSystemChanged();
        ShowPrompt();
        return true;
    }
    if (id == kInputEnterPoint) {
        OnOK();
        return true;
    }
    return KtDlg::OnCommand(id, code);
}

void KtDlg_InputXYZ::OnOK()
{
    double a = 0;
    double b = 0;
    double c = 0;
    // All fields are parsed before anything is sent, so one unreadable field leaves the command
    // untouched. In the two-field form Z is not read and stays 0.
    if (!Parse(kInputEditX, m_types[0], a) || !Parse(kInputEditY, m_types[1], b)
        || (Is3D() && !Parse(kInputEditZ, m_types[2], c))) {
        CAD_AppRestoreFocus();
        return;
    }
    KtCmd* cmd = ActiveCommand();
    KtCmdStack* stack = cmd ? cmd->GetStack() : nullptr;
    if (!stack) {
        CAD_AppRestoreFocus();
        return;
    }
    unsigned flags = m_absolute ? kInputAbsolute : 0;
    if (GetCheckBox(kInputRelativeAngle))
        flags |= kInputAngleFromLast;
    KtGePoint3d world;
    const int entered = CAD_InputXYZEnter(*stack, m_system, KtGePoint3d(a, b, c), flags, &world);
    if (entered != kInputEntered)
        return;
    // The command took the point and still waits: the active command is
    // asked again, as the point may have ended the one that took it.
    Enable(kInputLastPoint);
    Format(kInputLastPoint, kLastPointType, kLastPointFlags, world);
    Enable(kCmdKeyboardRelative);
    // Ready for the next point: the first digit typed replaces the old X.
    FocusX();
}

void KtDlg_InputXYZ::OnCancel()
{
    // Hidden first, which saves the position and restores the cursor, before the command is ended.
    ShowInput(0);
    if (KtCmd* cmd = ActiveCommand())
        cmd->End(0, 0);
    CAD_AppRestoreFocus();
}

// ---- The maker ----

std::unique_ptr<KtKeyboardEntryDlg> KtInputXYZMaker::Make(bool threeFields)
{
    auto dialog = std::make_unique<KtDlg_InputXYZ>(threeFields);
    // On failure the unique_ptr deletes the dialog and the caller gets null.
    if (!dialog->CreateModeless(nullptr))
        return nullptr;
    return dialog;
}

namespace {

// Installed by plain pointer, so it has static lifetime and outlasts every dialog it makes.
KtInputXYZMaker g_maker;

// The function asks for the maker when called, so it reports the one installed at that moment.
const PfServiceSlotEntry kKeyboardEntrySlot("keyboard-entry window of the command stack",
    [] { return PfServiceImplementation(KtGetKeyboardEntryMaker()); });

} // namespace

void KtInstallKeyboardEntry()
{
    KtSetKeyboardEntryMaker(&g_maker);
}
