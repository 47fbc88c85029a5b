#pragma once
// Garden kits: a planted area turned into ready-to-plant kits. A grid of
// square cells is laid over the plants of a dragged rectangle and divided
// into kits of a fixed number of cells; rows, columns and kits are labelled
// by the direction of the drag, each plant's cell and kit are written into
// its planner fields, a planting list goes to the clipboard as text and CSV
// and a kit table is drawn. The grid, its labels and the lists are worked
// out here over plain values; the drawing half (LvKitLayout.cpp) makes the
// entities as one undo step of the garden-rectangle command (1833).
#include <string>
#include <vector>

#include "geometry/primitives/KtGePoint.h"

class LvPlannerDwg;

// A row of drawing table 130 "Garden Kit": its name and the kit's width,
// height and cell in inches.
struct LvKitType {
    std::string name;
    double width = 0;
    double height = 0;
    double cell = 0;
};
// The rows of table 130.
std::vector<LvKitType> LvKitTypes();

// The drag codes, from the drag's first corner p1 and second corner p2.
enum : int {
    kLvKitDragLeftUp = 4,    // p1.x >= p2.x, p1.y < p2.y
    kLvKitDragRightUp = 5,   // p1.x < p2.x, p1.y < p2.y
    kLvKitDragLeftDown = 6,  // p1.x >= p2.x, p1.y >= p2.y
    kLvKitDragRightDown = 7, // p1.x < p2.x, p1.y >= p2.y
};
int LvKitDragCode(const KtGePoint3d& p1, const KtGePoint3d& p2);

// The letters of column or row n: "A" + n below 26, else the (n / 26)-th
// letter followed by "A" + n mod 26 (AA for 26, BA for 52).
std::string LvKitLetters(int n);

// The most cells across or down and the most kits one layout makes; a
// grid beyond them is refused before anything is made.
inline constexpr int kLvKitMaxCells = 10000;
inline constexpr int kLvKitMaxKits = 10000;
// The distance of the labels from the grid and the inset of the kit
// numbers, in inches.
inline constexpr double kLvKitLabelOffset = 1.0;

struct LvKitGrid {
    int code = kLvKitDragRightDown;
    double kitWidth = 0, kitHeight = 0, cell = 0; // swapped for codes 5 and 6
    int cellsX = 0, cellsY = 0;                   // cells per kit
    double left = 0, top = 0;
    int cols = 0, rows = 0; // cells of the whole grid, whole kits
    int kitsX = 0, kitsY = 0, kits = 0;

    // The labels of in-kit column i (0 left) and row j (0 top).
    std::string ColumnLabel(int i) const;
    std::string RowLabel(int j) const;
    // The label of the cell in in-kit column i and row j.
    std::string CellLabel(int i, int j) const;
    // The label of whole-grid cell (s, r): the drag code's rule counted over
    // the whole grid's columns and rows, so that every cell of every kit
    // has its own label.
    std::string GridCellLabel(int s, int r) const;
    // The cell of a point: column s, row r (floor of the distance from the
    // left and the top in cells).
    void CellOf(const KtGePoint3d& p, int& s, int& r) const;
    // The kit (from 1) of whole-grid cell (s, r).
    int KitNumber(int s, int r) const;
    // The text of kit p (0-based): "p+1 of kits".
    std::string KitText(int p) const;
};

// The kit type sized for a drag code: width and height swapped for codes 5
// and 6, cells per kit truncated. False for a type without a usable cell.
bool LvKitFit(const LvKitType& type, int code, LvKitGrid& grid);
// The grid over the plants' insertion points, in whole kits; false (with
// the reason) for no points, a cell or extent that is not finite, or more
// cells or kits than one layout makes.
bool LvKitLayoutGrid(const std::vector<KtGePoint3d>& points, LvKitGrid& grid, std::string* why);

// One line of the planting list.
struct LvKitLine {
    std::string cell;
    std::string name;
    std::string size;
};
// The text form: cell, name and size joined by tabs, "\r\n" after each;
// tabs and line breaks inside a field become blanks so that every plant
// keeps one line of three fields.
std::string LvKitListText(const std::vector<LvKitLine>& lines);
// The CSV form: every field in double quotes with quotes doubled, a field
// beginning with "=", "+", "-" or "@" led by an apostrophe inside its
// quotes so that a spreadsheet takes it as text, "\n" after each line.
std::string LvKitListCsv(const std::vector<LvKitLine>& lines);
std::string LvCsvField(const std::string& text);
