// The entity properties sheet on the screen: command 149 runs it through
// the dialog toolkit as a property sheet whose general page shows the
// sheet's rows (templates 2199 and 2180), followed by one page per entity
// kind laid out from the kind's edit form (the edit dialogs' XRC files,
// compiled in); the pages hand what the user chose to the sheet, a page is
// left only when its entity accepts its rows, and OK applies it.
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtDlgCommandRegistry.h"
#include "core/bars/KtBars.h"
#include "core/bars/CAD_FillSymbolList.h"
#include "core/bars/KtEntityPropSheet.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSinks.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDialog.h"

// Each array is one whole XRC document in memory with its byte count. EnsureForms parses them once
// and turns their dialogs into the panels that EntityPageLayout loads.
extern const unsigned char g_kt2SymbolEditXrc[];
extern const unsigned long g_kt2SymbolEditXrc_size;
extern const unsigned char g_kt2CurveEditXrc[];
extern const unsigned long g_kt2CurveEditXrc_size;
extern const unsigned char g_kt2TextEditXrc[];
extern const unsigned long g_kt2TextEditXrc_size;

namespace {

// An edit field's text changed (the code of its command).
constexpr int kCodeEditChange = 0x300;
// The page's caption comes from command 149's name, up to 32 characters.
constexpr unsigned kCaptionChars = 32;
constexpr int kCommandTextName = 1;

// The sheet being shown, the texts typed into its edit fields and whether
// OK ended it. One sheet is shown at a time.
// The sheet's page records are kept to tell the pages apart: record 0 is
// the general page, each further one shows the sheet's entity page that
// entityPage names.
struct Shown {
    // Not owned. RunOnScreen sets it for the length of one run and clears it afterwards;
    // CAD_EntityPropPageProc answers 0 to messages that arrive while it is null.
    KtEntityPropSheet* sheet = nullptr;
    // Keyed by the general page's row index, so later typing in a field replaces the earlier text.
    // The texts reach the sheet when OK is pressed, which lets a half-typed number such as "1."
    // stand in the field without being judged.
    std::map<int, std::string> typed;
    // Set once the general page has been filled. Until then its edit-change commands are not
    // recorded, so filling a field cannot count as typing.
    bool initialised = false;
    bool accepted = false;
    // EntityPageOf identifies a page by the address of its record, so this vector must not grow or
    // be reassigned once its data has been handed to the property sheet.
    std::vector<KtPropSheetPage> records;
    // entityPage[i - 1] belongs to records[i]. The two numberings part when a kind has no form:
    // with sheet pages 0, 1 and 2 and no form for 1, entityPage is {0, 2}, and record 2 shows
    // sheet page 2.
    std::vector<std::size_t> entityPage;
    // Filled when a page gets InitDialog, the one message that carries its record. Later messages
    // find their page here by window.
    std::map<PfWindow*, std::size_t> entityPageOf;
};
Shown g_shown;

// ---- The entity pages' forms ----

// The edit dialogs' forms, loaded as panels named by kFormPrefix and the
// template id, without the dialogs' OK and Cancel; their dialog titles.
constexpr const char* kFormPrefix = "entity-page-";
// Maps a template id to the title its dialog had. An entry also tells RunOnScreen that a form
// exists for the kind, and its title serves when the page brings none.
std::map<int, std::string>& Forms()
{
    static std::map<int, std::string> forms;
    return forms;
}

// Looks at direct children alone and takes the first object. AsPageContent uses it to see what a
// sizer item wraps.
wxXmlNode* ObjectChild(wxXmlNode* node)
{
    for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == "object")
            return c;
    return nullptr;
}

// Finds a property of an object by its tag, again among direct children, so a title belonging to a
// nested control is not mistaken for the dialog's own.
wxXmlNode* Element(wxXmlNode* node, const char* name)
{
    for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == name)
            return c;
    return nullptr;
}

// AddAttribute appends without replacing, so the old class has to be deleted first; otherwise the
// node would carry two and a lookup would still find the old one.
void SetClass(wxXmlNode* node, const wxString& cls)
{
    node->DeleteAttribute("class");
    node->AddAttribute("class", cls);
}

// Drops the OK and Cancel row of a form.
void AsPageContent(wxXmlNode* node)
{
    wxXmlNode* c = node->GetChildren();
    while (c) {
        // Taken before the child may be deleted below, since the walk could not go on from a freed
        // node.
        wxXmlNode* next = c->GetNext();
        if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == "object") {
            wxXmlNode* inner = ObjectChild(c);
            // The whole sizer item goes, not just the button sizer inside it, because an item left
            // without content would be malformed XRC. The button row may sit at any depth, hence
            // the recursion into the other objects.
            if (c->GetAttribute("class") == "sizeritem" && inner
                && inner->GetAttribute("class") == "wxStdDialogButtonSizer") {
                // RemoveChild merely unlinks the node; ownership passes to the caller, which has
                // to delete it.
                node->RemoveChild(c);
                delete c;
                c = next;
                continue;
            }
            AsPageContent(c);
        }
        c = next;
    }
}

// Every dialog of the document becomes a panel of its fields.
void AsPageForms(wxXmlDocument& doc)
{
    for (wxXmlNode* c = doc.GetRoot() ? doc.GetRoot()->GetChildren() : nullptr; c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE || c->GetName() != "object" || c->GetAttribute("class") != "wxDialog")
            continue;
        long id = 0;
        // The dialog's name has to be a decimal template id. A dialog named "1234" becomes the
        // panel "entity-page-1234"; one with a name that isn't a number stays a dialog and gets no
        // entry in Forms.
        if (!c->GetAttribute("name").ToLong(&id))
            continue;
        SetClass(c, "wxPanel");
        c->DeleteAttribute("name");
        c->AddAttribute("name", kFormPrefix + std::to_string(id));
        std::string title;
        // Title and style are properties of a dialog and have no place on a panel. The title's
        // text is saved before its node is deleted.
        for (const char* drop : {"title", "style"})
            if (wxXmlNode* e = Element(c, drop)) {
                if (std::string(drop) == "title")
                    title = e->GetNodeContent().utf8_string();
                c->RemoveChild(e);
                delete e;
            }
        AsPageContent(c);
        Forms()[int(id)] = title;
    }
}

void EnsureForms()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the loading, so the work is tried once per process. A document that fails to
    // parse is not tried again; its kinds have no entry in Forms and therefore show no page.
    loaded = true;
    wxXmlResource::Get()->InitAllHandlers();
    struct File {
        const unsigned char* data;
        unsigned long size;
        const char* name;
    };
    const File files[] = {
        {g_kt2SymbolEditXrc, g_kt2SymbolEditXrc_size, "kt2-symbol-edit-pages"},
        {g_kt2CurveEditXrc, g_kt2CurveEditXrc_size, "kt2-curve-edit-pages"},
        {g_kt2TextEditXrc, g_kt2TextEditXrc_size, "kt2-text-edit-pages"},
    };
    for (const File& f : files) {
        wxMemoryInputStream in(f.data, f.size);
        auto doc = std::make_unique<wxXmlDocument>();
        if (!doc->Load(in))
            continue;
        // The rewriting must come before LoadDocument, because LoadPanel finds a form by the new
        // class and name. LoadDocument takes ownership of the document, hence the release.
        AsPageForms(*doc);
        wxXmlResource::Get()->LoadDocument(doc.release(), f.name);
    }
}

// The page's template is its window id: its form, with the lists and fields
// reporting to the page procedure as its commands, and the book asking the
// page before it is left.
bool EntityPageLayout(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    EnsureForms();
    wxPanel* form = wxXmlResource::Get()->LoadPanel(w, kFormPrefix + std::to_string(w->GetId()));
    // False tells the caller that no layout was made. RunOnScreen leaves out kinds without an
    // entry in Forms, so this is reached when a listed form still cannot be built.
    if (!form)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(form, 1, wxEXPAND);
    w->SetSizer(sizer);
    auto selection = [page](wxCommandEvent& event) {
        // The control id goes in the low 16 bits and the notification code above them, which
        // EntityPageProc splits again. An edit change of control 1005 (0x3ED) travels as
        // 0x030003ED. The mask keeps a negative or wide id from spilling into the code.
        KtDlgSend(page, KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeListSelChange << 16), 0);
        event.Skip();
    };
    w->Bind(wxEVT_COMBOBOX, selection);
    w->Bind(wxEVT_CHOICE, selection);
    w->Bind(wxEVT_TEXT, [page](wxCommandEvent& event) {
        KtDlgSend(page, KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kCodeEditChange << 16), 0);
        event.Skip();
    });
    // Every entity page binds its own handler to the shared book, so each one must first check
    // that it is the page being left. The others call Skip, which passes the event on to the next
    // handler. A nonzero answer to the kill-active notice means a row was refused, and the veto
    // keeps the page in front.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w->GetParent()))
        book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [book, w, page](wxBookCtrlEvent& event) {
            const int old = event.GetOldSelection();
            if (old >= 0 && book->GetPage(size_t(old)) == w
                && KtDlgSend(page, KtDlgMsg::Notify, 0, kDlgNotifyKillActive) != 0)
                event.Veto();
            else
                event.Skip();
        });
    return true;
}

// A list or combo box as the tables fill it.
class ItemsSink : public KtTblListSink {
public:
    // Holds a reference, so the sink must not outlive the control. It is made on the stack for a
    // single FillList call.
    explicit ItemsSink(wxItemContainer& items) : m_items(items) {}
    void ResetContent() override { m_items.Clear(); }
    int AddItem(const std::string& text) override { return m_items.Append(wxString::FromUTF8(text)); }
    void SetItemData(int index, intptr_t value) override
    {
        // The table row is stored in the pointer itself, not in allocated memory, so nothing has
        // to be freed. EntityPageCommand casts it back, and negative rows survive the round trip.
        m_items.SetClientData(unsigned(index), reinterpret_cast<void*>(value));
    }
    void SetCurSel(int index) override { m_items.SetSelection(index); }
    void SetRedraw(bool) override {}
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}

private:
    wxItemContainer& m_items;
};

// The same kind of adapter for symbol lists. These carry names without client data, which is why
// EntityPageCommand tests HasClientUntypedData before it reads an item's data.
class SymbolItems : public KtSymbolListItems {
public:
    explicit SymbolItems(wxItemContainer& items) : m_items(items) {}
    void Clear() override { m_items.Clear(); }
    void Add(const std::string& name) override { m_items.Append(wxString::FromUTF8(name)); }
    void Select(int index) override { m_items.SetSelection(index); }

private:
    wxItemContainer& m_items;
};

// Shows no item, and in a combo box no text.
void ShowNoItem(wxWindow* control, wxItemContainer& items)
{
    // Neither SetSelection nor ChangeValue sends an event, so emptying the control does not come
    // back as a choice or as typed text.
    items.SetSelection(wxNOT_FOUND);
    if (auto* combo = dynamic_cast<wxComboBox*>(control))
        combo->ChangeValue(wxString());
}

// Puts the start values of the page's rows into the controls of its form. A row whose control is
// not on the form is skipped. It has to run before InitPage, from which point changes to the
// controls count.
void FillEntityPage(wxWindow* page, std::size_t index, KtDwg* drawing)
{
    KtEntityPropSheet& sheet = *g_shown.sheet;
    const KtEntityPropPage& p = sheet.Pages()[index];
    for (int i = 0; i < p.rowCount; ++i) {
        const EDITDLGDATA& row = p.rows[i];
        wxWindow* control = page->FindWindow(row.controlId);
        if (!control)
            continue;
        const KtEntityRowView view = KtEntityPropSheet::ViewRow(row);
        control->Enable(!view.disabled);
        const bool differs = (row.state & 0x2) != 0;
        if (auto* items = dynamic_cast<wxItemContainer*>(control)) {
            if (KtEntityPropSheet::IsSymbolRow(row)) {
                SymbolItems symbols(*items);
                if (drawing)
                    KtEntityPropSheet::FillSymbolRow(*drawing, row, symbols);
            } else if (KtTbl* table = drawing ? drawing->GetTablePtr(row.reserved) : nullptr) {
                int first = 0;
                unsigned count = 0;
                table->GetRange(&first, &count);
                ItemsSink sink(*items);
                // kPropSheetNoValue stands for "select nothing" when the entities' values differ.
                table->FillList(&sink, first, count, kFillCombo, view.selects ? view.item : kPropSheetNoValue);
            }
            // Done after the filling, because both ways of filling may select an item or set a
            // text, and a list with differing values must start empty.
            if (differs)
                ShowNoItem(control, *items);
        } else if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
            text->ChangeValue(wxString::FromUTF8(view.text));
        } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            // A box without a third state cannot show that the values differ; it then starts
            // unchecked.
            if (view.check == KtEntityRowView::kIndeterminate && box->Is3State())
                box->Set3StateValue(wxCHK_UNDETERMINED);
            else
                box->SetValue(view.check == KtEntityRowView::kChecked);
        }
    }
}

// A command of an entity page's control, as the sheet takes it.
intptr_t EntityPageCommand(wxWindow* page, std::size_t index, int control, int code)
{
    KtEntityPropSheet& sheet = *g_shown.sheet;
    wxWindow* w = page->FindWindow(control);
    if (!w || !sheet.PageRow(index, control))
        return 0;
    if (auto* items = dynamic_cast<wxItemContainer*>(w); items && code == kDlgCodeListSelChange) {
        const int at = items->GetSelection();
        // The text is offered first: ChooseText answers false for a row that does not take free
        // text, and the item's table row is used instead. With no selection the text offered is
        // empty.
        if (sheet.ChooseText(index, control,
                (at != wxNOT_FOUND ? items->GetString(unsigned(at)) : wxString()).utf8_string()))
            return 1;
        if (at != wxNOT_FOUND && items->HasClientUntypedData())
            sheet.ChooseItem(index, control, int32_t(reinterpret_cast<intptr_t>(items->GetClientData(unsigned(at)))));
        return 1;
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        const wxCheckBoxState state = box->Is3State() ? box->Get3StateValue() : (box->GetValue() ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        // The user's click settles the value, so the undetermined state is turned into unchecked
        // both on the screen and in the row.
        if (state == wxCHK_UNDETERMINED)
            box->Set3StateValue(wxCHK_UNCHECKED);
        sheet.SetCheck(index, control, state == wxCHK_CHECKED ? KtEntityRowView::kChecked : KtEntityRowView::kUnchecked);
        return 1;
    }
    if (auto* text = dynamic_cast<wxTextCtrl*>(w); text && code == kCodeEditChange) {
        sheet.TypeText(index, control, text->GetValue().utf8_string());
        return 1;
    }
    return 0;
}

// Follows one page through its life: filled and marked initialised, its commands handed to the
// sheet, marked opened when activated, and checked when left.
intptr_t EntityPageProc(PfWindow* page, std::size_t index, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    KtEntityPropSheet& sheet = *g_shown.sheet;
    wxWindow* w = KtWx(page);
    switch (message) {
    case KtDlgMsg::InitDialog:
        FillEntityPage(w, index, dynamic_cast<KtDwg*>(KtTblDrawing::Active()));
        // After the fill, so that the values just shown are not taken for changes by the user.
        sheet.InitPage(index);
        return 1;
    case KtDlgMsg::Command: return EntityPageCommand(w, index, int(wParam & 0xFFFF), int((wParam >> 16) & 0xFFFF));
    case KtDlgMsg::Notify:
        if (lParam == kDlgNotifySetActive)
            sheet.OpenPage(index);
        else if (lParam == kDlgNotifyKillActive)
            return sheet.ValidatePage(index, page) >= 0 ? 1 : 0;
        return 0;
    default: return 0;
    }
}

// The entity page a window of the sheet shows, when it is one.
bool EntityPageOf(PfWindow* page, KtDlgMsg message, intptr_t lParam, std::size_t& index)
{
    auto it = g_shown.entityPageOf.find(page);
    if (it != g_shown.entityPageOf.end()) {
        index = it->second;
        return true;
    }
    if (message != KtDlgMsg::InitDialog || g_shown.records.empty())
        return false;
    const auto* record = reinterpret_cast<const KtPropSheetPage*>(lParam);
    const KtPropSheetPage* first = g_shown.records.data();
    // lParam is compared by address with the kept records. Record 0 is the general page and is
    // turned down by <=, so CAD_EntityPropPageProc treats it as such. Record 2, for example, reads
    // entityPage[1].
    if (record <= first || record >= first + g_shown.records.size())
        return false;
    index = g_shown.entityPage[std::size_t(record - first) - 1];
    g_shown.entityPageOf[page] = index;
    return true;
}

// Translates a control id into a row index, which is how the general page's commands reach the
// sheet. -1 means the control has no row.
int RowOfControl(const KtEntityPropSheet& sheet, int control)
{
    for (int i = 0; i < kPropRowCount; ++i)
        if (sheet.Row(i).control == control)
            return i;
    return -1;
}

struct Field {
    int row;
    const char* label;
};

// The row decides the control: kind 17 gives an edit field, anything else a list. Each control
// gets its row's control id, without which FillPage and RowOfControl would not find it.
void AddFields(wxWindow* parent, wxFlexGridSizer* grid, std::initializer_list<Field> fields)
{
    for (const Field& f : fields) {
        const KtPropSheetRow& row = g_shown.sheet->Row(f.row);
        grid->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.label)), 0, wxALIGN_CENTER_VERTICAL);
        wxWindow* control = nullptr;
        if (row.kind == 17)
            control = new wxTextCtrl(parent, row.control, wxString(), wxDefaultPosition, wxSize(160, -1));
        else
            control = new wxChoice(parent, row.control, wxDefaultPosition, wxSize(160, -1));
        grid->Add(control, 0, wxEXPAND);
    }
}

// Templates 2199 and 2180: the layer and the pen group, and with an area
// the Pattern Settings group.
bool GeneralLayout(PfWindow* page)
{
    if (!g_shown.sheet)
        return false;
    wxWindow* w = KtWx(page);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The lists and fields take the width the sheet gives the page (its
    // widest page may be an entity's).
    auto* layer = new wxFlexGridSizer(2, 4, 8);
    layer->AddGrowableCol(1);
    AddFields(w, layer, {{kPropRowLayer, "&Layer:"}});
    top->Add(layer, 0, wxALL | wxEXPAND, 8);
    auto* pen = new wxStaticBoxSizer(wxVERTICAL, w, "Pen");
    auto* penGrid = new wxFlexGridSizer(2, 4, 8);
    penGrid->AddGrowableCol(1);
    // Controls inside a static box are made children of the box, not of the page. Their command
    // events still travel up the parents to the handlers bound on the page below.
    AddFields(pen->GetStaticBox(), penGrid,
        {{kPropRowPenColor, "&Color:"}, {kPropRowPenWidth, "&Width:"}, {kPropRowPenStyle, "&Style:"},
            {kPropRowStyleScale, "Style Scale &Factor:"}});
    pen->Add(penGrid, 0, wxALL | wxEXPAND, 6);
    top->Add(pen, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    if (g_shown.sheet->GeneralTemplate() == kDlgEntityGeneralArea) {
        auto* fill = new wxStaticBoxSizer(wxVERTICAL, w, "Pattern Settings");
        auto* fillGrid = new wxFlexGridSizer(2, 4, 8);
        fillGrid->AddGrowableCol(1);
        AddFields(fill->GetStaticBox(), fillGrid,
            {{kPropRowFillMethod, "&Mode:"}, {kPropRowSolid, "S&olid:"}, {kPropRowHatch, "&Hatch:"},
                {kPropRowHatchScale, "Hatch S&cale:"}, {kPropRowHatchAngle, "Hatch &Angle:"},
                {kPropRowGradient, "&Gradient:"}, {kPropRowGradientType, "Gradient &Type:"}});
        fill->Add(fillGrid, 0, wxALL | wxEXPAND, 6);
        top->Add(fill, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    }
    w->SetSizer(top);
    // The lists and fields report to the page procedure as its commands.
    w->Bind(wxEVT_CHOICE, [page](wxCommandEvent& event) {
        KtDlgSend(page, KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeListSelChange << 16), 0);
    });
    w->Bind(wxEVT_TEXT, [page](wxCommandEvent& event) {
        KtDlgSend(page, KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kCodeEditChange << 16), 0);
    });
    return true;
}

// The rows a list shows, in its order.
std::vector<int32_t> ListRows(KtTbl& table, int tableId)
{
    int first = 0;
    unsigned count = 0;
    table.GetRange(&first, &count);
    // Table 21 holds the pen widths and 36 the fill methods; both have an order or choice of rows
    // of their own. Other tables show their visible rows in table order.
    if (tableId == 21)
        return KtEntityPropSheet::WidthListOrder(first, count);
    if (tableId == 36)
        return KtEntityPropSheet::ModeListRows();
    std::vector<int32_t> rows;
    // Counted in 64 bits so that first + count cannot overflow an int. With first -1 and count 3
    // the rows are -1, 0 and 1.
    for (int64_t row = first; row < int64_t(first) + int64_t(count); ++row)
        if (table.IsComboRowVisible(int(row)))
            rows.push_back(int32_t(row));
    return rows;
}

// Fills the general page from the sheet's rows. Lists start empty here because each page window is
// filled once, at InitDialog; the items are appended without clearing.
void FillPage(wxWindow* page, KtDwg& drawing)
{
    KtEntityPropSheet& sheet = *g_shown.sheet;
    for (int i = 0; i < kPropRowCount; ++i) {
        const KtPropSheetRow& row = sheet.Row(i);
        wxWindow* control = page->FindWindow(row.control);
        if (!control)
            continue;
        if (auto* choice = dynamic_cast<wxChoice*>(control)) {
            KtTbl* table = drawing.GetTablePtr(row.table);
            if (!table)
                continue;
            for (int32_t r : ListRows(*table, row.table)) {
                // The table row goes along as client data because a position in the list is not a
                // row number. In a full width list, position 2 holds row 5, after By-Layer and row
                // 0.
                const int at = choice->Append(wxString::FromUTF8(table->GetComboRowText(r)),
                    reinterpret_cast<void*>(intptr_t(r)));
                // A row whose values differ shows no selection.
                if (!row.Differs() && r == row.row)
                    choice->SetSelection(at);
            }
        } else if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
            char buffer[64] = {};
            // Differing values, or a number that cannot be formatted, leave the field empty.
            // ChangeValue sends no text event, so the filling isn't recorded as typing.
            if (!row.Differs() && CAD_FmtNumber(row.type, 0, row.number, buffer, sizeof buffer))
                text->ChangeValue(wxString::FromUTF8(buffer));
        }
    }
}

// Serves the general page and the entity pages alike. EntityPageOf decides which one a window is;
// entity pages go through CAD_PropSheetSubclass first, and their own procedure runs when that
// answers 0.
intptr_t CAD_EntityPropPageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    KtEntityPropSheet* sheet = g_shown.sheet;
    if (!sheet)
        return 0;
    std::size_t entityPage = 0;
    if (EntityPageOf(page, message, lParam, entityPage)) {
        KtPropSheetPage* record = &g_shown.records[0];
        // Turns the sheet's page index back into the record that shows it, the reverse of the
        // lookup in EntityPageOf.
        for (std::size_t i = 1; i < g_shown.records.size(); ++i)
            if (g_shown.entityPage[i - 1] == entityPage)
                record = &g_shown.records[i];
        if (const intptr_t handled = CAD_PropSheetSubclass(page, record, message, wParam, lParam))
            return handled;
        return EntityPageProc(page, entityPage, message, wParam, lParam);
    }
    wxWindow* w = KtWx(page);
    switch (message) {
    case KtDlgMsg::InitDialog: {
        auto* record = reinterpret_cast<KtPropSheetPage*>(lParam);
        (void)record;
        if (KtDwg* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active()))
            FillPage(w, *drawing);
        g_shown.initialised = true;
        return 1;
    }
    case KtDlgMsg::Command: {
        const int control = int(wParam & 0xFFFF);
        const int code = int((wParam >> 16) & 0xFFFF);
        const int row = RowOfControl(*sheet, control);
        if (row < 0)
            return 0;
        if (code == kDlgCodeListSelChange) {
            auto* choice = dynamic_cast<wxChoice*>(w->FindWindow(control));
            const int at = choice ? choice->GetSelection() : wxNOT_FOUND;
            // A list choice goes to the sheet at once, unlike typed numbers, since it is complete
            // as soon as it is made.
            if (at != wxNOT_FOUND)
                sheet->ChooseRow(row, int32_t(reinterpret_cast<intptr_t>(choice->GetClientData(unsigned(at)))));
            return 1;
        }
        if (code == kCodeEditChange && g_shown.initialised) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(w->FindWindow(control)))
                g_shown.typed[row] = text->GetValue().utf8_string();
            return 1;
        }
        return 0;
    }
    case KtDlgMsg::Notify:
        if (lParam == kDlgNotifyApply) {
            // OK leaves the page shown: an entity page that refuses its rows
            // keeps the sheet open.
            auto* book = dynamic_cast<wxBookCtrlBase*>(w->GetParent());
            wxWindow* current = book ? book->GetCurrentPage() : nullptr;
            // The page in front has not been left, so its rows have not been checked by the
            // page-changing handler. This sends it the same notice. Answering 1 returns before the
            // typed texts are read and before accepted is set.
            if (current && current != w && g_shown.entityPageOf.count(KtPf(current))
                && KtDlgSend(KtPf(current), KtDlgMsg::Notify, 0, kDlgNotifyKillActive) != 0)
                return 1;
            // A typed text that reads as no usable number is skipped.
            for (const auto& [row, text] : g_shown.typed)
                sheet->EnterNumber(row, text);
            g_shown.accepted = true;
        }
        return 0;
    default: return 0;
    }
}

// Builds the page records, runs the sheet and answers whether OK ended it. It does not apply
// anything itself.
bool RunOnScreen(KtEntityPropSheet& sheet)
{
    // Starts from a clean state, so no typed text, window or acceptance from an earlier run can
    // reach this sheet.
    g_shown = Shown();
    g_shown.sheet = &sheet;
    KtDialog request;
    request.commandId = kCmdEntityProperties;
    KtPropSheetPage general;
    general.idTemplate = sheet.GeneralTemplate();
    general.dlgProc = &CAD_EntityPropPageProc;
    general.hTemplate = &GeneralLayout;
    general.title = "General";
    g_shown.records.push_back(general);
    // The entity pages in the sheet's order, each titled by its kind (else
    // by its form's title); a kind without a form shows no page.
    EnsureForms();
    std::vector<std::string> titles;
    titles.reserve(sheet.Pages().size());
    for (std::size_t i = 0; i < sheet.Pages().size(); ++i) {
        const KtEntityPropPage& p = sheet.Pages()[i];
        // Looked up by the low 16 bits of the template id, while the record below keeps the full
        // id.
        auto form = Forms().find(p.templateId & 0xFFFF);
        if (form == Forms().end())
            continue;
        titles.push_back(p.title.empty() ? form->second : p.title);
        KtPropSheetPage page;
        page.idTemplate = p.templateId;
        page.dlgProc = &CAD_EntityPropPageProc;
        page.hTemplate = &EntityPageLayout;
        g_shown.records.push_back(page);
        g_shown.entityPage.push_back(i);
    }
    // The title pointers are taken after all titles are in place, because adding a string could
    // move the earlier ones. The titles vector must live until the sheet has closed.
    for (std::size_t i = 1; i < g_shown.records.size(); ++i)
        g_shown.records[i].title = titles[i - 1].c_str();
    char caption[kCaptionChars + 1] = {};
    KtGetDlgHost().GetCommandString(kCmdEntityProperties, kCommandTextName, caption, sizeof caption);
    // The menu text without its mnemonic marks.
    std::string title;
    for (const char* c = caption; *c; ++c)
        if (*c != '&' || c[1] == '&')
            title += *c;
    KtPropSheetHeader header;
    header.caption = title.c_str();
    // The header points into title and the records, so both have to stay unchanged until
    // CAD_DlgRunPropSheet returns.
    header.pages = g_shown.records.data();
    header.pageCount = int(g_shown.records.size());
    CAD_DlgRunPropSheet(&request, &header, 0);
    // Read before the reset, which also drops the pointer to the sheet so that late window
    // messages find none.
    const bool accepted = g_shown.accepted;
    g_shown = Shown();
    return accepted;
}

// Works on the active drawing. The bars are refreshed after the sheet whatever its outcome, since
// the status it answers is not looked at.
int RunCommand(int /*id*/, KtDialog& /*request*/, uint32_t /*param*/)
{
    KtDwg* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    CAD_DlgEntityProperties(drawing);
    if (KtApp* app = KtGetApp())
        if (KtBars* bars = app->GetBars())
            bars->UpdateState(0);
    return 1;
}

// These two constants exist for their initialisers, which run at program start: one ties command
// 149 to RunCommand, the other installs RunOnScreen as the runner. The comma expression merely
// gives the second a value to hold.
const KtDialogCommandRegistrar kRegistration(kCmdEntityProperties, &RunCommand);
const bool kRunner = (KtSetEntityPropSheetRunner(&RunOnScreen), true);

} // namespace
