// Dimensioning a plan in the built planner, as a new user on an empty home
// with the starter catalogue and U.S. measurement, through real input only,
// with clicks snapped to the new drawing's grid of a foot: a 60' x 40'
// rectangle, its horizontal, vertical and aligned dimensions, the angle of
// its lower right corner and the radius of a 6' circle inside it. Saved,
// the native reader finds each dimension's points, parts and label as the
// layout rules give them; a stretch of the rectangle's right side 10' to
// the right carries the dimensions with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgDimServices.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimServices.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Annotation > Dimensions and its rows, Draw > Drawing > Rectangles
// > Rectangle and Draw > Drawing > Circles > Center Side, Edit > Select >
// Window and Edit > Transform > Stretch, as resources/vozuruz/menus.txt
// lists them.
constexpr MenuRow kAnnotationPopup{ 15, 5 };
constexpr MenuRow kDimensionsPopup{ 7, 3 };
constexpr MenuRow kHorizontal{ 0, 0 };
constexpr MenuRow kVertical{ 1, 0 };
constexpr MenuRow kAligned{ 3, 0 };
constexpr MenuRow kAngular{ 4, 0 };
constexpr MenuRow kRadius{ 5, 0 };
constexpr MenuRow kRectanglePopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
constexpr MenuRow kCirclePopup{ 2, 0 };
constexpr MenuRow kCircleCenterSide{ 0, 0 };
constexpr MenuRow kSelectPopup{ 8, 3 };
constexpr MenuRow kSelectWindow{ 5, 1 };
constexpr MenuRow kStartSelection{ 7, 1 };
constexpr MenuRow kTransformPopup{ 9, 4 };
constexpr MenuRow kStretch{ 7, 2 };

constexpr double g = kPlannerGrid;
// The rectangle: 60' by 40'.
constexpr double kW = 720, kH = 480;
// The new planner drawing's dimension defaults, in inches: the dimension
// line of a new single dimension lies 16' from its first point, the
// extension lines start 2' from their points and run 4' past the line.
constexpr double kOffset = 192, kBreak = 24, kOverrun = 48;

struct Seg {
    double ax, ay, bx, by;
};

// A dimension as the saved drawing holds it, relative to the corner C0.
struct Dim {
    unsigned dmt = 0;
    std::vector<KtGePoint3d> points; // the kind's defining points
    double radius = 0;
    std::vector<Seg> extensions, lines;
    std::vector<KtGePoint3d> terminators, texts;
    std::vector<std::string> labels;
    int units = 0, precision = 0; // the dimension's own format
};

bool Near(double a, double b, double tol = 1e-6) { return std::fabs(a - b) <= tol; }
bool Near(const KtGePoint3d& p, double x, double y, double tol = 1e-6) { return Near(p.x, x, tol) && Near(p.y, y, tol); }
bool SameSeg(const Seg& s, double ax, double ay, double bx, double by, double tol = 1e-6)
{
    return (Near(s.ax, ax, tol) && Near(s.ay, ay, tol) && Near(s.bx, bx, tol) && Near(s.by, by, tol))
        || (Near(s.ax, bx, tol) && Near(s.ay, by, tol) && Near(s.bx, ax, tol) && Near(s.by, ay, tol));
}

std::string Describe(const std::vector<Dim>& dims)
{
    std::string out;
    for (const Dim& d : dims) {
        out += "\n  dmt " + std::to_string(d.dmt) + ":";
        for (const KtGePoint3d& p : d.points)
            out += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        for (const std::string& l : d.labels)
            out += " \"" + l + "\"";
        out += " units " + std::to_string(d.units) + " precision " + std::to_string(d.precision);
        out += " ext " + std::to_string(d.extensions.size()) + " lines " + std::to_string(d.lines.size());
    }
    return out;
}

class VozuruzDimensionMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzDimensionMilestone() : VozuruzBarsPlanner("vozuruz-dimension") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
        // The saved drawings lay their dimensions out here as the planner
        // does: labels in the drawing's units, measured by its fonts.
        servicesBefore = KtSetDimServices(&KtTheDwgDimServices());
    }
    void TearDown() override
    {
        KtSetDimServices(servicesBefore);
        VozuruzPlanner::TearDown();
    }
    KtDimServices* servicesBefore = nullptr;

    // Starts a command from a menu once the one before has ended.
    void Start(const char* key, const std::vector<MenuRow>& path, const char* shot)
    {
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu(key, path, shot) && MenusClosed() && CommandPrompts())
            << input.Error();
        // On a busy machine the window manager gives the main window the
        // keyboard back late after the menu; a click before that only
        // gives it the focus and enters no point.
        ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    }
    void Dimension(const MenuRow& row, const char* shot)
    {
        Start("Alt+D", { kAnnotationPopup, kDimensionsPopup, row }, shot);
    }
    // Clicks at the points, relative to the corner, each once the planner
    // has taken the one before.
    void ClickAt(const std::vector<Point>& points)
    {
        for (const Point& p : points)
            ASSERT_TRUE(Click(Screen({ c0.x + p.x, c0.y + p.y }))) << input.Error();
    }
    void EndCommand() { ASSERT_TRUE(MainHasTheKeys() && Keys({ "Escape" }) && Away()) << input.Error(); }

    // The dimensions of the drawing, relative to the corner.
    std::vector<Dim> DimensionsOf(KtDwg& dwg) const
    {
        std::vector<Dim> out;
        auto rel = [&](const KtGePoint3d& p) { return KtGePoint3d(p.x - c0.x, p.y - c0.y, p.z); };
        for (KtDbEntity* e : Entities(dwg)) {
            auto* dim = dynamic_cast<KtDbDimension*>(e);
            if (!dim)
                continue;
            Dim d;
            d.dmt = dim->DMT();
            d.units = dim->DMF().m_units;
            d.precision = dim->DMF().m_precision;
            if (auto* lin = dynamic_cast<KtDbDimLin*>(dim))
                d.points = { rel(lin->XLine1Point()), rel(lin->XLine2Point()), rel(lin->DimLinePoint()) };
            else if (auto* ang = dynamic_cast<KtDbDimAng*>(dim))
                d.points = { rel(ang->XLine1Start()), rel(ang->XLine1End()), rel(ang->XLine2Start()),
                    rel(ang->XLine2End()), rel(ang->ArcPoint()) };
            else if (auto* dia = dynamic_cast<KtDbDimDia*>(dim)) {
                d.points = { rel(dia->Center()) };
                d.radius = dia->Radius();
            }
            KtDbList* parts = dim->GetEntList(1);
            for (KtDbEntity* p = parts ? parts->Head() : nullptr; p; p = parts->Next(p)) {
                const std::uint32_t role = p->Property().Mode();
                if (auto* l = dynamic_cast<KtDbLine*>(p)) {
                    const KtGePoint3d a = rel(l->startPoint()), b = rel(l->endPoint());
                    const Seg s{ a.x, a.y, b.x, b.y };
                    if (role == KtDbDimension::kRoleExtension1 || role == KtDbDimension::kRoleExtension2)
                        d.extensions.push_back(s);
                    else
                        d.lines.push_back(s);
                } else if (auto* m = dynamic_cast<KtDbMarker*>(p)) {
                    d.terminators.push_back(rel(m->position()));
                } else if (auto* t = dynamic_cast<KtDbText*>(p)) {
                    d.texts.push_back(rel(t->position()));
                    d.labels.push_back(t->textString());
                }
            }
            out.push_back(d);
        }
        return out;
    }
    // Ctrl+S, and the saved drawing's dimensions once test takes them; the
    // last ones read on timeout.
    std::vector<Dim> SavedWhen(const std::function<bool(const std::vector<Dim>&)>& test)
    {
        std::vector<Dim> dims;
        if (!(Away() && MainHasTheKeys() && Keys({ "Ctrl+s" })))
            return dims;
        input.WaitFor([&] {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            if (!dwg)
                return false;
            dims = DimensionsOf(*dwg);
            return test(dims);
        }, 60000);
        StandsStill(main);
        return dims;
    }
    static const Dim* Find(const std::vector<Dim>& dims, unsigned dmt)
    {
        for (const Dim& d : dims)
            if (d.dmt == dmt)
                return &d;
        return nullptr;
    }
    static bool Labelled(const std::vector<Dim>& dims, unsigned dmt, const std::string& label)
    {
        const Dim* d = Find(dims, dmt);
        return d && std::find(d->labels.begin(), d->labels.end(), label) != d->labels.end();
    }

    fs::path Documents() const { return folder.Path() / "home" / "Documents"; }

    // Ctrl+P and Return print on the PDF printer; in "Print File" the name
    // is typed and Return chooses it; the job ends.
    void PrintToPdf(const std::string& name)
    {
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+p" })) << input.Error();
        const PfXWindow dialog = WaitForTitled("Print", 20000);
        ASSERT_NE(dialog, 0u) << "Ctrl+P shows no Print dialog";
        ASSERT_TRUE(input.Sync(dialog) && input.WaitUncovered(dialog) && StillGeometry(dialog).width > 0
            && StandsStill(dialog))
            << "the Print dialog does not settle: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(dialog, "dimension-print-dialog.png")) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        const PfXWindow chooser = WaitForTitled("Print File", 20000);
        ASSERT_NE(chooser, 0u) << "OK on the PDF printer asks for no file" << KeepShown("dimension-print-no-chooser");
        ASSERT_TRUE(input.Sync(chooser) && input.WaitUncovered(chooser) && StillGeometry(chooser).width > 0
            && StandsStill(chooser) && NameFieldTakesTheTyping(chooser))
            << "the Print File box does not settle: " << input.Error();
        const PfXRect box = input.Geometry(chooser);
        ASSERT_TRUE(input.Click(chooser, box.width / 2, box.height * 70 / 100) && input.Sync(chooser)) << input.Error();
        ASSERT_TRUE(input.Key("Ctrl+a") && input.Type(name)) << input.Error();
        ASSERT_TRUE(StandsStill(chooser)) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            const fs::path pdf = SavedDocument(name);
            std::error_code error;
            return !pdf.empty() && fs::file_size(pdf, error) > 0 && !error;
        }, 60000)) << "no PDF was written" << KeepShown("dimension-print-no-pdf");
        ASSERT_TRUE(input.WaitFor([&] { return WaitForTitled("Print File", 0) == 0; }, 20000));
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
    }
    static constexpr int kPpi = 300;
    // The page of the PDF rendered at kPpi pixels an inch.
    bool RenderPage(const fs::path& pdf, PfImage& page)
    {
        const std::string stem = (folder.Path() / "page").string();
        const std::string out = PfTestCommandOutput("pdftoppm -r " + std::to_string(kPpi) + " -png -singlefile '"
            + pdf.string() + "' '" + stem + "' 2>&1 && echo rendered");
        if (out.find("rendered") == std::string::npos) {
            ADD_FAILURE() << "pdftoppm: " << out;
            return false;
        }
        std::ifstream file(stem + ".png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return PfDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), page) == PfCodecStatus::Ok;
    }
    // The words pdftotext finds on the page, with their boxes in points.
    struct Word {
        std::string text;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    static std::vector<Word> PdfWords(const fs::path& pdf)
    {
        std::vector<Word> out;
        const std::string html = PfTestCommandOutput("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
        const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
            Word w;
            w.xMin = std::stod((*it)[1]);
            w.yMin = std::stod((*it)[2]);
            w.xMax = std::stod((*it)[3]);
            w.yMax = std::stod((*it)[4]);
            w.text = Unescaped((*it)[5]);
            out.push_back(w);
        }
        return out;
    }
    static std::string Unescaped(std::string s)
    {
        for (const auto& [from, to] : { std::pair<std::string, std::string>{ "&quot;", "\"" }, { "&apos;", "'" },
                 { "&#39;", "'" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&amp;", "&" } })
            for (std::size_t at; (at = s.find(from)) != std::string::npos;)
                s.replace(at, from.size(), to);
        return s;
    }
    // The DXF file's model-space entities as ezdxf reads them, one a line:
    // "LINE ax ay bx by", "TEXT text", or the entity's type.
    std::string DxfEntities(const fs::path& dxf)
    {
        const fs::path script = folder.Path() / "list_dxf.py";
        std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        print("LINE %.3f %.3f %.3f %.3f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif t == "TEXT":
        print("TEXT " + e.dxf.text)
    else:
        print(t)
)";
        return PfTestCommandOutput("/usr/bin/python3 '" + script.string() + "' '" + dxf.string() + "' 2>&1");
    }

    fs::path saved;
    Point c0;
};

TEST_F(VozuruzDimensionMilestone, TheRectanglesDimensionsAreSavedWithTheirPartsAndFollowTheStretch)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Dimensions", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // The rectangle on grid points, 20' in from the sheet's lower left
    // corner, so that the dimensions below and right of it show.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+D", { kEntityPopup, kRectanglePopup, kRectangle }, "dimension-menu-rectangle.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    c0 = { std::ceil((paper.Min().x + 20 * g) / g) * g, std::ceil((paper.Min().y + 20 * g) / g) * g };
    {
        const Pixel far = Screen({ c0.x + kW + kOffset + 4 * g, c0.y + kH });
        ASSERT_TRUE(far.x < view.x + view.width && far.y > view.y) << "the rectangle and its dimensions do not fit the view";
    }
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { kW, kH } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(InkShows({ Screen({ c0.x + kW / 2, c0.y }), Screen({ c0.x + kW, c0.y + kH / 2 }) }))
        << "the rectangle does not show";

    // Horizontal along the bottom, right corner first; vertical along the
    // right side, top first; aligned along the diagonal.
    ASSERT_NO_FATAL_FAILURE(Dimension(kHorizontal, "dimension-menu-horizontal.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { kW, 0 }, { 0, 0 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Dimension(kVertical, "dimension-menu-vertical.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { kW, kH }, { kW, 0 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Dimension(kAligned, "dimension-menu-aligned.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 0, 0 }, { kW, kH } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    // The angle between the bottom and the right side, its arc through a
    // point inside the corner.
    ASSERT_NO_FATAL_FAILURE(Dimension(kAngular, "dimension-menu-angular.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { kW / 2 + 2 * g, 0 }, { kW, kH / 2 + 2 * g }, { 600, 120 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    // A 6' circle in the middle and its radius, picked on its right.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+D", { kEntityPopup, kCirclePopup, kCircleCenterSide }, "dimension-menu-circle.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 360, 240 }, { 432, 240 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Dimension(kRadius, "dimension-menu-radius.png"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { 432, 240 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(input.KeepScreenshot(main, "dimension-drawn.png")) << input.Error();

    const std::vector<Dim> dims = SavedWhen([](const std::vector<Dim>& d) { return d.size() == 5; });
    ASSERT_EQ(dims.size(), 5u) << "the saved drawing does not hold the five dimensions:" << Describe(dims);
    {
        SCOPED_TRACE("the horizontal dimension");
        const Dim* h = Find(dims, 1);
        ASSERT_TRUE(h) << Describe(dims);
        ASSERT_EQ(h->points.size(), 3u);
        EXPECT_TRUE(Near(h->points[0], kW, 0) && Near(h->points[1], 0, 0) && Near(h->points[2], kW, -kOffset))
            << Describe(dims);
        ASSERT_EQ(h->extensions.size(), 2u) << Describe(dims);
        EXPECT_TRUE((SameSeg(h->extensions[0], kW, -kBreak, kW, -kOffset - kOverrun)
                        && SameSeg(h->extensions[1], 0, -kBreak, 0, -kOffset - kOverrun))
            || (SameSeg(h->extensions[1], kW, -kBreak, kW, -kOffset - kOverrun)
                && SameSeg(h->extensions[0], 0, -kBreak, 0, -kOffset - kOverrun)))
            << "extension lines elsewhere";
        ASSERT_EQ(h->lines.size(), 2u) << "the dimension line is not two pieces beside the label";
        for (const Seg& s : h->lines)
            EXPECT_TRUE(Near(s.ay, -kOffset) && Near(s.by, -kOffset)) << "a piece of the line off y = -192";
        ASSERT_EQ(h->labels.size(), 1u);
        EXPECT_EQ(h->labels[0], "60' 0\"");
        EXPECT_TRUE(Near(h->texts[0], kW / 2, -kOffset, 1e-6)) << h->texts[0].x << ", " << h->texts[0].y;
        ASSERT_EQ(h->terminators.size(), 2u);
        EXPECT_TRUE((Near(h->terminators[0], kW, -kOffset) && Near(h->terminators[1], 0, -kOffset))
            || (Near(h->terminators[1], kW, -kOffset) && Near(h->terminators[0], 0, -kOffset)))
            << "terminators elsewhere";
    }
    {
        SCOPED_TRACE("the vertical dimension");
        const Dim* v = Find(dims, 2);
        ASSERT_TRUE(v) << Describe(dims);
        EXPECT_TRUE(Near(v->points[2], kW + kOffset, kH)) << Describe(dims);
        EXPECT_TRUE(Labelled(dims, 2, "40' 0\"")) << Describe(dims);
    }
    // sqrt(720^2 + 480^2) = 865.33 inches.
    EXPECT_TRUE(Labelled(dims, 9, "72' 1-1/4\"")) << Describe(dims);
    EXPECT_TRUE(Labelled(dims, 4, "90.00°")) << Describe(dims);
    {
        SCOPED_TRACE("the radius dimension");
        const Dim* r = Find(dims, 5);
        ASSERT_TRUE(r) << Describe(dims);
        EXPECT_TRUE(Near(r->points[0], 360, 240, 1e-9));
        EXPECT_NEAR(r->radius, 72, 1e-9);
        EXPECT_TRUE(Labelled(dims, 5, "R 6' 0\"")) << Describe(dims);
    }

    // The right side in a window round it, and stretched by two clicks 10'
    // apart to the right. The radius dimension, the last one added, stands
    // selected: a click on the empty sheet first, so that the stretch takes
    // whatever the window holds.
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { -10 * g, kH + 10 * g } }));
    ASSERT_TRUE(Away() && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "dimension-nothing-selected.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Start("Alt+E", { kSelectPopup, kSelectWindow }, "dimension-menu-window.png"));
    ASSERT_TRUE(DragBy(Screen({ c0.x + kW - 2 * g, c0.y + kH + 3 * g }),
                    Screen({ c0.x + kW + kOffset + 6 * g, c0.y - 3 * g }))
        && Away() && NoCommandPrompts())
        << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "dimension-window-selected.png")) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+E", { kTransformPopup, kStretch }, "dimension-menu-stretch.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ClickAt({ { kW, 0 }, { kW + 10 * g, 0 } }));
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    EXPECT_TRUE(input.KeepScreenshot(main, "dimension-stretched.png")) << input.Error();
    const std::vector<Dim> stretched = SavedWhen([](const std::vector<Dim>& d) { return Labelled(d, 1, "70' 0\""); });
    EXPECT_TRUE(Labelled(stretched, 1, "70' 0\"")) << Describe(stretched);
    EXPECT_TRUE(Labelled(stretched, 2, "40' 0\"")) << Describe(stretched);
    EXPECT_TRUE(Labelled(stretched, 4, "90.00°")) << Describe(stretched);
    if (const Dim* h = Find(stretched, 1)) {
        EXPECT_TRUE(Near(h->points[0], kW + 10 * g, 0)) << Describe(stretched);
    }

    // Start Selection clears the window's marquee, which the print would
    // otherwise take for the part to print. Printed to PDF at the new
    // drawing's 1/16" to the foot: the labels stand on the page at their
    // text height, a quarter inch of paper.
    ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+E", { kSelectPopup, kStartSelection }, "dimension-menu-start-selection.png")
        && MenusClosed())
        << input.Error();
    ASSERT_NO_FATAL_FAILURE(PrintToPdf("dimensions-printed"));
    {
        const fs::path pdf = SavedDocument("dimensions-printed");
        ASSERT_FALSE(pdf.empty()) << "no PDF was written";
        if (const char* kept = std::getenv("VERDIGO_TEST_OUTPUT")) {
            std::error_code ignored;
            fs::copy_file(pdf, fs::path(kept) / "vozuruz-dimensions-printed.pdf", fs::copy_options::overwrite_existing,
                ignored);
        }
        const std::string check = PfTestCommandOutput("qpdf --check '" + pdf.string() + "' 2>&1; echo status=$?");
        EXPECT_NE(check.find("status=0"), std::string::npos) << check;
        // The text height of a word: the height of its glyphs' ink on the
        // page rendered at 300 pixels an inch, within the box pdftotext gives
        // it (digits and quotes reach from the base line to the cap height).
        PfImage page;
        ASSERT_TRUE(RenderPage(pdf, page));
        auto inkHeight = [&](const Word& w) {
            int first = -1, last = -1;
            for (int y = int(w.yMin * kPpi / 72); y <= int(w.yMax * kPpi / 72) && y < page.Height(); ++y)
                for (int x = std::max(0, int(w.xMin * kPpi / 72)); x <= int(w.xMax * kPpi / 72) && x < page.Width(); ++x) {
                    const PfRgba c = page.Pixel(x, std::max(0, y));
                    if (c.r < 128 && c.g < 128 && c.b < 128) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            return first < 0 ? 0.0 : double(last - first + 1) / kPpi;
        };
        bool seventy = false, zero = false;
        std::string heights;
        for (const Word& w : PdfWords(pdf)) {
            const double h = inkHeight(w);
            heights += " \"" + w.text + "\" " + std::to_string(h);
            const bool tall = h > 0.25 * 0.75 && h < 0.25 * 1.25;
            seventy = seventy || (w.text == "70'" && tall);
            zero = zero || (w.text == "0\"" && tall);
        }
        EXPECT_TRUE(seventy && zero) << "no \"70'\" and \"0\"\" a quarter inch high; words and heights in inches:"
                                     << heights;
    }

    // Saved as DXF 2000: ezdxf finds the stretched dimension's extension
    // lines and line pieces as lines, the four labels as texts, and no
    // DIMENSION entity.
    ASSERT_TRUE(MainHasTheKeys() && input.Key("Alt+F") && input.Sync(main) && input.Key("a")) << input.Error();
    const PfXWindow save = Dialog("Save Drawing File");
    ASSERT_NE(save, 0u) << "no save box";
    ASSERT_TRUE(ChooseType(save, kSaveType, kSaveDxf2000RowsUp)) << input.Error();
    ASSERT_TRUE(TypeInto(save, kSaveName, "dimensions") && input.Key("Return")) << input.Error();
    fs::path dxf;
    ASSERT_TRUE(input.WaitFor([&] {
        dxf = SavedDocument("dimensions");
        return !dxf.empty() && input.FindWindows("Save Drawing File").empty();
    }, 30000)) << "no dimensions.dxf was written" << KeepShown("dimension-no-dxf");
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const std::string listed = DxfEntities(dxf);
    EXPECT_EQ(listed.find("DIMENSION"), std::string::npos) << listed;
    auto has = [&](const std::string& line) { return listed.find(line + "\n") != std::string::npos; };
    // The stretched horizontal dimension, from (840, 0) to (0, 0).
    const double x1 = c0.x + kW + 10 * g, x2 = c0.x, yLine = c0.y - kOffset;
    auto lineText = [](double ax, double ay, double bx, double by) {
        char out[160];
        std::snprintf(out, sizeof out, "LINE %.3f %.3f %.3f %.3f", ax, ay, bx, by);
        return std::string(out);
    };
    EXPECT_TRUE(has(lineText(x1, c0.y - kBreak, x1, yLine - kOverrun)) || has(lineText(x1, yLine - kOverrun, x1, c0.y - kBreak)))
        << "no extension line at the stretched end:\n" << listed;
    EXPECT_TRUE(has(lineText(x2, c0.y - kBreak, x2, yLine - kOverrun)) || has(lineText(x2, yLine - kOverrun, x2, c0.y - kBreak)))
        << "no extension line at the first end:\n" << listed;
    int pieces = 0;
    for (std::size_t at = 0; (at = listed.find("LINE ", at)) != std::string::npos; ++at) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (std::sscanf(listed.c_str() + at, "LINE %lf %lf %lf %lf", &ax, &ay, &bx, &by) == 4 && Near(ay, yLine, 1e-3)
            && Near(by, yLine, 1e-3) && std::min(ax, bx) >= x2 - 1e-3 && std::max(ax, bx) <= x1 + 1e-3)
            ++pieces;
    }
    EXPECT_EQ(pieces, 2) << "the dimension line is not two pieces at its stretched length:\n" << listed;
    // The aligned dimension keeps its direction, (720, 480) / 865.33, so its
    // moved second point (840, 480) measures (840 * 720 + 480 * 480) / 865.33
    // = 965.18 inches along it.
    for (const char* label : { "TEXT 70' 0\"", "TEXT 40' 0\"", "TEXT 90.00°", "TEXT R 6' 0\"", "TEXT 80' 5-1/4\"" })
        EXPECT_TRUE(has(label)) << label << " not found:\n" << listed;
    EXPECT_TRUE(input.KeepScreenshot(main, "dimension-saved-as-dxf.png")) << input.Error();
}


// A second first start, under a German measurement locale: the new drawing
// is metric. An 18 m by 12 m rectangle on its 10 cm grid and the horizontal
// dimension of its bottom edge labelled in millimetres; the format sheet of
// the selected dimension switches it to metres with two decimals, and Undo
// takes that back.
class VozuruzMetricDimensionMilestone : public VozuruzDimensionMilestone {
protected:
    void SetUp() override
    {
        // The measurement category alone is German; texts stay English.
        if (const char* all = std::getenv("LC_ALL")) {
            ::setenv("LANG", all, 1);
            ::unsetenv("LC_ALL");
        }
        ::setenv("LC_MEASUREMENT", "de_DE.UTF-8", 1);
        VozuruzDimensionMilestone::SetUp();
    }
    void TearDown() override
    {
        VozuruzDimensionMilestone::TearDown();
        ::unsetenv("LC_MEASUREMENT");
    }
    // The screen pixel of a drawing point, once zoomed: from the sheet's
    // lower left corner at pixel (left, bottom), perPixel inches a pixel.
    Pixel Zoomed(double x, double y) const
    {
        return { left + int(std::lround((x - paper.Min().x) / perPixel)),
            bottom - int(std::lround((y - paper.Min().y) / perPixel)) };
    }
    void ClickZoomed(const std::vector<Point>& points)
    {
        for (const Point& p : points)
            ASSERT_TRUE(Click(Zoomed(c0.x + p.x, c0.y + p.y))) << input.Error();
    }
    // The sheet's outline: its black column left of x0 within a few pixels
    // on row y, its black row below y0 within a few pixels on column x.
    static int BlackColumn(const PfImage& shot, int x0, int y)
    {
        for (int x = x0 - 6; x <= x0 + 6; ++x)
            if (x >= 0 && x < shot.Width() && shot.Pixel(x, y) == PfRgba::Opaque(0, 0, 0))
                return x;
        return -1;
    }
    static int BlackRow(const PfImage& shot, int x, int y0)
    {
        for (int y = y0 - 6; y <= y0 + 6; ++y)
            if (y >= 0 && y < shot.Height() && shot.Pixel(x, y) == PfRgba::Opaque(0, 0, 0))
                return y;
        return -1;
    }
    // The middle of the last blue picture of band left of x: columns
    // with blue pixels, apart by more than two columns without.
    static Pixel LastBluePicture(const PfImage& shot, const Box& band, int x)
    {
        int first = -1, last = -1, top = band.y + band.height, low = band.y;
        for (int col = band.x; col < x && col < shot.Width(); ++col) {
            bool blue = false;
            for (int y = band.y; y < band.y + band.height; ++y) {
                const PfRgba c = shot.Pixel(col, y);
                if (c.b > 150 && c.r < 100 && c.g < 170) {
                    blue = true;
                    if (first < 0 || col > last + 3)
                        top = y, low = y;
                    top = std::min(top, y);
                    low = std::max(low, y);
                }
            }
            if (blue) {
                if (first < 0 || col > last + 3)
                    first = col;
                last = col;
            }
        }
        return first < 0 ? Pixel{ -1, -1 } : Pixel{ (first + last) / 2, (top + low) / 2 };
    }
    // Space opens the focused list of box; rows Down from the chosen row and
    // Return choose one; shot keeps the open list.
    bool ChooseRowBelow(PfXWindow box, int rows, const char* shot)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        if (!input.Key("space"))
            return false;
        const PfXWindow list = NewWindowSince(before);
        if (!list || list == box)
            return false;
        if (StillGeometry(list).width == 0 || !StandsStill(list))
            return false;
        input.KeepScreenshot(input.Root(), shot);
        for (int i = 0; i < rows; ++i)
            if (!input.Key("Down") || !input.Sync(box))
                return false;
        if (!input.Key("Return") || !input.WaitFor([&] { return !input.IsMapped(list); }, 20000))
            return false;
        return input.Sync(box) && StandsStill(box);
    }
    int left = 0, bottom = 0;
    double perPixel = 0;
};

TEST_F(VozuruzMetricDimensionMilestone, AnEighteenMetreSideIsLabelledInMillimetresThenInMetresByTheFormatSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing" << KeepShown("metric-no-sheet");
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-first-start.png")) << input.Error();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Metric", saved));
    double step = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        // Millimetres with two decimals, on a grid of a tenth of a metre.
        EXPECT_EQ(dwg->Variables().UnitLinearType, 5);
        EXPECT_EQ(dwg->Variables().UnitLinearDecPrec, 2);
        step = dwg->Variables().GridSnap.x;
        EXPECT_NEAR(step, 100 / 25.4, 1e-9);
        EXPECT_NEAR(dwg->Variables().GridSnap.y, 100 / 25.4, 1e-9);
    }
    ASSERT_GT(step, 0);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // Grid snap, and the wheel about the sheet's lower left corner until a
    // grid step is three pixels or more wide; the corner stays under it.
    ASSERT_NO_FATAL_FAILURE(Start("Alt+D", { kEntityPopup, kRectanglePopup, kRectangle }, "metric-menu-rectangle.png"));
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();
    const Pixel corner = Screen({ paper.Min().x, paper.Min().y });
    perPixel = std::max(perPixelX, perPixelY);
    while (perPixel > step / 3) {
        ASSERT_TRUE(input.Wheel(main, corner.x, corner.y, 1) && input.Sync(main)) << input.Error();
        perPixel /= 1.2;
    }
    ASSERT_TRUE(Away()) << input.Error();
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        if (!input.Sync(main))
            return false;
        shot = input.Capture(main);
        left = BlackColumn(shot, corner.x, corner.y - 40);
        bottom = BlackRow(shot, corner.x + 40, corner.y);
        return left >= 0 && bottom >= 0 && StandsStill(main, 2000);
    }, 20000)) << "the sheet's corner is not where the wheel zoomed" << KeepShown("metric-zoomed");
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-zoomed.png")) << input.Error();

    // The rectangle 10 m right of and 7 m above the sheet's corner, so that
    // its dimension below it and the label beside it show.
    const double m = 1000 / 25.4, w = 18 * m, h = 12 * m;
    c0 = { std::ceil((paper.Min().x + 10 * m) / step) * step, std::ceil((paper.Min().y + 7 * m) / step) * step };
    {
        const Pixel far = Zoomed(c0.x + w, c0.y + h);
        ASSERT_TRUE(far.x < sheet.inside.x + sheet.inside.width && far.y > sheet.inside.y)
            << "the rectangle does not fit the view";
    }
    ASSERT_NO_FATAL_FAILURE(ClickZoomed({ { 0, 0 }, { w, h } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_NO_FATAL_FAILURE(Dimension(kHorizontal, "metric-menu-horizontal.png"));
    ASSERT_NO_FATAL_FAILURE(ClickZoomed({ { w, 0 }, { 0, 0 } }));
    ASSERT_NO_FATAL_FAILURE(EndCommand());
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-dimensioned.png")) << input.Error();
    {
        const std::vector<Dim> dims = SavedWhen([](const std::vector<Dim>& d) { return d.size() == 1; });
        ASSERT_EQ(dims.size(), 1u) << Describe(dims);
        ASSERT_EQ(dims[0].points.size(), 3u) << Describe(dims);
        EXPECT_TRUE(Near(dims[0].points[0], w, 0, 1e-6) && Near(dims[0].points[1], 0, 0, 1e-6)) << Describe(dims);
        EXPECT_TRUE(Labelled(dims, 1, "18000.00 mm")) << Describe(dims);
    }

    // A click on the empty sheet, then one on the dimension's right
    // extension line selects it: the format sheet's button is the last
    // blue picture before its bar's label field.
    ASSERT_NO_FATAL_FAILURE(ClickZoomed({ { -5 * m, h + 3 * m } }));
    ASSERT_TRUE(Away() && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-unselected.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ClickZoomed({ { w, -1 * m } }));
    ASSERT_TRUE(Away() && StandsStill(main)) << input.Error();
    Band bar;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(sheet.inside.y, bar, fields, 1)) << "the dimension's bar shows no field";
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-dimension-bar.png")) << input.Error();
    const Pixel format = LastBluePicture(input.Capture(main), bar.box, fields[0].x);
    ASSERT_GT(format.x, 0) << "no picture button before the label field";
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(Click(format)) << input.Error();
    const PfXWindow sheetBox = NewWindowSince(before);
    ASSERT_NE(sheetBox, 0u) << "the format button opens nothing" << KeepShown("metric-no-format-sheet");
    ASSERT_TRUE(input.Sync(sheetBox) && input.WaitUncovered(sheetBox) && StillGeometry(sheetBox).width > 0
        && StandsStill(sheetBox)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBox, "metric-format-sheet.png")) << input.Error();
    EXPECT_EQ(input.Title(sheetBox), "Linear Dimension Format");
    // To the Text page, two tabs on; its fifth field is the units list.
    // A click on the first tab, at the sheet's top left, gives the tabs the
    // keyboard; Right twice is the Text page.
    ASSERT_TRUE(input.Click(sheetBox, 30, 24) && input.Sync(sheetBox)) << input.Error();
    for (const char* key : { "Right", "Right" })
        ASSERT_TRUE(input.Key(key) && input.Sync(sheetBox)) << input.Error();
    ASSERT_TRUE(StandsStill(sheetBox)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBox, "metric-format-text-page.png")) << input.Error();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(input.Key("Tab") && input.Sync(sheetBox)) << input.Error();
    ASSERT_TRUE(StandsStill(sheetBox)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBox, "metric-format-units-focused.png")) << input.Error();
    // The units list's rows: the drawing's units, then the linear unit
    // types from inches; Meters is type 3. Then the precisions: the
    // drawing's, then 0 decimals on; two decimals is the fourth row.
    ASSERT_TRUE(ChooseRowBelow(sheetBox, 4, "metric-format-units-list.png")) << input.Error();
    ASSERT_TRUE(input.Key("Tab") && input.Sync(sheetBox)) << input.Error();
    ASSERT_TRUE(ChooseRowBelow(sheetBox, 3, "metric-format-precision-list.png")) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBox, "metric-format-metres.png")) << input.Error();
    // OK, the last button at the sheet's lower right.
    {
        const PfXRect box = input.Geometry(sheetBox);
        ASSERT_TRUE(input.Click(sheetBox, box.width - 50, box.height - 24)) << input.Error();
    }
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetBox); }, 20000))
        << "OK leaves the format sheet open" << KeepShown("metric-format-after-ok");
    ASSERT_TRUE(input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-in-metres.png")) << input.Error();
    {
        const std::vector<Dim> dims = SavedWhen([](const std::vector<Dim>& d) { return Labelled(d, 1, "18.00 m"); });
        EXPECT_TRUE(Labelled(dims, 1, "18.00 m")) << Describe(dims);
        ASSERT_EQ(dims.size(), 1u) << Describe(dims);
        EXPECT_EQ(dims[0].units, 3);
        EXPECT_EQ(dims[0].precision, 2);
    }
    // Undo takes the format back in one step.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "metric-undone.png")) << input.Error();
    {
        const std::vector<Dim> dims = SavedWhen([](const std::vector<Dim>& d) { return Labelled(d, 1, "18000.00 mm"); });
        EXPECT_TRUE(Labelled(dims, 1, "18000.00 mm")) << Describe(dims);
        ASSERT_EQ(dims.size(), 1u) << Describe(dims);
    }
}

} // namespace
