// The grid's two dialogs: "Sort Entries" (98), which picks a primary and a
// secondary key and sorts the rows, and "Report Print Options" (97), which
// prints the rows as fixed-pitch text pages through the program's printers.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/KtGridDialogs.h"
#include "core/dialogs/KtGridList.h"
#include "core/dialogs/KtGridRules.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/tables/KtTblDefaults.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "platform/PfDrawTarget.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Control ids of the two dialogs.
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kSortColumn = 2876,
    kSortOrder = 2877,
    kSortType = 2878,
    kSortColumn2 = 2879,
    kSortOrder2 = 2880,
    kSortType2 = 2881,
    kPrintHeadings = 2868,
    kPrintDateTime = 2869,
    kPrintColumns = 2870,
    kPrintPageNumber = 2871,
    kPrintPrinter = 2872,
    kPrintProperties = 2873,
    kPrintTitle = 2874,
    kPrintUserText = 2875,
    kPrintPrint = 2977,
};

constexpr int kTableSortType = 75;
constexpr int kTableSortOrder = 76;
constexpr int kTitleLimit = 47;
// A warning in a box: the dialog is modal, so the warning must not go only
// to a status line behind it.
constexpr unsigned kWarningBox = CADMSG_BOX | kMsgWarning;

std::string Text(unsigned id)
{
    char buffer[512] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// The rows of an option table, by name.
std::vector<std::string> TableRows(int table)
{
    size_t count = 0;
    const KtTblOptionRow* rows = KtTblOptionRows(&count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].table != table)
            continue;
        char name[128] = {};
        names.push_back(CAD_LoadText(rows[i].nameId, name, sizeof name) && *name ? name : rows[i].name);
    }
    return names;
}

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// The one sort record of the program's "Sort Entries".
KtGridSort g_sort{nullptr, 0, false, kGridSortAlpha, -1, false, kGridSortAlpha};

class SortDialog : public wxDialog {
public:
    SortDialog(wxWindow* parent, PfWindow* list)
        : wxDialog(parent, wxID_ANY, "Sort Entries", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
    {
        SetName("Dialog98");
        std::vector<std::string> titles;
        for (int c = 0; c < std::max(0, CAD_ListViewColumnCount(list)); ++c) {
            char title[257] = {};
            CAD_ListViewGetColumnTitle(list, c, title, sizeof title);
            titles.push_back(title);
        }
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(Key("Primary Key", {"&Column:", "&Order:", "&Type:"}, {kSortColumn, kSortOrder, kSortType}, titles),
            0, wxEXPAND | wxALL, 8);
        top->Add(Key("Secondary Key", {"Co&lumn:", "O&rder:", "T&ype:"}, {kSortColumn2, kSortOrder2, kSortType2},
                     titles),
            0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* ok = new wxButton(this, kIdOk, "OK");
        buttons->Add(ok, 0, wxRIGHT, 8);
        buttons->Add(new wxButton(this, kIdCancel, "Cancel"));
        top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(top);
        SetAffirmativeId(kIdOk);
        SetEscapeId(kIdCancel);
        ok->SetDefault();
        ShowKey(kSortColumn, g_sort.primaryColumn, g_sort.primaryAscending, g_sort.primaryType, kSortOrder,
            kSortType);
        ShowKey(kSortColumn2, g_sort.secondaryColumn, g_sort.secondaryAscending, g_sort.secondaryType, kSortOrder2,
            kSortType2);
        m_accepted[0] = Choice(kSortColumn)->GetSelection();
        m_accepted[1] = Choice(kSortColumn2)->GetSelection();
        Bind(wxEVT_BUTTON, &SortDialog::OnOk, this, kIdOk);
        Choice(kSortColumn)->SetFocus();
        CentreOnParent();
    }

private:
    wxChoice* Choice(int id) { return static_cast<wxChoice*>(FindWindow(id)); }
    wxSizer* Key(const char* label, std::vector<const char*> names, std::vector<int> ids,
        const std::vector<std::string>& titles)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, label);
        auto* grid = new wxFlexGridSizer(2, 6, 8);
        grid->AddGrowableCol(1);
        const std::vector<std::string> lists[] = {titles, TableRows(kTableSortOrder), TableRows(kTableSortType)};
        for (size_t i = 0; i < 3; ++i) {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, names[i]), 0, wxALIGN_CENTER_VERTICAL);
            auto* choice = new wxChoice(box->GetStaticBox(), ids[i]);
            for (const auto& t : lists[i])
                choice->Append(Wx(t));
            choice->SetMinSize(wxSize(180, -1));
            grid->Add(choice, 1, wxEXPAND);
        }
        box->Add(grid, 1, wxEXPAND | wxALL, 6);
        return box;
    }
    void ShowKey(int columnId, int column, bool ascending, int type, int orderId, int typeId)
    {
        wxChoice* c = Choice(columnId);
        c->SetSelection(column >= 0 && column < int(c->GetCount()) ? column : wxNOT_FOUND);
        Choice(orderId)->SetSelection(ascending ? 0 : 1);
        wxChoice* t = Choice(typeId);
        t->SetSelection(type >= 0 && type < int(t->GetCount()) ? type : 0);
    }
    void OnOk(wxCommandEvent&)
    {
        const int first = Choice(kSortColumn)->GetSelection();
        const int second = Choice(kSortColumn2)->GetSelection();
        if (first == second) {
            Choice(kSortColumn)->SetSelection(m_accepted[0]);
            Choice(kSortColumn2)->SetSelection(m_accepted[1]);
            CAD_MsgDispatch(kWarningBox, int(kIdsTheSecondaryKeyCanNotBeThe));
            return;
        }
        m_accepted[0] = first;
        m_accepted[1] = second;
        g_sort.primaryColumn = first;
        g_sort.primaryAscending = Choice(kSortOrder)->GetSelection() == 0;
        g_sort.primaryType = std::max(0, Choice(kSortType)->GetSelection());
        g_sort.secondaryColumn = second;
        g_sort.secondaryAscending = Choice(kSortOrder2)->GetSelection() == 0;
        g_sort.secondaryType = std::max(0, Choice(kSortType2)->GetSelection());
        EndModal(kIdOk);
    }

    int m_accepted[2] = {-1, -1};
};

// The print options the program keeps from one print to the next.
struct PrintOptions {
    bool headings = true;
    bool pageNumber = true;
    bool dateTime = true;
    bool userText = true;
    std::string title;
    std::string user;
    PfWindow* list = nullptr;
};
PrintOptions g_print;

KtGridPrintHost* g_printHost = nullptr;

std::string AskOutput(PfWindow* parent, const std::string& title)
{
    if (g_printHost)
        return g_printHost->OutputFile(parent, title);
    KtGridPrintHost defaults;
    return defaults.OutputFile(parent, title);
}

// One print job of the rows: fixed-pitch lines, ten characters an inch.
class PrintJob {
public:
    PrintJob(KtGridList& list, const std::vector<int>& columns, PfWindow* parent)
        : m_list(list), m_columns(columns), m_parent(parent)
    {
    }
    void Run(const std::shared_ptr<KtPrinterDevice>& printer, const KtDevMode* mode)
    {
        std::unique_ptr<KtPrinterContext> context = printer ? printer->CreateContext(mode, false) : nullptr;
        if (!context) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        std::string output;
        if (printer->Port() == KtPrinterDevices::kPdfPort) {
            output = AskOutput(m_parent, g_print.title);
            if (output.empty())
                return;
        }
        wxBusyCursor busy;
        // The progress gauge is on for the job (written through), and back
        // as it was on every way out.
        const KtGridKeepSetting gauge(kDisplayFilterGauge, true);
        const KtPrinterCaps caps = context->Caps();
        const double charWidth = std::max(1, caps.ppiX) / 10.0;
        const int charsPerLine = std::max(1, int(caps.horzRes / charWidth));
        // The line height of the font at that pitch, measured on a scratch
        // surface (the page is not open yet).
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* measure = cairo_create(scratch);
        FontSize(measure, charWidth);
        cairo_font_extents_t fe{};
        cairo_font_extents(measure, &fe);
        cairo_destroy(measure);
        cairo_surface_destroy(scratch);
        const double lineHeight = std::max(1.0, fe.height);
        const int pageLines = int(caps.vertRes / lineHeight);
        KtGridPrintOptions options{g_print.headings, g_print.pageNumber, g_print.dateTime,
            g_print.userText && !g_print.user.empty()};
        const KtGridPrintLayout layout = KtGridPlanPrint(m_list, m_columns, charsPerLine, pageLines, options);

        KtAppContext* app = KtGetAppContext();
        const std::string docName = (app ? app->Title() : std::string("Verdigo")) + " - " + g_print.title;
        if (!context->StartDoc(docName, output)) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        char pageFormat[128] = {};
        CAD_MsgLoadString(nullptr, kIdsPageOf9302, pageFormat, sizeof pageFormat);
        int page = 0;
        bool failed = false;
        for (int down = 0; down < layout.pagesDown && !failed; ++down) {
            for (const KtGridPrintPart& part : layout.parts) {
                ++page;
                PfDrawTarget* target = context->StartPage();
                if (!target) {
                    failed = true;
                    break;
                }
                cairo_t* cr = target->Cairo();
                cairo_save(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                FontSize(cr, charWidth);
                const double baseline = fe.ascent;
                auto line = [&](int n, const std::string& text, double x = 0) {
                    cairo_move_to(cr, x, n * lineHeight + baseline);
                    cairo_show_text(cr, text.c_str());
                };
                auto rule = [&](double y) {
                    cairo_set_line_width(cr, std::max(1.0, caps.ppiX / 150.0));
                    cairo_move_to(cr, 0, y);
                    cairo_line_to(cr, caps.horzRes, y);
                    cairo_stroke(cr);
                };
                // The title, centred, underlined.
                const int titleChars = int(KtGridCharCount(g_print.title));
                line(0, g_print.title, std::max(0, charsPerLine / 2 - titleChars / 2) * charWidth);
                rule(lineHeight + 3);
                if (g_print.headings) {
                    std::vector<std::string> heads;
                    for (int c : part.columns)
                        heads.push_back(std::string(m_list.Title(c)));
                    line(layout.headingLine, KtGridPrintLine(heads, part.widths));
                    rule(3 * lineHeight + 3);
                }
                for (int j = 0; j < layout.bodyRows; ++j) {
                    const int row = down * layout.bodyRows + j;
                    std::vector<std::string> fields;
                    for (int c : part.columns)
                        fields.push_back(row < m_list.Rows() ? std::string(m_list.Cell(row, c)) : std::string());
                    line(layout.firstBodyLine + j, KtGridPrintLine(fields, part.widths));
                }
                char pageText[160] = {};
                std::snprintf(pageText, sizeof pageText, pageFormat, page, layout.totalPages);
                if (layout.footerLine >= 0) {
                    std::string date;
                    if (g_print.dateTime) {
                        char d[64] = {}, t[64] = {};
                        CAD_FmtCurrentDateTime(1, 0, d, sizeof d);
                        CAD_FmtCurrentDateTime(2, 0, t, sizeof t);
                        date = std::string(d) + "  " + t + "  ";
                    }
                    line(layout.footerLine,
                        KtGridFooterLine(date, g_print.pageNumber ? pageText : "", charsPerLine));
                }
                if (layout.userTextLine >= 0)
                    line(layout.userTextLine, g_print.user);
                if (layout.footerRuleLine >= 0)
                    rule(layout.footerRuleLine * lineHeight - 3);
                cairo_restore(cr);
                target->Touched();
                if (!context->EndPage()) {
                    failed = true;
                    break;
                }
            }
        }
        if (failed) {
            context->AbortDoc();
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        if (!context->EndDoc()) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        if (g_printHost)
            g_printHost->Printed(output);
    }

private:
    // Selects the fixed-pitch font at the size whose advance is charWidth.
    static double FontSize(cairo_t* cr, double charWidth)
    {
        cairo_select_font_face(cr, "Courier", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 100);
        cairo_text_extents_t te{};
        cairo_text_extents(cr, "M", &te);
        const double size = te.x_advance > 0 ? 100 * charWidth / te.x_advance : charWidth;
        cairo_set_font_size(cr, size);
        return size;
    }

    KtGridList& m_list;
    std::vector<int> m_columns;
    PfWindow* m_parent;
};

class PrintDialog : public wxDialog {
public:
    PrintDialog(wxWindow* parent, KtGridList& printed)
        : wxDialog(parent, wxID_ANY, "Report Print Options", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_DIALOG_STYLE),
          m_printed(printed)
    {
        SetName("Dialog97");
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
        titleRow->Add(new wxStaticText(this, wxID_ANY, "Report &Title:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_title = new wxTextCtrl(this, kPrintTitle, Wx(g_print.title));
        m_title->SetMaxLength(kTitleLimit);
        titleRow->Add(m_title, 1);
        top->Add(titleRow, 0, wxEXPAND | wxALL, 8);
        m_headings = new wxCheckBox(this, kPrintHeadings, "Print &Column Headings");
        m_headings->SetValue(g_print.headings);
        top->Add(m_headings, 0, wxLEFT | wxRIGHT, 8);
        top->Add(new wxStaticText(this, wxID_ANY, "Co&lumns to Print:"), 0, wxLEFT | wxTOP, 8);
        const tagRECT at{0, 0, 300, 140};
        m_columns = KtWx(CAD_GridCreateList(KtPf(this), kPrintColumns, at, kListShowSelAlways));
        m_columns->SetMinSize(wxSize(300, 140));
        top->Add(m_columns, 1, wxEXPAND | wxALL, 8);
        FillColumns();

        auto* lower = new wxBoxSizer(wxHORIZONTAL);
        auto* footer = new wxStaticBoxSizer(wxVERTICAL, this, "Footer");
        m_pageNumber = new wxCheckBox(footer->GetStaticBox(), kPrintPageNumber, "Pa&ge Number");
        m_userText = new wxCheckBox(footer->GetStaticBox(), kPrintUserText, "&User Text");
        m_dateTime = new wxCheckBox(footer->GetStaticBox(), kPrintDateTime, "&Date/Time");
        m_pageNumber->SetValue(g_print.pageNumber);
        m_userText->SetValue(g_print.userText);
        m_dateTime->SetValue(g_print.dateTime);
        m_userText->Enable(!g_print.user.empty());
        footer->Add(m_pageNumber, 0, wxALL, 3);
        footer->Add(m_userText, 0, wxALL, 3);
        footer->Add(m_dateTime, 0, wxALL, 3);
        lower->Add(footer, 0, wxEXPAND | wxRIGHT, 8);
        auto* printer = new wxStaticBoxSizer(wxVERTICAL, this, "Printer");
        m_printer = new wxChoice(printer->GetStaticBox(), kPrintPrinter);
        for (const auto& device : KtPrinterDevices::All())
            m_printer->Append(Wx(device->Name()));
        m_printer->SetSelection(0);
        const int current = m_printer->FindString(Wx(KtThePrinter().device), false);
        if (current != wxNOT_FOUND)
            m_printer->SetSelection(current);
        printer->Add(m_printer, 0, wxEXPAND | wxALL, 3);
        printer->Add(new wxButton(printer->GetStaticBox(), kPrintProperties, "P&roperties"), 0, wxALL, 3);
        lower->Add(printer, 1, wxEXPAND);
        top->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* print = new wxButton(this, kPrintPrint, "&Print");
        buttons->Add(print, 0, wxRIGHT, 8);
        buttons->Add(new wxButton(this, kIdCancel, "Cancel"));
        top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(top);
        SetEscapeId(kIdCancel);
        print->SetDefault();
        CAD_GridFitLastColumn(KtPf(m_columns));
        Bind(wxEVT_BUTTON, &PrintDialog::OnPrint, this, kPrintPrint);
        Bind(wxEVT_BUTTON, &PrintDialog::OnProperties, this, kPrintProperties);
        CentreOnParent();
    }

private:
    void FillColumns()
    {
        PfWindow* list = KtPf(m_columns);
        CAD_GridAttach(list, 0);
        const std::string titleText = Text(kIdsColumnTitle);
        const std::string printText = Text(kIdsPrint9300);
        const int w1 = 2 * std::max(1, KtGridFind(list)->View().TextWidth(titleText));
        const int w2 = 2 * std::max(1, KtGridFind(list)->View().TextWidth(printText));
        const KtGridColumnDesc c0{0, w1, titleText.c_str()};
        const KtGridColumnDesc c1{2, w2, printText.c_str()};
        CAD_GridInsertColumn(list, 0, &c0, kGridColReadOnly, kGridKindText);
        CAD_GridInsertColumn(list, 1, &c1, 0, kGridKindCheck);
        for (int c = 0; c < m_printed.Columns(); ++c) {
            CAD_GridInsertItem(list, c, std::string(m_printed.Title(c)).c_str());
            CAD_GridSetCellText(list, c, 1, "1");
        }
    }
    void OnProperties(wxCommandEvent&)
    {
        const auto device = KtPrinterDevices::Find(m_printer->GetStringSelection().utf8_string());
        if (!device)
            return;
        if (!m_mode) {
            KtDevMode mode;
            if (device->DefaultDevMode(mode))
                m_mode = std::make_unique<KtDevMode>(mode);
        }
    }
    void OnPrint(wxCommandEvent&)
    {
        PfWindow* list = KtPf(m_columns);
        KtGridFind(list)->Commit(true);
        g_print.title = m_title->GetValue().utf8_string();
        g_print.headings = m_headings->GetValue();
        g_print.pageNumber = m_pageNumber->GetValue();
        g_print.userText = m_userText->GetValue();
        g_print.dateTime = m_dateTime->GetValue();
        std::vector<int> columns;
        for (int r = 0; r < CAD_ListViewRowCount(list); ++r) {
            char tick[8] = {};
            CAD_ListViewGetCellText(list, r, 1, tick, sizeof tick);
            if (std::string(tick) == "1")
                columns.push_back(r);
        }
        if (columns.empty()) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsThereIsNothingToPrint9301));
            return;
        }
        const auto device = KtPrinterDevices::Find(m_printer->GetStringSelection().utf8_string());
        PrintJob job(m_printed, columns, KtPf(this));
        job.Run(device, m_mode.get());
        m_mode.reset();
        EndModal(kPrintPrint);
    }

    KtGridList& m_printed;
    wxTextCtrl* m_title = nullptr;
    wxCheckBox* m_headings = nullptr;
    wxWindow* m_columns = nullptr;
    wxCheckBox* m_pageNumber = nullptr;
    wxCheckBox* m_userText = nullptr;
    wxCheckBox* m_dateTime = nullptr;
    wxChoice* m_printer = nullptr;
    std::unique_ptr<KtDevMode> m_mode;
};

} // namespace

std::string KtGridPrintHost::OutputFile(PfWindow* parent, const std::string& title)
{
    KtFileInfo info;
    info.path = (title.empty() ? std::string("Report") : title) + ".pdf";
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
    request.titleText = "Print File";
    request.filterText = "PDF files (*.pdf)|*.pdf|";
    request.hwndOwner = parent;
    request.initialFolder = KtRegistry::DocumentsFolder();
    request.initialName = info.path;
    if (!CAD_DlgFileSave(&request) || info.path.empty())
        return {};
    return info.path;
}

KtGridKeepSetting::KtGridKeepSetting(int number, bool value) : m_number(number), m_was(KtIni::GetBool(number))
{
    KtIni::SetBool(number, value, true);
}

KtGridKeepSetting::~KtGridKeepSetting()
{
    KtIni::SetBool(m_number, m_was, true);
}

void KtGridSetPrintHost(KtGridPrintHost* host)
{
    g_printHost = host;
}

int CAD_GridSortDialog(PfWindow* list, KtGridSort* sort)
{
    wxWindow* w = KtWx(list);
    if (!w || !KtGridFind(list))
        return 0;
    if (sort)
        g_sort = *sort;
    else if (!g_sort.listView)
        g_sort = KtGridSort{nullptr, 0, false, kGridSortAlpha, -1, false, kGridSortAlpha};
    g_sort.listView = list;
    SortDialog dialog(w->GetParent(), list);
    if (dialog.ShowModal() != kIdOk)
        return 0;
    CAD_GridSort(list, &g_sort);
    if (sort) {
        PfWindow* keep = sort->listView;
        *sort = g_sort;
        sort->listView = keep;
    }
    w->SetFocus();
    return 1;
}

int CAD_GridPrint(PfWindow* list, const char* title, const char* userText)
{
    wxWindow* w = KtWx(list);
    KtGridList* g = KtGridFind(list);
    if (!w || !g)
        return 1;
    g_print.list = list;
    g_print.title = KtGridCellText(title ? title : "");
    g_print.user = KtGridCellText(userText ? userText : "");
    PrintDialog dialog(w->GetParent(), *g);
    dialog.ShowModal();
    return 1;
}
