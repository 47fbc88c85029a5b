/*
 * Builds the drawing the trim tests work on and reads it back for comparison. SetUp leaves an
 * empty undo history, then the factories add entities without undo records, and OpenStep opens the
 * step for the engine, so a later Undo concerns the engine's changes alone. Picture turns the
 * whole drawing into text for before and after checks, while Read and ExpectVertices compare a
 * single polyline vertex by vertex. Entities have to be added before OpenStep to keep that order
 * meaningful.
 */
#pragma once
// A drawing for the trim engines' tests: the drawing with its tables, an
// open undo step the engines run in, and entities added outside any step
// (so that one Undo takes back exactly what an engine did).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

// Serves both ways: as input to Poly and as the result of Read. The defaults let a test write {x,
// y} for a plain corner; bulge and widths belong to the segment that starts at this vertex.
struct KtTrimTestVertex {
    double x, y;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

class KtTrimTestDrawing : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since dwg is used two lines below.
        KtCmdDrawingTest::SetUp();
        // Only remembered here, not changed: a test may set its own vertex limit, and TearDown
        // puts this one back.
        m_maxBefore = KtIni::GetIndex(kMaxVertices);
        dwg->UndoClear();
    }
    void TearDown() override
    {
        // The setting is reached through static calls and so outlives the fixture; without this
        // line a limit set by one test would still hold in the next.
        KtIni::SetIndex(kMaxVertices, m_maxBefore);
        KtCmdDrawingTest::TearDown();
    }
    // Starts the step an engine runs in, after the fixture's entities.
    void OpenStep() { dwg->UndoOpen("trim test"); }

    template <class E>
    E* Add(E* e)
    {
        // kAddNoUndo keeps the entity out of the undo history, so Undo does not remove the test's
        // own input. The pointer comes back with its own type, which lets the factories below
        // return it directly.
        e->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }
    KtDbLine* Line(double x0, double y0, double x1, double y1)
    {
        return Add(new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)));
    }
    KtDbArc* Arc(double cx, double cy, double r, double start, double end)
    {
        return Add(new KtDbArc(KtGePoint3d(cx, cy, 0), r, KtGeAngle(start), KtGeAngle(end)));
    }
    // With records false only the points are handed over, and the bulges and widths in vs are
    // ignored. That gives a polyline without vertex data, a separate case from one whose records
    // are all zero.
    KtDbPoly* Poly(const std::vector<KtTrimTestVertex>& vs, bool closed = false, bool records = true)
    {
        std::vector<KtGePoint3d> points;
        std::vector<KtGeVertex> vertices;
        for (const KtTrimTestVertex& v : vs) {
            points.emplace_back(v.x, v.y, 0.0);
            vertices.emplace_back(v.startWidth, v.endWidth, v.bulge, 0u);
        }
        KtGePoly record;
        record.m_flags = (closed ? KtGePoly::kClosed : 0u) | (records ? KtGePoly::kHasVertexData : 0u);
        record.m_count = static_cast<std::uint32_t>(points.size());
        // The record only points into the local vectors, so both must stay alive and unresized
        // until SetPOLY has returned.
        record.m_points = points.data();
        record.m_vertices = records ? vertices.data() : nullptr;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    }
    // The polyline's vertex records made anew (no bulges or widths) with a
    // second loop from vertex from on, as a file may give a region's hole.
    static void MarkLoopFrom(KtDbPoly* poly, std::size_t from)
    {
        // For an outer square in vertices 0 to 3 and a hole in 4 to 7, from is 4. The ASSERT
        // macros return from this helper only, so the calling test goes on after a failure here.
        KtGePoly record;
        ASSERT_TRUE(poly->GetPOLY(record));
        // SetPOLY below gets these fresh arrays instead of the ones GetPOLY handed out.
        std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
        std::vector<KtGeVertex> vertices(record.m_count);
        ASSERT_LT(from, vertices.size());
        vertices[from].flags = KtGeVertex::kLoopHeader;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_flags |= KtGePoly::kHasVertexData;
        ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
    }

    std::vector<KtDbEntity*> Entities() const
    {
        // The pointers are collected first, so a test can change the main list while it walks the
        // result.
        std::vector<KtDbEntity*> out;
        for (KtDbEntity* e : *dwg->GetListMain())
            out.push_back(e);
        return out;
    }
    std::size_t Count() const { return dwg->GetListMain()->GetCount(); }

    // A readable picture of every entity of the drawing, for comparing the
    // drawing before and after (type, points and records at 1e-9).
    std::string Picture() const
    {
        std::string s;
        char buf[160];
        for (KtDbEntity* e : Entities()) {
            const int type = CAD_EntGetType(e);
            // The uid is part of the text, so an entity replaced by another of the same shape
            // shows up as a difference.
            std::snprintf(buf, sizeof buf, "[%d uid %u]", type, e->GetUID());
            s += buf;
            KtGePoly p;
            // Tried for every type; an entity that is no polyline fails the call and goes on to
            // the branches below.
            if (CAD_EntGetPoly(nullptr, e, &p) == KT_STATUS_OK && p.m_points) {
                // Only the low six flag bits are shown; a change in the higher ones does not alter
                // the picture.
                std::snprintf(buf, sizeof buf, " f%x", p.m_flags & 0x3f);
                s += buf;
                for (std::uint32_t i = 0; i < p.m_count; ++i) {
                    std::snprintf(buf, sizeof buf, " (%.9f,%.9f)", p.m_points[i].x, p.m_points[i].y);
                    s += buf;
                    if (p.hasVertexData()) {
                        std::snprintf(buf, sizeof buf, "b%.9f w%.9f/%.9f", p.m_vertices[i].bulge,
                            p.m_vertices[i].startWidth, p.m_vertices[i].endWidth);
                        s += buf;
                    }
                }
            }
            KtDwgAddDrawing adder(*dwg);
            AcGeLineSeg3d line;
            KtGeCircArc2d arc;
            KtGeEllipArc3d ellipse;
            if (type == 1 && CAD_EntGetLine(&adder, e, &line) == KT_STATUS_OK) {
                std::snprintf(buf, sizeof buf, " (%.9f,%.9f)-(%.9f,%.9f)", line.startPoint().x, line.startPoint().y,
                    line.endPoint().x, line.endPoint().y);
                s += buf;
            } else if ((type == 2 || type == 3) && CAD_EntGetArc(&adder, e, &arc) == KT_STATUS_OK) {
                std::snprintf(buf, sizeof buf, " c(%.9f,%.9f) r%.9f a%.9f..%.9f", arc.Center().x, arc.Center().y,
                    arc.Radius(), double(arc.StartAng()), double(arc.EndAng()));
                s += buf;
            } else if (type == 18 && CAD_EntGetEllipse(&adder, e, &ellipse) == KT_STATUS_OK) {
                std::snprintf(buf, sizeof buf, " e(%.9f,%.9f) a%.9f..%.9f", ellipse.center().x, ellipse.center().y,
                    ellipse.startAngle(), ellipse.endAngle());
                s += buf;
            }
            // An entity that matches none of the branches still gets its line, with type and uid,
            // so its arrival or removal is noticed.
            s += "\n";
        }
        return s;
    }

    // The polyline's points and records.
    static std::vector<KtTrimTestVertex> Read(const KtDbEntity* e, std::uint32_t* flags = nullptr)
    {
        // Anything that is not a polyline gives an empty result and leaves *flags untouched.
        // Without vertex records the bulge and widths keep their zero defaults, so flags is what
        // tells missing records from zero ones.
        std::vector<KtTrimTestVertex> out;
        KtGePoly p;
        if (CAD_EntGetPoly(nullptr, e, &p) != KT_STATUS_OK || !p.m_points)
            return out;
        if (flags)
            *flags = p.m_flags;
        for (std::uint32_t i = 0; i < p.m_count; ++i) {
            KtTrimTestVertex v{p.m_points[i].x, p.m_points[i].y};
            if (p.hasVertexData()) {
                v.bulge = p.m_vertices[i].bulge;
                v.startWidth = p.m_vertices[i].startWidth;
                v.endWidth = p.m_vertices[i].endWidth;
            }
            out.push_back(v);
        }
        return out;
    }

private:
    std::int32_t m_maxBefore = 0;
};

// The points (and bulges, widths) of a polyline against the expected ones.
inline void ExpectVertices(const std::vector<KtTrimTestVertex>& got, const std::vector<KtTrimTestVertex>& want,
    double tol = 1e-9)
{
    // Different counts end the function here, which keeps got[i] in range in the loop.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "vertex " << i;
        EXPECT_NEAR(got[i].bulge, want[i].bulge, tol) << "bulge " << i;
        EXPECT_NEAR(got[i].startWidth, want[i].startWidth, tol) << "start width " << i;
        EXPECT_NEAR(got[i].endWidth, want[i].endWidth, tol) << "end width " << i;
    }
}
