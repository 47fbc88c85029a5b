// The grid's cell texts, cell checks and sort comparison under any bytes: a
// cell text is one line of valid UTF-8 within the cell size and stays as it
// is when made again; a checked text that passes is a cell text and passes
// again unchanged; cells compare as an order (each equal to itself, swapping
// turns the sign), and a sort gives every row once, in an order the
// pairwise comparison agrees with.
#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridRules.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "fuzz/support/FuzzKtApp.h"

namespace {

constexpr uint32_t kKinds[] = {kGridKindText, kGridKindCheck, 0, 0x00000101, 0x00010101, 0x00000102,
    kTypeNumber, kTypeLength, kTypeAngle, kTypeArea, kTypePercent};
constexpr int kSortTypes[] = {kGridSortAlpha, kGridSortNumeric, kGridSortLength, kGridSortArea, kGridSortAngle,
    kGridSortBytes};

void Install()
{
    FuzzInstallKtApp();
    static KtDwgUnitValues dwg;
    static const bool once = (KtSetCurrentDrawingUnits(&dwg), true);
    (void)once;
}

bool ValidCell(const std::string& s)
{
    return s.size() <= kGridCellMax && s.find_first_of("\r\n") == std::string::npos && KtGridCellText(s) == s;
}

class CellRows : public KtGridTable {
public:
    std::vector<std::vector<std::string>> cells;
    int Rows() const override { return int(cells.size()); }
    int Columns() const override { return 2; }
    std::string_view Cell(int r, int c) const override { return cells[size_t(r)][size_t(c)]; }
    std::string_view Title(int) const override { return "T"; }
};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Byte 0: the column kind; byte 1: the two sort types and key directions;
    // then cells separated by line feeds (pairs make the sorted rows).
    std::vector<std::string> seeds;
    const char* texts[] = {"12\n9\n10\n\n-0\nnan", "1e309\n2147483648\n-2147483649\n4294967296",
        "Oak\noak\nOAK\n\xFF\xFE\n\xC3\xA9t\xC3\xA9", "5' 6-1/2\"\n3.5m\n45\xC2\xB0\n2 sq ft\n=1+2",
        "a\r\nb\rc\n\n\n", "\"q\"\n=SUM(A1)\n+1\n@x"};
    for (char kind = 0; kind < char(std::size(kKinds)); ++kind)
        for (const char* t : texts)
            seeds.push_back(std::string(1, kind) + std::string(1, char(kind * 37)) + t);
    seeds.push_back(std::string("\x07\x11") + std::string(10000, '9'));
    seeds.push_back(std::string("\x00\x00", 2) + std::string(600, '\n'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Install();
    const uint32_t kind = kKinds[data[0] % std::size(kKinds)];
    const uint8_t sortByte = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string cell = KtGridCellText(text);
    if (!ValidCell(cell))
        std::abort();
    std::string checked = text.substr(0, 4096);
    const KtGridCheck check = KtGridCheckCellText(kind, checked);
    if (check.ok) {
        if (!ValidCell(checked))
            std::abort();
        std::string again = checked;
        const KtGridCheck second = KtGridCheckCellText(kind, again);
        if (!second.ok || (!KtGridKindIsNumber(kind) && again != checked))
            std::abort();
    } else if (check.messageId == 0) {
        std::abort();
    }

    // The lines as cells of rows of two columns, sorted.
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= text.size() && lines.size() < 64) {
        const size_t end = std::min(text.find('\n', from), text.size());
        lines.push_back(KtGridCellText(text.substr(from, end - from)));
        from = end + 1;
    }
    CellRows rows;
    for (size_t i = 0; i < lines.size(); ++i)
        rows.cells.push_back({lines[i], lines[(i * 7 + 3) % lines.size()]});
    KtGridSort sort;
    sort.primaryColumn = 0;
    sort.primaryType = kSortTypes[(sortByte & 0x7) % std::size(kSortTypes)];
    sort.primaryAscending = (sortByte & 0x8) != 0;
    sort.secondaryColumn = (sortByte & 0x40) ? 1 : ((sortByte & 0x80) ? 99 : -1);
    sort.secondaryType = kSortTypes[((sortByte >> 4) & 0x3) % std::size(kSortTypes)];
    sort.secondaryAscending = (sortByte & 0x20) != 0;
    for (int a = 0; a < rows.Rows(); ++a) {
        if (KtGridCompareRows(rows, a, a, sort) != 0)
            std::abort();
        const int b = (a + 1) % rows.Rows();
        const int ab = KtGridCompareRows(rows, a, b, sort);
        const int ba = KtGridCompareRows(rows, b, a, sort);
        if ((ab > 0) != (ba < 0) || (ab == 0) != (ba == 0))
            std::abort();
    }
    std::vector<int> order = KtGridSortOrder(rows, sort);
    std::vector<int> seen = order;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != int(i))
            std::abort();
    for (size_t i = 1; i < order.size(); ++i)
        if (KtGridCompareRows(rows, order[i - 1], order[i], sort) > 0)
            std::abort();
    return 0;
}
