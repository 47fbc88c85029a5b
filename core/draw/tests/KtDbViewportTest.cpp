// The paper-space viewport: its fits by height and by width, the typed paper
// and world lengths, its record (members at the end of the record in their
// order, damaged values), edges hit and the inside not, transforms that keep
// it axis-parallel, and the model drawn through it: moved and scaled into
// the rectangle, with the drawing's hatch scale and the view's culling box
// put back, never nested.
#include "core/draw/KtDbViewport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/KtCtl_Viewport.h"
#include "core/draw/KtViewportFace.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtHit.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblScene.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An entity of the model that notes how it was drawn.
class ModelProbe : public KtDbEntity {
public:
    struct Seen {
        KtGeMatrix3d transform;
        unsigned flags = 0;
        double hatchScale = 0;
        KtGeBox2d cull;
    };
    explicit ModelProbe(KtDwg& dwg) : m_dwg(dwg) {}
    KtStatus Render(KtDC* dc, unsigned flags) override
    {
        Seen s;
        s.transform = dc->getTransformation();
        s.flags = flags;
        s.hatchScale = m_dwg.HatchScale();
        if (dc->GetView())
            s.cull = dc->GetView()->GetClipBox2WC();
        seen.push_back(s);
        return KT_STATUS_OK;
    }
    bool GetExtent(KtGeExtent& extent) override
    {
        extent.SetToEmpty();
        extent += KtGePoint3d(0, 0, 0);
        extent += KtGePoint3d(1, 1, 0);
        return true;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return nullptr; }
    std::vector<Seen> seen;

private:
    KtDwg& m_dwg;
};

void ExpectBox(const KtGeBox2d& box, double x0, double y0, double x1, double y1, const char* what)
{
    EXPECT_NEAR(box.Min().x, x0, 1e-9) << what;
    EXPECT_NEAR(box.Min().y, y0, 1e-9) << what;
    EXPECT_NEAR(box.Max().x, x1, 1e-9) << what;
    EXPECT_NEAR(box.Max().y, y1, 1e-9) << what;
}

class KtDbViewportTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtTblDrawing::SetActive(dwg.get());
        dwg->SetDrawingScale(1.0 / 48);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtDrawTest::TearDown();
    }
    KtTbl_SCENE& Scenes() { return *dynamic_cast<KtTbl_SCENE*>(dwg->GetScenePtr()); }
    int AddScene(const char* name, const KtGeBox2d& box)
    {
        return Scenes().AddScene(name, std::make_unique<KtScene>(0, &box, nullptr));
    }
    // A fitted viewport placed in the drawing; the drawing owns it.
    KtDbViewport* Place(const KtGeBox2d& box, int scene)
    {
        auto* v = new KtDbViewport(*dwg, box, scene);
        EXPECT_NE(v->GetDwg(), nullptr);
        return v;
    }
    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(nullptr, &file);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }
    std::unique_ptr<KtDbViewport> Read(const Bytes& bytes, std::uint32_t loadFlags = 0,
                                       const KtGeMatrix3d* transform = nullptr)
    {
        PfMemFile file(bytes);
        KtLoad load(nullptr, &file, loadFlags, transform);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        auto* v = dynamic_cast<KtDbViewport*>(e.get());
        if (!v)
            return nullptr;
        e.release();
        return std::unique_ptr<KtDbViewport>(v);
    }
    // Draws v into a bitmap of the plan view (0, 0)-(100, 100).
    void Draw(KtDbViewport& v, unsigned flags = 0)
    {
        UsePixelView();
        KtDC dc;
        ASSERT_EQ(dc.BitmapStart(view.get(), 0xFFFFFF), 1);
        v.Render(&dc, flags);
        dc.BitmapEnd();
    }
};

// ---- Fits and scales ----

struct FitCase {
    const char* name;
    KtGeBox2d rectangle;
    KtGeBox2d scene;
    double scale;
    int byWidth;
};

TEST_F(KtDbViewportTest, FitsTheSceneByHeightOrByWidth)
{
    const FitCase cases[] = {
        // A 3:1 rectangle over a 1:1 scene: the height governs, 10 / 20.
        {"wide", KtGeBox2d(0, 0, 30, 10), KtGeBox2d(0, 0, 20, 20), 0.5, 0},
        // A 1:3 rectangle: the width governs, 10 / 20.
        {"tall", KtGeBox2d(0, 0, 10, 30), KtGeBox2d(0, 0, 20, 20), 0.5, 1},
        // The same proportions: by height (W = H w / h).
        {"same", KtGeBox2d(0, 0, 40, 20), KtGeBox2d(5, 5, 9, 7), 10.0, 0},
        // A scene without area fits as 1.
        {"flat scene", KtGeBox2d(0, 0, 40, 20), KtGeBox2d(0, 0, 10, 0), 1.0, 0},
    };
    for (const FitCase& c : cases) {
        KtDbViewport* v = Place(c.rectangle, -1);
        int byWidth = -1;
        EXPECT_NEAR(v->FitScale(c.scene, &byWidth), c.scale, 1e-12) << c.name;
        EXPECT_EQ(byWidth, c.byWidth) << c.name;
    }
}

TEST_F(KtDbViewportTest, SceneBoxesWithoutAreaCountAsNoScene)
{
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 720, 360));
    const int line = AddScene("Line", KtGeBox2d(0, 0, 720, 0));
    KtDbViewport* v = Place(KtGeBox2d(0, 0, 120, 60), patio);
    EXPECT_EQ(v->SceneName(), "Patio");
    EXPECT_EQ(v->SceneRow(), patio);
    ExpectBox(v->SceneBox(), 0, 0, 720, 360, "patio");
    v->SetScene(line);
    EXPECT_EQ(v->SceneName(), "Line");
    ExpectBox(v->SceneBox(), 0, 0, 0, 0, "a scene of no height");
    v->SetScene(-1);
    EXPECT_EQ(v->SceneRow(), KtDbViewport::kNoScene);
    ExpectBox(v->SceneBox(), 0, 0, 0, 0, "none");
}

TEST_F(KtDbViewportTest, TypedWorldLengthMakesTheScaleFixed)
{
    // A 120 x 60 frame over the 720 x 360 patio: fitted at 1/6 of the
    // drawing's 1/48, shown as 1 = 288.
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 720, 360));
    KtDbViewport* v = Place(KtGeBox2d(0, 0, 120, 60), patio);
    EXPECT_FALSE(v->IsFixedScale());
    EXPECT_NEAR(v->EffectiveScale(), 1.0 / 288, 1e-15);
    v->SetWorldScale(240);
    EXPECT_TRUE(v->IsFixedScale());
    EXPECT_NEAR(v->StoredScale(), 1.0 / 240, 1e-15);
    v->SetWorldScale(96);
    EXPECT_NEAR(v->StoredScale(), 1.0 / 96, 1e-15);
    double paper = 0, world = 0;
    v->SplitScale(paper, world);
    EXPECT_NEAR(paper, 1, 1e-12);
    EXPECT_NEAR(world, 96, 1e-9);
    // The bar's fields show 1 and 96.
    std::unique_ptr<KtCtl> field(KtViewportControlObject(kCtl_ViewportWorldScale));
    auto* data = dynamic_cast<KtCtlData*>(field.get());
    ASSERT_NE(data, nullptr);
    double x = 0, y = 0, z = 0;
    v->ShowWorldScale(*data);
    data->GetNumber(&x, &y, &z);
    EXPECT_NEAR(x, 96, 1e-9);
    v->ShowPageScale(*data);
    data->GetNumber(&x, &y, &z);
    EXPECT_NEAR(x, 1, 1e-12);
    // A paper length of 2 against the world 96: 2/96.
    v->SetPageScale(2);
    EXPECT_NEAR(v->StoredScale(), 2.0 / 96, 1e-15);
}

TEST_F(KtDbViewportTest, ZeroNegativeAndNoNumberLengthsAreIgnored)
{
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 720, 360));
    KtDbViewport* v = Place(KtGeBox2d(0, 0, 120, 60), patio);
    for (double bad : {0.0, 1e-7, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        v->SetWorldScale(bad);
        v->SetPageScale(bad);
        EXPECT_FALSE(v->IsFixedScale()) << bad;
        EXPECT_NEAR(v->EffectiveScale(), 1.0 / 288, 1e-15) << bad;
    }
}

// ---- Hits and geometry ----

TEST_F(KtDbViewportTest, EdgesAreHitTheInsideIsNot)
{
    UsePixelView();
    KtDbViewport* v = Place(KtGeBox2d(20, 20, 80, 60), -1);
    struct {
        const char* what;
        int x, y;
        int hit;
    } cases[] = {{"left", 20, 40, 1}, {"top", 50, 60, 1}, {"right", 80, 30, 1},
                 {"bottom", 40, 20, 1}, {"inside", 50, 40, 0}, {"outside", 90, 90, 0}};
    for (const auto& c : cases) {
        KtHit hit(view.get(), CPoint(c.x, 100 - c.y), KtHit::kGripCommand, 0);
        EXPECT_EQ(v->isHit(hit), c.hit) << c.what;
    }
}

TEST_F(KtDbViewportTest, TransformsKeepTheRectangleAxisParallel)
{
    KtDbViewport* v = Place(KtGeBox2d(0, 0, 40, 20), -1);
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 7, 0));
    v->TransformBy(move);
    ExpectBox(v->Box(), 5, 7, 45, 27, "moved");
    // A quarter turn about the centre: the rotation is taken out, the
    // rectangle keeps its size and place.
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(std::acos(-1.0) / 2, AcGeVector3d::kZAxis, KtGePoint3d(25, 17, 0));
    v->TransformBy(turn);
    EXPECT_NEAR(v->Box().Max().x - v->Box().Min().x, 40, 1e-9);
    EXPECT_NEAR(v->Box().Max().y - v->Box().Min().y, 20, 1e-9);
    KtGeExtent e;
    ASSERT_TRUE(v->GetExtent(e));
    EXPECT_NEAR(e.Max().x - e.Min().x, 40, 1e-9);
}

// ---- The record ----

// The members' bytes as the layout puts them last in the record.
Bytes Tail(std::int32_t scaleType, double scale, std::int32_t fixed, std::int32_t transparent, std::int32_t reserved)
{
    Bytes b;
    auto put = [&b](const void* p, std::size_t n) {
        const auto* c = static_cast<const std::uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    };
    put(&scaleType, 4);
    put(&scale, 8);
    put(&fixed, 4);
    put(&transparent, 4);
    put(&reserved, 4);
    return b;
}

TEST_F(KtDbViewportTest, RecordEndsWithTheMembersAndReadsBack)
{
    dwg->SetDrawingScaleType(3);
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 720, 360));
    auto* v = new KtDbViewport(*dwg, KtGeBox2d(120, 96, 240, 126), patio, 1.0 / 96);
    v->SetTransparent(false);
    const Bytes bytes = Write(*v);
    const Bytes tail = Tail(3, 1.0 / 96, 1, 0, 0);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
    // The scene name sits before the scale type: "Patio" and its length.
    const std::string name = "Patio";
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) != bytes.end());
    std::unique_ptr<KtDbViewport> back = Read(bytes);
    ASSERT_TRUE(back);
    ExpectBox(back->Box(), 120, 96, 240, 126, "box");
    EXPECT_EQ(back->SceneName(), "Patio");
    EXPECT_EQ(back->ScaleType(), 3);
    EXPECT_DOUBLE_EQ(back->StoredScale(), 1.0 / 96);
    EXPECT_TRUE(back->IsFixedScale());
    EXPECT_FALSE(back->IsTransparent());
    EXPECT_EQ(Write(*back), bytes);
}

// The record of v with its members' bytes replaced.
Bytes WithTail(const Bytes& bytes, const Bytes& tail)
{
    Bytes b(bytes.begin(), bytes.end() - tail.size());
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST_F(KtDbViewportTest, DamagedRecordValues)
{
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 20, 20));
    auto* v = new KtDbViewport(*dwg, KtGeBox2d(0, 0, 10, 10), patio);
    const Bytes bytes = Write(*v);
    const Bytes tail = Tail(v->ScaleType(), v->StoredScale(), 0, 1, 0);
    ASSERT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
    // fixedScale 7 reads as fixed, and writes back as 1.
    std::unique_ptr<KtDbViewport> seven = Read(WithTail(bytes, Tail(0, 0.5, 7, 1, 0)));
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->IsFixedScale());
    const Bytes again = Write(*seven);
    EXPECT_TRUE(std::equal(again.end() - 12, again.end() - 8, Tail(0, 0.5, 1, 1, 0).end() - 12));
    // Scales of no number, zero and below zero read, and show no model; a
    // sound fixed scale does.
    {
        std::unique_ptr<KtDbViewport> sound = Read(WithTail(bytes, Tail(0, 1.0 / 96, 1, 1, 0)));
        ASSERT_TRUE(sound);
        auto* probe = new ModelProbe(*dwg);
        probe->AddToDwg(dwg->EntityHost(), nullptr, 0);
        Draw(*sound);
        EXPECT_EQ(probe->seen.size(), 1u);
    }
    for (double bad : {std::nan(""), 0.0, -1.0}) {
        std::unique_ptr<KtDbViewport> odd = Read(WithTail(bytes, Tail(0, bad, 1, 1, 0)));
        ASSERT_TRUE(odd) << bad;
        auto* probe = new ModelProbe(*dwg);
        probe->AddToDwg(dwg->EntityHost(), nullptr, 0);
        Draw(*odd);
        EXPECT_TRUE(probe->seen.empty()) << bad;
    }
    // A rectangle of no number is a damaged record.
    KtGeBox2d nan(std::nan(""), 0, 10, 10);
    auto* broken = new KtDbViewport(*dwg, KtGeBox2d(0, 0, 10, 10), -1);
    // Corner bytes: the box is the first of the members, 32 bytes before the
    // scene name's; write one with a no-number corner through the writer.
    PfMemFile file;
    KtSaveContext ctx(nullptr, &file);
    ctx.WriteBox2d(nan);
    ctx.Flush();
    const Bytes nanBox = file.GetData();
    Bytes good = Write(*broken);
    PfMemFile file2;
    KtSaveContext ctx2(nullptr, &file2);
    ctx2.WriteBox2d(broken->Box());
    ctx2.Flush();
    const Bytes goodBox = file2.GetData();
    auto at = std::search(good.begin(), good.end(), goodBox.begin(), goodBox.end());
    ASSERT_NE(at, good.end());
    std::copy(nanBox.begin(), nanBox.end(), at);
    EXPECT_THROW(Read(good), KtFileException);
}

TEST_F(KtDbViewportTest, InvertedRectangleIsNormalisedAndPastingMovesIt)
{
    auto* v = new KtDbViewport(*dwg, KtGeBox2d(50, 40, 10, 20), -1);
    ExpectBox(v->Box(), 10, 20, 50, 40, "placed inverted");
    KtGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(100, 0, 0));
    std::unique_ptr<KtDbViewport> pasted = Read(Write(*v), KtLoad::kLoadMerge, &move);
    ASSERT_TRUE(pasted);
    ExpectBox(pasted->Box(), 110, 20, 150, 40, "pasted");
}

// ---- The model through the viewport ----

TEST_F(KtDbViewportTest, ModelIsMovedAndScaledIntoTheRectangle)
{
    dwg->SetHatchScale(2.0);
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 200, 100));
    auto* probe = new ModelProbe(*dwg);
    probe->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // A 40 x 20 frame at (20, 20): fitted at 1/5.
    KtDbViewport* v = Place(KtGeBox2d(20, 20, 60, 40), patio);
    Draw(*v);
    ASSERT_EQ(probe->seen.size(), 1u);
    const ModelProbe::Seen& s = probe->seen[0];
    // The scene's corners land on the frame's.
    const KtGePoint3d a(s.transform * KtGePoint3d(0, 0, 0)), b(s.transform * KtGePoint3d(200, 100, 0));
    EXPECT_NEAR(a.x, 20, 1e-9);
    EXPECT_NEAR(a.y, 20, 1e-9);
    EXPECT_NEAR(b.x, 60, 1e-9);
    EXPECT_NEAR(b.y, 40, 1e-9);
    EXPECT_TRUE(s.flags & KtDbViewport::kRenderInViewport);
    EXPECT_FALSE(s.flags & 0x8);
    EXPECT_NEAR(s.hatchScale, 2.0 / 5, 1e-12);
    ExpectBox(s.cull, 20, 20, 60, 40, "culling box while drawn");
    // Put back afterwards.
    EXPECT_DOUBLE_EQ(dwg->HatchScale(), 2.0);
    ExpectBox(view->GetClipBox2WC(), 0, 0, 100, 100, "culling box after");
}

TEST_F(KtDbViewportTest, FixedScaleModelAndNoNesting)
{
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 200, 100));
    auto* probe = new ModelProbe(*dwg);
    probe->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // Fixed at 1/96 on a 1/48 drawing: the model at half size, about the
    // frame's centre (40, 30) where the scene's centre (100, 50) lands.
    auto* v = new KtDbViewport(*dwg, KtGeBox2d(20, 20, 60, 40), patio, 1.0 / 96);
    // A second viewport in the same list is met while the first draws its
    // model: it draws nothing, so the probe is drawn once per top viewport.
    new KtDbViewport(*dwg, KtGeBox2d(70, 70, 90, 90), patio);
    Draw(*v);
    ASSERT_EQ(probe->seen.size(), 1u);
    const KtGePoint3d c(probe->seen[0].transform * KtGePoint3d(100, 50, 0));
    const KtGePoint3d d(probe->seen[0].transform * KtGePoint3d(110, 50, 0));
    EXPECT_NEAR(c.x, 40, 1e-9);
    EXPECT_NEAR(c.y, 30, 1e-9);
    EXPECT_NEAR(d.x - c.x, 5, 1e-9);
    // Drawn inside a viewport itself: nothing.
    probe->seen.clear();
    Draw(*v, KtDbViewport::kRenderInViewport);
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(KtDbViewportTest, InstalledViewportIsWhatTheCommandMakes)
{
    KtViewportFace* before = KtGetViewportFace();
    KtViewportInstall();
    EXPECT_NE(KtFindCommandClass("KtCmd_DrawViewport"), nullptr);
    const int patio = AddScene("Patio", KtGeBox2d(0, 0, 720, 360));
    KtViewportFace* face = KtGetViewportFace();
    ASSERT_NE(face, nullptr);
    KtDbEntity* made = face->Create(*dwg, KtGeBox2d(0, 0, 120, 60), patio, 1.0 / 96, 0);
    auto* v = dynamic_cast<KtDbViewport*>(made);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDwg(), dwg->EntityHost());
    EXPECT_EQ(v->SceneName(), "Patio");
    EXPECT_TRUE(face->FixedScale(*v));
    face->SetWorldLength(*v, 240);
    EXPECT_NEAR(v->StoredScale(), 1.0 / 240, 1e-15);
    EXPECT_EQ(face->Scene(*v), patio);
    KtViewportUninstall();
    KtSetViewportFace(before);
}

} // namespace
