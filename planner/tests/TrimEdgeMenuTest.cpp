// The planner's Trim menu, used as a person uses it: past the first boxes
// the designer draws lines with real clicks and saves the drawing under a
// typed name. From Edit > Trim, Trim Edge ends a crossing line at a
// boundary, Trim Fillet with 1 typed into the edit bar rounds the corner of
// two perpendicular lines, and Trim Join makes one polyline of two touching
// lines. After each of the three, Ctrl+Z and Ctrl+Y are pressed, and Ctrl+S
// saves each state: the native reader finds the entities before the pass
// after Ctrl+Z and those after it after Ctrl+Y, exactly. The planner is then
// started again and the drawing opened by File > Open; it shows the line,
// the arc and the polyline, and the file holds them at the points the lines
// drawn first give in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The rows of the Edit menu's Trim popup and the File menu's Open, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kTrimPopup{ 10, 4 };
constexpr MenuRow kTrimEdge{ 3, 0 };
constexpr MenuRow kTrimFillet{ 1, 0 };
constexpr MenuRow kTrimJoin{ 11, 2 };
constexpr MenuRow kOpen{ 1, 0 };
// The fillet radius typed into the edit bar is a bare 1: a length without
// a unit mark is in the drawing's linear unit, which in the first start's
// U.S. units is one of the rows of the linear unit table counted in feet
// (1 Feet, 2 Feet-Inches, 7 Feet/Fraction, 8 Feet-Inch/Fraction), 12
// drawing inches each. So the arc's radius is 12.
constexpr const char* kTypedRadiusText = "1";
constexpr double kTypedRadius = 12;
constexpr double kTol = 1e-9;

// A line's two ends.
struct Seg {
    KtGePoint3d a, b;
};

Seg Of(const KtDbLine* l) { return { l->startPoint(), l->endPoint() }; }

std::vector<Seg> OfAll(const std::vector<const KtDbLine*>& lines)
{
    std::vector<Seg> out;
    for (const KtDbLine* l : lines)
        out.push_back(Of(l));
    return out;
}

bool Near(const KtGePoint3d& p, const KtGePoint3d& q)
{
    return std::fabs(p.x - q.x) <= kTol && std::fabs(p.y - q.y) <= kTol && std::fabs(p.z - q.z) <= kTol;
}

// The same ends, in either order.
bool SameSeg(const Seg& s, const Seg& t) { return (Near(s.a, t.a) && Near(s.b, t.b)) || (Near(s.a, t.b) && Near(s.b, t.a)); }

// Whether lines are expected, each once, in any order.
bool SameLines(const std::vector<const KtDbLine*>& lines, std::vector<Seg> expected)
{
    if (lines.size() != expected.size())
        return false;
    for (const KtDbLine* l : lines) {
        const auto found = std::find_if(expected.begin(), expected.end(), [&](const Seg& e) { return SameSeg(Of(l), e); });
        if (found == expected.end())
            return false;
        expected.erase(found);
    }
    return true;
}

std::string Number(double d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

std::string Number(const KtGePoint3d& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")"; }

// An entity of the drawing as its kind and its numbers to the last bit.
std::string Describe(const KtDbEntity* e)
{
    if (auto* line = dynamic_cast<const KtDbLine*>(e))
        return "line " + Number(line->startPoint()) + " " + Number(line->endPoint());
    if (auto* arc = dynamic_cast<const KtDbArc*>(e))
        return "arc " + Number(arc->center()) + " r " + Number(arc->radius()) + " from " + Number(double(arc->startAngle()))
            + " to " + Number(double(arc->endAngle()));
    if (auto* poly = dynamic_cast<const KtDbPoly*>(e)) {
        std::string text = std::string("polyline") + (poly->IsClosed() ? " closed" : " open");
        const KtGePoint3d* pts = poly->Points();
        const KtGeVertex* vx = poly->Vertices();
        for (std::uint32_t i = 0; i < poly->VertexCount(); ++i) {
            text += " " + Number(pts[i]);
            if (vx)
                text += " w " + Number(vx[i].startWidth) + " " + Number(vx[i].endWidth) + " b " + Number(vx[i].bulge);
        }
        return text;
    }
    return std::string("other ") + typeid(*e).name();
}

class VozuruzTrimEdgeMenu : public VozuruzPlanner {
protected:
    VozuruzTrimEdgeMenu() : VozuruzPlanner("vozuruz-trim-edge-menu") {}

    // A saved drawing as the native reader makes it, and its entities
    // described, sorted: equal lists are the same entities.
    struct Saved {
        std::unique_ptr<KtDwg> dwg;
        std::vector<std::string> entities;
    };
    Saved Read()
    {
        Saved s;
        s.dwg = ReadDrawing(saved);
        if (s.dwg) {
            for (KtDbEntity* e : Entities(*s.dwg))
                s.entities.push_back(Describe(e));
            std::sort(s.entities.begin(), s.entities.end());
        }
        return s;
    }
    // Ctrl+S, and the drawing saved once it is read as done accepts (the
    // last one read when none is in time).
    Saved SaveWhen(const std::function<bool(const Saved&)>& done)
    {
        Saved s;
        if (!Keys({ "Ctrl+s" }))
            return s;
        input.WaitFor([&] {
            s = Read();
            return s.dwg && done(s);
        }, 20000);
        return s;
    }
    // Saved when it differs from before: a pass done.
    Saved SaveUnlike(const Saved& before)
    {
        return SaveWhen([&](const Saved& s) { return s.entities != before.entities; });
    }
    // Saved when it holds what was: an undo or redo.
    Saved SaveAs(const Saved& was)
    {
        return SaveWhen([&](const Saved& s) { return s.entities == was.entities; });
    }
    static std::string Listed(const Saved& s)
    {
        std::string text = "the saved drawing holds:";
        for (const std::string& e : s.entities)
            text += "\n  " + e;
        return text;
    }
    template <class T>
    static std::vector<const T*> All(const Saved& s)
    {
        std::vector<const T*> out;
        for (KtDbEntity* e : Entities(*s.dwg))
            if (auto* t = dynamic_cast<const T*>(e))
                out.push_back(t);
        return out;
    }
    static std::vector<const KtDbLine*> Lines(const Saved& s) { return All<KtDbLine>(s); }
    static std::vector<const KtDbArc*> Arcs(const Saved& s) { return All<KtDbArc>(s); }
    static std::vector<const KtDbPoly*> Polys(const Saved& s) { return All<KtDbPoly>(s); }

    // Whether every point of shown shows ink and every point of gone none,
    // waited for (a capture in the middle of a repaint may show less). A
    // selected line shows dashed, 4 pixels on and 8 off: a shown point looks
    // 5 pixels about it, so that a gap never hides the line.
    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {})
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y, 5) == 0)
                    return false;
            for (const Pixel& p : gone)
                if (ShapeInkNear(shot, p.x, p.y) != 0)
                    return false;
            return true;
        }, 20000);
    }
    // A pause between two clicks longer than a double click's, as a person
    // moving the mouse to the next point makes.
    static bool Pause()
    {
        std::this_thread::sleep_for(700ms);
        return true;
    }
    static Pixel Middle(Pixel a, Pixel b) { return { (a.x + b.x) / 2, (a.y + b.y) / 2 }; }
    bool Trim(const MenuRow& row, const char* shot)
    {
        return PickFromMenu("Alt+E", { kTrimPopup, row }, shot) && MenusClosed();
    }
    // A single line from a to b; the line shows before Escape ends the
    // command.
    bool DrawLine(Pixel a, Pixel b, const char* shot)
    {
        return PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot) && MenusClosed() && Pause()
            && Click(a) && Pause() && Click(b) && Away() && Shows({ Middle(a, b) }) && Keys({ "Escape" });
    }

    // Edit > Trim opened with the pointer on the Edit popup's Trim row, so
    // that no row of the Trim popup is under it: the darkest level (the
    // mean of red, green and blue) of each row's words in the order rows
    // gives, the popup kept as name; then Escape closes the menus.
    std::vector<int> RowLevels(const std::vector<MenuRow>& rows, const char* name)
    {
        std::vector<int> levels;
        if (!input.Key("Alt+E") || !input.Sync(main))
            return levels;
        const PfXRect edit = NewPopup({});
        if (!input.MoveTo(input.Root(), edit.x + 40, edit.y + kTrimPopup.Centre()) || !input.Sync(main))
            return levels;
        const PfXRect popup = NewPopup(edit);
        // The popup's rows are read once they are painted: two looks in a row,
        // a round trip through the planner apart, show its part of the screen
        // the same.
        PfImage shot;
        if (!PopupStill(popup, shot))
            return levels;
        KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, name);
        for (const MenuRow& row : rows) {
            const int top = popup.y + row.index * kMenuRow + row.separators * kMenuSeparator;
            int darkest = 255;
            for (int y = top + 4; y < top + kMenuRow - 4; ++y)
                for (int x = popup.x + 24; x < popup.x + popup.width - 40; ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
                }
            levels.push_back(darkest);
        }
        if (!Keys({ "Escape", "Escape", "Escape" }) || !MenusClosed())
            levels.clear();
        return levels;
    }

    // The one white field of the edit bar, once it shows; an empty box when
    // it shows none or several in time.
    Box OneField()
    {
        Band bar;
        std::vector<Box> fields;
        SettledEditBar(sheet.inside.y, bar, fields, 1, 20000);
        return fields.size() == 1 ? fields[0] : Box{};
    }
    // A click into field, its text marked by Home and Shift+End, text typed
    // over it and Return.
    bool TypeIntoField(const Box& field, const std::string& text)
    {
        // Click and Keys answer once the planner has taken each; the field
        // shows what Return applied once the window stands still.
        if (!ClickIntoField(field))
            return false;
        if (!Keys({ "Home", "Shift+End" }) || !input.Type(text) || !input.Sync(main) || !Keys({ "Return" }))
            return false;
        return StandsStill(main);
    }

    // The drawing's file, named when it was first saved.
    std::filesystem::path saved;
};

TEST_F(VozuruzTrimEdgeMenu, TrimEdgeFilletAndJoinFromTheMenuEachOneUndoStepSavedAndReopened)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // For Trim Edge a vertical boundary and a horizontal line across it; for
    // the fillet two lines from one corner, to the right and up; for the
    // join two lines of one multiple line, touching at j1.
    const Pixel b0 = At(0.25, 0.10), b1 = At(0.25, 0.45);
    const Pixel c0 = At(0.08, 0.30), c1 = At(0.40, 0.30);
    const Pixel corner = At(0.40, 0.85), right = At(0.62, 0.85), up = At(0.40, 0.58);
    const Pixel j0 = At(0.62, 0.15), j1 = At(0.74, 0.35), j2 = At(0.86, 0.15);
    ASSERT_TRUE(DrawLine(b0, b1, "vozuruz-trim-menu-line.png")) << input.Error();
    ASSERT_TRUE(DrawLine(c0, c1, "vozuruz-trim-menu-line-2.png")) << input.Error();
    ASSERT_TRUE(DrawLine(corner, right, "vozuruz-fillet-line-1.png")) << input.Error();
    ASSERT_TRUE(DrawLine(corner, up, "vozuruz-fillet-line-2.png")) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineMultiple }, "vozuruz-join-lines.png")
        && MenusClosed() && Pause() && Click(j0) && Pause() && Click(j1) && Pause() && Click(j2) && Away()
        && Keys({ "Escape" }))
        << input.Error();
    const Pixel keep = At(0.15, 0.30), cut = At(0.33, 0.30), edge = At(0.25, 0.20);
    const Pixel onRight = At(0.55, 0.85), onUp = At(0.40, 0.70);
    const Pixel join1 = Middle(j0, j1), join2 = Middle(j1, j2);
    ASSERT_TRUE(Shows({ keep, cut, edge, onRight, onUp, join1, join2 })) << "the lines drawn do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-lines.png")) << input.Error();

    // The Trim popup, as resources/vozuruz/menus.txt lists it: corner,
    // fillet, chamfer, edge; intersection, union, difference; break,
    // channel, divide, subdivide, join, alcove. Every row is lit: none is
    // as pale as a greyed row's text, which is darkest 40 levels above the
    // lit text's.
    {
        const std::vector<MenuRow> rows{ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 1 }, { 5, 1 }, { 6, 1 },
            { 7, 2 }, { 8, 2 }, { 9, 2 }, { 10, 2 }, { 11, 2 }, { 12, 2 } };
        const std::vector<int> levels = RowLevels(rows, "vozuruz-trim-popup.png");
        ASSERT_EQ(levels.size(), rows.size()) << input.Error();
        const int darkest = *std::min_element(levels.begin(), levels.end());
        std::string seen;
        for (int l : levels)
            seen += " " + std::to_string(l);
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_LT(levels[i], darkest + 40) << "row " << i << " is greyed; the rows' darkest levels:" << seen;
    }

    // Trim Fillet's field refuses a typed 1e400, a number beyond doubles:
    // the drawing keeps its fillet radius, the planner drawing's U.S.
    // default of 12 feet (144 inches), as the save below shows. A box that
    // says the value is wrong is closed by its default button.
    {
        ASSERT_TRUE(Trim(kTrimFillet, "vozuruz-trim-fillet-menu-1e400.png")) << input.Error();
        const Box field = OneField();
        ASSERT_GT(field.width, 0) << "the fillet's edit bar shows no single field";
        ASSERT_TRUE(TypeIntoField(field, "1e400")) << input.Error();
        if (input.WaitFor([&] { return !Boxes().empty(); }, 2000)) {
            EXPECT_TRUE(input.KeepScreenshot(Boxes().front(), "vozuruz-fillet-1e400-box.png")) << input.Error();
            ASSERT_TRUE(input.Key("Return") && input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the box stays";
        }
        KeepPart(input.Capture(main), { 0, field.y - 12, field.x + field.width + 40, field.height + 24 },
            "vozuruz-fillet-1e400-typed.png");
        ASSERT_TRUE(Away() && Keys({ "Escape" })) << input.Error();
    }

    // File > Save by its keys and a typed name: the six lines as drawn.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("trimmed", saved));
    const Saved drawn = Read();
    ASSERT_TRUE(drawn.dwg) << "the native reader refuses " << saved;
    const std::vector<const KtDbLine*> six = Lines(drawn);
    ASSERT_EQ(six.size(), 6u) << "the six lines drawn";
    ASSERT_EQ(drawn.entities.size(), 6u) << "the drawing holds only the six lines";
    EXPECT_EQ(drawn.dwg->FilletRadius(), 144) << "the typed 1e400 changed the fillet radius";
    {
        const int unit = drawn.dwg->UnitLinearType();
        ASSERT_TRUE(unit == 1 || unit == 2 || unit == 7 || unit == 8) << "the drawing's linear unit " << unit << " is not in feet";
    }
    // The lines told apart by their directions and places: the boundary and
    // the fillet's upward line are the vertical ones, the boundary the
    // higher; the crossing line and the fillet's other line the horizontal
    // ones, the crossing line the higher; the join's two the slanted ones.
    std::vector<const KtDbLine*> vertical, horizontal, slanted;
    for (const KtDbLine* l : six) {
        if (std::fabs(l->startPoint().x - l->endPoint().x) < kTol)
            vertical.push_back(l);
        else if (std::fabs(l->startPoint().y - l->endPoint().y) < kTol)
            horizontal.push_back(l);
        else
            slanted.push_back(l);
    }
    ASSERT_EQ(vertical.size(), 2u);
    ASSERT_EQ(horizontal.size(), 2u);
    ASSERT_EQ(slanted.size(), 2u);
    auto top = [](const KtDbLine* l) { return std::max(l->startPoint().y, l->endPoint().y); };
    auto left = [](const KtDbLine* l) { return std::min(l->startPoint().x, l->endPoint().x); };
    if (top(vertical[0]) < top(vertical[1]))
        std::swap(vertical[0], vertical[1]);
    if (top(horizontal[0]) < top(horizontal[1]))
        std::swap(horizontal[0], horizontal[1]);
    if (left(slanted[0]) > left(slanted[1]))
        std::swap(slanted[0], slanted[1]);
    const Seg boundary = Of(vertical[0]), crossing = Of(horizontal[0]);
    const Seg filletUp = Of(vertical[1]), filletRight = Of(horizontal[1]);
    const Seg join1Line = Of(slanted[0]), join2Line = Of(slanted[1]);

    // Edit > Trim > Trim Edge: the boundary, then the crossing line on its
    // left part, which ends at the boundary.
    ASSERT_TRUE(Trim(kTrimEdge, "vozuruz-trim-menu.png")) << input.Error();
    ASSERT_TRUE(Pause() && Click(edge) && Pause() && Click(At(0.12, 0.30)) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep, At(0.25, 0.40) }, { cut })) << "the crossing line was not trimmed at the boundary";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-edge-done.png")) << input.Error();
    // Escape drops the held boundary, a second Escape ends the command.
    ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();
    const Saved trimmed = SaveUnlike(drawn);
    ASSERT_TRUE(trimmed.dwg) << "Ctrl+S saved no trimmed drawing";
    {
        // The crossing line from its left end to the boundary's point at
        // its height; every other line as drawn.
        const KtGePoint3d l = crossing.a.x < crossing.b.x ? crossing.a : crossing.b;
        const double x = boundary.a.x + (l.y - boundary.a.y) * (boundary.b.x - boundary.a.x) / (boundary.b.y - boundary.a.y);
        std::vector<Seg> expected{ boundary, { l, { x, l.y, l.z } }, filletUp, filletRight, join1Line, join2Line };
        EXPECT_TRUE(SameLines(Lines(trimmed), expected)) << Listed(trimmed);
        EXPECT_EQ(trimmed.entities.size(), 6u) << Listed(trimmed);
    }
    // Ctrl+Z gives back exactly the lines drawn, Ctrl+Y the trimmed ones.
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep, cut })) << "Ctrl+Z did not bring the trimmed part back";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-edge-undone.png")) << input.Error();
    EXPECT_EQ(SaveAs(drawn).entities, drawn.entities) << "Ctrl+Z after Trim Edge";
    ASSERT_TRUE(Keys({ "Ctrl+y" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep }, { cut })) << "Ctrl+Y did not trim it again";
    EXPECT_EQ(SaveAs(trimmed).entities, trimmed.entities) << "Ctrl+Y after Trim Edge";

    // Edit > Trim > Trim Fillet: its one field on the edit bar takes 1.
    ASSERT_TRUE(Trim(kTrimFillet, "vozuruz-trim-fillet-menu.png")) << input.Error();
    const Box field = OneField();
    ASSERT_GT(field.width, 0) << "the fillet's edit bar shows no single field";
    ASSERT_TRUE(TypeIntoField(field, kTypedRadiusText)) << input.Error();
    KeepPart(input.Capture(main), { 0, field.y - 12, field.x + field.width + 40, field.height + 24 },
        "vozuruz-fillet-radius-typed.png");
    // The two lines, each picked on the part that stays.
    ASSERT_TRUE(Pause() && Click(onRight) && Pause() && Click(onUp) && Away() && Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-fillet-done.png")) << input.Error();
    const Saved filleted = SaveUnlike(trimmed);
    ASSERT_TRUE(filleted.dwg) << "Ctrl+S saved no filleted drawing";
    // The corner (v, h) of the two lines; the arc of radius r (1 foot) touches
    // the line to the right at (v + r, h) and the upward one at (v, h + r),
    // its centre (v + r, h + r), its quarter from 180 to 270 degrees.
    const double r = kTypedRadius;
    const double v = filletUp.a.x, h = filletRight.a.y;
    const KtGePoint3d farRight = std::fabs(filletRight.a.x - v) > std::fabs(filletRight.b.x - v) ? filletRight.a : filletRight.b;
    const KtGePoint3d farUp = std::fabs(filletUp.a.y - h) > std::fabs(filletUp.b.y - h) ? filletUp.a : filletUp.b;
    ASSERT_GT(farRight.x, v);
    ASSERT_GT(farUp.y, h);
    const double z = farRight.z;
    auto checkFillet = [&](const Saved& s, const char* when) {
        SCOPED_TRACE(when);
        const std::vector<const KtDbArc*> arcs = Arcs(s);
        ASSERT_EQ(arcs.size(), 1u) << Listed(s);
        const KtDbArc* arc = arcs[0];
        EXPECT_NEAR(arc->radius(), r, kTol);
        EXPECT_NEAR(arc->center().x, v + r, kTol);
        EXPECT_NEAR(arc->center().y, h + r, kTol);
        const double a0 = double(arc->startAngle()), a1 = double(arc->endAngle());
        const KtGePoint3d e0{ arc->center().x + r * std::cos(a0), arc->center().y + r * std::sin(a0), z };
        const KtGePoint3d e1{ arc->center().x + r * std::cos(a1), arc->center().y + r * std::sin(a1), z };
        // Counter-clockwise from the foot on the upward line to the foot on
        // the line to the right.
        EXPECT_NEAR(e0.x, v, kTol);
        EXPECT_NEAR(e0.y, h + r, kTol);
        EXPECT_NEAR(e1.x, v + r, kTol);
        EXPECT_NEAR(e1.y, h, kTol);
    };
    {
        std::vector<Seg> expected = OfAll(Lines(trimmed));
        std::erase_if(expected, [&](const Seg& s) { return SameSeg(s, filletUp) || SameSeg(s, filletRight); });
        ASSERT_EQ(expected.size(), 4u);
        expected.push_back({ { v + r, h, z }, farRight });
        expected.push_back({ { v, h + r, z }, farUp });
        EXPECT_TRUE(SameLines(Lines(filleted), expected)) << Listed(filleted);
        checkFillet(filleted, "the fillet");
        EXPECT_EQ(filleted.dwg->FilletRadius(), r) << "the drawing keeps the typed radius";
        EXPECT_EQ(filleted.entities.size(), 7u) << Listed(filleted);
    }
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && Away()) << input.Error();
    EXPECT_EQ(SaveAs(trimmed).entities, trimmed.entities) << "Ctrl+Z after the fillet";
    ASSERT_TRUE(Keys({ "Ctrl+y" }) && Away()) << input.Error();
    EXPECT_EQ(SaveAs(filleted).entities, filleted.entities) << "Ctrl+Y after the fillet";

    // Edit > Trim > Trim Join: the two touching lines become one open
    // polyline j0, j1, j2 of straight segments.
    ASSERT_TRUE(Trim(kTrimJoin, "vozuruz-trim-join-menu.png")) << input.Error();
    ASSERT_TRUE(Pause() && Click(join1) && Pause() && Click(join2) && Away() && Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-join-done.png")) << input.Error();
    const Saved joined = SaveUnlike(filleted);
    ASSERT_TRUE(joined.dwg) << "Ctrl+S saved no joined drawing";
    // The shared point is the end of the first line that is an end of the
    // second.
    const KtGePoint3d shared = (Near(join1Line.a, join2Line.a) || Near(join1Line.a, join2Line.b)) ? join1Line.a : join1Line.b;
    const KtGePoint3d outer1 = Near(shared, join1Line.a) ? join1Line.b : join1Line.a;
    const KtGePoint3d outer2 = Near(shared, join2Line.a) ? join2Line.b : join2Line.a;
    ASSERT_TRUE(Near(shared, join2Line.a) || Near(shared, join2Line.b)) << "the join's lines do not touch";
    auto checkJoin = [&](const Saved& s) {
        std::vector<Seg> expected = OfAll(Lines(filleted));
        std::erase_if(expected, [&](const Seg& e) { return SameSeg(e, join1Line) || SameSeg(e, join2Line); });
        ASSERT_EQ(expected.size(), 4u);
        EXPECT_TRUE(SameLines(Lines(s), expected)) << Listed(s);
        checkFillet(s, "after the join");
        const std::vector<const KtDbPoly*> polys = Polys(s);
        ASSERT_EQ(polys.size(), 1u) << Listed(s);
        const KtDbPoly* poly = polys[0];
        ASSERT_EQ(poly->VertexCount(), 3u);
        EXPECT_FALSE(poly->IsClosed());
        const KtGePoint3d* pts = poly->Points();
        const bool forward = Near(pts[0], outer1);
        EXPECT_TRUE(Near(pts[0], forward ? outer1 : outer2)) << pts[0].x << ", " << pts[0].y;
        EXPECT_TRUE(Near(pts[1], shared)) << pts[1].x << ", " << pts[1].y;
        EXPECT_TRUE(Near(pts[2], forward ? outer2 : outer1)) << pts[2].x << ", " << pts[2].y;
        if (const KtGeVertex* vx = poly->Vertices()) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(vx[i].bulge, 0) << "segment " << i << " is straight";
            }
        }
        EXPECT_EQ(s.entities.size(), 6u) << Listed(s);
    };
    checkJoin(joined);
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && Away()) << input.Error();
    EXPECT_EQ(SaveAs(filleted).entities, filleted.entities) << "Ctrl+Z after the join";
    ASSERT_TRUE(Keys({ "Ctrl+y" }) && Away()) << input.Error();
    EXPECT_EQ(SaveAs(joined).entities, joined.entities) << "Ctrl+Y after the join";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-all-done.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The planner again, the drawing opened by File > Open and its typed
    // name: it shows the trimmed line, the fillet's lines and arc and the
    // polyline, and not the part cut off.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(PickFromMenu("Alt+F", { kOpen }, "vozuruz-trim-file-open.png")) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(input.Sync(open)) << input.Error();
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("trimmed") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    EXPECT_TRUE(Shows({ keep, edge, onRight, onUp, corner, join1, join2 }, { cut }))
        << "the opened drawing does not show the trimmed, filleted and joined entities";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-reopened.png")) << input.Error();
    // The arc of 1 foot spans a few pixels at the sheet's size: wheel
    // notches at the corner zoom in about it (each by the first start's
    // WheelZoomFactor, 1.2) until the radius spans some 60 pixels. The
    // screen's units a pixel spans come from the lines drawn: the boundary
    // and the fillet's upward line lie on the pixel columns of b0 and the
    // corner, the crossing line and the fillet's other line on the rows of
    // c0 and the corner. Zoomed, the corner itself is bare, the arc's middle
    // and the lines past the tangent points show.
    {
        const double perPixelX = std::fabs((v - boundary.a.x) / double(corner.x - b0.x));
        const double perPixelY = std::fabs((crossing.a.y - h) / double(corner.y - c0.y));
        ASSERT_GT(perPixelX, 0);
        const int notches = std::max(1, int(std::lround(std::log(60 * perPixelX / r) / std::log(1.2))));
        const double zoom = std::pow(1.2, notches);
        ASSERT_TRUE(input.Wheel(main, corner.x, corner.y, notches) && Away()) << input.Error();
        auto at = [&](double wx, double wy) {
            return Pixel{ int(std::lround(corner.x + (wx - v) / perPixelX * zoom)),
                int(std::lround(corner.y - (wy - h) / perPixelY * zoom)) };
        };
        const double m = r * (1 - std::sqrt(0.5));
        EXPECT_TRUE(Shows({ at(v + m, h + m), at(v + 2 * r, h), at(v, h + 2 * r) }, { at(v, h) }))
            << "zoomed in " << zoom << " times about the corner, the fillet arc does not show in its place";
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-reopened-fillet.png")) << input.Error();
    }
    // The opened file holds them as saved, at the closed-form points.
    const Saved reopened = Read();
    ASSERT_TRUE(reopened.dwg) << "the native reader refuses " << saved;
    EXPECT_EQ(reopened.entities, joined.entities);
    checkJoin(reopened);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
