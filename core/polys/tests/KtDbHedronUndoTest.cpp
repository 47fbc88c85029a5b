// The face-list entity in a drawing with its undo journal: each change (a
// transform, a face material, a stretch, a slice) is one step that one Undo
// takes back to the drawing's bytes before it, and a change the polyhedron
// refuses leaves no step at all.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbHedron.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts a real drawing with one square face under test. SetUp swaps three process-wide settings
// (number source, app commands, host) for the fixture's own and keeps the old ones. DrawingBytes
// turns the drawing into a comparable byte string, and ExpectOneStep compares such strings around
// a change, its undo and its redo.
class KtDbHedronUndoTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_flags);
        m_previousHost = KtDwgSetHost(&m_host);
        // The tables and the host are in place before the drawing is created, and TearDown
        // releases the drawing before either of them.
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        // A square face of side 2 on the XY plane.
        auto* h = new KtGeHedron;
        KtGeVertex3d* v[4];
        const AcGePoint3d p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        for (int i = 0; i < 4; ++i)
            v[i] = h->InsertVertex(p[i]);
        ASSERT_NE(h->InsertFace({v[0], v[1], v[2], v[3]}, nullptr, nullptr), nullptr);
        m_faces = new KtDbHedron(h);
        // m_faces is a plain pointer used by every test after this. Adding must leave no undo step
        // behind, because the refused-change test expects a count of 0 at its end.
        m_faces->AddToDwg(Host(), nullptr, 0);
    }
    void TearDown() override
    {
        // The drawing goes first, while its tables and host are still set. The saved settings then
        // go back in the reverse of the order they were replaced, so the next test finds what this
        // one found.
        m_dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }

    KtDbDrawing* Host() { return m_dwg->EntityHost(); }

    // Writes each entity of the main list into a file in memory. Only entity records are compared,
    // so a change elsewhere in the drawing would not show here.
    Bytes DrawingBytes()
    {
        PfMemFile file;
        {
            KtSaveContext writer(Host(), &file, 0);
            for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
                e->WriteEntity(writer);
            // Flushed, and the writer destroyed at the closing brace, before the bytes are taken
            // from the file.
            writer.Flush();
        }
        return file.GetData();
    }

    // change runs in a group of its own; one Undo restores the bytes before.
    template <class Change> void ExpectOneStep(const char* what, Change change)
    {
        const Bytes before = DrawingBytes();
        const int steps = m_dwg->UndoIsValid();
        m_dwg->UndoOpen(what);
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
        // change.
        ASSERT_TRUE(change()) << what;
        ASSERT_NE(DrawingBytes(), before) << what;
        EXPECT_EQ(m_dwg->UndoIsValid(), steps + 1) << what << ": one step more";
        EXPECT_EQ(m_dwg->Undo(), 1) << what;
        EXPECT_EQ(DrawingBytes(), before) << what << ": one undo restores it";
        // The redo stays in force when the helper returns. Changes in one test therefore add up:
        // each starts from the drawing the previous one left.
        EXPECT_EQ(m_dwg->Redo(true), 1) << what;
        EXPECT_NE(DrawingBytes(), before) << what << ": redo makes it again";
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    KtDwgHost m_host;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
    KtDbHedron* m_faces = nullptr;
};

TEST_F(KtDbHedronUndoTest, EachChangeIsOneStep)
{
    ExpectOneStep("transform", [&] {
        KtGeMatrix3d move;
        move.setToTranslation(AcGeVector3d(5, 1, 0));
        return m_faces->TransformBy(move) == 1;
    });
    ExpectOneStep("face material", [&] {
        std::unique_ptr<KtGeMaterial> red(Host()->CreateColorMaterial(1, 0, 0xFF, 0));
        m_faces->SetFaceMaterial(0, red.get());
        return m_faces->GetHedron()->Face(0)->Material() != nullptr;
    });
    ExpectOneStep("stretch", [&] {
        KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
        // After the redone move by (5, 1) the square spans x 5..7 and y 1..3, so the eye looks
        // straight down on (6, 2).
        const KtGePoint3d centre = m_faces->GetHedron()->Face(0)->Center();
        view.SetView(centre + AcGeVector3d(0, 0, 100), centre);
        view.SetParallel();
        KtGePoint3d corner;
        view.MapXYZ_WCtoNC(*m_faces->GetHedron()->Vertex(2), corner);
        KtStretch s;
        s.regionKind = 1;
        // The box is given in view coordinates, hence the mapping of the corner first. It reaches
        // 0.01 around vertex 2 and through the whole depth, so the other three corners stay
        // outside and only this one is stretched.
        s.box3d = KtGeBox3d(corner.x - 0.01, corner.y - 0.01, -1e9, corner.x + 0.01, corner.y + 0.01, 1e9);
        s.displacement = AcGeVector3d(1, 1, 0);
        s.mode = KtStretch::kModeInPlace;
        KtSet out;
        return m_faces->Stretch3D(&view, s, out) == 1;
    });
    ExpectOneStep("slice", [&] {
        KtSet out;
        const KtGePoint3d centre = m_faces->GetHedron()->Face(0)->Center();
        return m_faces->Slice(AcGePlane(centre, AcGeVector3d(1, 0, 0)), out) == 1;
    });
}

TEST_F(KtDbHedronUndoTest, ARefusedChangeLeavesNoStep)
{
    const Bytes before = DrawingBytes();
    m_dwg->UndoOpen("refused");
    EXPECT_EQ(m_faces->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin)), 0);
    // The entity has a single face, index 0, so index 3 names none. The call gives no result to
    // test; the step count and the bytes below show that it did nothing.
    m_faces->SetFaceMaterial(3, nullptr);
    KtSet out;
    // The square ends at x 2, so a plane at x 50 has nothing to cut.
    EXPECT_EQ(m_faces->Slice(AcGePlane(AcGePoint3d(50, 0, 0), AcGeVector3d(1, 0, 0)), out), 0);
    // Opening a group does not count as a step by itself; it needs a recorded change.
    EXPECT_EQ(m_dwg->UndoIsValid(), 0) << "nothing to undo";
    EXPECT_EQ(DrawingBytes(), before);
}

} // namespace
