#include "core/dialogs/sheets/CAD_TableCombo.h"

#include <algorithm>
#include <new>

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtTblWidth.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfTextCodec.h"

namespace {

struct ControlTable {
    int control;
    int table;
};

// Rows of tables by the controls that show them. The fill-colour boxes
// hold palette rows.
constexpr ControlTable kControlTables[] = {
    {2529, kTblIdColor}, {2649, kTblIdColor}, {2682, kTblIdColor}, {3443, kTblIdColor},
    {2539, kTblIdLayer},
    {2542, kTblIdStyle}, {2688, kTblIdStyle}, {3445, kTblIdStyle},
    {2543, kTblIdWidth}, {2689, kTblIdWidth}, {3444, kTblIdWidth},
    {2650, kTblIdColorPalette}, {2683, kTblIdColorPalette}, {3295, kTblIdColorPalette},
    {3486, kTblIdColorPalette}, {3532, kTblIdColorPalette},
    {2685, kTblIdHatchStyle}, {3487, kTblIdHatchStyle},
    {3457, kTblIdMarkerTypes}, {3492, kTblIdMarkerTypes},
    {3471, kTblIdFont}, {3497, kTblIdFont},
    {3472, kTblIdJustification},
    {3484, kTblIdPolygonTypes},
    {3485, kTblIdPattern},
};

// The lists whose items are command ids.
constexpr int kCommandLists[] = {2237, 2563, 2573};
constexpr int kFillColorBoxes[] = {2683, 3295, 3486, 3532};
constexpr int kPenColorBox = 2682;
constexpr int kPenColorBoxAlways = 3443;

// The command-string kind of a command's tip text.
constexpr int kCommandTextTip = 3;
constexpr unsigned kRowNameChars = 256;
// What the handlers hand the table to draw with.
constexpr unsigned kDrawPresentation = 0;
constexpr unsigned kMeasurePresentation = 4;

template <size_t N>
bool among(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

char32_t firstUpper(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t length = 0;
    return PfTextCodec::ToUpper(PfTextCodec::DecodeAt(text, 0, length));
}

} // namespace

int CAD_TableComboTableId(int controlId)
{
    for (const ControlTable& row : kControlTables)
        if (row.control == controlId)
            return row.table;
    return -1;
}

unsigned CAD_TableComboDrawFlags(int tableId)
{
    return tableId == kTblIdLayer ? 4u : 8u;
}

KtTbl* CAD_TableComboTable(int controlId)
{
    const int id = CAD_TableComboTableId(controlId);
    KtTables* tables = KtTables::Active();
    if (id < 0 || !tables)
        return nullptr;
    return tables->GetTablePtr(id, KtTblDrawing::Active());
}

int CAD_TableComboBox_OnDrawItem(int controlId, KtTblDrawItem& item)
{
    KtTbl* table = CAD_TableComboTable(controlId);
    if (!table)
        return 0;
    table->DrawComboRow(item, kDrawPresentation, CAD_TableComboDrawFlags(table->GetTable()), kComboNoColor);
    return 1;
}

int CAD_TableComboBox_OnMeasureItem(KtTableComboMeasure& measure)
{
    KtTbl* table = CAD_TableComboTable(measure.controlId);
    if (!table || !measure.bar || !measure.bold)
        return 0;
    const KtTblSize size =
        table->GetComboRowSize(int(measure.itemData), kMeasurePresentation, *measure.bar, *measure.bold);
    measure.itemWidth = size.cx + 2;
    measure.itemHeight = measure.baseUnitHeight + 1;
    return 1;
}

int CAD_TableComboBox_OnCompareItem(const KtTableComboCompare& compare)
{
    KtTbl* table = CAD_TableComboTable(compare.controlId);
    const int first = int(compare.itemData1);
    const int second = int(compare.itemData2);
    if (auto* palette = dynamic_cast<KtTbl_PALETTE*>(table))
        return palette->CompareItem(first, second);
    if (auto* style = dynamic_cast<KtTbl_STYLE*>(table))
        return style->CompareItem(first, second);
    if (auto* hatch = dynamic_cast<KtTbl_HATCH*>(table))
        return hatch->CompareItem(first, second);
    if (auto* width = dynamic_cast<KtTbl_WIDTH*>(table))
        return width->CompareItem(first, second);
    return 0;
}

std::string CAD_ComboItemText(int controlId, bool hasStrings, const std::string& ownText, intptr_t itemData)
{
    if (hasStrings)
        return ownText;
    if (among(kCommandLists, controlId)) {
        KtAppCommands* commands = KtGetAppCommands();
        char text[kRowNameChars] = "";
        if (commands)
            commands->GetCommandString(int(itemData), kCommandTextTip, text, sizeof text, nullptr, 0);
        return text;
    }
    KtTbl* table = CAD_TableComboTable(controlId);
    if (!table)
        return {};
    char name[kRowNameChars] = "";
    table->GetRowName(int(itemData), name, sizeof name);
    return name;
}

int CAD_ComboTypeAheadIndex(const std::vector<std::string>& itemTexts, int current, const std::string& typed)
{
    const char32_t wanted = firstUpper(typed);
    const int count = int(itemTexts.size());
    if (!wanted || count == 0)
        return -1;
    const int start = current >= 0 && current < count ? current + 1 : 0;
    for (int k = 0; k < count; ++k) {
        const int index = (start + k) % count;
        if (firstUpper(itemTexts[size_t(index)]) == wanted)
            return index;
    }
    return -1;
}

bool CAD_ComboIsFillColor(int controlId)
{
    return among(kFillColorBoxes, controlId);
}

bool CAD_ComboPaletteOpens(int controlId, bool fullPaletteTicked)
{
    if (CAD_ComboIsFillColor(controlId) || controlId == kPenColorBoxAlways)
        return true;
    return controlId == kPenColorBox && fullPaletteTicked;
}

int32_t CAD_ComboPaletteStart(int controlId, bool hasSelection, intptr_t selectedData)
{
    if (!hasSelection)
        return kComboNoColor;
    const int data = int(selectedData);
    return CAD_ComboIsFillColor(controlId) ? KtTbl_PALETTE::PALtoCOLOR(data) : data;
}

bool CAD_ComboPalettePenMode(int controlId)
{
    return controlId == kPenColorBox || controlId == kPenColorBoxAlways;
}

int32_t CAD_ComboPaletteItemData(int controlId, int32_t answer)
{
    if (answer == kComboNoColor)
        return kComboNoColor;
    return CAD_ComboIsFillColor(controlId) ? KtTbl_COLOR::COLORtoPAL(answer) : answer;
}

int CAD_ComboFindItemData(const std::vector<intptr_t>& itemData, intptr_t data)
{
    const auto it = std::find(itemData.begin(), itemData.end(), data);
    return it == itemData.end() ? -1 : int(it - itemData.begin());
}

bool CAD_CreateSolidColorPalette(std::unique_ptr<KtLogPalette>* palette)
{
    KtTables* tables = KtTables::Active();
    KtTbl* solid = tables ? tables->GetTablePtr(kTblIdSolidColor, nullptr) : nullptr;
    if (!palette || !solid)
        return false;
    int first = 0;
    unsigned count = 0;
    solid->GetRange(&first, &count);
    auto made = std::unique_ptr<KtLogPalette>(new (std::nothrow) KtLogPalette);
    if (!made)
        return false;
    made->palVersion = 0x300;
    made->palPalEntry.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
        uint32_t rgb = 0; // 0x00BBGGRR
        // The table's own colours: without a drawing there is no palette to
        // match them to.
        solid->KtTbl::GetRowData(first + int(k), &rgb, sizeof rgb);
        KtTblPaletteEntry entry;
        entry.peRed = uint8_t(rgb & 0xFF);
        entry.peGreen = uint8_t((rgb >> 8) & 0xFF);
        entry.peBlue = uint8_t((rgb >> 16) & 0xFF);
        entry.peFlags = kPaletteNoCollapse;
        made->palPalEntry.push_back(entry);
    }
    *palette = std::move(made);
    return true;
}
