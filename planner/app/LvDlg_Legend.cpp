/*
 * Lets the user set up a legend, then has LvLegend build it in the drawing or copy it. State lives
 * in three places: m_legend holds the options, text height and column order, the drawing holds the
 * fonts, key height and key style, and the object database keeps the order text between runs.
 * Changes to the columns and their order go to m_legend at once; the other controls wait for
 * StoreOptions, which both OK and Copy run first. LvRunLegend is the command's entry and bypasses
 * the dialog when Ctrl is held.
 */
#include "planner/app/LvDlg_Legend.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "core/app/KtApp.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/tables/KtTblDefaults.h"
#include "core/util/KtStatus.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/drawing/LvPlannerDwg.h"
#include "platform/PfUi.h"

namespace {

enum : unsigned {
    kIdsCreatingLegend = 9179,
    kIdsNoSymbolsInTheDrawing = 10185,
    kIdsNoColumnsSelected = 10186,
    kIdsTheLengthIsInvalid = 8562,
    kIdsLegendAtCenter = 19600,
};
// Titles of the columns 0-8 in the order list.
constexpr unsigned kTitleIds[LegendOptions::kColumns] = { 10222, 10223, 10224, 10189, 10190, 10191, 10192, 10193,
    10215 };
// A text height (data class of the two height fields).
constexpr uint32_t kTextHeightClass = 0x24020103;
constexpr int kFontTable = 12;
constexpr int kLegendKeyTable = 120;
// Limits the up-down control only; StoreOptions also takes a larger number that was typed.
constexpr int kMaxBlocksOffered = 4;
constexpr const char* kDefaultsType = "Legend";
constexpr const char* kDefaultsOrder = "Order";
// The order of a first run: the initial shown columns.
constexpr const char* kInitialOrder = "0, 1, 3, 6, 7";

std::string Text(unsigned id)
{
    // Zeroed, so a load that writes nothing gives an empty string.
    char buffer[512] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Row of table 120 ("Legend Key"): a row with a text of its own takes it,
// since the table's string ids are shared with other texts.
std::string KeyPlacementRow(int row)
{
    size_t count = 0;
    const KtTblOwnTextRow* own = KtTblOwnTextRows(&count);
    for (size_t i = 0; i < count; ++i)
        if (own[i].table == kLegendKeyTable && own[i].row == row && own[i].name)
            return own[i].name;
    char name[128] = {};
    // The fallback counts up from the first string id: row 1 loads 19600 + 1 = 19601.
    CAD_LoadText(kIdsLegendAtCenter + unsigned(row), name, sizeof name);
    return name;
}

// Null when the drawing, its application or the application's objects are missing. Callers take
// null to mean that no defaults can be read or stored, and carry on without them.
LvDbObject* Database(LvPlannerDwg* drawing)
{
    LvApp* app = drawing ? drawing->App() : nullptr;
    return app && app->Objects() ? app->ObjectDatabase() : nullptr;
}

} // namespace

// A catalogue passed in is taken over; with null one is made for the drawing's application.
// Members are built in the order the class declares them, so m_catalogue must stay declared before
// m_legend: its pointer is handed to the legend here, and it is destroyed after the legend.
LvDlg_Legend::LvDlg_Legend(LvPlannerDwg* drawing, PfWindow* parent, int dialogId,
    std::unique_ptr<LvLegendCatalogue> catalogue)
    : KtDlg(dialogId, parent), m_drawing(drawing),
      m_catalogue(catalogue ? std::move(catalogue) : LvMakeAppLegendCatalogue(drawing ? drawing->App() : nullptr)),
      m_legend(std::make_unique<LvLegend>(drawing, m_catalogue.get(), true))
{
}

LvDlg_Legend::~LvDlg_Legend() = default;

// No database, no stored value and an exception all end at kInitialOrder, so a caller gets a
// usable order text without checking for failure.
std::string LvDlg_Legend::RememberedOrder() const
{
    std::string order;
    if (LvDbObject* db = Database(m_drawing)) {
        try {
            if (db->GetDefaultValue(kDefaultsType, kDefaultsOrder, order))
                return order;
        } catch (const std::exception&) {
            // The data layer has told the user; the initial order serves.
        }
    }
    return kInitialOrder;
}

int LvDlg_Legend::DoModal()
{
    // The legend is built only after the dialog has ended with OK. By then OnOK has put the
    // choices into m_legend and the drawing, where Build finds them.
    const int result = KtDlg::DoModal();
    if (result != kDlgIdOk)
        return result;
    PfUi& ui = PfGetUi();
    ui.OpenProgressWindow(GetParent(), Text(kIdsCreatingLegend));
    m_legend->Build();
    ui.CloseProgressWindow();
    return result;
}

bool LvDlg_Legend::Copy()
{
    return m_legend->Copy();
}

bool LvDlg_Legend::CopyWithoutDialog()
{
    // No controls exist on this path, so StoreOptions is not run: the order comes from the
    // defaults and the options stay as m_legend holds them.
    m_legend->LoadColumnOrder(RememberedOrder());
    return Copy();
}

bool LvDlg_Legend::OnInitDialog()
{
    // A null drawing takes the same exit as one without symbols, so the code below may use
    // m_drawing without a test.
    KtTbl* symbols = m_drawing ? m_drawing->GetSymbolPtr() : nullptr;
    if (!symbols || symbols->GetCount() == 0) {
        CAD_MsgDispatch(CADMSG_BOX | CADMSG_WARNING, int(kIdsNoSymbolsInTheDrawing));
        End(kDlgIdCancel);
        return false;
    }
    KtDlg::OnInitDialog();
    PfUi& ui = PfGetUi();
    // The fonts of the drawing, each item's data its row.
    KtTbl* fonts = m_drawing->GetTablePtr(kFontTable);
    m_fonts.Attach(Item(kFont));
    m_fonts.Fill(fonts);
    m_fonts.SelectByData(m_drawing->DefaultFont());
    m_keyFonts.Attach(Item(kKeyFont));
    m_keyFonts.Fill(fonts);
    m_keyFonts.SelectByData(m_drawing->DBVisibleFont());
    char text[64] = {};
    if (CAD_FmtNumber(kTextHeightClass, 0, m_legend->TextHeight(), text, sizeof text))
        SetText(kHeight, text);
    if (CAD_FmtNumber(kTextHeightClass, 0, m_drawing->DBVisibleHeight(), text, sizeof text))
        SetText(kKeyHeight, text);

    const LegendOptions& options = m_legend->Options();
    for (int column = 0; column < LegendOptions::kColumns; ++column)
        SetCheckBox(kColumnBoxes[column], options.showColumn[size_t(column)]);
    SetCheckBox(kGroupByType, options.groupByPlantType);
    SetCheckBox(kShowNonPlants, options.showNonPlants);
    SetCheckBox(kSelectedOnly, options.selectedOnly);

    if (PfWindow* placement = Item(kKeyPlacement)) {
        ui.ClearList(placement);
        ui.AddListEntry(placement, KeyPlacementRow(0));
        ui.AddListEntry(placement, KeyPlacementRow(1));
        // Clamped because the list has just two rows, while the stored value is a plain int.
        ui.SetListIndex(placement, std::clamp(options.keyPlacement, 0, 1));
    }
    if (PfWindow* blocks = Item(kBlocks))
        ui.CreateUpDown(GetWindow(), kBlocks, blocks, 1, kMaxBlocksOffered, std::clamp(options.blocks, 1, kMaxBlocksOffered));
    // Written after the up-down is created, so the field shows the stored number even beyond the
    // control's range: with 6 stored, the up-down starts at 4 and the field reads 6.
    SetText(kBlocks, std::to_string(options.blocks));

    // The check boxes keep showing the options of the run; the order and
    // the shown columns become the remembered order's until OK or Copy
    // reads the boxes.
    m_legend->LoadColumnOrder(RememberedOrder());
    FillOrderList(0);

    // A bit set: 1 for letters, 2 for repeated letters, 4 for abbreviations. A value of 5 ticks
    // the first and the last box. StoreOptions packs it the same way.
    const int keys = m_drawing->DisplayKeyAsLetter();
    SetCheckBox(kUseLetters, keys & 1);
    SetCheckBox(kLettersRepeat, keys & 2);
    SetCheckBox(kAbbreviate, keys & 4);
    // FillOrderList has already called this, but before the letter boxes were set; the two boxes
    // that depend on kUseLetters need this second pass.
    UpdateControls();
    return true;
}

// Empty slots are skipped, so a row of the order list is the position among the shown columns and
// not in ColumnOrder(). MoveEntry filters the same way, and the two must stay in step.
std::vector<std::string> LvDlg_Legend::OrderTitles() const
{
    std::vector<std::string> titles;
    for (int id : m_legend->ColumnOrder())
        if (id != LvLegend::kColumnEmpty)
            titles.push_back(Text(kTitleIds[id]));
    return titles;
}

// Ends in UpdateControls because a new list or selection changes which move buttons apply.
void LvDlg_Legend::FillOrderList(int selected)
{
    if (PfWindow* list = Item(kOrderList)) {
        PfUi& ui = PfGetUi();
        ui.ClearList(list);
        for (const std::string& title : OrderTitles())
            ui.AddListEntry(list, title);
        ui.SetListIndex(list, selected);
    }
    UpdateControls();
}

void LvDlg_Legend::UpdateControls()
{
    const bool number = GetCheckBox(kShowNumber);
    for (int id : { int(kKeyPlacement), int(kKeyFont), int(kKeyHeight), int(kKeyGroup), int(kKeyFontLabel),
             int(kKeyHeightLabel), int(kUseLetters) })
        Enable(id, number);
    // Two levels of dependence: the letter details need the letters box, which itself needs the
    // number column.
    const bool letters = number && GetCheckBox(kUseLetters);
    Enable(kLettersRepeat, letters);
    Enable(kAbbreviate, letters);
    PfWindow* list = Item(kOrderList);
    const int selected = list ? PfGetUi().GetListIndex(list) : -1;
    const int count = int(OrderTitles().size());
    Enable(kMoveUp, selected > 0);
    // With 5 titles the last row is 4, and 4 < 4 fails, so Down is greyed there. No selection (-1)
    // greys both buttons.
    Enable(kMoveDown, selected >= 0 && selected < count - 1);
    KtDwgSelection* selection = m_drawing->Selection();
    Enable(kSelectedOnly, selection && selection->IsAny(0));
}

// Moves the selected title by one place and keeps it selected. With columns 0, 1, 3 and row 2
// selected, a step of -1 gives 0, 3, 1 and selects row 1. A step past either end, or no selection,
// changes nothing.
void LvDlg_Legend::MoveEntry(int by)
{
    PfWindow* list = Item(kOrderList);
    const int selected = list ? PfGetUi().GetListIndex(list) : -1;
    std::vector<int> order;
    for (int id : m_legend->ColumnOrder())
        if (id != LvLegend::kColumnEmpty)
            order.push_back(id);
    const int to = selected + by;
    if (selected < 0 || to < 0 || to >= int(order.size()))
        return;
    std::swap(order[size_t(selected)], order[size_t(to)]);
    m_legend->SetColumnOrder(order);
    FillOrderList(to);
}

bool LvDlg_Legend::OnCommand(int id, int code)
{
    // Not an early exit: kShowNumber is also the box of column 0 and has to go on to the loop
    // below, which shows or hides that column.
    if (id == kShowNumber || id == kUseLetters || id == kOrderList)
        UpdateControls();
    switch (id) {
    case kCopy:
        // Copy works from m_legend, so the controls have to be stored first. The dialog stays open
        // afterwards.
        StoreOptions();
        Copy();
        return true;
    case kMoveUp: MoveEntry(-1); return true;
    case kMoveDown: MoveEntry(1); return true;
    default: break;
    }
    for (int column = 0; column < LegendOptions::kColumns; ++column)
        if (kColumnBoxes[column] == id) {
            // Takes effect at once so that the order list follows the boxes; the refill puts the
            // selection back on the first row.
            m_legend->ShowColumn(column, GetCheckBox(id));
            FillOrderList(0);
            return true;
        }
    return KtDlg::OnCommand(id, code);
}

void LvDlg_Legend::OnOK()
{
    // Runs before the test for columns, so the choices are kept even when the warning appears and
    // the dialog stays open.
    StoreOptions();
    if (OrderTitles().empty()) {
        CAD_MsgDispatch(CADMSG_BOX | CADMSG_WARNING, int(kIdsNoColumnsSelected));
        return;
    }
    KtDlg::OnOK();
}

void LvDlg_Legend::StoreOptions()
{
    PfUi& ui = PfGetUi();
    if (const int font = m_fonts.GetSelectedData(-1); font >= 0)
        m_drawing->SetDefaultFont(font);
    int keys = 0;
    // The two details count only with letters on: letters and repeat store 3, while letters off
    // stores 0 whatever the other boxes show.
    if (GetCheckBox(kUseLetters)) {
        keys |= 1;
        // A box the dialog lacks reads checked.
        if (GetCheckBox(kLettersRepeat, true))
            keys |= 2;
        if (GetCheckBox(kAbbreviate))
            keys |= 4;
    }
    m_drawing->SetDisplayKeyAsLetter(keys);
    double height = 0;
    if (Item(kHeight)) {
        if (CAD_ParNumber(kTextHeightClass, 0, 0, GetText(kHeight).c_str(), &height) && height != 0 && std::isfinite(height))
            m_legend->SetTextHeight(height);
        else
        {
            // "The length '%s' is invalid." with what was typed.
            std::string message = Text(kIdsTheLengthIsInvalid);
            // Only the first placeholder is replaced. A text without one is shown as it is, since
            // replace() at npos would throw.
            if (const size_t at = message.find("%s"); at != std::string::npos)
                message.replace(at, 2, GetText(kHeight));
            ShowError(kHeight, message);
        }
    }
    LegendOptions& options = m_legend->Options();
    options.showColumn[0] = GetCheckBox(kShowNumber);
    // The key's font, height and placement are read only while the number column is shown;
    // otherwise their earlier values stay.
    if (options.showColumn[0]) {
        if (const int font = m_keyFonts.GetSelectedData(-1); font >= 0)
            m_drawing->SetDBVisibleFont(font);
        double keyHeight = 0;
        // A key height that does not parse, is zero or is not finite leaves the drawing's value in
        // place.
        if (Item(kKeyHeight)
            && CAD_ParNumber(kTextHeightClass, 0, 0, GetText(kKeyHeight).c_str(), &keyHeight) && keyHeight != 0
            && std::isfinite(keyHeight))
            m_drawing->SetDBVisibleHeight(keyHeight);
        if (PfWindow* placement = Item(kKeyPlacement))
            options.keyPlacement = std::max(0, ui.GetListIndex(placement));
    }
    // Starts at 1 because column 0 was stored above with its key settings.
    for (int column = 1; column < LegendOptions::kColumns; ++column)
        options.showColumn[size_t(column)] = GetCheckBox(kColumnBoxes[column]);
    options.groupByPlantType = GetCheckBox(kGroupByType);
    options.showNonPlants = GetCheckBox(kShowNonPlants);
    options.selectedOnly = GetCheckBox(kSelectedOnly);
    StoreColumnOrder();
    // The number of blocks as typed: 1 when empty or not a number, at least 1.
    const std::string blocks = GetText(kBlocks);
    // from_chars does not skip blanks, so they are passed over here. For an empty or blank field
    // the search gives npos, and min() turns that into the end of the text, which leaves an empty
    // range to parse.
    const size_t first = std::min(blocks.find_first_not_of(' '), blocks.size());
    int count = 1;
    // Parsing stops at the first character that is not a digit, so " 3x" gives 3. A number too
    // large for int fails and gives 1, and a typed 0 is raised to 1 below.
    if (std::from_chars(blocks.data() + first, blocks.data() + blocks.size(), count).ec != std::errc())
        count = 1;
    options.blocks = std::max(1, count);
}

void LvDlg_Legend::StoreColumnOrder()
{
    const std::string order = m_legend->ColumnOrderText();
    if (LvDbObject* db = Database(m_drawing)) {
        try {
            db->AddDefaultValue(kDefaultsType, kDefaultsOrder, order);
        } catch (const std::exception&) {
            // The data layer has told the user; the order lasts for this run.
        }
    }
    // Outside the database branch, so the legend is updated even when the order could not be
    // saved.
    m_legend->UpdateNameMode();
}

long LvRunLegend(LvDwg* drawing, int /*id*/, long /*value*/)
{
    // A drawing of another type, or null, makes the cast null and the command returns 0. Otherwise
    // the result is 1 for a copy that worked or a dialog closed with OK.
    auto* planner = dynamic_cast<LvPlannerDwg*>(drawing);
    if (!planner)
        return 0;
    KtApp* app = KtGetApp();
    LvDlg_Legend dialog(planner, app ? app->GetFrame() : nullptr);
    if (app && (app->CommandKeyState() & KtApp::kCommandKeyCtrl))
        return dialog.CopyWithoutDialog() ? 1 : 0;
    return dialog.DoModal() == kDlgIdOk ? 1 : 0;
}

void LvInstallLegend()
{
    LvRegisterPlannerTarget("LvDlg_Legend", &LvRunLegend);
}
