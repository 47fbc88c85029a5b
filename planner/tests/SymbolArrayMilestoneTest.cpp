// Symbols laid out, set into walls and stamped in the planner, through
// real input only. A library of a "Shrub" (a cross 48 inches across,
// centred on its origin) and a "Door" (36 wide from its origin) is written
// into the planner's library folder after its first start, as a user
// copies a library in; the explorer makes one current (double click on the
// library, a click on its preview, Set Current, Close). The commands run
// from keys the settings give them by name, as a user assigns them. Each
// drawing is saved by Ctrl+S and read back by the native reader:
// - the array with a new drawing's draw method (line) and gap method ("No
//   Gaps"): two clicks place the number of shrubs the line rule gives for
//   the clicks' distance, the shrub's width and SymbolSpacingX, at the
//   rule's positions, worked out here from the saved clicks;
// - a line drawn, the wall insert: a click on the line and one above it
//   set the door into it, the line becomes two with a gap of the door's
//   opening, and one Ctrl+Z gives back the one line;
// - a row of shrubs selected by a box, the rubber stamp: two clicks stamp
//   two copies of the row, and the shrub is current again afterwards.
#include <gtest/gtest.h>

#include <gsf/gsf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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

// The shrub's half width in the planner's inches.
constexpr double kHalf = 24;
// The door's width, its opening.
constexpr double kDoor = 36;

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

    fs::path Library() const { return fs::path(data) / "Halvern" / "Verdigo" / "Symbols" / "Yard.slb"; }

    // Ctrl+Shift+Y runs the symbol array, J the wall insert, K a line.
    void WriteSettings()
    {
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\nY=string:SymbolArray\n"
               "J=string:SymbolInsert\nK=string:LineSingle\nQ=string:RubberStamp\n";
    }
    void WriteLibrary()
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = "Shrub";
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        const Point ends[4] = { { -kHalf, -kHalf }, { kHalf, kHalf }, { -kHalf, kHalf }, { kHalf, -kHalf } };
        for (int k = 0; k < 4; k += 2) {
            AcGeLineSeg3d line(KtGePoint3d(ends[k].x, ends[k].y, 0), KtGePoint3d(ends[k + 1].x, ends[k + 1].y, 0));
            KtDbEntity* made = nullptr;
            ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
        }
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        // A door 36 wide from its origin, its leaf standing up from it.
        record.m_name = "Door";
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        const Point leaf[4] = { { 0, 0 }, { kDoor, 0 }, { 0, 0 }, { 0, kDoor } };
        for (int k = 0; k < 4; k += 2) {
            AcGeLineSeg3d line(KtGePoint3d(leaf[k].x, leaf[k].y, 0), KtGePoint3d(leaf[k + 1].x, leaf[k + 1].y, 0));
            KtDbEntity* made = nullptr;
            ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
        }
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        fs::create_directories(Library().parent_path());
        ASSERT_TRUE(KtSlb::CreateEmpty(Library().c_str()));
        KtSlb slb;
        ASSERT_TRUE(slb.Open(HvFile(Library().string()), false));
        ASSERT_TRUE(slb.Lock());
        for (const char* name : { "Shrub", "Door" })
            ASSERT_EQ(slb.AddSymbol(dwg.get(), dynamic_cast<KtDbSymbol*>(dwg->FindSymbol(name)), false), KT_STATUS_OK);
        ASSERT_TRUE(slb.Unlock());
        ASSERT_TRUE(slb.Close());
        ASSERT_NO_FATAL_FAILURE(ReadPreview("Shrub", preview));
        ASSERT_NO_FATAL_FAILURE(ReadPreview("Door", doorPreview));
    }
    // A symbol's preview as the list shows it: the grey background left out.
    void ReadPreview(const char* name, PfImage& image)
    {
        const std::vector<uint8_t> bmp = ReadStream(Library(), { name, "Bitmaps", "Color" });
        ASSERT_FALSE(bmp.empty()) << "the library holds no colour preview of " << name;
        image = DecodeWithImageMagick(bmp, folder.Path() / name);
        ASSERT_EQ(image.Width(), 35);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const PfRgba c = image.Pixel(x, y);
                if (c.r == 192 && c.g == 192 && c.b == 192)
                    image.SetPixel(x, y, PfRgba{ 0, 0, 0, 0 });
            }
    }
    // The symbol of that preview made current in the explorer (its library
    // double-clicked, its preview clicked, Set Current, Close); the point
    // placement that then starts is ended by Escape.
    void MakeCurrent(const PfImage& image, const char* shot)
    {
        const PfXWindow explorer = OpenSymbolExplorer(shot);
        ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no explorer";
        ASSERT_TRUE(OpenExplorerLibrary(input, explorer, "Yard.slb")) << "Yard.slb could not be opened in the tree";
        Place at;
        const bool listed = input.WaitFor([&] {
            at = FindImage(input.Capture(explorer), image);
            return at.found;
        }, 20000);
        EXPECT_TRUE(input.KeepScreenshot(explorer, "vozuruz-array-explorer-list.png")) << input.Error();
        ASSERT_TRUE(listed) << "the list does not show the symbol";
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
    // The sheet takes the keys, then the key runs its command.
    void RunByKey(const char* key)
    {
        ASSERT_TRUE(Click(At(0.8, 0.85)) && Away()) << input.Error();
        ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, At(0.8, 0.85).x, At(0.8, 0.85).y) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Key(key) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the key: " << input.Error();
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
    // The drawing's shrubs (a new planner drawing holds inserts of its own).
    static std::vector<KtDbInsert*> Shrubs(KtDwg& dwg)
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            if (auto* insert = dynamic_cast<KtDbInsert*>(e); insert && insert->Name() == "Shrub")
                out.push_back(insert);
        return out;
    }

    PfImage preview;
    PfImage doorPreview;
};

TEST_F(VozuruzSymbolArrayMilestone, TwoClicksLayARowOfShrubsByTheLineRule)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(WriteLibrary());

    // The shrub made current in the explorer.
    ASSERT_NO_FATAL_FAILURE(MakeCurrent(preview, "vozuruz-array-explorer-menu.png"));
    // The array by its key; two clicks along the sheet.
    ASSERT_TRUE(Click(At(0.8, 0.85)) && Away()) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    const Pixel p1 = At(0.25, 0.45), p2 = At(0.70, 0.45);
    ASSERT_TRUE(input.MoveTo(main, p1.x, p1.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+y") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the key: " << input.Error();
    // Each click is taken before the next input: the first starts the
    // preview, which follows the pointer to the second.
    ASSERT_TRUE(Click(p1) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, (p1.x + p2.x) / 2, p1.y) && input.Sync(main) && StandsStill(main))
        << input.Error();
    ASSERT_TRUE(input.MoveTo(main, p2.x, p2.y) && input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-array-preview.png")) << input.Error();
    ASSERT_TRUE(Click(p2) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the array: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-array-row.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Saved by its key; the save check names the shrubs, OK saves on.
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        ASSERT_NE(ask, 0u) << "Ctrl+S opens no save box: " << input.Error();
        ASSERT_TRUE(input.Sync(ask)) << input.Error();
        ASSERT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
        ASSERT_TRUE(input.Type("row") && input.Key("Return")) << input.Error();
    }
    if (const PfXWindow check = input.WaitForWindow("Greenhouse Save", 20000)) {
        ASSERT_TRUE(input.Sync(check) && input.WaitUncovered(check) && StandsStill(check)) << input.Error();
        const fs::path png = folder.Path() / "check.png";
        ASSERT_TRUE(input.Screenshot(check, png.string())) << input.Error();
        const std::vector<Word> checkWords = ReadWords(png.string());
        const Word* ok = FindWord(checkWords, "OK");
        ASSERT_NE(ok, nullptr) << "no OK on the save check: " << TextOf(checkWords);
        ASSERT_TRUE(input.Click(check, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone("Greenhouse Save", 20000)) << "OK does not close the save check";
    }
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("row") != std::string::npos; }, 20000))
        << "the drawing was not saved: " << input.Title(main);
    const fs::path saved = SavedDocument("row");
    ASSERT_FALSE(saved.empty()) << "no file row.* was written";
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
    MapSheet(dwg->Variables().DrawingSheet);
    const Point w1 = World(p1), w2 = World(p2);
    const double pixel = std::max(perPixelX, perPixelY);
    // The line rule: n = floor((L + q - w) / q) symbols of width w = 48 at
    // spacing q (the width, as the command sets it), the first w / 2 from
    // the start, each next q further.
    const double q = dwg->Variables().SymbolSpacingX;
    EXPECT_NEAR(q, 2 * kHalf, 1e-9) << "SymbolSpacingX is not the shrub's width";
    const double length = std::hypot(w2.x - w1.x, w2.y - w1.y);
    const int n = static_cast<int>(std::floor((length + q - 2 * kHalf) / q));
    ASSERT_GT(n, 1) << "the clicks lie " << length << " apart";
    const std::vector<KtDbInsert*> inserts = Shrubs(*dwg);
    for (KtDbInsert* i : inserts)
        EXPECT_LT(std::fabs(i->position().y - w1.y), 2 * pixel) << "a shrub off the row at " << i->position().x;
    // A pixel either way at the clicks may make one shrub more or fewer.
    ASSERT_NEAR(static_cast<int>(inserts.size()), n, 1) << "the row of " << length << " holds " << inserts.size();
    const double ux = (w2.x - w1.x) / length, uy = (w2.y - w1.y) / length;
    for (std::size_t k = 0; k < inserts.size(); ++k) {
        const double along = kHalf + q * static_cast<double>(k);
        EXPECT_NEAR(inserts[k]->position().x, w1.x + along * ux, 2 * pixel) << k;
        EXPECT_NEAR(inserts[k]->position().y, w1.y + along * uy, 2 * pixel) << k;
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzSymbolArrayMilestone, ADoorSetIntoALineSplitsItAndOneUndoGivesTheLineBack)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(WriteLibrary());

    // A line across the sheet.
    const Pixel a = At(0.20, 0.50), b = At(0.80, 0.50);
    ASSERT_NO_FATAL_FAILURE(RunByKey("Ctrl+Shift+k"));
    ASSERT_NO_FATAL_FAILURE(ClickStill(a));
    ASSERT_NO_FATAL_FAILURE(ClickStill(b));
    ASSERT_TRUE(Away() && Keys({ "Escape" })) << input.Error();

    // The door current; the insert by its key: a click on the line, one
    // above it for the side.
    ASSERT_NO_FATAL_FAILURE(MakeCurrent(doorPreview, "vozuruz-door-explorer-menu.png"));
    const Pixel on = At(0.40, 0.50), above = At(0.45, 0.40);
    ASSERT_NO_FATAL_FAILURE(RunByKey("Ctrl+Shift+j"));
    ASSERT_NO_FATAL_FAILURE(ClickStill(on));
    ASSERT_TRUE(input.MoveTo(main, above.x, above.y) && input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-preview.png")) << input.Error();
    ASSERT_TRUE(Click(above) && Away() && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-set.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    std::unique_ptr<KtDwg> set = SaveAndRead("wall", true);
    ASSERT_TRUE(set);
    MapSheet(set->Variables().DrawingSheet);
    const Point wa = World(a), wb = World(b), won = World(on);
    const double pixel = std::max(perPixelX, perPixelY);
    // The line becomes two with a gap of the door's opening at the door,
    // which stands on the line, turned with it and on its upper side.
    const std::vector<KtDbInsert*> doors = Named(*set, "Door");
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_NEAR(doors[0]->position().x, won.x, 2 * pixel);
    EXPECT_NEAR(doors[0]->position().y, wa.y, 2 * pixel);
    EXPECT_NEAR(KtGeAngle::Normal(double(doors[0]->rotation())), 0.0, 1e-9);
    EXPECT_GT(doors[0]->scaleFactors().sy, 0.0) << "the door is mirrored to the lower side";
    std::vector<AcGeLineSeg3d> lines = Lines(*set);
    ASSERT_EQ(lines.size(), 2u) << "the line was not split";
    const double x = doors[0]->position().x;
    EXPECT_NEAR(lines[0].startPoint().x, wa.x, 2 * pixel);
    EXPECT_NEAR(lines[0].endPoint().x, x, 1e-6);
    EXPECT_NEAR(lines[1].startPoint().x, x + kDoor, 1e-6);
    EXPECT_NEAR(lines[1].endPoint().x, wb.x, 2 * pixel);

    // One Ctrl+Z gives back the whole line and takes the door away.
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-door-undone.png")) << input.Error();
    std::unique_ptr<KtDwg> undone = SaveAndRead("wall", false);
    ASSERT_TRUE(undone);
    EXPECT_TRUE(Named(*undone, "Door").empty());
    lines = Lines(*undone);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].startPoint().x, wa.x, 2 * pixel);
    EXPECT_NEAR(lines[0].endPoint().x, wb.x, 2 * pixel);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzSymbolArrayMilestone, TheRubberStampCopiesTheSelectedShrubsAndGivesTheShrubBack)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(WriteLibrary());
    ASSERT_NO_FATAL_FAILURE(MakeCurrent(preview, "vozuruz-stamp-explorer-menu.png"));

    // A short row of shrubs by the array.
    const Pixel p1 = At(0.25, 0.30), p2 = At(0.40, 0.30);
    ASSERT_NO_FATAL_FAILURE(RunByKey("Ctrl+Shift+y"));
    ASSERT_NO_FATAL_FAILURE(ClickStill(p1));
    ASSERT_NO_FATAL_FAILURE(ClickStill(p2));
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    // Selected by a box drawn round them.
    const Pixel from = At(0.20, 0.22), to = At(0.45, 0.38);
    ASSERT_TRUE(input.Drag(main, from.x, from.y, to.x, to.y) && input.Sync(main) && StandsStill(main))
        << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-stamp-selected.png")) << input.Error();
    // The stamp by its key; two clicks stamp two copies.
    ASSERT_TRUE(input.MoveTo(main, At(0.3, 0.6).x, At(0.3, 0.6).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+q") && input.Sync(main) && StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ClickStill(At(0.3, 0.6)));
    ASSERT_NO_FATAL_FAILURE(ClickStill(At(0.6, 0.6)));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-stamp-stamped.png")) << input.Error();
    ASSERT_TRUE(Away() && Keys({ "Escape" }) && StandsStill(main)) << input.Error();

    std::unique_ptr<KtDwg> dwg = SaveAndRead("stamped", true);
    ASSERT_TRUE(dwg);
    MapSheet(dwg->Variables().DrawingSheet);
    const double pixel = std::max(perPixelX, perPixelY);
    const std::vector<KtDbInsert*> shrubs = Named(*dwg, "Shrub");
    ASSERT_FALSE(shrubs.empty());
    std::size_t row = 0, first = 0, second = 0;
    const double yRow = World(p1).y, yStamps = World(At(0.3, 0.6)).y;
    for (KtDbInsert* shrub : shrubs) {
        if (std::fabs(shrub->position().y - yRow) < 2 * pixel)
            ++row;
        else if (std::fabs(shrub->position().y - yStamps) < 2 * pixel)
            (shrub->position().x < World(At(0.45, 0.6)).x ? first : second) += 1;
    }
    EXPECT_GT(row, 1u);
    EXPECT_EQ(first, row) << "the first stamp does not copy the row";
    EXPECT_EQ(second, row) << "the second stamp does not copy the row";
    EXPECT_EQ(shrubs.size(), 3 * row);
    // The stamp's own symbol is gone and the shrub is current again.
    EXPECT_STREQ(dwg->Variables().SymbolName.text, "Shrub");
    for (KtDbEntity* s : dwg->EntityHost()->SymbolDefinitions())
        EXPECT_EQ(static_cast<KtDbSymbol*>(s)->Name().rfind("Stamp", 0), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
