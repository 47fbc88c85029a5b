/*
 * Places template-built controls on the pages of a wxNotebook and reports what happens to them to
 * m_pages, which decides on validation and page life cycle. Notebook events arrive through
 * OnChanging and OnChanged, while the parent dialog's commands and sizes arrive through
 * ParentHook. create has to succeed before addPage can add anything. m_hosted and m_hostedPage run
 * in parallel: entry i of one names the control, entry i of the other its page index.
 */
#include "util/dialogs/CHvUICtlTab.h"

#include <algorithm>
#include <cstdio>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "platform/PfImage.h"
#include "platform/PfMessage.h"
#include "util/dialogs/CHvUIDlg.h"

namespace {

wxWindow* AsWx(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

wxBitmap ToWx(const PfBitmap& bitmap, PfColorRef transparent)
{
    const PfImage picture = bitmap.ToImage();
    wxImage image(picture.Width(), picture.Height());
    image.InitAlpha();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const PfRgba p = picture.Pixel(x, y);
            image.SetRGB(x, y, p.r, p.g, p.b);
            // A pixel whose red, green and blue all equal the transparent colour gets alpha 0,
            // whatever its own alpha was. Other pixels keep theirs.
            const bool clear = p.r == PfRefRed(transparent) && p.g == PfRefGreen(transparent) &&
                               p.b == PfRefBlue(transparent);
            image.SetAlpha(x, y, clear ? 0 : p.a);
        }
    return wxBitmap(image);
}

// The notification codes of a command, as the system numbers them.
int CommandCode(const wxEvent& event)
{
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_TEXT)
        return 0x300;
    if (t == wxEVT_COMBOBOX || t == wxEVT_CHOICE || t == wxEVT_LISTBOX)
        return 1;
    // Buttons, check boxes and radio buttons end up here.
    return 0;
}

} // namespace

// What the tab sees of its parent dialog: OK, every command and size changes.
class CHvUICtlTab::ParentHook : public wxEvtHandler {
public:
    explicit ParentHook(CHvUICtlTab& tab) : m_tab(tab)
    {
        for (const auto& tag : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_TEXT, wxEVT_LISTBOX,
                                wxEVT_RADIOBUTTON})
            Bind(tag, &ParentHook::OnCommand, this);
        Bind(wxEVT_SIZE, &ParentHook::OnSize, this);
    }

private:
    void OnCommand(wxCommandEvent& event)
    {
        // Skipped first so that the dialog's own handlers still see the command. Only an OK that a
        // page refuses is taken back, which keeps the dialog open.
        event.Skip();
        if (event.GetId() == wxID_OK && event.GetEventType() == wxEVT_BUTTON && !m_tab.ValidateForOk()) {
            event.Skip(false);
            return;
        }
        // An OK that passed validation is reported to the pages too, like other commands.
        m_tab.m_pages.command(event.GetId(), CommandCode(event));
    }
    void OnSize(wxSizeEvent& event)
    {
        event.Skip();
        // The pages are given the notebook's size, not the dialog's.
        if (event.GetEventObject() == m_tab.m_parent)
            m_tab.m_pages.size(m_tab.TabSize());
    }

    CHvUICtlTab& m_tab;
};

bool CHvTabPage::addToolTip(int controlId, const char* text)
{
    if (!m_tab)
        return false;
    for (wxWindow* control : Controls())
        if (control->GetId() == controlId) {
            control->SetToolTip(wxString::FromUTF8(text ? text : ""));
            return true;
        }
    return false;
}

void CHvTabPage::showPage(int index)
{
    if (m_tab)
        m_tab->setCurrentPage(index);
}

std::vector<wxWindow*> CHvTabPage::Controls() const
{
    return m_tab ? m_tab->Controls(m_page) : std::vector<wxWindow*>();
}

CHvUICtlTab::CHvUICtlTab() : m_font(wxFontInfo(8).FaceName("Liberation Sans").Light()) {}

CHvUICtlTab::~CHvUICtlTab()
{
    // The pages end while the notebook pointer and the parent hook are still in place.
    m_pages.exit();
    Unhook();
}

void CHvUICtlTab::Unhook()
{
    // RemoveEventHandler takes out this one handler wherever it sits in the chain, so handlers
    // pushed later by others stay. It does not delete it, and a handler must have left the chain
    // before it is destroyed, hence the reset comes afterwards.
    if (m_parent && m_hook)
        m_parent->RemoveEventHandler(m_hook.get());
    m_hook.reset();
    m_parent = nullptr;
}

void CHvUICtlTab::Released()
{
    // The tab window goes with its dialog: the pages end and the dialog is
    // handed back before it is destroyed.
    m_pages.exit();
    Unhook();
    m_notebook = nullptr;
}

int CHvUICtlTab::create(wxWindow* parent, const wxRect& rect, unsigned flags)
{
    // One object holds one notebook: a second create returns -1 and leaves the first as it is.
    if (!parent || m_notebook)
        return -1;
    m_flags = flags;
    std::vector<int> used;
    for (wxWindow* child : parent->GetChildren())
        used.push_back(child->GetId());
    // The id must be new among the parent's children, because Init below binds the control by that
    // id.
    const int id = HvFirstFreeControlId(used);
    m_notebook = new wxNotebook(parent, id, rect.GetPosition(), rect.GetSize(),
                                (flags & fBottom) ? wxNB_BOTTOM : wxNB_TOP);
    m_notebook->SetFont(m_font);
    // Binding comes before the parent is hooked, so a failure here has only the notebook to take
    // back.
    if (!Init(parent, id)) {
        m_notebook->Destroy();
        m_notebook = nullptr;
        return -1;
    }
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CHvUICtlTab::OnChanging, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CHvUICtlTab::OnChanged, this);
    m_parent = parent;
    m_hook = std::make_unique<ParentHook>(*this);
    parent->PushEventHandler(m_hook.get());
    return id;
}

int CHvUICtlTab::addPage(CHvTabPage* page, std::unique_ptr<PfBitmap> bitmap, const char* text, int templateId,
                         PfInstance module, PfColorRef transparent)
{
    if (!m_notebook || !page)
        return -1;
    // Taken before AddPage, so it is the index the new page will get. The hosted controls and the
    // page object are tagged with it.
    const int n = m_notebook->GetPageCount();
    const std::string caption = text ? text : "";
    int image = -1;
    if (bitmap) {
        const wxBitmap picture = ToWx(*bitmap, transparent);
        // The first bitmap fixes the picture size of the list for all later tabs.
        if (!m_images)
            m_images = std::make_unique<wxImageList>(picture.GetWidth(), picture.GetHeight(), true);
        if (m_images->Add(picture) >= 0) {
            m_notebook->SetImageList(m_images.get());
            // Counts only pictures the list accepted, so the number equals the picture's index in
            // m_images.
            image = m_bitmapTabs++;
        }
    }
    auto* panel = new wxPanel(m_notebook, wxID_ANY);
    panel->SetFont(m_font);
    // A bitmap tab gets an empty label, and its caption becomes a tooltip instead. When the
    // notebook refuses the page, the page object is not registered with m_pages.
    if (!m_notebook->AddPage(panel, image >= 0 ? wxString() : wxString::FromUTF8(caption), false, image)) {
        panel->Destroy();
        return 0;
    }
    if (image >= 0)
        panel->SetToolTip(wxString::FromUTF8(caption));
    // One entry per added page, empty for text tabs, so that a page index can be used directly on
    // m_tips.
    m_tips.push_back(image >= 0 ? caption : std::string());
    // The template runs once in a dialog that is never shown; its controls
    // move onto the page, last child first as the template lists them.
    if (const HvUITemplate* build = HvUIFindTemplate(module, templateId)) {
        auto* holder = new wxDialog(nullptr, wxID_ANY, "");
        (*build)(*holder);
        // A copy of the child list, because Reparent takes each child out of the holder's own list
        // while the loop runs.
        std::vector<wxWindow*> children(holder->GetChildren().begin(), holder->GetChildren().end());
        for (wxWindow* child : children) {
            // Compares with controls hosted before this template, since m_hosted grows only in the
            // next loop. A duplicate id is reported, but the control is still moved onto the page.
            const bool taken = std::any_of(m_hosted.begin(), m_hosted.end(),
                                           [&](wxWindow* w) { return w->GetId() == child->GetId(); });
            if (taken) {
                char message[96];
                std::snprintf(message, sizeof message, "The tab already has a control with an ID of %d", child->GetId());
                PfMessageBox(message, PfMessageKind::Error);
            }
        }
        for (wxWindow* child : children) {
            child->Reparent(panel);
            child->SetFont(m_font);
            m_hosted.push_back(child);
            m_hostedPage.push_back(n);
        }
        // Comes after the move, because a window destroys the children it still has.
        holder->Destroy();
    }
    page->m_tab = this;
    page->m_page = n;
    m_pages.add(page);
    // Every successful addPage returns the selection to the first page. The page must already be
    // in m_pages, since this call shows it.
    setCurrentPage(0);
    return 1;
}

PfPoint CHvUICtlTab::TabSize() const
{
    const wxSize size = m_notebook ? m_notebook->GetSize() : wxSize();
    return PfPoint{size.GetWidth(), size.GetHeight()};
}

void CHvUICtlTab::showPage(int index)
{
    m_pages.show(index, TabSize());
}

bool CHvUICtlTab::setCurrentPage(int index)
{
    if (!m_notebook || index < 0 || index >= static_cast<int>(m_notebook->GetPageCount()))
        return false;
    // ChangeSelection sends no page events, so OnChanging and OnChanged do not run and no
    // validation takes place. The pages are therefore told by the direct call to showPage.
    m_notebook->ChangeSelection(static_cast<size_t>(index));
    showPage(index);
    return true;
}

int CHvUICtlTab::CurrentPage() const
{
    return m_notebook ? m_notebook->GetSelection() : -1;
}

CHvTabPage* CHvUICtlTab::Page(int index) const
{
    // The downcast holds because addPage is the one place that adds to m_pages, and it adds
    // CHvTabPage objects.
    return static_cast<CHvTabPage*>(m_pages.Page(index));
}

wxWindow* CHvUICtlTab::PageWindow(int index) const
{
    if (!m_notebook || index < 0 || index >= static_cast<int>(m_notebook->GetPageCount()))
        return nullptr;
    return m_notebook->GetPage(static_cast<size_t>(index));
}

std::vector<wxWindow*> CHvUICtlTab::Controls(int page) const
{
    // Any negative number stands for the selected page. Without a notebook that is -1 again, which
    // matches no hosted control.
    if (page < 0)
        page = CurrentPage();
    std::vector<wxWindow*> controls;
    for (size_t i = 0; i < m_hosted.size(); ++i)
        if (m_hostedPage[i] == page)
            controls.push_back(m_hosted[i]);
    return controls;
}

std::string CHvUICtlTab::TabTip(int index) const
{
    return index >= 0 && index < static_cast<int>(m_tips.size()) ? m_tips[static_cast<size_t>(index)] : std::string();
}

void CHvUICtlTab::shiftControl(wxWindow* control, int dx, int dy)
{
    if (control)
        control->Move(control->GetPosition() + wxPoint(dx, dy));
}

void CHvUICtlTab::moveControl(wxWindow* control, wxPoint p)
{
    // Adds a fixed inset: a control asked to go to (10, 20) lands at (16, 28).
    if (control)
        control->Move(p + wxPoint(6, 8));
}

void CHvUICtlTab::sizeControl(wxWindow* control, wxPoint p, wxSize size)
{
    if (!control)
        return;
    moveControl(control, p);
    // Takes 14 off the width and 22 off the height, so 100 × 50 becomes 86 × 28. Anything smaller
    // than the deduction stops at 0, because negative sizes have a meaning of their own in
    // wxWidgets.
    control->SetSize(std::max(0, size.GetWidth() - 14), std::max(0, size.GetHeight() - 22));
}

void CHvUICtlTab::ShowRefusal(const CHvTabPages::Refusal& refusal)
{
    // The message box comes first: opening it takes the focus, so focus set earlier would be lost
    // to it.
    if (!refusal.message.empty())
        PfMessageBox(refusal.message, PfMessageKind::Error);
    if (wxWindow* focus = AsWx(refusal.focus))
        focus->SetFocus();
}

void CHvUICtlTab::OnChanging(wxBookCtrlEvent& event)
{
    event.Skip();
    // Events of a notebook nested inside a page can travel up to this handler and must not be
    // taken for this tab's own.
    if (event.GetEventObject() != m_notebook)
        return;
    // Clears what an earlier refusal may have left, so that an allowed change is not undone in
    // OnChanged.
    m_refusedFrom = -1;
    CHvTabPages::Refusal refusal;
    if (m_pages.changing(event.GetOldSelection(), (m_flags & fValidate) != 0, refusal))
        return;
    event.Veto();
    // The toolkit may still change the page after a veto: the change is
    // undone when it reports it.
    m_refusedFrom = event.GetOldSelection();
    ShowRefusal(refusal);
}

void CHvUICtlTab::OnChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_notebook || event.GetSelection() < 0)
        return;
    if (m_refusedFrom >= 0) {
        const int back = m_refusedFrom;
        m_refusedFrom = -1;
        // The correction waits until the current event is finished, since changing the selection
        // inside the notebook's own change would nest the two. For example, if leaving page 2 was
        // refused but page 0 is reported, page 2 is selected again afterwards. The notebook is
        // checked again at that time because Released may have cleared it.
        if (event.GetSelection() != back)
            m_notebook->CallAfter([this, back] {
                if (m_notebook)
                    m_notebook->ChangeSelection(static_cast<size_t>(back));
            });
        // The pages hear nothing of a refused change, as in their view the old page never stopped
        // being current.
        return;
    }
    m_pages.changed(event.GetSelection(), TabSize());
}

bool CHvUICtlTab::ValidateForOk()
{
    CHvTabPages::Refusal refusal;
    if (m_pages.validateForOk(refusal))
        return true;
    if (!refusal.message.empty())
        PfMessageBox(refusal.message, PfMessageKind::Error);
    // CurrentPage must be read before ChangeSelection moves the tab to the refusing page. As that
    // move raises no events, showRefusal is what informs the pages of it.
    m_pages.showRefusal(CurrentPage(), refusal, TabSize());
    if (m_notebook)
        m_notebook->ChangeSelection(static_cast<size_t>(refusal.page));
    if (wxWindow* focus = AsWx(refusal.focus))
        focus->SetFocus();
    return false;
}
