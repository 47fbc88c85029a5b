// The Symbol Explorer's list model: filled from libraries written by hand
// (directory and previews byte by byte through libgsf), from a drawing's
// definitions, and the current symbol's highlighted copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/render/KtDCHosts.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbPreview.h"
#include "core/symbols/KtSymList.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/tables/KtTblSymbol.h"
#include "platform/PfDrawTarget.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 24-bit bottom-up BMP file of size × size pixels written from the
// format's layout: a light-grey frame one pixel wide around a square of
// colour, and one black pixel at the top-left of the square.
Bytes HandBmp(int size, PfRgba colour)
{
    // Each BMP row is padded to a multiple of four bytes: 23 pixels take 69 bytes and are stored
    // in 72, 35 pixels take 105 and are stored in 108.
    const int rowBytes = (size * 3 + 3) & ~3;
    const uint32_t pixels = uint32_t(rowBytes * size);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling matters:
    // the header fields not written below (compression, palette counts) and the row padding rely
    // on it.
    Bytes b(54 + pixels, 0);
    // Writes the low byte first whatever the byte order of the machine, as the BMP format demands.
    auto le32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, uint32_t(b.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, uint32_t(size));
    le32(22, uint32_t(size));
    // Planes and bits per pixel are 16-bit fields; their high bytes are zero already, so one byte
    // each is enough.
    b[26] = 1;
    b[28] = 24;
    le32(34, pixels);
    for (int y = 0; y < size; ++y) {     // y from the top
        // A positive height in the header means that the last picture row is stored first: with
        // size 23, y = 0 goes into stored row 22.
        const int row = size - 1 - y;    // bottom-up
        for (int x = 0; x < size; ++x) {
            PfRgba c = PfRgba::Opaque(192, 192, 192);
            if (x > 0 && y > 0 && x < size - 1 && y < size - 1)
                c = (x == 1 && y == 1) ? PfRgba::Opaque(0, 0, 0) : colour;
            // Pixels are stored blue, green, red. Swapping the order would turn the red symbol of
            // the tests into a blue one.
            uint8_t* p = &b[54 + size_t(row * rowBytes + x * 3)];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
    return b;
}

// What the hand-written preview shows in the list: its light grey (the
// background) in the window colour.
PfRgba Expected(int size, int x, int y, PfRgba colour, PfRgba window)
{
    // Has to follow the same geometry as HandBmp: for size 35 the frame is row and column 0 and
    // 34, the square runs from 1 to 33. Change both together.
    if (x <= 0 || y <= 0 || x >= size - 1 || y >= size - 1)
        return window;
    return (x == 1 && y == 1) ? PfRgba::Opaque(0, 0, 0) : colour;
}

// One directory entry of a hand-written library. The storage name is kept apart from the symbol
// name, so a reader that looked up previews by symbol name would not find them.
struct HandSymbol {
    std::string name;
    std::string storage;
    PfRgba colour;
    // When false, the symbol gets its storage but no Bitmaps folder inside it.
    bool previews = true;
};

class KtSymList : public KtSlbFixture {
protected:
    // Writes a library whose directory has the symbols in the order given. That order counts: a
    // symbol's position here is what its list item is expected to carry in data after sorting.
    std::string HandLibrary(const std::string& file, const std::vector<HandSymbol>& symbols)
    {
        Bytes dir;
        std::vector<std::pair<std::string, Bytes>> nodes{{"Version", VersionRecord(514)}};
        for (const HandSymbol& s : symbols)
            Append(dir, Entry514(s.name, "Type " + s.name, "About " + s.name, s.storage, 0, -1));
        nodes.emplace_back("Directory", dir);
        for (const HandSymbol& s : symbols) {
            // Names ending in a slash are containers without bytes of their own; each is listed
            // before the entries that lie in it.
            nodes.emplace_back(s.storage + "/", Bytes());
            if (!s.previews)
                continue;
            nodes.emplace_back(s.storage + "/Bitmaps/", Bytes());
            // Small at 23 pixels and Color at 35 are what the tests look for in the list's small
            // and large images. Both have the same pattern, so one check serves for both.
            nodes.emplace_back(s.storage + "/Bitmaps/Small", HandBmp(23, s.colour));
            nodes.emplace_back(s.storage + "/Bitmaps/Color", HandBmp(35, s.colour));
        }
        const std::string path = Path(file);
        // A fatal assertion needs a function returning void; this one returns the path, so a
        // failed write is only reported and the fill that follows fails too.
        EXPECT_TRUE(WriteRaw(path, nodes));
        return path;
    }

    // A fatal failure in here leaves only this helper, and the calling test goes on. The text in
    // what tells which symbol's image was meant.
    static void ExpectImage(const PfImage* image, int size, PfRgba colour, PfRgba window, const std::string& what)
    {
        ASSERT_NE(image, nullptr) << what;
        ASSERT_EQ(image->Width(), size) << what;
        ASSERT_EQ(image->Height(), size) << what;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(image->Pixel(x, y), Expected(size, x, y, colour, window))
                    << what << " at " << x << "," << y;
    }

    const PfRgba kRed = PfRgba::Opaque(255, 0, 0);
    const PfRgba kGreen = PfRgba::Opaque(0, 128, 0);
    const PfRgba kBlue = PfRgba::Opaque(0, 0, 255);
};

// The directory positions are C = 0, A = 1, B = 2, so the list sorted by name must carry 1, 2, 0
// in data. An item that kept its directory position as its row would show the wrong previews.
TEST_F(KtSymList, ADirectoryOrderOfCABListsABCEachWithItsOwnPreviews)
{
    const std::string path = HandLibrary("Trees.slb", {{"C", "SC", kBlue}, {"A", "SA", kRed}, {"B", "SB", kGreen}});
    KtSymListModel list;
    // The window colour is neither the preview's light grey nor plain white, so the image checks
    // show that the grey background was really replaced by the colour set here.
    list.SetColours(PfRgba::Opaque(250, 250, 240), PfRgba::Opaque(0, 0, 128), PfRgba::Opaque(255, 255, 255));
    KtSlb library;
    ASSERT_TRUE(FillListFromLibrary(list, path, library));
    ASSERT_EQ(list.GetItemCount(), 3);
    const struct {
        const char* name;
        int directory;
        PfRgba colour;
    } expected[] = {{"A", 1, kRed}, {"B", 2, kGreen}, {"C", 0, kBlue}};
    for (int i = 0; i < 3; ++i) {
        const KtSymListItem* item = list.Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name, expected[i].name);
        EXPECT_EQ(item->type, std::string("Type ") + expected[i].name);
        // The third column is the description, not the name.
        EXPECT_EQ(item->description, std::string("About ") + expected[i].name);
        EXPECT_EQ(item->data, expected[i].directory);
        // The image is fetched through the item's own index and not through the row, which ties
        // the picture to the symbol even if images were numbered differently from rows.
        ExpectImage(list.LargeImages().Get(item->image), 35, expected[i].colour, list.WindowColour(), item->name);
        ExpectImage(list.SmallImages().Get(item->image), 23, expected[i].colour, list.WindowColour(), item->name);
    }
    // One image per symbol and the marker slot, icon 8 until a symbol is marked.
    EXPECT_EQ(list.LargeImages().GetImageCount(), 4);
    EXPECT_EQ(list.SmallImages().GetImageCount(), 4);
    EXPECT_EQ(*list.LargeImages().Get(3), KtSymOwnIcon(8, 35));
    EXPECT_EQ(*list.SmallImages().Get(3), KtSymOwnIcon(8, 23));
    // The library object belongs to the caller, yet the fill closes it once the images are in.
    EXPECT_FALSE(library.IsOpen());
}

TEST_F(KtSymList, ImagesThatFollowTheItemsAreTheSameAndShowImage0Meanwhile)
{
    const std::string path = HandLibrary("Later.slb", {{"C", "SC", kBlue}, {"A", "SA", kRed}, {"B", "SB", kGreen}});
    KtSymListModel list;
    KtSlb library;
    // The last argument limits how many items get their images during the fill. With 1, only "A",
    // first after sorting, has its own; "B" and "C" point at image 0 for the time being.
    ASSERT_TRUE(FillListFromLibrary(list, path, library, 1));
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.Item(0)->image, 0);
    EXPECT_EQ(list.Item(1)->image, 0);
    EXPECT_EQ(list.Item(2)->image, 0);
    EXPECT_TRUE(list.HasPendingImages());
    // The argument is the most items to serve in this call and the result is how many were served:
    // "B" gets image 1 here while "C" still waits.
    EXPECT_EQ(list.LoadPendingImages(1), 1);
    EXPECT_EQ(list.Item(1)->image, 1);
    EXPECT_EQ(list.Item(2)->image, 0);
    // A negative count loads all that remain, here just "C", hence the result 1 and nothing
    // pending afterwards.
    EXPECT_EQ(list.LoadPendingImages(-1), 1);
    EXPECT_FALSE(list.HasPendingImages());
    ExpectImage(list.LargeImages().Get(list.Item(2)->image), 35, kBlue, list.WindowColour(), "C");
    ExpectImage(list.SmallImages().Get(list.Item(1)->image), 23, kGreen, list.WindowColour(), "B");
}

// One model and one library object go through all the refused paths and then a good one, so a
// refusal must leave both fit for the next fill.
TEST_F(KtSymList, NothingListedForOtherNamesEmptyOrMissingFiles)
{
    KtSymListModel list;
    KtSlb library;
    const std::string hand = HandLibrary("Hand.slb", {{"A", "SA", kRed}});
    // Another extension, a missing file, a folder named like a library.
    std::error_code ec;
    std::filesystem::create_directory(Path("Folder.slb"), ec);
    const std::string empty = Path("Empty.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(empty.c_str()));
    // The bytes are those of a good library, so only the extension can be the reason for refusing
    // this copy.
    std::filesystem::copy_file(hand, Path("Hand.txt"));
    // The library without symbols is a valid file, but filling from it reports false as well: the
    // result tells whether something was listed, not whether the file could be read. The last
    // entry is the empty path.
    for (const std::string& p : {Path("Hand.txt"), Path("Missing.slb"), Path("Folder.slb"), empty, std::string()}) {
        EXPECT_FALSE(FillListFromLibrary(list, p, library)) << p;
        EXPECT_EQ(list.GetItemCount(), 0) << p;
    }
    // The extension is not case sensitive.
    std::filesystem::copy_file(hand, Path("Upper.SLB"));
    EXPECT_TRUE(FillListFromLibrary(list, Path("Upper.SLB"), library));
    EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(KtSymList, SymbolsWithoutPreviewsAreStillListedWithTheStockPicture)
{
    const std::string path = HandLibrary("Bare.slb", {{"Z", "SZ", kRed, false}, {"Y", "SY", kRed, false}});
    KtSymListModel list;
    KtSlb library;
    ASSERT_TRUE(FillListFromLibrary(list, path, library));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.Item(0)->name, "Y");
    EXPECT_EQ(list.Item(1)->name, "Z");
    for (int i = 0; i < 2; ++i) {
        // Only presence and width are checked, so the stock picture may be redrawn without
        // touching this test; a missing preview must not leave the item without an image.
        const PfImage* image = list.SmallImages().Get(list.Item(i)->image);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), 23);
    }
}

TEST_F(KtSymList, MarkingASecondItemGivesTheFirstItsOwnImageBack)
{
    const std::string path = HandLibrary("Mark.slb", {{"C", "SC", kBlue}, {"A", "SA", kRed}, {"B", "SB", kGreen}});
    KtSymListModel list;
    const PfRgba highlight = PfRgba::Opaque(10, 20, 200);
    const PfRgba highlightText = PfRgba::Opaque(255, 255, 0);
    list.SetColours(PfRgba::Opaque(255, 255, 255), highlight, highlightText);
    KtSlb library;
    // Just the first item gets its images here, so that marking "C" below meets an item whose
    // images are still pending.
    ASSERT_TRUE(FillListFromLibrary(list, path, library, 1));
    // These two are kept by the caller between calls: the marked row and the image index that row
    // had of its own. With -1 there is nothing to restore yet.
    int rowItem = -1;
    int rowSaved = -1;
    ASSERT_TRUE(MarkCurrentSymbolItem(list, rowItem, rowSaved, 2)); // "C", its images still to come
    EXPECT_EQ(rowItem, 2);
    // The saved index is 2, the image that belongs to "C", and not 0, which the item showed while
    // its images were pending. Saving the 0 would give "C" the picture of "A" when the mark moves
    // on.
    EXPECT_EQ(rowSaved, 2);
    EXPECT_EQ(list.Item(2)->image, list.MarkerIndex());
    // The copy: the top-left pixel's colour (the window colour of the frame)
    // in the highlight colour, everything else in the highlight-text colour.
    for (int size : {35, 23}) {
        const PfImage* marker =
            (size == 35 ? list.LargeImages() : list.SmallImages()).Get(list.MarkerIndex());
        ASSERT_NE(marker, nullptr);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The black pixel at (1, 1) and the blue square both count as foreground, so the
                // copy has two colours only and the square loses its inner detail.
                const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                ASSERT_EQ(marker->Pixel(x, y), frame ? highlight : highlightText) << size << ": " << x << "," << y;
            }
    }
    ASSERT_TRUE(MarkCurrentSymbolItem(list, rowItem, rowSaved, 0));
    // The first item is restored from the saved index before that variable takes the new row's own
    // image, 0.
    EXPECT_EQ(list.Item(2)->image, 2);
    ExpectImage(list.LargeImages().Get(list.Item(2)->image), 35, kBlue, list.WindowColour(), "C back");
    EXPECT_EQ(list.Item(0)->image, list.MarkerIndex());
    EXPECT_EQ(rowSaved, 0);
    // Row 7 does not exist in a list of three items; the call reports false.
    EXPECT_FALSE(MarkCurrentSymbolItem(list, rowItem, rowSaved, 7));
}

TEST(KtSymListModelTest, SortingByAColumnIgnoresCaseWithNoSecondKey)
{
    KtSymListModel list;
    // The fields are name, type, description, image and data. Data holds the order of insertion,
    // which lets the checks below follow each item through the sorts.
    list.InsertItem(0, {"b", "x", "2", 0, 0});
    list.InsertItem(1, {"A", "x", "1", 0, 1});
    list.InsertItem(2, {"a", "y", "3", 0, 2});
    list.SortByColumn(0);
    // Without regard to case "A" and "a" are equal, and no other column decides between them, so
    // the sort has to be stable: 1 stays before 2.
    EXPECT_EQ(list.Item(0)->data, 1); // "A" and "a" keep their order
    EXPECT_EQ(list.Item(1)->data, 2);
    EXPECT_EQ(list.Item(2)->data, 0);
    // Column 2 is the description: "1", "2", "3" belong to the items with data 1, 0, 2.
    list.SortByColumn(2);
    EXPECT_EQ(list.Item(0)->data, 1);
    EXPECT_EQ(list.Item(1)->data, 0);
    EXPECT_EQ(list.Item(2)->data, 2);
    // The names now run "A", "b", "a". The search ignores case, so "B" is found in row 1, but it
    // compares whole names: "bb" gives -1.
    EXPECT_EQ(list.FindItem("B"), 1);
    EXPECT_EQ(list.FindItem("bb"), -1);
}

// A stored width of -1 means none was stored: the name column then takes w64 + 23 (400 + 23 = 423)
// and the type column w16. The description gets the rest, 700 - 423 - 100 = 177, but not less than
// 0: a client width of 300 would leave -223. A stored width beyond 1 << 20 is cut to that value,
// which keeps the sums from overflowing.
TEST(KtSymListModelTest, ColumnWidthsAtOpening)
{
    const struct {
        int storedName, storedType, w64, w16, client;
        int e0, e1, e2;
    } cases[] = {
        {-1, -1, 400, 100, 700, 423, 100, 177},
        {150, 60, 400, 100, 700, 150, 60, 490},
        {-1, -1, 400, 100, 300, 423, 100, 0},
        {2147483647, 5, 400, 100, 300, 1 << 20, 5, 0},
    };
    for (const auto& c : cases) {
        const KtSymListColumns w = InitSymbolListColumns(c.storedName, c.storedType, c.w64, c.w16, c.client);
        EXPECT_EQ(w.width[0], c.e0);
        EXPECT_EQ(w.width[1], c.e1);
        EXPECT_EQ(w.width[2], c.e2);
    }
}

// Unlike a library's symbols, definitions are not sorted: "Oak" stays before "Birch", as they were
// defined.
TEST_F(KtSymList, ADrawingsDefinitionsInTableOrderWithThumbnailsInSixteenColours)
{
    Define("Oak", -1, false, false, 3);
    Define("Flat", -1, true);   // no 2D entities: an empty extent, no cell drawn
    Define("Birch", -1, false, false, 1);
    KtSymListModel list;
    ASSERT_TRUE(FillListFromDrawing(list, m_dwg.get()));
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.Item(0)->name, "Oak");
    EXPECT_EQ(list.Item(1)->name, "Flat");
    EXPECT_EQ(list.Item(2)->name, "Birch");
    EXPECT_EQ(list.Item(0)->description, "About Oak");
    EXPECT_EQ(list.Item(2)->type, "Tree");
    // "Flat" keeps an image slot although nothing is drawn for it, so item and image numbers stay
    // in step: three cells and the marker slot.
    EXPECT_EQ(list.LargeImages().GetImageCount(), 4);
    EXPECT_EQ(list.SmallImages().GetImageCount(), 4);
    const PfRgba window = list.WindowColour();
    // A drawn cell: its light grey is the background, shown in the window
    // colour, and the line in black (all black against a white sheet).
    const PfImage* oak = list.LargeImages().Get(0);
    ASSERT_NE(oak, nullptr);
    int black = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x) {
            const PfRgba p = oak->Pixel(x, y);
            ASSERT_TRUE(p == window || p == PfRgba::Opaque(0, 0, 0)) << x << "," << y;
            black += p == PfRgba::Opaque(0, 0, 0);
        }
    EXPECT_GT(black, 0);
    // The undrawn cell stays the large strip's red.
    EXPECT_EQ(list.LargeImages().Get(1)->Pixel(17, 17), PfRgba::Opaque(255, 0, 0));
    // The line of Birch from (0, 0) to (1, 2) fills the cell's height inside
    // its grey frame: black near the top and the bottom, none in the
    // outermost rows.
    const PfImage* birch = list.LargeImages().Get(2);
    // Looks at one row over the full width of the cell, since the column where the slanting line
    // crosses a row does not matter here.
    auto rowHasBlack = [&](int y) {
        for (int x = 0; x < 35; ++x)
            if (birch->Pixel(x, y) == PfRgba::Opaque(0, 0, 0))
                return true;
        return false;
    };
    EXPECT_FALSE(rowHasBlack(0));
    EXPECT_TRUE(rowHasBlack(2));
    EXPECT_TRUE(rowHasBlack(31));
    EXPECT_FALSE(rowHasBlack(34));
    // A null drawing is refused, and the items of the previous fill are removed as well, so no
    // stale list remains.
    EXPECT_FALSE(FillListFromDrawing(list, nullptr));
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(KtSymList, ThumbnailsDrawAllBlackOnWhiteWhateverTheProgramsSettingsAndLeaveThemAsTheyWere)
{
    // The program draws in colour on a black sheet.
    class ProgramDCApp : public KtDCApp {
    public:
        COLORREF SheetColor() override { return PfRgb(0, 0, 0); }
        int Setting(const char* name, int dflt) override
        {
            // Each setting asked for is recorded, so the test can tell that a question was never
            // put, not only that its answer had no effect.
            asked.emplace_back(name);
            return std::string(name) == "PrintAllBlack" ? 0 : dflt;
        }
        std::vector<std::string> asked;
    } program;
    // The program object is local to this test and is installed by address, so the previous part
    // must be put back before the test ends.
    KtDCApp* before = KtSetDCApp(&program);
    // A line in colour 1 (red) where the program would print in colour.
    KtDbSymbol* oakSymbol = Define("Oak", -1, true);
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 6, 0));
    line->SetPenColor(1);
    oakSymbol->GetEntList(kSymList2D)->Add(line, true);
    KtSymListModel list;
    // The result is kept and asserted only after the previous part is back. A fatal assertion here
    // would leave the test with a pointer to a destroyed object installed.
    const bool filled = FillListFromDrawing(list, m_dwg.get());
    // The program's own part is installed again, its answers unchanged.
    KtDCApp* after = KtSetDCApp(before);
    EXPECT_EQ(after, &program);
    EXPECT_EQ(program.SheetColor(), PfRgb(0, 0, 0));
    // The thumbnails' all-black drawing is theirs: the program's setting is
    // never consulted for them.
    EXPECT_EQ(std::count(program.asked.begin(), program.asked.end(), "PrintAllBlack"), 0);
    EXPECT_EQ(program.Setting("PrintAllBlack", 1), 0);
    ASSERT_TRUE(filled);
    const PfImage* oak = list.LargeImages().Get(0);
    ASSERT_NE(oak, nullptr);
    int black = 0;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x) {
            const PfRgba p = oak->Pixel(x, y);
            // A line drawn in its own red would fail here: window colour and black are the only
            // colours allowed.
            EXPECT_TRUE(p == list.WindowColour() || p == PfRgba::Opaque(0, 0, 0)) << x << "," << y;
            black += p == PfRgba::Opaque(0, 0, 0);
        }
    EXPECT_GT(black, 0);
}

TEST_F(KtSymList, AThumbnailOfNoSymbolOrOfANaNExtentDrawsNothing)
{
    Define("Flat", -1, true);
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(35, 35);
    ASSERT_TRUE(target);
    // A colour that no drawing step would produce by chance; finding it again at the end shows
    // that the refused calls painted nothing in the middle of the cell.
    target->FillRect(PfRect{0, 0, 35, 35}, PfRgb(1, 2, 3));
    EXPECT_FALSE(DrawSymbolThumbnail(*m_dwg, *target, "Missing", PfRect{0, 0, 35, 35}));
    EXPECT_FALSE(DrawSymbolThumbnail(*m_dwg, *target, "Flat", PfRect{0, 0, 35, 35}));
    auto* s = new KtDbSymbol;
    s->SetName("NaN");
    ASSERT_GE(s->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One coordinate of each point is NaN, so neither direction has a usable extent. Comparisons
    // with NaN are false, so a plain test for an empty extent could let it through to the scaling.
    s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(nan, 0, 0), KtGePoint3d(1, nan, 0)), true);
    EXPECT_FALSE(DrawSymbolThumbnail(*m_dwg, *target, "NaN", PfRect{0, 0, 35, 35}));
    EXPECT_EQ(target->GetPixel(17, 17), PfRgb(1, 2, 3));
}

TEST(KtSymListModelTest, TheTreesImagesTellTheCurrentLibraryADrawingAndALibraryApart)
{
    PfImageList list;
    BuildTreeImageList(list);
    // Fatal, because the images fetched below are dereferenced without a further check.
    ASSERT_GE(list.GetImageCount(), 8);
    EXPECT_EQ(list.ImageWidth(), 16);
    // The images themselves are compared, not their indices: three different numbers showing the
    // same picture would fail.
    EXPECT_NE(*list.Get(kSymTreeImageCurrent), *list.Get(kSymTreeImageLibrary));
    EXPECT_NE(*list.Get(kSymTreeImageDrawing), *list.Get(kSymTreeImageLibrary));
    EXPECT_NE(*list.Get(kSymTreeImageDrawing), *list.Get(kSymTreeImageCurrent));
    // Case does not matter, but the dot does, and the extension must match to its end: "slb" alone
    // and ".slbx" are no library names.
    EXPECT_TRUE(KtSymIsLibraryName("a.SLB"));
    EXPECT_FALSE(KtSymIsLibraryName("slb"));
    EXPECT_FALSE(KtSymIsLibraryName("a.slbx"));
}

} // namespace
