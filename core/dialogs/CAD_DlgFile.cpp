// The open and save dialogs: our own dialog around wx's generic file control,
// so that every hook of the drawing programs has its event (a selection, a
// type change, the name accepted or refused) and the preview has its place.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filectrl.h>
#include <wx/filefn.h>
#include <wx/generic/filectrlg.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/KtFileDlgTypes.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "platform/PfImage.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSettingOnePath = 60;
constexpr int kSettingSavePath = 105;
constexpr int kSettingShowOpenPreview = 270;
constexpr int kSettingSaveOpenType = 320;
// Tested in a filter's flags: when set, the read-only box starts out greyed and takeChoice marks
// the opened file read-only whether or not the box is ticked.
constexpr uint32_t kFilterReadOnly = 0x20;
constexpr uint32_t kPreviewStyle = 0x501;
// Counted in characters: prepare allows UTF-8's four bytes for each plus the terminator, so 4 * 64
// + 1 = 257 bytes.
constexpr size_t kTitleChars = 64;
constexpr int kFirstPreviewMs = 1;
// Each new selection restarts this wait, so walking quickly through the list loads only the file
// on which the selection rests.
constexpr int kSelectionPreviewMs = 250;
constexpr unsigned kWarningBoxEchoed = 0x9610;
constexpr unsigned kQuestionOkCancel = 0x8701;
// The preview area of a dialog with its own types, in pixels (120 by 85
// dialog units).
constexpr int kOwnPreviewWidth = 240;
constexpr int kOwnPreviewHeight = 170;

// The picture control of the preview.
class KtPictureCtrl : public wxWindow, public KtPicture {
public:
    KtPictureCtrl(wxWindow* parent, int id, wxSize size = wxSize(160, 160))
        : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN, "RIZ32_Picture")
    {
        SetMinClientSize(size);
        // wxWidgets then leaves the background alone; OnPaint must therefore clear the whole area
        // itself before it draws.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &KtPictureCtrl::OnPaint, this);
    }
    void SetStyle(uint32_t style) override { m_style = style; }
    // Takes the colour as 0xRRGGBB: 0xC0A080 gives red 192, green 160 and blue 128. initOwn packs
    // the system colour in the same order.
    void SetBackgroundColor(uint32_t rgb) override
    {
        m_background = wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        Refresh();
    }
    // Copies the picture pixel by pixel, so the caller may drop its image as soon as this returns,
    // as ownPreview does with a local one. A null or zero-sized image leaves m_image invalid,
    // which makes OnPaint fall back to the message.
    void SetPicture(const PfImage* image) override
    {
        m_image = wxImage();
        if (image && image->Width() > 0 && image->Height() > 0) {
            m_image.Create(image->Width(), image->Height());
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width(); ++x) {
                    const PfRgba p = image->Pixel(x, y);
                    m_image.SetRGB(x, y, p.r, p.g, p.b);
                }
        }
        Refresh();
    }
    // The text is seen only while there is no picture, since OnPaint tries the picture first. Null
    // counts as empty.
    void SetMessage(const char* text) override
    {
        m_message = wxString::FromUTF8(text ? text : "");
        Refresh();
    }
    bool HasPicture() const { return m_image.IsOk(); }
    const wxString& Message() const { return m_message; }

private:
    void OnPaint(wxPaintEvent&)
    {
        // A paint handler has to create this object even when there is nothing to draw, or the
        // system may keep asking for the same repaint.
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(m_background));
        dc.Clear();
        const wxSize size = GetClientSize();
        if (m_image.IsOk()) {
            // Fitted into the control, keeping the picture's proportions.
            const double scale = std::min(double(size.x) / m_image.GetWidth(), double(size.y) / m_image.GetHeight());
            // Neither side may reach zero, as wxImage cannot be scaled to that. A picture of 4000
            // by 10 in an area of 160 by 160 has the scale 0.04, so its height of 0.4 would be cut
            // to 0 and is raised to 1.
            const int w = std::max(1, int(m_image.GetWidth() * scale));
            const int h = std::max(1, int(m_image.GetHeight() * scale));
            dc.DrawBitmap(wxBitmap(m_image.Scale(w, h)), (size.x - w) / 2, (size.y - h) / 2);
        } else if (!m_message.empty()) {
            dc.DrawLabel(m_message, wxRect(size), wxALIGN_CENTER);
        }
    }

    uint32_t m_style = 0;
    wxColour m_background = *wxWHITE;
    wxImage m_image;
    wxString m_message;
};

// The one file dialog that runs at a time.
struct FileDialogState {
    // Borrowed from the caller, who must keep it alive until the dialog has closed and takeChoice
    // has written to its file info.
    KtFileDlgRequest* request = nullptr;
    bool open = true;
    int templateId = kFileDlgOtherTemplate;
    // In the order of the wildcard text, so that the control's filter index is also the position
    // in this list; filterAt relies on it.
    std::vector<KtFileType> types;
    int initialType = 0;
    std::string folder;
    std::string name;
    std::string title;
    // The filter whose options data is held at the moment. Each change frees the old data and sets
    // up the new; kNoFilter means that nothing is held, which is the lasting state of a dialog
    // with its own types.
    int32_t currentFilter = kNoFilter;
    // 1 with the drawing template, otherwise 0. It goes along with each options call and also
    // picks the id of the options button.
    int mode = 0;
    // Noted when the preview timer starts and read when it fires, so the preview does not depend
    // on what the control answers by then.
    std::string previewPath;
    // Types of the request's own filter text: their wildcard as wx takes it.
    bool own = false;
    std::string ownWildcard;
    bool settingName = false; // the fixed name is being put back
    // The answer.
    std::string chosen;
    // A position in types, not a filter number; takeChoice translates it.
    int chosenType = 0;
    bool readOnlyTicked = false;
};

// Points to the state on the stack of CAD_DlgFileOpen or CAD_DlgFileSave and is set only while run
// shows the dialog. The helpers below use it unchecked; fileProc and fileLayout, through which
// they are reached, test it first.
FileDialogState* g_file = nullptr;

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxGenericFileCtrl* fileCtrl(PfWindow* dialog)
{
    return dynamic_cast<wxGenericFileCtrl*>(KtWx(dialog)->FindWindow(kFileDlgList));
}

// The file control's name field: its one text field.
wxTextCtrl* nameField(wxWindow* parent)
{
    // Searches depth first through all levels below the parent, whereas nameBox looks only at the
    // direct children.
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
        if (wxTextCtrl* inner = nameField(child))
            return inner;
    }
    return nullptr;
}

KtPictureCtrl* picture(PfWindow* dialog)
{
    return dynamic_cast<KtPictureCtrl*>(KtWx(dialog)->FindWindow(kFileDlgPicture));
}

// Null when the layout made no such box, as for a dialog with its own types, so the callers test
// the result.
wxCheckBox* check(PfWindow* dialog, int id)
{
    return dynamic_cast<wxCheckBox*>(KtWx(dialog)->FindWindow(id));
}

// Has to pick the id by the same rule as fileLayout, or enableOptions would not find the button.
int optionsButtonId()
{
    return g_file->mode == 1 ? kFileDlgOptionsDrawing : kFileDlgOptions;
}

// Turns the control's filter index into a filter number. An index outside the list, such as the -1
// for no selection, gives kNoFilter.
int32_t filterAt(int position)
{
    return position >= 0 && size_t(position) < g_file->types.size() ? g_file->types[size_t(position)].filter
                                                                     : kNoFilter;
}

std::string listOf(int32_t filter)
{
    for (const KtFileType& t : g_file->types)
        if (t.filter == filter)
            return t.extensions;
    return {};
}

// True only for a regular file named without wildcards: the name field may hold a pattern such as
// "*.*", and folders have no preview. With the error code, an unreadable path counts as absent
// instead of throwing.
bool plainExisting(const std::string& path)
{
    std::error_code error;
    return !path.empty() && path.find_first_of("*?") == std::string::npos && fs::is_regular_file(path, error);
}

void enableOptions(PfWindow* dialog)
{
    if (wxWindow* button = KtWx(dialog)->FindWindow(optionsButtonId()))
        button->Enable(g_file->currentFilter != kNoFilter
            && KtGetFileServices().SupportOptions(g_file->currentFilter, g_file->mode));
}

// Brings the options data in line with the type now selected. When the type has not changed it
// returns early, so the data already held, with whatever the options dialog did to it, stays. With
// the request's own types the filter numbers are mere positions and must not reach the file
// services.
void updateCurrentFilter(PfWindow* dialog)
{
    if (g_file->own)
        return;
    wxGenericFileCtrl* ctrl = fileCtrl(dialog);
    const int32_t now = ctrl ? filterAt(ctrl->GetFilterIndex()) : kNoFilter;
    if (now == g_file->currentFilter)
        return;
    KtFileServices& services = KtGetFileServices();
    if (g_file->currentFilter != kNoFilter)
        services.FreeOptionsData(g_file->currentFilter, g_file->mode);
    if (now != kNoFilter)
        services.InitOptionsData(now, g_file->mode);
    g_file->currentFilter = now;
    enableOptions(dialog);
}

void clearPicture(PfWindow* dialog)
{
    if (KtPictureCtrl* p = picture(dialog)) {
        p->SetPicture(nullptr);
        p->SetMessage("");
    }
}

std::string selectedPath(PfWindow* dialog)
{
    wxGenericFileCtrl* ctrl = fileCtrl(dialog);
    return ctrl ? utf8(ctrl->GetPath()) : std::string();
}

// A dialog with its own types has no box to tick: there the preview is on when files are opened,
// the request brings a preview function and the picture exists. Otherwise the box decides, and a
// layout without one has no preview.
bool previewOn(PfWindow* dialog)
{
    if (g_file->own)
        return g_file->open && g_file->request->preview && picture(dialog);
    wxCheckBox* show = check(dialog, kFileDlgShowPreview);
    return show && show->GetValue();
}

// Asks the request's preview function for a picture that suits the area in pixels. The old picture
// goes first, so a refusal leaves the area blank rather than showing the file selected before.
void ownPreview(KtPictureCtrl& p, const std::string& path)
{
    p.SetPicture(nullptr);
    const wxSize area = p.GetClientSize();
    PfImage shown;
    if (area.x > 0 && area.y > 0 && g_file->request->preview(path, area.x, area.y, shown))
        p.SetPicture(&shown);
}

void preview(PfWindow* dialog)
{
    // Stopping the timer makes it fire once for each selection instead of loading the same file
    // again and again.
    KtDlgKillTimer(dialog, kFileDlgPreviewTimer);
    KtPictureCtrl* p = picture(dialog);
    if (!p || !previewOn(dialog))
        return;
    const std::string path = g_file->previewPath;
    if (g_file->own) {
        ownPreview(*p, path);
        return;
    }
    // The filter follows from the file's own path, not from the type chosen in the dialog, so a
    // file is previewed by what it is even when the list shows several kinds.
    const int32_t filter = CAD_FileFilterOfPath(kFileKindDrawing, path.c_str());
    KtFileServices& services = KtGetFileServices();
    KtFilter row;
    // Cleared before the attempt, since a picture left over would hide the message below. The
    // tests then run in order: row is filled by GetFilter before its flags are read, and
    // FilterPreview runs only for a filter that can import and read.
    p->SetPicture(nullptr);
    if (filter != kNoFilter && services.GetFilter(filter, row) && row.SupportImport() && (row.flags & kFilterReads)
        && services.FilterPreview(filter, *p, path.c_str()))
        return;
    p->SetMessage(Kt_LoadString(nullptr, kIdsPreviewNotSupportedForThisFileType).c_str());
}

// Notes the selected file and starts the wait over. When the preview is off, or the selection is a
// folder, a pattern or a missing file, the picture is cleared at once and no timer runs.
void schedulePreview(PfWindow* dialog, int milliseconds)
{
    KtDlgKillTimer(dialog, kFileDlgPreviewTimer);
    const std::string path = selectedPath(dialog);
    if (previewOn(dialog) && plainExisting(path)) {
        g_file->previewPath = path;
        KtDlgSetTimer(dialog, kFileDlgPreviewTimer, milliseconds);
    } else {
        clearPicture(dialog);
    }
}

// The full path of the typed name in the list's folder; empty when it does
// not make a path.
std::string fullPath(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return {};
    // A name that starts with "/" stands alone; others get the folder in front with one slash
    // between: "/home/a" and "b" give "/home/a/b", while "/" and "b" give "/b". An empty folder
    // leaves the name relative.
    const std::string joined = !name.empty() && name[0] == '/' ? name : folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    return CAD_FileFullPath(joined);
}

bool exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The save checks; false refuses the name (the dialog stays open).
bool saveChecks(PfWindow* dialog, const std::string& full)
{
    // The order matters: the two refusals come first, so the question about replacing a file is
    // put only for a name that could be saved to.
    const KtFileInfo& info = *g_file->request->fileInfo;
    // Both sides go through CAD_FileFullPath, so that the same file spelled in two ways still
    // compares equal. A document without a path matches nothing.
    const bool sameAsOwn = !info.path.empty() && full == CAD_FileFullPath(info.path);
    if ((info.flags & kFileInfoReadOnly) && sameAsOwn) {
        CAD_MsgBox(dialog, 0, kWarningBoxEchoed, int(kIdsCannotSaveToThatNameDocumentWas));
        return false;
    }
    // Saving the document over its own file is allowed; over another open one not.
    if (g_file->request->fileKind == kFileKindDrawing && !sameAsOwn && CAD_DocIsOpen(full.c_str())) {
        CAD_MsgBox(dialog, 0, kWarningBoxEchoed, int(kIdsCannotSaveToAnOpenDocument));
        return false;
    }
    // Any answer but OK, closing the box included, keeps the dialog open.
    if (exists(full)
        && CAD_MsgBox(dialog, 0, kQuestionOkCancel, int(kIdsReplaceExistingFile), full.c_str()) != KT_IDOK)
        return false;
    return true;
}

// Gives the list the chosen type's patterns together with the spellings
// the folder's names use, since the list compares letter for letter and
// the types' patterns stand for a name in any letter case. The types keep
// their patterns as the table spells them.
void listInAnyCase(wxGenericFileCtrl& ctrl)
{
    wxFileListCtrl* list = ctrl.GetFileList();
    wxArrayString descriptions, filters;
    // Splits the control's wildcard back into its types; count is the number of label and pattern
    // pairs, against which the index is checked before filters is read.
    const int count = wxParseCommonDialogsFilter(ctrl.GetWildcard(), descriptions, filters);
    const int index = ctrl.GetFilterIndex();
    if (!list || index < 0 || index >= count)
        return;
    std::vector<std::string> names;
    std::error_code error;
    // The folder the list shows: the control answers none for it while its
    // name field is still empty.
    const std::string folder = utf8(list->GetDir().empty() ? ctrl.GetDirectory() : list->GetDir());
    // Uses the forms that report through error, so a folder that cannot be read ends the loop with
    // the names found so far instead of throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    const wxString patterns = wxString::FromUTF8(KtFileDlgListPatterns(utf8(filters[size_t(index)]), names));
    // SetWild reads the folder again, so it is called only when the patterns really differ.
    if (patterns != list->GetWild())
        list->SetWild(patterns);
}

// The name accepted on OK: true when the dialog may close.
bool fileOk(PfWindow* dialog)
{
    wxGenericFileCtrl* ctrl = fileCtrl(dialog);
    if (!ctrl)
        return false;
    // Falls back on the last part of the control's path when the name field gives nothing.
    std::string name = utf8(ctrl->GetFilename());
    if (name.empty())
        name = utf8(wxFileName(ctrl->GetPath()).GetFullName());
    // A pattern is no name: the list shows what it matches instead.
    if (name.empty() || name.find_first_of("*?") != std::string::npos) {
        if (!name.empty()) {
            ctrl->SetWildcard(wxString::FromUTF8(name));
            listInAnyCase(*ctrl);
        }
        return false;
    }
    const std::string folder = utf8(ctrl->GetDirectory());
    // With the request's own types currentFilter stays kNoFilter, so the list has to be looked up
    // by the control's index.
    const std::string list = g_file->own ? listOf(filterAt(ctrl->GetFilterIndex())) : listOf(g_file->currentFilter);
    std::string full = fullPath(folder, name);
    if (full.empty())
        return false;
    // A save always passes its name through KtFileDlgSaveName with the type's extensions. An open
    // takes a file that exists exactly as typed and consults KtFileDlgOpenName only when there is
    // none.
    if (!g_file->open) {
        full = fullPath(folder, KtFileDlgSaveName(name, list));
    } else if (!exists(full)) {
        full = KtFileDlgOpenName(full, list, exists);
    }
    if (full.empty())
        return false;
    // Tested on the completed name, after the extension has been dealt with, not on what was
    // typed.
    if ((g_file->request->requestFlags & kFileDlgMustExist) && !exists(full))
        return false;
    if (!g_file->open && !saveChecks(dialog, full))
        return false;
    // The answer is written only after all the checks, so a refused name leaves the state as it
    // was and the dialog can go on.
    g_file->chosen = full;
    g_file->chosenType = ctrl->GetFilterIndex();
    // The box exists in each dialog without types of its own but is hidden for saves and for other
    // kinds of file; a hidden box counts as unticked.
    if (wxCheckBox* readOnly = check(dialog, kFileDlgReadOnly))
        g_file->readOnlyTicked = readOnly->IsShown() && readOnly->GetValue();
    ctrl->SetFilename(wxString::FromUTF8(fs::path(full).filename().string()));
    return true;
}

// EndModal is valid only while the dialog runs modally; wxWidgets asserts otherwise, hence the
// test.
void endWith(PfWindow* dialog, int result)
{
    KtDlgWindow* window = KtDlgWindow::Of(dialog);
    if (window && window->IsModal())
        window->EndModal(result);
}

// The name box of the list (the one text field the list holds).
wxTextCtrl* nameBox(wxGenericFileCtrl& ctrl)
{
    for (wxWindow* child : ctrl.GetChildren())
        if (auto* box = dynamic_cast<wxTextCtrl*>(child))
            return box;
    return nullptr;
}

// In fixed-name mode a click on a file gives the name back and leaves
// no file selected: only folders are chosen.
void keepFixedName(PfWindow* dialog)
{
    wxGenericFileCtrl* ctrl = fileCtrl(dialog);
    if (!ctrl || !g_file->request->fixedName || g_file->settingName)
        return;
    // Setting the name and clearing the selection can raise selection events of their own. While
    // this flag is up, fileProc drops them, so the function is not entered again from within
    // itself.
    g_file->settingName = true;
    ctrl->SetFilename(wxString::FromUTF8(g_file->request->initialName));
    if (wxFileListCtrl* list = ctrl->GetFileList()) {
        const std::string folder = utf8(ctrl->GetDirectory());
        std::error_code error;
        // Starts before the first item with -1 and continues from the item just handled; clearing
        // that one does not disturb the search, which only looks further down.
        for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
             item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            const std::string name = utf8(list->GetItemText(item));
            if (name != ".." && !fs::is_directory(fs::path(folder) / name, error))
                list->SetItemState(item, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
    }
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    if (wxTextCtrl* box = nameBox(*ctrl))
        box->ChangeValue(wxString::FromUTF8(g_file->request->initialName));
    g_file->settingName = false;
}

// The dialog asks for a name first: the typing goes into the name field,
// its text selected so that the first key replaces the proposed name, once
// the dialog is on the screen and has given its first focus. A name box
// that keeps a fixed name takes no typing.
void focusName(PfWindow* dialog)
{
    wxGenericFileCtrl* ctrl = fileCtrl(dialog);
    wxTextCtrl* name = ctrl ? nameField(ctrl) : nullptr;
    if (!name || !name->IsEnabled())
        return;
    // Queued on the dialog, so it runs after the events now being handled. The field belongs to
    // the dialog's window tree, and calls still pending are dropped when the dialog goes, so the
    // captured pointer does not outlive the field.
    KtWx(dialog)->CallAfter([name] {
        name->SetFocus();
        name->SelectAll();
    });
}

// The opening of a dialog with its own types: no drawing options, no
// settings of the drawing programs.
void initOwn(PfWindow* dialog)
{
    if (KtPictureCtrl* p = picture(dialog)) {
        // The dialog's own face colour lets an empty preview area blend in; it is packed as
        // 0xRRGGBB for SetBackgroundColor.
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        p->SetBackgroundColor((uint32_t(face.Red()) << 16) | (uint32_t(face.Green()) << 8) | face.Blue());
    }
    // Disabled before focusName is called below, because that function passes over a disabled
    // field.
    if (g_file->request->fixedName)
        if (wxGenericFileCtrl* ctrl = fileCtrl(dialog))
            if (wxTextCtrl* box = nameBox(*ctrl))
                box->Disable();
    KtWx(dialog)->SetLabel(wxString::FromUTF8(g_file->title));
    CAD_DlgInitialize(dialog, kDlgCenterOnParent);
    focusName(dialog);
}

// Receives the dialog's messages, those that fileLayout forwards from the file control included.
// CAD_DlgDefProc has the first say and ends the matter when it answers nonzero. Without g_file
// there is no state to work on, so the message is left unhandled; otherwise 1 means handled.
intptr_t fileProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    if (!g_file)
        return 0;
    KtFileServices& services = KtGetFileServices();
    switch (message) {
    case KtDlgMsg::InitDialog: {
        if (g_file->own) {
            initOwn(dialog);
            return 1;
        }
        wxGenericFileCtrl* ctrl = fileCtrl(dialog);
        // Must be known before the options data is set up and before enableOptions, which reads
        // it. The matching release is under Destroy, or in updateCurrentFilter when the type
        // changes first.
        g_file->currentFilter = ctrl ? filterAt(ctrl->GetFilterIndex()) : kNoFilter;
        if (g_file->currentFilter != kNoFilter)
            services.InitOptionsData(g_file->currentFilter, g_file->mode);
        enableOptions(dialog);
        if (wxCheckBox* box = check(dialog, kFileDlgSaveFolder)) {
            box->SetValue(KtIni::GetBool(kSettingSavePath));
            // With kFileDlgKeepFolder the folder is not stored afterwards, so the box would have
            // no effect and is hidden.
            box->Show(!(g_file->request->requestFlags & kFileDlgKeepFolder));
        }
        if (wxCheckBox* box = check(dialog, kFileDlgSaveType))
            box->SetValue(KtIni::GetBool(kSettingSaveOpenType));
        if (KtPictureCtrl* p = picture(dialog)) {
            const bool show = KtIni::GetBool(kSettingShowOpenPreview);
            if (wxCheckBox* box = check(dialog, kFileDlgShowPreview))
                box->SetValue(show);
            if (wxWindow* group = KtWx(dialog)->FindWindow(kFileDlgPreviewGroup))
                group->Enable(show);
            p->SetStyle(kPreviewStyle);
            p->SetBackgroundColor(KtGetDlgHost().SheetColor());
        }
        KtFilter row;
        // Greyed at the start when the first filter opens its files read-only anyway, since the
        // tick could change nothing.
        if (wxCheckBox* readOnly = check(dialog, kFileDlgReadOnly))
            readOnly->Enable(!(g_file->currentFilter != kNoFilter && services.GetFilter(g_file->currentFilter, row)
                && (row.flags & kFilterReadOnly)));
        KtWx(dialog)->SetLabel(wxString::FromUTF8(g_file->title));
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        focusName(dialog);
        return 1;
    }
    case KtDlgMsg::Command: {
        // The low 16 bits hold the control's id: 0x00010001 gives 1.
        const int id = int(wParam & 0xFFFF);
        wxCheckBox* box = check(dialog, id);
        switch (id) {
        case kFileDlgOptionsDrawing:
        case kFileDlgOptions:
            if (g_file->currentFilter != kNoFilter)
                services.OptionsDlg(g_file->currentFilter, dialog, g_file->mode);
            return 1;
        // The box is stored at the click, so cancelling the dialog afterwards does not take the
        // setting back.
        case kFileDlgSaveFolder: KtIni::SetBool(kSettingSavePath, box && box->GetValue(), true); return 1;
        case kFileDlgSaveType: KtIni::SetBool(kSettingSaveOpenType, box && box->GetValue(), true); return 1;
        case kFileDlgShowPreview:
            KtIni::SetBool(kSettingShowOpenPreview, box && box->GetValue(), true);
            if (wxWindow* group = KtWx(dialog)->FindWindow(kFileDlgPreviewGroup))
                group->Enable(box && box->GetValue());
            // Serves both directions: with the box ticked the selected file is shown almost at
            // once, and with it cleared previewOn is false and the picture is removed.
            schedulePreview(dialog, kFirstPreviewMs);
            return 1;
        case kDlgIdOk:
            if (fileOk(dialog))
                endWith(dialog, kDlgIdOk);
            return 1;
        case kDlgIdCancel: endWith(dialog, kDlgIdCancel); return 1;
        default: return 0;
        }
    }
    case KtDlgMsg::Notify:
        if (lParam == kDlgNotifySelChange) {
            if (g_file->settingName)
                return 1;
            // The preview has to be scheduled before keepFixedName, which puts the fixed name back
            // and deselects the file; afterwards the control could no longer tell which file was
            // clicked.
            schedulePreview(dialog, kSelectionPreviewMs);
            keepFixedName(dialog);
            updateCurrentFilter(dialog);
        } else if (lParam == kDlgNotifyTypeChange) {
            if (wxGenericFileCtrl* ctrl = fileCtrl(dialog)) {
                // The list now goes by the new type's patterns as the table spells them, so the
                // spellings found in the folder have to be added again.
                listInAnyCase(*ctrl);
                const std::string list = g_file->types.empty() ? std::string()
                                                               : listOf(filterAt(ctrl->GetFilterIndex()));
                // An empty name of a save stays empty: the type list
                // already shows the type, a pattern is no name to save as.
                const std::string typed = utf8(ctrl->GetFilename());
                // An open passes even an empty name on, so that the field can take up the new
                // type.
                if (g_file->open || !typed.empty())
                    ctrl->SetFilename(wxString::FromUTF8(KtFileDlgTypeChangeName(typed, list, g_file->types)));
            }
            updateCurrentFilter(dialog);
        }
        return 1;
    case KtDlgMsg::Timer:
        if (wParam == kFileDlgPreviewTimer)
            preview(dialog);
        return 1;
    case KtDlgMsg::Destroy:
        // Releases the options data still held, which is why run sends this message while g_file
        // is still set.
        if (!g_file->own && g_file->currentFilter != kNoFilter)
            services.FreeOptionsData(g_file->currentFilter, g_file->mode);
        // The id given here is not the user's answer: run takes that from ShowModal and hands it
        // to CAD_DlgLeave.
        CAD_DlgEnd(dialog, kDlgIdOk);
        return 1;
    default: return 0;
    }
}

bool fileLayout(PfWindow* dialog)
{
    if (!g_file)
        return false;
    wxWindow* w = KtWx(dialog);
    std::string wildcard;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Builds label and patterns in turn, so two types give a text of the form "A|*.a|B|*.b". The
    // order of types is kept, which makes index 1 of the control mean types[1].
    for (const KtFileType& t : g_file->types)
        wildcard += (wildcard.empty() ? "" : "|") + KtFileTypeLabel(t) + "|" + KtFileTypePatterns(t);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (g_file->own)
        wildcard = g_file->ownWildcard;
    if (wildcard.empty())
        wildcard = "*|*";
    auto* ctrl = new wxGenericFileCtrl(w, kFileDlgList, wxString::FromUTF8(g_file->folder),
        wxString::FromUTF8(g_file->name), wxString::FromUTF8(wildcard),
        (g_file->open ? wxFC_OPEN : wxFC_SAVE) | wxFC_NOSHOWHIDDEN, wxDefaultPosition, wxSize(520, 340));
    // The type is chosen before listInAnyCase, which works on the patterns of the current index.
    ctrl->SetFilterIndex(g_file->initialType);
    listInAnyCase(*ctrl);
    // The spellings depend on the names in the folder, so they are gathered anew whenever the
    // folder changes. Skip lets other handlers see the event too.
    ctrl->Bind(wxEVT_FILECTRL_FOLDERCHANGED, [ctrl](wxFileCtrlEvent& event) {
        listInAnyCase(*ctrl);
        event.Skip();
    });
    ctrl->Bind(wxEVT_FILECTRL_SELECTIONCHANGED,
        [dialog](wxFileCtrlEvent&) { KtDlgSend(dialog, KtDlgMsg::Notify, kFileDlgList, kDlgNotifySelChange); });
    ctrl->Bind(wxEVT_FILECTRL_FILTERCHANGED,
        [dialog](wxFileCtrlEvent&) { KtDlgSend(dialog, KtDlgMsg::Notify, kFileDlgList, kDlgNotifyTypeChange); });
    // A double click or Enter on a file takes the same way as the OK button, so fileOk checks it
    // as well.
    ctrl->Bind(wxEVT_FILECTRL_FILEACTIVATED,
        [dialog](wxFileCtrlEvent&) { KtDlgSend(dialog, KtDlgMsg::Command, kDlgIdOk, 0); });

    auto text = [](unsigned id) { return wxString::FromUTF8(Kt_LoadString(Kt2_Module(), id)); };
    auto* side = new wxBoxSizer(wxVERTICAL);
    if (g_file->own) {
        // The conditions are those of previewOn; without a preview function no empty frame takes
        // up room.
        if (g_file->open && g_file->request->preview)
            side->Add(new KtPictureCtrl(w, kFileDlgPicture, wxSize(kOwnPreviewWidth, kOwnPreviewHeight)), 0,
                wxALL, 4);
    } else if (g_file->templateId == kFileDlgDrawingTemplate) {
        auto* group = new wxStaticBoxSizer(new wxStaticBox(w, kFileDlgPreviewGroup, text(kKt2IdsFilePreview)), wxVERTICAL);
        // The picture is a child of the dialog, a sibling of the static box, so greying the group
        // does not disable the picture itself.
        group->Add(new KtPictureCtrl(group->GetStaticBox()->GetParent(), kFileDlgPicture), 1, wxEXPAND | wxALL, 4);
        side->Add(group, 1, wxEXPAND | wxALL, 4);
        side->Add(new wxCheckBox(w, kFileDlgShowPreview, text(kKt2IdsFileDisplayPreview)), 0, wxALL, 4);
    }
    if (!g_file->own) {
        side->Add(new wxCheckBox(w, kFileDlgSaveFolder, text(kKt2IdsFileSaveFolder)), 0, wxALL, 4);
        if (g_file->templateId == kFileDlgDrawingTemplate)
            side->Add(new wxCheckBox(w, kFileDlgSaveType, text(kKt2IdsFileSaveType)), 0, wxALL, 4);
        side->Add(new wxButton(w, g_file->mode == 1 ? kFileDlgOptionsDrawing : kFileDlgOptions,
                      text(kKt2IdsFileOptions)), 0, wxALL, 4);
        auto* readOnly = new wxCheckBox(w, kFileDlgReadOnly, "Open as &read-only");
        readOnly->Show(g_file->open && g_file->request->fileKind == kFileKindDrawing);
        side->Add(readOnly, 0, wxALL, 4);
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(ctrl, 1, wxEXPAND | wxALL, 4);
    row->Add(side, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(w, kDlgIdOk, g_file->open ? "&Open" : "&Save");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(w, kDlgIdCancel, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    // The dialog takes ownership of this sizer and with it of the nested ones; the controls belong
    // to their parent window.
    w->SetSizer(top);
    return true;
}

// The types of a filter text: label and patterns in turn, a closing "|"
// or an unpaired label left out.
void ownTypes(FileDialogState& state, const std::string& filterText)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filterText.size()) {
        // Without a further "|" find answers npos, which min cuts to the length of the text, so
        // the last part runs to the end.
        const size_t end = std::min(filterText.find('|', start), filterText.size());
        parts.push_back(filterText.substr(start, end - start));
        start = end + 1;
    }
    // Steps through the pairs. "Maps|*.map|All|" splits into three parts, because the closing "|"
    // starts no new one; "Maps" becomes a type and "All" has no partner and is left out. Comparing
    // i + 1 also holds for an empty list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < parts.size() && state.types.size() < kFileDlgMaxTypes; i += 2) {
        // An empty pattern between two bars stands for all files: "All||Maps|*.map" gives "All"
        // the pattern "*".
        const std::string patterns = parts[i + 1].empty() ? std::string("*") : parts[i + 1];
        // The filter number is simply the position, 0, 1 and so on, which lets filterAt and listOf
        // serve these types too. The wildcard text grows in the same step, so both stay in the
        // same order.
        state.types.push_back({int32_t(state.types.size()), parts[i], KtFileExtensionList(patterns)});
        if (!state.ownWildcard.empty())
            state.ownWildcard += '|';
        state.ownWildcard.append(parts[i]).append(1, '|').append(patterns);
    }
}

bool prepareOwn(FileDialogState& state, const KtFileDlgRequest& request)
{
    state.own = true;
    state.templateId = kFileDlgOtherTemplate;
    state.mode = 0;
    ownTypes(state, request.filterText);
    std::error_code error;
    // A folder that is not given or no longer exists is replaced by the current one.
    state.folder = !request.initialFolder.empty() && fs::is_directory(request.initialFolder, error)
        ? request.initialFolder
        : fs::current_path(error).string();
    state.initialType = 0;
    const std::vector<std::string> first =
        state.types.empty() ? std::vector<std::string>() : KtFileExtensions(state.types.front().extensions);
    state.name = request.initialName;
    // Without a proposed name the field starts with the first type's pattern, or "*.*" when that
    // type names no extension. CAD_DlgFileSave overwrites this with the request's name, empty or
    // not.
    if (state.name.empty())
        state.name.append("*.").append(first.empty() ? std::string("*") : first.front());
    return true;
}

// Prepares the state both directions share; false when there is no file info.
bool prepare(FileDialogState& state, KtFileDlgRequest* request, bool open)
{
    if (!request || !request->fileInfo)
        return false;
    state.request = request;
    state.open = open;
    char title[4 * kTitleChars + 1] = {};
    // A title text wins over a title id; when neither gives a title it stays empty.
    if (!request->titleText.empty())
        state.title = request->titleText;
    else if (request->titleId
        && CAD_MsgLoadString(nullptr, unsigned(request->titleId), title, sizeof title) == KT_STATUS_OK)
        state.title = title;
    if (!request->filterText.empty())
        return prepareOwn(state, *request);
    const int kind = request->fileKind;
    // Only the low 16 bits of the template id count. Without one, the drawing template, the one
    // with the preview box, is used for opening drawings and the other template for the rest.
    state.templateId = request->templateId ? (request->templateId & 0xFFFF)
                                           : (open && kind == kFileKindDrawing ? kFileDlgDrawingTemplate
                                                                                : kFileDlgOtherTemplate);
    state.mode = state.templateId == kFileDlgDrawingTemplate ? 1 : 0;
    KtFileDlgTypes(kind, open, state.types);
    char folder[kMaxPath] = {};
    CAD_FileDefaultFolder(kind, folder, sizeof folder);
    std::error_code error;
    // A remembered folder that is gone: the list starts in the current folder.
    state.folder = folder[0] && fs::is_directory(folder, error) ? folder : fs::current_path(error).string();

    int32_t preselected = kNoFilter, folderSetting = kNoFilter;
    KtGetFileServices().GetFileKind(kind, preselected, folderSetting);
    // When saving, the filter the file already has takes precedence over the default of its kind.
    if (!open && request->fileInfo->filter != kNoFilter)
        preselected = request->fileInfo->filter;
    // With no filter of the list chosen, the program's native one comes
    // first when the list offers it.
    if (std::none_of(state.types.begin(), state.types.end(),
            [preselected](const KtFileType& t) { return t.filter == preselected; }))
        preselected = KtGetFileServices().NativeFilter();
    // These values stand when not even the native filter is in the list: the first type is
    // selected and the extension list is "*".
    state.initialType = 0;
    std::string list = "*";
    for (size_t i = 0; i < state.types.size(); ++i)
        if (state.types[i].filter == preselected) {
            state.initialType = int(i);
            list = state.types[i].extensions;
        }
    // Changes the path in the caller's file info before the dialog opens; CAD_DlgFileSave reads it
    // afterwards and so proposes the name with the extension.
    if (request->requestFlags & kFileDlgGiveExtension)
        CAD_FileSetExtension(request->fileInfo->path, list.c_str());
    state.name = "*." + (KtFileExtensions(list).empty() ? std::string("*") : KtFileExtensions(list).front());
    return true;
}

KtDialog runRequest(const KtFileDlgRequest& request)
{
    KtDialog run;
    run.idTemplate = request.templateId ? request.templateId : kFileDlgOtherTemplate;
    run.dlgProc = fileProc;
    run.hTemplate = fileLayout;
    run.hInstance = request.templateModule;
    run.hwndOwner = request.hwndOwner ? request.hwndOwner : KtGetDlgHost().MainWindow();
    run.flags = request.dialogFlags | kDlgEndedByOthers;
    run.dwg = KtGetDlgHost().ActiveDrawing();
    run.hookProc = request.hookProc;
    run.macroAnswer = request.macroAnswer;
    return run;
}

// Runs the prepared dialog through the toolkit; 1 chosen, 2 cancelled, 3 failed.
int run(FileDialogState& state)
{
    KtDialog request = runRequest(*state.request);
    // Replaces the id set by runRequest with the one prepare settled on, which has the default for
    // the file kind worked in.
    request.idTemplate = state.templateId;
    // Anything but 1 means the dialog may not start; then CAD_DlgLeave is not called either, since
    // it is the counterpart of a successful entry.
    if (CAD_DlgEnter(&request) != 1)
        return kDlgFailed;
    // Set before Create, because fileLayout and the first messages already read it.
    g_file = &state;
    // Also the answer when Create fails and the dialog never appears.
    int result = kDlgIdCancel;
    {
        auto* dialog = new KtDlgWindow(request.hwndOwner ? KtWx(request.hwndOwner) : nullptr, fileProc, 0);
        if (dialog->Create(fileLayout))
            result = dialog->ShowModal();
        // Sent while g_file still points to the state, so that fileProc can release the options
        // data; only then are the window deleted and the pointer cleared.
        dialog->SendDestroy();
        delete dialog;
    }
    g_file = nullptr;
    const int left = CAD_DlgLeave(result == kDlgIdOk ? kDlgIdOk : kDlgIdCancel);
    return left == kDlgFailed ? kDlgFailed : result;
}

// What a chosen file leaves in the file info and the settings.
void takeChoice(FileDialogState& state)
{
    KtFileDlgRequest& request = *state.request;
    KtFileInfo& info = *request.fileInfo;
    KtFileServices& services = KtGetFileServices();
    info.path = state.chosen;
    if (state.own) {
        // Counted from 1 for the request's own types: the second type of the filter text comes
        // back as 2.
        info.filter = state.chosenType + 1;
        // Asked before the caller has written anything, so the flag tells whether the save
        // replaces a file.
        if (!state.open && exists(state.chosen))
            info.flags |= kFileDlgExisted;
        return;
    }
    const int32_t filter = state.chosenType >= 0 && size_t(state.chosenType) < state.types.size()
        ? state.types[size_t(state.chosenType)].filter
        : 0;
    info.filter = filter;
    if (state.open) {
        KtFilter row;
        const bool readOnlyFilter = services.GetFilter(filter, row) && (row.flags & kFilterReadOnly);
        // An open replaces the flags altogether, while a save only adds to them. The tick, the
        // filter or the services' general setting is each enough to make the file read-only.
        info.flags = state.readOnlyTicked || readOnlyFilter || services.OpensReadOnly() ? kFileInfoReadOnly : 0;
    } else if (exists(state.chosen)) {
        info.flags |= kFileDlgExisted;
    }
    // The folder is remembered only when the request allows it, the user ticked the box and the
    // one-path setting is off; the file kind must also have a setting to hold it.
    if (!(request.requestFlags & kFileDlgKeepFolder) && KtIni::GetBool(kSettingSavePath)
        && !KtIni::GetBool(kSettingOnePath)) {
        int32_t defaultFilter = kNoFilter, folderSetting = kNoFilter;
        if (services.GetFileKind(request.fileKind, defaultFilter, folderSetting) && folderSetting != kNoFilter) {
            std::string folder = fs::path(state.chosen).parent_path().string();
            if (folder.empty())
                folder.assign(1, '/'); // GCC 12's bug 105329 at -O3 sees "/" copied over itself
            KtIni::StoreValue(folderSetting, KT_INI_WRITE, folder.c_str());
        }
    }
    // Only an open makes the chosen type the default of its kind; a save leaves the default alone.
    if (state.open && KtIni::GetBool(kSettingSaveOpenType))
        services.SetFileKindDefault(request.fileKind, filter);
}

} // namespace

// Returns 1 with the choice written to the request's file info, and 0 for a cancelled dialog, a
// failed one and a request without file info alike.
extern "C" int CAD_DlgFileOpen(KtFileDlgRequest* request, const char* initialName)
{
    FileDialogState state;
    if (!prepare(state, request, true))
        return 0;
    if (initialName && *initialName) {
        state.name = initialName;
        // Cut to kMaxPath - 1 bytes, which leaves room for a terminator in a buffer of kMaxPath.
        state.name.resize(std::min(state.name.size(), kMaxPath - 1));
    }
    if (run(state) != kDlgIdOk)
        return 0;
    takeChoice(state);
    return 1;
}

extern "C" int CAD_DlgFileSave(KtFileDlgRequest* request)
{
    FileDialogState state;
    if (!prepare(state, request, false))
        return 0;
    KtFileInfo& info = *request->fileInfo;
    // The name field proposes the file's own name; a file that has none yet
    // (a drawing never saved) leaves it empty for the name to be typed, never
    // the type's pattern.
    if (state.own) {
        // The request's name is taken as it is, so an empty one leaves the field empty in place of
        // the pattern that prepareOwn put there.
        state.name = request->initialName;
        if (run(state) != kDlgIdOk)
            return 0;
        takeChoice(state);
        return 1;
    }
    // Marks a file without a name. "*" has no extension and is its own file name, so the test
    // below clears the field; "/a/plan.x" would propose "plan.x" instead.
    if (info.path.empty())
        info.path = "*";
    const char* extension = nullptr;
    const std::string own = fs::path(info.path).filename().string();
    if (CAD_FileGetExtension(info.path.c_str(), &extension) || own != "*")
        state.name = own;
    else
        state.name.clear();
    const std::string parent = fs::path(info.path).parent_path().string();
    std::error_code error;
    // The file's own folder takes precedence over the default folder from prepare, provided that
    // it still exists.
    if (!parent.empty() && fs::is_directory(parent, error))
        state.folder = parent;
    if (run(state) != kDlgIdOk)
        return 0;
    takeChoice(state);
    return 1;
}

// Runs the open dialog with a local file info and puts the chosen path into a control of the
// calling dialog. On cancel the control keeps its text and the filter comes back as kNoFilter.
// Both dialog and filterIndex may be null; without a dialog only the filter is handed back.
extern "C" int CAD_DlgBrowse(int fileKind, int titleId, PfWindow* dialog, int item, int* filterIndex)
{
    KtFileInfo info;
    info.filter = kNoFilter;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgOpen;
    request.fileKind = fileKind;
    request.titleId = titleId;
    request.hwndOwner = dialog;
    if (!CAD_DlgFileOpen(&request, nullptr)) {
        if (filterIndex)
            *filterIndex = kNoFilter;
        return 0;
    }
    if (PfWindow* control = dialog ? PfGetUi().GetDlgItem(dialog, item) : nullptr)
        PfGetUi().SetWindowText(control, info.path);
    if (filterIndex)
        *filterIndex = info.filter;
    return 1;
}
