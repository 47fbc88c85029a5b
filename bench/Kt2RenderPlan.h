#pragma once
// The plan of the render benchmarks: 100,000 entities (solid and dashed
// lines, circles and arcs, wide polylines with bulges, short texts) on
// 192 x 108 world units at 1920 x 1080 (or spread over a larger sheet at 10
// pixels to the unit), each on one of 20 layers, drawn through a drawing
// context, and the same primitives drawn directly (thin lines as pixel runs
// set into the image, fills and glyphs with Cairo).
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <hb.h>
#include <pango/pangocairo.h>
#include <vector>

#include "core/render/KtDC.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/render/KtRenderFakes.h"

namespace kt2plan {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kPi = 3.141592653589793;
constexpr int kLines = 25000, kDashed = 25000, kCircles = 20000, kWide = 15000, kTexts = 15000;
// The plan's layers: runs of this many entities of a kind share one, as a
// drawing made a part at a time does.
constexpr int kLayers = 20, kLayerRun = 50;

struct Line {
    KtGePoint3d a, b;
    int layer = 0;
};
struct Circle {
    KtGePoint3d c;
    double r, sweep;
    int layer = 0;
};
struct Wide {
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> v;
    int layer = 0;
};
struct Text {
    KtGePoint3d at;
    char s[3];
    int layer = 0;
};

struct Scene {
    std::vector<Line> lines, dashed;
    std::vector<Circle> circles;
    std::vector<Wide> wides;
    std::vector<Text> texts;
    // The sheet of width x height pixels; the entities keep clear of its
    // right and top edges as they do of the 1920 x 1080 one.
    explicit Scene(int width = kWidth, int height = kHeight)
    {
        const double ex = (width - kWidth) / 10.0, ey = (height - kHeight) / 10.0;
        auto layer = [](int i) { return (i / kLayerRun) % kLayers; };
        unsigned seed = 12345;
        auto rnd = [&](double lo, double hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + (hi - lo) * ((seed >> 8) & 0xFFFF) / 65536.0;
        };
        // Device pixels are 0.1 inch; points on whole pixels.
        auto px = [](double v) { return std::floor(v * 10) / 10 + 0.05; };
        for (int i = 0; i < kLines; ++i) {
            const double x = px(rnd(1, 185 + ex)), y = px(rnd(1, 105 + ey)), l = px(rnd(0.5, 2));
            lines.push_back(i % 2 ? Line{{x, y, 0}, {x + l, y, 0}, layer(i)}
                                  : Line{{x, y, 0}, {x, y - std::min(l, y - 0.5), 0}, layer(i)});
        }
        for (int i = 0; i < kDashed; ++i) {
            const double x = px(rnd(1, 180 + ex)), y = px(rnd(1, 105 + ey));
            dashed.push_back({{x, y, 0}, {x + px(rnd(1, 4)), y, 0}, layer(i)});
        }
        for (int i = 0; i < kCircles; ++i) {
            const double x = rnd(2, 188 + ex), y = rnd(2, 104 + ey), r = rnd(0.2, 0.6);
            circles.push_back({{x, y, 0}, r, i % 2 ? 2 * kPi : rnd(1, 5), layer(i)});
        }
        for (int i = 0; i < kWide; ++i) {
            const double x = rnd(2, 180 + ex), y = rnd(2, 100 + ey);
            Wide w;
            w.pts = {{x, y, 0}, {x + 1, y, 0}, {x + 2, y + 0.5, 0}};
            w.v = {KtGeVertex(0.2, 0.2, 0, 0), KtGeVertex(0.2, 0.2, 0.4, 0), KtGeVertex(0.2, 0.2, 0, 0)};
            w.layer = layer(i);
            wides.push_back(std::move(w));
        }
        for (int i = 0; i < kTexts; ++i) {
            const double x = px(rnd(1, 185 + ex)), y = px(rnd(1, 104 + ey));
            texts.push_back({{x, y, 0}, {char('A' + i % 26), char('1' + i % 9), 0}, layer(i)});
        }
    }
};

inline Scene& TheScene()
{
    static Scene s;
    return s;
}


// The plan's pens and the dash style of its dashed lines, added to a drawing.
struct Pens {
    int solid = 0, dash = 0, round = 0, wide = 0, text = 0;
    explicit Pens(KtFakeDCDrawing& drawing)
    {
        KtStyle s;
        s.count = 2;
        s.lengths[0] = 5;
        s.lengths[1] = 3;
        drawing.styles[1] = s;
        solid = drawing.AddPen(1, 1);
        dash = drawing.AddPen(5, 1, 1);
        round = drawing.AddPen(6, 1);
        wide = drawing.AddPen(3, 1);
        text = drawing.AddPen(0, 1);
    }
};

// The plan drawn through a context whose drawing has the pens.
inline void DrawPlan(KtDC& dc, const Pens& pens, const Scene& sc = TheScene())
{
    dc.SetPen(pens.solid, 0, 0);
    for (const Line& l : sc.lines)
        dc.DrawLine(l.a, l.b, 0);
    dc.SetPen(pens.dash, 0, 0);
    for (const Line& l : sc.dashed)
        dc.DrawLine(l.a, l.b, 0);
    dc.SetPen(pens.round, 0, 0);
    for (const Circle& c : sc.circles)
        dc.DrawArc(KtGeCircArc2d(AcGePoint2d(c.c.x, c.c.y), c.r, KtGeAngle(0.0), KtGeAngle(c.sweep),
                       AcGeVector2d(1, 0), false),
            0);
    dc.SetPen(pens.wide, 0, 0);
    for (const Wide& w : sc.wides) {
        KtGePoly p;
        p.m_flags = KtGePoly::kHasVertexData;
        p.m_count = 3;
        p.m_points = const_cast<KtGePoint3d*>(w.pts.data());
        p.m_vertices = const_cast<KtGeVertex*>(w.v.data());
        dc.DrawPoly(p, 0x20, 0, 0);
    }
    dc.SetPen(pens.text, 0, 0);
    KtGeFont font;
    font.SetHeight(0.8).SetWidthFactor(1.0);
    dc.SetFont(font);
    HvFloatArray adv;
    adv.Add(0.5f);
    adv.Add(0.5f);
    for (const Text& t : sc.texts)
        dc.DrawTextA(t.s, t.at, &adv, 0, -1, -1);
}

// The same primitives with Cairo. A drawing's layer rules are the peer's
// too when it is told them: nothing of the hidden layer is drawn, and the
// background layer's entities are drawn in the one colour given.
struct Peer {
    const Scene& scene;
    int width, height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = nullptr;
    int hiddenLayer = -1, backLayer = -1;
    COLORREF backColour = 0;
    // The plan's mapping: 10 pixels to the inch, y up from the bottom.
    static int Dx(double x) { return static_cast<int>(x * 10); }
    int Dy(double y) const { return static_cast<int>(height - y * 10); }

    explicit Peer(const Scene& sc = TheScene(), int w = kWidth, int h = kHeight) : scene(sc), width(w), height(h)
    {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        layout = pango_cairo_create_layout(cr);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout), o);
        cairo_font_options_destroy(o);
        // The font of an 8-pixel cell and an average character width of 8
        // pixels: the em is the cell over the face's Windows ascent plus
        // descent, the glyphs widened to the average width (the advances of
        // "a" to "z" and the space weighted by frequency, as older font
        // tables store it).
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, "Sans");
        pango_font_description_set_absolute_size(d, 8 * PANGO_SCALE);
        PangoFont* font = pango_context_load_font(pango_layout_get_context(layout), d);
        hb_face_t* face = font ? hb_font_get_face(pango_font_get_hb_font(font)) : nullptr;
        double cell = 1, average = 0.5;
        if (face) {
            hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
            unsigned length = 0;
            const auto* t = reinterpret_cast<const unsigned char*>(hb_blob_get_data(os2, &length));
            const double upem = hb_face_get_upem(face);
            if (t && length >= 78 && upem > 0) {
                average = ((t[2] << 8) | t[3]) / upem;
                cell = (((t[74] << 8) | t[75]) + ((t[76] << 8) | t[77])) / upem;
            }
            hb_blob_destroy(os2);
            constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56, 56, 17, 4, 49, 56,
                71, 31, 10, 18, 3, 18, 2, 166};
            hb_font_t* units = hb_font_create(face);
            double sum = 0;
            bool whole = upem > 0;
            for (int i = 0; i < 27 && whole; ++i) {
                hb_codepoint_t g = 0;
                whole = hb_font_get_nominal_glyph(units, i < 26 ? hb_codepoint_t('a' + i) : hb_codepoint_t(' '), &g);
                sum += kWeights[i] * double(hb_font_get_glyph_h_advance(units, g));
            }
            hb_font_destroy(units);
            if (whole && sum > 0)
                average = std::round(sum / 1000) / upem;
        }
        if (font)
            g_object_unref(font);
        const double em = 8 / cell;
        stretch = 8 / (average * em);
        pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
    }
    double stretch = 1;
    ~Peer()
    {
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Colour(COLORREF c) { cairo_set_source_rgb(cr, PfRefRed(c) / 255.0, PfRefGreen(c) / 255.0, PfRefBlue(c) / 255.0); }
    // A one-pixel pen line from pixel a to pixel b, its last pixel left out:
    // one pixel a step along the main axis, the offset across rounded to
    // the nearest pixel (a half to the pixel above or to the left), set into
    // the image.
    void Segment(int ax, int ay, int bx, int by)
    {
        const int dx = bx - ax, dy = by - ay, n = std::max(std::abs(dx), std::abs(dy));
        for (int i = 0; i < n; ++i) {
            const bool alongX = std::abs(dx) >= std::abs(dy);
            const int across = alongX ? dy : dx, sign = across < 0 ? -1 : 1;
            const int step = sign * static_cast<int>((2L * i * std::abs(across) + n - 1 + (across < 0)) / (2L * n));
            const int x = alongX ? ax + (dx > 0 ? i : -i) : ax + step;
            const int y = alongX ? ay + step : ay + (dy > 0 ? i : -i);
            if (x >= 0 && y >= 0 && x < width && y < height)
                reinterpret_cast<uint32_t*>(m_data + size_t(y) * m_stride)[x] = m_pixel;
        }
    }
    void Pixels(COLORREF c)
    {
        cairo_surface_flush(surface);
        m_data = cairo_image_surface_get_data(surface);
        m_stride = size_t(cairo_image_surface_get_stride(surface));
        m_pixel = 0xFF000000u | (PfRefRed(c) << 16) | (PfRefGreen(c) << 8) | PfRefBlue(c);
    }
    unsigned char* m_data = nullptr;
    size_t m_stride = 0;
    uint32_t m_pixel = 0;
    bool Hidden(int layer) const { return layer == hiddenLayer; }
    COLORREF Ink(int layer, COLORREF own) const { return layer == backLayer ? backColour : own; }
    static uint32_t PixelOf(COLORREF c) { return 0xFF000000u | (PfRefRed(c) << 16) | (PfRefGreen(c) << 8) | PfRefBlue(c); }
    void Draw()
    {
        const Scene& sc = scene;
        Colour(0xFFFFFF);
        cairo_paint(cr);
        Pixels(0x0000FF);
        for (const Line& l : sc.lines) {
            if (Hidden(l.layer))
                continue;
            m_pixel = PixelOf(Ink(l.layer, 0x0000FF));
            Segment(Dx(l.a.x), Dy(l.a.y), Dx(l.b.x), Dy(l.b.y));
        }
        // Dashes of 10 pixels and gaps of 6, the last piece inked to the end.
        Pixels(0xFF0000);
        for (const Line& l : sc.dashed) {
            if (Hidden(l.layer))
                continue;
            m_pixel = PixelOf(Ink(l.layer, 0xFF0000));
            const int x0 = Dx(l.a.x), x1 = Dx(l.b.x), y = Dy(l.a.y);
            int x = x0, d = x1 - x0, i = 0;
            while (d > 0) {
                const int a = i % 2 ? 6 : 10;
                if (a > d) {
                    Segment(x, y, x1, y);
                    break;
                }
                if (i % 2 == 0)
                    Segment(x, y, x + a, y);
                x += a;
                d -= a;
                ++i;
            }
        }
        // Circles and arcs as the chords of their tessellation.
        Pixels(0xFF00FF);
        for (const Circle& c : sc.circles) {
            if (Hidden(c.layer))
                continue;
            m_pixel = PixelOf(Ink(c.layer, 0xFF00FF));
            const double t = 96 * 0.0015 * 3;
            const double q = std::max(1 - t / (c.r * 10), 0.0);
            const double step = std::max(2 * std::acos(q), 0.001);
            const int n = std::max(static_cast<int>(c.sweep / step), 4);
            int px = Dx(c.c.x + c.r), py = Dy(c.c.y);
            for (int i = 1; i <= n; ++i) {
                const double a = c.sweep * i / n;
                const int x = Dx(c.c.x + c.r * std::cos(a)), y = Dy(c.c.y + c.r * std::sin(a));
                if (x != px || y != py)
                    Segment(px, py, x, y);
                px = x;
                py = y;
            }
        }
        cairo_surface_mark_dirty(surface);
        // Wide polylines: a straight band and the chords of the bulge, filled
        // and outlined in their colour.
        COLORREF colour = 0x00FF00;
        Colour(colour);
        for (const Wide& w : sc.wides) {
            if (Hidden(w.layer))
                continue;
            if (Ink(w.layer, 0x00FF00) != colour)
                Colour(colour = Ink(w.layer, 0x00FF00));
            std::vector<std::pair<double, double>> path{{w.pts[0].x, w.pts[0].y}, {w.pts[1].x, w.pts[1].y}};
            const KtGePoint3d a = w.pts[1], b = w.pts[2];
            const double theta = 4 * std::atan(0.4), cx = b.x - a.x, cy = b.y - a.y, ch = std::hypot(cx, cy);
            const double h = ch / 2 / std::tan(theta / 2);
            const double mx = (a.x + b.x) / 2 - cy / ch * h, my = (a.y + b.y) / 2 + cx / ch * h;
            const int k = static_cast<int>(KtGePoly::CalcSegsInBulge(KtGeAngle(theta), 32)) + 2;
            for (int j = 1; j < k; ++j) {
                const double t = theta * j / (k - 1);
                path.emplace_back(mx + (a.x - mx) * std::cos(t) - (a.y - my) * std::sin(t),
                    my + (a.x - mx) * std::sin(t) + (a.y - my) * std::cos(t));
            }
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const double dx = path[i + 1].first - path[i].first, dy = path[i + 1].second - path[i].second;
                const double l = std::hypot(dx, dy), nx = dy / l * 0.1, ny = -dx / l * 0.1;
                const int xs[4] = {Dx(path[i].first + nx), Dx(path[i].first - nx), Dx(path[i + 1].first - nx),
                    Dx(path[i + 1].first + nx)};
                const int ys[4] = {Dy(path[i].second + ny), Dy(path[i].second - ny), Dy(path[i + 1].second - ny),
                    Dy(path[i + 1].second + ny)};
                cairo_move_to(cr, xs[0] + 0.5, ys[0] + 0.5);
                for (int c = 1; c < 4; ++c)
                    cairo_line_to(cr, xs[c] + 0.5, ys[c] + 0.5);
                cairo_close_path(cr);
                cairo_fill(cr);
                Pixels(colour);
                for (int c = 0; c < 4; ++c)
                    Segment(xs[c], ys[c], xs[(c + 1) % 4], ys[(c + 1) % 4]);
                cairo_surface_mark_dirty(surface);
            }
        }
        // Texts: each glyph at 5 pixels from the one before, widened.
        colour = 0x000000;
        Colour(colour);
        for (const Text& t : sc.texts) {
            if (Hidden(t.layer))
                continue;
            if (Ink(t.layer, 0x000000) != colour)
                Colour(colour = Ink(t.layer, 0x000000));
            cairo_save(cr);
            cairo_translate(cr, Dx(t.at.x), Dy(t.at.y));
            cairo_scale(cr, stretch, 1);
            pango_layout_set_text(layout, t.s, 2);
            pango_cairo_update_layout(cr, layout);
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
            for (GSList* r = line->runs; r; r = r->next) {
                auto* run = static_cast<PangoGlyphItem*>(r->data);
                PangoGlyphString* g = pango_glyph_string_copy(run->glyphs);
                const int first = g->num_glyphs ? g->log_clusters[0] + run->item->offset : 0;
                for (int i = 0; i < g->num_glyphs; ++i) {
                    g->glyphs[i].geometry.width = 0;
                    g->glyphs[i].geometry.x_offset =
                        static_cast<int>((g->log_clusters[i] + run->item->offset - first) * 5 / stretch * PANGO_SCALE);
                }
                cairo_move_to(cr, first * 5 / stretch, 0);
                pango_cairo_show_glyph_string(cr, run->item->analysis.font, g);
                pango_glyph_string_free(g);
            }
            cairo_restore(cr);
        }
        cairo_surface_flush(surface);
    }
};


// Two images of width × height (the plan's own by default), 32 bits a pixel, compared without their
// alpha: how many pixels agree, how many of the first are not white, and how
// many of the first are the colour `marked`.
struct PixelCounts {
    long equal = 0, inked = 0, marked = 0;
};

inline PixelCounts ComparePixels(const unsigned char* a, int strideA, const unsigned char* b, int strideB,
    uint32_t marked = 0xFFFFFFFFu, int width = kWidth, int height = kHeight)
{
    PixelCounts n;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t u, v;
            std::memcpy(&u, a + size_t(y) * size_t(strideA) + size_t(x) * 4, 4);
            std::memcpy(&v, b + size_t(y) * size_t(strideB) + size_t(x) * 4, 4);
            n.equal += (u & 0xFFFFFF) == (v & 0xFFFFFF);
            n.inked += (u & 0xFFFFFF) != 0xFFFFFF;
            n.marked += (u & 0xFFFFFF) == marked;
        }
    return n;
}

} // namespace kt2plan
