#pragma once
// The list-view grid: a C-callable kit that turns a report-style list window
// of a dialog into an editable table. Cells are edited in place by an edit
// field or a check box (child windows with id kGridEditorId) made over the
// cell; rows are drawn by CAD_GridDrawItem; the dialog's owner takes part
// through callbacks. The list window is the kit's own (CAD_GridCreateList):
// a header with column dividers over rows it paints itself. Beside the grid
// sit the "Sort Entries" dialog, the clipboard copy, the column sum and the
// "Report Print Options" dialog.
//
// A window is an opaque PfWindow*; in this folder it is the wxWindow it
// stands for. Rows and columns count from 0. Calls on a window that is not a
// grid do nothing and answer 0 (setters) or -1 (getters).
#include <cstdint>

#include "platform/PfGdiTypes.h"

class PfWindow;

// The control id of every in-place editor.
inline constexpr int kGridEditorId = 2446;

// Flags of CAD_GridAttach.
inline constexpr uint32_t kGridKeepEditor = 0x01;
inline constexpr uint32_t kGridNoHorzLines = 0x02;
inline constexpr uint32_t kGridNoVertLines = 0x04;
inline constexpr uint32_t kGridMultiSelectHighlight = 0x08;
inline constexpr uint32_t kGridSecondClickEdit = 0x10;
inline constexpr uint32_t kGridEnterCloses = 0x20;

// Column flags of CAD_GridInsertColumn.
inline constexpr uint32_t kGridColReadOnly = 0x01;
inline constexpr uint32_t kGridColNoTabStop = 0x02;

// The two column kinds that are not number type codes.
inline constexpr uint32_t kGridKindCheck = 0x80101;
inline constexpr uint32_t kGridKindText = 0x204;

// Styles of CAD_GridCreateList.
inline constexpr uint32_t kListSingleSelect = 0x01;
inline constexpr uint32_t kListShowSelAlways = 0x02;
inline constexpr uint32_t kListStaticEdge = 0x04;
inline constexpr uint32_t kListSortHeader = 0x08;

// A column as the list window inserts it: alignment (0 left, 1 right,
// 2 centre), width in pixels and title.
struct KtGridColumnDesc {
    int format = 0;
    int width = 0;
    const char* title = "";
};

// Sort types of a key.
inline constexpr int kGridSortAlpha = 0;
inline constexpr int kGridSortNumeric = 1;
inline constexpr int kGridSortLength = 2;
inline constexpr int kGridSortArea = 3;
inline constexpr int kGridSortAngle = 4;
inline constexpr int kGridSortBytes = 0x204;

struct KtGridSort {
    PfWindow* listView = nullptr;
    int primaryColumn = 0;
    bool primaryAscending = false;
    int primaryType = kGridSortAlpha;
    int secondaryColumn = -1;
    bool secondaryAscending = false;
    int secondaryType = kGridSortAlpha;
};

// What a row is drawn with: the list window hands a painter over its
// device; tests hand one that records.
class KtGridPainter {
public:
    virtual ~KtGridPainter() = default;
    // rect: right and bottom exclusive.
    virtual void FillRect(const tagRECT& rect, PfColorRef colour) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, PfColorRef colour) = 0;
    // One line, no prefix processing, an ellipsis at the end when it does not
    // fit; align 0 left, 1 right, 2 centre.
    virtual void Text(const tagRECT& rect, const char* text, PfColorRef colour, int align) = 0;
    // A framed check box in the square rect.
    virtual void CheckBox(const tagRECT& rect, bool ticked, bool inactive) = 0;
    // A check-box column's picture (an image handle of CAD_GridSetCheckImages)
    // over back.
    virtual void Image(const tagRECT& rect, const void* image, PfColorRef back) = 0;
    virtual void FocusRect(const tagRECT& rect) = 0;
    // Texts after this in the bold bar font (true) or the list's own.
    virtual void BoldText(bool /*bold*/) {}
};

// Item state bits of a draw request.
inline constexpr unsigned kGridItemSelected = 0x1;
inline constexpr unsigned kGridItemFocus = 0x10;

struct KtGridDrawItem {
    PfWindow* listView = nullptr;
    KtGridPainter* painter = nullptr;
    tagRECT rect{};   // the row, right and bottom exclusive
    int item = -1;    // the row
    unsigned state = 0;
};

struct KtGridMeasureItem {
    int controlId = 0;
    int itemHeight = 0;
};

struct KtGridData;

// Callbacks. Rows and columns are those of the cell concerned.
using KtGridReadOnlyFn = int (*)(PfWindow* list, int row, int column);
using KtGridChangeFn = int (*)(PfWindow* list, int row, int column, const char* text);
using KtGridActivateFn = void (*)(PfWindow* list, int row, int column);
using KtGridCellMoveFn = void (*)(PfWindow* list, int oldRow, int oldColumn, int newRow, int newColumn);
using KtGridValidateFn = int (*)(PfWindow* list, int row, int column, char* text, int size);
using KtGridPaintFn = int (*)(PfWindow* list, KtGridPainter* painter, const tagRECT* textRect, const char* text,
    KtGridData* grid, int row, int column, const KtGridDrawItem* item);
using KtGridCellFn = void (*)(PfWindow* list, int row, int column);
using KtGridEditorFn = int (*)(PfWindow* list, int row, int column, const tagRECT* cell);
using KtGridDeleteFn = void (*)(PfWindow* list);
using KtGridRightClickFn = void (*)(PfWindow* list, int isDoubleClick, int x, int y, unsigned keys);

// Codes of the list window's KtNmHdr, sent to the dialog after the grid
// handled a left click, a double click, a right click or a key (of the list
// or of its editor, or the editor's commit on losing the focus).
inline constexpr int kGridNotifyClick = -2;
inline constexpr int kGridNotifyDoubleClick = -3;
inline constexpr int kGridNotifyRightClick = -5;
inline constexpr int kGridNotifyKeyDown = -155;

// The kit's list window: a report-style list in parent with id, rectangle in
// the parent's client coordinates and kListXxx styles. Its notifications
// reach the dialog as KtDlgMsg::ControlNotify with a KtNmHdr.
PfWindow* CAD_GridCreateList(PfWindow* parent, int id, const tagRECT& rect, uint32_t styles);

bool CAD_GridAttach(PfWindow* list, uint32_t flags);
int CAD_GridInsertColumn(PfWindow* list, int index, const KtGridColumnDesc* column, uint32_t flags, uint32_t kind);
bool CAD_GridInsertItem(PfWindow* list, int row, const char* text);
bool CAD_GridSetCellText(PfWindow* list, int row, int column, const char* text);
bool CAD_GridSetCheckImages(PfWindow* list, int column, const void* ticked, const void* empty);
void CAD_GridEditCell(PfWindow* list, int row, int column);
bool CAD_GridSetCurrentCell(PfWindow* list, int row, int column, bool commitFirst);
int CAD_GridGetCurrentRow(PfWindow* list);
int CAD_GridGetCurrentColumn(PfWindow* list);
void CAD_GridMeasureItem(PfWindow* dialog, int controlId, KtGridMeasureItem* item);
void CAD_GridDrawItem(PfWindow* dialog, int controlId, const KtGridDrawItem* item);
bool CAD_GridSort(PfWindow* list, const KtGridSort* sort);
bool CAD_GridSortRecord(const KtGridSort* sort);
bool CAD_GridFitLastColumn(PfWindow* list);

bool CAD_GridSetEditCallback(PfWindow* list, KtGridReadOnlyFn fn);
bool CAD_GridSetChangeCallback(PfWindow* list, KtGridChangeFn fn);
bool CAD_GridSetActivateCallback(PfWindow* list, KtGridActivateFn fn);
bool CAD_GridSetCurrentCellCallback(PfWindow* list, KtGridCellMoveFn fn);
bool CAD_GridSetSelectionCallback(PfWindow* list, KtGridCellMoveFn fn);
bool CAD_GridSetValidateCallback(PfWindow* list, KtGridValidateFn fn);
bool CAD_GridSetPaintCallback(PfWindow* list, KtGridPaintFn fn);
bool CAD_GridSetDoubleClickCallback(PfWindow* list, KtGridCellFn fn);
bool CAD_GridSetEditorCallback(PfWindow* list, KtGridEditorFn fn);
bool CAD_GridSetDeleteCallback(PfWindow* list, KtGridDeleteFn fn);
bool CAD_GridSetRightClickCallback(PfWindow* list, KtGridRightClickFn fn);

// List operations (any list window of the kit).
int CAD_ListViewColumnCount(PfWindow* list);
bool CAD_ListViewGetColumnTitle(PfWindow* list, int column, char* buffer, int size);
int CAD_ListViewColumnTextWidth(PfWindow* list, int column);
void CAD_ListViewAutoSizeColumn(PfWindow* list, int column);
int CAD_ListViewColumnTextLength(PfWindow* list, int column);
void CAD_ListViewRedrawRow(PfWindow* list, int row, bool erase);
void CAD_ListViewSelectAll(PfWindow* list);
void CAD_ListViewClearSelection(PfWindow* list);
void CAD_ListViewSelectOnly(PfWindow* list, int row);
bool CAD_GetChildRect(PfWindow* window, tagRECT* rect);
// A cell's rectangle on the screen (right and bottom exclusive); false when
// the cell does not exist or the window is no list of the kit.
bool CAD_GridCellScreenRect(PfWindow* list, int row, int column, tagRECT* rect);
// Row count, a cell's text (empty when out of range) and a row's selected
// state, for owners and tests.
int CAD_ListViewRowCount(PfWindow* list);
bool CAD_ListViewGetCellText(PfWindow* list, int row, int column, char* buffer, int size);
bool CAD_ListViewIsSelected(PfWindow* list, int row);

// Clipboard formats of CAD_GridExport.
inline constexpr int kGridExportText = 1;
inline constexpr int kGridExportCsv = 256;

// Runs "Sort Entries" on the list's parent; 1 after OK (rows sorted, keys
// copied back into sort when given), else 0.
int CAD_GridSortDialog(PfWindow* list, KtGridSort* sort);
// Puts every row on the clipboard as tab-separated text (kGridExportText) or
// as comma-separated values ("text/csv", kGridExportCsv). kinds: one byte per
// column (3 length, 4 angle, 5 area: written as plain numbers), may be null.
void CAD_GridExport(PfWindow* list, const unsigned char* kinds, int format, bool emptyFirst, bool progress);
// Sums a column: valueType 1 into an int, 3 into a double (numberType
// parses); other value types leave result alone.
void CAD_GridColumnSum(PfWindow* list, int column, uint32_t numberType, int valueType, void* result);
// Runs "Report Print Options" on the list's parent; 1.
int CAD_GridPrint(PfWindow* list, const char* title, const char* userText);
