/*
 * Moves call-out settings between the shared LvCallouts() options, the drawing's variables and the
 * controls of two dialogs. Opening a dialog copies the stored values into its controls, a click on
 * a box only enables or greys the controls that depend on it, and OnOK writes the choices back.
 * The helpers Fill, Selection and Show reach controls through the window bridge and skip one that
 * the dialog lacks.
 */
#include "planner/app/LvDlg_Annotate.h"

#include "core/app/KtApp.h"
#include "core/entities/KtCtlData.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Dlg.h"
#include "planner/app/LvCallouts.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfUi.h"

// A missing table gives an empty list and a first row of 0. Entry k stands for table row first +
// k, so a range that starts at 5 with 3 rows returns the names of rows 5, 6 and 7, and a list
// index needs the start added to become a row number.
std::vector<std::string> LvTableRowNames(LvPlannerDwg& drawing, int table, int* first)
{
    std::vector<std::string> names;
    KtTbl* rows = drawing.GetTablePtr(table);
    int start = 0;
    unsigned count = 0;
    if (rows)
        rows->GetRange(&start, &count);
    for (unsigned k = 0; k < count; ++k)
        names.push_back(rows->GetRowName(start + int(k)));
    if (first)
        *first = start;
    return names;
}

namespace {

void Fill(KtDlg& dialog, int id, const std::vector<std::string>& rows, int selection)
{
    PfWindow* list = dialog.Item(id);
    if (!list)
        return;
    PfUi& ui = PfGetUi();
    // Cleared first so that a refill does not append to old entries; the index is set last, when
    // the entry it refers to is in the list.
    ui.ClearList(list);
    for (const std::string& row : rows)
        ui.AddListEntry(list, row);
    ui.SetListIndex(list, selection);
}

// A missing list reads as -1, the same as no choice, so callers must test for a negative index
// before they store it.
int Selection(const KtDlg& dialog, int id)
{
    PfWindow* list = dialog.Item(id);
    return list ? PfGetUi().GetListIndex(list) : -1;
}

void Show(KtDlg& dialog, int id, bool on)
{
    if (PfWindow* w = dialog.Item(id))
        PfGetUi().ShowWindow(w, on);
}

void CaptionFromCommand(KtDlg& dialog, int command)
{
    char text[256] = {};
    // Without an application or a text for the command the caption stays as it was.
    if (KtApp* app = KtGetApp(); app && app->GetCommandString(command, 3, text, sizeof text, nullptr, 0) > 0)
        dialog.SetCaption(text);
}

// The font list holds the drawing's font table, each item's data its row,
// and opens on the dimension text font.
void FillFonts(KtDlg& dialog, LvPlannerDwg& drawing, int id, LvComboFont& fonts)
{
    fonts.Attach(dialog.Item(id));
    fonts.Fill(drawing.GetTablePtr(kTblIdFont));
    fonts.SelectByData(drawing.Variables().DimTextFont);
}

// The height and font of the call-outs taken from the dialog: a height that
// parses as a length above zero and the chosen font's row.
void StoreText(KtDlg& dialog, LvPlannerDwg& drawing, int heightId, const LvComboFont& fonts)
{
    double height = 0;
    // A height that fails either test leaves the stored one alone, and the font below is still
    // stored.
    if (CAD_DlgParNumber(dialog.GetWindow(), heightId, kCtlClassDistance, &height) && LvCalloutHeightValid(height))
        drawing.Variables().LeaderTextHeight = height;
    // Row 0 is a real font row, so -1 is the value for "nothing selected".
    if (const int font = fonts.GetSelectedData(-1); font >= 0)
        drawing.Variables().DimTextFont = font;
}

} // namespace

// ---- LvDlg_AnnotateSymbol ------------------------------------------------------------------

LvDlg_AnnotateSymbol::LvDlg_AnnotateSymbol(
    LvPlannerDwg& drawing, bool symbolMode, const std::vector<std::string>& names, int command)
    : KtDlg(kDialogId, nullptr), m_drawing(drawing), m_symbolMode(symbolMode), m_names(names), m_command(command)
{
}

// Only the name control of the current mode is switched, as OnInitDialog hides the other. The size
// box goes with the name, while the image controls are independent and stay as they are.
void LvDlg_AnnotateSymbol::EnableName(bool on)
{
    Enable(m_symbolMode ? kNameCombo : kNameList, on);
    for (int id : {kIncludeSize, kFont, kHeight, kFontLabel, kHeightLabel})
        Enable(id, on);
}

bool LvDlg_AnnotateSymbol::OnInitDialog()
{
    KtDlg::OnInitDialog();
    const LvCalloutOptions& options = LvCallouts();
    CaptionFromCommand(*this, m_command);
    SetCheckBox(kIncludeName, options.includeName);
    SetCheckBox(kIncludeSize, options.includeSize);
    SetCheckBox(kIncludeImage, options.includeImage);
    if (m_symbolMode) {
        // m_names is a reference to the caller's vector, which must outlive the dialog.
        Fill(*this, kNameCombo, m_names, options.nameForm);
        // The combo's text is set apart from its index, and only for a form that exists: with 3
        // names, forms 0 to 2 set it and form 3 leaves it alone.
        if (options.nameForm >= 0 && size_t(options.nameForm) < m_names.size())
            SetText(kNameCombo, m_names[size_t(options.nameForm)]);
        Show(*this, kNameList, false);
    } else {
        Fill(*this, kNameList, m_names, options.nameForm);
        Show(*this, kNameCombo, false);
    }
    FillFonts(*this, m_drawing, kFont, m_fonts);
    CAD_DlgFmtNumber(GetWindow(), kHeight, kCtlClassDistance, 0, m_drawing.Variables().LeaderTextHeight);
    EnableName(options.includeName);
    // The flag is kept as a list index, 1 for large and 0 otherwise. OnOK reads it back as "above
    // 0", so no selection (-1) counts as not large.
    Fill(*this, kImageSize, LvTableRowNames(m_drawing, kTblIdImageSize), options.largeImage ? 1 : 0);
    Enable(kImageSize, options.includeImage);
    return true;
}

bool LvDlg_AnnotateSymbol::OnCommand(int id, int code)
{
    if (id == kIncludeImage)
        Enable(kImageSize, GetCheckBox(kIncludeImage));
    else if (id == kIncludeName)
        EnableName(GetCheckBox(kIncludeName));
    return KtDlg::OnCommand(id, code);
}

void LvDlg_AnnotateSymbol::OnOK()
{
    LvCalloutOptions& options = LvCallouts();
    options.includeImage = GetCheckBox(kIncludeImage);
    // The size is read only while images are on, so switching them off keeps the last size for the
    // next run.
    if (options.includeImage)
        options.largeImage = Selection(*this, kImageSize) > 0;
    options.includeName = GetCheckBox(kIncludeName);
    options.includeSize = GetCheckBox(kIncludeSize);
    if (options.includeName) {
        StoreText(*this, m_drawing, kHeight, m_fonts);
        // Symbol mode hands the edited text to the caller through Text() and leaves nameForm
        // alone. With the name switched off, this block is skipped and Text() stays empty.
        if (m_symbolMode)
            m_text = GetText(kNameCombo);
        else if (const int form = Selection(*this, kNameList); form >= 0)
            options.nameForm = form;
    }
    KtDlg::OnOK();
}

// ---- LvDlg_AnnotatePoly --------------------------------------------------------------------

LvDlg_AnnotatePoly::LvDlg_AnnotatePoly(LvPlannerDwg& drawing, int command)
    : KtDlg(kDialogId, nullptr), m_drawing(drawing), m_command(command)
{
}

// Reads the check boxes and not the stored options, so OnInitDialog has to set both boxes before
// it calls this.
void LvDlg_AnnotatePoly::EnableText()
{
    const bool on = GetCheckBox(kIncludeGroupType) || GetCheckBox(kIncludeValues);
    for (int id : {kFont, kHeight, kFontLabel, kHeightLabel})
        Enable(id, on);
}

bool LvDlg_AnnotatePoly::OnInitDialog()
{
    KtDlg::OnInitDialog();
    const LvCalloutOptions& options = LvCallouts();
    CaptionFromCommand(*this, m_command);
    SetCheckBox(kIncludeGroupType, options.includeGroupType);
    SetCheckBox(kIncludeValues, options.includeValues);
    FillFonts(*this, m_drawing, kFont, m_fonts);
    CAD_DlgFmtNumber(GetWindow(), kHeight, kCtlClassDistance, 0, m_drawing.Variables().LeaderTextHeight);
    EnableText();
    return true;
}

bool LvDlg_AnnotatePoly::OnCommand(int id, int code)
{
    if (id == kIncludeGroupType || id == kIncludeValues)
        EnableText();
    return KtDlg::OnCommand(id, code);
}

void LvDlg_AnnotatePoly::OnOK()
{
    LvCalloutOptions& options = LvCallouts();
    options.includeGroupType = GetCheckBox(kIncludeGroupType);
    options.includeValues = GetCheckBox(kIncludeValues);
    if (options.includeGroupType)
        StoreText(*this, m_drawing, kHeight, m_fonts);
    KtDlg::OnOK();
}
