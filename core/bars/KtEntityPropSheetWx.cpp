// The entity properties sheet on the screen: command 149 runs it through
// the dialog toolkit as a property sheet whose general page shows the
// sheet's rows (templates 2199 and 2180) and hands what the user chose to
// the sheet; OK applies it.
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtDlgCommandRegistry.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtEntityPropSheet.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDialog.h"

namespace {

// An edit field's text changed (the code of its command).
constexpr int kCodeEditChange = 0x300;
// The page's caption comes from command 149's name, up to 32 characters.
constexpr unsigned kCaptionChars = 32;
constexpr int kCommandTextName = 1;

// The sheet being shown, the texts typed into its edit fields and whether
// OK ended it. One sheet is shown at a time.
struct Shown {
    KtEntityPropSheet* sheet = nullptr;
    std::map<int, std::string> typed;
    bool initialised = false;
    bool accepted = false;
};
Shown g_shown;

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
    auto* layer = new wxFlexGridSizer(2, 4, 8);
    AddFields(w, layer, {{kPropRowLayer, "&Layer:"}});
    top->Add(layer, 0, wxALL, 8);
    auto* pen = new wxStaticBoxSizer(wxVERTICAL, w, "Pen");
    auto* penGrid = new wxFlexGridSizer(2, 4, 8);
    AddFields(pen->GetStaticBox(), penGrid,
        {{kPropRowPenColor, "&Color:"}, {kPropRowPenWidth, "&Width:"}, {kPropRowPenStyle, "&Style:"},
            {kPropRowStyleScale, "Style Scale &Factor:"}});
    pen->Add(penGrid, 0, wxALL, 6);
    top->Add(pen, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    if (g_shown.sheet->GeneralTemplate() == kDlgEntityGeneralArea) {
        auto* fill = new wxStaticBoxSizer(wxVERTICAL, w, "Pattern Settings");
        auto* fillGrid = new wxFlexGridSizer(2, 4, 8);
        AddFields(fill->GetStaticBox(), fillGrid,
            {{kPropRowFillMethod, "&Mode:"}, {kPropRowSolid, "S&olid:"}, {kPropRowHatch, "&Hatch:"},
                {kPropRowHatchScale, "Hatch S&cale:"}, {kPropRowHatchAngle, "Hatch &Angle:"},
                {kPropRowGradient, "&Gradient:"}, {kPropRowGradientType, "Gradient &Type:"}});
        fill->Add(fillGrid, 0, wxALL, 6);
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
    if (tableId == 21)
        return KtEntityPropSheet::WidthListOrder(first, count);
    if (tableId == 36)
        return KtEntityPropSheet::ModeListRows();
    std::vector<int32_t> rows;
    for (int64_t row = first; row < int64_t(first) + int64_t(count); ++row)
        if (table.IsComboRowVisible(int(row)))
            rows.push_back(int32_t(row));
    return rows;
}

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
                const int at = choice->Append(wxString::FromUTF8(table->GetComboRowText(r)),
                    reinterpret_cast<void*>(intptr_t(r)));
                // A row whose values differ shows no selection.
                if (!row.Differs() && r == row.row)
                    choice->SetSelection(at);
            }
        } else if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
            char buffer[64] = {};
            if (!row.Differs() && CAD_FmtNumber(row.type, 0, row.number, buffer, sizeof buffer))
                text->ChangeValue(wxString::FromUTF8(buffer));
        }
    }
}

intptr_t CAD_EntityPropPageProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    KtEntityPropSheet* sheet = g_shown.sheet;
    if (!sheet)
        return 0;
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
            // A typed text that reads as no usable number is skipped.
            for (const auto& [row, text] : g_shown.typed)
                sheet->EnterNumber(row, text);
            g_shown.accepted = true;
        }
        return 0;
    default: return 0;
    }
}

bool RunOnScreen(KtEntityPropSheet& sheet)
{
    g_shown = Shown();
    g_shown.sheet = &sheet;
    KtDialog request;
    request.commandId = kCmdEntityProperties;
    KtPropSheetPage page;
    page.idTemplate = sheet.GeneralTemplate();
    page.dlgProc = &CAD_EntityPropPageProc;
    page.hTemplate = &GeneralLayout;
    char caption[kCaptionChars + 1] = {};
    KtGetDlgHost().GetCommandString(kCmdEntityProperties, kCommandTextName, caption, sizeof caption);
    // The menu text without its mnemonic marks.
    std::string title;
    for (const char* c = caption; *c; ++c)
        if (*c != '&' || c[1] == '&')
            title += *c;
    page.title = "General";
    KtPropSheetHeader header;
    header.caption = title.c_str();
    header.pages = &page;
    header.pageCount = 1;
    CAD_DlgRunPropSheet(&request, &header, 0);
    const bool accepted = g_shown.accepted;
    g_shown = Shown();
    return accepted;
}

int RunCommand(int /*id*/, KtDialog& /*request*/, uint32_t /*param*/)
{
    KtDwg* drawing = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    CAD_DlgEntityProperties(drawing);
    if (KtApp* app = KtGetApp())
        if (KtBars* bars = app->GetBars())
            bars->UpdateState(0);
    return 1;
}

const KtDialogCommandRegistrar kRegistration(kCmdEntityProperties, &RunCommand);
const bool kRunner = (KtSetEntityPropSheetRunner(&RunOnScreen), true);

} // namespace
