// The planner as a drawing program, used as a person uses it: past the
// first boxes the designer draws lines, chained lines, a line at the
// drawing's line angle to the first and one perpendicular to it, an open
// polyline, a freehand stroke and a revision cloud, started from the Draw
// menu, a shortcut key of the settings and a button of a user tool box, with
// a wheel turn zooming in between. Every entity is one undo step. A click,
// a Shift+click and a Shift+box select four of them, Delete removes them in
// one step and one Ctrl+Z brings them back. The drawing saved by typed keys
// is read back after a second start by the native reader, and File > Open
// shows it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The rows of the Draw menu's polyline popup and of the line and polyline
// popups' entries, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPolylinePopup{ 3, 1 };
constexpr MenuRow kLinePerpendicular{ 4, 0 };
constexpr MenuRow kPolylineSingle{ 0, 0 };
constexpr MenuRow kPolylineSketch{ 4, 2 };
// The command ids of the user tool box's button and of the shortcut.
constexpr int kCmdCloudIrregular = 349;
// One wheel notch in a plan view zooms in by the WheelZoomFactor of a first
// start, keeping the point under the pointer.
constexpr double kWheelZoom = 1.2;
// The freehand command's least pointer travel between vertices, in pixels,
// in a new drawing.
constexpr double kSketchUnit = 8;

// The foot of p on the line through a in direction d.
Point Foot(Point p, Point a, Point d)
{
    const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
    return { a.x + t * d.x, a.y + t * d.y };
}

class VozuruzDrawSelectUndo : public VozuruzPlanner {
protected:
    VozuruzDrawSelectUndo() : VozuruzPlanner("vozuruz-draw-select-undo") {}

    // The settings of the test: Ctrl+Shift+L runs the line at an angle, and
    // a user tool box at the bottom dock holds the cloud's button.
    void WriteSettings()
    {
        namespace fs = std::filesystem;
        const fs::path toolbox = folder.Path() / "cloud.tbx";
        {
            // The 32-byte name field, version 100, one set, one record:
            // command 349 at set 0, position 0, shown.
            std::string bytes = "Halvern Toolbar";
            bytes.resize(32, '\0');
            const unsigned char rest[] = { 0x64, 0x00, 0x01, 0x00, 0x01, 0x00,
                static_cast<unsigned char>(kCmdCloudIrregular & 0xFF), static_cast<unsigned char>(kCmdCloudIrregular >> 8),
                0x00, 0x00, 0x02, 0x00 };
            bytes.append(reinterpret_cast<const char*>(rest), sizeof rest);
            std::ofstream(toolbox, std::ios::binary) << bytes;
        }
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Bars\\Custom_1]\nFile=string:" << toolbox.string()
            << "\nEdge=string:8\nDockPosition=string:0 0\n"
            << "[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\nL=string:LineAngle\n";
    }

    // Screen pixels and world points: the sheet on the screen is the
    // drawing's sheet at first; a wheel notch zooms about its pixel.
    Point World(Pixel p) const
    {
        const double px = zoomCentre.x + (p.x - zoomCentre.x) / zoom;
        const double py = zoomCentre.y + (p.y - zoomCentre.y) / zoom;
        const Box& in = sheet.inside;
        return { paper.Min().x + (px - in.x + 1) * perPixelX, paper.Max().y - (py - in.y + 1) * perPixelY };
    }
    Pixel Screen(Point w) const
    {
        const Box& in = sheet.inside;
        const double px = (w.x - paper.Min().x) / perPixelX + in.x - 1;
        const double py = (paper.Max().y - w.y) / perPixelY + in.y - 1;
        return { int(std::lround(zoomCentre.x + (px - zoomCentre.x) * zoom)),
            int(std::lround(zoomCentre.y + (py - zoomCentre.y) * zoom)) };
    }

    // Whether every point of shown shows ink and every point of gone none,
    // waited for (a capture in the middle of a repaint may show less).
    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {})
    {
        return InkShows(shown, gone);
    }
    // Whether every point of shown is drawn in the selection's highlight
    // (magenta) and the grips' green handles show, waited for.
    bool ShowsSelected(const std::vector<Pixel>& shown)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown) {
                int highlight = 0;
                for (int y = p.y - 5; y <= p.y + 5; ++y)
                    for (int x = p.x - 5; x <= p.x + 5; ++x) {
                        const PfRgba c = shot.Pixel(x, y);
                        highlight += c.r > 180 && c.b > 180 && c.g < 120;
                    }
                if (highlight == 0)
                    return false;
            }
            int green = 0;
            for (int y = 0; y < shot.Height(); ++y)
                for (int x = 0; x < shot.Width(); ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    green += c.g > 150 && c.r < 100 && c.b < 100;
                }
            return green > 20;
        }, 20000);
    }
    // A command from the Draw menu's entity popup.
    bool Draw(const std::vector<MenuRow>& rows, const char* shot)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        return NoCommandPrompts() && PickFromMenu("Alt+D", path, shot) && MenusClosed() && CommandPrompts();
    }

    Pixel zoomCentre;
    double zoom = 1;
};

TEST_F(VozuruzDrawSelectUndo, EntitiesDrawnByInputAreOneUndoStepEachSelectedDeletedRestoredSavedAndReopened)
{
    WriteSettings();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // The sheet of a new drawing: the default printer's page, turned to
    // landscape as the planner turns a new drawing's, at the planner's U.S.
    // scale of 1/192 (192 world inches to the paper inch).
    {
        const KtGeBox3d plain = NewPlannerPaper();
        paper = KtGeBox3d(plain.Min().x * 192, plain.Min().y * 192, 0, plain.Max().x * 192, plain.Max().y * 192, 0);
    }
    const Box& in = sheet.inside;
    perPixelX = (paper.Max().x - paper.Min().x) / (in.width + 1);
    perPixelY = (paper.Max().y - paper.Min().y) / (in.height + 1);
    zoomCentre = At(0.5, 0.5);

    // A single line from the Draw menu, left to right.
    const Pixel a0 = At(0.20, 0.30), a1 = At(0.40, 0.30);
    ASSERT_TRUE(Draw({ kLinePopup, kLineSingle }, "vozuruz-menu-line-single.png"));
    ASSERT_TRUE(Click(a0) && Click(a1) && Away()) << input.Error();
    const Pixel mid1{ (a0.x + a1.x) / 2, a0.y };
    EXPECT_TRUE(Shows({ mid1 })) << "the single line does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Two chained lines, a Ctrl-click that moves the chain's start, a third.
    const Pixel c0 = At(0.20, 0.45), c1 = At(0.30, 0.40), c2 = At(0.40, 0.48), c3 = At(0.20, 0.58), c4 = At(0.35, 0.58);
    ASSERT_TRUE(Draw({ kLinePopup, kLineMultiple }, "vozuruz-menu-line-multiple.png"));
    ASSERT_TRUE(Click(c0) && Click(c1) && Click(c2)) << input.Error();
    // Ctrl is down for the planner once it has taken its press.
    ASSERT_TRUE(input.MoveTo(main, c3.x, c3.y) && input.KeyDown("Ctrl") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(c3) && input.KeyUp("Ctrl") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(c4) && Away()) << input.Error();
    const Pixel mid2{ (c0.x + c1.x) / 2, (c0.y + c1.y) / 2 }, mid3{ (c1.x + c2.x) / 2, (c1.y + c2.y) / 2 },
        mid4{ (c3.x + c4.x) / 2, c3.y };
    // Between the chain's end and the Ctrl-clicked point no line runs.
    const Pixel noLine{ (c2.x + c3.x) / 2, (c2.y + c3.y) / 2 };
    EXPECT_TRUE(Shows({ mid2, mid3, mid4 }, { noLine })) << "the chained lines do not show as clicked";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // A line at the drawing's line angle (45 degrees) to the first, by the
    // settings' shortcut: picked near the first line's right end, which is
    // its base, then a point above right of it.
    ASSERT_TRUE(NoCommandPrompts() && input.Focus(main) && Keys({ "Ctrl+Shift+l" })) << input.Error();
    ASSERT_TRUE(CommandPrompts()) << "Ctrl+Shift+L starts no command";
    const Pixel pick45{ a0.x + (a1.x - a0.x) * 17 / 20, a0.y };
    const Pixel cursor45{ a1.x + 60, a1.y - 40 };
    // Click answers once the planner has taken it; the two points lie far
    // apart, so no double click comes of them.
    ASSERT_TRUE(Click(pick45)) << input.Error();
    ASSERT_TRUE(Click(cursor45) && Away()) << input.Error();
    // Its end: the foot of the clicked point on the 45-degree direction.
    const Point base45 = World(a1);
    const Point end45 = Foot(World(cursor45), base45, { 1, 1 });
    const Pixel mid5 = Screen({ (base45.x + end45.x) / 2, (base45.y + end45.y) / 2 });
    EXPECT_TRUE(Shows({ mid5 })) << "the line at 45 degrees does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // A line perpendicular to the first, from the first line to a point above it.
    const Pixel pickPerpendicular = At(0.25, 0.30), perpendicularTo = At(0.28, 0.18);
    ASSERT_TRUE(Draw({ kLinePopup, kLinePerpendicular }, "vozuruz-menu-line-perpendicular.png"));
    ASSERT_TRUE(Click(pickPerpendicular)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the pick: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-perpendicular-picked.png")) << input.Error();
    ASSERT_TRUE(Click(perpendicularTo) && Away()) << input.Error();
    const Point perpendicularEnd = World(perpendicularTo);
    const Point perpendicularFoot{ perpendicularEnd.x, base45.y };
    const Pixel mid6 = Screen({ perpendicularEnd.x, (perpendicularEnd.y + perpendicularFoot.y) / 2 });
    EXPECT_TRUE(Shows({ mid6 })) << "the perpendicular line does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-lines.png")) << input.Error();

    // A wheel notch at the sheet's middle zooms in about it: the first
    // line's middle moves outwards by the zoom step.
    const Point line1Middle = World(mid1);
    ASSERT_TRUE(input.Wheel(main, zoomCentre.x, zoomCentre.y, 1) && Away()) << input.Error();
    zoom = kWheelZoom;
    const Pixel zoomedMid1 = Screen(line1Middle);
    EXPECT_TRUE(Shows({ zoomedMid1 }, { mid1 })) << "the wheel did not zoom in about the pointer";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-zoomed-in.png")) << input.Error();

    // An open polyline of four clicks, ended by Escape.
    const std::vector<Pixel> p{ At(0.55, 0.12), At(0.70, 0.18), At(0.62, 0.26), At(0.80, 0.30) };
    ASSERT_TRUE(Draw({ kPolylinePopup, kPolylineSingle }, "vozuruz-menu-polyline.png"));
    for (const Pixel& v : p)
        ASSERT_TRUE(Click(v)) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && Away()) << input.Error();
    const Pixel midP{ (p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2 };
    EXPECT_TRUE(Shows({ midP, { (p[2].x + p[3].x) / 2, (p[2].y + p[3].y) / 2 } })) << "the polyline does not show";

    // A freehand stroke dragged along a quarter circle, counter-clockwise
    // on the screen from its right end to its top.
    const Pixel centre = At(0.55, 0.90);
    const double radius = 0.22 * in.height;
    auto onArc = [&](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        return Pixel{ centre.x + int(std::lround(radius * std::cos(t))), centre.y - int(std::lround(radius * std::sin(t))) };
    };
    ASSERT_TRUE(Draw({ kPolylinePopup, kPolylineSketch }, "vozuruz-menu-freehand.png"));
    ASSERT_TRUE(input.MoveTo(main, onArc(0).x, onArc(0).y) && input.Sync(main) && input.Press(1)) << input.Error();
    // The hand moves no faster than the program follows it: a loaded
    // program that took only some of the moves would see chords across the
    // arc instead of points on it.
    for (int degrees = 2; degrees <= 90; degrees += 2) {
        const Pixel q = onArc(degrees);
        ASSERT_TRUE(input.MoveTo(main, q.x, q.y) && input.Sync(main)) << input.Error();
    }
    // The hand lets go once a busy program has taken the last move.
    ASSERT_TRUE(input.Sync(main) && input.Release(1) && input.Sync(main) && Away()) << input.Error();
    const Pixel strokeMiddle = onArc(45);
    EXPECT_TRUE(Shows({ strokeMiddle, onArc(10), onArc(80) })) << "the freehand stroke does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // A cloud of three clicks and a right click, from the user tool box.
    PfImage window;
    const PfImage cloudImage = ButtonImage(kCmdCloudIrregular);
    ASSERT_FALSE(cloudImage.IsEmpty());
    Place button;
    ASSERT_TRUE(input.WaitFor([&] {
        window = input.Capture(main);
        button = FindImage(window, cloudImage);
        return button.found;
    }, 20000)) << "the user tool box shows no cloud button";
    ASSERT_TRUE(NoCommandPrompts() && input.Click(main, button.x + 8, button.y + 8) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the cloud button: " << input.Error();
    ASSERT_TRUE(CommandPrompts()) << "the cloud button starts no command";
    const std::vector<Pixel> k{ At(0.75, 0.55), At(0.90, 0.62), At(0.80, 0.74) };
    for (const Pixel& v : k)
        ASSERT_TRUE(Click(v)) << input.Error();
    ASSERT_TRUE(Click(k.back(), 3) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ k[0], k[1], k[2] })) << "the cloud does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-drawn.png")) << input.Error();

    // A point on each entity, in the order drawn, in the world: the lines
    // were drawn in the view of the start, the rest zoomed in.
    std::vector<Point> onEntities;
    zoom = 1;
    for (const Pixel& q : { mid1, mid2, mid3, mid4, mid5, mid6 })
        onEntities.push_back(World(q));
    zoom = kWheelZoom;
    for (const Pixel& q : { midP, strokeMiddle, k[1] })
        onEntities.push_back(World(q));
    // Where the zoomed view shows them.
    std::vector<Pixel> entities;
    for (const Point& w : onEntities)
        entities.push_back(Screen(w));
    // One undo step per entity: each Ctrl+Z takes the newest entity left and
    // only that one; Ctrl+Y brings them back in their order.
    for (size_t undone = 1; undone <= entities.size(); ++undone) {
        ASSERT_TRUE(input.Focus(main) && Keys({ "Ctrl+z" })) << input.Error();
        const size_t left = entities.size() - undone;
        const std::vector<Pixel> kept(entities.begin(), entities.begin() + long(left));
        const bool took = Shows(kept, { entities[left] });
        if (!took) {
            EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-undo-failed.png")) << input.Error();
        }
        ASSERT_TRUE(took) << "undo " << undone << " does not take exactly entity " << left;
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-all-undone.png")) << input.Error();
    for (size_t redone = 1; redone <= entities.size(); ++redone) {
        ASSERT_TRUE(Keys({ "Ctrl+y" })) << input.Error();
        const std::vector<Pixel> back(entities.begin(), entities.begin() + long(redone));
        const std::vector<Pixel> still(entities.begin() + long(redone), entities.end());
        ASSERT_TRUE(Shows(back, still)) << "redo " << redone << " does not bring back exactly its entity";
    }

    // Selection: a click on the single line, a Shift+click on the polyline,
    // a left-to-right Shift+box around the stroke and the cloud only.
    // A line selected alone shows its grips, the about grip at its middle:
    // its highlight is looked for a quarter along it.
    zoom = 1;
    const Point quarterWorld{ World(a0).x * 0.75 + World(a1).x * 0.25, World(a0).y };
    zoom = kWheelZoom;
    const Pixel quarter1 = Screen(quarterWorld);
    ASSERT_TRUE(Click(entities[0]) && Away()) << input.Error();
    EXPECT_TRUE(ShowsSelected({ quarter1 })) << "a click on the single line does not select it";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-line-selected.png")) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, midP.x, midP.y) && input.KeyDown("Shift") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(midP)) << input.Error();
    const Pixel box0 = At(0.50, 0.40), box1 = At(0.98, 0.95);
    ASSERT_TRUE(input.Drag(main, box0.x, box0.y, box1.x, box1.y, 1, 20) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.KeyUp("Shift") && Away()) << input.Error();
    EXPECT_TRUE(ShowsSelected({ quarter1, entities[6], entities[7], entities[8] }))
        << "the click, the Shift+click and the Shift+box did not select the four";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-four-selected.png")) << input.Error();

    // Delete removes the four in one step; the others stay.
    const std::vector<Pixel> selected{ entities[0], entities[6], entities[7], entities[8] };
    const std::vector<Pixel> others(entities.begin() + 1, entities.begin() + 6);
    ASSERT_TRUE(Keys({ "Delete" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows(others, selected)) << "Delete did not remove exactly the four selected";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-four-deleted.png")) << input.Error();
    // One Ctrl+Z brings exactly those back.
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && Away()) << input.Error();
    std::vector<Pixel> all = others;
    all.insert(all.end(), selected.begin(), selected.end());
    EXPECT_TRUE(Shows(all)) << "one undo does not bring the four back";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-delete-undone.png")) << input.Error();

    // A wheel notch back zooms out about the same point: the view of the
    // start again.
    ASSERT_TRUE(Keys({ "Escape" }) && input.Wheel(main, zoomCentre.x, zoomCentre.y, -1) && Away()) << input.Error();
    zoom = 1;
    EXPECT_TRUE(Shows({ mid1 }, { zoomedMid1 })) << "the wheel did not zoom out about the pointer";

    // File > Save by its keys and a typed name.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    // The name is given without an extension: the drawing's own is added.
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("sketch", saved));

    // File > Exit by its keys ends the planner by itself.
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The native reader finds every entity where it was drawn.
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
    const double pixel = std::max(perPixelX, perPixelY);
    const double tolerance = 1.5 * pixel;
    std::vector<KtDbLine*> lines;
    std::vector<KtGePoly> polys;
    std::vector<std::vector<KtGePoint3d>> points;
    std::vector<std::vector<double>> bulges;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e)) {
        if (auto* line = dynamic_cast<KtDbLine*>(e)) {
            lines.push_back(line);
        } else if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
            KtGePoly shape;
            ASSERT_TRUE(poly->GetPOLY(shape));
            polys.push_back(shape);
            points.emplace_back(shape.m_points, shape.m_points + shape.m_count);
            std::vector<double> b;
            for (uint32_t i = 0; shape.hasVertexData() && i < shape.m_count; ++i)
                b.push_back(shape.m_vertices[i].bulge);
            bulges.push_back(b);
        }
    }
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(polys.size(), 3u);
    auto near = [&](const KtGePoint3d& q, Point w, double within) { return std::hypot(q.x - w.x, q.y - w.y) <= within; };
    auto runs = [&](const KtDbLine* line, Point s, Point e, double within) {
        return (near(line->startPoint(), s, within) && near(line->endPoint(), e, within))
            || (near(line->startPoint(), e, within) && near(line->endPoint(), s, within));
    };
    // In the order drawn: the list keeps the order entities were added.
    EXPECT_TRUE(runs(lines[0], World(a0), World(a1), tolerance)) << "the single line is not at its clicks";
    EXPECT_TRUE(runs(lines[1], World(c0), World(c1), tolerance)) << "the first chained line";
    EXPECT_TRUE(runs(lines[2], World(c1), World(c2), tolerance)) << "the second chained line";
    EXPECT_TRUE(runs(lines[3], World(c3), World(c4), tolerance)) << "the line after the Ctrl-click";
    // The 45-degree line starts at the first line's right end, exactly.
    const KtGePoint3d s1 = lines[0]->endPoint();
    EXPECT_TRUE(near(lines[4]->startPoint(), { s1.x, s1.y }, 1e-9) || near(lines[4]->endPoint(), { s1.x, s1.y }, 1e-9))
        << "the 45-degree line does not start at the first line's end";
    const Point exact45 = Foot(World(cursor45), { s1.x, s1.y }, { 1, 1 });
    EXPECT_TRUE(runs(lines[4], { s1.x, s1.y }, exact45, tolerance)) << "the 45-degree line's end is not the foot";
    {
        const KtGePoint3d u = lines[4]->startPoint(), v = lines[4]->endPoint();
        EXPECT_NEAR(std::fabs(std::atan2(v.y - u.y, v.x - u.x)), std::numbers::pi / 4, 1e-6) << "not at 45 degrees";
    }
    // The perpendicular runs from the foot on the first line to the click.
    const KtGePoint3d f0 = lines[0]->startPoint();
    const Point foot = Foot(World(perpendicularTo), { f0.x, f0.y }, { s1.x - f0.x, s1.y - f0.y });
    EXPECT_TRUE(runs(lines[5], foot, World(perpendicularTo), tolerance)) << "the perpendicular line";
    {
        const KtGePoint3d u = lines[5]->startPoint(), v = lines[5]->endPoint();
        const double dot = (v.x - u.x) * (s1.x - f0.x) + (v.y - u.y) * (s1.y - f0.y);
        EXPECT_NEAR(dot / (std::hypot(v.x - u.x, v.y - u.y) * std::hypot(s1.x - f0.x, s1.y - f0.y)), 0, 1e-9);
        // One end lies on the first line (the foot of the clicked point, which
        // the click's snapping may have moved along it).
        const double dx = s1.x - f0.x, dy = s1.y - f0.y, length = std::hypot(dx, dy);
        auto offLine = [&](const KtGePoint3d& q) { return std::fabs(dx * (q.y - f0.y) - dy * (q.x - f0.x)) / length; };
        EXPECT_LT(std::min(offLine(u), offLine(v)), 1e-6) << "the perpendicular line does not start on the first line";
    }
    // The open polyline: its four clicked vertices, clicked in the zoomed view
    // as the stroke and the cloud were.
    zoom = kWheelZoom;
    EXPECT_FALSE(polys[0].isClosed());
    ASSERT_EQ(points[0].size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near(points[0][i], World(p[i]), tolerance)) << "polyline vertex " << i;
    // The stroke: open, from the drag's start to its end, every vertex
    // within 2 pixels of the quarter circle.
    EXPECT_FALSE(polys[1].isClosed());
    ASSERT_GE(points[1].size(), 2u);
    const Point worldCentre = World(centre);
    const double worldRadius = radius * pixel / zoom;
    // The press is its first vertex; the release adds none, so the last is
    // the last drag event at least SketchUnit pixels from the one before.
    EXPECT_TRUE(near(points[1].front(), World(onArc(0)), 2 * pixel / zoom)) << "the stroke's start";
    EXPECT_TRUE(near(points[1].back(), World(onArc(90)), (kSketchUnit + 2) * pixel / zoom)) << "the stroke's end";
    for (const KtGePoint3d& v : points[1]) {
        EXPECT_NEAR(std::hypot(v.x - worldCentre.x, v.y - worldCentre.y), worldRadius, 2 * pixel / zoom);
        EXPECT_GE(v.x, worldCentre.x - 2 * pixel / zoom);
        EXPECT_GE(v.y, worldCentre.y - 2 * pixel / zoom);
    }
    // The cloud: closed, its three clicks, every arc bulging outwards by the
    // drawing's cloud bulge.
    EXPECT_TRUE(polys[2].isClosed());
    ASSERT_EQ(points[2].size(), 3u);
    ASSERT_EQ(bulges[2].size(), 3u);
    const double cloudBulge = dwg->Variables().CloudBulge;
    EXPECT_DOUBLE_EQ(cloudBulge, 0.8) << "the cloud bulge of a first start";
    const std::vector<KtGePoint3d>& t = points[2];
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(t[i], World(k[i]), tolerance)) << "cloud vertex " << i;
        EXPECT_NEAR(std::fabs(bulges[2][i]), cloudBulge, 1e-9) << "cloud bulge " << i;
        // The middle of the arc: a positive bulge turns counter-clockwise,
        // so it lies to the right of the chord by bulge times half the chord.
        const KtGePoint3d& u = t[i];
        const KtGePoint3d& v = t[(i + 1) % 3];
        const double dx = v.x - u.x, dy = v.y - u.y;
        const Point arcMiddle{ (u.x + v.x) / 2 + dy * bulges[2][i] / 2, (u.y + v.y) / 2 - dx * bulges[2][i] / 2 };
        const KtGePoint3d& w = t[(i + 2) % 3];
        // Outwards: on the other side of the chord than the third vertex.
        const double third = dx * (w.y - u.y) - dy * (w.x - u.x);
        const double middle = dx * (arcMiddle.y - u.y) - dy * (arcMiddle.x - u.x);
        EXPECT_LT(third * middle, 0) << "cloud arc " << i << " bulges inwards";
    }

    // A second start opens the drawing by File > Open and shows it again.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(input.Focus(main) && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open dialog";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("sketch") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    // The opened drawing shows at its own view; its sheet again maps the
    // world to the screen.
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    {
        const Box& again = sheet.inside;
        perPixelX = (paper.Max().x - paper.Min().x) / (again.width + 1);
        perPixelY = (paper.Max().y - paper.Min().y) / (again.height + 1);
    }
    zoom = 1;
    std::vector<Pixel> reopened;
    for (const KtDbLine* line : lines) {
        const KtGePoint3d u = line->startPoint(), v = line->endPoint();
        reopened.push_back(Screen({ (u.x + v.x) / 2, (u.y + v.y) / 2 }));
    }
    for (const std::vector<KtGePoint3d>& vertices : points)
        reopened.push_back(Screen({ vertices[0].x, vertices[0].y }));
    EXPECT_TRUE(Shows(reopened)) << "the opened drawing does not show its entities";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-sketch-reopened.png")) << input.Error();
}

} // namespace

namespace {

// A modal dialog over the planner leaves the drawing behind it drawn: a line
// drawn by real input still shows, where the dialog does not cover it, while
// the save box of Ctrl+S is up, and after it is cancelled.
class VozuruzModalDialog : public VozuruzPlanner {
protected:
    VozuruzModalDialog() : VozuruzPlanner("vozuruz-modal-dialog") {}

    // The points of the line from a to b, in eighths, that lie outside the
    // box covered.
    static std::vector<Pixel> Outside(Pixel a, Pixel b, const PfXRect& covered)
    {
        std::vector<Pixel> out;
        for (int i = 1; i < 8; ++i) {
            const Pixel p{ a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8 };
            const bool under = p.x >= covered.x - 4 && p.x < covered.x + covered.width + 4 && p.y >= covered.y - 4
                && p.y < covered.y + covered.height + 4;
            if (!under)
                out.push_back(p);
        }
        return out;
    }
    // Whether every point shows ink in the main window, waited for.
    bool Inked(const std::vector<Pixel>& points)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : points)
                if (ShapeInkNear(shot, p.x, p.y, 4) == 0)
                    return false;
            return true;
        }, 20000);
    }
};

TEST_F(VozuruzModalDialog, TheDrawingBehindAModalDialogStaysDrawn)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // A line along the foot of the sheet, below where the box will stand,
    // from the Draw menu.
    const Pixel a = At(0.05, 0.93), b = At(0.95, 0.93);
    ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "vozuruz-modal-line.png")
        && MenusClosed())
        << input.Error();
    // A click on the empty paper takes the selection off the new line,
    // which shows in its own solid ink then.
    ASSERT_TRUE(Click(a) && Click(b) && Away() && Keys({ "Escape" }) && Click(At(0.5, 0.7)) && Away())
        << input.Error();
    const bool drawn = Inked(Outside(a, b, {}));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-modal-drawn.png")) << input.Error();
    ASSERT_TRUE(drawn) << "the line does not show";

    // Ctrl+S on the drawing never saved: the modal save box over the main
    // window.
    // The box is made before the planner's loop turns again: seconds of a
    // sanitized build on a busy machine.
    ASSERT_TRUE(input.Key("Ctrl+S") && input.Sync(main, kStartAnswerMs)) << input.Error();
    const PfXWindow box = input.WaitForWindow("Save Drawing File", 20000);
    ASSERT_NE(box, 0u) << "Ctrl+S shows no save box: " << input.Error();
    ASSERT_TRUE(input.Sync(box, kStartAnswerMs) && input.Sync(main)) << input.Error();
    // The points of the line the box leaves uncovered, in the main window's
    // pixels.
    const PfXRect inMain = input.Geometry(main), over = input.Geometry(box);
    const PfXRect covered{ over.x - inMain.x, over.y - inMain.y, over.width, over.height };
    const std::vector<Pixel> uncovered = Outside(a, b, covered);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-modal-save-box.png")) << input.Error();
    ASSERT_GE(uncovered.size(), 2u) << "the box covers the whole line";
    EXPECT_TRUE(Inked(uncovered)) << "the drawing behind the modal box is blanked";
    // And the sheet's paper shows white around the box.
    {
        const PfImage shot = input.Capture(main);
        const Box& in = sheet.inside;
        int white = 0, seen = 0;
        for (int y = in.y; y < in.y + in.height; ++y)
            for (int x = in.x; x < in.x + in.width; ++x) {
                if (x >= covered.x && x < covered.x + covered.width && y >= covered.y && y < covered.y + covered.height)
                    continue;
                ++seen;
                white += IsWhite(shot.Pixel(x, y));
            }
        EXPECT_GT(white, seen / 2) << "the sheet's paper is not drawn behind the box";
    }

    // Cancelled by its Cancel button, the last at the box's foot, the
    // drawing shows whole.
    const PfXRect at = input.Geometry(box);
    ASSERT_TRUE(input.Click(box, at.width - 50, at.height - 26)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Save Drawing File", 20000)) << "the box stays: " << input.Error();
    EXPECT_TRUE(Inked(Outside(a, b, {}))) << "the line does not show after the box";
}

} // namespace
