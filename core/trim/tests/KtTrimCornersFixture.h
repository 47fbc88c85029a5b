#pragma once
// A drawing for the corner, chamfer and fillet engines: entities made
// through the polyline layer, an open undo step for the engine to run in,
// the command host's Ctrl and Shift, and a plain-text picture of every
// entity of the main list (type and geometry to 1e-9) to tell "unchanged"
// and "restored by Undo" apart from anything else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

struct KtTrimXY {
    double x, y;
};

// One polyline vertex: its point and the bulge of the segment it starts.
struct KtTrimVertex {
    double x, y, bulge = 0.0;
};

class KtTrimCornersTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        host.drawing = dwg.get();
        m_maxBefore = KtIni::GetIndex(kMaxVertices);
        KtIni::SetIndex(kMaxVertices, 4096);
        dwg->UndoClear();
    }
    void TearDown() override
    {
        KtIni::SetIndex(kMaxVertices, static_cast<int32_t>(m_maxBefore));
        KtCmdDrawingTest::TearDown();
    }

    KtDbEntity* Line(double x0, double y0, double x1, double y1)
    {
        KtDwgAddDrawing add(*dwg);
        const AcGeLineSeg3d seg(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
        KtDbEntity* e = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }
    KtDbEntity* Circle(double cx, double cy, double r)
    {
        KtDwgAddDrawing add(*dwg);
        const KtGeCircArc2d c(AcGePoint2d(cx, cy), r);
        KtDbEntity* e = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &c, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }
    KtDbEntity* Arc(double cx, double cy, double r, double start, double end)
    {
        KtDwgAddDrawing add(*dwg);
        const KtGeCircArc2d c(AcGePoint2d(cx, cy), r, start, end, AcGeVector2d(1, 0), false);
        KtDbEntity* e = nullptr;
        EXPECT_EQ(CAD_EntAddArc(&add, &c, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }
    // flags: 0 open, 1 closed, 0x100 | 1 a regular polygon. holeFrom: the
    // first vertex of a second loop.
    KtDbEntity* Poly(const std::vector<KtTrimVertex>& vertices, uint32_t flags = 0, int holeFrom = -1)
    {
        std::vector<KtGePoint3d> points;
        std::vector<KtGeVertex> records(vertices.size());
        bool data = holeFrom >= 0;
        for (size_t i = 0; i < vertices.size(); ++i) {
            points.emplace_back(vertices[i].x, vertices[i].y, 0);
            records[i].bulge = vertices[i].bulge;
            data = data || vertices[i].bulge != 0.0;
        }
        if (holeFrom >= 0)
            records[static_cast<size_t>(holeFrom)].flags = KtGeVertex::kLoopHeader;
        KtGePoly poly;
        poly.m_flags = flags | (data ? KtGePoly::kHasVertexData : 0);
        poly.m_count = static_cast<uint32_t>(points.size());
        poly.m_points = points.data();
        poly.m_vertices = data ? records.data() : nullptr;
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* e = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }

    // The step an engine runs in, as a command's pass opens it.
    void OpenStep() { dwg->UndoOpen("Trim"); }

    static std::string Num(double v)
    {
        if (std::fabs(v) < 5e-10)
            v = 0.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.9f", v);
        return buffer;
    }
    static std::string Pt(double x, double y) { return "(" + Num(x) + "," + Num(y) + ")"; }

    // One entity as text: "Line (x,y)-(x,y)", "Arc c=(x,y) r=R a=A..B",
    // "Poly<type> [closed] (x,y)b ...".
    std::string Describe(const KtDbEntity* e)
    {
        KtDwgAddDrawing add(*dwg);
        const int type = CAD_EntGetType(e);
        AcGeLineSeg3d seg;
        KtGeCircArc2d arc;
        KtGeEllipArc3d ellipse;
        KtGePoly poly;
        if (type == 1 && CAD_EntGetLine(&add, e, &seg) == KT_STATUS_OK)
            return "Line " + Pt(seg.startPoint().x, seg.startPoint().y) + "-" + Pt(seg.endPoint().x, seg.endPoint().y);
        if (type == 2 && CAD_EntGetArc(&add, e, &arc) == KT_STATUS_OK)
            return "Arc c=" + Pt(arc.Center().x, arc.Center().y) + " r=" + Num(arc.Radius()) + " a=" +
                Num(arc.StartAng()) + ".." + Num(arc.EndAng());
        if (type == 3 && CAD_EntGetCircle(&add, e, &arc) == KT_STATUS_OK)
            return "Circle c=" + Pt(arc.Center().x, arc.Center().y) + " r=" + Num(arc.Radius());
        if (type == 18 && CAD_EntGetEllipse(&add, e, &ellipse) == KT_STATUS_OK)
            return "Ellipse c=" + Pt(ellipse.center().x, ellipse.center().y);
        if (type >= 4 && type <= 7 && CAD_EntGetPoly(nullptr, e, &poly) == KT_STATUS_OK) {
            std::string s = "Poly" + std::to_string(type) + (poly.isClosed() ? " closed" : "");
            for (uint32_t i = 0; i < poly.m_count; ++i) {
                s += " " + Pt(poly.m_points[i].x, poly.m_points[i].y);
                if (poly.hasVertexData() && poly.m_vertices[i].bulge != 0.0)
                    s += "b" + Num(poly.m_vertices[i].bulge);
                if (poly.hasVertexData() && poly.m_vertices[i].isLoopHeader())
                    s += "h";
            }
            return s;
        }
        return "type " + std::to_string(type);
    }
    // Every entity of the main list, in list order.
    std::vector<std::string> Picture()
    {
        std::vector<std::string> out;
        for (KtDbEntity* e : *dwg->GetListMain())
            out.push_back(Describe(e));
        return out;
    }

    // Undo gives before back exactly, Redo after.
    void ExpectOneUndoStep(const std::vector<std::string>& before, const std::vector<std::string>& after)
    {
        ASSERT_EQ(dwg->Undo(true), 1);
        EXPECT_EQ(Picture(), before);
        ASSERT_EQ(dwg->Redo(true), 1);
        EXPECT_EQ(Picture(), after);
    }

    // A pair an engine refuses: what it is, the two entities with their
    // segments, and the two picks.
    struct RefusedPair {
        const char* name;
        KtDbEntity* a;
        int sa;
        KtDbEntity* b;
        int sb;
        KtTrimXY p1, p2;
    };
    // In the open step: the engine answers 0 for every pair, the entities
    // are the ones given, the drawing is before and no step is left to undo.
    template <class Engine>
    void ExpectRefused(const std::vector<RefusedPair>& cases, const std::vector<std::string>& before, Engine engine)
    {
        const int steps = dwg->UndoIsValid();
        for (const RefusedPair& c : cases) {
            SCOPED_TRACE(c.name);
            KtDbEntity* a = c.a;
            KtDbEntity* b = c.b;
            EXPECT_EQ(engine(a, c.sa, b, c.sb, c.p1, c.p2), 0);
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
            EXPECT_EQ(Picture(), before);
        }
        EXPECT_EQ(dwg->UndoIsValid(), steps);
    }

private:
    int64_t m_maxBefore = 4096;
};
