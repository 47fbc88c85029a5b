// The built planner's first start as a person meets it: on private folders
// the climate-zone picker comes up over the main window, a click on its OK
// button (found on the screen) closes it, a click on its OK button closes
// the Beginner-mode notice, the main window shows an empty drawing, the
// catalogue's databases are made, and the
// desktop then knows the planner, its drawings and its icon. A second start with "/walls" hands its switch over and ends
// while the first goes on with a second drawing, and no start has written the backup setting. Shapes drawn from the
// Draw menu by the pointer show at once, a save by typed keys writes them to a native drawing at the clicked
// points, and a new start opens that drawing by File > Open and shows them again. The tool boxes stand at their
// docks with the core's button images, and a click on the standard bar's Close button closes the drawing. A user
// tool box named in the settings shows the rectangle's button, whose click and two clicks in the drawing draw a
// rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/halvern/StarterCatalogueChecks.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/vozuruz/VozuruzBarPictures.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// The rows of the planner's Draw menu that lead to the shapes: the entity
// popup's circle and rectangle popups, and their entries.
constexpr MenuRow kCirclePopup{ 2, 0 };
constexpr MenuRow kRectanglePopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
constexpr MenuRow kRotatedRectangle{ 1, 0 };
constexpr MenuRow kEllipse{ 6, 2 };
// The File menu's Open and Save entries.
constexpr MenuRow kOpen{ 1, 0 };
constexpr MenuRow kSave{ 4, 1 };

class VozuruzFirstStart : public VozuruzPlanner {
protected:
    VozuruzFirstStart() : VozuruzPlanner("vozuruz-first-start") {}
};

TEST_F(VozuruzFirstStart, ThePickerAndTheNoticeCloseByInputAndASecondStartHandsOver)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;

    // The start opened an empty drawing: its sheet lies on the grey desk of
    // the main window and holds no ink, only the paper and its faint grid
    // (waiting, since the view's first paints may not be its last).
    Sheet sheet;
    PfImage window;
    int ink = -1, paper = 0;
    const bool shown = input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        if (!sheet.found)
            return false;
        SheetContent(window, sheet, ink, paper);
        // The origin's small axis mark is the only dark thing on an empty sheet.
        return ink < 64;
    }, 20000);
    EXPECT_TRUE(shown) << (sheet.found ? "the new drawing is not empty: " + std::to_string(ink) + " dark pixels"
                                       : std::string("the main window shows no drawing"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-main-window.png")) << input.Error();
    const int oneDrawingInk = sheet.found ? InkAboveSheet(window, sheet) : 0;
    if (shown) {
        const Box& in = sheet.inside;
        EXPECT_GT(in.width, window.Width() / 2);
        EXPECT_GT(in.height, window.Height() / 3);
        const PfRgba desk = window.Pixel(in.x + in.width / 2, in.y - 4);
        EXPECT_LT(int(desk.r) + desk.g + desk.b, 3 * 230) << "no desk above the sheet";
        EXPECT_GT(paper, in.width * in.height / 2) << "the sheet is not paper";
    }

    // The first start made the catalogue's three databases.
    namespace fs = std::filesystem;
    for (const char* file : { "Verdigo-Object.mdb", "Verdigo-Quote.mdb", "Verdigo-Greenhouse.mdb" })
        EXPECT_GT(fs::file_size(fs::path(data) / "Halvern" / "Verdigo" / "Database" / file), 0u) << file;
    // Beside them the library folder: the standard symbol libraries and the
    // user library, which the library manager found valid and kept as the
    // library folder of the settings.
    const fs::path symbols = fs::path(data) / "Halvern" / "Verdigo" / "Symbols";
    for (const char* file : { "Tree - Deciduous.slb", "Irrigation.slb", "User.slb" })
        EXPECT_TRUE(fs::is_regular_file(symbols / file)) << file;
    EXPECT_FALSE(fs::exists(symbols / "Backup")) << "a first start's libraries need no upgrade";
    // The starter catalogue installed beside the planner is the user's now,
    // its libraries in the library folder the settings keep (below).
    if (!ExpectStarterCatalogueIn(VERDIGO_VOZURUZ_PROGRAM, data))
        std::cout << "The build installed no starter catalogue beside the planner.\n";

    // The desktop knows the planner, its drawings and its icon.
    const std::string entry = PfTestReadFile(fs::path(data) / "applications" / "halvern-vozuruz.desktop");
    EXPECT_NE(entry.find("\nIcon=halvern-vozuruz\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-tessary-landscape;"), std::string::npos) << entry;
    const std::string package = PfTestReadFile(fs::path(data) / "mime" / "packages" / "halvern-x-tessary-landscape.xml");
    EXPECT_NE(package.find("<glob pattern=\"*.vdn\""), std::string::npos) << package;
    EXPECT_EQ(PfTestReadFile(fs::path(data) / "icons" / "hicolor" / "256x256" / "apps" / "halvern-vozuruz.png"),
        PfTestReadFile(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "vozuruz" / "Vozuruz.png"));

    // A second start with a switch hands it over and ends; the first runs on.
    const PfStartedProgram again = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM, "/walls" });
    ASSERT_GT(again.pid, 0) << again.error;
    second = again.pid;
    EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end";
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first start ended";
    // The handed-over start made a second drawing from the default template:
    // a second tab's title joins the first's over an empty sheet.
    EXPECT_TRUE(input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        if (!sheet.found)
            return false;
        SheetContent(window, sheet, ink, paper);
        return ink < 64 && InkAboveSheet(window, sheet) > oneDrawingInk + 40;
    }, 20000)) << "the hand-over made no second, empty drawing";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-after-hand-over.png")) << input.Error();

    // Neither start wrote the user's backup setting.
    std::string settings;
    for (const auto& file : fs::recursive_directory_iterator(config))
        if (file.is_regular_file())
            settings += PfTestReadFile(file.path());
    EXPECT_NE(settings.find("Vozuruz"), std::string::npos) << "the planner's settings were not found";
    std::string machine;
    for (const auto& file : fs::recursive_directory_iterator(folder.Path()))
        if (file.is_regular_file() && file.path().string().find("/Symbols/") == std::string::npos)
            machine += PfTestReadFile(file.path());
    EXPECT_NE(machine.find(symbols.string()), std::string::npos) << "the library folder was not kept";
    EXPECT_EQ(settings.find("AlwaysBackup"), std::string::npos);
}

TEST_F(VozuruzFirstStart, ShapesDrawnFromTheDrawMenuAreSavedAtTheClickedPointsAndShowAgainWhenOpened)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    Sheet sheet;
    PfImage window;
    ASSERT_TRUE(input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        return sheet.found;
    }, 20000)) << "the main window shows no drawing";
    const Box in = sheet.inside;
    auto at = [&](double fx, double fy) { return Pixel{ in.x + int(fx * in.width), in.y + int(fy * in.height) }; };
    auto click = [&](Pixel p) { return input.Click(main, p.x, p.y) && input.Sync(main); };
    auto away = [&] { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); };
    // Waits until every point shows ink; the window then.
    auto shows = [&](const std::vector<Pixel>& points) {
        return input.WaitFor([&] {
            window = input.Capture(main);
            for (const Pixel& p : points)
                if (ShapeInkNear(window, p.x, p.y) == 0)
                    return false;
            return true;
        }, 20000);
    };

    // The rectangle from two corners.
    const Pixel a = at(0.15, 0.2), b = at(0.35, 0.45);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kRectanglePopup, kRectangle }, "vozuruz-draw-menu.png"));
    ASSERT_TRUE(MenusClosed() && CommandPrompts()) << "the menus stay open: the rectangle could not be picked";
    ASSERT_TRUE(click(a) && click(b) && away()) << input.Error();
    EXPECT_TRUE(shows({ { (a.x + b.x) / 2, a.y }, { a.x, (a.y + b.y) / 2 }, { (a.x + b.x) / 2, b.y } }))
        << "the rectangle does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-rectangle.png")) << input.Error();

    // The rotated rectangle from a side and a point its opposite side passes.
    const Pixel r0 = at(0.5, 0.2), r1 = at(0.75, 0.3), r2 = at(0.7, 0.45);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kRectanglePopup, kRotatedRectangle }, "vozuruz-draw-menu-2.png"));
    ASSERT_TRUE(MenusClosed() && CommandPrompts()) << "the menus stay open: the rotated rectangle could not be picked";
    ASSERT_TRUE(click(r0) && click(r1) && click(r2) && away()) << input.Error();
    EXPECT_TRUE(shows({ { (r0.x + r1.x) / 2, (r0.y + r1.y) / 2 } })) << "the rotated rectangle does not show";

    // The ellipse in the box of two corners.
    const Pixel e0 = at(0.2, 0.6), e1 = at(0.45, 0.85);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kCirclePopup, kEllipse }, "vozuruz-draw-menu-3.png"));
    ASSERT_TRUE(MenusClosed() && CommandPrompts()) << "the menus stay open: the ellipse could not be picked";
    ASSERT_TRUE(click(e0) && click(e1) && away()) << input.Error();
    EXPECT_TRUE(shows({ { (e0.x + e1.x) / 2, e0.y }, { e0.x, (e0.y + e1.y) / 2 } })) << "the ellipse does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-three-shapes.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();

    // File > Save of the unnamed drawing asks for a name: the typed name,
    // without an extension, goes into its name field, and the drawing is
    // saved as a native drawing under it.
    ASSERT_TRUE(PickFromMenu("Alt+F", { kSave }, "vozuruz-file-menu.png"));
    const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
    ASSERT_NE(ask, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(ask)) << input.Error();
    EXPECT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
    EXPECT_TRUE(input.KeepScreenshot(ask, "vozuruz-save-dialog.png")) << input.Error();
    ASSERT_TRUE(input.Type("garden") && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("garden") != std::string::npos; }, 20000))
        << "the drawing was not saved under its typed name: " << input.Title(main);
    const std::filesystem::path saved = SavedDocument("garden");
    ASSERT_FALSE(saved.empty()) << "no file garden.* was written";
    std::string extension = saved.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(extension, ".vdn") << saved;

    // The native reader finds the shapes at the clicked points: the sheet on
    // the screen is the drawing's sheet, so a pixel maps to the world by
    // the two boxes.
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    const KtGeBox3d paper = dwg->Variables().DrawingSheet;
    const double perPixelX = (paper.Max().x - paper.Min().x) / (in.width + 1);
    const double perPixelY = (paper.Max().y - paper.Min().y) / (in.height + 1);
    auto world = [&](Pixel p) {
        return KtGePoint3d(paper.Min().x + (p.x - in.x + 1) * perPixelX, paper.Max().y - (p.y - in.y + 1) * perPixelY, 0);
    };
    const double tolerance = 1.5 * std::max(perPixelX, perPixelY);
    auto near = [&](const KtGePoint3d& p, const KtGePoint3d& q) {
        return std::hypot(p.x - q.x, p.y - q.y) <= tolerance;
    };
    std::vector<std::vector<KtGePoint3d>> quads;
    std::vector<KtDbEllipse*> ellipses;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e)) {
        if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
            KtGePoly shape;
            ASSERT_TRUE(poly->GetPOLY(shape));
            EXPECT_TRUE(shape.isClosed());
            quads.emplace_back(shape.m_points, shape.m_points + shape.m_count);
        } else if (auto* ellipse = dynamic_cast<KtDbEllipse*>(e)) {
            ellipses.push_back(ellipse);
        }
    }
    ASSERT_EQ(quads.size(), 2u);
    ASSERT_EQ(ellipses.size(), 1u);
    // Each expected corner is a vertex of the polyline.
    auto hasCorners = [&](const std::vector<KtGePoint3d>& quad, const std::vector<KtGePoint3d>& corners) {
        if (quad.size() != 4)
            return false;
        for (const KtGePoint3d& c : corners)
            if (std::none_of(quad.begin(), quad.end(), [&](const KtGePoint3d& v) { return near(v, c); }))
                return false;
        return true;
    };
    const KtGePoint3d wa = world(a), wb = world(b);
    EXPECT_TRUE(hasCorners(quads[0], { wa, { wb.x, wa.y, 0 }, wb, { wa.x, wb.y, 0 } }))
        << "the rectangle is not at its clicked corners";
    // The rotated one: the clicked side, and the side opposite moved square
    // to it as far as the third click lies from the first side's line.
    const KtGePoint3d w0 = world(r0), w1 = world(r1), w2 = world(r2);
    const double sx = w1.x - w0.x, sy = w1.y - w0.y, length = std::hypot(sx, sy);
    const double side = (sx * (w2.y - w0.y) - sy * (w2.x - w0.x)) / length;
    const double ox = -sy / length * side, oy = sx / length * side;
    EXPECT_TRUE(hasCorners(quads[1], { w0, w1, { w1.x + ox, w1.y + oy, 0 }, { w0.x + ox, w0.y + oy, 0 } }))
        << "the rotated rectangle is not at its clicked points";
    const KtGePoint3d we0 = world(e0), we1 = world(e1);
    EXPECT_TRUE(near(ellipses[0]->center(), { (we0.x + we1.x) / 2, (we0.y + we1.y) / 2, 0 }));
    EXPECT_NEAR(ellipses[0]->majorRadius(), std::max(std::fabs(we1.x - we0.x), std::fabs(we1.y - we0.y)) / 2, tolerance);
    EXPECT_NEAR(ellipses[0]->minorRadius(), std::min(std::fabs(we1.x - we0.x), std::fabs(we1.y - we0.y)) / 2, tolerance);

    // The planner closes; a new start opens the file by File > Open and the
    // typed name, and shows the shapes where they were drawn.
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    ASSERT_NE(WaitForEnd(pid, 30000), -1) << "the planner did not end";
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(PickFromMenu("Alt+F", { kOpen }, "vozuruz-file-menu-open.png"));
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open dialog";
    ASSERT_TRUE(input.Sync(open)) << input.Error();
    EXPECT_TRUE(NameFieldTakesTheTyping(open)) << "the name field does not take the typing";
    EXPECT_TRUE(input.KeepScreenshot(open, "vozuruz-open-dialog.png")) << input.Error();
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("garden") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && away()) << input.Error();
    EXPECT_TRUE(shows({ { (a.x + b.x) / 2, a.y }, { (r0.x + r1.x) / 2, (r0.y + r1.y) / 2 }, { e0.x, (e0.y + e1.y) / 2 } }))
        << "the opened drawing does not show its shapes";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-reopened.png")) << input.Error();
}

// The tool boxes of a first start stand at their docks, the standard bar at
// the top and the quick-design bar at the left, each button showing the
// core's image of its command (Property Line's greyed: its command is not
// built yet); a click on the standard bar's Close button runs Close, which
// closes the empty drawing.
TEST_F(VozuruzFirstStart, TheToolBoxesShowTheirImagesAtTheirDocksAndAButtonRunsItsCommand)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    const PfImage fileNew = ButtonImage(111), close = ButtonImage(121), quickDesign = ButtonImage(1868);
    ASSERT_FALSE(fileNew.IsEmpty());
    ASSERT_FALSE(close.IsEmpty());
    ASSERT_FALSE(quickDesign.IsEmpty());
    PfImage window;
    Sheet sheet;
    Place atNew, atClose, atQuick;
    const bool shown = input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        atNew = FindImage(window, fileNew);
        atClose = FindImage(window, close);
        atQuick = FindImage(window, Greyed(quickDesign));
        return sheet.found && atNew.found && atClose.found && atQuick.found;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tool-boxes.png")) << input.Error();
    ASSERT_TRUE(shown) << "sheet " << sheet.found << ", New " << atNew.found << ", Close " << atClose.found
                       << ", quick design " << atQuick.found;
    // "Standard" lies at the top above the drawing, New first, then Close.
    EXPECT_LT(atNew.y + 16, sheet.inside.y);
    EXPECT_EQ(atClose.y, atNew.y);
    EXPECT_LT(atNew.x, atClose.x);
    // The quick-design bar lies at the left, beside the drawing.
    EXPECT_LT(atQuick.x + 16, sheet.inside.x);
    EXPECT_GT(atQuick.y, atNew.y);

    ASSERT_TRUE(input.Click(main, atClose.x + 8, atClose.y + 8)) << input.Error();
    const bool closed = input.WaitFor([&] { return !FindSheet(input.Capture(main)).found; }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-closed-by-tool-button.png")) << input.Error();
    EXPECT_TRUE(closed) << "the drawing is still shown after a click on Close";
}

// The Paper Scale bar of a first start, read from the screen: left of its
// Auto Scale button the sheet size drop-down names the new drawing's paper
// (U.S. Letter) and the drawing scale drop-down its scale's row (a new U.S.
// drawing is drawn at 1/192, the row "1/16" = 1'"). Auto Scale's command is
// not built yet: the button shows greyed.
TEST_F(VozuruzFirstStart, ThePaperScaleBarNamesTheNewDrawingsPaperAndScaleBesideAutoScale)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    const PfImage autoScale = ButtonImage(596);
    ASSERT_FALSE(autoScale.IsEmpty());
    const std::filesystem::path shot = folder.Path() / "paper-scale.png";
    Place at;
    std::string read;
    size_t paper = std::string::npos, scale = std::string::npos;
    const bool reads = input.WaitFor([&] {
        at = FindImage(input.Capture(main), Greyed(autoScale));
        if (!at.found || !input.Screenshot(main, shot.string()))
            return false;
        // The line of both drop-downs, up to the button.
        const int width = std::min(at.x, 480);
        read = Letters(ReadLine(shot.string(), at.x - width, std::max(0, at.y - 4), width, 24));
        paper = read.find("letter");
        scale = paper == std::string::npos ? paper : read.find("116", read.find("11in", paper));
        return paper != std::string::npos && scale != std::string::npos;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-paper-scale-bar.png")) << input.Error();
    ASSERT_TRUE(at.found) << "the Paper Scale bar shows no greyed Auto Scale button";
    EXPECT_NE(paper, std::string::npos) << "the sheet size names no paper: " << read;
    EXPECT_NE(scale, std::string::npos) << "the drawing scale names no 1/16\" = 1' row after the paper: " << read;
    EXPECT_TRUE(reads);
}

// A contractor's own tool box: "Bars\Custom_1" names a toolbox file (written
// here by hand from its layout) whose one set holds the rectangle command,
// so the start shows that tool box, docked at the bottom, with the
// rectangle's button image; a click on the button starts the rectangle, and
// two clicks in the drawing draw it between them. The Standard bar's
// Property Painter, greyed on the empty drawing, then shows in colour.
TEST_F(VozuruzFirstStart, AUserToolBoxFromItsFileShowsTheRectangleButtonAndItsClickDrawsARectangle)
{
    namespace fs = std::filesystem;
    // The toolbox file: the 32-byte name field, version 100, one set, one
    // record: command 245 at set 0, position 0, shown.
    const fs::path toolbox = folder.Path() / "rectangle.tbx";
    {
        std::string bytes = "Halvern Toolbar";
        bytes.resize(32, '\0');
        const unsigned char rest[] = { 0x64, 0x00, 0x01, 0x00, 0x01, 0x00, 0xF5, 0x00, 0x00, 0x00, 0x02, 0x00 };
        bytes.append(reinterpret_cast<const char*>(rest), sizeof rest);
        std::ofstream(toolbox, std::ios::binary) << bytes;
    }
    fs::create_directories(fs::path(config) / "Halvern");
    std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
        << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Bars\\Custom_1]\nFile=string:"
        << toolbox.string() << "\nEdge=string:8\nDockPosition=string:0 0\n";
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    const PfImage rectangle = ButtonImage(245);
    ASSERT_FALSE(rectangle.IsEmpty());
    PfImage window;
    Sheet sheet;
    Place button;
    // The frame lays the bottom dock out after its first paints and the
    // drawing then fits the smaller pane: the sheet must stand still.
    Box last{ -1, -1, 0, 0 };
    const bool shown = input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        button = FindImage(window, rectangle);
        const Box now = sheet.inside;
        const bool still = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
        last = now;
        return sheet.found && button.found && still;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-user-tool-box.png")) << input.Error();
    ASSERT_TRUE(shown) << "sheet " << sheet.found << ", rectangle button " << button.found;
    // The user tool box lies at the bottom, below the drawing.
    EXPECT_GT(button.y, sheet.inside.y + sheet.inside.height);
    int ink = 0, paper = 0;
    SheetContent(window, sheet, ink, paper);
    ASSERT_LT(ink, 64) << "the drawing is not empty before the rectangle";
    constexpr int kPropertyPainter = 118;
    const PfImage painter = ButtonImage(kPropertyPainter);
    ASSERT_FALSE(painter.IsEmpty());
    Place painterAt;
    input.WaitFor([&] { return (painterAt = FindImage(input.Capture(main), Greyed(painter))).found; }, 20000);

    // The command's prompt takes the status bar (the strip at the window's
    // foot) once the command runs, which the pane's clicks must wait for.
    auto status = [&] {
        const PfImage shot = input.Capture(main);
        std::vector<PfRgba> strip;
        for (int y = shot.Height() - 20; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width() / 2; ++x)
                strip.push_back(shot.Pixel(x, y));
        return strip;
    };
    ASSERT_TRUE(input.MoveTo(main, button.x + 8, button.y + 8) && input.Sync(main)) << input.Error();
    // The pointer rests on the button past the planner's tip delay (400 ms),
    // a time it measures, so that the strip read next holds all the hover brings.
    ::usleep(500 * 1000);
    const std::vector<PfRgba> before = status();
    ASSERT_TRUE(input.Click(main, button.x + 8, button.y + 8) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return status() != before; }, 20000)) << "the rectangle shows no prompt";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-rectangle-started.png")) << input.Error();
    const Box in = sheet.inside;
    const Pixel a{ in.x + in.width * 3 / 10, in.y + in.height / 4 }, b{ in.x + in.width * 6 / 10, in.y + in.height / 2 };
    ASSERT_TRUE(input.Click(main, a.x, a.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Click(main, b.x, b.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main)) << input.Error();
    // Its four sides run between the clicked corners; the middle stays paper.
    const std::vector<Pixel> sides{ { (a.x + b.x) / 2, a.y }, { (a.x + b.x) / 2, b.y }, { a.x, (a.y + b.y) / 2 },
        { b.x, (a.y + b.y) / 2 } };
    // (A capture in the middle of a repaint may show more than the shape:
    // the wait is for the finished picture.)
    const bool drawn = input.WaitFor([&] {
        window = input.Capture(main);
        for (const Pixel& p : sides)
            if (ShapeInkNear(window, p.x, p.y) == 0)
                return false;
        return ShapeInkNear(window, (a.x + b.x) / 2, (a.y + b.y) / 2, 8) == 0;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-rectangle-by-tool-button.png")) << input.Error();
    EXPECT_TRUE(drawn) << "no open rectangle between the two clicks";
    // The painter needs something drawn to take from: greyed on the empty
    // drawing, the Standard bar's button shows in colour once the rectangle
    // is there.
    ASSERT_TRUE(painterAt.found) << "the Standard bar shows no greyed Property Painter on the empty drawing";
    const bool enabled =
        input.WaitFor([&] { return ImageAt(input.Capture(main), painter, painterAt.x, painterAt.y); }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-painter-enabled.png")) << input.Error();
    EXPECT_TRUE(enabled) << "the Property Painter stays greyed with the rectangle drawn";
}

} // namespace
