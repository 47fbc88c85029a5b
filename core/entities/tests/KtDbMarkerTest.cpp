// The marker: zero sizes refused, the width factor, the extent of its row's
// unit box turned about the position, culling by size on screen, the always
// valid type 23, the inquiry rows and the record with its pen-width rule for
// old files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtStretch.h"
#include "core/entities/KtSet.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A marker table of one row, type 3 "Cross", whose unit box is 1 by 1
// about the origin.
class MarkerHost : public KtFakeAidsHost {
public:
    // Both outputs are optional and are written on success only. For a type other than 3 it
    // returns false and leaves name and box as they were, which is how a type without a row looks
    // to the marker.
    bool MarkerRow(std::int32_t type, std::string* name, KtGeBox2d* box) override
    {
        if (type != 3)
            return false;
        if (name)
            *name = "Cross";
        if (box)
            *box = KtGeBox2d(-0.5, -0.5, 0.5, 0.5);
        return true;
    }
    // The match is exact, letter case included. On failure type keeps the caller's value.
    bool ParseMarker(const std::string& name, std::int32_t& type) override
    {
        if (name != "Cross")
            return false;
        type = 3;
        return true;
    }
};

// Builds a marker that stands in no drawing, through SetMKR as a record would. The row's unit box
// is 1 by 1, so the scale factors w and h are also the size in drawing units.
KtDbMarker Marker(double x, double y, double w, double h, std::int32_t type = 3)
{
    KtDbMarker m;
    KtGeMarker r;
    r.SetPosition(x, y, 0);
    r.SetScaleFactors(w, h, 1);
    r.m_type = type;
    m.SetMKR(r);
    return m;
}

TEST(KtDbMarker, CodesAndNames)
{
    MarkerHost host;
    KtDbMarker m = Marker(0, 0, 1, 1);
    EXPECT_EQ(m.GetTYPE(), 8);
    EXPECT_EQ(m.Class(), 4);
    EXPECT_EQ(m.MPF(), 3u);
    EXPECT_EQ(m.EditDlgID(), 2193);
    EXPECT_EQ(m.Name(), "Cross");
    // The setter takes a type without asking for its row. The lack shows later, when the name and
    // the extent are looked up.
    m.setMarkerType(9999);
    EXPECT_EQ(m.Name(), "") << "a type without a row has no name";
    KtGeExtent e;
    EXPECT_FALSE(m.GetExtent(e)) << "nor an extent";
    m.setName("Cross");
    EXPECT_EQ(m.MarkerType(), 3);
    m.setName("Nothing");
    EXPECT_EQ(m.MarkerType(), 3);
}

TEST(KtDbMarker, ZeroSizesAreRefused)
{
    KtDbMarker m = Marker(0, 0, 4, 4);
    // A size is taken or refused as a whole: the height of 3 is valid, but the zero width keeps it
    // out too.
    m.setSize(KtGeSize2d(0, 3));
    EXPECT_EQ(m.size().height, 4.0);
    // A width of 5e-7 is not exactly zero, so this pins a tolerance rather than a comparison with
    // 0.
    m.setSize(KtGeSize2d(5e-7, 3));
    EXPECT_EQ(m.size().width, 4.0);
    m.setWidthFactor(0);
    EXPECT_EQ(m.size().height, 4.0);
    KtGeMarker r;
    m.GetMKR(r);
    // The z factor counts as well, although a marker's size shows only width and height. The 1 set
    // by Marker stays.
    r.SetScaleFactors(1, 1, 0);
    m.SetMKR(r);
    EXPECT_EQ(m.Placement().ScaleFactors().sz, 1.0);
    KtGeMatrix3d flat;
    flat.setToScaling(0.0, AcGePoint3d::kOrigin);
    EXPECT_EQ(m.TransformBy(flat), 0);
    EXPECT_EQ(m.size().width, 4.0);
}

TEST(KtDbMarker, WidthFactorAndAspect)
{
    MarkerHost host;
    KtDbMarker m = Marker(0, 0, 4, 4);
    m.setWidthFactor(0.5);
    EXPECT_EQ(m.size().width, 4.0);
    // The factor is height over width and the width is the fixed side: 4 * 0.5 = 2.
    EXPECT_EQ(m.size().height, 2.0);
    EXPECT_EQ(m.widthFactor(), 0.5);
    KtRecordingInquiry d;
    m.Inquire(&d);
    ASSERT_GE(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0][0], 8948);
    EXPECT_EQ(d.rows[1][0], 8913);
    EXPECT_EQ(d.rows[2][0], 8856);
    // This row shows the inverse of widthFactor(), width over height: 4 / 2 = 2.
    EXPECT_EQ(d.rows[3], (std::vector<double>{8868, 2}));
    EXPECT_EQ(d.propertySelection, 219u);
}

TEST(KtDbMarker, TheExtentIsTheRowsBoxScaledAndTurned)
{
    MarkerHost host;
    KtDbMarker m = Marker(10, 0, 4, 2);
    KtGeExtent e;
    ASSERT_TRUE(m.GetExtent(e));
    // The box from -0.5 to 0.5 scaled by 4 and 2 spans -2 to 2 and -1 to 1. Moved to (10, 0) it
    // gives x 8 to 12 and y -1 to 1.
    EXPECT_EQ(e.Min(), KtGePoint3d(8, -1, 0));
    EXPECT_EQ(e.Max(), KtGePoint3d(12, 1, 0));
    m.setRotation(KtGeAngle(KtGeAngle::kPi / 2));
    ASSERT_TRUE(m.GetExtent(e));
    // A quarter turn about (10, 0) swaps width and height.
    EXPECT_NEAR(e.Min().x, 9, 1e-12);
    EXPECT_NEAR(e.Max().x, 11, 1e-12);
    EXPECT_NEAR(e.Min().y, -2, 1e-12);
    EXPECT_NEAR(e.Max().y, 2, 1e-12);
}

TEST(KtDbMarker, MarkersTooSmallOrTooLargeOnScreenAreSkipped)
{
    MarkerHost host;
    KtFakeView view; // one pixel is 0.01
    KtRecordingDC dc;
    dc.view = &view;
    // The larger side decides at both ends. 1.7 by 1.7 is skipped while 1.8 by 1 is drawn in spite
    // of its smaller area, so the lower bound lies between 1.7 and 1.8 pixels. The upper one lies
    // between 8000 and 8301.
    struct Case {
        double wPixels, hPixels;
        bool drawn;
    } cases[] = {{1, 1, false}, {1, 3, true}, {1.7, 1.7, false}, {1.8, 1, true}, {8301, 1, false}, {8000, 10, true}};
    for (const Case& c : cases) {
        KtDbMarker m = Marker(0, 0, c.wPixels * 0.01, c.hPixels * 0.01);
        // Render returns KT_STATUS_OK for a skipped marker too, so the log must tell the cases
        // apart and has to start empty for each.
        dc.log.clear();
        EXPECT_EQ(m.Render(&dc, 0), KT_STATUS_OK);
        EXPECT_EQ(dc.Count("SetPen") > 0, c.drawn) << c.wPixels << " x " << c.hPixels;
    }
}

TEST(KtDbMarker, StretchesAndFlattening)
{
    KtDbMarker m = Marker(1, 1, 2, 2);
    KtStretch st;
    st.displacement = AcGeVector3d(1, 2, 0);
    KtSet set;
    EXPECT_EQ(m.Stretch2D(st, set), 1);
    EXPECT_EQ(m.position(), KtGePoint3d(2, 3, 0));
    st.mode = KtStretch::kModeCopy;
    EXPECT_EQ(m.Stretch2D(st, set), 1);
    ASSERT_EQ(set.GetEntityCount(), 1);
    // The copy starts from where the move left the marker: (2, 3) + (1, 2) = (3, 5). It is deleted
    // by hand, and the array is then cleared so that the set keeps no dangling pointer.
    EXPECT_EQ(static_cast<KtDbMarker*>(set.Entities()[0])->position(), KtGePoint3d(3, 5, 0));
    delete set.Entities()[0];
    set.ClearArray();

    m.setPosition(KtGePoint3d(2, 3, 7));
    EXPECT_TRUE(m.Is3D());
    std::unique_ptr<KtSet> flat(m.Flatten(AcGePlane::kXYPlane));
    ASSERT_TRUE(flat);
    auto* f = static_cast<KtDbMarker*>(flat->Entities()[0]);
    EXPECT_EQ(f->position(), KtGePoint3d(2, 3, 0));
    EXPECT_FALSE(f->Is3D());
    delete f;
}

class KtMarkerRecords : public ::testing::Test {
protected:
    // The context is flushed before the bytes are taken, so that nothing it still buffers is
    // missing from the result.
    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }
    // The version must be set before the entity is read, because the pen-width rule depends on it.
    // Ownership leaves e only after the cast has succeeded; a record of another type is freed here
    // and gives null.
    std::unique_ptr<KtDbMarker> Read(const Bytes& bytes, std::uint16_t version)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u);
        auto* m = dynamic_cast<KtDbMarker*>(e.get());
        if (!m)
            return nullptr;
        e.release();
        return std::unique_ptr<KtDbMarker>(m);
    }
    KtFakeDrawing dwg;
    KtFakeDrawing reader;
};

TEST_F(KtMarkerRecords, TheBodyIsPlacementAndTypeAndOldFilesDropThePenWidth)
{
    KtDbMarker m = Marker(1.5, -2, 2, 3, 3);
    m.SetUID(9);
    KtDbGroup g; // the common record of an entity of the same UID
    g.SetUID(9);
    const Bytes group = Write(g);
    // Drops the 8 bytes of type and length in front and the 9 bytes that belong to the group
    // itself, leaving the common part.
    Bytes body(group.begin() + 8, group.end() - 9);
    // Position x and y, three scale factors and the rotation. A plan record holds no z.
    for (double v : {1.5, -2.0, 2.0, 3.0, 1.0, 0.0}) {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        body.insert(body.end(), raw, raw + 8);
    }
    for (std::uint8_t b : {3, 0, 0, 0})
        body.push_back(b);
    Bytes expected;
    for (std::uint32_t v : {8u, std::uint32_t(body.size())})
        for (int i = 0; i < 4; ++i)
            expected.push_back(std::uint8_t(v >> (8 * i)));
    expected.insert(expected.end(), body.begin(), body.end());

    EXPECT_EQ(Write(m), expected);

    auto* placed = new KtDbMarker(m);
    placed->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    placed->SetPenWidth(5);
    ASSERT_EQ(placed->PenWidth(), 5);
    const Bytes written = Write(*placed);
    auto back = Read(written, 415);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MarkerType(), 3);
    EXPECT_EQ(back->size().height, 3.0);
    // A start value no pen would give, so a GetActuals that wrote nothing would fail the check
    // below.
    std::int32_t width = -5;
    reader.GetActuals(back->Pen(), nullptr, &width, nullptr);
    EXPECT_EQ(width, 5) << "a current file keeps the pen width";
    auto old = Read(written, 412);
    ASSERT_TRUE(old);
    width = -5;
    reader.GetActuals(old->Pen(), nullptr, &width, nullptr);
    EXPECT_EQ(width, 0) << "a file of version 412 has hairline markers";

    // A file's degenerate placement (width 0) is invalid geometry, except
    // for type 23.
    Bytes flat = expected;
    // Counted from the end: 4 bytes of type, then four doubles (sx, sy, sz, rotation), so sx
    // begins 36 bytes before the end. Eight zero bytes are the double 0.0.
    const std::size_t sx = expected.size() - 4 - 4 * 8;
    std::memset(&flat[sx], 0, 8);
    auto degenerate = Read(flat, 415);
    ASSERT_TRUE(degenerate);
    EXPECT_FALSE(degenerate->IsGeometryValid());
    // The low byte of the type, which turns 3 into 23 while the width stays 0.
    flat[flat.size() - 4] = 23;
    auto always = Read(flat, 415);
    ASSERT_TRUE(always);
    EXPECT_TRUE(always->IsGeometryValid());
}

} // namespace
