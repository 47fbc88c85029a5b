// Irrigation in the built planner on an empty home with the starter
// catalogue, by real input only. Draw > Irrigation > Layout Irrigation over
// a 504 x 240 in area drawn by four clicks on the foot grid and a right
// click: the dialog refuses an overlap of 150 and takes 0 with a spray
// radius of 60; the saved drawing holds the heads the layout rules put
// there, worked out by hand below, on layer "Irrigation", and no boundary;
// one Ctrl+Z gives back the boundary alone. Draw > Irrigation > Create
// Sprinkler offers the head the layout remembered; radius 60 and a click
// place one sprinkler on layer "Irrigation". Options > Defaults with a new
// mulch depth stores that one value in the catalogue, read here by SQL,
// which the next start shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Irrigation and its rows, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kIrrigationPopup{ 13, 4 };
constexpr MenuRow kCreateSprinkler{ 2, 0 };
constexpr MenuRow kLayoutIrrigation{ 3, 0 };
// Options > Defaults.
constexpr MenuRow kDefaults{ 4, 0 };
// The area, on the foot grid, and the spray.
constexpr double kWidth = 504, kDepth = 240, kRadius = 60;
constexpr double kPi = 3.141592653589793;

// One head as the layout rules place it, from the area's lower left corner.
struct Head {
    double x, y;
    int degrees;      // the arc it sprays
    double rotation;  // radians; interior heads have none
};

// Worked out by hand for 504 x 240 in, radius 60, overlap 0: spacing
// s = 120. Corners spray their 90 degrees along the next edge of the
// counter-clockwise walk. A long edge: 504 / 120 - 1 truncates to 3 heads,
// the first 504 - 360 = 144 in from its start, more than s + 12, so 4 heads
// from s to L - s, 88 apart: 120, 208, 296, 384. A short edge: 240 / 120 - 1
// = 1 head 120 in from its start (120 is not above 132). Inside: the area
// is wider than 3s and less high than 3s, so two heads s in from its ends
// on its centre line, (120, 120) and (384, 120), and between them, over
// 264 in, 1 head 144 in from the start, so 2 heads at 120 and 144: (240,
// 120) and (264, 120).
std::vector<Head> ExpectedHeads()
{
    return {
        { 0, 0, 90, 0 }, { kWidth, 0, 90, kPi / 2 }, { kWidth, kDepth, 90, kPi }, { 0, kDepth, 90, 3 * kPi / 2 },
        { 120, 0, 180, 0 }, { 208, 0, 180, 0 }, { 296, 0, 180, 0 }, { 384, 0, 180, 0 },
        { kWidth, 120, 180, kPi / 2 },
        { 384, kDepth, 180, kPi }, { 296, kDepth, 180, kPi }, { 208, kDepth, 180, kPi }, { 120, kDepth, 180, kPi },
        { 0, 120, 180, 3 * kPi / 2 },
        { 120, 120, 360, 0 }, { 384, 120, 360, 0 }, { 240, 120, 360, 0 }, { 264, 120, 360, 0 },
    };
}

double Turn(double a)
{
    const double t = std::fmod(a, 2 * kPi);
    return t < 0 ? t + 2 * kPi : t;
}

class VozuruzIrrigation : public VozuruzPlanner {
protected:
    VozuruzIrrigation() : VozuruzPlanner("vozuruzirrigation") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
        // The starter heads as the tables classify them.
        for (const StarterTableRow& row : ReadStarterRows(StarterTablesFolder(VERDIGO_SOURCE_ROOT), "objects-*"))
            if (row["Classification"] == "Adjustable Sprinkler Heads")
                heads.push_back(row["CommonName"]);
        ASSERT_FALSE(heads.empty()) << "the starter tables hold no adjustable sprinkler heads";
    }

    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    static std::vector<KtDbInsert*> Inserts(KtDwg& dwg)
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* insert = dynamic_cast<KtDbInsert*>(e))
                out.push_back(insert);
        return out;
    }
    static std::vector<KtDbPoly*> Polys(KtDwg& dwg)
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* poly = dynamic_cast<KtDbPoly*>(e))
                out.push_back(poly);
        return out;
    }
    // The starter head whose sprinkler symbol name is, with the radius and
    // arc after it: "%s_%d_%d"; empty when none.
    std::string HeadOf(const std::string& symbol, int& radius, int& degrees) const
    {
        for (const std::string& head : heads)
            if (symbol.rfind(head + "_", 0) == 0
                && std::sscanf(symbol.c_str() + head.size(), "_%d_%d", &radius, &degrees) == 2)
                return head;
        return {};
    }
    // More notches of the wheel out over the sheet's corner, the sheet
    // mapped again once it stands still.
    void ZoomOutMore(const Box& view, int notches)
    {
        const Pixel origin = Screen({ paper.Min().x, paper.Min().y });
        for (int i = 0; i < notches; ++i)
            ASSERT_TRUE(input.Wheel(main, origin.x, origin.y, -1) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Away()) << input.Error();
        Box paperBox{ -1, -1, 0, 0 };
        ASSERT_TRUE(input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            const Box now = PixelBounds(shot, { view.x - 20, view.y - 20, view.width + 20, view.height + 20 }, IsWhite);
            const bool still = now.width > 0 && now.x == paperBox.x && now.y == paperBox.y && now.width == paperBox.width
                && now.height == paperBox.height;
            paperBox = now;
            return still;
        }, 20000)) << "the zoomed sheet does not stand still";
        sheet.inside = paperBox;
        MapSheet(paper);
        ASSERT_LT(std::max(perPixelX, perPixelY), kPlannerGrid / 3) << "the view shows a foot in too few pixels";
    }
    // The dialog of title, once it takes the keys.
    PfXWindow Dialog(const char* title)
    {
        const PfXWindow dialog = input.WaitForWindow(title, 60000);
        if (dialog)
            input.Sync(dialog, kStartAnswerMs);
        return dialog;
    }
    // OK of the two dialogs, where their templates put it: 88, 66 dialog
    // units and 50 x 14 large in a template of 200 x 86.
    bool ClickOk(PfXWindow dialog)
    {
        const PfXRect r = input.Geometry(dialog);
        // The dialog may be gone once OK is taken: the main window answers.
        return input.Click(dialog, r.width * 113 / 200, r.height * 73 / 86) && input.Sync(main);
    }
    // A new top-level window over the dialog (the refusal's box).
    PfXWindow NewWindowOver(const std::vector<PfXWindow>& before)
    {
        PfXWindow box = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    box = w;
            return box != 0;
        }, 30000);
        return box;
    }
    // The saved drawing once ready says it is.
    std::unique_ptr<KtDwg> SavedWhen(const fs::path& saved, const std::function<bool(KtDwg&)>& ready)
    {
        std::unique_ptr<KtDwg> dwg;
        input.WaitFor([&] {
            dwg = ReadDrawing(saved);
            return dwg && ready(*dwg);
        }, 60000);
        return dwg;
    }

    std::vector<std::string> heads;
};

TEST_F(VozuruzIrrigation, TheLayoutCoversADrawnAreaWithHeadsInOneUndoStepAndASprinklerIsPlaced)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    EXPECT_TRUE(input.KeepScreenshot(main, "irrigation-started.png")) << input.Error();

    // Saved first under a name: its sheet maps the screen.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Irrigation", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // Layout Irrigation; the grid's snap and a view of the area's size.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kIrrigationPopup, kLayoutIrrigation }, "irrigation-menu-layout.png")
        && MenusClosed());
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    {
        // The area and a margin of four feet around it within 80 % of the
        // view, a fifth a notch.
        const double need = std::max((kWidth + 8 * kPlannerGrid) / (0.8 * view.width * perPixelX),
            (kDepth + 8 * kPlannerGrid) / (0.8 * view.height * perPixelY));
        if (need > 1) {
            ASSERT_NO_FATAL_FAILURE(ZoomOutMore(view, int(std::ceil(std::log(need) / std::log(1.2)))));
        }
    }
    const double left = std::ceil((paper.Min().x + 4 * kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    const double bottom = std::ceil((paper.Min().y + 4 * kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    const Pixel corners[4] = { Screen({ left, bottom }), Screen({ left + kWidth, bottom }),
        Screen({ left + kWidth, bottom + kDepth }), Screen({ left, bottom + kDepth }) };
    for (const Pixel& p : corners)
        ASSERT_TRUE(p.x > view.x && p.x < view.x + view.width && p.y > view.y && p.y < view.y + view.height)
            << "a corner lies outside the view at " << p.x << ", " << p.y;
    for (const Pixel& p : corners)
        ASSERT_TRUE(Click(p)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "irrigation-area-clicked.png")) << input.Error();
    ASSERT_TRUE(Click(corners[2], 3)) << input.Error();

    // The dialog: the first head chosen; radius 60; an overlap of 150
    // refused with the range message, the field kept for the 0 typed next.
    PfXWindow layout = Dialog("Layout Irrigation");
    ASSERT_NE(layout, 0u) << "the closed area opens no \"Layout Irrigation\"";
    EXPECT_TRUE(input.KeepScreenshot(layout, "irrigation-layout-dialog.png")) << input.Error();
    ASSERT_TRUE(input.Focus(layout) && input.Sync(layout)) << input.Error();
    // The radius field has the keys as the dialog opens; the drawing's
    // lengths are feet and inches, where a bare number is feet.
    ASSERT_TRUE(input.Key("ctrl+a") && input.Type("60\"")) << input.Error();
    ASSERT_TRUE(input.Key("Tab") && input.Key("ctrl+a") && input.Type("150") && input.Sync(layout)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(layout, "irrigation-layout-filled.png")) << input.Error();
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(ClickOk(layout)) << input.Error();
    const PfXWindow refusal = NewWindowOver(before);
    ASSERT_NE(refusal, 0u) << "an overlap of 150 is not refused";
    ASSERT_TRUE(input.Sync(refusal)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(refusal, "irrigation-overlap-refused.png")) << input.Error();
    {
        // Message 8567 with the typed value and the range.
        const fs::path png = folder.Path() / "refusal.png";
        std::string said;
        EXPECT_TRUE(input.WaitFor([&] {
            if (!input.Screenshot(refusal, png.string()))
                return false;
            said = TextOf(ReadWords(png.string()));
            return ReadsAs(said, "Value '150' must be between '0' and '50'!");
        }, 20000)) << "the refusal reads: " << said;
    }
    EXPECT_NE(input.Title(layout), "") << "the layout dialog went with the refusal";
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(refusal); }, 30000)) << "the refusal stays";
    {
        // Nothing placed while the dialog stays.
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg);
        EXPECT_TRUE(Inserts(*dwg).empty());
    }
    // The refused field has the keys with its text selected: the 0 typed
    // replaces the 150.
    ASSERT_TRUE(input.Sync(layout) && input.Type("0") && input.Sync(layout)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(layout, "irrigation-layout-overlap-0.png")) << input.Error();
    ASSERT_TRUE(ClickOk(layout)) << input.Error();
    const bool closed = input.WaitForWindowGone("Layout Irrigation", 60000);
    if (!closed) {
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "irrigation-layout-stays.png")) << input.Error();
    }
    ASSERT_TRUE(closed) << "OK leaves the layout dialog open";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    {
        // The views drawn again: the interior heads' circles cross the
        // area's middle, which was empty.
        const Pixel middle = Screen({ left + kWidth / 2, bottom + kDepth / 2 });
        EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), middle.x, middle.y, 6) > 0; }, 60000))
            << "the heads do not show";
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "irrigation-laid-out.png")) << input.Error();

    // Saved: the heads on layer "Irrigation", the boundary gone.
    ASSERT_TRUE(Keys({ "Escape", "Alt+F", "s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg = SavedWhen(saved, [](KtDwg& d) { return !Inserts(d).empty(); });
    ASSERT_TRUE(dwg) << "File > Save saved no heads";
    EXPECT_TRUE(Polys(*dwg).empty()) << "the drawn boundary is still there";
    std::vector<Head> want = ExpectedHeads();
    const std::vector<KtDbInsert*> placed = Inserts(*dwg);
    EXPECT_EQ(placed.size(), want.size());
    std::string firstHead;
    for (const KtDbInsert* insert : placed) {
        const KtGePoint3d at = insert->position();
        const double x = at.x - left, y = at.y - bottom;
        int radius = 0, degrees = 0;
        const std::string head = HeadOf(insert->Name(), radius, degrees);
        SCOPED_TRACE(insert->Name() + " at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_FALSE(head.empty()) << "not a sprinkler of a starter head";
        if (firstHead.empty())
            firstHead = head;
        EXPECT_EQ(head, firstHead) << "the heads are not of one head";
        EXPECT_EQ(radius, int(kRadius));
        EXPECT_EQ(LayerName(*dwg, insert->Layer()), "Irrigation");
        const auto match = std::find_if(want.begin(), want.end(), [&](const Head& h) {
            return std::fabs(h.x - x) < 0.01 && std::fabs(h.y - y) < 0.01 && std::abs(h.degrees - degrees) <= 1;
        });
        if (match == want.end()) {
            ADD_FAILURE() << "a head where the rules put none";
            continue;
        }
        if (match->degrees != 360) {
            EXPECT_NEAR(Turn(double(insert->rotation()) - match->rotation + 1e-9), 1e-9, 1e-6);
        }
        want.erase(match);
    }
    for (const Head& h : want)
        ADD_FAILURE() << "no head at " << h.x << ", " << h.y << " spraying " << h.degrees;

    // One Ctrl+Z: the boundary back alone.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "ctrl+z", "Alt+F", "s" })) << input.Error();
    dwg = SavedWhen(saved, [](KtDwg& d) { return Inserts(d).empty(); });
    ASSERT_TRUE(dwg) << "Ctrl+Z leaves heads";
    EXPECT_TRUE(input.KeepScreenshot(main, "irrigation-undone.png")) << input.Error();
    {
        const std::vector<KtDbPoly*> polys = Polys(*dwg);
        ASSERT_EQ(polys.size(), 1u) << "Ctrl+Z does not give back the boundary alone";
        KtGePoly shape;
        ASSERT_TRUE(polys[0]->GetPOLY(shape));
        ASSERT_EQ(shape.m_count, 4u);
        const double xs[4] = { left, left + kWidth, left + kWidth, left };
        const double ys[4] = { bottom, bottom, bottom + kDepth, bottom + kDepth };
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(shape.m_points[i].x, xs[i], 1e-9) << "corner " << i;
            EXPECT_NEAR(shape.m_points[i].y, ys[i], 1e-9) << "corner " << i;
        }
    }

    // Create Sprinkler: the remembered head chosen, radius 60, OK; a click
    // places it.
    ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kIrrigationPopup, kCreateSprinkler }, "irrigation-menu-create.png"));
    PfXWindow create = Dialog("Create Sprinkler");
    ASSERT_NE(create, 0u) << "Create Sprinkler opens no dialog";
    ASSERT_TRUE(input.Focus(create) && input.Sync(create)) << input.Error();
    {
        // Into the radius field, where the template puts it: 80, 27 dialog
        // units and 60 x 13 large.
        const PfXRect r = input.Geometry(create);
        ASSERT_TRUE(input.Click(create, r.width * 110 / 200, r.height * 33 / 86) && input.Sync(create)) << input.Error();
    }
    ASSERT_TRUE(input.Key("ctrl+a") && input.Type("60\"") && input.Sync(create)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(create, "irrigation-create-sprinkler.png")) << input.Error();
    ASSERT_TRUE(ClickOk(create)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Create Sprinkler", 60000)) << "OK leaves Create Sprinkler open";
    // On a busy machine the main window gets the keyboard back late after
    // the dialog; a click before that only focuses it and places nothing.
    ASSERT_TRUE(input.Sync(main) && MainHasTheKeys()) << input.Error();
    const Pixel spot = Screen({ left + kWidth / 2, bottom + kDepth + 10 * kPlannerGrid });
    ASSERT_TRUE(Click(spot) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), spot.x, spot.y, 12) > 0; }, 60000))
        << "the click placed no sprinkler";
    EXPECT_TRUE(input.KeepScreenshot(main, "irrigation-sprinkler-placed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Alt+F", "s" })) << input.Error();
    dwg = SavedWhen(saved, [](KtDwg& d) { return Inserts(d).size() == 1; });
    ASSERT_TRUE(dwg && Inserts(*dwg).size() == 1) << "File > Save saved no sprinkler";
    {
        const KtDbInsert* sprinkler = Inserts(*dwg).front();
        int radius = 0, degrees = 0;
        EXPECT_EQ(HeadOf(sprinkler->Name(), radius, degrees), firstHead) << sprinkler->Name();
        EXPECT_EQ(radius, int(kRadius));
        EXPECT_EQ(degrees, 360);
        EXPECT_EQ(LayerName(*dwg, sprinkler->Layer()), "Irrigation");
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The project defaults in the catalogue the first start installed: its
// Defaults table by SQL, (Type, Subtype, SubtypeValue) rows.
class VozuruzDefaults : public VozuruzIrrigation {
protected:
    std::vector<std::vector<std::string>> StoredDefaults() const
    {
        std::vector<std::vector<std::string>> rows;
        CSqlConnection c;
        c.SetDatabaseFile(
            (fs::path(data) / "Halvern" / "Verdigo" / "Database" / HvDbSchema::FileName(HvDbSchema::eDatabase::Object))
                .string(),
            false);
        c.Open();
        CSqlCommand cmd("select Type, Subtype, SubtypeValue from Defaults order by Type, Subtype", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            rows.push_back({ r.GetString(0), r.GetString(1), r.GetString(2) });
        return rows;
    }
    // Where the depth field and OK lie in the template of 475 x 317
    // dialog units: the depth at 231, 62 (76 x 13), OK at 363, 297 (50 x 14).
    Pixel DepthField(PfXWindow dialog) const
    {
        const PfXRect r = input.Geometry(dialog);
        return { r.width * 269 / 475, r.height * 68 / 317 };
    }
    Pixel OkButton(PfXWindow dialog) const
    {
        const PfXRect r = input.Geometry(dialog);
        return { r.width * 388 / 475, r.height * 304 / 317 };
    }
    // The digits of the depth field as tesseract reads them.
    std::string DepthDigits(PfXWindow dialog, const char* name)
    {
        const fs::path png = folder.Path() / name;
        if (!input.Screenshot(dialog, png.string()))
            return {};
        // Inside the field's frame, from its left: the frame's lines
        // read as letters otherwise.
        const PfXRect r = input.Geometry(dialog);
        const Pixel at = DepthField(dialog);
        const int w = r.width * 50 / 475, h = r.height * 10 / 317;
        std::string digits;
        // In the field's face tesseract reads a 5 as "s" and a 0 as "o" now
        // and then.
        for (char ch : ReadLine(png.string(), at.x - r.width * 35 / 475, at.y - h / 2, w, h)) {
            if (ch == 's' || ch == 'S')
                ch = '5';
            if (ch == 'o' || ch == 'O')
                ch = '0';
            if (ch >= '0' && ch <= '9')
                digits += ch;
        }
        return digits;
    }
    PfXWindow OpenDefaults(const char* shot)
    {
        if (!(Away() && PickFromMenu("Alt+O", { kDefaults }, shot)))
            return 0;
        const PfXWindow dialog = Dialog("Defaults");
        if (dialog)
            input.Sync(dialog);
        return dialog;
    }
};

TEST_F(VozuruzDefaults, ANewMulchDepthIsTheOneValueStoredAndTheNextStartShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const auto before = StoredDefaults();

    PfXWindow dialog = OpenDefaults("defaults-menu.png");
    ASSERT_NE(dialog, 0u) << "Options > Defaults opens no \"Defaults\"";
    EXPECT_TRUE(input.KeepScreenshot(dialog, "defaults-opened.png")) << input.Error();
    // The factory depth of 3 in shows.
    std::string first;
    EXPECT_TRUE(input.WaitFor([&] {
        first = DepthDigits(dialog, "depth-first.png");
        return first == "3" || first == "03";
    }, 20000)) << "the depth field reads " << first;
    const Pixel field = DepthField(dialog);
    ASSERT_TRUE(input.Click(dialog, field.x, field.y) && input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Key("ctrl+a") && input.Type("5\"") && input.Sync(dialog)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(dialog, "defaults-depth-typed.png")) << input.Error();
    const Pixel ok = OkButton(dialog);
    ASSERT_TRUE(input.Click(dialog, ok.x, ok.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Defaults", 60000)) << "OK leaves the Defaults open";

    // One row more: the mulch depth, reading 5 in; nothing else written.
    std::vector<std::vector<std::string>> after;
    ASSERT_TRUE(input.WaitFor([&] { return (after = StoredDefaults()).size() > before.size(); }, 30000))
        << "OK stored nothing";
    std::vector<std::vector<std::string>> added;
    for (const auto& row : after)
        if (std::find(before.begin(), before.end(), row) == before.end())
            added.push_back(row);
    std::string written;
    for (const auto& row : added)
        written += row[0] + "/" + row[1] + "=" + row[2] + " ";
    ASSERT_EQ(after.size(), before.size() + 1) << written;
    ASSERT_EQ(added.size(), 1u) << written;
    EXPECT_EQ(added[0][0], "Mulch");
    EXPECT_EQ(added[0][1], "Depth");
    std::string digits;
    for (char ch : added[0][2])
        if (ch >= '0' && ch <= '9')
            digits += ch;
    EXPECT_TRUE(digits == "5" || digits == "05") << added[0][2];
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The next start reads it: the dialog shows the depth of 5 in.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(FindStillSheet()) << "the second start shows no drawing";
    dialog = OpenDefaults("defaults-menu-again.png");
    ASSERT_NE(dialog, 0u) << "Options > Defaults opens no \"Defaults\" at the second start";
    std::string shown;
    EXPECT_TRUE(input.WaitFor([&] {
        shown = DepthDigits(dialog, "depth-again.png");
        return shown == "5" || shown == "05";
    }, 20000)) << "the depth field reads " << shown;
    EXPECT_TRUE(input.KeepScreenshot(dialog, "defaults-second-start.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Defaults", 60000)) << "Escape leaves the Defaults open";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
