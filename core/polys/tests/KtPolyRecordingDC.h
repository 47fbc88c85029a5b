/*
 * Overrides the drawing calls of KtDC so that each recorded call ends up as text in log, which a
 * test reads directly or filters with Of. Points are formatted by P, flags and colours by Hex. The
 * constructor builds the view through SetPixel, so GetView has one to return from the start. The
 * public fields printing and patternDraws are answers given back to the drawing code, so set them
 * before drawing. Nothing here empties log; entries pile up until the owner clears it.
 */
#pragma once
// A drawing context that writes down what a poly draws instead of drawing:
// one line of text per call, in order, over a plan view of a chosen pixel
// size in which everything lies inside.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"

class KtPolyRecordingDC : public KtDC {
public:
    explicit KtPolyRecordingDC(double pixel = 1.0) { SetPixel(pixel); }

    // The view's pixel becomes pixel world units (a 100-pixel window).
    void SetPixel(double pixel)
    {
        // Replaces the previous view, so a pointer taken earlier from GetView dangles after this
        // call.
        m_view = std::make_unique<KtView>(nullptr, 0, nullptr, nullptr, nullptr);
        // With pixel 0.5 the box is 50 by 50 units over 100 by 100 pixels, half a unit per pixel.
        KtGeBox2d box(0, 0, 100 * pixel, 100 * pixel);
        m_view->SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    }

    KtView* GetView() const override { return m_view.get(); }
    int IsPrinting() const override { return printing; }
    int IsClippedWC(const KtGeExtent&) const override { return kClipInside; }
    void SetPen(int32_t pen, int highlight, int hairline) override
    {
        log.push_back("pen " + std::to_string(pen) + " " + std::to_string(highlight) + " " + std::to_string(hairline));
        KtDC::SetPen(pen, highlight, hairline);
    }
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned) override
    {
        log.push_back("line " + P(a) + " " + P(b));
    }
    void LineStripBegin(const KtGePoint3d& p, int, unsigned) override { log.push_back("strip " + P(p)); }
    // Extends the newest entry, so a strip must be begun first and nothing else logged in between.
    // Three points give one entry such as "strip 0,0 1,0 1,1".
    void LineStripPoint(const KtGePoint3d& p, unsigned) override { log.back() += " " + P(p); }
    void LineStripEnd(unsigned) override {}
    void DrawHedron(const KtGeHedron&, unsigned) override { log.push_back("hedron"); }
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, unsigned long colour,
                   unsigned) override
    {
        log.push_back("solid " + P(a) + " " + P(b) + " " + P(c) + " " + Hex(colour));
    }
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d,
                   unsigned long colour, unsigned) override
    {
        log.push_back("solid " + P(a) + " " + P(b) + " " + P(c) + " " + P(d) + " " + Hex(colour));
    }
    int DrawPattern(const KtGePoly& poly, unsigned how, unsigned) override
    {
        log.push_back("pattern " + std::to_string(poly.m_count) + " " + Hex(how) + " method " +
                      std::to_string(GetPattern()));
        return patternDraws ? 1 : 0;
    }
    void DrawPoly(const KtGePoly& poly, unsigned polyFlags, unsigned, unsigned flags) override
    {
        log.push_back("poly " + std::to_string(poly.m_count) + " " + Hex(polyFlags) + " " + Hex(flags));
    }
    void DrawControlPoly(const KtGePoly& poly, int withLines, unsigned) override
    {
        log.push_back("control " + std::to_string(poly.m_count) + " " + std::to_string(withLines));
    }
    void StartRubberband(int) override { log.push_back("rubberband"); }
    void EndRubberband() override { log.push_back("end rubberband"); }

    // The lines that start with word.
    std::vector<std::string> Of(const std::string& word) const
    {
        // The added space keeps "pen" from matching a longer first word; the equality test catches
        // entries without arguments, such as "hedron". "end rubberband" is found under "end", not
        // "rubberband".
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind(word + " ", 0) == 0 || l == word)
                out.push_back(l);
        return out;
    }

    static std::string P(const KtGePoint3d& p)
    {
        char b[64];
        // z is dropped, and %g keeps six significant digits, so 1234567 is logged as 1.23457e+06.
        std::snprintf(b, sizeof b, "%g,%g", p.x, p.y);
        return b;
    }
    static std::string Hex(unsigned long v)
    {
        char b[24];
        std::snprintf(b, sizeof b, "0x%lx", v);
        return b;
    }

    std::vector<std::string> log;
    int printing = 0;
    bool patternDraws = true;

private:
    std::unique_ptr<KtView> m_view;
};
