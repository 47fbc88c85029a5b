// Polylines in a real drawing's native file: open and closed 2D polylines
// with arcs, widths and a hole, a regular polygon and an extruded 3D
// polyline on a tilted plane save, reopen with the same geometry, and save
// again to the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One polyline as it is made and as it must come back.
struct PolyCase {
    const char* name;
    std::uint32_t flags;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices; // empty: none
    double width;
    double thickness;
    AcGeVector3d normal;
};

KtGeVertex V(double bulge, double start = 0, double end = 0, std::uint32_t flags = 0)
{
    KtGeVertex v;
    v.bulge = bulge;
    v.startWidth = start;
    v.endWidth = end;
    v.flags = flags;
    return v;
}

std::vector<PolyCase> Cases()
{
    const double quarter = std::tan(3.141592653589793 / 8); // the bulge of a quarter circle
    std::vector<PolyCase> cases;
    // A bed edge: straight, a quarter turn, straight, widening from 0.5 to 1.
    cases.push_back({"open with an arc and widths", 0x0,
                     {{0, 0, 0}, {10, 0, 0}, {14, 4, 0}, {14, 12, 0}},
                     {V(0, 0.5, 0.5), V(quarter, 0.5, 1), V(0, 1, 1), V(0, 1, 1)}, 0.0, 0.0, {0, 0, 1}});
    // A lawn with a pond: the outer square, the hole from point 4, a half
    // circle on the hole's first side, one hidden edge.
    cases.push_back({"closed with a hole", 0x1,
                     {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {5, 5, 0}, {5, 9, 0}, {9, 9, 0}, {9, 5, 0}},
                     {V(0), V(0, 0, 0, KtGeVertex::kHidden), V(0), V(0), V(-1.0, 0, 0, KtGeVertex::kLoopHeader), V(0),
                      V(0), V(0)},
                     0.0, 0.0, {0, 0, 1}});
    cases.push_back({"regular hexagon, constant width", 0x201,
                     {{3, 0, 0}, {1.5, 2.598076211353316, 0}, {-1.5, 2.598076211353316, 0}, {-3, 0, 0},
                      {-1.5, -2.598076211353316, 0}, {1.5, -2.598076211353316, 0}},
                     {}, 0.25, 0.0, {0, 0, 1}});
    // A raised planter wall on a tilted plane: 3D points, thickness, normal.
    cases.push_back({"3D, extruded, tilted", 0x21,
                     {{0, 0, 1.5}, {6, 0, 1.5}, {6, 3, 4.5}, {0, 3, 4.5}},
                     {V(0.2), V(0), V(0), V(0)}, 0.0, 2.5, {0, -0.7071067811865476, 0.7071067811865476}});
    return cases;
}

class KtDwgPolyFile : public KtDwgFileFixture {
protected:
    static void Add(KtDwg& dwg, const PolyCase& c)
    {
        std::vector<KtGePoint3d> points = c.points;
        std::vector<KtGeVertex> vertices = c.vertices;
        KtGePoly header;
        header.m_flags = c.flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_vertices = vertices.empty() ? nullptr : vertices.data();
        header.m_width = c.width;
        auto* poly = new KtDbPoly;
        ASSERT_EQ(poly->SetPOLY(header), KT_STATUS_OK) << c.name;
        poly->setThickness(c.thickness);
        poly->setNormal(c.normal);
        EXPECT_GE(poly->AddToDwg(dwg.EntityHost(), nullptr, 0), 0) << c.name;
    }
};

TEST_F(KtDwgPolyFile, PolylinesSaveAndReopenEqual)
{
    const std::vector<PolyCase> cases = Cases();
    auto dwg = NewDrawing();
    for (const PolyCase& c : cases)
        Add(*dwg, c);
    ASSERT_EQ(dwg->GetListMain()->GetCount(), cases.size());
    const Bytes file = Save(*dwg);

    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, file));
    ASSERT_EQ(again->GetListMain()->GetCount(), cases.size());
    std::size_t k = 0;
    KtDbEntity* last = nullptr;
    for (KtDbEntity* e : again->GetListMain()->Entities()) {
        last = e;
        const PolyCase& c = cases[k++];
        auto* poly = dynamic_cast<KtDbPoly*>(e);
        ASSERT_NE(poly, nullptr) << c.name;
        EXPECT_EQ(poly->PolyFlags() & ~KtDbPoly::kHasVertexData, c.flags & ~KtDbPoly::kHasVertexData) << c.name;
        EXPECT_EQ(poly->Type(), KtDbPoly::TypeOfFlags(c.flags)) << c.name;
        ASSERT_EQ(poly->VertexCount(), c.points.size()) << c.name;
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(poly->Points()[i], c.points[i]) << c.name << " point " << i;
        ASSERT_EQ(poly->HasVertexData(), !c.vertices.empty()) << c.name;
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            const KtGeVertex& v = poly->Vertices()[i];
            EXPECT_EQ(v.bulge, c.vertices[i].bulge) << c.name << " vertex " << i;
            EXPECT_EQ(v.startWidth, c.vertices[i].startWidth) << c.name << " vertex " << i;
            EXPECT_EQ(v.endWidth, c.vertices[i].endWidth) << c.name << " vertex " << i;
            EXPECT_EQ(v.flags, c.vertices[i].flags) << c.name << " vertex " << i;
        }
        EXPECT_EQ(poly->Width(), c.width) << c.name;
        EXPECT_EQ(poly->thickness(), c.thickness) << c.name;
        EXPECT_TRUE(poly->normal().isEqualTo(c.normal)) << c.name;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->Is3D()) << "the 3D record keeps z, thickness and normal";
    EXPECT_EQ(Save(*again), file) << "saved again byte for byte";

    // One undo of a change of the reopened drawing gives the same bytes.
    again->UndoOpen("Move");
    auto* first = static_cast<KtDbPoly*>(*again->GetListMain()->Entities().begin());
    first->setThickness(7);
    ASSERT_NE(Save(*again), file);
    EXPECT_EQ(again->Undo(), 1);
    EXPECT_EQ(Save(*again), file);
}

} // namespace
