#pragma once
// The combo boxes of dialogs whose items are rows of a drawing table: the
// handlers that draw, measure and sort their items for the dialog, knowing
// the table from the control id; the type-ahead that selects an item by its
// first character; the decision of the colour boxes to open the palette
// colour picker in place of their list; and the logical palette of the
// application's solid-colour table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTblDrawItem.h"

class KtTbl;
class KtTblTextMeasure;
struct KtLogPalette;

// The item data of a combo box without selection, and the picker's answer
// when the user cancelled.
inline constexpr int32_t kComboNoColor = int32_t(0x80000000u);

// The table id of a control's rows, -1 for a control that shows no table.
int CAD_TableComboTableId(int controlId);
// The flags value a control's rows are drawn with: 4 for the layer table,
// else 8.
unsigned CAD_TableComboDrawFlags(int tableId);
// The table of a control in the active drawing; none without one.
KtTbl* CAD_TableComboTable(int controlId);

// What a dialog hands on for one item: its control, the item's data (a row
// of the table) and, to measure, the bar fonts and the dialog's base unit
// height.
struct KtTableComboMeasure {
    int controlId = 0;
    intptr_t itemData = 0;
    KtTblTextMeasure* bar = nullptr;
    KtTblTextMeasure* bold = nullptr;
    int baseUnitHeight = 0;
    int itemWidth = 0;  // answer
    int itemHeight = 0; // answer
};
struct KtTableComboCompare {
    int controlId = 0;
    intptr_t itemData1 = 0;
    intptr_t itemData2 = 0;
};

// Draws the item through its table (presentation 0, the table's flags, no
// current colour); 0 when the control has no table.
int CAD_TableComboBox_OnDrawItem(int controlId, KtTblDrawItem& item);
// The item's size: the table's row size (presentation 4) two pixels wider,
// and the base unit height plus one; 0 without a table.
int CAD_TableComboBox_OnMeasureItem(KtTableComboMeasure& measure);
// The order of two items as their table sorts them; 0 without a table or
// for a table without an order of its own.
int CAD_TableComboBox_OnCompareItem(const KtTableComboCompare& compare);

// ---- Type-ahead ---------------------------------------------------------

// The text type-ahead matches an item by: the item's own string when the
// box keeps strings; for the command lists the command's tip text; else the
// name of the table row held as the item's data.
std::string CAD_ComboItemText(int controlId, bool hasStrings, const std::string& ownText, intptr_t itemData);
// The item that a typed character selects: the first, from the item after
// current and wrapping round, whose first character matches the typed one
// regardless of case; -1 when none does (typed holds one UTF-8 character).
int CAD_ComboTypeAheadIndex(const std::vector<std::string>& itemTexts, int current, const std::string& typed);

// ---- The palette colour picker of the colour boxes ------------------------

// The fill-colour boxes, whose items hold palette rows.
bool CAD_ComboIsFillColor(int controlId);
// Whether a press on the box opens the picker: the fill-colour boxes and
// 3443 always, the pen-colour box 2682 only while "Show full palette" is
// ticked.
bool CAD_ComboPaletteOpens(int controlId, bool fullPaletteTicked);
// The colour-table index the picker starts on for the selected item's data
// (kComboNoColor without a selection).
int32_t CAD_ComboPaletteStart(int controlId, bool hasSelection, intptr_t selectedData);
// Whether the picker runs in pen mode (the pen-colour boxes).
bool CAD_ComboPalettePenMode(int controlId);
// The item data that the picker's answer selects; kComboNoColor keeps the
// selection as it was.
int32_t CAD_ComboPaletteItemData(int controlId, int32_t answer);
// The index of the item whose data is data, -1 for none.
int CAD_ComboFindItemData(const std::vector<intptr_t>& itemData, intptr_t data);

// ---- The procedures a combo box is subclassed with ---------------------

// What the procedures see of the combo box they serve.
class KtComboBoxSite {
public:
    virtual ~KtComboBoxSite() = default;
    virtual int ControlId() const = 0;
    // Whether the box keeps its items' strings (else they are table rows).
    virtual bool HasStrings() const = 0;
    virtual int Count() const = 0;
    // -1 for none.
    virtual int Selection() const = 0;
    virtual std::string ItemString(int index) const = 0;
    virtual intptr_t ItemData(int index) const = 0;
    // Selects index, at once or by a message the box reads later.
    virtual void Select(int index, bool posted) = 0;
    // The parent is told that the selection changed (the command of the
    // control id with code 1), at once or posted.
    virtual void NotifyParent(bool posted) = 0;
    // Whether the parent's "Show full palette" box is ticked.
    virtual bool FullPaletteTicked() const = 0;
    virtual void TakeFocus() = 0;
    // The palette colour picker over the box's screen rectangle: the
    // colour-table index chosen, kComboNoColor when cancelled.
    virtual int32_t PickColor(int32_t start, bool penMode) = 0;
};

enum class KtComboProc { TypeAhead, Palette };
enum class KtComboEvent { Char, LeftDown, LeftDoubleClick, AltDown };

// An event reaching a subclassed box: typed holds the character of a Char.
// 1 when the procedure took it (the box never sees it), 0 when the box
// handles it as usual.
int KtComboProcEvent(KtComboProc proc, KtComboBoxSite& box, KtComboEvent event, const std::string& typed = {});

class wxWindow;
// Subclass a combo box of a dialog (a wxOwnerDrawnComboBox or another
// item control) with type-ahead, or with type-ahead and the palette colour
// picker: an event handler pushed on the box that takes itself off when the
// box goes. False for a window that is no item control.
bool CAD_ComboTypeAheadProc(wxWindow* combo);
bool CAD_ComboPaletteProc(wxWindow* combo);

// A read-only combo box of a dialog whose items are rows of its control's
// table: drawn and measured through the handlers above, its items ordered
// by the table's order when sorted.
wxWindow* KtTableComboCreate(wxWindow* parent, int controlId, bool sorted = false);
// Fills an item control (a table combo box, a list box, a choice) with the
// rows first to first + count - 1 of table tableId through the table's list
// filling, current selected; keep adds them after the items there are. The
// items added.
int KtTableComboFill(wxWindow* box, int tableId, int first, unsigned count, int current, bool keep = false);

// ---- The solid-colour palette ------------------------------------------

// A logical palette (version 0x300) of the application's solid-colour
// table: one entry per row, in row order, with its red, green and blue and
// the no-collapse flag. False, palette untouched, without the table.
bool CAD_CreateSolidColorPalette(std::unique_ptr<KtLogPalette>* palette);
// The entry flag that keeps a colour from being matched to another.
inline constexpr uint8_t kPaletteNoCollapse = 0x04;
