// The built proposal program's price list of all objects as a person uses
// it, on private folders with a catalogue of fixture plants, on SQLite files
// and on the tests' PostgreSQL server: Tools > Price List > All Objects opens
// "Object Prices"; a click on the eighth plant of the list shows its price
// rows, a double click on the List cell of its first row, 12.3456 typed and
// Enter store 12.35 and its net price in that Prices row; "abc" typed there
// changes nothing and opens no box; Escape closes the window and the program
// ends cleanly.
//
// Nothing of the program is reached from here but its windows: the list's
// lines are found in the window's picture by their text, the grid's first
// row by the colour of the current row, its columns by the lines between
// the cells of the row below it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "tests/support/halvern/ProposalProgramTest.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;

// Cell backgrounds of the price grid (0x00BBGGRR): the current row and the
// odd rows.
constexpr PfRgba kCurrentRow{0xFF, 0xFF, 0xC8, 255};
constexpr PfRgba kOddRow{0xD2, 0xF1, 0xC9, 255};
constexpr int kFixturePlants = 40;
// The list is sorted by name: its eighth plant is the fixture's plant 7.
constexpr int kPlantLine = 8; // line 0 is the list's header

bool Same(const PfRgba& a, const PfRgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool Dark(const PfRgba& p) { return p.r + p.g + p.b < 3 * 110; }

struct Span {
    int first = 0, last = 0;
    int Centre() const { return (first + last) / 2; }
};

// The lines of text in the window's top half, between x0 and x1, top first.
std::vector<Span> TextLines(const PfImage& shot, int x0, int x1)
{
    std::vector<Span> lines;
    for (int y = 0; y < shot.Height() / 2; ++y) {
        bool dark = false;
        for (int x = x0; x < x1 && x < shot.Width() && !dark; ++x)
            dark = Dark(shot.Pixel(x, y));
        if (!dark)
            continue;
        if (!lines.empty() && y - lines.back().last <= 2)
            lines.back().last = y;
        else
            lines.push_back({y, y});
    }
    return lines;
}

// The band of rows whose pixels are of that colour over at least 200 pixels
// in the window's bottom half, with its horizontal extent.
struct Band {
    Span rows, columns;
};
std::optional<Band> BandOf(const PfImage& shot, const PfRgba& colour)
{
    std::optional<Band> band;
    for (int y = shot.Height() / 2; y < shot.Height(); ++y) {
        int count = 0, left = -1, right = -1;
        for (int x = 0; x < shot.Width(); ++x)
            if (Same(shot.Pixel(x, y), colour)) {
                ++count;
                if (left < 0)
                    left = x;
                right = x;
            }
        if (count < 200)
            continue;
        if (!band) {
            band = Band{{y, y}, {left, right}};
        } else if (y - band->rows.last <= 2) {
            band->rows.last = y;
        } else {
            break;
        }
    }
    return band;
}

// The columns of a band that are one line from top to bottom: the lines
// between its cells, left first.
std::vector<int> CellLines(const PfImage& shot, const Band& band, const PfRgba& colour)
{
    std::vector<int> lines;
    for (int x = band.columns.first + 1; x < band.columns.last; ++x) {
        // A text pixel differs from the background too; only a line runs
        // the whole height of the row in one colour.
        const PfRgba top = shot.Pixel(x, band.rows.first + 1);
        bool line = !Same(top, colour);
        for (int y = band.rows.first + 1; line && y < band.rows.last; ++y)
            line = Same(shot.Pixel(x, y), top);
        if (line && (lines.empty() || x - lines.back() > 2))
            lines.push_back(x);
    }
    return lines;
}

class PriceListProgram : public ProposalProgramTest {
protected:
    // Waits until the cell between the lines x0 and x1 of row shows its
    // editor (open), a field framed in the selection's blue with the stored
    // price selected, or shows none (not open).
    bool WaitForCellEditor(PfXWindow prices, const Band& row, int x0, int x1, bool open)
    {
        return input.WaitFor(
            [&] {
                input.ExposeAll(prices);
                input.Sync(prices);
                const PfImage shot = input.Capture(prices);
                int blue = 0;
                for (int y = std::max(0, row.rows.first - 2); y <= row.rows.last + 2 && y < shot.Height(); ++y)
                    for (int x = std::max(0, x0 - 1); x <= x1 + 1 && x < shot.Width(); ++x) {
                        const PfRgba p = shot.Pixel(x, y);
                        blue += p.b > 200 && p.r < 90 && p.g > 100 && p.g < 160;
                    }
                return open ? blue >= 40 : blue == 0;
            },
            20000);
    }

    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        PrepareProgramUser();
        if (HasFatalFailure())
            return;
        CSqlConnection object = Open(eDatabase::Object);
        plant = BuildFixtureCatalogue(object, kFixturePlants).firstObjectID + kPlantLine - 1;
        CSqlCommand discount("update Prices set Discount = 10 where ObjectID = @ObjectID", object);
        discount.AddParameter("@ObjectID", plant);
        discount.ExecuteNonQuery();
    }
    struct Stored {
        int priceID = 0;
        double list = 0, net = 0;
    };
    // The plant's Prices rows in the grid's order (by SKU).
    std::vector<Stored> Rows() const
    {
        std::vector<Stored> rows;
        CSqlConnection object = Open(eDatabase::Object);
        CSqlCommand cmd("select PriceID, ListPrice, NetPrice from Prices where ObjectID = @ObjectID order by SKU",
                        object);
        cmd.AddParameter("@ObjectID", plant);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            rows.push_back({r.GetInt32(0), r.GetDouble(1), r.GetDouble(2)});
        return rows;
    }
    std::string Shot(const char* what) const
    {
        return std::string("price-list-program-") + what + (IsServer() ? "-postgresql" : "-sqlite") + ".png";
    }
    int plant = 0;
};

TEST_P(PriceListProgram, ATypedListPriceIsStoredAtTwoDecimalsWithItsNetPrice)
{
    const std::vector<Stored> before = Rows();
    ASSERT_GE(before.size(), 2u) << "the fixture plant has two sizes";
    ASSERT_NE(before[0].list, 12.35);

    Start();
    ASSERT_TRUE(input.Focus(main));
    ASSERT_TRUE(input.Sync(main));
    // Tools > Price List > All Objects, by their mnemonics.
    ASSERT_TRUE(input.Key("Alt+T"));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("r"));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("a"));
    const PfXWindow prices = input.WaitForWindow("Object Prices", 20000);
    ASSERT_NE(prices, 0u) << "Tools > Price List > All Objects opened no price list";
    ASSERT_TRUE(input.Focus(prices));

    // The list's header and its plants, one line each.
    std::vector<Span> lines;
    ASSERT_TRUE(input.WaitFor(
        [&] {
            input.Sync(prices);
            lines = TextLines(input.Capture(prices), 10, 90);
            return lines.size() > static_cast<size_t>(kPlantLine);
        },
        15000))
        << "the object list shows " << lines.size() << " lines";
    ASSERT_TRUE(input.Click(prices, 40, lines[kPlantLine].Centre()));

    // Its rows show: the first as the current row, the second below it.
    std::optional<Band> first, second;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor(
        [&] {
            input.ExposeAll(prices);
            input.Sync(prices);
            shot = input.Capture(prices);
            first = BandOf(shot, kCurrentRow);
            second = BandOf(shot, kOddRow);
            return first && second;
        },
        10000))
        << "a click on the plant showed no price rows";
    input.KeepScreenshot(prices, Shot("plant-chosen"));
    EXPECT_LT(first->rows.last, second->rows.first) << "the current row is the first";
    // The lines after the SKU, the Size and the List cells.
    const std::vector<int> cells = CellLines(shot, *second, kOddRow);
    ASSERT_GE(cells.size(), 3u) << "the row shows no cells";

    ASSERT_TRUE(input.DoubleClick(prices, (cells[1] + cells[2]) / 2, first->rows.Centre()));
    ASSERT_TRUE(input.Sync(prices));
    ASSERT_TRUE(WaitForCellEditor(prices, *first, cells[1], cells[2], true)) << "a double click opened no editor";
    input.KeepScreenshot(prices, Shot("editing"));
    ASSERT_TRUE(input.Type("12.3456"));
    ASSERT_TRUE(input.Key("Return"));

    std::vector<Stored> after;
    EXPECT_TRUE(input.WaitFor(
        [&] {
            after = Rows();
            return after.size() == before.size() && after[0].list == 12.35;
        },
        10000))
        << "the first row's list price was not stored at two decimals";
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].priceID, before[0].priceID);
    EXPECT_DOUBLE_EQ(after[0].list, 12.35);
    // 12.35 less 10 % is 11.115: 11.12 at two decimals, a half going up.
    EXPECT_DOUBLE_EQ(after[0].net, 11.12);
    for (size_t i = 1; i < after.size(); ++i) {
        EXPECT_DOUBLE_EQ(after[i].list, before[i].list) << "row " << i << " changed";
        EXPECT_DOUBLE_EQ(after[i].net, before[i].net) << "row " << i << " changed";
    }
    input.ExposeAll(prices);
    input.Sync(prices);
    input.Sync(prices);
    input.KeepScreenshot(prices, Shot("stored"));

    // A text that is no number, typed into the same cell, changes nothing
    // and opens no box: the cell goes back to what is stored.
    const size_t windows = input.TopLevels().size();
    ASSERT_TRUE(input.DoubleClick(prices, (cells[1] + cells[2]) / 2, first->rows.Centre()));
    ASSERT_TRUE(input.Sync(prices));
    ASSERT_TRUE(WaitForCellEditor(prices, *first, cells[1], cells[2], true)) << "a double click opened no editor";
    ASSERT_TRUE(input.Type("abc"));
    ASSERT_TRUE(input.Key("Return"));
    ASSERT_TRUE(input.Sync(prices));
    // The entry is done with once the cell shows what is stored again.
    EXPECT_TRUE(WaitForCellEditor(prices, *first, cells[1], cells[2], false)) << "Return left the cell's editor open";
    ASSERT_TRUE(input.Sync(prices));
    EXPECT_EQ(input.TopLevels().size(), windows) << "a window opened over the price list";
    const std::vector<Stored> unchanged = Rows();
    ASSERT_EQ(unchanged.size(), after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_DOUBLE_EQ(unchanged[i].list, after[i].list) << "row " << i;
        EXPECT_DOUBLE_EQ(unchanged[i].net, after[i].net) << "row " << i;
    }
    input.ExposeAll(prices);
    input.Sync(prices);
    input.KeepScreenshot(prices, Shot("not-a-number"));

    ASSERT_TRUE(input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone("Object Prices", 10000)) << "Escape did not close the price list";
    EXPECT_EQ(End(), 0);
}

// Tools > Price List > By Project opens the by-project window on no
// project: its object list is empty until a project is picked.
TEST_P(PriceListProgram, ByProjectOpensOnNoProject)
{
    Start();
    ASSERT_TRUE(input.Focus(main));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("Alt+T"));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("r"));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("p"));
    const PfXWindow prices = input.WaitForWindow("Object Prices by Project", 20000);
    ASSERT_NE(prices, 0u) << "Tools > Price List > By Project opened no price list";
    ASSERT_TRUE(input.Focus(prices));
    ASSERT_TRUE(input.Sync(prices));
    // No plant's line anywhere in the window: the list holds no objects.
    ASSERT_TRUE(input.ExposeAll(prices));
    ASSERT_TRUE(input.Sync(prices));
    const PfImage shot = input.Capture(prices);
    EXPECT_FALSE(BandOf(shot, kCurrentRow).has_value()) << "the grid shows rows";
    input.KeepScreenshot(prices, Shot("by-project"));
    ASSERT_TRUE(input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone("Object Prices by Project", 10000)) << "Escape did not close the window";
    EXPECT_EQ(End(), 0);
}

DB_TEST_ENGINES(PriceListProgram);

} // namespace
