// The planner and DXF files as a person meets them, through real input only.
// A site plan that ezdxf writes at test time (layers in red, green and blue,
// lines, circles and a text) opens by File > Open with the open box's type
// list on DXF: the Import Options dialog from the box's Options button takes
// a typed unit factor; the text, whose import is not built, is said to be
// left out in one box and in the status line, which keeps the count over
// the opened drawing's prompt; the window's title names the file. The file is
// converted to a planner drawing: its own layers are set aside as
// "zzDwg:<name>" in dark grey (colour 15), so Zoom Extents shows every line
// dark grey and none in the file's layer colours. File > Save As with the
// type "Devovodu RealDWG 2000 DXF" and the Export Options dialog from its
// Options button writes a file that ogrinfo reads with the renamed layers,
// one feature per entity and the coordinates the stored unit factor gave. A
// cut DXF file
// shows the Import Errors dialog with the reader's log and opens nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;
using namespace vozuruz_tests;

// The View menu's Zoom Extents.
constexpr MenuRow kZoomExtents{ 10, 4 };

// The open box (717 x 407 under the tests' X server): its name field, its
// type list and its Options button; the type list's DXF import lies three
// rows above the native type it opens on.
constexpr Pixel kOpenName{ 263, 285 };
constexpr Pixel kOpenType{ 263, 328 };
constexpr Pixel kOpenOptions{ 579, 305 };
constexpr int kOpenDxfRowsUp = 3;
// The save box's Options button (its name field, type list and the rows to
// "Devovodu RealDWG 2000 DXF" are the test support's).
constexpr Pixel kSaveOptions{ 580, 51 };
// Import Options: the unit list, the custom factor field, "Ask when
// opening" and OK. Export Options: its box and OK. Import Errors: its log
// field's middle and OK from the box's bottom right.
constexpr Pixel kImportAsk{ 27, 115 };
constexpr Pixel kImportFactor{ 193, 82 };
constexpr Pixel kImportOk{ 122, 164 };
constexpr Pixel kExportBox{ 24, 22 };
constexpr Pixel kExportOk{ 79, 70 };

// The site plan: layer "Hedge" red (1) with two long lines, "Lawn" green (3)
// with a large circle, "Pond" blue (5) with a small one, "Notes" with a text.
const char* const kSitePlan = R"(
import sys, ezdxf
doc = ezdxf.new("R2010")
doc.layers.add("Hedge", color=1)
doc.layers.add("Lawn", color=3)
doc.layers.add("Pond", color=5)
doc.layers.add("Notes", color=7)
msp = doc.modelspace()
msp.add_line((10, 50), (190, 50), dxfattribs={"layer": "Hedge"})
msp.add_line((10, 70), (190, 70), dxfattribs={"layer": "Hedge"})
msp.add_circle((100, 130), 40, dxfattribs={"layer": "Lawn"})
msp.add_circle((30, 130), 10, dxfattribs={"layer": "Pond"})
msp.add_text("Garden", dxfattribs={"layer": "Notes", "height": 8}).set_placement((20, 20))
doc.saveas(sys.argv[1])
)";

// The layer table of a DXF file as ezdxf reads it: a line "name=colour"
// per layer.
const char* const kLayerTable = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layer in doc.layers:
    print("%s=%d" % (layer.dxf.name, layer.color))
)";

// Writes script into folder and runs it with ezdxf's Python on path.
bool RunEzdxf(const std::filesystem::path& folder, const char* script, const std::filesystem::path& path)
{
    const std::filesystem::path file = folder / "make_dxf.py";
    std::ofstream(file) << script;
    const std::string command = "/usr/bin/python3 '" + file.string() + "' '" + path.string() + "' 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::is_regular_file(path);
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings store's text of a double: its bytes in memory order as hex.
std::string StoredDouble(double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// The box b of shot as a picture of its own; empty when b is.
PfImage Cut(const PfImage& shot, const Box& b)
{
    if (b.width <= 0 || b.height <= 0)
        return {};
    PfImage part(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            part.SetPixel(x, y, shot.Pixel(b.x + x, b.y + y));
    return part;
}

// Pixels of one colour inside a box of a picture.
struct Ink {
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    std::map<int, int> perRow;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

template <class Match>
Ink InkOf(const PfImage& shot, int y0, int y1, Match match)
{
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(shot.Height(), y1); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (match(shot.Pixel(x, y))) {
                ++ink.count;
                ++ink.perRow[y];
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

bool Red(PfRgba c) { return c.r >= 200 && c.g <= 60 && c.b <= 60; }
bool Green(PfRgba c) { return c.g >= 200 && c.r <= 80 && c.b <= 80; }
bool Blue(PfRgba c) { return c.b >= 200 && c.r <= 60 && c.g <= 60; }
// Colour 15 of the colour table: "Dark Gray", 128, 128, 128.
bool DarkGrey(PfRgba c) { return c.r == 128 && c.g == 128 && c.b == 128; }

// The runs of columns of ink between rows y0 and y1 (exclusive), left to
// right, each as the ink's box within it.
std::vector<Ink> InkColumnRuns(const PfImage& shot, int y0, int y1, bool (*match)(PfRgba))
{
    std::vector<int> columns(size_t(shot.Width()), 0);
    for (int y = std::max(0, y0); y < std::min(shot.Height(), y1); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            columns[size_t(x)] += match(shot.Pixel(x, y));
    std::vector<Ink> runs;
    for (int x = 0; x < shot.Width();) {
        if (!columns[size_t(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < shot.Width() && columns[size_t(end)])
            ++end;
        Ink ink;
        for (int y = std::max(0, y0); y < std::min(shot.Height(), y1); ++y)
            for (int at = x; at < end; ++at)
                if (match(shot.Pixel(at, y))) {
                    ++ink.count;
                    ++ink.perRow[y];
                    ink.left = std::min(ink.left, at);
                    ink.right = std::max(ink.right, at);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        runs.push_back(ink);
        x = end;
    }
    return runs;
}

class VozuruzDxfExchange : public VozuruzPlanner {
protected:
    VozuruzDxfExchange() : VozuruzPlanner("vozuruz-dxf-exchange") {}

    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Settings() const { return folder.Path() / "config" / "Halvern" / "vozuruz.settings"; }

    // File > Open, its box settled.
    PfXWindow OpenBox()
    {
        if (!input.Key("Alt+F") || !input.Sync(main) || !input.Key("o"))
            return 0;
        return Dialog("Open Drawing File");
    }
    // The pointer rests on the status bar, off the drawing.
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }
    // The dark pixels of the text in the left half of the status bar.
    int StatusInk()
    {
        const PfImage shot = input.Capture(main);
        const PfXRect r = input.Geometry(main);
        int dark = 0;
        for (int y = r.height - 20; y < r.height - 3; ++y)
            for (int x = 20; x < r.width / 2; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                dark += c.r < 100 && c.g < 100 && c.b < 100;
            }
        return dark;
    }
    // File > Exit by its keys, and the planner ends by itself; shot keeps
    // the open File menu.
    void Exit(const char* shot)
    {
        ASSERT_TRUE(Away()) << input.Error();
        ASSERT_TRUE(input.Key("Alt+F") && input.Sync(main)) << input.Error();
        NewPopup({});
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
        // Exit's key; the program ends, so nothing answers after it.
        ASSERT_TRUE(input.Key("x")) << input.Error();
        EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the planner did not end by File > Exit";
    }
};

TEST_F(VozuruzDxfExchange, ADxfOpensConvertedWithItsLayersRenamedInDarkGreyAndSavesAsDxf2000ThatOgrinfoReads)
{
    std::filesystem::create_directories(Documents());
    const std::filesystem::path site = Documents() / "site.dxf";
    ASSERT_TRUE(RunEzdxf(folder.Path(), kSitePlan, site)) << "ezdxf did not write the site plan";
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());

    // File > Open; the type list picks DXF, whose Options button opens the
    // Import Options dialog.
    const PfXWindow open = OpenBox();
    ASSERT_NE(open, 0u) << "no open box: " << input.Error();
    ASSERT_TRUE(ChooseType(open, kOpenType, kOpenDxfRowsUp)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(open, "vozuruz-dxf-open-box.png")) << input.Error();
    ASSERT_TRUE(ClickIn(open, kOpenOptions)) << input.Error();
    const PfXWindow options = Dialog("Import Options");
    ASSERT_NE(options, 0u) << "the Options button opened no Import Options dialog";
    EXPECT_TRUE(input.KeepScreenshot(options, "vozuruz-import-options.png")) << input.Error();
    // "Ask when opening" off, 2.54 typed as the custom factor: the list
    // shows "Centimeters", and OK stores entry 3 and its factor.
    ASSERT_TRUE(ClickIn(options, kImportAsk)) << input.Error();
    ASSERT_TRUE(TypeInto(options, kImportFactor, "2.54")) << input.Error();
    ASSERT_TRUE(StandsStill(options)) << "Import Options does not settle after the typing: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(options, "vozuruz-import-options-centimeters.png")) << input.Error();
    ASSERT_TRUE(input.Click(options, kImportOk.x, kImportOk.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Import Options", 10000)) << "Import Options stays open after OK";
    const std::string settings = FileText(Settings());
    EXPECT_NE(settings.find("DefaultLinearFlag=string:3\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("DefaultLinearFactor=binary:" + StoredDouble(2.54) + "\n"), std::string::npos)
        << settings;

    // The typed name opens the file. Its text is of a kind whose import is
    // not built: one box says what was left out, and its OK lets the
    // drawing open; the title names it.
    const int promptInk = StatusInk();
    ASSERT_TRUE(TypeInto(open, kOpenName, "site.dxf") && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 30000)) << "no box says what was left out";
    ASSERT_EQ(Boxes().size(), 1u);
    const PfXWindow leftOut = Boxes().front();
    ASSERT_TRUE(input.Sync(leftOut)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(leftOut, "vozuruz-dxf-left-out.png")) << input.Error();
    const PfXRect leftOutBox = input.Geometry(leftOut);
    ASSERT_TRUE(input.Click(leftOut, leftOutBox.width / 2, leftOutBox.height - 16)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the box stays after its OK";
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("site") != std::string::npos; }, 30000))
        << "the DXF file did not open: " << input.Title(main);
    ASSERT_TRUE(input.WaitForWindowGone("Open Drawing File", 10000));
    ASSERT_TRUE(Away()) << input.Error();
    // Once: no second box; the status line keeps the count (far more text
    // than the base command's "[Select] Ready" it showed before) over the
    // opened drawing's first prompt.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // A span in which a second box would come: that none does is the answer.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Boxes().empty()) << "what was left out was said twice";
    int noticeInk = 0;
    const bool held = input.WaitFor([&] { return (noticeInk = StatusInk()) > 3 * promptInk + 100; }, 10000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-dxf-left-out-status.png")) << input.Error();
    EXPECT_TRUE(held) << "the status line's ink " << noticeInk << " against the prompt's " << promptInk;

    // View > Zoom Extents shows every entity, each in its layer's colour,
    // which the conversion made dark grey: no red, green or blue is left.
    // The hedge's two lines level, the lawn's circle round above them and
    // the pond's smaller one to its left.
    ASSERT_TRUE(PickFromMenu("Alt+V", { kZoomExtents }, "vozuruz-dxf-view-menu.png")) << input.Error();
    ASSERT_TRUE(MenusClosed() && Away()) << input.Error();
    Ink grey;
    PfImage shot;
    Box pane;
    const bool shown = input.WaitFor([&] {
        // The drawing pane, inside its rulers and scroll bars.
        const PfImage whole = input.Capture(main);
        shot = Cut(whole, pane = RuledPane(whole));
        grey = InkOf(shot, 0, shot.Height(), DarkGrey);
        return grey.count > 400;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-dxf-opened.png")) << input.Error();
    ASSERT_TRUE(shown) << "dark grey " << grey.count << " in the pane " << pane.x << "," << pane.y << " " << pane.width
                       << "x" << pane.height;
    EXPECT_EQ(InkOf(shot, 0, shot.Height(), Red).count, 0) << "the hedge keeps its red";
    EXPECT_EQ(InkOf(shot, 0, shot.Height(), Green).count, 0) << "the lawn keeps its green";
    EXPECT_EQ(InkOf(shot, 0, shot.Height(), Blue).count, 0) << "the pond keeps its blue";
    // Two rows of grey, each nearly as long as the grey's extent: two level
    // lines, the hedge, the widest of the plan.
    std::vector<int> longRows;
    for (const auto& [y, n] : grey.perRow)
        if (n > grey.Width() * 9 / 10)
            longRows.push_back(y);
    ASSERT_GE(longRows.size(), 2u) << "no level grey lines";
    EXPECT_GT(longRows.back() - longRows.front(), 10) << "the two hedge lines lie on one row";
    EXPECT_LE(longRows.size(), 4u) << "long grey rows lie elsewhere than on the hedge lines";
    const Ink hedge = InkOf(shot, longRows.front() - 1, longRows.back() + 2, DarkGrey);
    // Above the hedge, the pond's circle and then the lawn's, apart.
    const std::vector<Ink> circles = InkColumnRuns(shot, 0, longRows.front() - 1, DarkGrey);
    ASSERT_EQ(circles.size(), 2u) << "the grey above the hedge is not two circles apart";
    const Ink& pondInk = circles[0];
    const Ink& lawnInk = circles[1];
    // The circles as wide as high, the lawn's four times the pond's, and both
    // above the hedge: the lawn's lowest point (y = 90) 20 units above the
    // upper hedge line (y = 70), the pond's (y = 120) 50, as far as the
    // hedge's two lines lie apart and 2.5 times that, at 180 units to the
    // hedge's width.
    EXPECT_NEAR(lawnInk.Width(), lawnInk.Height(), 3);
    EXPECT_NEAR(pondInk.Width(), pondInk.Height(), 3);
    EXPECT_NEAR(double(lawnInk.Width()) / pondInk.Width(), 4.0, 0.3);
    const double perUnit = double(hedge.Width()) / 180.0;
    EXPECT_NEAR(longRows.back() - longRows.front(), 20 * perUnit, 3);
    EXPECT_NEAR(hedge.top - lawnInk.bottom, 20 * perUnit, 3);
    EXPECT_NEAR(hedge.top - pondInk.bottom, 50 * perUnit, 3);
    // The lawn's circle spans as much as 80 of the hedge lines' 180.
    EXPECT_NEAR(double(lawnInk.Width()) / hedge.Width(), 80.0 / 180.0, 0.03);

    // File > Save As, the type "Devovodu RealDWG 2000 DXF"; its Options
    // button opens Export Options, whose box goes off.
    ASSERT_TRUE(input.Key("Alt+F") && input.Sync(main) && input.Key("a")) << input.Error();
    const PfXWindow save = Dialog("Save Drawing File");
    ASSERT_NE(save, 0u) << "no save box";
    ASSERT_TRUE(ChooseType(save, kSaveType, kSaveDxf2000RowsUp)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(save, "vozuruz-dxf-save-box.png")) << input.Error();
    ASSERT_TRUE(ClickIn(save, kSaveOptions)) << input.Error();
    const PfXWindow exportOptions = Dialog("Export Options");
    ASSERT_NE(exportOptions, 0u) << "the Options button opened no Export Options dialog";
    EXPECT_TRUE(input.KeepScreenshot(exportOptions, "vozuruz-export-options.png")) << input.Error();
    ASSERT_TRUE(ClickIn(exportOptions, kExportBox)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(exportOptions, "vozuruz-export-options-off.png")) << input.Error();
    ASSERT_TRUE(input.Click(exportOptions, kExportOk.x, kExportOk.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Export Options", 10000)) << "Export Options stays open after OK";
    EXPECT_NE(FileText(Settings()).find("ExportBlackAsAutoCADWhite=string:0\n"), std::string::npos)
        << FileText(Settings());
    ASSERT_TRUE(TypeInto(save, kSaveName, "planting") && input.Key("Return")) << input.Error();
    std::filesystem::path saved;
    ASSERT_TRUE(input.WaitFor([&] {
        saved = SavedDocument("planting");
        return !saved.empty() && input.FindWindows("Save Drawing File").empty();
    }, 30000)) << "no file planting.* was written";
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(Boxes().empty()) << "the save showed a message";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-dxf-saved.png")) << input.Error();

    // ogrinfo reads the file: its layers under their new names, one feature
    // per line and circle of the site plan, each on its layer, in the layer's
    // dark grey, colour index 8 (which ogrinfo gives as #7f7f7f). A DXF
    // table name holds no colon: "zzDwg:Hedge" goes out as "zzDwg_Hedge".
    const std::string info = PfTestCommandOutput("ogrinfo -ro -al '" + saved.string() + "' 2>&1");
    EXPECT_NE(info.find("DXF"), std::string::npos) << info;
    // Each feature: its layer, its pen's colour and its points.
    struct Feature {
        std::string layer, style;
        std::vector<double> numbers;
    };
    std::vector<Feature> features;
    const std::regex layerField(R"(^\s*Layer \(String\) = (\S+)\s*$)");
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.rfind("OGRFeature(", 0) == 0)
            features.emplace_back();
        else if (features.empty())
            continue;
        else if (std::regex_match(line, m, layerField))
            features.back().layer = m[1];
        else if (line.rfind("  Style = ", 0) == 0)
            features.back().style = line.substr(10);
        else if (line.rfind("  LINESTRING", 0) == 0) {
            std::string points = line.substr(line.find('(') + 1);
            std::replace(points.begin(), points.end(), ',', ' ');
            std::istringstream numbers(points);
            for (double v = 0; numbers >> v;)
                features.back().numbers.push_back(v);
        }
    }
    std::map<std::string, std::vector<const Feature*>> perLayer;
    for (const Feature& f : features)
        perLayer[f.layer].push_back(&f);
    ASSERT_EQ(perLayer["zzDwg_Hedge"].size(), 2u) << info;
    ASSERT_EQ(perLayer["zzDwg_Lawn"].size(), 1u) << info;
    ASSERT_EQ(perLayer["zzDwg_Pond"].size(), 1u) << info;
    for (const auto& [layer, list] : perLayer)
        EXPECT_TRUE(layer == "zzDwg_Hedge" || layer == "zzDwg_Lawn" || layer == "zzDwg_Pond" || layer == "zzDwg_Notes")
            << "a feature on layer " << layer;
    for (const Feature& f : features)
        EXPECT_NE(f.style.find("#7f7f7f"), std::string::npos) << "a feature on " << f.layer << " styled " << f.style;
    // ezdxf reads the layer table: the site plan's layers renamed, in
    // colour index 8 (128, 128, 128), and none left under its old name.
    {
        const std::filesystem::path script = folder.Path() / "layers.py";
        std::ofstream(script) << kLayerTable;
        const std::string table
            = "\n" + PfTestCommandOutput("/usr/bin/python3 '" + script.string() + "' '" + saved.string() + "' 2>&1");
        for (const char* layer : { "Hedge", "Lawn", "Pond", "Notes" }) {
            EXPECT_NE(table.find("\nzzDwg_" + std::string(layer) + "=8\n"), std::string::npos) << table;
            EXPECT_EQ(table.find("\n" + std::string(layer) + "="), std::string::npos) << table;
        }
    }
    const std::string summary = PfTestCommandOutput("ogrinfo -ro -al -so '" + saved.string() + "' 2>&1");
    EXPECT_NE(summary.find("Feature Count: " + std::to_string(features.size())), std::string::npos) << summary;

    // The factor stored above made 2.54 file units one inch, and the
    // drawing's inches go out as they are: the hedge's lines from x = 10 to
    // 190 at y = 50 and 70 come back divided by 2.54, and the lawn's circle
    // about (100, 130) of radius 40 reaches x = 140 / 2.54.
    constexpr double kUnit = 2.54;
    const double tolerance = 1e-9;
    const std::vector<double> hedgeY{ 50 / kUnit, 70 / kUnit };
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<double>& n = perLayer["zzDwg_Hedge"][i]->numbers;
        ASSERT_EQ(n.size(), 6u) << info;
        EXPECT_NEAR(std::min(n[0], n[3]), 10 / kUnit, tolerance);
        EXPECT_NEAR(std::max(n[0], n[3]), 190 / kUnit, tolerance);
        EXPECT_NEAR(n[1], hedgeY[i], tolerance);
        EXPECT_NEAR(n[4], hedgeY[i], tolerance);
    }
    const std::vector<double>& lawn = perLayer["zzDwg_Lawn"][0]->numbers;
    ASSERT_FALSE(lawn.empty());
    double east = -1e300;
    for (size_t i = 0; i + 2 < lawn.size(); i += 3) {
        EXPECT_NEAR(std::hypot(lawn[i] - 100 / kUnit, lawn[i + 1] - 130 / kUnit), 40 / kUnit, 1e-6);
        east = std::max(east, lawn[i]);
    }
    EXPECT_NEAR(east, 140 / kUnit, 1e-6);
    ASSERT_NO_FATAL_FAILURE(Exit("vozuruz-dxf-file-exit.png"));
}

TEST_F(VozuruzDxfExchange, ACutDxfShowsTheImportErrorsAndOpensNothing)
{
    std::filesystem::create_directories(Documents());
    const std::filesystem::path whole = folder.Path() / "whole.dxf";
    ASSERT_TRUE(RunEzdxf(folder.Path(), kSitePlan, whole)) << "ezdxf did not write the site plan";
    // The file cut in the middle of its entities: no end of the section,
    // no end of the file.
    const std::string text = FileText(whole);
    const size_t entities = text.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    const size_t cut = text.find("CIRCLE", entities);
    ASSERT_NE(cut, std::string::npos);
    std::ofstream(Documents() / "broken.dxf", std::ios::binary) << text.substr(0, cut + 6) << "\n 10\n";
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    const std::string before = input.Title(main);

    const PfXWindow open = OpenBox();
    ASSERT_NE(open, 0u) << "no open box: " << input.Error();
    ASSERT_TRUE(TypeInto(open, kOpenName, "broken.dxf") && input.Key("Return")) << input.Error();
    const PfXWindow errors = Dialog("Import Errors");
    ASSERT_NE(errors, 0u) << "the cut file showed no Import Errors dialog";
    // The log field holds text: dark ink on its white.
    const PfXRect box = input.Geometry(errors);
    int dark = 0;
    const bool logged = input.WaitFor([&] {
        const PfImage shot = input.Capture(errors);
        dark = 0;
        for (int y = 10; y < box.height - 50; ++y)
            for (int x = 10; x < box.width - 10; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                dark += c.r < 100 && c.g < 100 && c.b < 100;
            }
        return dark > 50;
    }, 10000);
    EXPECT_TRUE(input.KeepScreenshot(errors, "vozuruz-import-errors.png")) << input.Error();
    EXPECT_TRUE(logged) << "the Import Errors dialog shows no log";
    // OK at the bottom right closes it.
    ASSERT_TRUE(input.Click(errors, box.width - 50, box.height - 22)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Import Errors", 10000)) << "Import Errors stays open after OK";
    // What the open says of the refusal closes by its OK.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // A span in which the notice comes, if the open gives one.
    std::this_thread::sleep_for(1s);
    for (int i = 0; i < 3 && !Boxes().empty(); ++i) {
        const PfXWindow notice = Boxes().front();
        ASSERT_TRUE(input.Sync(notice)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(notice, "vozuruz-import-refused.png")) << input.Error();
        const PfXRect r = input.Geometry(notice);
        ASSERT_TRUE(input.Click(notice, r.width / 2, r.height - 16)) << input.Error();
        input.WaitFor([&] {
            const std::vector<PfXWindow> now = Boxes();
            return std::find(now.begin(), now.end(), notice) == now.end();
        }, 10000);
    }
    if (!input.FindWindows("Open Drawing File").empty()) {
        const PfXWindow still = input.WaitForWindow("Open Drawing File", 1000);
        const PfXRect r = input.Geometry(still);
        ASSERT_TRUE(input.Key("Escape") || input.Click(still, r.width - 40, r.height - 22)) << input.Error();
        input.WaitForWindowGone("Open Drawing File", 10000);
    }
    EXPECT_EQ(input.Title(main).find("broken"), std::string::npos) << input.Title(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-import-errors-after.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit("vozuruz-dxf-errors-file-exit.png"));
}

} // namespace
