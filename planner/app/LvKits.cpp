/*
 * Works out the kit grid without touching a drawing: how the kit is turned, how many kits cover
 * the plants, what each cell is called and how the planting list reads. LvKitFit must run before
 * LvKitLayoutGrid, which divides by the cell size and cell counts it sets, and the lookups from
 * point to cell and kit need both. Cell indexes start at 0 in the top left, with rows growing
 * downward; kit numbers start at 1.
 */
#include "planner/app/LvKits.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::vector<LvKitType> LvKitTypes()
{
    return {
        {"Kit (10x5)", 120, 60, 6},
        {"Metric Kit (5x2)", 196.8503937007874, 78.74015748031496, 7.874015748031495},
    };
}

// Ties count as leftward for equal x and as downward for equal y, so two identical points give
// left-down.
int LvKitDragCode(const KtGePoint3d& p1, const KtGePoint3d& p2)
{
    if (p1.x < p2.x)
        return p1.y >= p2.y ? kLvKitDragRightDown : kLvKitDragRightUp;
    return p1.y < p2.y ? kLvKitDragLeftUp : kLvKitDragLeftDown;
}

// 0 is "A", 25 "Z", 26 "AA", 701 "ZZ" and 702 "AAA".
std::string LvKitLetters(int n)
{
    if (n < 0)
        return "?";
    if (n < 26)
        return std::string(1, char('A' + n));
    // Beyond two letters the first one runs past "Z"; labels go on in
    // three and more letters then, each one still unique.
    std::string head = n / 26 <= 26 ? std::string(1, char('A' + n / 26 - 1)) : LvKitLetters(n / 26 - 1);
    return head + char('A' + n % 26);
}

// Letters run along the type's width and numbers along its height, however the kit is turned. The
// 10x5 kit has 20 by 10 cells, so its top left cell is A1 for both rightward drags and T10 for
// both leftward ones.
std::string LvKitGrid::ColumnLabel(int i) const
{
    switch (code) {
    case kLvKitDragRightUp: return std::to_string(i + 1);
    case kLvKitDragLeftUp: return LvKitLetters(cellsX - i - 1);
    case kLvKitDragLeftDown: return std::to_string(cellsX - i);
    default: return LvKitLetters(i);
    }
}

std::string LvKitGrid::RowLabel(int j) const
{
    switch (code) {
    case kLvKitDragRightUp: return LvKitLetters(j);
    case kLvKitDragLeftUp: return std::to_string(cellsY - j);
    case kLvKitDragLeftDown: return LvKitLetters(cellsY - j - 1);
    default: return std::to_string(j + 1);
    }
}

// Puts the letter first in every case: in the two turned layouts the rows carry the letters.
std::string LvKitGrid::CellLabel(int i, int j) const
{
    if (code == kLvKitDragRightUp || code == kLvKitDragLeftDown)
        return RowLabel(j) + ColumnLabel(i);
    return ColumnLabel(i) + RowLabel(j);
}

// Treats the whole grid as one kit. Dragged right-down with 20 cells per kit, column 20 of the top
// row is "U1" here but "A1" within its kit.
std::string LvKitGrid::GridCellLabel(int s, int r) const
{
    LvKitGrid whole = *this;
    whole.cellsX = cols;
    whole.cellsY = rows;
    return whole.CellLabel(s, r);
}

void LvKitGrid::CellOf(const KtGePoint3d& p, int& s, int& r) const
{
    r = int(std::floor((top - p.y) / cell));
    s = int(std::floor((p.x - left) / cell));
    // A point on the grid's far edge lies in the last cell.
    r = std::max(0, std::min(r, rows - 1));
    s = std::max(0, std::min(s, cols - 1));
}

// With 2 kits across and 20 by 10 cells each, s = 25, r = 12 gives 1 * 2 + 1 + 1 = 4.
int LvKitGrid::KitNumber(int s, int r) const
{
    return (r / cellsY) * kitsX + s / cellsX + 1;
}

std::string LvKitGrid::KitText(int p) const
{
    return std::to_string(p + 1) + " of " + std::to_string(kits);
}

bool LvKitFit(const LvKitType& type, int code, LvKitGrid& grid)
{
    grid.code = code;
    grid.kitWidth = type.width;
    grid.kitHeight = type.height;
    grid.cell = type.cell;
    if (code == kLvKitDragRightUp || code == kLvKitDragLeftDown)
        std::swap(grid.kitWidth, grid.kitHeight);
    if (!(std::isfinite(grid.cell) && grid.cell > 0 && grid.kitWidth >= grid.cell && grid.kitHeight >= grid.cell))
        return false;
    // Truncates, so a remainder smaller than a cell adds no column or row.
    grid.cellsX = int(grid.kitWidth / grid.cell);
    grid.cellsY = int(grid.kitHeight / grid.cell);
    return grid.cellsX > 0 && grid.cellsY > 0;
}

bool LvKitLayoutGrid(const std::vector<KtGePoint3d>& points, LvKitGrid& grid, std::string* why)
{
    auto fail = [&](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    if (points.empty())
        return fail("There are no plants inside the rectangle.");
    if (grid.cellsX <= 0 || grid.cellsY <= 0)
        return fail("The kit has no cells.");
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const KtGePoint3d& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double h = grid.cell;
    // Half a cell of margin centres the leftmost and topmost plants in their cells. With cell 6
    // and plants from x = 0 to 120, left is -3 and cols is ceil(20.5) = 21, which takes two kits
    // of 20.
    grid.left = x0 - h / 2;
    grid.top = y1 + h / 2;
    const double cols = std::ceil((x1 - grid.left) / h);
    const double rows = std::ceil((grid.top - y0) / h);
    if (!std::isfinite(grid.left) || !std::isfinite(grid.top) || !std::isfinite(cols) || !std::isfinite(rows))
        return fail("The plants lie too far out for a kit grid.");
    const double kitsX = std::floor((cols - 1) / grid.cellsX) + 1;
    const double kitsY = std::floor((rows - 1) / grid.cellsY) + 1;
    // Checked while still double, because converting a value too large for int is undefined.
    if (kitsX * grid.cellsX > kLvKitMaxCells || kitsY * grid.cellsY > kLvKitMaxCells || kitsX * kitsY > kLvKitMaxKits)
        return fail("The plants lie too far apart for one kit grid.");
    grid.kitsX = int(kitsX);
    grid.kitsY = int(kitsY);
    grid.kits = grid.kitsX * grid.kitsY;
    grid.cols = grid.kitsX * grid.cellsX;
    grid.rows = grid.kitsY * grid.cellsY;
    return true;
}

namespace {

// A tab or line break inside a name would split the row when pasted.
std::string OneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

} // namespace

std::string LvKitListText(const std::vector<LvKitLine>& lines)
{
    std::string text;
    for (const LvKitLine& l : lines)
        text += OneLine(l.cell) + "\t" + OneLine(l.name) + "\t" + OneLine(l.size) + "\r\n";
    return text;
}

// Quotes are doubled, and a leading =, +, - or @ gets an apostrophe so that a spreadsheet reads
// text instead of a formula: =A1 becomes "'=A1".
std::string LvCsvField(const std::string& text)
{
    std::string out = "\"";
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        out += '\'';
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string LvKitListCsv(const std::vector<LvKitLine>& lines)
{
    std::string text;
    for (const LvKitLine& l : lines)
        text += LvCsvField(l.cell) + "," + LvCsvField(l.name) + "," + LvCsvField(l.size) + "\n";
    return text;
}
