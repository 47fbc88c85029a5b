/*
 * Wraps a wxDialog whose controls come from a build function registered under a module and a
 * template id. doModal and doModeless both go through Build, which creates and hooks the dialog,
 * and Start, which places and initialises it. Events then reach OnEvent, which passes them to the
 * virtual hooks or to Command, and Command may close the dialog through End. m_bound decides
 * whether events are handled at all. Drop takes everything down again. The progress box and the
 * file and folder choosers follow at the end.
 */
#include "util/dialogs/CHvUIDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "util/dialogs/CHvUICtlButtons.h"
#include "util/shared/CHvUtilString.h"

namespace {

// Every event of the dialog that reaches the wrapper, for binding and unbinding alike.
template <typename F>
void ForEachEvent(F&& f)
{
    for (const auto& tag : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT})
        f(tag);
    f(wxEVT_CLOSE_WINDOW);
    f(wxEVT_TIMER);
    f(wxEVT_PAINT);
    f(wxEVT_ERASE_BACKGROUND);
    for (const auto& tag : {wxEVT_MOTION, wxEVT_LEFT_UP})
        f(tag);
    for (const auto& tag : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
        f(tag);
}

using Key = std::pair<PfInstance, int>;

std::map<Key, HvUITemplate>& Templates()
{
    // Built on first use, so that a registration made by a static initialiser in another source
    // file finds the map ready, whatever the order of initialisation. Bitmaps() works the same
    // way.
    static std::map<Key, HvUITemplate> templates;
    return templates;
}

std::map<Key, std::function<std::unique_ptr<PfBitmap>()>>& Bitmaps()
{
    static std::map<Key, std::function<std::unique_ptr<PfBitmap>()>> bitmaps;
    return bitmaps;
}

PfInstance Module(PfInstance module)
{
    // Registering and looking up both go through here, so a null module and the library's own
    // module give the same key.
    return module ? module : HalvernUtil_Module();
}

// The library's own progress template: the bar and its text, no buttons.
void BuildProgress(wxDialog& dialog)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog, CHvUIDlgCancel::kText, ""), 0, wxALL | wxEXPAND, 8);
    sizer->Add(new wxGauge(&dialog, CHvUIDlgCancel::kProgress, 100, wxDefaultPosition, wxSize(540, 22)), 0,
               wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    dialog.SetSizerAndFit(sizer);
}

// The constant exists only so that the registration runs during static initialisation, before a
// progress box can be asked for.
const bool kProgressRegistered = [] {
    HvUIRegisterTemplate(nullptr, CHvUIDlgCancel::kTemplate, BuildProgress);
    return true;
}();

} // namespace

const HvUITemplate* HvUIFindTemplate(PfInstance module, int templateId)
{
    const auto it = Templates().find({Module(module), templateId});
    // The pointer stays good when other templates are registered later, because std::map does not
    // move its entries.
    return it == Templates().end() ? nullptr : &it->second;
}

void HvUIRegisterTemplate(PfInstance module, int templateId, HvUITemplate build)
{
    // Registering the same module and id again replaces the earlier template.
    Templates()[{Module(module), templateId}] = std::move(build);
}

void HvUIRegisterBitmap(PfInstance module, int bitmapId, std::function<std::unique_ptr<PfBitmap>()> make)
{
    Bitmaps()[{Module(module), bitmapId}] = std::move(make);
}

std::unique_ptr<PfBitmap> HvUILoadBitmap(PfInstance module, int bitmapId)
{
    const auto it = Bitmaps().find({Module(module), bitmapId});
    // The maker runs on every call, so each caller owns a bitmap of its own. An unregistered id
    // gives null, which the initControl functions hand on for an absent picture.
    return it == Bitmaps().end() ? nullptr : it->second();
}

// ---- The wrapper ---------------------------------------------------------------

CHvUIDlg::CHvUIDlg() = default;

CHvUIDlg::~CHvUIDlg()
{
    Drop();
}

void CHvUIDlg::Hook(bool bind)
{
    ForEachEvent([this, bind](const auto& tag) {
        if (bind)
            m_dialog->Bind(tag, &CHvUIDlg::OnEvent, this);
        else
            m_dialog->Unbind(tag, &CHvUIDlg::OnEvent, this);
    });
}

void CHvUIDlg::Drop()
{
    // The watch on the parent ends first, and the timers go before the window they send their
    // events to. With no dialog left the rest is skipped, so calling this twice does no harm.
    Watch(false);
    m_timers.clear();
    m_bound = false;
    if (!m_dialog)
        return;
    // A top-level window goes at the next idle time: it must not call back
    // into a wrapper that is gone by then.
    Hook(false);
    m_dialog->Destroy();
    m_dialog = nullptr;
}

bool CHvUIDlg::Build(wxWindow* parent, PfInstance module, int templateId, kInit placement)
{
    m_parent = parent;
    m_placement = placement;
    const auto it = Templates().find({Module(module), templateId});
    // The template is looked up before Drop, so an unknown id does not take down a dialog that is
    // already there.
    if (it == Templates().end())
        return false;
    Drop();
    m_dialog = new wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The template fills the dialog before it is hooked, so events raised while controls are being
    // created do not reach the wrapper.
    it->second(*m_dialog);
    Hook(true);
    return true;
}

void CHvUIDlg::Start()
{
    // Set before onInitDialog, so events caused by filling in the controls are already handled.
    m_bound = true;
    centerDlg();
    // Cleared first, then read after onInitDialog, which gives that hook the chance to name the
    // control that gets the focus.
    m_initialFocus = nullptr;
    onInitDialog();
    if (m_initialFocus)
        m_initialFocus->SetFocus();
}

bool CHvUIDlg::doModal(wxWindow* parent, PfInstance module, int templateId, kInit placement)
{
    if (!Build(parent, module, templateId, placement))
        return false;
    // Set before Start because End reads it to choose between ending a modal loop and hiding the
    // window.
    m_modal = true;
    Start();
    Watch(true);
    const int result = m_dialog->ShowModal();
    // ShowModal returns only once the dialog has ended. The parent is then let go, and the dialog
    // is destroyed, so its controls can no longer be read after doModal.
    Watch(false);
    m_modal = false;
    Drop();
    return result == wxID_OK;
}

wxDialog* CHvUIDlg::doModeless(wxWindow* parent, PfInstance module, int templateId, bool show, kInit placement)
{
    if (!Build(parent, module, templateId, placement))
        return nullptr;
    m_modal = false;
    Start();
    if (show)
        m_dialog->Show();
    // The wrapper keeps ownership: the pointer is good until Drop, which also runs when another
    // dialog is built or the wrapper ends.
    return m_dialog;
}

void CHvUIDlg::Watch(bool watch)
{
    // An old watch is always removed first, so the handlers are never bound twice.
    if (m_watched) {
        m_watched->Unbind(wxEVT_SIZE, &CHvUIDlg::OnParentPlaced, this);
        m_watched->Unbind(wxEVT_MOVE, &CHvUIDlg::OnParentPlaced, this);
    }
    m_watched = nullptr;
    // A box shown over its parent at a program's start may come before the
    // window manager has given the parent its place and size: it follows
    // the parent while it runs, so that it stays over its middle.
    if (watch && m_placement == kInitParent && m_parent && m_dialog) {
        m_watched = m_parent;
        m_parent->Bind(wxEVT_SIZE, &CHvUIDlg::OnParentPlaced, this);
        m_parent->Bind(wxEVT_MOVE, &CHvUIDlg::OnParentPlaced, this);
    }
}

void CHvUIDlg::OnParentPlaced(wxEvent& event)
{
    // Skipped so that the parent still handles its own move or size.
    event.Skip();
    if (m_dialog && m_bound && m_dialog->IsShown())
        centerDlg();
}

void CHvUIDlg::End(int id)
{
    // Cleared before the dialog closes, so events raised by the closing are no longer handled
    // here.
    m_bound = false;
    if (m_modal)
        m_dialog->EndModal(id);
    else
        m_dialog->Hide(); // hidden, not destroyed; its timers stay and are swallowed
}

// Returns false when the dialog stays open against an OK or Cancel. An OK is refused by
// onWMCommand returning false. For Cancel that result is ignored, and only m_cancelDisabled holds
// the dialog. Other commands are passed on and give true.
bool CHvUIDlg::Command(int id, int code)
{
    if (id == wxID_OK) {
        if (!onWMCommand(id, code))
            return false;
        End(id);
        return true;
    }
    if (id == wxID_CANCEL) {
        onWMCommand(id, code);
        if (m_cancelDisabled)
            return false;
        End(id);
        return true;
    }
    onWMCommand(id, code);
    return true;
}

void CHvUIDlg::OnEvent(wxEvent& event)
{
    if (!m_bound) {
        event.Skip();
        return;
    }
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_CLOSE_WINDOW) {
        // The event is not skipped, so the toolkit's own close handling does not run and Command
        // alone decides what happens to the window.
        Command(wxID_CANCEL, 0); // the close box is Cancel
    } else if (t == wxEVT_TIMER) {
        const int id = event.GetId();
        if (!m_dialog->IsShown())
            return; // swallowed while hidden
        if (id == kTooltipTimer)
            TooltipTimer();
        else
            onTimer(id);
    } else if (t == wxEVT_PAINT) {
        wxPaintDC dc(m_dialog);
        onPaint(&dc);
        event.Skip();
    } else if (t == wxEVT_ERASE_BACKGROUND) {
        // A true result means the hook has painted the background. Otherwise the toolkit erases
        // it.
        if (!onEraseBackground(static_cast<wxEraseEvent&>(event).GetDC()))
            event.Skip();
    } else if (t == wxEVT_MOTION || t == wxEVT_LEFT_UP) {
        auto& mouse = static_cast<wxMouseEvent&>(event);
        // One bit per key or button: left 1, right 2, Shift 4, Control 8. Left button with Shift
        // gives 5.
        const int keys = (mouse.LeftIsDown() ? 1 : 0) | (mouse.RightIsDown() ? 2 : 0) | (mouse.ShiftDown() ? 4 : 0) |
                         (mouse.ControlDown() ? 8 : 0);
        // Coordinates are cut to 16 bits without sign, so a position left of or above the client
        // area becomes a large number: -5 arrives as 65531.
        wxPoint p(mouse.GetPosition().x & 0xFFFF, mouse.GetPosition().y & 0xFFFF);
        if (t == wxEVT_MOTION)
            onMouseMove(keys, p);
        else
            onLButtonUp(keys, p);
        event.Skip();
    } else if (t == wxEVT_SCROLL_THUMBTRACK || t == wxEVT_SCROLL_CHANGED) {
        auto& scroll = static_cast<wxScrollEvent&>(event);
        // The hook gets 5 while the thumb is being dragged and 8 when the change is complete.
        onScroll(scroll.GetId(), t == wxEVT_SCROLL_THUMBTRACK ? 5 : 8, scroll.GetPosition());
    } else {
        // Commands: clicked 0, selection changed 1, text changed 0x300.
        const int code = t == wxEVT_TEXT ? 0x300 : (t == wxEVT_CHOICE || t == wxEVT_COMBOBOX) ? 1 : 0;
        Command(event.GetId(), code);
    }
}

void CHvUIDlg::setTimer(int id, int milliseconds)
{
    if (!m_dialog)
        return;
    // One timer per id. Calling again with the same id restarts the existing timer with the new
    // period. The dialog owns the events, so they come back through OnEvent with this id.
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<wxTimer>(m_dialog, id);
    timer->Start(milliseconds);
}

void CHvUIDlg::killTimer(int id)
{
    const auto it = m_timers.find(id);
    // The timer is stopped but stays in the map, so this can be called from within the timer's own
    // event, as TooltipTimer does, and setTimer can start it again.
    if (it != m_timers.end())
        it->second->Stop();
}

void CHvUIDlg::initControl(CHvUICtlMMButton* button, int controlId, wxPoint position, PfInstance module, int bitmapId,
                           int secondBitmapId, const PfColorRef* transparent)
{
    if (button && m_dialog)
        button->init(m_dialog, controlId, position, HvUILoadBitmap(module, bitmapId),
                     HvUILoadBitmap(module, secondBitmapId), transparent, true);
}

void CHvUIDlg::initControl(CHvUICtlMMCheckBox* box, int controlId, wxPoint position, PfInstance module, int bitmapId,
                           int secondBitmapId, bool initialState, int thirdBitmapId, const PfColorRef* transparent)
{
    if (box && m_dialog)
        box->init(m_dialog, controlId, position, HvUILoadBitmap(module, bitmapId), HvUILoadBitmap(module, secondBitmapId),
                  initialState, HvUILoadBitmap(module, thirdBitmapId), transparent);
}

void CHvUIDlg::sizeDialog(wxSize client)
{
    if (!m_dialog)
        return;
    m_dialog->SetClientSize(client);
    // At its new size the box goes back over the window it was placed on,
    // not to a fixed point of the screen, which may lie far from that window
    // or beneath it.
    centerDlg();
    m_dialog->Refresh();
}

wxPoint CHvUIDlg::CenterPosition(const wxRect& ref, wxSize dialog, wxSize screen)
{
    const int w = dialog.GetWidth(), h = dialog.GetHeight();
    // A 400 × 300 dialog over an 800 × 600 window at (100, 100) goes to (300, 250), since 100 +
    // 400 - 200 is 300 and 100 + 300 - 150 is 250.
    int left = ref.x + ref.width / 2 - w / 2;
    int top = ref.y + ref.height / 2 - h / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Pulls a dialog back from the right edge: left 1700 with width 400 on a 1920 screen becomes
    // 1520. A dialog as wide as the screen or wider is not pulled back, as that would push its
    // left edge off the screen. The height follows the same rule.
    if (w < screen.GetWidth() && left + w > screen.GetWidth())
        left = screen.GetWidth() - w;
    if (h < screen.GetHeight() && top + h > screen.GetHeight())
        top = screen.GetHeight() - h;
    return wxPoint(left, top);
}

void CHvUIDlg::centerDlg()
{
    if (!m_dialog)
        return;
    // Display 0 supplies both the desktop to centre on and the limits the dialog is kept within,
    // even when the parent is on another display.
    const wxRect desktop = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    // Without a parent the desktop is the only reference there is.
    const wxRect ref = m_placement == kInitDesktop || !m_parent ? desktop : m_parent->GetScreenRect();
    m_dialog->Move(CenterPosition(ref, m_dialog->GetSize(), desktop.GetSize()));
}

void CHvUIDlg::moveControl(wxWindow* control, wxPoint clientPoint)
{
    if (!control)
        return;
    control->Move(clientPoint);
    control->Refresh();
}

void CHvUIDlg::shiftControl(wxWindow* control, int horizontalOffset, int verticalOffset)
{
    if (!control)
        return;
    control->Move(control->GetPosition() + wxPoint(horizontalOffset, verticalOffset));
    control->Refresh();
}

void CHvUIDlg::addToolTip(wxWindow* control, const char* text)
{
    if (!m_dialog || !control)
        return;
    // The first tooltip turns tooltips on and starts the timer. Later ones only set their text.
    if (!m_tooltips) {
        m_tooltips = true;
        wxToolTip::Enable(true);
        setTimer(kTooltipTimer, kTooltipPeriod);
    }
    control->SetToolTip(wxString::FromUTF8(text ? text : ""));
}

wxWindow* CHvUIDlg::findWindowUnderCursor() const
{
    if (!m_dialog)
        return nullptr;
    const wxPoint cursor = wxGetMousePosition();
    const wxWindowList& children = m_dialog->GetChildren();
    // Goes from the last child to the first, so where two children overlap the later one is found.
    // Only direct children are searched, and hidden ones are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        wxWindow* child = *it;
        if (child->IsShown() && child->GetScreenRect().Contains(cursor))
            return child;
    }
    return nullptr;
}

void CHvUIDlg::TooltipTimer()
{
    // The toolkit's tooltips follow the mouse by themselves; the timer keeps
    // its one-second beat so that dialogs relying on it see it.
    killTimer(kTooltipTimer);
    ++m_tooltipTicks;
    if (m_dialog->IsShown())
        findWindowUnderCursor();
    setTimer(kTooltipTimer, kTooltipPeriod);
}

// ---- Progress ------------------------------------------------------------------------

CHvUIDlgCancel::~CHvUIDlgCancel()
{
    // Called here rather than left to the base destructor, because Command has to reach this
    // class's onWMCommand, which is no longer possible once this part of the object is gone.
    destroy();
}

void CHvUIDlgCancel::display(wxWindow* parent, const char* caption)
{
    // Stored before doModeless, which runs onInitDialog, where the title is set from it. The copy
    // also means the caller's text need not outlive the call.
    m_caption = caption ? caption : "";
    doModeless(parent, nullptr, kTemplate, true, kInitParent);
}

void CHvUIDlgCancel::onInitDialog()
{
    Window()->SetTitle(wxString::FromUTF8(m_caption));
    // A template without this gauge leaves m_progress null, and updateUI then changes only the
    // text.
    m_progress = dynamic_cast<wxGauge*>(Window()->FindWindow(kProgress));
    if (m_progress)
        m_progress->SetRange(100);
    m_cancelled = false;
}

bool CHvUIDlgCancel::onWMCommand(int id, int code)
{
    // Recorded before the base class is asked, so the wish to cancel is kept even when Cancel is
    // disabled and the box stays open.
    if (id == wxID_CANCEL)
        m_cancelled = true;
    return CHvUIDlg::onWMCommand(id, code);
}

void CHvUIDlgCancel::updateUI(const char* text, int position)
{
    wxDialog* dialog = Window();
    // Yield below runs waiting events, and a handler among them may call updateUI again. The flag
    // turns such a nested call away.
    if (!dialog || m_updating)
        return;
    m_updating = true;
    if (auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(kText)))
        label->SetLabel(wxString::FromUTF8(text ? text : ""));
    // Positions outside the gauge are cut to its range: 130 shows as 100 and -5 as 0.
    if (m_progress)
        m_progress->SetValue(std::clamp(position, 0, 100));
    // Paints the new state now, as the caller is usually busy and does not return to the event
    // loop between two steps.
    dialog->Update();
    // Lets a click on Cancel or the close box be handled while the caller works, which is how
    // m_cancelled can change during a long task.
    if (wxTheApp)
        wxTheApp->Yield(true); // true: never inside another yield
    m_updating = false;
}

void CHvUIDlgCancel::destroy()
{
    m_progress = nullptr;
    // Goes through Cancel, so m_cancelled is set here as well. The box is at most hidden by this,
    // and the window itself goes in Drop.
    if (Window())
        Command(wxID_CANCEL, 0);
}

// ---- File and folder choosers ------------------------------------------------------------

CHvUIDlgFileBrowse::CHvUIDlgFileBrowse(const char* title, const char* startFolder,
                                       const std::vector<std::string>& filterNames,
                                       const std::vector<std::string>& filterPatterns, unsigned flags)
    : m_title(title ? title : ""), m_folder(startFolder ? startFolder : ""), m_names(filterNames),
      m_patterns(filterPatterns), m_flags(flags)
{
}

CHvUIDlgFileBrowse::CHvUIDlgFileBrowse(const char* title, const char* startFolder, const char* filterName,
                                       const char* filterPattern, unsigned flags)
    : CHvUIDlgFileBrowse(title, startFolder, std::vector<std::string>{filterName ? filterName : ""},
                         std::vector<std::string>{filterPattern ? filterPattern : ""}, flags)
{
}

bool CHvUIDlgFileBrowse::ListsUsable() const
{
    // Names and patterns belong together by index, so lists of different length, or empty ones,
    // make doModal return null without showing anything.
    return !m_names.empty() && m_names.size() == m_patterns.size();
}

std::string CHvUIDlgFileBrowse::InitialName(const std::string& folder, const std::string& pattern)
{
    // A stored Windows folder keeps its backslashes; a Linux one takes "/".
    const char separator = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
    std::string name = folder;
    if (!name.empty() && name.back() != separator)
        name += separator;
    return name + (pattern.find("*.") == std::string::npos ? "*." + pattern : pattern);
}

std::string CHvUIDlgFileBrowse::WithTypedExtension(const std::string& name, const std::string& pattern)
{
    if (name.empty() || name.back() != '.' || pattern.size() <= 2)
        return name;
    // Completes a name typed with a bare dot at its end: "report." with "*.txt" drops the first
    // two characters of the pattern and gives "report.txt". A result longer than 4096 bytes is
    // given up and the name returned as typed.
    std::string out = name + pattern.substr(2);
    if (out.size() > 4096)
        return name;
    return out;
}

std::string CHvUIDlgFileBrowse::Wildcard() const
{
    std::string filter;
    // Builds the toolkit's form of name and pattern in turn, such as "Text|*.txt|Images|*.png",
    // with no bar at either end.
    for (size_t i = 0; i < m_names.size(); ++i)
        filter += (i ? "|" : "") + m_names[i] + "|" + m_patterns[i];
    return filter;
}

const char* CHvUIDlgFileBrowse::doModal(wxWindow* parent)
{
    // The returned pointer refers to this one string, which all objects of the class share. It
    // holds until the next successful choice, so a caller who needs the path longer must copy it.
    static std::string chosen;
    if (!ListsUsable())
        return nullptr;
    long style = (m_flags & kSave) ? wxFD_SAVE : wxFD_OPEN;
    // Saving asks before overwriting unless the caller has turned that off.
    if ((m_flags & kSave) && !(m_flags & kNoOverwritePrompt))
        style |= wxFD_OVERWRITE_PROMPT;
    if (m_flags & kMustExist)
        style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(parent, wxString::FromUTF8(m_title), wxString::FromUTF8(m_folder), wxString::FromUTF8(m_fileName),
                        wxString::FromUTF8(Wildcard()), style);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    // The toolkit counts filters from 0 and m_type from 1, so the second filter gives index 1 and
    // m_type 2. The line below takes the 1 off again to find the pattern.
    m_type = dialog.GetFilterIndex() + 1;
    chosen = WithTypedExtension(dialog.GetPath().utf8_string(), m_patterns[static_cast<size_t>(m_type - 1)]);
    return chosen.c_str();
}

std::string CHvUIDlgBrowseFolder::WithTrailingSeparator(const std::string& folder)
{
    // Either kind of slash counts as a separator already present. Otherwise "/" is added: "/tmp"
    // becomes "/tmp/", and an empty folder becomes "/".
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder;
    return folder + "/";
}

const char* CHvUIDlgBrowseFolder::Browse(wxWindow* parent, const char* title, const char* startFolder,
                                         bool trailingSeparator)
{
    // Shared by all calls, as in the file chooser: the next folder chosen overwrites the text
    // behind an earlier pointer, while a cancelled dialog leaves it alone.
    static std::string chosen;
    wxDirDialog dialog(parent, wxString::FromUTF8(title ? title : ""), wxString::FromUTF8(startFolder ? startFolder : ""),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    chosen = dialog.GetPath().utf8_string();
    if (trailingSeparator)
        chosen = WithTrailingSeparator(chosen);
    return chosen.c_str();
}
