/*
 * Runs the wizard that turns the current drawing content into a named symbol, and paints the
 * symbol previews that it and other dialogs use. The command checks the selection, resets the
 * shared KtSymCreate() state and runs the pages, which read their defaults from that state and
 * write the answers back as each one is left. Page order is not fixed: Next and Back ask the
 * KtSymCreate functions for a page id, based on the drawing, the name and the state. Creation
 * itself begins after the wizard has finished, and a cancelled run restores the drawing's current
 * symbol name. The CAD_SymPreview functions share one preview state, so a source is attached
 * before a symbol is shown.
 */
#include "core/symbolswx/KtDlgSymbolCreate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include <map>
#include <memory>

#include "base/hv/HvFile.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbPreview.h"
#include "core/symbols/KtSymCreate.h"
#include "core/symbolswx/KtDlgSymbolFields.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfImage.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kCaption = "Create Symbol Definition";
constexpr int kPreviewSize = 120;
// The recent libraries are consecutive settings, read as kSymbolLibrary1 + 0 to kSymbolLibrary1 +
// 7.
constexpr int kRecentLibraries = 8;

// Passes the length along, so a text containing a zero byte is not cut there. wxWidgets returns an
// empty string when the bytes are not valid UTF-8.
wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

std::string ToUtf8(const wxString& text)
{
    // The buffer is kept in a local because data() points into it. Its own length is used, as
    // UTF-8 may need more bytes than the text has characters.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The symbol preview: a window of our own that paints a definition of the
// drawing, or of a library, inside a sunken frame.
class KtSymPreviewWindow : public wxWindow {
public:
    KtSymPreviewWindow(wxWindow* parent, int id) : wxWindow(parent, id, wxDefaultPosition, wxSize(kPreviewSize, kPreviewSize))
    {
        // wxAutoBufferedPaintDC needs this style: the paint handler draws the whole area, and the
        // system must not erase it first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &KtSymPreviewWindow::OnPaint, this);
    }
    // The drawing's definition of name.
    void ShowDrawing(KtDwg& drawing, const std::string& name)
    {
        // The picture is cleared before the lookup, so an unknown name leaves an empty frame and
        // not the previous symbol.
        m_picture = wxImage();
        if (auto* definition = dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str())))
            m_picture = Decode(KtSlbDrawPreview(drawing, *definition, kSlbPreviewColor));
        Refresh();
    }
    // The library's definition of name, read into a drawing of its own.
    void ShowLibrary(KtSlbRO& library, const std::string& name)
    {
        m_picture = wxImage();
        int index = -1;
        // A scratch drawing that lives for this call. The definition read into it is turned into a
        // picture before the drawing goes, and nothing of it stays in the user's drawing.
        KtDwg work;
        if (library.IsSymbol(name.c_str(), &index) && work.Create()) {
            KtDbSymbol* definition = nullptr;
            // The read is asked to be quiet and the one message comes from here. A success without
            // a definition is treated as a failure too, because the else branch dereferences the
            // pointer.
            if (library.ReadSymbol(&work, index, KtSlbRO::eOpQuiet, nullptr, &definition) != KT_STATUS_OK || !definition)
                CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToReadSymbolFromLibraryFile), name.c_str());
            else
                m_picture = Decode(KtSlbDrawPreview(work, *definition, kSlbPreviewColor));
        }
        Refresh();
    }

private:
    // Turns BMP bytes into an image. Empty input and bytes that cannot be loaded both end in an
    // image that is not IsOk(), for which OnPaint draws the frame alone. The BMP handler is built
    // into wxWidgets, so none has to be registered here.
    static wxImage Decode(const std::vector<uint8_t>& bmp)
    {
        if (bmp.empty())
            return {};
        wxMemoryInputStream in(bmp.data(), bmp.size());
        wxImage image;
        image.LoadFile(in, wxBITMAP_TYPE_BMP);
        return image;
    }
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        // The sunken frame: shadow and black above and left, highlight and
        // face below and right.
        const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        dc.SetPen(wxPen(shadow));
        dc.DrawLine(0, 0, size.x - 1, 0);
        dc.DrawLine(0, 0, 0, size.y - 1);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawLine(1, 1, size.x - 2, 1);
        dc.DrawLine(1, 1, 1, size.y - 2);
        dc.SetPen(wxPen(light));
        // DrawLine leaves out its end point, so the line runs to size.x in order to reach the last
        // pixel at size.x - 1.
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
        if (!m_picture.IsOk())
            return;
        // The picture stays square and is centred in what the frame leaves. A 120 by 120 window
        // gives a side of 107 at offset 6, and a 200 by 120 window the same side at x = 6 + 80 / 2
        // = 46. The lower limit of 1 keeps Scale valid in a tiny window.
        const int side = std::max(1, std::min(size.x - 13, size.y - 13));
        const wxImage scaled = m_picture.Scale(side, side, wxIMAGE_QUALITY_NEAREST);
        dc.DrawBitmap(wxBitmap(scaled), 6 + (size.x - 13 - side) / 2, 6 + (size.y - 13 - side) / 2);
    }

    wxImage m_picture;
};

// The preview state: the drawing shown, whether symbols come from the
// library, and the library opened for previews.
struct PreviewState {
    // Borrowed from the caller of CAD_SymPreviewAttach and not owned, in contrast to the library
    // below.
    KtDwg* drawing = nullptr;
    bool fromLibrary = false;
    std::unique_ptr<KtSlbRO> library;
};
// One state for the whole program, created on first use. The CAD_SymPreview functions take no
// handle, so a second dialog that attaches a source replaces the first one's.
PreviewState& Preview()
{
    static PreviewState state;
    return state;
}

class CreateWizard;

// A page that knows its id; Next and Back go by id.
class CreatePage : public wxWizardPage {
public:
    CreatePage(CreateWizard* wizard, int id);
    int Id() const { return m_id; }
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    // Called after the page has been shown, by going forward or back. Controls that depend on
    // earlier pages are filled here, since the constructors of all pages run before the user has
    // entered anything.
    virtual void Activated() {}
    // Checks and stores the page's values; false keeps the page.
    virtual bool Leave() { return true; }

protected:
    CreateWizard* m_wizard;
    int m_id;
    wxBoxSizer* m_sizer;
};

// Holds the pages by id and the name accepted so far. The map does not own the pages: they are
// child windows of the wizard and are destroyed with it.
class CreateWizard : public wxWizard {
public:
    CreateWizard(wxWindow* owner, KtDwg& drawing);
    KtDwg& Drawing() { return m_drawing; }
    // Gives null for an id without a page, which wxWizard takes as the end of the chain.
    CreatePage* Page(int id) const
    {
        auto it = m_pages.find(id);
        return it == m_pages.end() ? nullptr : it->second;
    }
    void Add(CreatePage* page) { m_pages[page->Id()] = page; }
    std::string SymbolName() const { return m_name; }
    void SetSymbolName(const std::string& name) { m_name = name; }
    // Worked out anew on each call, so the answer follows the name and choices of the moment. A
    // stored copy would be out of date after the user goes back and changes the name.
    KtSymCreateFacts Facts() const { return KtSymCreateFactsOf(m_drawing, m_name, KtSymCreate()); }
    bool Run();

private:
    KtDwg& m_drawing;
    std::map<int, CreatePage*> m_pages;
    std::string m_name;
};

CreatePage::CreatePage(CreateWizard* wizard, int id) : wxWizardPage(wizard), m_wizard(wizard), m_id(id)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
    // Registers the page under its id, so m_id has to be set by then, as it is in the initialiser
    // list.
    wizard->Add(this);
}

// The way back depends on the pages visited, which the shared state has noted. The name page is
// the start and has none before it.
wxWizardPage* CreatePage::GetPrev() const
{
    if (m_id == kSymCreatePageName)
        return nullptr;
    return m_wizard->Page(KtSymCreateBackPage(m_id, KtSymCreate()));
}

wxWizardPage* CreatePage::GetNext() const
{
    // Without a next page wxWizard labels the button Finish, so this test decides where the wizard
    // can end.
    if (!KtSymCreateOffersNext(m_id, m_wizard->Facts(), KtSymCreate()))
        return nullptr;
    // KtSymCreateNextPage makes notes in the state it is given, and wxWizard calls GetNext just to
    // label its buttons. The question is therefore put with a throwaway state that has only the
    // two choices copied. The real state is passed once, when the page is actually left.
    KtSymCreateState probe;
    const KtSymCreateState& state = KtSymCreate();
    probe.basepointMethod = state.basepointMethod;
    probe.saveInLibrary = state.saveInLibrary;
    return m_wizard->Page(KtSymCreateNextPage(m_id, m_wizard->Facts(), probe));
}

// 2013: name, base point and library.
class NamePage : public CreatePage {
public:
    explicit NamePage(CreateWizard* wizard) : CreatePage(wizard, kSymCreatePageName)
    {
        KtSymCreateState& state = KtSymCreate();
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "Enter the symbol &name:"));
        m_name = new wxTextCtrl(this, kSymCreateNameEdit);
        m_name->SetMaxLength(64);
        m_sizer->Add(m_name, 0, wxEXPAND | wxBOTTOM, 8);
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "Define how to establish the &basepoint:"));
        m_method = new wxChoice(this, kSymCreateMethodList);
        for (const char* row : {"Lower Left Corner", "Center", "Select After OK"})
            m_method->Append(row);
        // The method counts from 1 and the rows from 0, so method 3 selects row 2. The clamp turns
        // a value outside 1 to 3 into the nearest valid one: 0 selects the first row.
        m_method->SetSelection(std::clamp(state.basepointMethod, 1, 3) - 1);
        m_sizer->Add(m_method, 0, wxEXPAND | wxBOTTOM, 8);
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "Do you want to save the new symbol in a library?"));
        m_save = new wxCheckBox(this, kSymCreateSaveCheck, "&Save in Library");
        m_sizer->Add(m_save, 0, wxBOTTOM, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_library = new wxComboBox(this, kSymCreateLibraryCombo);
        m_browse = new wxButton(this, kSymCreateBrowse, "&Browse...");
        row->Add(m_library, 1, wxRIGHT, 4);
        row->Add(m_browse, 0);
        m_sizer->Add(row, 0, wxEXPAND);
        // When the application rules out libraries, the box is both unticked and disabled, and the
        // list of recent libraries is not filled.
        const bool noLibrary = (KtGetDlgHost().AppFlags() & kSymCreateStyleNoLibrary) != 0;
        if (noLibrary) {
            m_save->SetValue(false);
            m_save->Disable();
        } else {
            m_save->SetValue(state.saveInLibrary);
            const std::string current = KtIni::GetString(kDefaultSymbolLibrary);
            for (int i = 0; i < kRecentLibraries; ++i) {
                const std::string entry = KtIni::GetString(kSymbolLibrary1 + i);
                if (entry.empty())
                    continue;
                m_library->Append(FromUtf8(entry));
                // The row just added is selected by the list's own count. The loop index would be
                // wrong once an empty setting was skipped: with setting 1 empty, setting 2 sits in
                // row 1.
                if (PfTextCodec::CompareNoCase(entry, current) == 0)
                    m_library->SetSelection(int(m_library->GetCount()) - 1);
            }
        }
        EnableLibrary();
        m_save->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableLibrary(); });
        m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
        m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateNext(); });
    }
    void Activated() override
    {
        UpdateNext();
        m_name->SetFocus();
    }
    // Checks the name first and then the library, and stores as it goes. If the library is
    // refused, the name is already the drawing's current symbol. KtSymCreateRunWizard puts the old
    // name back should the wizard then be cancelled.
    bool Leave() override
    {
        KtSymCreateState& state = KtSymCreate();
        std::string name;
        // The result is 0 for a name that may be used, otherwise the id of the message to show.
        // The name to go on with comes back through the last argument and is the one stored, not
        // the raw text of the control.
        const int refusal = KtSymCreateCheckName(m_wizard->Drawing(), ToUtf8(m_name->GetValue()), name);
        if (refusal) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, refusal);
            m_name->SetFocus();
            return false;
        }
        m_wizard->SetSymbolName(name);
        m_wizard->Drawing().SetCurrentSymbolFromEntity(name, -1);
        state.basepointMethod = m_method->GetSelection() + 1;
        // Both conditions matter, since a disabled box must count as no. The library text is
        // checked only when this comes out true, so a wrong path does not hold up a user who is
        // not saving.
        state.saveInLibrary = m_save->IsEnabled() && m_save->GetValue();
        if (state.saveInLibrary && !KtSymCreateCheckLibrary(ToUtf8(m_library->GetValue()), state)) {
            m_library->SetFocus();
            m_library->SelectAll();
            return false;
        }
        return true;
    }

private:
    void EnableLibrary()
    {
        const bool on = m_save->IsEnabled() && m_save->GetValue();
        m_library->Enable(on);
        m_browse->Enable(on);
    }
    // Keeps Next disabled while the name is empty or, once trimmed, has nothing left. It runs on
    // every edit and again when the page appears, because wxWizard sets up its buttons itself on a
    // page change.
    void UpdateNext()
    {
        if (wxWindow* next = m_wizard->FindWindow(wxID_FORWARD))
            next->Enable(!KtSymTrim(ToUtf8(m_name->GetValue())).empty());
    }
    void Browse()
    {
        KtFileInfo info;
        KtFileDlgRequest request;
        request.fileInfo = &info;
        request.fileKind = kFileKindSymbolLibrary;
        request.requestFlags = kFileDlgOpen;
        request.titleId = int32_t(kIdsOpenSymbolLibrary);
        request.hwndOwner = KtPf(this);
        // The combo changes only after a confirmed choice with a path. Cancelling leaves the typed
        // text, which was also handed to the dialog as its starting point.
        if (CAD_DlgFileOpen(&request, ToUtf8(m_library->GetValue()).c_str()) && !info.path.empty())
            m_library->SetValue(FromUtf8(info.path));
    }

    wxTextCtrl* m_name;
    wxChoice* m_method;
    wxCheckBox* m_save;
    wxComboBox* m_library;
    wxButton* m_browse;
};

// 2014: the AutoFields and the fields.
class FieldsPage : public CreatePage {
public:
    explicit FieldsPage(CreateWizard* wizard) : CreatePage(wizard, kSymCreatePageAutoFields)
    {
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "Enter default AutoField values:"), 0, wxBOTTOM, 6);
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "&Type:"));
        m_type = new wxComboBox(this, kSymCreateTypeCombo);
        m_sizer->Add(m_type, 0, wxEXPAND | wxBOTTOM, 4);
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "&Description:"));
        m_description = new wxTextCtrl(this, kSymCreateDescriptionEdit);
        m_description->SetMaxLength(64);
        m_sizer->Add(m_description, 0, wxEXPAND | wxBOTTOM, 4);
        m_sizer->Add(new wxStaticText(this, wxID_ANY, "&Hyperlink:"));
        m_hyperlink = new wxTextCtrl(this, kSymCreateHyperlinkEdit);
        m_hyperlink->SetMaxLength(256);
        m_sizer->Add(m_hyperlink, 0, wxEXPAND | wxBOTTOM, 8);
        m_fieldsText = new wxStaticText(this, kSymCreateFieldsText, "Click Fields to add additional field values to the symbol:");
        m_sizer->Add(m_fieldsText);
        m_fields = new wxButton(this, kSymCreateFieldsButton, "&Fields...");
        m_sizer->Add(m_fields, 0, wxTOP, 4);
        KtTblSort* table = wizard->Drawing().GetFieldPtr();
        // In a drawing without field definitions there is nothing to edit, so the text and the
        // button are hidden together.
        const bool hasFields = table && table->GetCount() > 0;
        m_fieldsText->Show(hasFields);
        m_fields->Show(hasFields);
        m_fields->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFields(); });
        // Done once for each wizard, in the constructor. In Activated it would throw away the
        // edited fields whenever the user came back to this page.
        KtSymCreate().fields.clear();
    }
    void Activated() override
    {
        // The types of the drawing's symbols and of the library's, each
        // spelling once.
        const std::string typed = ToUtf8(m_type->GetValue());
        m_type->Clear();
        std::vector<std::string> types;
        // Skips empty types and exact repeats. The comparison is by bytes, so "Tree" and "tree"
        // both get a row. Types of the drawing come first, then those of the library.
        auto add = [&](const std::string& type) {
            if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
        };
        if (auto* table = m_wizard->Drawing().GetSymbolPtr())
            for (int position = 0; position < table->GetCount(); ++position) {
                char name[kTblTextBuffer] = {};
                if (table->GetRowName(position, name, sizeof name))
                    if (auto* s = dynamic_cast<KtDbSymbol*>(m_wizard->Drawing().FindSymbol(name)))
                        add(s->SymbolType());
            }
        KtSymCreateState& state = KtSymCreate();
        // The library contributes only when the symbol is to be saved there and the library is
        // open.
        if (state.saveInLibrary && state.library)
            for (int i = 0; i < state.library->GetCount(); ++i)
                add(state.library->Type(i));
        for (const std::string& type : types)
            m_type->Append(FromUtf8(type));
        // Text the user has already entered wins over the stored type, which serves as the default
        // on the first visit.
        m_type->SetValue(FromUtf8(typed.empty() ? state.type : typed));
        m_description->SetValue(FromUtf8(state.description));
        m_hyperlink->SetValue(FromUtf8(state.hyperlink));
    }
    bool Leave() override
    {
        KtSymCreateState& state = KtSymCreate();
        // The type combo has no length limit set, so this cut is what bounds it. The two text
        // controls had theirs set in the constructor.
        state.type = KtSymCutChars(ToUtf8(m_type->GetValue()), kSymTypeChars);
        state.description = KtSymCutChars(ToUtf8(m_description->GetValue()), kSymDescriptionChars);
        state.hyperlink = KtSymCutChars(ToUtf8(m_hyperlink->GetValue()), 256);
        return true;
    }

private:
    void EditFields()
    {
        KtSymCreateState& state = KtSymCreate();
        // The dialog works on a copy. Its fields reach the shared state only when it returns true,
        // so a cancel leaves the earlier values alone.
        KtSymRecord record;
        record.name = m_wizard->SymbolName();
        record.fields = state.fields;
        if (KtSymFieldsRun(this, &m_wizard->Drawing(), record, true, m_wizard->SymbolName()))
            state.fields = record.fields;
    }

    wxComboBox* m_type;
    wxTextCtrl* m_description;
    wxTextCtrl* m_hyperlink;
    wxStaticText* m_fieldsText;
    wxButton* m_fields;
};

// 2015-2019: a text and a preview (2017: the two sets of AutoFields).
class InfoPage : public CreatePage {
public:
    InfoPage(CreateWizard* wizard, int id, const char* text) : CreatePage(wizard, id)
    {
        auto* label = new wxStaticText(this, wxID_ANY, text);
        label->Wrap(360);
        m_sizer->Add(label, 0, wxBOTTOM, 8);
        // Only the compare page gets the radio buttons. On the others the pointers stay null, and
        // Activated tests m_existing to tell the pages apart.
        if (id == kSymCreatePageCompare) {
            m_existing = new wxRadioButton(this, kSymCreateUseExisting, "Use the existing AutoFields", wxDefaultPosition,
                wxDefaultSize, wxRB_GROUP);
            m_entered = new wxRadioButton(this, kSymCreateUseEntered, "Use the entered AutoFields");
            m_texts = new wxStaticText(this, wxID_ANY, "");
            m_sizer->Add(m_existing);
            m_sizer->Add(m_entered, 0, wxBOTTOM, 6);
            m_sizer->Add(m_texts);
            // The choice goes into the shared state at the click, so this page needs no Leave of
            // its own.
            m_existing->Bind(wxEVT_RADIOBUTTON, [](wxCommandEvent&) { KtSymCreate().useExistingAutoFields = true; });
            m_entered->Bind(wxEVT_RADIOBUTTON, [](wxCommandEvent&) { KtSymCreate().useExistingAutoFields = false; });
        }
        if (id != kSymCreatePageReminder) {
            m_preview = new KtSymPreviewWindow(this, kSymCreatePreview);
            m_sizer->Add(m_preview, 0, wxTOP, 6);
        }
    }
    void Activated() override
    {
        KtSymCreateState& state = KtSymCreate();
        // The symbol is looked up on each visit, because the name may have changed since the last
        // one.
        if (m_existing) {
            m_existing->SetValue(state.useExistingAutoFields);
            m_entered->SetValue(!state.useExistingAutoFields);
            if (auto* s = dynamic_cast<KtDbSymbol*>(m_wizard->Drawing().FindSymbol(m_wizard->SymbolName().c_str())))
                m_texts->SetLabel(FromUtf8("Existing: " + s->SymbolType() + " / " + s->SymbolDescription() + " / "
                    + s->GetHyperlink() + "\nEntered: " + state.type + " / " + state.description + " / " + state.hyperlink));
        }
        if (!m_preview)
            return;
        // The preview comes from the library only on the page about a duplicate there, and from
        // the drawing on the rest. The preview opens the file a second time by its path,
        // separately from state.library.
        const bool library = m_id == kSymCreatePageInLibrary && state.library;
        if (library)
            CAD_SymPreviewOpenLibrary(state.libraryPath.c_str());
        // The null path leaves the library opened just above in place. The control is already a
        // preview window, so Attach keeps it and does not put another in its stead.
        CAD_SymPreviewAttach(&m_wizard->Drawing(), KtPf(m_preview), library, nullptr);
        // The three zeros stand for labels this page does not have, so only the picture is
        // updated.
        CAD_SymPreviewShow(m_wizard->SymbolName().c_str(), KtPf(this), kSymCreatePreview, 0, 0, 0,
            m_id == kSymCreatePageOnly3D ? 4u : 0u);
    }

private:
    KtSymPreviewWindow* m_preview = nullptr;
    wxRadioButton* m_existing = nullptr;
    wxRadioButton* m_entered = nullptr;
    wxStaticText* m_texts = nullptr;
};

// The wizard's picture "WizSymbolCreate": on the teal of the pages'
// picture, a few lines gathered into a framed symbol with its base point.
wxBitmap WizSymbolCreate()
{
    constexpr int kWidth = 110, kHeight = 260;
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0, 128, 128)));
    dc.Clear();
    dc.SetPen(wxPen(*wxWHITE, 2));
    // Loose lines above, the symbol they become below.
    dc.DrawLine(20, 40, 50, 90);
    dc.DrawLine(60, 30, 90, 80);
    dc.DrawLine(30, 100, 80, 100);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(20, 150, 70, 70);
    dc.DrawLine(30, 160, 80, 210);
    dc.DrawLine(80, 160, 30, 210);
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.DrawLine(14, 220, 26, 220);
    dc.DrawLine(20, 214, 20, 226);
    // The bitmap is released from the drawing context before it is returned, as wxWidgets does not
    // allow other use of a bitmap while it is selected into one.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CreateWizard::CreateWizard(wxWindow* owner, KtDwg& drawing)
    : wxWizard(owner, wxID_ANY, kCaption, WizSymbolCreate()), m_drawing(drawing)
{
    // The pages are created with plain new, as the wizard owns them as child windows and each one
    // registers itself by id. Their order here does not decide the order in which the user sees
    // them.
    auto* name = new NamePage(this);
    new FieldsPage(this);
    new InfoPage(this, kSymCreatePageInDrawing,
        "Symbol Already in Drawing\n\nThe symbol name you have entered already exists in this drawing. Click Next to "
        "replace the existing symbol definition with the current definition. If you wish to rename the symbol, click "
        "Back.");
    new InfoPage(this, kSymCreatePageOnly3D,
        "The symbol name you have entered already exists in this drawing. The current 2D definition will be added to "
        "the existing 3D data for this symbol. When viewing this symbol in 2D, only the 2D representation will be "
        "displayed.");
    new InfoPage(this, kSymCreatePageCompare,
        "The existing symbol's AutoFields differ from the ones you entered. Choose which to keep.");
    new InfoPage(this, kSymCreatePageInLibrary,
        "Symbol Already in Library\n\nThe symbol name you have entered already exists in the library. Click Finish to "
        "replace it.");
    new InfoPage(this, kSymCreatePageReminder, "Remember to enter the basepoint after you click Finish.");
    // All pages go into the sizer, so the wizard is large enough for the biggest. It cannot find
    // that out by following GetNext, since the chain depends on answers not given yet.
    for (const auto& [id, page] : m_pages)
        GetPageAreaSizer()->Add(page);
    (void)name;
    // The event carries the page being left. Going back is let through without checks, so a
    // half-filled page does not trap the user. Forward, which includes Finish, needs the page's
    // consent, and a veto keeps it on screen.
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& e) {
        auto* page = dynamic_cast<CreatePage*>(e.GetPage());
        if (!page || !e.GetDirection())
            return;
        if (!page->Leave()) {
            e.Veto();
            return;
        }
        // Next by id, with what it notes (the replacement, Back's pages).
        KtSymCreateNextPage(page->Id(), Facts(), KtSymCreate());
    });
    // This event carries the page that has just appeared, where the one above carries the page
    // being left.
    Bind(wxEVT_WIZARD_PAGE_CHANGED, [](wxWizardEvent& e) {
        if (auto* page = dynamic_cast<CreatePage*>(e.GetPage()))
            page->Activated();
    });
    Bind(wxEVT_WIZARD_FINISHED, [](wxWizardEvent&) { KtSymCreate().finished = true; });
}

bool CreateWizard::Run()
{
    return RunWizard(Page(kSymCreatePageName));
}

// True when the selection is exactly one symbol insert. With no sets or no selection the list is
// empty and the answer false, and two inserts, or an insert with a line, may still become a new
// symbol.
bool IsOneInsert(KtDwg& drawing)
{
    KtSets* sets = KtDwgGetSets(&drawing);
    KtSet* selection = sets ? sets->GetSet(0) : nullptr;
    const std::vector<KtDbEntity*> entities = selection ? selection->Entities() : std::vector<KtDbEntity*>();
    return entities.size() == 1 && dynamic_cast<KtDbInsert*>(entities.front()) != nullptr;
}

} // namespace

bool KtSymCreateRunWizard(wxWindow* owner, KtDwg& drawing)
{
    KtSymCreateState& state = KtSymCreate();
    // Saved before the wizard exists, because leaving the name page changes the drawing's current
    // symbol.
    state.savedName = drawing.Variables().SymbolName.text;
    CreateWizard wizard(owner, drawing);
    const bool finished = wizard.Run() && state.finished;
    wizard.Destroy();
    CAD_SymPreviewCloseLibrary();
    // A cancelled run puts the old symbol name back and closes the library. After a finished run
    // both stay as they are, since KtSymCreateAfterWizard still has to work with them.
    if (!finished) {
        drawing.SetCurrentSymbolFromEntity(state.savedName, -1);
        state.CloseLibrary();
    }
    return finished;
}

// Returns 0 when the wizard could not start, for lack of a drawing or because the selection
// already is a symbol. Once the wizard has been shown the result is 1, even if the user cancelled
// it.
long KtSymCreateCommand(int, int, long)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* drawing = view ? host.DrawingOf(view) : nullptr;
    if (!drawing)
        return 0;
    if (IsOneInsert(*drawing)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCurrentSelectionIsAlreadyASymbol));
        return 0;
    }
    KtSymCreateState& state = KtSymCreate();
    // Has to come before the wizard is built, because the page constructors already read their
    // defaults from this state.
    state.BeginRun();
    wxWindow* owner = KtWx(KtGetDlgHost().MainWindow());
    if (!KtSymCreateRunWizard(owner, *drawing))
        return 1;
    KtSymCreateAfterWizard(*drawing, view);
    return 1;
}

void KtSymCreateInstallWx()
{
    KtRegisterCommandPerformer(kCmdIdCreateSymbol, &KtSymCreateCommand);
}

void KtSymCreateRemoveWx()
{
    // Withdraws the command only while it is still bound to this function, so a performer
    // registered by someone else in the meantime stays.
    if (KtFindCommandPerformer(kCmdIdCreateSymbol) == &KtSymCreateCommand)
        KtRegisterCommandPerformer(kCmdIdCreateSymbol, nullptr);
}

// Sets the source for the following CAD_SymPreviewShow calls and makes sure that the control can
// paint a preview. A null or empty path leaves an opened library as it is, so a caller may open
// one first and attach afterwards.
extern "C" void CAD_SymPreviewAttach(KtDwg* drawing, PfWindow* control, bool fromLibrary, const char* libraryPath)
{
    PreviewState& state = Preview();
    state.drawing = drawing;
    state.fromLibrary = fromLibrary;
    if (libraryPath && *libraryPath)
        CAD_SymPreviewOpenLibrary(libraryPath);
    wxWindow* window = KtWx(control);
    // Nothing is replaced when there is no control, when it already is a preview window, or when
    // it has no parent to put a new one in.
    if (!window || dynamic_cast<KtSymPreviewWindow*>(window) || !window->GetParent())
        return;
    // Another control takes our window in its place, under its id.
    const wxRect rect = window->GetRect();
    const int id = window->GetId();
    window->Hide();
    // The old control gives up its id before the new one takes it. Otherwise CAD_SymPreviewShow,
    // which looks the window up by id, could find the hidden control.
    window->SetId(wxID_ANY);
    auto* preview = new KtSymPreviewWindow(window->GetParent(), id);
    preview->SetSize(rect);
}

extern "C" void CAD_SymPreviewShow(const char* name, PfWindow* dialog, int controlId, int nameLabel,
    int descriptionLabel, int typeLabel, unsigned /*flags*/)
{
    wxWindow* parent = KtWx(dialog);
    if (!parent)
        return;
    // An id of 0 means that the dialog has no such label, and an id that is not found is passed
    // over as well.
    auto label = [&](int id, const std::string& text) {
        if (wxWindow* w = id ? parent->FindWindow(id) : nullptr)
            w->SetLabel(FromUtf8(text));
    };
    const std::string symbol = name ? name : "";
    std::string type, description;
    PreviewState& state = Preview();
    // May be null when the dialog has no preview window under this id. The labels are filled in
    // all the same.
    auto* preview = dynamic_cast<KtSymPreviewWindow*>(parent->FindWindow(controlId));
    if (!symbol.empty()) {
        // The library is used only if it was asked for and is open. Otherwise the drawing serves
        // as the source, if one is attached.
        if (state.fromLibrary && state.library) {
            int index = -1;
            if (state.library->IsSymbol(symbol.c_str(), &index)) {
                type = state.library->Type(index);
                description = state.library->Description(index);
            }
            if (preview)
                preview->ShowLibrary(*state.library, symbol);
        } else if (state.drawing) {
            if (auto* s = dynamic_cast<KtDbSymbol*>(state.drawing->FindSymbol(symbol.c_str()))) {
                type = s->SymbolType();
                description = s->SymbolDescription();
            }
            if (preview)
                preview->ShowDrawing(*state.drawing, symbol);
        }
    }
    // Written on every path, so an empty name clears all three labels. For an unknown symbol the
    // name still appears, with an empty type and description.
    label(nameLabel, symbol);
    label(descriptionLabel, description);
    label(typeLabel, type);
}

// The old library goes first, so after a failure none is open and no symbols from the wrong file
// can be shown. A null or empty path just closes and counts as success.
extern "C" bool CAD_SymPreviewOpenLibrary(const char* path)
{
    PreviewState& state = Preview();
    state.library.reset();
    if (!path || !*path)
        return true;
    auto library = std::make_unique<KtSlbRO>();
    if (!library->Open(HvFile(path)))
        return false;
    // Handed over only once it is open, so the shared state holds either a usable library or none.
    state.library = std::move(library);
    return true;
}

// Does nothing when no library is open, so it can be called after any run, as the wizard does
// whether it was finished or cancelled.
extern "C" void CAD_SymPreviewCloseLibrary()
{
    Preview().library.reset();
}
