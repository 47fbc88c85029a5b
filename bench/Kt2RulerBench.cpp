// The rulers of a drawing window's splitter: both rulers of a 1920 x 1080
// pane at 50 zoom levels, in US and metric units, in world and in sheet
// units. The ticks and labels the splitter paints are first checked against
// the ruler rule written out here as a plain loop; then the paint of all 200
// is timed against drawing the same lines and texts with cairo and Pango
// directly, and 10,000 moves of the cursor marks against putting back and
// blitting the two marks' rectangles by hand. Needs a display (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "core/views/KtSplitterWnd.h"

namespace {

// kRuler is both the thickness of the ruler strips and the offset of the pane in the client, so
// client coordinates are pane coordinates plus 15 on both axes.
constexpr int kWidth = 1920, kHeight = 1080, kLevels = 50, kRuler = 15;
constexpr int kMarkMoves = 10000;
// The sheet scale of the paper-space variants: a quarter inch to the foot.
constexpr double kDrawingScale = 48;

// RulerRule takes the US rows when measurementSystem is not zero and the metric rows otherwise.
// With paper set, steps and labels are reckoned in sheet units.
struct Variant {
    int measurementSystem;
    bool paper;
    const char* name;
};
const Variant kVariants[] = {{1, false, "US, world"}, {1, true, "US, sheet"}, {0, false, "metric, world"},
                             {0, true, "metric, sheet"}};

// Level i's pixels per world inch: 0.0213 … 21,300, evenly on a log scale,
// so that every row of the unit table is met in world and in sheet units;
// no round number, so that no tick falls on a half pixel.
double Density(int i) { return 0.0213 * std::pow(1e6, double(i) / (kLevels - 1)); }

// The world point the pane's centre shows: off every tick, so that ticks
// begin part-way along the rulers.
const KtGePoint2d kCentre(123.4567, -56.789);

// ---- The ruler rule, written out ----------------------------------------------

struct Tick {
    // at is the client pixel along the ruler, from and to run across it. The to value is
    // exclusive: with from 2 and to 13 the peer's line ends at 12.
    int at, from, to;
    // The order exists only for sorting. Both tick lists are sorted before they are compared, so
    // the order in which ticks are painted is not part of the check.
    bool operator<(const Tick& o) const { return std::tie(at, from, to) < std::tie(o.at, o.from, o.to); }
    bool operator==(const Tick& o) const = default;
};
struct Label {
    // The point is the origin of the text. On the left ruler the text is turned a quarter about
    // that point and reads upwards from it.
    int x, y;
    std::string text;
    bool operator<(const Label& o) const { return std::tie(x, y, text) < std::tie(o.x, o.y, o.text); }
    bool operator==(const Label& o) const = default;
};
// Element 0 of a pair of these is the top ruler and element 1 the left; RulerRule, RulersAgree and
// PeerPaint all index by that order.
struct Ruler {
    std::vector<Tick> ticks;
    std::vector<Label> labels;
};

// Gives the formatter a copy of the drawing's unit settings. RulerRule then overwrites a precision
// in the copy, which leaves the drawing's own variables as they were.
KtDwgUnitValues UnitsOf(const KtVar& v)
{
    KtDwgUnitValues u;
    u.linearType = v.UnitLinearType;
    u.angularType = v.UnitAngularType;
    u.areaType = v.UnitAreaType;
    u.volumeType = v.UnitVolumeType;
    u.linearDecPrec = v.UnitLinearDecPrec;
    u.linearFracPrec = v.UnitLinearFracPrec;
    u.angularDecPrec = v.UnitAngularDecPrec;
    u.areaDecPrec = v.UnitAreaDecPrec;
    u.drawingScale = v.DrawingScale;
    u.sheetOriginX = v.SheetOrigin.x;
    u.sheetOriginY = v.SheetOrigin.y;
    u.tolerance = v.EqualityTolerance;
    return u;
}

// Both rulers of the pane whose view is `view`, its client origin at
// (kRuler, kRuler), by the rule as it reads: the unit table, the label
// width and its growth, the majors and the recursive subdivisions.
void RulerRule(KtView& view, const KtVar& vars, int system, wxDC& measureDc, Ruler out[2])
{
    // Cleared before the scale is tested, so that a scale outside the range below returns two
    // empty rulers and not the ones of an earlier call.
    out[0] = Ruler();
    out[1] = Ruler();
    double kx = 0, ky = 0;
    view.GetScaleWD(kx, ky);
    // Only pixel lengths are compared from here on, so the sign is dropped; the direction of each
    // axis comes back through MapXYZ_WCtoDC.
    kx = std::fabs(kx);
    ky = std::fabs(ky);
    const bool paper = vars.PaperSpace != 0;
    // The table row is chosen by pixels per labelled unit. At 48 pixels per world inch and a
    // drawing scale of 48, u is 1 on the sheet, which selects the 12-unit row in US units, while
    // in world units u is 48 and selects the 1-unit row.
    const double u = paper ? kx / vars.DrawingScale : kx;
    if (u < 1e-10 || u > 1e10)
        return;
    // v is the step between majors, g the factor it grows by, n the parts each interval is cut
    // into, t sets how far the first subdivision's ticks reach, and s shortens them at each deeper
    // level.
    double v, g;
    int n, t, s;
    uint32_t unit;
    KtDwgUnitValues units = UnitsOf(vars);
    if (system != 0) {
        units.linearFracPrec = 7;
        g = 2;
        if (u < 25)
            v = 12, n = 12, t = 5, s = 0, unit = 7;
        else
            v = 1, n = 2, t = 12, s = 2, unit = 6;
    } else {
        units.linearDecPrec = 4;
        g = 10, n = 10, t = 12, s = 2;
        if (u < 12)
            v = 39.37007874015748, unit = 3;
        else if (u < 250)
            v = 0.39370078740157477, unit = 4;
        else
            v = 0.03937007874015748, unit = 5;
    }
    // The step shrinks by the drawing scale and the label grows by it. With a scale of 48 a step
    // of 12 becomes 0.25 world inches, and the tick at 0.25 is labelled as 12.
    const double factor = paper ? vars.DrawingScale : 1;
    if (paper)
        v /= vars.DrawingScale;
    auto text = [&](double world) {
        char buffer[32] = {};
        CAD_FmtDwgNumber(&units, world * factor, 9, buffer, sizeof buffer, unit);
        return std::string(buffer);
    };
    const KtGeBox2d box = view.Box2d();
    // One width, measured with the top ruler's 10-pixel font on x values, spaces both rulers, so
    // their major steps stay equal although the left ruler's font is smaller.
    measureDc.SetFont(wxFont(wxFontInfo(wxSize(0, 10)).FaceName("Liberation Sans")));
    double w = 0;
    // The majors just outside the two ends of the view stand in for the longest labels. With v =
    // 12 and x from -100 to 250 they are 252 and -108, the latter with its minus sign.
    for (double at : {std::ceil(box.Max().x / v) * v, std::floor(box.Min().x / v) * v}) {
        std::string zeros = text(at);
        // With each digit turned into 0 the width depends on how many digits there are and not on
        // which, so a small pan does not change the step through a narrow 1.
        for (char& ch : zeros)
            if (ch >= '0' && ch <= '9')
                ch = '0';
        w = std::max(w, double(measureDc.GetTextExtent(wxString::FromUTF8(zeros)).x));
    }
    // The step grows until a label and 4 pixels fit between majors. With w = 20, kx = 0.5, v = 12
    // and g = 2 the spacing goes from 6 to 12 to 24 pixels and stops at v = 48. The width is not
    // measured again for the larger step. The scale test above keeps kx over zero, which the loop
    // needs in order to end.
    while (w + 4 > v * kx)
        v *= g;

    for (int r = 0; r < 2; ++r) {
        const bool left = r == 1;
        Ruler& ruler = out[r];
        // The top ruler (15, 0)-(15 + width, 15), the left (0, 15)-(15, 15 + height).
        const int nearEdge = 0, farEdge = kRuler;
        const int rulerTop = 0, rulerLeft = 0;
        const double k = left ? ky : kx;
        const double lo = left ? box.Min().y : box.Min().x;
        const double hi = left ? box.Max().y : box.Max().x;
        // A label that starts before the visible range can still run into it, so labels and
        // subdivisions are followed up to 200 pixels ahead of the edge.
        const double cut = lo - 200 / k;
        // Ticks stop at 13 because rows 13 and 14 of the strip hold the shadow and dark edge
        // lines.
        const int end = farEdge - 2;
        auto device = [&](double world) {
            KtGePoint2d d;
            // Just one coordinate of the result is read for each ruler, so the other input can be
            // 0.
            view.MapXYZ_WCtoDC(left ? KtGePoint2d(0, world) : KtGePoint2d(world, 0), d, left ? 16 : 8);
            // Adding a half and taking the floor rounds halves upwards on both sides of zero: 2.5
            // gives 3 and -2.5 gives -2. A cast alone would round towards zero and shift ticks
            // left of the pane's origin.
            return int(std::floor((left ? d.y : d.x) + 0.5)) + kRuler;
        };
        auto label = [&](double world, int at, bool major) {
            if (left)
                ruler.labels.push_back({rulerLeft - 1, at - (major ? 1 : 2), text(world)});
            else
                ruler.labels.push_back({at + 1, rulerTop - 1, text(world)});
        };
        // Cuts the interval from a to b into n parts, ticks the inner divisions from y to end and
        // calls itself on each part. It is a std::function because a lambda cannot call itself by
        // its own name.
        std::function<void(double, double, int)> sub = [&](double a, double b, int y) {
            const double e = (b - a) / n;
            // Three things end the recursion: no tick length left, parts narrower than 8 pixels,
            // or an interval wholly before the cut. With v = 1, n = 2 and 100 pixels per unit the
            // parts are 50, 25 and 12.5 pixels wide at y = 2, 4 and 6, and 6.25 stops it. Where s
            // is 0, y stays the same and only the width ends the descent.
            if (y >= end || e * k < 8 || b < cut)
                return;
            // Labels need more than 50 pixels even when the text is narrow. The comparison is
            // strict, so parts of exactly 50 pixels get ticks without labels.
            const bool labelled = e * k > std::max(w + 4, 50.0);
            // The loop below starts at the first inner division, so the part before it is
            // subdivided here. The tick at a itself belongs to the caller.
            sub(a, a + e, y + s);
            // p = a + e, a + 2e … while p < b, counted rather than summed:
            // a sum of e falls short of b by a rounding and would tick b
            // twice.
            for (int j = 1; j < n; ++j) {
                const double p = a + j * e;
                if (!(p < b && p < hi))
                    break;
                const int at = device(p);
                // A division at or before the edge gets no tick, but its part is still subdivided,
                // because the finer ticks after it may lie inside the view.
                if (p > lo)
                    ruler.ticks.push_back({at, y, end});
                sub(p, p + e, y + s);
                if (labelled && p > cut)
                    label(p, at, false);
            }
        };
        // Starts at the last major at or before the visible edge, so the part of its interval that
        // shows gets its subdivisions. With v = 12 and lo = -100 the first c is -108: no tick, but
        // its subdivisions and its label.
        for (double c = std::floor(lo / v) * v; c < hi; c += v) {
            const int at = device(c);
            if (c > lo)
                ruler.ticks.push_back({at, nearEdge, end});
            // The first subdivision starts at 15 - t - 1: row 2 for t = 12 and row 9 for t = 5.
            // Majors start at row 0 and so stay the longest.
            sub(c, c + v, farEdge - t - 1);
            label(c, at, true);
        }
    }
}

// ---- The session -------------------------------------------------------------------

struct Fixture {
    // The drawing is left empty, since the rulers depend on the view and the variables alone. The
    // layout is the corner, two strips and the pane, edge to edge, with each CRect given as left,
    // top, right, bottom.
    Fixture() : session("kt2-ruler-bench", kWidth, kHeight, [](KtDwg&) {})
    {
        pane.row = pane.column = 0;
        pane.corner = CRect(0, 0, kRuler, kRuler);
        pane.topRuler = CRect(kRuler, 0, kRuler + kWidth, kRuler);
        pane.leftRuler = CRect(0, kRuler, kRuler, kRuler + kHeight);
        pane.pane = CRect(kRuler, kRuler, kRuler + kWidth, kRuler + kHeight);
        pane.cell = CRect(0, 0, kRuler + kWidth, kRuler + kHeight);
        session.drawing->Variables().DrawingScale = kDrawingScale;
        bitmap.Create(kRuler + kWidth, kRuler + kHeight, 24);
    }

    // The variant's units and the view at level i.
    void Set(const Variant& variant, int level)
    {
        // The measurement system is not an argument of the ruler calls, so it is put into the
        // settings. Set therefore has to run before each paint or comparison, and what it sets
        // stays in force afterwards.
        KtIni::SetIndex(kMeasurementSystem, variant.measurementSystem, true);
        session.drawing->Variables().PaperSpace = variant.paper ? 1 : 0;
        const double k = Density(level);
        // Half the pane in world inches: 960 / 0.0213 is about 45,070 at level 0 and 960 / 21,300
        // about 0.045 at level 49. Both halves use the same k, so the box keeps the pane's
        // proportions and the two axes share one scale.
        const double hw = kWidth / 2.0 / k, hh = kHeight / 2.0 / k;
        KtGeBox2d box(kCentre.x - hw, kCentre.y - hh, kCentre.x + hw, kCentre.y + hh);
        if (!session.view->SetView2d(CRect(0, 0, kWidth, kHeight), box, nullptr))
            std::abort();
    }
    // Visits all 200 combinations, variants outside and levels inside. RulersAgree stores its
    // rulers in this order and PeerPaint reads them back by counting, so both have to go through
    // here.
    template <class Fn> void EachLevel(const Fn& fn)
    {
        for (const Variant& variant : kVariants)
            for (int i = 0; i < kLevels; ++i) {
                Set(variant, i);
                fn(variant, i);
            }
    }

    bench::Kt2PlanSession session;
    KtSplitPaneLayout pane;
    wxBitmap bitmap;
    // What the rule gives, by variant and level.
    std::vector<std::array<Ruler, 2>> rule;
};

Fixture& TheFixture()
{
    // Built at the first call and not before main, because its bitmap and session need wxWidgets
    // to be started.
    static Fixture f;
    return f;
}

// Compares the painter's ticks and labels with the rule's at each level, and keeps the rule's
// rulers in the fixture as the input of PeerPaint.
bool RulersAgree()
{
    Fixture& f = TheFixture();
    // The same device context measures the labels for the rule and for RulerContent, so a
    // difference in text width cannot come from the device.
    wxMemoryDC dc(f.bitmap);
    int levels = 0, ticks = 0, labels = 0, bad = 0;
    f.rule.clear();
    f.EachLevel([&](const Variant& variant, int level) {
        std::array<Ruler, 2> want;
        RulerRule(*f.session.view, f.session.drawing->Variables(), variant.measurementSystem, dc, want.data());
        KtRulerPicture got[2];
        KtSplitterWnd::RulerContent(dc, f.pane, *f.session.view, *f.session.drawing, wxPoint(kRuler, kRuler), got);
        for (int r = 0; r < 2; ++r) {
            std::vector<Tick> gt;
            for (const KtRulerTick& t : got[r].ticks)
                gt.push_back({t.at, t.from, t.to});
            std::vector<Label> gl;
            for (const KtRulerLabel& l : got[r].labels)
                gl.push_back({l.x, l.y, l.text});
            std::vector<Tick> wt = want[r].ticks;
            std::vector<Label> wl = want[r].labels;
            std::sort(gt.begin(), gt.end());
            std::sort(wt.begin(), wt.end());
            std::sort(gl.begin(), gl.end());
            std::sort(wl.begin(), wl.end());
            if (gt != wt || gl != wl) {
                // Prints the first unequal tick only. If one list is merely longer, nothing prints
                // here and the counts in the summary line below show it.
                for (size_t i = 0; bad < 5 && i < std::min(gt.size(), wt.size()); ++i)
                    if (!(gt[i] == wt[i])) {
                        std::printf("  tick %zu: painted %d %d-%d, rule %d %d-%d\n", i, gt[i].at, gt[i].from, gt[i].to,
                            wt[i].at, wt[i].from, wt[i].to);
                        break;
                    }
                for (size_t i = 0; bad < 5 && i < std::min(gl.size(), wl.size()); ++i)
                    if (!(gl[i] == wl[i])) {
                        std::printf("  label %zu: painted %d %d %s, rule %d %d %s\n", i, gl[i].x, gl[i].y,
                            gl[i].text.c_str(), wl[i].x, wl[i].y, wl[i].text.c_str());
                        break;
                    }
                // Each differing ruler is counted, but only the first five are described, which
                // keeps the output short when a whole variant is off.
                if (bad++ < 5)
                    std::printf("%s, level %d (%g px/in), %s ruler: %zu ticks and %zu labels painted, "
                                "%zu and %zu by the rule%s%s\n",
                        variant.name, level, Density(level), r ? "left" : "top", gt.size(), gl.size(), wt.size(),
                        wl.size(), gl.empty() ? "" : ", first painted label ", gl.empty() ? "" : gl[0].text.c_str());
            }
            ticks += int(wt.size());
            labels += int(wl.size());
        }
        ++levels;
        f.rule.push_back(want);
    });
    std::printf("rulers: %d levels, %d ticks and %d labels by the rule, %s\n", levels, ticks, labels,
        bad ? "DIFFER" : "all painted alike");
    // Two empty rulers would also compare equal, so the check passes only if the rule produced
    // some ticks and some labels.
    return bad == 0 && ticks > 0 && labels > 0;
}

// ---- Ours and the peer: the paint -----------------------------------------------

void OurPaint()
{
    Fixture& f = TheFixture();
    wxMemoryDC dc(f.bitmap);
    f.EachLevel([&](const Variant&, int) {
        KtSplitterWnd::PaintRulers(dc, f.pane, f.session.view.get(), f.session.drawing.get(), false,
                                   wxPoint(kRuler, kRuler));
    });
}

void SetRgb(cairo_t* cr, const wxColour& c) { cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0); }

// A picture file's pixels as a cairo surface, mid-grey clear.
cairo_surface_t* PictureSurface(const wxImage& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight());
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // between the two the data may be written through the pointer.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Mid-grey becomes 0, which is fully transparent; other colours get alpha 0xFF. Red
            // 0x12, green 0x34, blue 0x56 is stored as 0xFF123456. With alpha only none or full,
            // cairo's premultiplied colours need no further scaling.
            const bool clear = r == 0x80 && g == 0x80 && b == 0x80;
            *reinterpret_cast<uint32_t*>(data + y * stride + 4 * x) = clear ? 0 : 0xFF000000u | r << 16 | g << 8 | b;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

wxImage PictureFile(const char* name)
{
    // The handler is added once, since wxImage keeps its handlers in a global list that it owns.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(std::string(VERDIGO_RULER_PICTURES) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    // Stops the run if a picture cannot be read, since the peer would otherwise be timed without
    // drawing it.
    if (!image.IsOk())
        std::abort();
    return image;
}

// Holds what the peer needs at each paint, so that loading pictures and describing fonts happens
// once. ThePeer is first reached in RulersAgree's successors, after wxWidgets has started.
struct Peer {
    Peer()
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kRuler + kWidth, kRuler + kHeight);
        world = PictureSurface(PictureFile("WorldSpace"));
        paper = PictureSurface(PictureFile("PaperSpace"));
        top = PictureSurface(PictureFile("RulerTop"));
        left = PictureSurface(PictureFile("RulerLeft"));
        // The rulers' fonts as Pango describes them: Liberation Sans 10 and
        // 9 pixels high.
        topFont = pango_font_description_copy(
            wxFont(wxFontInfo(wxSize(0, 10)).FaceName("Liberation Sans")).GetNativeFontInfo()->description);
        leftFont = pango_font_description_copy(
            wxFont(wxFontInfo(wxSize(0, 9)).FaceName("Liberation Sans")).GetNativeFontInfo()->description);
    }
    ~Peer()
    {
        for (cairo_surface_t* s : {surface, world, paper, top, left})
            cairo_surface_destroy(s);
        pango_font_description_free(topFont);
        pango_font_description_free(leftFont);
    }
    cairo_surface_t* surface;
    cairo_surface_t *world, *paper, *top, *left;
    PangoFontDescription *topFont, *leftFont;
};

Peer& ThePeer()
{
    static Peer p;
    return p;
}

// The same strips, edges, corner, lines and texts drawn with cairo and Pango.
void PeerPaint()
{
    Fixture& f = TheFixture();
    Peer& peer = ThePeer();
    cairo_t* cr = cairo_create(peer.surface);
    // Without antialiasing, and with the half-pixel shift in the line helper, a line of width 1
    // falls on one row or column of pixels and is not spread over two.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    // Each ruler has one layout with its font set, and only the text changes from label to label.
    PangoLayout* topText = pango_cairo_create_layout(cr);
    PangoLayout* leftText = pango_cairo_create_layout(cr);
    PangoFontDescription* topFont = pango_font_description_copy(peer.topFont);
    PangoFontDescription* leftFont = pango_font_description_copy(peer.leftFont);
    pango_layout_set_font_description(topText, topFont);
    pango_layout_set_font_description(leftText, leftFont);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    // Only adds a segment to the current path; the cairo_stroke after a group of calls draws them
    // all in the current colour.
    auto line = [cr](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
    };
    size_t at = 0;
    f.EachLevel([&](const Variant& variant, int) {
        // Reads the rulers that RulersAgree stored, in step with EachLevel. That check has to have
        // run before the first PeerPaint.
        const std::array<Ruler, 2>& rulers = f.rule[at++];
        SetRgb(cr, face);
        cairo_rectangle(cr, 0, 0, kRuler + kWidth, kRuler);
        cairo_rectangle(cr, 0, kRuler, kRuler, kHeight);
        cairo_fill(cr);
        SetRgb(cr, dark);
        line(kRuler - 1, kRuler + kHeight, kRuler - 1, kRuler - 1);
        line(kRuler - 1, kRuler - 1, kRuler + kWidth + 1, kRuler - 1);
        cairo_stroke(cr);
        SetRgb(cr, shadow);
        line(kRuler - 2, kRuler + kHeight, kRuler - 2, kRuler - 2);
        line(kRuler - 2, kRuler - 2, kRuler + kWidth + 1, kRuler - 2);
        line(kRuler - 3, 0, kRuler - 3, kRuler - 2);
        line(0, kRuler - 3, kRuler - 2, kRuler - 3);
        cairo_stroke(cr);
        SetRgb(cr, light);
        line(0, kRuler - 2, 0, 0);
        line(0, 0, kRuler - 1, 0);
        cairo_stroke(cr);
        // The picture's transparent pixels let the face colour of the corner show through, so it
        // has to come after the fill.
        cairo_set_source_surface(cr, variant.paper ? peer.paper : peer.world, 2, 2);
        cairo_paint(cr);
        for (int r = 0; r < 2; ++r) {
            const bool left = r == 1;
            // The clip keeps labels that start before the visible range out of the corner and the
            // other strip. The restore at the end of the pass lifts it; otherwise the second ruler
            // would be clipped to where both strips meet.
            cairo_save(cr);
            if (left)
                cairo_rectangle(cr, 0, kRuler, kRuler, kHeight);
            else
                cairo_rectangle(cr, kRuler, 0, kWidth, kRuler);
            cairo_clip(cr);
            SetRgb(cr, ink);
            for (const Tick& t : rulers[r].ticks)
                if (left)
                    line(t.from, t.at, t.to - 1, t.at);
                else
                    line(t.at, t.from, t.at, t.to - 1);
            cairo_stroke(cr);
            for (const Label& l : rulers[r].labels) {
                PangoLayout* layout = left ? leftText : topText;
                pango_layout_set_text(layout, l.text.c_str(), int(l.text.size()));
                if (left) {
                    // Saved and restored around each label, because the translation and rotation
                    // would otherwise add up from one label to the next.
                    cairo_save(cr);
                    cairo_translate(cr, l.x, l.y);
                    // Cairo's y axis points down, so a negative quarter turn makes the text read
                    // upwards. Moving to the origin afterwards puts the text at the label's point
                    // in the turned axes.
                    cairo_rotate(cr, -std::numbers::pi / 2);
                    cairo_move_to(cr, 0, 0);
                    pango_cairo_show_layout(cr, layout);
                    cairo_restore(cr);
                } else {
                    cairo_move_to(cr, l.x, l.y);
                    pango_cairo_show_layout(cr, layout);
                }
            }
            cairo_restore(cr);
        }
    });
    pango_font_description_free(topFont);
    pango_font_description_free(leftFont);
    g_object_unref(topText);
    g_object_unref(leftText);
    cairo_destroy(cr);
    cairo_surface_flush(peer.surface);
}

// ---- Ours and the peer: the marks -------------------------------------------------

// Move i's cursor point in the splitter's client: across the rulers and back.
wxPoint MarkPoint(int i) { return wxPoint(kRuler + (i * 7) % kWidth, kRuler + (i * 5) % kHeight); }

// The buffer the marks are erased from: the rulers of the last level.
wxBitmap& MarkBuffer()
{
    // Painted once, at the first call, with the first variant at level 25. The session stays set
    // to that level until the next Set.
    static wxBitmap buffer = [] {
        Fixture& f = TheFixture();
        wxBitmap b(kRuler + kWidth, kRuler + kHeight, 24);
        wxMemoryDC dc(b);
        f.Set(kVariants[0], kLevels / 2);
        KtSplitterWnd::PaintRulers(dc, f.pane, f.session.view.get(), f.session.drawing.get(), false,
                                   wxPoint(kRuler, kRuler));
        return b;
    }();
    return buffer;
}

// The screen the marks are drawn on, beginning as the buffer.
wxBitmap g_ourScreen;
// Both stay null until the first StartScreens, which creates them once and reuses them later.
cairo_surface_t* g_peerScreen = nullptr;
cairo_surface_t* g_peerBuffer = nullptr;

void StartScreens()
{
    wxBitmap& buffer = MarkBuffer();
    // Taking the whole area as a sub-bitmap gives the screen pixels of its own, apart from the
    // buffer the marks are erased from.
    g_ourScreen = buffer.GetSubBitmap(wxRect(0, 0, buffer.GetWidth(), buffer.GetHeight()));
    if (!g_peerBuffer) {
        // The peer's buffer is filled from the pixels of our own buffer, so both screens start
        // alike and any later difference comes from the marks.
        g_peerBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, buffer.GetWidth(), buffer.GetHeight());
        const wxImage image = buffer.ConvertToImage();
        cairo_surface_flush(g_peerBuffer);
        unsigned char* data = cairo_image_surface_get_data(g_peerBuffer);
        const int stride = cairo_image_surface_get_stride(g_peerBuffer);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                *reinterpret_cast<uint32_t*>(data + y * stride + 4 * x) =
                    0xFF000000u | unsigned(image.GetRed(x, y)) << 16 | unsigned(image.GetGreen(x, y)) << 8 |
                    image.GetBlue(x, y);
        cairo_surface_mark_dirty(g_peerBuffer);
        g_peerScreen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, buffer.GetWidth(), buffer.GetHeight());
    }
    // Runs at each call, also when the surfaces already exist, so that marks left by an earlier
    // run are covered.
    cairo_t* cr = cairo_create(g_peerScreen);
    cairo_set_source_surface(cr, g_peerBuffer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// Replays the moves: from the second on, the old marks are erased before the new ones are drawn.
// The last pair stays on the screen, where MarksAgree looks for it.
void OurMarks(int moves)
{
    wxMemoryDC screen(g_ourScreen);
    const wxBitmap& buffer = MarkBuffer();
    // These carry the marks' rectangles from one DrawMarks to the EraseMarks of the next move.
    CRect top, left;
    for (int i = 0; i < moves; ++i) {
        if (i)
            KtSplitterWnd::EraseMarks(screen, buffer, top, left);
        // Move 300 gives x = 15 + 2100 % 1920 = 195 and y = 15 + 1500 % 1080 = 435.
        const wxPoint p = MarkPoint(i);
        // The top mark follows x alone on row 14 and the left mark y alone in column 14, the
        // innermost pixels of the two strips.
        KtSplitterWnd::DrawMarks(screen, CPoint(p.x, 14), CPoint(14, p.y), top, left);
    }
}

void PeerMarks(int moves)
{
    Peer& peer = ThePeer();
    cairo_t* cr = cairo_create(g_peerScreen);
    const int tw = cairo_image_surface_get_width(peer.top), th = cairo_image_surface_get_height(peer.top);
    const int lw = cairo_image_surface_get_width(peer.left), lh = cairo_image_surface_get_height(peer.left);
    int topX = 0, topY = 0, leftX = 0, leftY = 0;
    for (int i = 0; i < moves; ++i) {
        // Both old rectangles are put back before either new mark is drawn, so restoring one
        // cannot wipe out part of the other. On the first move there is nothing to put back.
        if (i) {
            cairo_set_source_surface(cr, g_peerBuffer, 0, 0);
            cairo_rectangle(cr, topX, topY, tw, th);
            cairo_rectangle(cr, leftX, leftY, lw, lh);
            cairo_fill(cr);
        }
        const wxPoint p = MarkPoint(i);
        // Centres the picture on the cursor with whole-number halves: a picture 11 pixels wide
        // would start 5 pixels left of the point. The corner is kept for the next move's restore.
        topX = p.x - tw / 2, topY = 14 - th / 2;
        leftX = 14 - lw / 2, leftY = p.y - lh / 2;
        cairo_set_source_surface(cr, peer.top, topX, topY);
        cairo_rectangle(cr, topX, topY, tw, th);
        cairo_fill(cr);
        cairo_set_source_surface(cr, peer.left, leftX, leftY);
        cairo_rectangle(cr, leftX, leftY, lw, lh);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(g_peerScreen);
}

// After the same moves both screens hold the same pixels.
bool MarksAgree()
{
    int differ = 0, marked = 0;
    // One move draws without erasing, two erase once, and 777 run past both ends of the rulers:
    // the last index, 776, gives 5432 along x, which wraps at 1920 twice.
    for (int moves : {1, 2, 777}) {
        StartScreens();
        OurMarks(moves);
        PeerMarks(moves);
        const wxImage ours = g_ourScreen.ConvertToImage();
        const wxImage before = MarkBuffer().ConvertToImage();
        const unsigned char* data = cairo_image_surface_get_data(g_peerScreen);
        const int stride = cairo_image_surface_get_stride(g_peerScreen);
        for (int y = 0; y < ours.GetHeight(); ++y)
            for (int x = 0; x < ours.GetWidth(); ++x) {
                // The channels are compared one by one because the top byte of an RGB24 pixel is
                // unused and its value means nothing.
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
                const bool same = ours.GetRed(x, y) == ((p >> 16) & 0xFF) && ours.GetGreen(x, y) == ((p >> 8) & 0xFF) &&
                                  ours.GetBlue(x, y) == (p & 0xFF);
                differ += !same;
                // Counts the pixels that differ from the unmarked buffer. Two screens on which
                // nothing was drawn would also match, so the result requires this count to be
                // above zero.
                marked += ours.GetRed(x, y) != before.GetRed(x, y) || ours.GetGreen(x, y) != before.GetGreen(x, y) ||
                          ours.GetBlue(x, y) != before.GetBlue(x, y);
            }
    }
    std::printf("marks: %d pixels differ between the two screens, %d pixels marked\n", differ, marked);
    return differ == 0 && marked > 0;
}

void Ratios()
{
    double ours = 0, peer = 0;
    // Writes the two times into ours and peer, which are used again for the marks below. The last
    // argument of reportRatio is the allowed multiple of the peer's time.
    bench::alternateMs(&OurPaint, &PeerPaint, ours, peer);
    bench::reportRatio("both rulers, 50 levels x 4 (paint)", ours, "the same with cairo and Pango", peer, 1.3);
    // The screens are reset once, outside the timing. Each run then does 10,000 drawings and 9,999
    // erasures on either side, whatever marks the run before left behind.
    StartScreens();
    bench::alternateMs([] { OurMarks(kMarkMoves); }, [] { PeerMarks(kMarkMoves); }, ours, peer);
    bench::reportRatio("10,000 mark moves", ours, "put back and blit by hand", peer, 1.5);
}

void BM_RulerPaint(benchmark::State& state)
{
    for (auto _ : state)
        OurPaint();
}

// The screens have to exist before OurMarks selects one into its device context, and preparing
// them stays out of the measured loop.
void BM_MarkMoves(benchmark::State& state)
{
    StartScreens();
    for (auto _ : state)
        OurMarks(kMarkMoves);
}

} // namespace

// One iteration is already all 200 paints, or 10,000 moves in the next benchmark, so the count is
// fixed at three.
BENCHMARK(BM_RulerPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The application object has to be set before wxEntryStart, so that wxWidgets starts up with
    // this one.
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char name[] = "Kt2_ruler_bench";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // The checks are given in this order because RulersAgree fills the rulers that PeerPaint draws
    // from when Ratios runs.
    const int rc = bench::checkedRun(argc, argv,
        {{&RulersAgree, "the painted rulers differ from the rule"},
         {&MarksAgree, "the marks moved differ from the rectangles put back and blitted by hand"}},
        &Ratios);
    // These bitmaps live in a global and in function statics, which are destroyed only after main
    // returns. They are replaced by empty ones here, while wxWidgets is still running, because
    // wxEntryCleanup shuts down what they depend on.
    g_ourScreen = wxBitmap();
    MarkBuffer() = wxBitmap();
    TheFixture().bitmap = wxBitmap();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
