// The grid of a 20,000-row table of six columns (names, lengths, areas,
// integers): its sort by the length column against std::stable_sort over the
// lengths parsed once, and its comma-separated copy against a plain writer of
// the same quoting. Before timing, the sorted grid must hold its rows in the
// stable sort's order and the copy must equal the plain writer's text. The
// sort is to take at most three times the stable sort, the copy at most one
// and a half times the plain writer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchAppContext.h"
#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridList.h"
#include "core/dialogs/KtGridRules.h"
#include "core/dialogs/tests/KtGridNoView.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtDwgUnits.h"

namespace {

constexpr int kRows = 20000;
constexpr int kLengthColumn = 1;

// The table's cells, made the same for every run.
std::vector<std::vector<std::string>> MakeCells()
{
    std::vector<std::vector<std::string>> rows;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    const char* names[] = {"Oak", "Birch \"silver\"", "=Maple", "-Yew", "Hazel, red", "@Elm", "Lime"};
    for (int r = 0; r < kRows; ++r) {
        std::vector<std::string> cells;
        cells.push_back(std::string(names[next() % 7]) + " " + std::to_string(r));
        // Lengths repeat, so that equal keys show the sort's stability.
        cells.push_back(std::to_string(next() % 5000) + "." + std::to_string(next() % 10));
        cells.push_back(std::to_string(next() % 900) + ".25");
        cells.push_back(std::to_string(int(next()) - 30000));
        cells.push_back(r % 11 ? "note " + std::to_string(next()) : std::string());
        cells.push_back(std::to_string(next() % 120));
        rows.push_back(std::move(cells));
    }
    return rows;
}

struct Grid {
    KtGridNoView view{20, 7, 600};
    KtGridList list{view};
    Grid()
    {
        KtGridRegister(view.Window(), &list);
        const char* titles[] = {"Name", "Length", "Area", "Count", "Note", "Width"};
        for (int c = 0; c < 6; ++c) {
            const KtGridColumnDesc d{0, 80, titles[c]};
            list.InsertColumn(c, d);
        }
    }
    ~Grid() { KtGridUnregister(view.Window()); }
    void Fill(const std::vector<std::vector<std::string>>& cells)
    {
        list.DeleteAllRows();
        for (int r = 0; r < int(cells.size()); ++r) {
            list.InsertRow(r, cells[size_t(r)][0]);
            for (int c = 1; c < 6; ++c)
                list.SetCell(r, c, cells[size_t(r)][size_t(c)]);
        }
    }
};

const std::vector<std::vector<std::string>>& Cells()
{
    static const auto cells = MakeCells();
    return cells;
}

KtGridSort LengthSort(PfWindow* w)
{
    return KtGridSort{w, kLengthColumn, true, kGridSortLength, -1, true, kGridSortAlpha};
}

// The peer: each length parsed once, then the row numbers stable-sorted by
// them.
std::vector<int> StableOrder(const std::vector<std::vector<std::string>>& cells)
{
    std::vector<double> values(cells.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        double v = 0;
        if (!CAD_ParNumber(kTypeLength, 0, 0, cells[r][kLengthColumn].c_str(), &v))
            v = 0;
        values[r] = v;
    }
    std::vector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[size_t(a)] < values[size_t(b)]; });
    return order;
}

// The peer writer: every cell in double quotes, quotes doubled, an apostrophe
// before a leading "=", "+", "-" or "@", commas between and a line feed after
// each row.
std::string PlainCsv(const std::vector<std::vector<std::string>>& cells)
{
    std::string out;
    for (const auto& row : cells) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            out += '"';
            const std::string& s = row[c];
            if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@'))
                out += '\'';
            for (const char ch : s) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

std::string GridCsv(const KtGridList& list)
{
    KtGridExportOptions options;
    options.format = kGridExportCsv;
    return KtGridExportText(list, options);
}

bool SortAgrees()
{
    Grid g;
    g.Fill(Cells());
    const KtGridSort sort = LengthSort(g.view.Window());
    if (!CAD_GridSort(g.view.Window(), &sort))
        return false;
    const std::vector<int> order = StableOrder(Cells());
    for (int r = 0; r < kRows; ++r)
        if (g.list.Cell(r, 0) != Cells()[size_t(order[size_t(r)])][0])
            return false;
    std::printf("%d rows: the grid's length sort gives the stable sort's order\n", kRows);
    return true;
}

bool CsvAgrees()
{
    Grid g;
    g.Fill(Cells());
    if (GridCsv(g.list) != PlainCsv(Cells()))
        return false;
    std::printf("%d rows: the grid's CSV equals the plain writer's\n", kRows);
    return true;
}

void Ratios()
{
    Grid g;
    double ours = 0, peer = 0;
    // The rows are put back before each sort, untimed, in both variants.
    ours = bench::medianMs([&] { g.Fill(Cells()); },
        [&] {
            const KtGridSort sort = LengthSort(g.view.Window());
            CAD_GridSort(g.view.Window(), &sort);
        });
    peer = bench::medianMs([&] { benchmark::DoNotOptimize(StableOrder(Cells())); });
    bench::reportRatio("grid sort by length, 20,000 rows", ours, "std::stable_sort, parsed once", peer, 3.0);
    g.Fill(Cells());
    bench::alternateMs([&] { benchmark::DoNotOptimize(GridCsv(g.list)); },
        [&] { benchmark::DoNotOptimize(PlainCsv(Cells())); }, ours, peer);
    bench::reportRatio("grid CSV copy, 20,000 rows", ours, "plain CSV writer", peer, 1.5);
}

void BM_GridSortByLength(benchmark::State& state)
{
    Grid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.Fill(Cells());
        state.ResumeTiming();
        const KtGridSort sort = LengthSort(g.view.Window());
        CAD_GridSort(g.view.Window(), &sort);
    }
}
BENCHMARK(BM_GridSortByLength)->Unit(benchmark::kMillisecond);

void BM_GridCsv(benchmark::State& state)
{
    Grid g;
    g.Fill(Cells());
    for (auto _ : state)
        benchmark::DoNotOptimize(GridCsv(g.list));
}
BENCHMARK(BM_GridCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::BenchSession session("kt2gridbench", "Verdigo", "Software\\Halvern\\VerdigoBench\\18.0");
    if (!session.Ready())
        return 1;
    static KtDwgUnitValues units;
    KtSetCurrentDrawingUnits(&units);
    return bench::checkedRun(argc, argv,
        {{SortAgrees, "the grid's sort and the stable sort disagree"},
            {CsvAgrees, "the grid's CSV and the plain writer's disagree"}},
        Ratios);
}
