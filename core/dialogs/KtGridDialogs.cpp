// The grid's two dialogs: "Sort Entries" (98), which picks a primary and a
// secondary key and sorts the rows, and "Report Print Options" (97), which
// prints the rows as fixed-pitch text pages through the program's printers.
// Both are laid out from their templates (resources/kt2/grid-dialogs.xrc,
// compiled in) and run through the dialog toolkit inside the running
// command, each dialog's id its help topic.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Dlg.h"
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

// The template XML as bytes; the array is declared without a length, so its size comes as a
// separate symbol.
extern const unsigned char g_kt2GridDialogsXrc[];
extern const unsigned long g_kt2GridDialogsXrc_size;

namespace {

// The two dialogs' template ids, which are also their help ids.
constexpr int kDlgReportPrintOptions = 97;
constexpr int kDlgSortEntries = 98;

// Control ids of the two dialogs.
enum : int {
    // Control looks windows up by these numbers, and the procedures compare them with the low 16
    // bits of a Command's wParam. Sort ends with kIdOk, Print with its own kPrintPrint.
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
// Row 0 of this table has to be the ascending order: ShowKey and SortAccept treat position 0 as
// ascending.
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
        // A row whose text can't be loaded, or is empty, shows its built-in name. It is not left
        // out, since the position in the choice is the value stored in the sort record.
        names.push_back(CAD_LoadText(rows[i].nameId, name, sizeof name) && *name ? name : rows[i].name);
    }
    return names;
}

wxString Wx(const std::string& s)
{
    // Bytes that are not valid UTF-8 give an empty string.
    return wxString::FromUTF8(s);
}

// The one sort record of the program's "Sort Entries".
KtGridSort g_sort{nullptr, 0, false, kGridSortAlpha, -1, false, kGridSortAlpha};

// The control under id of a toolkit dialog, as the kind it is.
template <class T>
T* Control(PfWindow* dialog, int id)
{
    wxWindow* w = KtWx(dialog);
    // Null when the id is missing or belongs to another kind of control, which is why callers test
    // the result before use.
    return w ? dynamic_cast<T*>(w->FindWindow(id)) : nullptr;
}

// The embedded templates of the two dialogs, loaded once.
bool EnsureTemplates()
{
    // Set only after a successful load, so a failed one is tried again at the next dialog.
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_kt2GridDialogsXrc, g_kt2GridDialogsXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    // The resource system takes ownership of the document, hence the release.
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "kt2-grid-dialogs");
    return loaded;
}

// Lays the template id out in the dialog window, under its caption.
wxPanel* LoadTemplate(PfWindow* dialog, int id, const char* caption)
{
    wxWindow* w = KtWx(dialog);
    if (!w || !EnsureTemplates())
        return nullptr;
    // The panels in the template are named by the decimal id, "97" and "98".
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(id));
    if (!panel)
        return nullptr;
    w->SetLabel(caption);
    w->SetName("Dialog" + std::to_string(id));
    // The sizer stretches the panel over the whole dialog; the window owns the sizer once it is
    // set.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    w->SetSizer(sizer);
    return panel;
}

bool SortLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, kDlgSortEntries, "Sort Entries") != nullptr;
}

// One run of "Sort Entries": the list sorted and the column selections last
// accepted.
struct SortRun {
    PfWindow* list = nullptr;
    // Positions in the two column choices, -1 for no selection. SortAccept goes back to them when
    // it refuses a choice.
    int accepted[2] = {-1, -1};
};

void FillChoice(wxChoice* choice, const std::vector<std::string>& rows)
{
    if (!choice)
        return;
    choice->Clear();
    for (const auto& row : rows)
        choice->Append(Wx(row));
}

// Shows one key in its three choices, ids being column, order and type. The choices must be filled
// first, because the ranges are checked against their counts.
void ShowKey(PfWindow* dialog, const int ids[3], int column, bool ascending, int type)
{
    // The record may come from a list with more columns: column 5 in a list of three shows no
    // selection, whereas a type out of range below falls back to the first.
    if (auto* c = Control<wxChoice>(dialog, ids[0]))
        c->SetSelection(column >= 0 && column < int(c->GetCount()) ? column : wxNOT_FOUND);
    if (auto* o = Control<wxChoice>(dialog, ids[1]))
        o->SetSelection(ascending ? 0 : 1);
    if (auto* t = Control<wxChoice>(dialog, ids[2]))
        t->SetSelection(type >= 0 && type < int(t->GetCount()) ? type : 0);
}

// A missing control and a choice with nothing selected both give wxNOT_FOUND (-1).
int Selection(PfWindow* dialog, int id)
{
    auto* c = Control<wxChoice>(dialog, id);
    return c ? c->GetSelection() : wxNOT_FOUND;
}

// The order column, order, type is fixed: SortInit and ShowKey pick the ids by index.
constexpr int kPrimaryKey[3] = {kSortColumn, kSortOrder, kSortType};
constexpr int kSecondaryKey[3] = {kSortColumn2, kSortOrder2, kSortType2};

void SortInit(PfWindow* dialog, SortRun& run)
{
    std::vector<std::string> titles;
    // A negative count from the call gives an empty title list.
    for (int c = 0; c < std::max(0, CAD_ListViewColumnCount(run.list)); ++c) {
        char title[257] = {};
        CAD_ListViewGetColumnTitle(run.list, c, title, sizeof title);
        // Titles are added in column order, empty ones too, so a position in the choice is the
        // column number.
        titles.push_back(title);
    }
    const std::vector<std::string> orders = TableRows(kTableSortOrder);
    const std::vector<std::string> types = TableRows(kTableSortType);
    for (const int* key : {kPrimaryKey, kSecondaryKey}) {
        FillChoice(Control<wxChoice>(dialog, key[0]), titles);
        FillChoice(Control<wxChoice>(dialog, key[1]), orders);
        FillChoice(Control<wxChoice>(dialog, key[2]), types);
    }
    ShowKey(dialog, kPrimaryKey, g_sort.primaryColumn, g_sort.primaryAscending, g_sort.primaryType);
    ShowKey(dialog, kSecondaryKey, g_sort.secondaryColumn, g_sort.secondaryAscending, g_sort.secondaryType);
    // Read back from the controls and not from the record, since ShowKey may have dropped a column
    // this list does not have.
    run.accepted[0] = Selection(dialog, kSortColumn);
    run.accepted[1] = Selection(dialog, kSortColumn2);
    if (auto* first = Control<wxChoice>(dialog, kSortColumn))
        first->SetFocus();
}

// OK: equal keys put both column lists back and keep the dialog; else the
// record takes both keys.
bool SortAccept(PfWindow* dialog, SortRun& run)
{
    const int first = Selection(dialog, kSortColumn);
    const int second = Selection(dialog, kSortColumn2);
    // This also catches both choices being without a selection, as -1 equals -1.
    if (first == second) {
        // With 0 and 2 accepted before and 2 picked twice, the choices go back to 0 and 2. Order
        // and type keep what the user set.
        for (int k = 0; k < 2; ++k)
            if (auto* c = Control<wxChoice>(dialog, k == 0 ? kSortColumn : kSortColumn2))
                c->SetSelection(run.accepted[k]);
        CAD_MsgDispatch(kWarningBox, int(kIdsTheSecondaryKeyCanNotBeThe));
        return false;
    }
    // Nothing is written to g_sort before this point, so a refused OK or a Cancel leaves the last
    // record as it was.
    run.accepted[0] = first;
    run.accepted[1] = second;
    g_sort.primaryColumn = first;
    g_sort.primaryAscending = Selection(dialog, kSortOrder) == 0;
    // No selection gives -1, which becomes type 0; for the order above, no selection counts as
    // descending.
    g_sort.primaryType = std::max(0, Selection(dialog, kSortType));
    g_sort.secondaryColumn = second;
    g_sort.secondaryAscending = Selection(dialog, kSortOrder2) == 0;
    g_sort.secondaryType = std::max(0, Selection(dialog, kSortType2));
    return true;
}

intptr_t SortProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The toolkit's default handling comes first, and a message it takes does not reach the code
    // below.
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    // The SortRun that CAD_GridSortDialog keeps on its stack, handed over as user data by
    // RunGridDialog.
    auto* run = reinterpret_cast<SortRun*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    if (!run)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog:
        SortInit(dialog, *run);
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        return 1;
    case KtDlgMsg::Command:
        switch (int(wParam & 0xFFFF)) {
        case kIdOk:
            // A refused choice leaves the dialog open, but the command still counts as handled.
            if (SortAccept(dialog, *run))
                CAD_DlgEnd(dialog, kIdOk);
            return 1;
        case kIdCancel: CAD_DlgEnd(dialog, kIdCancel); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// The print options the program keeps from one print to the next.
struct PrintOptions {
    // The four ticks last for the program's run: PrintAccept stores them and PrintInit shows them
    // the next time. Title, user text and list are set anew by each CAD_GridPrint.
    bool headings = true;
    bool pageNumber = true;
    bool dateTime = true;
    bool userText = true;
    std::string title;
    std::string user;
    PfWindow* list = nullptr;
};
PrintOptions g_print;

// Not owned. While it is null, AskOutput uses a plain KtGridPrintHost, whose OutputFile shows the
// save dialog.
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
    // The column numbers are copied, but the list is held by reference and must outlive the job.
    PrintJob(KtGridList& list, const std::vector<int>& columns, PfWindow* parent)
        : m_list(list), m_columns(columns), m_parent(parent)
    {
    }
    // Prints in a fixed order: context, output name, measuring, page plan, StartDoc, the pages,
    // EndDoc. A return before StartDoc leaves no document open; after it, a failing page leads to
    // AbortDoc. Failures are reported here in a box, so the caller gets no result.
    void Run(const std::shared_ptr<KtPrinterDevice>& printer, const KtDevMode* mode)
    {
        // No printer chosen and a context that can't be made end in the same message.
        std::unique_ptr<KtPrinterContext> context = printer ? printer->CreateContext(mode, false) : nullptr;
        if (!context) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        std::string output;
        // Only the PDF port needs a file name; other printers pass an empty one to StartDoc. An
        // empty answer stops the job quietly.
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
        // A tenth of an inch in device dots: at 600 dots an inch a character is 60 wide, and a
        // page 4800 dots wide takes 80 characters.
        const double charWidth = std::max(1, caps.ppiX) / 10.0;
        const int charsPerLine = std::max(1, int(caps.horzRes / charWidth));
        // The line height of the font at that pitch, measured on a scratch
        // surface (the page is not open yet).
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* measure = cairo_create(scratch);
        FontSize(measure, charWidth);
        // Kept beyond the scratch context, because the ascent places the text on each page.
        cairo_font_extents_t fe{};
        cairo_font_extents(measure, &fe);
        cairo_destroy(measure);
        cairo_surface_destroy(scratch);
        // At least one dot, as the page height is divided by it: 6300 dots at 70 a line give 90
        // lines.
        const double lineHeight = std::max(1.0, fe.height);
        const int pageLines = int(caps.vertRes / lineHeight);
        // Without a user text the option is off whatever its tick says, so the plan is not asked
        // for a line that would stay empty.
        KtGridPrintOptions options{g_print.headings, g_print.pageNumber, g_print.dateTime,
            g_print.userText && !g_print.user.empty()};
        // The plan works in whole lines and characters; the drawing below turns its line numbers
        // into dots with lineHeight.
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
        // The breaks below leave only the inner loop; this flag stops the outer one as well.
        bool failed = false;
        for (int down = 0; down < layout.pagesDown && !failed; ++down) {
            // Pages run across the column parts before going down the rows: with two parts, pages
            // 1 and 2 hold the first rows, pages 3 and 4 the next.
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
                // The font is chosen again for each page, since the restore at the page's end
                // undoes it.
                FontSize(cr, charWidth);
                const double baseline = fe.ascent;
                auto line = [&](int n, const std::string& text, double x = 0) {
                    // Cairo draws text from its baseline, so the ascent is added to the top of
                    // line n.
                    cairo_move_to(cr, x, n * lineHeight + baseline);
                    cairo_show_text(cr, text.c_str());
                };
                auto rule = [&](double y) {
                    // A 150th of an inch, at least one dot: 4 dots at 600 an inch.
                    cairo_set_line_width(cr, std::max(1.0, caps.ppiX / 150.0));
                    cairo_move_to(cr, 0, y);
                    cairo_line_to(cr, caps.horzRes, y);
                    cairo_stroke(cr);
                };
                // The title, centred, underlined.
                const int titleChars = int(KtGridCharCount(g_print.title));
                // With 80 characters a line and a title of 11 the text starts at 40 - 5 = 35. A
                // title wider than the line starts at 0.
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
                // A negative line number in the plan means that the line is not printed; the user
                // text and the footer rule below follow the same rule.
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
                // Matches the save at the top of the page and has to run before EndPage, while the
                // page's target is still in use.
                cairo_restore(cr);
                target->Touched();
                if (!context->EndPage()) {
                    failed = true;
                    break;
                }
            }
        }
        if (failed) {
            // Reached only with a document open, which is dropped here in place of EndDoc.
            context->AbortDoc();
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        if (!context->EndDoc()) {
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToCreatePrinterDeviceContext));
            return;
        }
        // The host hears of the job only after EndDoc succeeded; the path is empty unless the
        // printer is the PDF port.
        if (g_printHost)
            g_printHost->Printed(output);
    }

private:
    // Selects the fixed-pitch font at the size whose advance is charWidth.
    static double FontSize(cairo_t* cr, double charWidth)
    {
        cairo_select_font_face(cr, "Courier", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // The advance of "M" is measured at size 100 and scaled: 60 wide at 100 and 30 wanted
        // gives size 50. A font that reports no advance gets charWidth itself as its size.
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

bool PrintLayout(PfWindow* dialog)
{
    wxPanel* panel = LoadTemplate(dialog, kDlgReportPrintOptions, "Report Print Options");
    if (!panel)
        return false;
    // The columns list is the grid kit's list window, where its place holder
    // lies.
    wxWindow* holder = panel->FindWindow(kPrintColumns);
    if (!holder)
        return false;
    // The rectangle must be read before the place holder is destroyed. That in turn comes before
    // the list is made, since both carry the id kPrintColumns and a search by id should meet only
    // the list.
    const wxRect r = holder->GetRect();
    holder->Destroy();
    // The list takes edges and not sizes, so width and height are added to the corner.
    const tagRECT at{r.x, r.y, r.x + r.width, r.y + r.height};
    return CAD_GridCreateList(KtPf(panel), kPrintColumns, at, kListShowSelAlways) != nullptr;
}

// One run of "Report Print Options": the list printed and the printer's
// device settings once Properties fetched them.
struct PrintRun {
    // Must be set before the dialog runs: PrintProc leaves messages alone without it.
    KtGridList* printed = nullptr;
    // Null until Properties is pressed, and the print context is then created with a null mode.
    std::unique_ptr<KtDevMode> mode;
};

void SetCheck(PfWindow* dialog, int id, bool on)
{
    if (auto* box = Control<wxCheckBox>(dialog, id))
        box->SetValue(on);
}

bool Checked(PfWindow* dialog, int id)
{
    auto* box = Control<wxCheckBox>(dialog, id);
    // A box that isn't there counts as not ticked.
    return box && box->GetValue();
}

void FillColumns(PfWindow* dialog, const KtGridList& printed)
{
    wxWindow* w = KtWx(dialog)->FindWindow(kPrintColumns);
    KtGridList* grid = nullptr;
    // The list window is attached to the grid first and looked up after that; if either fails, the
    // list stays empty.
    if (!w || !CAD_GridAttach(KtPf(w), 0) || !(grid = KtGridFind(KtPf(w))))
        return;
    PfWindow* list = KtPf(w);
    const std::string titleText = Text(kIdsColumnTitle);
    const std::string printText = Text(kIdsPrint9300);
    // Each column is twice as wide as its heading, with a minimum of 2.
    const int w1 = 2 * std::max(1, grid->View().TextWidth(titleText));
    const int w2 = 2 * std::max(1, grid->View().TextWidth(printText));
    // The descriptions point into the two strings, which therefore stay alive until the columns
    // are inserted.
    const KtGridColumnDesc c0{0, w1, titleText.c_str()};
    const KtGridColumnDesc c1{2, w2, printText.c_str()};
    CAD_GridInsertColumn(list, 0, &c0, kGridColReadOnly, kGridKindText);
    CAD_GridInsertColumn(list, 1, &c1, 0, kGridKindCheck);
    // Row c stands for column c of the printed list; PrintAccept relies on that when it turns
    // ticked rows into column numbers. Each row starts ticked ("1").
    for (int c = 0; c < printed.Columns(); ++c) {
        CAD_GridInsertItem(list, c, std::string(printed.Title(c)).c_str());
        CAD_GridSetCellText(list, c, 1, "1");
    }
    CAD_GridFitLastColumn(list);
}

void PrintInit(PfWindow* dialog, PrintRun& run)
{
    FillColumns(dialog, *run.printed);
    if (auto* title = Control<wxTextCtrl>(dialog, kPrintTitle)) {
        title->SetMaxLength(kTitleLimit);
        // ChangeValue sets the text without sending a text event.
        title->ChangeValue(Wx(g_print.title));
    }
    SetCheck(dialog, kPrintHeadings, g_print.headings);
    SetCheck(dialog, kPrintPageNumber, g_print.pageNumber);
    SetCheck(dialog, kPrintUserText, g_print.userText);
    SetCheck(dialog, kPrintDateTime, g_print.dateTime);
    if (auto* user = Control<wxCheckBox>(dialog, kPrintUserText))
        user->Enable(!g_print.user.empty());
    if (auto* printer = Control<wxChoice>(dialog, kPrintPrinter)) {
        for (const auto& device : KtPrinterDevices::All())
            printer->Append(Wx(device->Name()));
        // The first printer is the fallback; the program's current one replaces it when the list
        // has that name, upper and lower case being alike.
        printer->SetSelection(printer->GetCount() ? 0 : wxNOT_FOUND);
        const int current = printer->FindString(Wx(KtThePrinter().device), false);
        if (current != wxNOT_FOUND)
            printer->SetSelection(current);
    }
}

std::shared_ptr<KtPrinterDevice> ChosenPrinter(PfWindow* dialog)
{
    auto* printer = Control<wxChoice>(dialog, kPrintPrinter);
    // Looked up by the name shown, the same text that PrintInit appended for the device.
    return printer ? KtPrinterDevices::Find(printer->GetStringSelection().utf8_string()) : nullptr;
}

void PrintProperties(PfWindow* dialog, PrintRun& run)
{
    const auto device = ChosenPrinter(dialog);
    if (!device || run.mode)
        return;
    KtDevMode mode;
    // The settings are stored only if the device supplied them; otherwise mode stays null.
    if (device->DefaultDevMode(mode))
        run.mode = std::make_unique<KtDevMode>(mode);
}

// Print: the options kept, the ticked rows are the columns printed; none
// ticked keeps the dialog.
bool PrintAccept(PfWindow* dialog, PrintRun& run)
{
    wxWindow* w = KtWx(dialog)->FindWindow(kPrintColumns);
    PfWindow* list = w ? KtPf(w) : nullptr;
    if (KtGridList* grid = KtGridFind(list))
        grid->Commit(true);
    // Title and ticks are stored before the columns are checked, so they are kept even when there
    // turns out to be nothing to print.
    if (auto* title = Control<wxTextCtrl>(dialog, kPrintTitle))
        g_print.title = title->GetValue().utf8_string();
    g_print.headings = Checked(dialog, kPrintHeadings);
    g_print.pageNumber = Checked(dialog, kPrintPageNumber);
    g_print.userText = Checked(dialog, kPrintUserText);
    g_print.dateTime = Checked(dialog, kPrintDateTime);
    std::vector<int> columns;
    for (int r = 0; r < CAD_ListViewRowCount(list); ++r) {
        char tick[8] = {};
        CAD_ListViewGetCellText(list, r, 1, tick, sizeof tick);
        // Ticks on rows 0 and 2 give the columns 0 and 2, in the list's order.
        if (std::string(tick) == "1")
            columns.push_back(r);
    }
    if (columns.empty()) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsThereIsNothingToPrint9301));
        return false;
    }
    PrintJob job(*run.printed, columns, dialog);
    // Run shows its own errors and returns nothing, so the dialog closes after the attempt whether
    // or not pages came out.
    job.Run(ChosenPrinter(dialog), run.mode.get());
    // Device settings serve one job only, while the ticks in g_print live on.
    run.mode.reset();
    return true;
}

intptr_t PrintProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    auto* run = reinterpret_cast<PrintRun*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    if (!run || !run->printed)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog:
        PrintInit(dialog, *run);
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        return 1;
    case KtDlgMsg::Command:
        switch (int(wParam & 0xFFFF)) {
        case kPrintProperties: PrintProperties(dialog, *run); return 1;
        case kPrintPrint:
            // With no column ticked the dialog stays open for another choice.
            if (PrintAccept(dialog, *run))
                CAD_DlgEnd(dialog, kPrintPrint);
            return 1;
        case kIdCancel:
            run->mode.reset();
            CAD_DlgEnd(dialog, kIdCancel);
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// Runs a grid dialog over the list's parent, inside the command that runs.
int RunGridDialog(PfWindow* list, int id, KtDlgProc proc, KtDlgLayout layout, void* run)
{
    // Callers have already checked that the list is a window, so w is used without a test.
    wxWindow* w = KtWx(list);
    // The layout has to be registered before the modal run, which finds it by the template id.
    KtDlgRegisterLayout(nullptr, id, layout);
    KtDialog request;
    request.idTemplate = id;
    request.dlgProc = proc;
    request.hwndOwner = KtPf(w->GetParent());
    request.hwndOwnerDlg = KtPf(wxGetTopLevelParent(w));
    request.helpId = id;
    request.commandId = KtGetDlgHost().ActiveCommandId();
    request.flags = kDlgInsideCommand;
    // Points to a local of the caller; that works because the modal call returns before the local
    // goes out of scope.
    request.userData = reinterpret_cast<intptr_t>(run);
    // The result is the value the procedure gave to CAD_DlgEnd, such as kIdOk.
    return CAD_DlgRunModal(&request);
}

} // namespace

std::string KtGridPrintHost::OutputFile(PfWindow* parent, const std::string& title)
{
    KtFileInfo info;
    // The proposed file is named after the title, or "Report.pdf" when there is none.
    info.path = (title.empty() ? std::string("Report") : title) + ".pdf";
    KtFileDlgRequest request;
    // The request only points at info, so info must live until the save dialog returns.
    request.fileInfo = &info;
    request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
    request.titleText = "Print File";
    request.filterText = "PDF files (*.pdf)|*.pdf|";
    request.hwndOwner = parent;
    request.initialFolder = KtRegistry::DocumentsFolder();
    request.initialName = info.path;
    // A cancelled dialog and an empty path both give an empty string, which PrintJob::Run takes as
    // the sign to stop.
    if (!CAD_DlgFileSave(&request) || info.path.empty())
        return {};
    return info.path;
}

// The old value is read in the initialiser list, before the body overwrites the setting; the other
// way round the destructor would restore the new value.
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
    // The host must stay alive until it is replaced; null brings back the default behaviour.
    g_printHost = host;
}

int CAD_GridSortDialog(PfWindow* list, KtGridSort* sort)
{
    wxWindow* w = KtWx(list);
    if (!w || !KtGridFind(list))
        return 0;
    // A caller's record replaces the kept one. Without it the keys of the last run are offered
    // again, or the defaults if no list has been recorded yet.
    if (sort)
        g_sort = *sort;
    else if (!g_sort.listView)
        g_sort = KtGridSort{nullptr, 0, false, kGridSortAlpha, -1, false, kGridSortAlpha};
    g_sort.listView = list;
    SortRun run;
    run.list = list;
    // After Cancel the rows and the caller's record are unchanged.
    if (RunGridDialog(list, kDlgSortEntries, &SortProc, &SortLayout, &run) != kIdOk)
        return 0;
    CAD_GridSort(list, &g_sort);
    if (sort) {
        // The whole record is copied back, so the caller's own listView is saved and put back
        // around the copy.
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
    // The result is 1 on each path, also when the window is no grid or the user cancels, so it
    // says nothing about whether a page was printed.
    if (!w || !g)
        return 1;
    g_print.list = list;
    // A null title or user text is taken as empty; an empty user text greys its box in the dialog.
    g_print.title = KtGridCellText(title ? title : "");
    g_print.user = KtGridCellText(userText ? userText : "");
    PrintRun run;
    run.printed = g;
    RunGridDialog(list, kDlgReportPrintOptions, &PrintProc, &PrintLayout, &run);
    return 1;
}
