/*
 * Runs a property sheet that edits the active drawing's pen and fill settings, its layers and its
 * colour palette. Each page has a layout function that creates its controls and a dialog procedure
 * that fills them at InitDialog and writes to the drawing at the apply notification, where an
 * answer of 1 means an entry was refused. The layer and palette pages edit objects made at
 * InitDialog, while the pen page leaves its values in the controls until apply. The pages share
 * one Sheet through g_sheet: the drawing, the flag that marks the code's own filling, and whether
 * an undo step is already open. KtSheetsInstall registers the commands that lead to
 * CAD_DlgLayersPensColors, which owns the Sheet while it runs.
 */
#include "core/dialogs/sheets/CAD_DlgLayersPensColors.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/controls/CAD_DlgPaletteColor.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridList.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/sheets/CAD_TableCombo.h"
#include "core/dialogs/sheets/KtLayerPage.h"
#include "core/dialogs/sheets/KtLayerPictures.h"
#include "core/dialogs/sheets/KtPalettePage.h"
#include "core/dialogs/sheets/KtPenPage.h"
#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The sheet's state: one sheet at a time.
struct Sheet {
    // Borrowed, not owned: the drawing that was active when the sheet opened. The pages read from
    // it at InitDialog and write to it at apply.
    KtTblDrawing* drawing = nullptr;
    std::string caption;
    // This and palette stay null until their page gets InitDialog, so the handlers test them as
    // well as g_sheet before use.
    std::unique_ptr<KtLayerPage> layers;
    std::unique_ptr<KtPalettePage> palette;
    // Read when the sheet opens and changed by penApply alone. The setting itself follows the
    // radio buttons at once, so this value is what the setting is put back to when the sheet ends.
    int widthUnit = 0;     // the unit setting the sheet keeps
    // Set around code that fills controls. The handlers of text and list events test it, so that
    // showing a value is not taken for the user changing it.
    bool filling = false;  // the pages' own filling is no edit
    // Keyed by control id. penInit stores the text read back from each number field, and
    // penUnchanged compares the field with it later.
    std::map<int, std::string> penShown; // the numbers as the page wrote them
    int command = 0;       // the sheet's command: its undo step's name
    bool stepOpen = false; // a page opened the OK's undo step: the others add to it
};
// Points to the Sheet on the stack of CAD_DlgLayersPensColors while the sheet runs and is null
// otherwise. Handlers and grid callbacks test it first, because they have no other way to the
// state.
Sheet* g_sheet = nullptr;

constexpr int kCommandTextTip = 3;
// The Paint Order table the layer page's order box lists.
constexpr int kLayerTableOrder = 124;
constexpr const char* kPaletteFilter = "Palette Files (*.pal)|*.pal|All Files (*.*)|*";

// The text starts out empty, so an id for which nothing is loaded gives an empty string. The
// buffer limits the result to 255 bytes.
std::string message(unsigned id)
{
    char text[256] = "";
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

// Gives an empty string when no command table is set or the command has no text. The menu and the
// tool bar then show the id's number instead, so an entry is not left blank.
std::string commandTip(int id)
{
    char text[256] = "";
    if (KtAppCommands* commands = KtGetAppCommands())
        commands->GetCommandString(id, kCommandTextTip, text, sizeof text, nullptr, 0);
    return text;
}

// The label keeps its own width and the control, with proportion 1, takes the rest of the row. The
// caller has to add the returned sizer to its own layout, which then owns it.
wxSizer* labelled(wxWindow* parent, const char* label, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxTextCtrl* text(wxWindow* parent, int id, int width)
{
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
}

// A page may not be left while its check refuses: the book asks first.
void guardLeaving(wxWindow* page, std::function<bool()> check)
{
    // The page must already be a child of the book when its layout runs. With another kind of
    // parent nothing is bound and the page can be left without a check.
    auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent());
    if (!book)
        return;
    // The handler sits on the book, not on the page, so several pages may each bind one to the
    // same event. Each runs its check only if its own page is the one being left, and Skip hands
    // the event on to the next handler. Without the Skip, the handler bound last would hide the
    // others. The old selection is negative when no page was open before, and then nothing is
    // checked.
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [book, page, check](wxBookCtrlEvent& event) {
        const int old = event.GetOldSelection();
        if (old >= 0 && book->GetPage(size_t(old)) == page && !check())
            event.Veto();
        else
            event.Skip();
    });
}

void selectField(wxWindow* page, int id)
{
    // In a text field the whole entry is selected as well, so that typing replaces a refused
    // value. Another kind of control just gets the focus, and an id the page lacks does nothing.
    if (auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(id))) {
        field->SetFocus();
        field->SelectAll();
    } else if (wxWindow* w = page->FindWindow(id)) {
        w->SetFocus();
    }
}

// ---- Pen Settings ----------------------------------------------------------

struct PenNumber {
    // One number field of the pen page. The id ties the control to the drawing variable that get
    // and set reach, and type tells the formatting and parsing calls how to treat the text.
    int id;
    uint32_t type;
    const char* label;
    double (*get)(const KtVar&);
    void (*set)(KtVar&, double);
};

// Layout, filling and apply all go by this table. A new number needs an entry here and a
// penNumberRow call in penLayout; penInit and penApply then pick it up by themselves. The lambdas
// capture nothing, which lets them convert to the plain function pointers of PenNumber. The angles
// are converted to double so that one signature serves all the entries.
const PenNumber kPenNumbers[] = {
    {kIdcGlobalStyleScale, kPenScaleType, "&Global Style Scale Factor:",
        [](const KtVar& v) { return v.GlobalLineScaleFactor; }, [](KtVar& v, double x) { v.GlobalLineScaleFactor = x; }},
    {kIdcEntityStyleScale, kPenScaleType, "&Entity Style Scale Factor:",
        [](const KtVar& v) { return v.LineScaleFactor; }, [](KtVar& v, double x) { v.LineScaleFactor = x; }},
    {kIdcHatchSpacing, kPenLengthType, "Hatch S&pacing:", [](const KtVar& v) { return v.HatchSpacing; },
        [](KtVar& v, double x) { v.HatchSpacing = x; }},
    {kIdcHatchScaleGlobal, kPenScaleType, "G&lobal:", [](const KtVar& v) { return v.HatchScale; },
        [](KtVar& v, double x) { v.HatchScale = x; }},
    {kIdcHatchScaleEntity, kPenScaleType, "E&ntity:", [](const KtVar& v) { return v.HatchEntityScale; },
        [](KtVar& v, double x) { v.HatchEntityScale = x; }},
    {kIdcHatchAngleGlobal, kPenAngleType, "Glo&bal:", [](const KtVar& v) { return double(v.HatchAngle); },
        [](KtVar& v, double x) { v.HatchAngle = x; }},
    {kIdcHatchAngleEntity, kPenAngleType, "Entit&y:", [](const KtVar& v) { return double(v.HatchEntityAngle); },
        [](KtVar& v, double x) { v.HatchEntityAngle = x; }},
};

// A missing or different control reads as an empty string, the same as an empty field.
std::string fieldText(PfWindow* page, int id)
{
    auto* field = dynamic_cast<wxTextCtrl*>(KtWx(page)->FindWindow(id));
    return field ? field->GetValue().utf8_string() : std::string();
}

// The returned test says whether a field still holds the very text penInit put there. It lets
// penApply leave such a number alone: if the text shows fewer digits than the stored value,
// parsing it back would change a number nobody edited. Without a sheet, or for an id that was not
// recorded, it answers false and the field counts as edited. It keeps the page pointer, so it must
// not outlive the page.
std::function<bool(int)> penUnchanged(PfWindow* page)
{
    return [page](int id) {
        if (!g_sheet)
            return false;
        const auto it = g_sheet->penShown.find(id);
        return it != g_sheet->penShown.end() && fieldText(page, id) == it->second;
    };
}

// Returns the table row behind the selected entry, not the entry's position in the box. The two
// differ wherever a box lists only part of a table or lists it in another order. The row is kept
// in the entry's client data as a number cast to a pointer, so row -1 comes back as -1.
int selectedRow(wxWindow* page, int id)
{
    wxWindow* box = page->FindWindow(id);
    auto* items = dynamic_cast<wxItemContainer*>(box);
    int selection = -1;
    // The owner-drawn combo box is no wxControlWithItems, while the list box and the plain choice
    // are, so the selection is asked for in two ways.
    if (auto* od = dynamic_cast<wxOwnerDrawnComboBox*>(box))
        selection = od->GetSelection();
    else if (auto* control = dynamic_cast<wxControlWithItems*>(box))
        selection = control->GetSelection();
    // No selection, a box of another kind and a box without client data all give kPenPageNoRow.
    // That value has to be told apart from -1, which is a real row in the pen width box.
    if (!items || selection < 0 || unsigned(selection) >= items->GetCount() || !items->HasClientUntypedData())
        return kPenPageNoRow;
    return int(intptr_t(items->GetClientData(unsigned(selection))));
}

// All rows of table into the page's box id.
void fillAll(wxWindow* page, int id, int table, int current)
{
    // Without active tables or without the table asked for, the box keeps what it had. The first
    // row comes from the table and may be negative, so the row count alone does not tell which
    // rows are listed.
    KtTables* tables = KtTables::Active();
    KtTbl* rows = tables ? tables->GetTablePtr(table, KtTblDrawing::Active()) : nullptr;
    if (!rows)
        return;
    int first = 0;
    unsigned count = 0;
    rows->GetRange(&first, &count);
    KtTableComboFill(page->FindWindow(id), table, first, count, current);
}

// The colours as "Show full palette" is ticked or not; the colour chosen
// stays chosen.
void penFillColors(wxWindow* page, int current)
{
    fillAll(page, kIdcPenColor, kPenTableColor, current);
}

void penRefillColors(wxWindow* page)
{
    auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(kIdcPenFullPalette));
    if (!box)
        return;
    // The colour fill depends on kPenMode, so the setting is switched to the check box's state for
    // this one fill and put back right after. The third argument is left out in both calls.
    const bool saved = KtIni::GetBool(kPenMode);
    // The chosen row is read before the refill, because the refill replaces the entries it is read
    // from.
    const int current = selectedRow(page, kIdcPenColor);
    // Not written: the setting changes only at OK.
    KtIni::SetBool(kPenMode, box->GetValue());
    penFillColors(page, current);
    KtIni::SetBool(kPenMode, saved);
    page->FindWindow(kIdcPenColor)->Refresh();
}

void penFillLists(wxWindow* page, const KtVar& var)
{
    // The check box is set from the same setting the colour fill below goes by, so box and list
    // agree from the start. SetValue raises no check box event, so penRefillColors does not run
    // here.
    if (auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(kIdcPenFullPalette)))
        box->SetValue(KtIni::GetBool(kPenMode));
    penFillColors(page, var.PenColor);
    fillAll(page, kIdcPenStyle, kPenTableStyle, var.PenStyle);
    // By-Layer and Hairline, the widths in millimetres, then the pixels.
    wxWindow* width = page->FindWindow(kIdcPenWidth);
    // The arguments are a first row and a count: rows -1 and 0, then 5 to 27, then 1 to 4. The
    // later calls pass true because the three spans share one box. Position and row therefore
    // differ: the third entry, position 2, is row 5. Read the box through selectedRow.
    KtTableComboFill(width, kPenTableWidth, -1, 2, var.PenWidth);
    KtTableComboFill(width, kPenTableWidth, 5, 23, var.PenWidth, true);
    KtTableComboFill(width, kPenTableWidth, 1, 4, var.PenWidth, true);
    fillAll(page, kIdcPatternMode, kPenTablePattern, var.PatternMethod);
    fillAll(page, kIdcFillSolid, kTblIdColorPalette, var.FillColor);
    fillAll(page, kIdcFillGradient, kTblIdColorPalette, var.FillGradient);
    fillAll(page, kIdcGradientType, kPenTableGradientType, var.GradientType);
    fillAll(page, kIdcHatch, kTblIdHatchStyle, var.HatchStyle);
}

// Collects what the page shows without changing anything. A box with no selection gives
// kPenPageNoRow, and a missing check box falls back on the stored setting.
KtPenPageChoice penChoice(wxWindow* page)
{
    KtPenPageChoice choice;
    choice.color = selectedRow(page, kIdcPenColor);
    choice.style = selectedRow(page, kIdcPenStyle);
    choice.width = selectedRow(page, kIdcPenWidth);
    choice.mode = selectedRow(page, kIdcPatternMode);
    choice.solid = selectedRow(page, kIdcFillSolid);
    choice.gradient = selectedRow(page, kIdcFillGradient);
    choice.gradientType = selectedRow(page, kIdcGradientType);
    choice.hatch = selectedRow(page, kIdcHatch);
    auto* full = dynamic_cast<wxCheckBox*>(page->FindWindow(kIdcPenFullPalette));
    choice.fullPalette = full ? full->GetValue() : KtIni::GetBool(kPenMode);
    return choice;
}

// The page's table combo boxes and their labels.
struct PenList {
    // Only boxes made by the list helper in penLayout look up their label here. An id without an
    // entry would get a control that is never placed in a sizer.
    int id;
    const char* label;
};
const PenList kPenLists[] = {
    {kIdcPenColor, "&Color:"},
    {kIdcPenStyle, "&Style:"},
    {kIdcPenWidth, "&Width:"},
    {kIdcFillSolid, "S&olid:"},
    {kIdcFillGradient, "&Gradient:"},
    {kIdcHatch, "Ha&tch:"},
};

// Looks the id up in kPenNumbers and creates the field with the label given there. An id not in
// the table adds nothing and gives null, and the calls that later look the control up by id would
// not find it.
wxWindow* penNumberRow(wxWindow* w, wxSizer* into, int id)
{
    for (const PenNumber& n : kPenNumbers)
        if (n.id == id) {
            wxTextCtrl* field = text(w, n.id, 110);
            into->Add(labelled(w, n.label, field), 0, wxEXPAND | wxALL, 3);
            return field;
        }
    return nullptr;
}

// Creates controls only; their values come later from penInit. The ids given here are the link
// between the two, since the other functions find the controls by id.
bool penLayout(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* pen = new wxBoxSizer(wxVERTICAL);
    auto* fill = new wxBoxSizer(wxVERTICAL);
    // The style box is sorted by the table's order.
    const auto list = [&](wxSizer* into, int id) {
        wxWindow* control = KtTableComboCreate(w, id, id == kIdcPenStyle);
        for (const PenList& l : kPenLists)
            if (l.id == id)
                into->Add(labelled(w, l.label, control), 0, wxEXPAND | wxALL, 3);
    };
    list(pen, kIdcPenColor);
    pen->Add(new wxCheckBox(w, kIdcPenFullPalette, "Show &full palette"), 0, wxALL, 3);
    list(pen, kIdcPenStyle);
    list(pen, kIdcPenWidth);
    auto* units = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a group and the next button joins it, so choosing one unit clears the
    // other.
    units->Add(new wxRadioButton(w, kIdcPenWidthMillimetres, "m&illimeters (mm)", wxDefaultPosition,
                   wxDefaultSize, wxRB_GROUP),
        0, wxRIGHT, 8);
    units->Add(new wxRadioButton(w, kIdcPenWidthInches, "inc&hes (\")"), 0);
    pen->Add(units, 0, wxALL, 3);
    penNumberRow(w, pen, kIdcGlobalStyleScale);
    penNumberRow(w, pen, kIdcEntityStyleScale);

    fill->Add(new wxStaticText(w, wxID_ANY, "&Mode:"), 0, wxLEFT | wxTOP, 3);
    fill->Add(new wxListBox(w, kIdcPatternMode, wxDefaultPosition, wxSize(170, 90)), 0, wxEXPAND | wxALL, 3);
    list(fill, kIdcFillSolid);
    list(fill, kIdcFillGradient);
    fill->Add(new wxChoice(w, kIdcGradientType, wxDefaultPosition, wxSize(170, -1)), 0, wxEXPAND | wxALL, 3);
    list(fill, kIdcHatch);
    penNumberRow(w, fill, kIdcHatchSpacing);
    // The hatch's scale and rotation, each a global and an entity number
    // under its own title.
    fill->Add(new wxStaticText(w, wxID_ANY, "Hatch Scale"), 0, wxLEFT | wxTOP, 3);
    penNumberRow(w, fill, kIdcHatchScaleGlobal);
    penNumberRow(w, fill, kIdcHatchScaleEntity);
    fill->Add(new wxStaticText(w, wxID_ANY, "Hatch Rotation"), 0, wxLEFT | wxTOP, 3);
    penNumberRow(w, fill, kIdcHatchAngleGlobal);
    penNumberRow(w, fill, kIdcHatchAngleEntity);
    columns->Add(pen, 0, wxALL, 4);
    columns->Add(fill, 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND);
    top->Add(new wxStaticText(w, kIdcPageStatus, wxString()), 0, wxEXPAND | wxALL, 4);
    w->SetSizer(top);

    // The colour boxes open the palette picker, the style and width boxes
    // select by their first letter.
    for (int id : {kIdcPenColor, kIdcFillSolid, kIdcFillGradient})
        CAD_ComboPaletteProc(w->FindWindow(id));
    // Like the palette hook above and the binds below, this needs the controls to exist already,
    // so it comes after all of them are created.
    for (int id : {kIdcPenStyle, kIdcPenWidth})
        CAD_ComboTypeAheadProc(w->FindWindow(id));
    w->FindWindow(kIdcPenFullPalette)->Bind(wxEVT_CHECKBOX, [w](wxCommandEvent&) { penRefillColors(w); });
    // An edit of the spacing, the global hatch scale and rotation or the
    // global style scale tells the sheet that it changes the drawing.
    for (int id : {kIdcHatchAngleGlobal, kIdcHatchSpacing, kIdcHatchScaleGlobal, kIdcGlobalStyleScale})
        w->FindWindow(id)->Bind(wxEVT_TEXT, [page](wxCommandEvent& event) {
            // Skip lets the text control go on with its own handling. The filling test keeps the
            // texts written by penInit from marking the drawing as changed when the sheet merely
            // opens.
            event.Skip();
            if (g_sheet && !g_sheet->filling)
                CAD_DlgSetInfo(page, kDlgInfoFollowUpFlags, 1);
        });
    // The check gets a fresh penUnchanged each time, which compares the fields as they are at that
    // moment.
    guardLeaving(w, [page] { return KtPenPageCheck(page, penUnchanged(page)) == 0; });
    return true;
}

// Expects g_sheet to be set, which penProc has tested. The filling flag spans the whole function,
// so none of the fields set here counts as an edit.
void penInit(PfWindow* page)
{
    const KtVar& var = g_sheet->drawing->Variables();
    g_sheet->filling = true;
    penFillLists(KtWx(page), var);
    for (const PenNumber& n : kPenNumbers) {
        CAD_DlgFmtNumber(page, n.id, n.type, 1, n.get(var));
        // The text is read back from the field instead of being taken from the value, because
        // penUnchanged later compares with exactly what the field holds.
        g_sheet->penShown[n.id] = fieldText(page, n.id);
    }
    g_sheet->widthUnit = KtPenPageWidthUnit();
    wxWindow* w = KtWx(page);
    if (auto* inches = dynamic_cast<wxRadioButton*>(w->FindWindow(kIdcPenWidthInches)))
        inches->SetValue(g_sheet->widthUnit == 1);
    if (auto* mm = dynamic_cast<wxRadioButton*>(w->FindWindow(kIdcPenWidthMillimetres)))
        mm->SetValue(g_sheet->widthUnit == 0);
    g_sheet->filling = false;
}

// All fields are checked before the first one is stored, so a refused entry leaves the drawing as
// it was and returns false. After that only edited numbers are parsed and set. Example: of the
// seven numbers just the hatch spacing was retyped, so one setter runs and the other six variables
// keep their full value.
bool penApply(PfWindow* page)
{
    const std::function<bool(int)> unchanged = penUnchanged(page);
    if (KtPenPageCheck(page, unchanged) != 0)
        return false;
    KtVar& var = g_sheet->drawing->Variables();
    for (const PenNumber& n : kPenNumbers) {
        if (unchanged(n.id))
            continue;
        double value = 0.0;
        // If parsing fails here the variable keeps its old value, since the setter runs only after
        // success.
        if (CAD_DlgParNumber(page, n.id, n.type, &value))
            n.set(var, value);
    }
    wxWindow* w = KtWx(page);
    // The undo step is named after the command the toolkit keeps for the sheet.
    const int kept = int(CAD_DlgGetInfo(page, kDlgInfoCommandId));
    // One undo step for the whole sheet: the page that applies first opens it.
    KtPenPageApply(*g_sheet->drawing, kept ? kept : g_sheet->command, penChoice(w), g_sheet->stepOpen);
    // Set after the call, which gets the flag's earlier value. A page that applies later then
    // passes true and adds to the step already open.
    g_sheet->stepOpen = true;
    // Records the unit as accepted. Without this, the write after the sheet closes would return
    // the setting to the unit found at opening, even after OK.
    if (auto* inches = dynamic_cast<wxRadioButton*>(w->FindWindow(kIdcPenWidthInches)))
        g_sheet->widthUnit = inches->GetValue() ? 1 : 0;
    return true;
}

intptr_t penProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (!g_sheet)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog: penInit(page); return 1;
    case KtDlgMsg::Command: {
        // The low 16 bits of wParam carry the control's id.
        const int id = int(wParam & 0xFFFF);
        // The unit shows at once and is kept only when the sheet is applied.
        if (id == kIdcPenWidthInches || id == kIdcPenWidthMillimetres) {
            // Stored at once so that the width list can redraw in the new unit; the sheet's end
            // settles it. Example: the sheet opens with unit 0 and the user clicks inches, so the
            // setting becomes 1. On Cancel widthUnit is still 0 and 0 is written back; on OK
            // penApply has made it 1 and 1 is written.
            KtIni::SetIndex(kPenWidthDisplayUnit, id == kIdcPenWidthInches ? 1 : 0, true);
            // The widths show in the new unit.
            if (wxWindow* width = KtWx(page)->FindWindow(kIdcPenWidth))
                width->Refresh();
        }
        return 0;
    }
    case KtDlgMsg::Notify:
        // The result is turned round: penApply answers true for success, while the notification
        // wants 0 for accepted and 1 for refused.
        if (lParam == kDlgNotifyApply)
            return penApply(page) ? 0 : 1;
        return 0;
    default: return CAD_PropSheetSubclass(page, nullptr, message, wParam, lParam);
    }
}

// ---- Palette ---------------------------------------------------------------

// The colour grid: 16 by 16 cells in the page's order, the selected cell
// framed.
class PaletteGrid : public wxWindow {
public:
    // Takes two callbacks: changed runs after a cell is selected, pick after a double click. The
    // sink for both is the page layout, so the grid needs to know nothing about the fields beside
    // it.
    PaletteGrid(wxWindow* parent, std::function<void()> changed, std::function<void()> pick)
        : wxWindow(parent, kIdcPaletteGrid, wxDefaultPosition, wxSize(16 * 14, 16 * 14), wxBORDER_SUNKEN),
          m_changed(std::move(changed)), m_pick(std::move(pick))
    {
        // Declares that OnPaint draws the whole background itself, which it does by clearing
        // first. The system then does not erase the window beforehand, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PaletteGrid::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { Choose(e.GetPosition()); });
        // The second press of a double click arrives as this event and not as another LEFT_DOWN,
        // so the cell is chosen here again before the picker opens.
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            Choose(e.GetPosition());
            m_pick();
        });
    }
    // Takes the order of the entries anew and redraws. Call it when the order or a colour may have
    // changed; Refresh is enough when only the selection moved. Before the palette object exists
    // m_order stays empty, the grid paints blank and clicks do nothing.
    void Refill()
    {
        if (g_sheet && g_sheet->palette)
            m_order = g_sheet->palette->GridOrder();
        Refresh();
    }

private:
    // Whole pixels, at least 1, so the divisions in Choose cannot divide by zero in a tiny window.
    // A remainder stays blank at the right and bottom: a client width of 220 gives cells of 13,
    // which cover 208 pixels.
    wxSize Cell() const
    {
        const wxSize size = GetClientSize();
        return wxSize(std::max(1, size.x / 16), std::max(1, size.y / 16));
    }
    void Choose(const wxPoint& at)
    {
        const wxSize cell = Cell();
        const int column = at.x / cell.x, row = at.y / cell.y;
        // A click in the blank remainder is dropped: with cells of 13, x = 210 gives column 16.
        // The size test also covers the time before the palette object exists, since m_order is
        // filled from it.
        if (column < 0 || column >= 16 || row < 0 || row >= 16 || m_order.size() != 256)
            return;
        // Cells run row by row. With cells of 14, a click at (30, 45) is column 2, row 3, so
        // position 50, and m_order[50] is the entry selected. Selecting comes before m_changed,
        // because the callback shows the fields of the selected entry.
        g_sheet->palette->Select(m_order[size_t(row * 16 + column)]);
        m_changed();
        Refresh();
    }
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (!g_sheet || !g_sheet->palette || m_order.size() != 256)
            return;
        KtTbl_PALETTE& work = g_sheet->palette->Working();
        const wxSize cell = Cell();
        for (int k = 0; k < 256; ++k) {
            const int entry = m_order[size_t(k)];
            const PfColorRef rgb = work.GetRGB(entry);
            wxRect r((k % 16) * cell.x, (k / 16) * cell.y, cell.x, cell.y);
            // Compared by entry number and not by cell, so the frame follows the entry when the
            // presentation order changes.
            const bool selected = entry == g_sheet->palette->Selected();
            dc.SetPen(selected ? *wxBLACK_PEN : wxPen(wxColour(128, 128, 128)));
            if (rgb == kColorNone)
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
            else
                dc.SetBrush(wxBrush(wxColour(PfRefRed(rgb), PfRefGreen(rgb), PfRefBlue(rgb))));
            // An ordinary cell is drawn one pixel smaller on each side, which leaves a gap between
            // cells. The selected one fills its whole cell with a black outline, and a white
            // outline just inside it keeps the frame visible on dark colours too.
            wxRect inner = r;
            inner.Deflate(1);
            dc.DrawRectangle(selected ? r : inner);
            if (selected) {
                dc.SetPen(*wxWHITE_PEN);
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(inner);
            }
        }
    }

    // The palette entry shown in each cell. It holds 256 entries or is empty, and the code that
    // indexes it tests the size first.
    std::vector<int> m_order;
    std::function<void()> m_changed;
    std::function<void()> m_pick;
};

void paletteShowFields(wxWindow* w)
{
    if (!g_sheet || !g_sheet->palette)
        return;
    const KtPalettePage::Fields& f = g_sheet->palette->GetFields();
    g_sheet->filling = true;
    const struct {
        int id;
        const std::string& value;
    } fields[] = {{kIdcPaletteRed, f.red}, {kIdcPaletteGreen, f.green}, {kIdcPaletteBlue, f.blue},
        {kIdcPaletteName, f.name}};
    for (const auto& field : fields)
        if (auto* t = dynamic_cast<wxTextCtrl*>(w->FindWindow(field.id))) {
            // ChangeValue, unlike SetValue, raises no text event, so the edit handler does not run
            // for texts the page writes itself. Fields and the Pick button are enabled only for an
            // entry that may be edited.
            t->ChangeValue(wxString::FromUTF8(field.value));
            t->Enable(f.editable);
        }
    if (wxWindow* pick = w->FindWindow(kIdcPalettePick))
        pick->Enable(f.editable);
    g_sheet->filling = false;
}

// Does nothing for an entry that is not editable, and a cancelled dialog leaves the colour as it
// was. An entry without a colour opens the dialog on its own default.
void palettePick(wxWindow* w)
{
    KtPalettePage& page = *g_sheet->palette;
    if (!KtPalettePage::IsEditable(page.Selected()))
        return;
    wxColourData data;
    data.SetChooseFull(true);
    const PfColorRef rgb = page.Working().GetRGB(page.Selected());
    if (rgb != kColorNone)
        data.SetColour(wxColour(PfRefRed(rgb), PfRefGreen(rgb), PfRefBlue(rgb)));
    wxColourDialog dialog(w, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxColour c = dialog.GetColourData().GetColour();
    page.Pick(PfRgb(c.Red(), c.Green(), c.Blue()));
    paletteShowFields(w);
    // Refill and not just Refresh: where the entries are ordered by colour or darkness, a new
    // colour can move this entry to another cell.
    if (auto* grid = dynamic_cast<PaletteGrid*>(w->FindWindow(kIdcPaletteGrid)))
        grid->Refill();
}

bool paletteLayout(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
    } orders[] = {{kIdcOrderPalette, "&Palette"}, {kIdcOrderColorSort, "&Color Sort"},
        {kIdcOrderDarknessFirst, "&Darkness First"}, {kIdcOrderLightestFirst, "L&ightest First"}};
    left->Add(new wxStaticText(w, wxID_ANY, "Presentation Order"), 0, wxBOTTOM, 4);
    for (const auto& o : orders)
        left->Add(new wxRadioButton(w, o.id, o.label, wxDefaultPosition, wxDefaultSize,
                      o.id == kIdcOrderPalette ? wxRB_GROUP : 0),
            0, wxBOTTOM, 2);
    left->AddSpacer(8);
    left->Add(labelled(w, "&R:", text(w, kIdcPaletteRed, 60)), 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(labelled(w, "&G:", text(w, kIdcPaletteGreen, 60)), 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(labelled(w, "&B:", text(w, kIdcPaletteBlue, 60)), 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(new wxButton(w, kIdcPalettePick, "Pic&k..."), 0, wxBOTTOM, 4);
    left->Add(labelled(w, "&Name:", text(w, kIdcPaletteName, 140)), 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(new wxButton(w, kIdcPaletteLoad, "&Load Palette..."), 0, wxBOTTOM, 4);
    left->Add(new wxButton(w, kIdcPaletteSave, "&Save Palette..."), 0, wxBOTTOM, 4);
    top->Add(left, 0, wxALL, 8);
    auto* grid = new PaletteGrid(w, [w] { paletteShowFields(w); }, [w] { palettePick(w); });
    top->Add(grid, 0, wxALL, 8);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND);
    outer->Add(new wxStaticText(w, kIdcPageStatus, wxString()), 0, wxEXPAND | wxALL, 4);
    w->SetSizer(outer);

    // Each keystroke goes to the palette object at once. EditField answers 0, or the id of the
    // field it refuses; that field then gets the focus with its text selected, and the grid is not
    // redrawn. The filling test keeps out texts written by the page itself.
    for (int id : {kIdcPaletteRed, kIdcPaletteGreen, kIdcPaletteBlue, kIdcPaletteName})
        w->FindWindow(id)->Bind(wxEVT_TEXT, [w, id, grid](wxCommandEvent& event) {
            event.Skip();
            if (!g_sheet || !g_sheet->palette || g_sheet->filling)
                return;
            const std::string value = event.GetString().utf8_string();
            if (const int refused = g_sheet->palette->EditField(id, value))
                selectField(w, refused);
            grid->Refill();
        });
    for (const auto& o : orders) {
        // The order's number is the distance of the button's id from the first one, so the four
        // ids must stay consecutive and in the order of the table above. paletteInit does the
        // reverse sum to tick the button.
        const int order = o.id - kIdcOrderPalette;
        w->FindWindow(o.id)->Bind(wxEVT_RADIOBUTTON, [order, grid](wxCommandEvent&) {
            if (g_sheet && g_sheet->palette) {
                g_sheet->palette->SetOrder(order);
                grid->Refill();
            }
        });
    }
    w->FindWindow(kIdcPalettePick)->Bind(wxEVT_BUTTON, [w](wxCommandEvent&) { palettePick(w); });
    w->FindWindow(kIdcPaletteLoad)->Bind(wxEVT_BUTTON, [w, grid](wxCommandEvent&) {
        PfFileRequest request;
        request.title = message(kIdsOpenPaletteFile);
        request.filter = kPaletteFilter;
        const std::string path = PfGetUi().ChooseFile(request);
        // An empty path means no file was chosen. Fields and grid are renewed only after Load
        // reports success, so they go on showing the old palette otherwise.
        if (!path.empty() && g_sheet->palette->Load(path)) {
            paletteShowFields(w);
            grid->Refill();
        }
    });
    w->FindWindow(kIdcPaletteSave)->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        PfFileRequest request;
        request.save = true;
        request.title = message(kIdsSavePaletteFile);
        request.filter = kPaletteFilter;
        request.defaultExtension = ".pal";
        request.overwritePrompt = true;
        const std::string path = PfGetUi().ChooseFile(request);
        if (!path.empty())
            g_sheet->palette->Save(path);
    });
    guardLeaving(w, [w] {
        // Leave answers 0 or the id of the field that keeps the page from being left. The fields
        // are written again before the focus is set, because writing them after would undo the
        // selection of the text.
        const int refused = g_sheet && g_sheet->palette ? g_sheet->palette->Leave() : 0;
        if (refused) {
            paletteShowFields(w);
            selectField(w, refused);
        }
        return refused == 0;
    });
    return true;
}

void paletteInit(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    // The object is made first, since the order, the fields and the grid below are all read from
    // it.
    g_sheet->palette = std::make_unique<KtPalettePage>(*g_sheet->drawing);
    const int order = g_sheet->palette->Order();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w->FindWindow(kIdcOrderPalette + order)))
        radio->SetValue(true);
    paletteShowFields(w);
    if (auto* grid = dynamic_cast<PaletteGrid*>(w->FindWindow(kIdcPaletteGrid)))
        grid->Refill();
}

intptr_t paletteProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (!g_sheet)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog: paletteInit(page); return 1;
    case KtDlgMsg::Notify:
        if (lParam == kDlgNotifyApply && g_sheet->palette) {
            // The same check as on leaving the page, needed here too because OK can be pressed
            // while this page is open. A refusal returns before Apply, so nothing of the palette
            // reaches the drawing.
            if (const int refused = g_sheet->palette->Leave()) {
                selectField(KtWx(page), refused);
                return 1;
            }
            if (g_sheet->palette->Apply(*g_sheet->drawing))
                CAD_DlgSetInfo(page, 0x200, 1);
        }
        return 0;
    // The buttons of this page act through their own wx handlers bound in paletteLayout, so the
    // message has nothing left to do.
    case KtDlgMsg::Command: return 0;
    default: return CAD_PropSheetSubclass(page, nullptr, message, wParam, lParam);
    }
}

// ---- Layer Properties --------------------------------------------------------

// The layer grid is the grid kit's list; its rows are the page's rows in
// order, its callbacks hand the user's clicks and texts to the page.
constexpr uint32_t kLayerGridFlags = kGridNoHorzLines | kGridNoVertLines | kGridMultiSelectHighlight |
    kGridSecondClickEdit | kGridEnterCloses;
constexpr uint32_t kColorColumnKind = 0xC0101;

// One column of the layer grid. The width is given as a multiple of the title's width in the
// grid's font, so it follows font and wording: a title 30 pixels wide with widthTimes 3 gives 90.
struct LayerColumn {
    unsigned title;
    uint32_t kind;
    int widthTimes;
    int format; // 0 left, 2 centre
    int ticked, empty; // pictures of a check-box column
};
// The position in this table is the column number used for Row::cells and for the kColumn
// constants, so the order must match that of KtLayerPage. Zero in ticked means the column has no
// pictures.
constexpr LayerColumn kLayerColumns[KtLayerPage::kColumns] = {
    {kIdsOn, kGridKindCheck, 3, 2, kLayerPictureBulbOn, kLayerPictureBulbOff},
    {kIdsLock, kGridKindCheck, 2, 2, kLayerPictureLockClosed, kLayerPictureLockOpen},
    {kIdsColor10180, kColorColumnKind, 2, 2, 0, 0},
    {kIdsPrint10181, kGridKindCheck, 2, 2, kLayerPicturePrintOn, kLayerPicturePrintOff},
    {kIdsName10182, kGridKindText, 2, 0, 0, 0},
};

// Gives null when the page is null or has no grid. The id must belong to the control that
// layerLayout created.
PfWindow* layerGrid(wxWindow* page)
{
    wxWindow* w = page ? page->FindWindow(kIdcLayerGrid) : nullptr;
    return w ? KtPf(w) : nullptr;
}

wxWindow* layerPageOf(PfWindow* list)
{
    wxWindow* w = KtWx(list);
    return w ? w->GetParent() : nullptr;
}

// The page's rows' selection follows the grid's.
void layerSyncSelection(PfWindow* list)
{
    // Works by row number, so grid and page must hold the same rows in the same order. Call it
    // before rows are deleted, because afterwards the numbers no longer match until the grid is
    // filled again.
    KtLayerPage& page = *g_sheet->layers;
    for (int row = 0; row < int(page.Rows().size()); ++row)
        page.SetSelected(row, CAD_ListViewIsSelected(list, row));
}

// The grid's cells take the page's rows' texts.
void layerRefreshCells(PfWindow* list)
{
    KtLayerPage& page = *g_sheet->layers;
    char shown[512] = "";
    for (int row = 0; row < int(page.Rows().size()); ++row)
        for (int c = 0; c < KtLayerPage::kColumns; ++c) {
            const std::string& text = page.Rows()[size_t(row)].cells[c];
            CAD_ListViewGetCellText(list, row, c, shown, sizeof shown);
            if (text != shown)
                CAD_GridSetCellText(list, row, c, text.c_str());
        }
    CAD_ListViewRedrawRow(list, -1, false);
    if (wxWindow* w = KtWx(list))
        w->Refresh();
}

// Every row anew, after rows went.
void layerFillGrid(PfWindow* list)
{
    if (KtGridList* grid = KtGridFind(list))
        grid->DeleteAllRows();
    KtLayerPage& page = *g_sheet->layers;
    for (int row = 0; row < int(page.Rows().size()); ++row) {
        const KtLayerPage::Row& r = page.Rows()[size_t(row)];
        // The text of column 0 goes in with the new row, so the loop for the other cells starts at
        // 1.
        CAD_GridInsertItem(list, row, r.cells[0].c_str());
        for (int c = 1; c < KtLayerPage::kColumns; ++c)
            CAD_GridSetCellText(list, row, c, r.cells[c].c_str());
    }
    CAD_GridFitLastColumn(list);
    if (wxWindow* w = KtWx(list))
        w->Refresh();
}

// The label, the fields and the tool bar as the rows stand.
void layerShowState(wxWindow* w)
{
    if (!g_sheet || !g_sheet->layers)
        return;
    KtLayerPage& page = *g_sheet->layers;
    if (auto* label = dynamic_cast<wxStaticText*>(w->FindWindow(kIdcLayerCurrent)))
        label->SetLabel(wxString::FromUTF8(page.CurrentLabel()));
    const KtLayerPage::Fields fields = page.GetFields();
    g_sheet->filling = true;
    // A description that differs between the rows shown has no value and leaves the field empty.
    if (auto* description = dynamic_cast<wxTextCtrl*>(w->FindWindow(kIdcLayerDescription)))
        description->ChangeValue(wxString::FromUTF8(fields.description.value_or(std::string())));
    // The order, style and width boxes on the rows' value, empty where the
    // rows shown differ.
    const std::pair<int, std::optional<int32_t>> boxes[] = {
        {kIdcLayerOrder, fields.order}, {kIdcLayerStyle, fields.style}, {kIdcLayerWidth, fields.width}};
    for (const auto& [id, value] : boxes)
        if (auto* box = dynamic_cast<wxOwnerDrawnComboBox*>(w->FindWindow(id))) {
            // Looks for the entry whose client data is the wanted table row, since position and
            // row differ: in the width box row 5 is at position 1, right after hairline. Without a
            // value, or with a row the box does not list, the result stays wxNOT_FOUND and the box
            // shows nothing chosen.
            int shown = wxNOT_FOUND;
            for (unsigned k = 0; value && k < box->GetCount() && shown == wxNOT_FOUND; ++k)
                if (box->HasClientUntypedData() && int(intptr_t(box->GetClientData(k))) == *value)
                    shown = int(k);
            box->SetSelection(shown);
        }
    g_sheet->filling = false;
    // Both buttons depend on which rows are selected and current, so this function has to run
    // after any change to either.
    if (wxWindow* remove = w->FindWindow(kCmdLayerDelete))
        remove->Enable(page.CanDelete());
    if (wxWindow* current = w->FindWindow(kCmdLayerMakeCurrent))
        current->Enable(page.CanMakeCurrent());
}

// Declared early because the Delete key callback and the context menu come before its definition.
void layerCommand(wxWindow* w, int id);

void onLayerCurrentCell(PfWindow* list, int, int, int newRow, int)
{
    if (!g_sheet || !g_sheet->layers)
        return;
    // The row goes to the page first, since layerShowState reads the label, fields and buttons
    // from there.
    g_sheet->layers->SetCurrentRow(newRow);
    if (wxWindow* page = layerPageOf(list))
        layerShowState(page);
}

void onLayerSelection(PfWindow* list, int, int, int, int)
{
    if (!g_sheet || !g_sheet->layers)
        return;
    layerSyncSelection(list);
    if (wxWindow* page = layerPageOf(list))
        layerShowState(page);
}

// Returns 0 to refuse the text. An accepted text is copied back into the grid's buffer, so a form
// changed by ValidateCell is the one the grid goes on with. snprintf keeps it within size and ends
// it with a zero.
int onLayerValidate(PfWindow*, int row, int column, char* text, int size)
{
    if (!g_sheet || !g_sheet->layers)
        return 0;
    std::string typed = text;
    if (!g_sheet->layers->ValidateCell(row, column, typed))
        return 0;
    std::snprintf(text, size_t(size), "%s", typed.c_str());
    return 1;
}

int onLayerChange(PfWindow*, int row, int column, const char* text)
{
    if (!g_sheet || !g_sheet->layers)
        return 0;
    g_sheet->layers->SetCell(row, column, text);
    return 1;
}

// The colour cell opens the palette colour picker over it.
int onLayerEditor(PfWindow* list, int row, int column, const tagRECT*)
{
    // Answering 0 leaves the other columns to the grid's own editor; 1 means the cell was dealt
    // with here, even when no colour was chosen.
    if (column != KtLayerPage::kColumnColor || !g_sheet || !g_sheet->layers)
        return 0;
    // A click on a row outside the selection makes that row current first. A click inside it
    // leaves the selection alone, so the colour can go to all of the selected rows.
    if (!CAD_ListViewIsSelected(list, row))
        CAD_GridSetCurrentCell(list, row, column, false);
    char text[64] = "";
    CAD_ListViewGetCellText(list, row, column, text, sizeof text);
    int start = 0;
    CAD_ParValue(0x101, 0x100, text, &start);
    tagRECT cell{};
    CAD_GridCellScreenRect(list, row, column, &cell);
    wxWindow* page = layerPageOf(list);
    const int chosen = CAD_DlgPaletteColor(page ? KtPf(page) : nullptr, &cell, start, 0, 0, 0);
    // The state is tested again because the picker ran in between. A result outside 0 to 255 is no
    // colour index and leaves the cell as it was.
    if (!g_sheet || !g_sheet->layers || chosen < 0 || chosen > 255)
        return 1;
    const std::string index = std::to_string(chosen);
    // The index goes both to the page, which holds the data to apply, and to the grid, which shows
    // it. Writing just one would leave them apart.
    g_sheet->layers->SetCell(row, column, index);
    CAD_GridSetCellText(list, row, column, index.c_str());
    // Several selected rows take the colour in the grid's apply step.
    return 1;
}

// The colour cell's swatch and the current layer's name in bold.
int onLayerPaint(PfWindow* list, KtGridPainter* painter, const tagRECT* rect, const char* text, KtGridData*, int row,
    int column, const KtGridDrawItem* item)
{
    // Answers 1 for a cell painted here and 0 for one the grid is to paint itself. The row is
    // tested against the page's rows because it is used as an index below.
    if (!g_sheet || !g_sheet->layers || !painter || !rect || row < 0 ||
        row >= int(g_sheet->layers->Rows().size()))
        return 0;
    if (column == KtLayerPage::kColumnColor) {
        // The swatch is a square two pixels lower than the row, centred and then moved 3 to the
        // left. For a cell from x 100 to 140 and y 20 to 36, side is 14, left is 110 and top is
        // 21. The minimum of 2 keeps the outer square from turning inside out.
        const int side = std::max(2, int(rect->bottom - rect->top) - 2);
        const int left = (rect->left + rect->right - side) / 2 - 3;
        const int top = (rect->top + rect->bottom - side) / 2;
        int index = 0;
        CAD_ParValue(0x101, 0x100, text, &index);
        KtTables* tables = KtTables::Active();
        auto* colours = tables ? dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColors, g_sheet->drawing)) : nullptr;
        const PfColorRef rgb = colours ? colours->GetRGB(index, g_sheet->drawing) : 0;
        const wxColour frame = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
        // The frame is a full square in the frame colour, and the colour itself is painted over it
        // one pixel further in. The order matters: the other way round the frame would cover the
        // colour.
        painter->FillRect({left, top, left + side, top + side}, PfRgb(frame.Red(), frame.Green(), frame.Blue()));
        painter->FillRect({left + 1, top + 1, left + side - 1, top + side - 1}, rgb);
        return 1;
    }
    if (column == KtLayerPage::kColumnName &&
        (g_sheet->layers->Rows()[size_t(row)].layer.state & KtLayerPage::kCurrent)) {
        const bool selected = item && (item->state & kGridItemSelected);
        // The highlight text colour is used only when the row is selected and the list has the
        // focus; in other cases the name has the normal text colour.
        const wxColour colour = wxSystemSettings::GetColour(
            selected && (KtWx(list) && KtWx(list)->HasFocus()) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
        painter->BoldText(true);
        painter->Text(*rect, text, PfRgb(colour.Red(), colour.Green(), colour.Blue()), 0);
        // Bold is switched off again because the painter is handed in by the grid and may go on to
        // other cells.
        painter->BoldText(false);
        return 1;
    }
    return 0;
}

void onLayerDoubleClick(PfWindow* list, int row, int)
{
    if (!g_sheet || !g_sheet->layers)
        return;
    // The double-clicked row has to be the page's current one before MakeCurrent, which takes no
    // row. The marks of the old and the new current layer are then brought into the grid.
    g_sheet->layers->SetCurrentRow(row);
    g_sheet->layers->MakeCurrent(false);
    layerRefreshCells(list);
}

void onLayerDeleteKey(PfWindow* list)
{
    // Put off until the key event is finished, because the deletion empties and refills the grid
    // that is still handling the key.
    if (wxWindow* page = layerPageOf(list))
        page->CallAfter([page] { layerCommand(page, kCmdLayerDelete); });
}

// The grid's context menu: make current, new, delete, and the selection's
// three entries.
void onLayerRightClick(PfWindow* list, int, int, int, unsigned)
{
    wxWindow* page = layerPageOf(list);
    if (!page || !g_sheet || !g_sheet->layers)
        return;
    // The page needs the present selection before it is asked for its menu and before a command
    // acts on it.
    layerSyncSelection(list);
    wxMenu menu;
    for (int id : g_sheet->layers->ContextMenu()) {
        // An id of 0 in the list stands for a separator.
        if (id == 0) {
            menu.AppendSeparator();
            continue;
        }
        std::string label = commandTip(id);
        if (label.empty())
            label = std::to_string(id);
        menu.Append(id, wxString::FromUTF8(label));
    }
    // Returns the chosen id directly, and wxID_NONE when the menu is closed without a choice, so
    // the command is run from here.
    const int chosen = KtWx(list)->GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE)
        layerCommand(page, chosen);
}

// Carries out a layer command for the buttons, the context menu, the Delete key and the sheet's
// Command message alike. Commands that run through end in the redraw and layerShowState at the
// bottom; an early return means nothing was done.
void layerCommand(wxWindow* w, int id)
{
    if (!g_sheet || !g_sheet->layers)
        return;
    PfWindow* list = layerGrid(w);
    KtLayerPage& page = *g_sheet->layers;
    switch (id) {
    case kCmdLayerNew: {
        // Setting the current cell to itself makes the grid finish an open editor. If the typed
        // text is refused the command stops here, before the rows change under the editor.
        if (!CAD_GridSetCurrentCell(list, CAD_GridGetCurrentRow(list), CAD_GridGetCurrentColumn(list), true))
            return;
        const int row = page.NewLayer();
        // Inserted at the row number the page gave, which keeps both lists in step. The name cell
        // then opens for editing, so the user can type the new layer's name at once.
        CAD_GridInsertItem(list, row, page.Rows()[size_t(row)].cells[0].c_str());
        for (int c = 1; c < KtLayerPage::kColumns; ++c)
            CAD_GridSetCellText(list, row, c, page.Rows()[size_t(row)].cells[c].c_str());
        CAD_GridFitLastColumn(list);
        CAD_GridEditCell(list, row, KtLayerPage::kColumnName);
        break;
    }
    case kCmdLayerMakeCurrent:
        page.MakeCurrent();
        layerRefreshCells(list);
        break;
    case kCmdLayerDelete:
        if (!CAD_GridSetCurrentCell(list, CAD_GridGetCurrentRow(list), CAD_GridGetCurrentColumn(list), true))
            return;
        // The order counts: the page learns the selection while the row numbers still match, then
        // deletes, and then the grid is filled anew. Current cell and selection are cleared last,
        // since their old row numbers may now mean other layers or none.
        layerSyncSelection(list);
        page.DeleteSelected();
        layerFillGrid(list);
        CAD_GridSetCurrentCell(list, -1, -1, false);
        CAD_ListViewClearSelection(list);
        break;
    case kCmdLayerSelectAll:
    case kCmdLayerInvertSelection:
        for (int row = 0; row < int(page.Rows().size()); ++row) {
            // Each row's new state depends on that row alone, so it can be changed during the
            // loop. Inverting with rows 0 and 2 of four selected leaves 1 and 3. The state is set
            // in the grid's row itself, so the page is brought in line by the sync after the loop.
            const bool on = id == kCmdLayerSelectAll || !CAD_ListViewIsSelected(list, row);
            if (KtGridList* grid = KtGridFind(list))
                grid->Row(row).selected = on;
        }
        layerSyncSelection(list);
        break;
    case kCmdLayerSelectCurrentOnly:
        CAD_GridSetCurrentCell(list, CAD_GridGetCurrentRow(list), CAD_GridGetCurrentColumn(list), true);
        layerSyncSelection(list);
        break;
    default: return;
    }
    if (KtWx(list))
        KtWx(list)->Refresh();
    layerShowState(w);
}

// The tool bar's button of a command: its picture from the strip, the
// make-current button with its text.
wxButton* layerToolButton(wxWindow* w, int id, int image)
{
    // The label serves as tooltip for all the buttons and as text for make-current. The other
    // buttons show a picture in a fixed size of 32 by 28. Whether tooltips appear is decided once,
    // when the button is made.
    std::string label = commandTip(id);
    if (label.empty())
        label = std::to_string(id);
    auto* button = new wxButton(w, id, id == kCmdLayerMakeCurrent ? wxString::FromUTF8(label) : wxString(),
        wxDefaultPosition, id == kCmdLayerMakeCurrent ? wxDefaultSize : wxSize(24 + 8, 22 + 6), wxBU_EXACTFIT);
    if (const wxBitmap* picture = KtLayerToolPicture(image))
        button->SetBitmap(*picture);
    if (KtIni::GetBool(kDisplayToolTips))
        button->SetToolTip(wxString::FromUTF8(label));
    return button;
}

// Creates the controls and binds their handlers; the grid's columns, callbacks and rows come in
// layerInit. Handlers may run before that, so they test for the page object first.
bool layerLayout(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(w, kIdcLayerCurrent, wxString()), 0, wxEXPAND | wxALL, 4);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    tools->Add(layerToolButton(w, kCmdLayerMakeCurrent, 0), 0, wxRIGHT, 8);
    tools->Add(layerToolButton(w, kCmdLayerNew, 1), 0, wxRIGHT, 2);
    tools->Add(layerToolButton(w, kCmdLayerDelete, 2), 0, wxRIGHT, 2);
    top->Add(tools, 0, wxALL, 4);
    PfWindow* grid = CAD_GridCreateList(page, kIdcLayerGrid, tagRECT{0, 0, 360, 220}, 0);
    top->Add(KtWx(grid), 1, wxEXPAND | wxALL, 4);
    top->Add(labelled(w, "De&scription:", text(w, kIdcLayerDescription, 240)), 0, wxEXPAND | wxALL, 4);
    top->Add(labelled(w, "&Order:", KtTableComboCreate(w, kIdcLayerOrder)), 0, wxEXPAND | wxALL, 4);
    top->Add(labelled(w, "S&tyle:", KtTableComboCreate(w, kIdcLayerStyle)), 0, wxEXPAND | wxALL, 4);
    top->Add(labelled(w, "&Width:", KtTableComboCreate(w, kIdcLayerWidth)), 0, wxEXPAND | wxALL, 4);
    top->Add(new wxCheckBox(w, kIdcLayerProtect, "&Protect Layer Changes"), 0, wxALL, 4);
    top->Add(new wxStaticText(w, kIdcPageStatus, wxString()), 0, wxEXPAND | wxALL, 4);
    w->SetSizer(top);

    for (int id : {kCmdLayerMakeCurrent, kCmdLayerNew, kCmdLayerDelete})
        w->FindWindow(id)->Bind(wxEVT_BUTTON, [w, id](wxCommandEvent&) { layerCommand(w, id); });
    w->FindWindow(kIdcLayerDescription)->Bind(wxEVT_TEXT, [](wxCommandEvent& event) {
        event.Skip();
        if (g_sheet && g_sheet->layers && !g_sheet->filling)
            g_sheet->layers->SetDescription(event.GetString().utf8_string());
    });
    // A row chosen in the order, style or width box goes to every selected
    // layer; the style and width boxes select by their first letter.
    for (int id : {kIdcLayerStyle, kIdcLayerWidth})
        CAD_ComboTypeAheadProc(w->FindWindow(id));
    for (int id : {kIdcLayerOrder, kIdcLayerStyle, kIdcLayerWidth})
        w->FindWindow(id)->Bind(wxEVT_COMBOBOX, [w, id](wxCommandEvent& event) {
            event.Skip();
            if (!g_sheet || !g_sheet->layers || g_sheet->filling)
                return;
            // The table's row and not the position in the box, as the setters expect. With nothing
            // selected the layers stay as they are.
            const int row = selectedRow(w, id);
            if (row == kPenPageNoRow)
                return;
            if (id == kIdcLayerOrder)
                g_sheet->layers->SetOrder(row);
            else if (id == kIdcLayerStyle)
                g_sheet->layers->SetStyle(row);
            else
                g_sheet->layers->SetWidth(row);
        });
    // The last column takes up the remaining width, so it is fitted again whenever the list
    // changes its size. Skip lets the list handle the size change itself too.
    KtWx(grid)->Bind(wxEVT_SIZE, [grid](wxSizeEvent& event) {
        event.Skip();
        CAD_GridFitLastColumn(grid);
    });
    guardLeaving(w, [grid] {
        // When there is no sheet or no page object there is nothing to check and the page may be
        // left. After a refusal the focus goes back to the grid.
        const bool ok = !g_sheet || !g_sheet->layers || g_sheet->layers->Leave();
        if (!ok && KtWx(grid))
            KtWx(grid)->SetFocus();
        return ok;
    });
    return true;
}

void layerInit(PfWindow* page)
{
    wxWindow* w = KtWx(page);
    // Made before the callbacks are set and the rows are filled, since both work on it.
    g_sheet->layers = std::make_unique<KtLayerPage>(*g_sheet->drawing);
    PfWindow* list = layerGrid(w);
    if (list && CAD_GridAttach(list, kLayerGridFlags)) {
        wxClientDC dc(KtWx(list));
        dc.SetFont(KtWx(list)->GetFont());
        for (int c = 0; c < KtLayerPage::kColumns; ++c) {
            const LayerColumn& column = kLayerColumns[c];
            const std::string title = message(column.title);
            KtGridColumnDesc desc;
            desc.format = column.format;
            desc.width = column.widthTimes * dc.GetTextExtent(wxString::FromUTF8(title)).x;
            // Points into the local title, which lasts until the end of this pass, so the column
            // has to be inserted before then.
            desc.title = title.c_str();
            CAD_GridInsertColumn(list, c, &desc, 0, column.kind);
            if (column.ticked)
                CAD_GridSetCheckImages(list, c, KtLayerPicture(column.ticked), KtLayerPicture(column.empty));
        }
        CAD_GridSetCurrentCellCallback(list, &onLayerCurrentCell);
        CAD_GridSetSelectionCallback(list, &onLayerSelection);
        CAD_GridSetValidateCallback(list, &onLayerValidate);
        CAD_GridSetChangeCallback(list, &onLayerChange);
        CAD_GridSetEditorCallback(list, &onLayerEditor);
        CAD_GridSetPaintCallback(list, &onLayerPaint);
        CAD_GridSetDoubleClickCallback(list, &onLayerDoubleClick);
        CAD_GridSetDeleteCallback(list, &onLayerDeleteKey);
        CAD_GridSetRightClickCallback(list, &onLayerRightClick);
        layerFillGrid(list);
        const int current = g_sheet->layers->CurrentRow();
        // Starts on the name cell of the page's current row. Coming after the fill, it has rows to
        // refer to.
        CAD_GridSetCurrentCell(list, current, KtLayerPage::kColumnName, true);
        KtWx(list)->SetFocus();
    }
    if (auto* protect = dynamic_cast<wxCheckBox*>(w->FindWindow(kIdcLayerProtect)))
        protect->SetValue(KtIni::GetBool(kProtectLayerChanges));
    // The paint orders; the line styles from row 0 (no by-layer row); the
    // widths hairline, 0.05 to 2.11 mm, then the pixel widths.
    g_sheet->filling = true;
    // The value -1 passed here and below as the current row is no choice of a layer's setting:
    // layerShowState at the end selects the entries that fit the rows.
    fillAll(w, kIdcLayerOrder, kLayerTableOrder, -1);
    if (KtTables* tables = KtTables::Active())
        if (KtTbl* styles = tables->GetTablePtr(kPenTableStyle, KtTblDrawing::Active())) {
            int first = 0;
            unsigned count = 0;
            styles->GetRange(&first, &count);
            // Cuts off rows below 0 and shortens the count to match. For a table with first -1 and
            // count 12, from is 0 and the count becomes -1 + 12 - 0 = 11, rows 0 to 10. Nothing is
            // filled when no row from 0 on exists.
            const int from = std::max(first, 0);
            if (first + int(count) > from)
                KtTableComboFill(w->FindWindow(kIdcLayerStyle), kPenTableStyle, from, unsigned(first + int(count) - from), -1);
        }
    wxWindow* width = w->FindWindow(kIdcLayerWidth);
    // The spans are row 0, rows 5 to 27 and rows 1 to 4, as on the pen page but without row -1.
    KtTableComboFill(width, kPenTableWidth, 0, 1, -1);
    KtTableComboFill(width, kPenTableWidth, 5, 23, -1, true);
    KtTableComboFill(width, kPenTableWidth, 1, 4, -1, true);
    g_sheet->filling = false;
    // Must come after the boxes are filled, because it searches their entries for the rows'
    // values.
    layerShowState(w);
}

intptr_t layerProc(PfWindow* page, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (!g_sheet)
        return 0;
    switch (message) {
    case KtDlgMsg::InitDialog: layerInit(page); return 1;
    case KtDlgMsg::ControlNotify:
        // The grid handled a click or a key: the label, fields and tool bar
        // follow its rows.
        if (wParam == kIdcLayerGrid && g_sheet->layers) {
            const auto* header = reinterpret_cast<const KtNmHdr*>(lParam);
            // A right click is left out here, because onLayerRightClick does its own sync and its
            // command shows the state.
            if (header && header->code != kGridNotifyRightClick) {
                layerSyncSelection(header->hwndFrom);
                layerShowState(KtWx(page));
            }
            return 1;
        }
        return 0;
    case KtDlgMsg::Notify:
        // Three steps in this order: finish an open editor, let the page check itself, then write
        // to the drawing. A refusal at either of the first two returns 1 before anything is
        // written.
        if (lParam == kDlgNotifyApply && g_sheet->layers) {
            // An open editor's text first; a text it refuses keeps the sheet.
            if (PfWindow* list = layerGrid(KtWx(page));
                list && !CAD_GridSetCurrentCell(list, CAD_GridGetCurrentRow(list), CAD_GridGetCurrentColumn(list), true))
                return 1;
            if (!g_sheet->layers->Leave())
                return 1;
            if (g_sheet->layers->Apply(*g_sheet->drawing, g_sheet->caption.c_str(), g_sheet->stepOpen)) {
                // Set only when Apply reports a change. A page that changed nothing leaves the
                // flag as it was, so a later page can still open the step itself.
                g_sheet->stepOpen = true;
                CAD_DlgSetInfo(page, 0x200, 1);
            }
            if (auto* protect = dynamic_cast<wxCheckBox*>(KtWx(page)->FindWindow(kIdcLayerProtect)))
                KtIni::SetBool(kProtectLayerChanges, protect->GetValue(), true);
        }
        return 0;
    case KtDlgMsg::Command:
        switch (wParam & 0xFFFF) {
        case kCmdLayerNew:
        case kCmdLayerMakeCurrent:
        case kCmdLayerDelete: layerCommand(KtWx(page), int(wParam & 0xFFFF)); return 1;
        default: return 0;
        }
    default: return CAD_PropSheetSubclass(page, nullptr, message, wParam, lParam);
    }
}

// Ties each page template's id to the function that builds it. It runs before the sheet is
// started, as the pages are created from these ids.
void installLayouts()
{
    KtDlgRegisterLayout(nullptr, kDlgPenSettings, &penLayout);
    KtDlgRegisterLayout(nullptr, kDlgPalettePage, &paletteLayout);
    KtDlgRegisterLayout(nullptr, kDlgLayerProperties, &layerLayout);
}

} // namespace

// Lends out the page object and keeps ownership. It is null when no sheet is open or the page has
// not been initialised, and the pointer ends with the sheet, so it should not be stored.
KtLayerPage* KtSheetLayerPage()
{
    return g_sheet ? g_sheet->layers.get() : nullptr;
}

KtPalettePage* KtSheetPalettePage()
{
    return g_sheet ? g_sheet->palette.get() : nullptr;
}

extern "C" int CAD_DlgLayersPensColors(KtDialog* request, int secondPage, int layerPage)
{
    // The pages keep their state in the one sheet: a second sheet would
    // share it.
    if (g_sheet || !request)
        return 0;
    KtTblDrawing* drawing = KtTblDrawing::Active();
    if (!drawing)
        return 0;
    installLayouts();
    // Lives on this function's stack, which is enough because g_sheet is cleared before the
    // function returns. The page objects it owns go with it.
    Sheet sheet;
    sheet.drawing = drawing;
    sheet.caption = commandTip(kCmdLayersPensColors);
    sheet.widthUnit = KtPenPageWidthUnit();
    // Names the undo step if the toolkit kept no command for the sheet. A request without a
    // command id counts as kCmdLayersPensColors.
    sheet.command = request->commandId ? request->commandId : kCmdLayersPensColors;
    g_sheet = &sheet;

    std::vector<KtPropSheetPage> pages;
    const auto add = [&](int id, KtDlgProc proc, const char* title) {
        KtPropSheetPage page;
        page.idTemplate = id;
        page.dlgProc = proc;
        page.title = title;
        pages.push_back(page);
    };
    add(kDlgPenSettings, &penProc, "Pen Settings");
    if (layerPage)
        add(kDlgLayerProperties, &layerProc, "Layer Properties");
    add(kDlgPalettePage, &paletteProc, "Palette");

    KtPropSheetHeader header;
    header.caption = sheet.caption.c_str();
    // Taken after the last page was added, since adding could move the vector's storage. Caption
    // and pages are borrowed by the header and outlive the run.
    header.pages = pages.data();
    header.pageCount = int(pages.size());
    // Page 1 is the layer page when there is one and the palette otherwise, because the pages are
    // numbered in the order they were added.
    header.startPage = secondPage ? 1 : 0;
    request->flags |= kDlgRememberRectangle;
    const int result = CAD_DlgRunPropSheet(request, &header, 0);
    // The width unit stays as the sheet found it unless OK kept a new one.
    KtIni::SetIndex(kPenWidthDisplayUnit, sheet.widthUnit, true);
    // Cleared after the run so that the next call is let in; while it is set, a second call
    // returns 0 at the top.
    g_sheet = nullptr;
    return result;
}

namespace {

// The three registered commands open the same sheet with all three pages. Only kCmdLayersPage
// starts on the second page, which is the layer page here because layerPage is 1.
int runSheet(int id, KtDialog& request, uint32_t)
{
    return CAD_DlgLayersPensColors(&request, id == kCmdLayersPage ? 1 : 0, 1);
}

} // namespace

// Has to run before the commands are used, since it is what connects their ids to runSheet.
void KtSheetsInstall()
{
    for (int id : {kCmdPensAndFill, kCmdLayersPensColors, kCmdLayersPage})
        KtRegisterDialogCommand(id, &runSheet);
}
