// Symbols from a library placed in the planner, through real input only. The
// test writes a library through the library code: "Shrub", "Bench" and
// "Tree" in that directory order, each drawn in lines of its own colour,
// with the previews the library renders, into the planner's library folder
// after its first start, as a user copies a library in; nothing is set by
// hand. Options > Symbols > Symbol Explorer opens the explorer on the
// Symbol tab, on the folder's libraries as a first start leaves it; the
// library double-clicked in its tree becomes the current one, whose list
// holds the three symbols in name order, each shown by its preview as an
// independent reader (libgsf and ImageMagick) decodes it from the file, and
// the status bar counts them. Clicks on "Tree", Set
// Current and Close, then a click in the drawing places a Tree there;
// Ctrl+click and a second click place one turned towards the second point.
// The drawing saved by Ctrl+S holds both inserts at their points and Tree
// in its symbol table; the planner started again opens it by File > Open
// and shows both in their colour, and its explorer's Drawings tab (Ctrl+Tab)
// lists Tree with its thumbnail.
#include <gtest/gtest.h>

#include <gsf/gsf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblPalette.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The symbols in the library's directory order, and the palette rows of
// their lines.
const char* const kNames[3] = { "Shrub", "Bench", "Tree" };
const int kColours[3] = { 3, 5, 1 };
constexpr int kTree = 2;

// The bytes of stream path (storage names then the stream's) of the
// compound file at file, read with libgsf; empty when it is missing.
std::vector<uint8_t> ReadStream(const fs::path& file, const std::vector<std::string>& path)
{
    std::vector<uint8_t> bytes;
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(file.c_str(), &error);
    if (!input) {
        g_clear_error(&error);
        return bytes;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!root) {
        g_clear_error(&error);
        return bytes;
    }
    GsfInfile* at = root;
    g_object_ref(at);
    GsfInput* stream = nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        GsfInput* child = gsf_infile_child_by_name(at, path[i].c_str());
        g_object_unref(at);
        at = nullptr;
        if (!child)
            break;
        if (i + 1 == path.size()) {
            stream = child;
            break;
        }
        at = GSF_INFILE(child);
    }
    if (at)
        g_object_unref(at);
    if (stream) {
        bytes.resize(size_t(gsf_input_size(stream)));
        if (!bytes.empty() && !gsf_input_read(stream, bytes.size(), bytes.data()))
            bytes.clear();
        g_object_unref(stream);
    }
    g_object_unref(root);
    return bytes;
}

class VozuruzSymbolMilestone : public VozuruzPlanner {
protected:
    VozuruzSymbolMilestone() : VozuruzPlanner("vozuruz-sym") {}

    // In the planner's library folder, which a first start fills with its
    // standard libraries beside its databases: the folder stays the
    // planner's when the library becomes current.
    fs::path Library() const { return fs::path(data) / "Halvern" / "Verdigo" / "Symbols" / "Yard.slb"; }

    // Three symbols, each a figure of lines of its own colour, written in
    // directory order Shrub, Bench, Tree.
    void WriteLibrary()
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        // Twenty feet across, in the planner's inches: a tree on a site plan.
        const double s = 240;
        const std::vector<std::vector<Point>> figures{
            // Shrub: a cross.
            { { -s / 2, -s / 2 }, { s / 2, s / 2 }, { -s / 2, s / 2 }, { s / 2, -s / 2 } },
            // Bench: a long box.
            { { -s, -s / 4 }, { s, -s / 4 }, { s, -s / 4 }, { s, s / 4 }, { s, s / 4 }, { -s, s / 4 }, { -s, s / 4 },
                { -s, -s / 4 } },
            // Tree: a trunk under a roof-like crown.
            { { 0, -s / 2 }, { 0, s / 2 }, { -s / 2, 0 }, { 0, s / 2 }, { 0, s / 2 }, { s / 2, 0 } },
        };
        for (int i = 0; i < 3; ++i) {
            KtDwgAddDrawing add(*dwg);
            KtGeSymbol record;
            record.m_name = kNames[i];
            KtDbSymbol* definition = nullptr;
            ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
            KtProperty property(dwg.get());
            property.SetPenColor(dwg.get(), kColours[i]);
            const std::vector<Point>& f = figures[size_t(i)];
            for (size_t k = 0; k + 1 < f.size(); k += 2) {
                AcGeLineSeg3d line(KtGePoint3d(f[k].x, f[k].y, 0), KtGePoint3d(f[k + 1].x, f[k + 1].y, 0));
                KtDbEntity* made = nullptr;
                ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, &property, &made), KT_STATUS_OK);
            }
            ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        }
        fs::create_directories(Library().parent_path());
        ASSERT_TRUE(KtSlb::CreateEmpty(Library().c_str()));
        KtSlb slb;
        ASSERT_TRUE(slb.Open(HvFile(Library().string()), false));
        ASSERT_TRUE(slb.Lock());
        for (const char* name : kNames)
            ASSERT_EQ(slb.AddSymbol(dwg.get(), dynamic_cast<KtDbSymbol*>(dwg->FindSymbol(name)), false), KT_STATUS_OK)
                << name;
        ASSERT_TRUE(slb.Unlock());
        ASSERT_TRUE(slb.Close());
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        for (int i = 0; i < 3; ++i)
            rgb[i] = palette->GetRGB(kColours[i]);
    }
    // Each symbol's "Color" preview as libgsf reads it from the file and
    // ImageMagick decodes it, with its grey background made transparent:
    // the list shows the previews over its own window colour.
    void ReadPreviews()
    {
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint8_t> bmp = ReadStream(Library(), { kNames[i], "Bitmaps", "Color" });
            ASSERT_FALSE(bmp.empty()) << "the library holds no colour preview of " << kNames[i];
            PfImage image = DecodeWithImageMagick(bmp, folder.Path() / kNames[i]);
            ASSERT_EQ(image.Width(), 35) << kNames[i];
            ASSERT_EQ(image.Height(), 35) << kNames[i];
            int drawn = 0;
            for (int y = 0; y < image.Height(); ++y)
                for (int x = 0; x < image.Width(); ++x) {
                    const PfRgba c = image.Pixel(x, y);
                    if (c.r == 192 && c.g == 192 && c.b == 192)
                        image.SetPixel(x, y, PfRgba{ 0, 0, 0, 0 });
                    else
                        ++drawn;
                }
            ASSERT_GT(drawn, 10) << "the preview of " << kNames[i] << " shows nothing";
            previews[i] = image;
        }
    }

    bool ClickWord(PfXWindow window, const Word& w)
    {
        return input.Click(window, w.x + w.width / 2, w.y + w.height / 2) && input.Sync(window);
    }
    // The pixels of colour c within reach of (x, y) in shot.
    static int ColourNear(const PfImage& shot, int x, int y, int reach, PfColorRef c)
    {
        int n = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const PfRgba p = shot.Pixel(x + dx, y + dy);
                n += p.a != 0 && std::abs(int(p.r) - PfRefRed(c)) <= 8 && std::abs(int(p.g) - PfRefGreen(c)) <= 8
                    && std::abs(int(p.b) - PfRefBlue(c)) <= 8;
            }
        return n;
    }
    static std::vector<KtDbInsert*> Inserts(KtDwg& dwg)
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            if (auto* insert = dynamic_cast<KtDbInsert*>(e))
                out.push_back(insert);
        return out;
    }

    PfColorRef rgb[3] = { 0, 0, 0 };
    PfImage previews[3];
};

TEST_F(VozuruzSymbolMilestone, TheExplorersCurrentSymbolIsPlacedByClicksSavedAndShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(WriteLibrary());
    ASSERT_NO_FATAL_FAILURE(ReadPreviews());

    // The explorer by its menu entry, on the Symbol tab. Its tree holds the
    // library folder's libraries, Yard.slb the last by name: a double click
    // on it makes it the current library, whose symbols the list shows in
    // name order, each by its own preview.
    const PfXWindow explorer = OpenSymbolExplorer("vozuruz-symbol-menu-explorer.png");
    ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no \"Symbol Explorer\"";
    EXPECT_TRUE(input.KeepScreenshot(explorer, "vozuruz-symbol-explorer-opened.png")) << input.Error();
    {
        const bool opened = OpenExplorerLibrary(input, explorer, "Yard.slb");
        if (!opened) {
            EXPECT_TRUE(input.KeepScreenshot(explorer, "vozuruz-symbol-explorer-tree.png")) << input.Error();
        }
        ASSERT_TRUE(opened) << "Yard.slb could not be opened in the explorer's tree";
    }
    EXPECT_TRUE(input.KeepScreenshot(explorer, "vozuruz-symbol-explorer.png")) << input.Error();
    PfImage shot;
    Place at[3];
    const bool listed = input.WaitFor([&] {
        shot = input.Capture(explorer);
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            at[i] = FindImage(shot, previews[i]);
            all = all && at[i].found;
        }
        return all;
    }, 20000);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(at[i].found) << "the list does not show the preview of " << kNames[i];
    ASSERT_TRUE(listed);
    const fs::path explorerPng = folder.Path() / "explorer.png";
    // The status bar's right part counts the library's symbols. It follows
    // the list at a later turn of the explorer's loop: it is read until it
    // names the library (or the wait ends, and what it reads is told).
    {
        const PfXRect box = input.Geometry(explorer);
        std::string status;
        input.WaitFor([&] {
            if (!input.Screenshot(explorer, explorerPng.string()))
                return false;
            status = ReadLine(explorerPng.string(), box.width / 4, box.height - 22, box.width * 3 / 4, 22);
            return Letters(status).find("yardslb") != std::string::npos;
        }, 20000);
        EXPECT_EQ(Letters(status).rfind("library", 0), 0u) << "the status bar reads: " << status;
        EXPECT_NE(Letters(status).find("yardslb"), std::string::npos) << "the status bar reads: " << status;
        EXPECT_EQ(Letters(status).substr(Letters(status).size() - std::min<size_t>(11, Letters(status).size())), "has3symbols")
            << "the status bar reads: " << status;
    }
    // The Symbol tab's label, read along the tab strip's line at the top
    // (the tool bar's pictures at its right end are left out of the read).
    // The strip's small letters sit just above the tree's first row, which
    // a band cut through reads as noise: bands of a few heights are read
    // until one names the tab.
    {
        const PfXRect box = input.Geometry(explorer);
        std::string tabs;
        for (int height : { 44, 38, 32, 50 }) {
            const std::string read = ReadLine(explorerPng.string(), 0, 0, box.width / 2, height);
            tabs += (tabs.empty() ? "" : " | ") + read;
            if (Letters(read).find("symbol") != std::string::npos)
                break;
        }
        EXPECT_NE(Letters(tabs).find("symbol"), std::string::npos) << "the tab strip reads: " << tabs;
    }
    // Name order: Bench, Shrub, Tree along the list's rows.
    auto before = [&](int a, int b) { return at[a].y < at[b].y || (at[a].y == at[b].y && at[a].x < at[b].x); };
    EXPECT_TRUE(before(1, 0)) << "Bench does not come before Shrub";
    EXPECT_TRUE(before(0, 2)) << "Shrub does not come before Tree";
    // The labels under the previews, read with the previews painted over:
    // the three names in list order.
    {
        int x0 = at[0].x, y0 = at[0].y, y1 = at[0].y;
        std::string mask;
        for (const Place& p : at) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
            mask += " -draw 'rectangle " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.x + 34)
                + "," + std::to_string(p.y + 34) + "'";
        }
        const char* output = std::getenv("VERDIGO_TEST_OUTPUT");
        const std::string masked = (fs::path(output ? output : folder.Path().c_str()) / "vozuruz-symbol-labels.png").string();
        const std::string read = PfTestCommandOutput("convert '" + explorerPng.string() + "' -fill white" + mask
            + " -crop 50x" + std::to_string(y1 - y0 + 60) + "+" + std::to_string(x0 - 5) + "+" + std::to_string(y0)
            + " +repage -resize 400% '" + masked + "' && tesseract '" + masked
            + "' stdout --psm 6 2>/dev/null");
        EXPECT_EQ(Letters(read), "benchshrubtree") << "the list's labels read: " << read;
    }

    // Tree, Set Current, Close.
    ASSERT_TRUE(input.Click(explorer, at[kTree].x + 17, at[kTree].y + 17) && input.Sync(explorer)) << input.Error();
    std::vector<Word> buttonWords;
    const ExplorerButtons buttons = WaitForExplorerButtons(input, explorer, folder.Path() / "explorer-buttons", buttonWords);
    const Word* setCurrent = buttons.setCurrent;
    const Word* close = buttons.close;
    ASSERT_TRUE(setCurrent && close) << "no Set Current or Close button reads: " << TextOf(buttonWords);
    ASSERT_TRUE(ClickWord(explorer, *setCurrent)) << input.Error();
    ASSERT_TRUE(StandsStill(explorer)) << "the explorer does not settle after Set Current: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(explorer, "vozuruz-symbol-set-current.png")) << input.Error();
    ASSERT_TRUE(input.Click(explorer, close->x + close->width / 2, close->y + close->height / 2)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Close does not close the explorer";
    ASSERT_TRUE(input.Sync(main)) << input.Error();

    // A click places a Tree; Ctrl+click and a second click one turned
    // towards the second point.
    const Pixel p1 = At(0.30, 0.40), p2 = At(0.60, 0.40), p3 = At(0.75, 0.20);
    // Click answers once the planner has taken it; the points lie far apart,
    // so no double click comes of them.
    ASSERT_TRUE(Click(p1)) << input.Error();
    ASSERT_TRUE(input.KeyDown("Ctrl") && Click(p2) && input.KeyUp("Ctrl")) << input.Error();
    ASSERT_TRUE(Click(p3) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the placing: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-symbol-placed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Saved by its key.
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        ASSERT_NE(ask, 0u) << "Ctrl+S opens no save box: " << input.Error();
        ASSERT_TRUE(input.Sync(ask)) << input.Error();
        ASSERT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
        ASSERT_TRUE(input.Type("symbols") && input.Key("Return")) << input.Error();
    }
    // The planner's save check names the two Trees, which no catalogue
    // object links; OK saves on.
    {
        const PfXWindow check = input.WaitForWindow("Greenhouse Save", 20000);
        if (check == 0) {
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-symbol-no-save-check.png")) << input.Error();
        }
        ASSERT_NE(check, 0u) << "no save check before the save";
        ASSERT_TRUE(input.Sync(check)) << input.Error();
        // It is read once it has settled in its place, uncovered.
        ASSERT_TRUE(input.WaitUncovered(check) && StillGeometry(check).width > 0 && StandsStill(check))
            << "the save check does not settle: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(check, "vozuruz-symbol-save-check.png")) << input.Error();
        const fs::path png = folder.Path() / "check.png";
        ASSERT_TRUE(input.Screenshot(check, png.string())) << input.Error();
        const std::vector<Word> checkWords = ReadWords(png.string());
        int trees = 0;
        for (const Word& w : checkWords)
            trees += Letters(w.text) == "tree";
        EXPECT_EQ(trees, 2) << TextOf(checkWords);
        const Word* ok = FindWord(checkWords, "OK");
        ASSERT_NE(ok, nullptr) << "no OK on the save check: " << TextOf(checkWords);
        ASSERT_TRUE(input.Click(check, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone("Greenhouse Save", 20000)) << "OK does not close the save check";
    }
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("symbols") != std::string::npos; }, 20000))
        << "the drawing was not saved under its typed name: " << input.Title(main);
    const fs::path saved = SavedDocument("symbols");
    ASSERT_FALSE(saved.empty()) << "no file symbols.* was written";
    Point w1, w2, w3;
    double pixel = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
        // The clicks in the drawing's units: its sheet on the sheet's pixels.
        MapSheet(dwg->Variables().DrawingSheet);
        w1 = World(p1), w2 = World(p2), w3 = World(p3);
        pixel = std::max(perPixelX, perPixelY);
        EXPECT_NE(dwg->FindSymbol("Tree"), nullptr) << "Tree is not in the drawing's symbol table";
        const std::vector<KtDbInsert*> inserts = Inserts(*dwg);
        ASSERT_EQ(inserts.size(), 2u);
        for (KtDbInsert* insert : inserts)
            EXPECT_EQ(insert->Name(), "Tree");
        EXPECT_NEAR(inserts[0]->position().x, w1.x, 1.5 * pixel);
        EXPECT_NEAR(inserts[0]->position().y, w1.y, 1.5 * pixel);
        EXPECT_NEAR(KtGeAngle::Normal(double(inserts[0]->rotation())), 0.0, 1e-9);
        EXPECT_NEAR(inserts[1]->position().x, w2.x, 1.5 * pixel);
        EXPECT_NEAR(inserts[1]->position().y, w2.y, 1.5 * pixel);
        // Towards the third click, within what a pixel at each end turns it.
        const double towards = std::atan2(w3.y - w2.y, w3.x - w2.x);
        const double reach = 3 * pixel / std::hypot(w3.x - w2.x, w3.y - w2.y);
        EXPECT_NEAR(double(inserts[1]->rotation()), towards < 0 ? towards + 2 * std::numbers::pi : towards, reach);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The planner started again opens the file by File > Open and shows
    // both Trees in their colour: the trunk's middle at each insert's point.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Away() && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    const bool openedByName =
        input.WaitFor([&] { return input.Title(main).find("symbols") != std::string::npos; }, 30000);
    if (!openedByName) {
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-symbol-not-opened.png")) << input.Error();
    }
    ASSERT_TRUE(openedByName) << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(Away()) << input.Error();
    // The opened drawing shows at its own view: its sheet maps the world to
    // the screen again.
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    MapSheet(paper);
    const Pixel q1 = Screen(w1), q2 = Screen(w2);
    PfImage opened;
    const bool shown = input.WaitFor([&] {
        opened = input.Capture(main);
        return ColourNear(opened, q1.x, q1.y, 3, rgb[kTree]) > 0 && ColourNear(opened, q2.x, q2.y, 3, rgb[kTree]) > 0;
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-symbol-opened.png")) << input.Error();
    EXPECT_TRUE(shown) << "the opened drawing does not show both Trees in their colour at " << q1.x << "," << q1.y
                       << " and " << q2.x << "," << q2.y;

    // The explorer again: Ctrl+Tab shows the Drawings tab with Tree and its
    // thumbnail, drawn in the Tree's colour above its label.
    const PfXWindow second = OpenSymbolExplorer("vozuruz-symbol-menu-explorer-again.png");
    ASSERT_NE(second, 0u) << "the explorer does not open again";
    ASSERT_TRUE(TakesTheKeys(second)) << "the explorer does not take the keys: " << input.Error();
    ASSERT_TRUE(input.Key("ctrl+Tab") && input.Sync(second)) << input.Error();
    ASSERT_TRUE(StandsStill(second)) << "the explorer does not settle on its Drawings tab: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(second, "vozuruz-symbol-drawings-tab.png")) << input.Error();
    {
        // The list's first cell, where Bench showed before, holds the
        // drawing's one symbol: its thumbnail drawn all black, the Tree's
        // trunk a black column down the cell's middle, which no other
        // figure of the library has; its label Tree under it.
        const Place cell = at[1];
        const fs::path png = folder.Path() / "drawings.png";
        int trunk = 0;
        const bool drawn = input.WaitFor([&] {
            const PfImage tab = input.Capture(second);
            trunk = 0;
            for (int x = cell.x; x < cell.x + 35; ++x) {
                int column = 0;
                for (int y = cell.y; y < cell.y + 35; ++y) {
                    const PfRgba c = tab.Pixel(x, y);
                    column += c.r < 60 && c.g < 60 && c.b < 60;
                }
                trunk = std::max(trunk, column);
            }
            return trunk >= 15;
        }, 20000);
        EXPECT_TRUE(input.KeepScreenshot(second, "vozuruz-symbol-drawings-thumbnail.png")) << input.Error();
        EXPECT_TRUE(drawn) << "no thumbnail of the Tree in the first cell: its longest black column is " << trunk;
        ASSERT_TRUE(input.Screenshot(second, png.string())) << input.Error();
        const std::string label = ReadLine(png.string(), cell.x - 5, cell.y + 37, 50, 24);
        EXPECT_EQ(Letters(label), "tree") << "under the thumbnail reads " << label;
        // The Drawings tab's tree names the opened drawing.
        const std::string tree = TextOf(ReadWords(png.string()));
        EXPECT_NE(Letters(tree).find("symbolsvdn"), std::string::npos) << tree;
    }
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Escape does not close the explorer";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
