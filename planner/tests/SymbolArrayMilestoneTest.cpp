// Symbols of the starter catalogue laid out, set into walls and stamped in
// the planner, through real input only. The first start installs the
// starter libraries; the explorer makes a symbol current (the library
// opened in its tree, the symbol's preview clicked, Set Current, Close).
// The array runs from Draw's menu row, the stamp from Edit > Transform's;
// the wall insert has no menu row and runs from a key the settings give it
// by name, as a user assigns one. Each drawing is saved by Ctrl+S and read
// back by the native reader:
// - the array with a new drawing's draw method (line) and gap method ("No
//   Gaps"): two clicks 240 inches apart, snapped to the grid, place the
//   number of "Bigleaf Hydrangea" shrubs the line rule gives for its plan
//   width (the starter table's) and SymbolSpacingX, at the rule's
//   positions, each on the catalogue's layer "Shrub";
// - a 240 inch line drawn, the wall insert with "Single Entry Door": a
//   click on the line 100 inches along and one above it set the door into
//   it, the line becomes two with a gap of the door's opening, and one
//   Ctrl+Z gives back the one line;
// - a row of shrubs selected by a box, the rubber stamp: two clicks stamp
//   two copies of the row, each shrub on "Shrub", and the shrub is current
//   again afterwards.
#include <gtest/gtest.h>

#include <gsf/gsf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeAngle.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// The starter symbols the test places, by their object's common name.
constexpr const char* kShrub = "Bigleaf Hydrangea";
constexpr const char* kShrubLibrary = "Shrub - Deciduous.slb";
constexpr const char* kDoor = "Single Entry Door";
constexpr const char* kDoorLibrary = "Door.slb";

// The PlanWidth of the object of that common name in the starter table at
// table (tab separated, a header row naming the columns); 0 when none.
double PlanWidth(const fs::path& table, const std::string& name)
{
    std::ifstream in(table);
    std::string line;
    std::vector<std::string> header;
    auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::string cell;
        std::istringstream parts(row);
        while (std::getline(parts, cell, '\t'))
            out.push_back(cell);
        return out;
    };
    if (!std::getline(in, line))
        return 0;
    header = cells(line);
    const auto column = [&](const char* title) {
        return std::size_t(std::find(header.begin(), header.end(), title) - header.begin());
    };
    const std::size_t common = column("CommonName"), width = column("PlanWidth");
    while (std::getline(in, line)) {
        const std::vector<std::string> row = cells(line);
        if (common < row.size() && width < row.size() && row[common] == name)
            return std::atof(row[width].c_str());
    }
    return 0;
}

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

class VozuruzSymbolArrayMilestone : public VozuruzPlanner {
protected:
    VozuruzSymbolArrayMilestone() : VozuruzPlanner("vozuruz-sym-array") {}

    fs::path Library(const char* name) const { return fs::path(data) / "Halvern" / "Verdigo" / "Symbols" / name; }

    // Ctrl+Shift+J runs the wall insert, K a line.
    void WriteSettings()
    {
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n"
               "J=string:SymbolInsert\nK=string:LineSingle\n";
    }
    // A symbol's preview as the list shows it, read from the installed
    // library by libgsf (its directory's entry names the symbol's storage):
    // the grey background left out.
    void ReadPreview(const char* library, const char* name, PfImage& image)
    {
        const std::vector<uint8_t> directory = ReadStream(Library(library), { "Directory" });
        ASSERT_FALSE(directory.empty()) << Library(library) << " holds no directory";
        ASSERT_EQ(directory.size() % 200, 0u);
        std::string storage;
        for (std::size_t at = 0; at < directory.size(); at += 200) {
            const char* entry = reinterpret_cast<const char*>(directory.data() + at);
            if (std::string(entry, strnlen(entry, 64)) == name)
                storage.assign(entry + 160, strnlen(entry + 160, 32));
        }
        ASSERT_FALSE(storage.empty()) << library << " has no entry " << name;
        const std::vector<uint8_t> bmp = ReadStream(Library(library), { storage, "Bitmaps", "Color" });
        ASSERT_FALSE(bmp.empty()) << "the library holds no colour preview of " << name;
        image = DecodeWithImageMagick(bmp, folder.Path() / storage);
        ASSERT_EQ(image.Width(), 35);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const PfRgba c = image.Pixel(x, y);
                if (c.r == 192 && c.g == 192 && c.b == 192)
                    image.SetPixel(x, y, PfRgba{ 0, 0, 0, 0 });
            }
    }
    // The symbol name of that preview made current in the explorer (its
    // library opened by Up pressed presses times and a double click, its
    // preview clicked, Set Current, Close); the point placement that then
    // starts is ended by Escape.
    void MakeCurrent(const char* library, int presses, const char* name, const PfImage& image, const char* shot)
    {
        const PfXWindow explorer = OpenSymbolExplorer(shot);
        ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no explorer";
        EXPECT_TRUE(input.KeepScreenshot(explorer, std::string("opened-") + shot)) << input.Error();
        ASSERT_TRUE(OpenExplorerLibrary(input, explorer, library, 20000, presses, "Up"))
            << library << " could not be opened in the tree";
        // Symbols of one drawing share a preview: the one whose label below
        // it reads the name.
        Place at;
        std::string labels;
        const bool listed = input.WaitFor([&] {
            const PfImage shot = input.Capture(explorer);
            const fs::path png = folder.Path() / "explorer-list.png";
            if (!shot.Width() || !input.Screenshot(explorer, png.string()))
                return false;
            labels.clear();
            for (int top = 0, k = 0; k < 12 && top < shot.Height(); ++k) {
                at = FindImageIn(shot, image, { 0, top, shot.Width(), shot.Height() - top });
                if (!at.found)
                    return false;
                const std::string label = ReadLine(png.string(), std::max(0, at.x - 60), at.y + 38, 155, 22);
                labels += label + " | ";
                if (Letters(label).find(Letters(name)) != std::string::npos)
                    return true;
                top = at.y + 1;
            }
            return false;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(explorer, std::string("list-") + shot)) << input.Error();
        ASSERT_TRUE(listed) << "the list does not show " << name << " under its preview: " << labels;
        ASSERT_TRUE(input.Click(explorer, at.x + 17, at.y + 17) && input.Sync(explorer)) << input.Error();
        std::vector<Word> words;
        const ExplorerButtons buttons = WaitForExplorerButtons(input, explorer, folder.Path() / "array-buttons", words);
        ASSERT_TRUE(buttons.setCurrent && buttons.close) << "no Set Current or Close reads: " << TextOf(words);
        ASSERT_TRUE(input.Click(explorer, buttons.setCurrent->x + buttons.setCurrent->width / 2,
                        buttons.setCurrent->y + buttons.setCurrent->height / 2)
            && input.Sync(explorer))
            << input.Error();
        ASSERT_TRUE(StandsStill(explorer)) << input.Error();
        ASSERT_TRUE(input.Click(explorer, buttons.close->x + buttons.close->width / 2,
            buttons.close->y + buttons.close->height / 2))
            << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Close does not close the explorer";
        ASSERT_TRUE(input.Sync(main) && StandsStill(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }
    // The starter shrub current, its plan width from the starter table.
    void ShrubCurrent(const char* shot)
    {
        shrubWidth = PlanWidth(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "catalogue" / "objects-plants.tsv", kShrub);
        ASSERT_GT(shrubWidth, 0) << "the starter table has no " << kShrub;
        ASSERT_NO_FATAL_FAILURE(ReadPreview(kShrubLibrary, kShrub, preview));
        ASSERT_NO_FATAL_FAILURE(MakeCurrent(kShrubLibrary, kShrubPresses, kShrub, preview, shot));
    }
    // The grid's snap on by G, the sheet of a new drawing mapped: a click within
    // half a foot of a grid point snaps to it.
    void SnapToTheGrid()
    {
        // A click on the sheet gives the drawing pane the keys.
        ASSERT_TRUE(Click(At(0.9, 0.9)) && Away()) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();
        // A new drawing's sheet at the planner's U.S. scale of 1/192 (192
        // world inches to the paper inch).
        const KtGeBox3d plain = NewPlannerPaper();
        MapSheet(KtGeBox3d(plain.Min().x * 192, plain.Min().y * 192, 0, plain.Max().x * 192, plain.Max().y * 192, 0));
        ASSERT_LT(std::max(perPixelX, perPixelY), kPlannerGrid / 3) << "the view shows a foot in too few pixels";
    }
    // The grid point nearest that pixel's place.
    Point GridNear(Pixel p) const
    {
        const Point w = World(p);
        return { std::round(w.x / kPlannerGrid) * kPlannerGrid, std::round(w.y / kPlannerGrid) * kPlannerGrid };
    }
    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    // The menu rows as resources/vozuruz/menus.txt lists them: Draw's
    // symbol popup and its Array row, Edit > Transform and its Rubber Stamp.
    static constexpr MenuRow kSymbolPopup{ 18, 7 }, kArrayRow{ 4, 1 };
    static constexpr MenuRow kTransformPopup{ 9, 4 }, kStampRow{ 0, 0 };
    // How often Up is pressed in the tree from the library the explorer
    // opens on, "Tree - Deciduous.slb", the libraries in name order.
    static constexpr int kShrubPresses = 4, kDoorPresses = 27;
    // The sheet takes the keys, then the key runs its command.
    void RunByKey(const char* key)
    {
        ASSERT_TRUE(Click(At(0.8, 0.85)) && Away()) << input.Error();
        ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
        ASSERT_TRUE(NoCommandPrompts()) << "Escape leaves a command running";
        // The clicks for the command once it has started: on a busy machine
        // the command before would take them.
        ASSERT_TRUE(KeyStartsCommand(key, At(0.8, 0.85).x, At(0.8, 0.85).y))
            << "the key " << key << " starts no command: " << input.Error();
    }
    // A click taken before the next input.
    void ClickStill(Pixel p)
    {
        ASSERT_TRUE(input.MoveTo(main, p.x, p.y) && input.Sync(main) && StandsStill(main)) << input.Error();
        ASSERT_TRUE(Click(p) && StandsStill(main)) << input.Error();
    }
    // Ctrl+S, the name typed the first time, the save check answered OK;
    // the drawing as the native reader reads the file back.
    std::unique_ptr<KtDwg> SaveAndRead(const std::string& name, bool first)
    {
        std::unique_ptr<KtDwg> none;
        const auto before = first ? fs::file_time_type() : fs::last_write_time(SavedDocument(name));
        EXPECT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
        if (first) {
            const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
            EXPECT_NE(ask, 0u) << "Ctrl+S opens no save box: " << input.Error();
            if (!ask || !input.Sync(ask) || !NameFieldTakesTheTyping(ask) || !input.Type(name) || !input.Key("Return"))
                return none;
        }
        if (const PfXWindow check = input.WaitForWindow("Greenhouse Save", 20000)) {
            if (!input.Sync(check) || !input.WaitUncovered(check) || !StandsStill(check))
                return none;
            const fs::path png = folder.Path() / "check.png";
            if (!input.Screenshot(check, png.string()))
                return none;
            const std::vector<Word> checkWords = ReadWords(png.string());
            const Word* ok = FindWord(checkWords, "OK");
            EXPECT_NE(ok, nullptr) << "no OK on the save check: " << TextOf(checkWords);
            if (!ok || !input.Click(check, ok->x + ok->width / 2, ok->y + ok->height / 2)
                || !input.WaitForWindowGone("Greenhouse Save", 20000))
                return none;
        }
        const bool written = input.WaitFor([&] {
            const fs::path saved = SavedDocument(name);
            return input.Title(main).find(name) != std::string::npos && !saved.empty()
                && (first || fs::last_write_time(saved) != before);
        }, 20000);
        EXPECT_TRUE(written) << "the drawing was not saved: " << input.Title(main);
        if (!written)
            return none;
        std::unique_ptr<KtDwg> dwg = ReadDrawing(SavedDocument(name));
        EXPECT_TRUE(dwg) << "the native reader refuses the saved drawing";
        return dwg;
    }
    static std::vector<AcGeLineSeg3d> Lines(KtDwg& dwg)
    {
        std::vector<AcGeLineSeg3d> out;
        KtDwgAddDrawing add(dwg);
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e)) {
            AcGeLineSeg3d seg;
            if (e->GetTYPE() == 1 && CAD_EntGetLine(&add, e, &seg) == KT_STATUS_OK)
                out.push_back(seg);
        }
        return out;
    }
    static std::vector<KtDbInsert*> Named(KtDwg& dwg, const char* name)
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            if (auto* insert = dynamic_cast<KtDbInsert*>(e); insert && insert->Name() == name)
                out.push_back(insert);
        return out;
    }
    // Whether a pixel of area differs between the two pictures of a window.
    static bool AreaDiffers(const PfImage& a, const PfImage& b, const PfXRect& area)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return b.Width() > 0;
        for (int y = std::max(0, area.y); y < std::min(a.Height(), area.y + area.height); ++y)
            for (int x = std::max(0, area.x); x < std::min(a.Width(), area.x + area.width); ++x) {
                const PfRgba p = a.Pixel(x, y), q = b.Pixel(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b)
                    return true;
            }
        return false;
    }
    // Whether area of a window's picture holds a pixel of the selection's
    // highlight, magenta.
    static bool HasHighlight(const PfImage& shot, const PfXRect& area)
    {
        for (int y = std::max(0, area.y); y < std::min(shot.Height(), area.y + area.height); ++y)
            for (int x = std::max(0, area.x); x < std::min(shot.Width(), area.x + area.width); ++x) {
                const PfRgba p = shot.Pixel(x, y);
                if (p.r > 200 && p.g < 80 && p.b > 200)
                    return true;
            }
        return false;
    }
    PfImage preview;
    PfImage doorPreview;
    double shrubWidth = 0;
};

TEST_F(VozuruzSymbolArrayMilestone, TwoClicksLayARowOfStarterShrubsByTheLineRule)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(ShrubCurrent("vozuruz-array-explorer-menu.png"));
    ASSERT_NO_FATAL_FAILURE(SnapToTheGrid());

    // Draw's Array row; two clicks 240 inches apart on grid points.
    const Point w1 = GridNear(At(0.25, 0.45));
    const Point w2{ w1.x + 240, w1.y };
    const Pixel p1 = Screen(w1), p2 = Screen(w2);
    ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kSymbolPopup, kArrayRow }, "vozuruz-array-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the menu: " << input.Error();
    // A click before the main window has the keyboard back only focuses it.
    ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    // Each click is taken before the next input: the first starts the
    // preview, which follows the pointer to the second.
    ASSERT_NO_FATAL_FAILURE(ClickStill(p1));
    ASSERT_TRUE(input.MoveTo(main, (p1.x + p2.x) / 2, p1.y) && input.Sync(main) && StandsStill(main))
        << input.Error();
    ASSERT_TRUE(input.MoveTo(main, p2.x, p2.y) && input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-array-preview.png")) << input.Error();
    ASSERT_TRUE(Click(p2) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the array: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-array-row.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    std::unique_ptr<KtDwg> dwg = SaveAndRead("row", true);
    ASSERT_TRUE(dwg);
    // The line rule: n = floor((L + q - w) / q) symbols of width w at
    // spacing q (the width, as making the symbol current sets it), the
    // first w / 2 from the start, each next q further: 240 inches of a
    // 54 inch shrub hold 4, at 27, 81, 135 and 189.
    const double w = shrubWidth;
    const double q = dwg->Variables().SymbolSpacingX;
    EXPECT_NEAR(q, w, 1e-6) << "SymbolSpacingX is not the shrub's plan width";
    const int n = static_cast<int>(std::floor((240 + w - w) / w));
    const std::vector<KtDbInsert*> inserts = Named(*dwg, kShrub);
    ASSERT_EQ(static_cast<int>(inserts.size()), n) << "the 240 inch row";
    for (std::size_t k = 0; k < inserts.size(); ++k) {
        const double along = w / 2 + w * static_cast<double>(k);
        EXPECT_NEAR(inserts[k]->position().x, w1.x + along, 1e-6) << k;
        EXPECT_NEAR(inserts[k]->position().y, w1.y, 1e-6) << k;
        EXPECT_EQ(LayerName(*dwg, inserts[k]->Layer()), "Shrub") << k;
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzSymbolArrayMilestone, AStarterDoorSetIntoALineSplitsItAndOneUndoGivesTheLineBack)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const double opening = PlanWidth(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "catalogue" / "objects-materials.tsv", kDoor);
    ASSERT_GT(opening, 0) << "the starter table has no " << kDoor;
    ASSERT_NO_FATAL_FAILURE(ReadPreview(kDoorLibrary, kDoor, doorPreview));
    ASSERT_NO_FATAL_FAILURE(SnapToTheGrid());

    // A 240 inch line on grid points.
    const Point wa = GridNear(At(0.20, 0.50));
    const Point wb{ wa.x + 240, wa.y };
    const Pixel a = Screen(wa), b = Screen(wb);
    ASSERT_NO_FATAL_FAILURE(RunByKey("Ctrl+Shift+k"));
    ASSERT_NO_FATAL_FAILURE(ClickStill(a));
    ASSERT_NO_FATAL_FAILURE(ClickStill(b));
    ASSERT_TRUE(Away() && Keys({ "Escape" })) << input.Error();

    // The door current; the insert by its key: a click on the line 100
    // inches along, one above it for the side.
    ASSERT_NO_FATAL_FAILURE(MakeCurrent(kDoorLibrary, kDoorPresses, kDoor, doorPreview, "vozuruz-door-explorer-menu.png"));
    const Point won{ wa.x + 96 + 4, wa.y };
    const Pixel on = Screen(won), above = Screen({ won.x + 24, won.y + 60 });
    ASSERT_NO_FATAL_FAILURE(RunByKey("Ctrl+Shift+j"));
    ASSERT_NO_FATAL_FAILURE(ClickStill(on));
    // The door follows the pointer to the side it is on. On a busy machine
    // a move not yet taken leaves the door where it was: the pointer goes
    // below the line until the door shows there (it leaves the upper side),
    // then above it until it shows there again, and only then clicks.
    const int reach = std::max(4, static_cast<int>(opening / perPixelX)) + 2;
    const PfXRect upper{ on.x - reach, on.y - reach - 2, 2 * reach, reach };
    const Pixel below = Screen({ won.x + 24, won.y - 60 });
    for (const Pixel& to : { below, above }) {
        const PfImage before = input.Capture(main);
        ASSERT_GT(before.Width(), 0) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, to.x, to.y) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return AreaDiffers(before, input.Capture(main), upper); }, 20000))
            << "the door does not turn to the pointer's side of the line at " << to.x << "," << to.y;
    }
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-preview.png")) << input.Error();
    // The click sets the door, which then shows selected in the highlight
    // colour: the pointer leaves only once it does.
    const PfXRect around{ on.x - reach, on.y - reach - 2, 2 * reach, 2 * reach + 4 };
    ASSERT_TRUE(input.MoveTo(main, above.x, above.y) && input.Sync(main) && Click(above)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return HasHighlight(input.Capture(main), around); }, 20000))
        << "the click on the door's side sets no door";
    ASSERT_TRUE(StandsStill(main) && Away() && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-set.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    std::unique_ptr<KtDwg> set = SaveAndRead("wall", true);
    ASSERT_TRUE(set);
    const double pixel = std::max(perPixelX, perPixelY);
    // The line becomes two with a gap of the door's opening centred at the
    // door (its box is centred on its origin), which stands on the line,
    // turned with it and on its upper side.
    const std::vector<KtDbInsert*> doors = Named(*set, kDoor);
    ASSERT_EQ(doors.size(), 1u);
    // The grid's snap takes the click on the line to its grid point.
    const double x = doors[0]->position().x;
    EXPECT_NEAR(x, won.x, std::max(kPlannerGrid / 2, 2 * pixel));
    EXPECT_NEAR(doors[0]->position().y, wa.y, 1e-6);
    EXPECT_NEAR(KtGeAngle::Normal(double(doors[0]->rotation())), 0.0, 1e-9);
    EXPECT_GT(doors[0]->scaleFactors().sy, 0.0) << "the door is mirrored to the lower side";
    std::vector<AcGeLineSeg3d> lines = Lines(*set);
    ASSERT_EQ(lines.size(), 2u) << "the line was not split";
    std::sort(lines.begin(), lines.end(), [](const AcGeLineSeg3d& l, const AcGeLineSeg3d& r) {
        return l.startPoint().x < r.startPoint().x;
    });
    EXPECT_NEAR(lines[0].startPoint().x, wa.x, 1e-6);
    EXPECT_NEAR(lines[0].endPoint().x, x - opening / 2, 1e-6);
    EXPECT_NEAR(lines[1].startPoint().x, x + opening / 2, 1e-6);
    EXPECT_NEAR(lines[1].endPoint().x, wb.x, 1e-6);
    EXPECT_NEAR(lines[1].startPoint().x - lines[0].endPoint().x, opening, 1e-6);

    // One Ctrl+Z gives back the whole line and takes the door away.
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-undone.png")) << input.Error();
    std::unique_ptr<KtDwg> undone = SaveAndRead("wall", false);
    ASSERT_TRUE(undone);
    EXPECT_TRUE(Named(*undone, kDoor).empty());
    lines = Lines(*undone);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].startPoint().x, wa.x, 1e-6);
    EXPECT_NEAR(lines[0].endPoint().x, wb.x, 1e-6);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzSymbolArrayMilestone, TheRubberStampCopiesTheSelectedShrubsAndGivesTheShrubBack)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(ShrubCurrent("vozuruz-stamp-explorer-menu.png"));
    ASSERT_NO_FATAL_FAILURE(SnapToTheGrid());

    // A short row of shrubs by the array.
    const Point w1 = GridNear(At(0.25, 0.30));
    const Pixel p1 = Screen(w1), p2 = Screen({ w1.x + 120, w1.y });
    ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kSymbolPopup, kArrayRow }, "vozuruz-stamp-array-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ClickStill(p1));
    ASSERT_NO_FATAL_FAILURE(ClickStill(p2));
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    // Selected by a box drawn round them.
    const Pixel from = Screen({ w1.x - 24, w1.y + 60 }), to = Screen({ w1.x + 144, w1.y - 60 });
    ASSERT_TRUE(input.Drag(main, from.x, from.y, to.x, to.y) && input.Sync(main) && StandsStill(main))
        << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-stamp-selected.png")) << input.Error();
    // Edit > Transform > Rubber Stamp; two clicks stamp two copies.
    ASSERT_TRUE(Away() && PickFromMenu("Alt+E", { kTransformPopup, kStampRow }, "vozuruz-stamp-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const Point s1 = GridNear(At(0.3, 0.6));
    const Point s2{ s1.x + 240, s1.y };
    ASSERT_NO_FATAL_FAILURE(ClickStill(Screen(s1)));
    ASSERT_NO_FATAL_FAILURE(ClickStill(Screen(s2)));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-stamp-stamped.png")) << input.Error();
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && StandsStill(main)) << input.Error();

    std::unique_ptr<KtDwg> dwg = SaveAndRead("stamped", true);
    ASSERT_TRUE(dwg);
    const double pixel = std::max(perPixelX, perPixelY);
    const std::vector<KtDbInsert*> shrubs = Named(*dwg, kShrub);
    ASSERT_FALSE(shrubs.empty());
    std::size_t row = 0, first = 0, second = 0;
    const double yStamps = s1.y;
    for (KtDbInsert* shrub : shrubs) {
        EXPECT_EQ(LayerName(*dwg, shrub->Layer()), "Shrub") << shrub->position().x << " " << shrub->position().y;
        if (std::fabs(shrub->position().y - w1.y) < 1e-6)
            ++row;
        else if (std::fabs(shrub->position().y - yStamps) < kPlannerGrid + 2 * pixel)
            (shrub->position().x < (s1.x + s2.x) / 2 ? first : second) += 1;
    }
    EXPECT_GT(row, 1u);
    EXPECT_EQ(first, row) << "the first stamp does not copy the row";
    EXPECT_EQ(second, row) << "the second stamp does not copy the row";
    EXPECT_EQ(shrubs.size(), 3 * row);
    // The stamp's own symbol is gone and the shrub is current again.
    EXPECT_STREQ(dwg->Variables().SymbolName.text, kShrub);
    for (KtDbEntity* s : dwg->EntityHost()->SymbolDefinitions())
        EXPECT_EQ(static_cast<KtDbSymbol*>(s)->Name().rfind("Stamp", 0), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
