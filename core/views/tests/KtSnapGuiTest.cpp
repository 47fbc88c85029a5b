// A person snaps points in a drawing window: with Endpoint, Midpoint,
// Centerpoint and Intersection chosen by their keys, the real pointer moved
// to within 3 pixels of a line's end, a line's middle, the circle's outline
// and the crossing of two lines shows the snap marker there, and a click
// gives the command the entity's exact point; with only Grid chosen a click
// lands on the nearest point of the 10 x 5 grid snap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtSnapEngine.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPen.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kProgram = "Snap Points";
constexpr int kButtonLeft = 1;
// The world points of the plan (drawing units): two lines crossing away from
// their middles, a circle and an arc.
const KtGePoint3d kLineA0(0, 0, 0), kLineA1(12, 8, 0);
const KtGePoint3d kLineB0(0, 8, 0), kLineB1(6, 0, 0);
const KtGePoint3d kCrossing(4, 8.0 / 3.0, 0); // y = 2x/3 meets y = 8 - 4x/3
const KtGePoint3d kCircleCentre(20, 4, 0);
constexpr double kCircleRadius = 3;
const KtGePoint3d kArcCentre(4, 12, 0);
constexpr double kArcRadius = 2.5;
// The grid snap spacing.
const KtGePoint2d kGridSnap(10, 5);
// Snap mode bits: Grid, Endpoint, Midpoint, Intersection, Centerpoint.
// The snap kind of an intersection (its mode's bit number).
constexpr int kKindIntersection = 5;
constexpr uint32_t kModeG = 1u << 0, kModeE = 1u << 1, kModeM = 1u << 3, kModeI = 1u << 5, kModeC = 1u << 7;

// A drawing command that hover-snaps every move and keeps every clicked
// point, snapped with object snap and lock.
class SnapRecorder : public KtCmd {
public:
    SnapRecorder()
    {
        m_commandFlags = kCmdFlagDrawing;
        m_eventMask |= kCmdEvtMove | kCmdEvtLBUp;
    }
    void Start() override
    {
        SetCursor(5, 0); // the snap cursor: hovering snaps
        KtCmd::Start();
    }
    void Move(KtEvent* e) override { SnapXYZ(e, 0x8200000, 0); }
    void LBUp(KtEvent* e) override
    {
        if (SnapXYZ(e, 0x20002, 0) == 1)
            clicks.push_back(e->WorldPoint());
    }
    std::vector<KtGePoint3d> clicks;
};

class KtSnapGuiTest : public KtDrawingPaneFixture {
protected:
    void SetUp() override
    {
        KtDrawingPaneFixture::SetUp();
        // The engine and the entities' snap finders, as every drawing
        // program's start-up installs them.
        m_engineBefore = KtSetSnapEngine(&m_engine);
        m_findersBefore = KtSetSnapFinders(&KtTheEditSnapFinders());
        KtIni::SetBool(kAutoSnap, true);
        KtIni::SetBool(kMultiSnap, true);
        KtIni::SetBool(kDisplayGrid, true);
        ASSERT_NO_FATAL_FAILURE(ShowPane(kProgram, [](KtDoc&) {}));
        recorder = new SnapRecorder;
        ASSERT_TRUE(front->Stack().Create(901, 0, recorder, 0, 0, 0));
        ASSERT_EQ(KtViewsActiveCommand(), recorder);
        // The new drawing's view shows about 18 x 12 units: four notches
        // of the wheel towards the user about the middle show the whole plan.
        const wxSize size = pane->GetClientSize();
        const wxPoint middle = InTop(size.x / 2, size.y / 2);
        const double width = Width();
        ASSERT_TRUE(input.Wheel(top, middle.x, middle.y, -4)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Width() > width * 2; })) << Width();
        ASSERT_NO_FATAL_FAILURE(DrawPlan(*KtViews().activeView->GetDocument()));
        // The plan came after the window's last picture: Redraw All shows it.
        ASSERT_NO_FATAL_FAILURE(RedrawAllByMenu());
        ASSERT_TRUE(Settle()) << input.Error();
    }
    void TearDown() override
    {
        KtDrawingPaneFixture::TearDown();
        KtSetSnapFinders(m_findersBefore);
        KtSetSnapEngine(m_engineBefore);
    }
    void DrawPlan(KtDoc& doc)
    {
        KtDwg* dwg = doc.GetDwg();
        ASSERT_NE(dwg, nullptr);
        // Everything the test aims at lies inside the view.
        const KtGeBox2d box = pane->GetKtView()->Box2d();
        for (const KtGePoint3d& p : {KtGePoint3d(-1, -1, 0), KtGePoint3d(24, 15, 0)})
            ASSERT_TRUE(box.Min().x < p.x && p.x < box.Max().x && box.Min().y < p.y && p.y < box.Max().y)
                << box.Min().x << "," << box.Min().y << " " << box.Max().x << "," << box.Max().y;
        KtDbList* list = dwg->GetListMain();
        list->Add(new KtDbLine(kLineA0, kLineA1));
        list->Add(new KtDbLine(kLineB0, kLineB1));
        list->Add(new KtDbCircle(kCircleCentre, kCircleRadius));
        list->Add(new KtDbArc(kArcCentre, kArcRadius, KtGeAngle(0), KtGeAngle(KtGeAngle::kPi)));
        KtVar& v = dwg->Variables();
        v.GridSnap = kGridSnap;
        // Major grid lines every 10 units, one minor line between them.
        v.GridType = 0;
        v.GridLines = KtGePoint2d(10, 10);
        v.GridDots = KtGePoint2d(5, 5);
    }
    double Width() const
    {
        const KtGeBox2d box = pane->GetKtView()->Box2d();
        return box.Max().x - box.Min().x;
    }
    bool Settle()
    {
        if (!input.Sync(top))
            return false;
        PfWxPump(5);
        return input.Sync(top);
    }
    // The client pixel where the view shows world point p.
    wxPoint Client(const KtGePoint3d& p) const
    {
        CPoint d;
        pane->GetKtView()->MapXYZ_WCtoDC(p, d, 0);
        return wxPoint(d.x, d.y);
    }
    // Chooses the snap modes of word by pressing their keys in the pane, as
    // the user does: a key toggles its mode.
    void ChooseModes(uint32_t word)
    {
        const struct {
            uint32_t bit;
            const char* key;
        } keys[] = {{kModeG, "g"}, {kModeE, "e"}, {kModeM, "m"}, {kModeI, "i"}, {kModeC, "c"}};
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        // The keys go to the pane the user clicked into, away from the plan.
        if (wxWindow::FindFocus() != pane) {
            const wxPoint rest = InTop(Client(KtGePoint3d(22, 13, 0)).x, Client(KtGePoint3d(22, 13, 0)).y);
            ASSERT_TRUE(input.Click(top, rest.x, rest.y, kButtonLeft)) << input.Error();
            ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == pane; }, 5000));
        }
        // Modes other than these five: S turns every mode off first.
        if (recorder->GetSnapFlags() & ~(kModeG | kModeE | kModeM | kModeI | kModeC)) {
            ASSERT_TRUE(input.Key("s")) << input.Error();
            ASSERT_TRUE(input.WaitFor([&] { return recorder->GetSnapFlags() == 0; }, 5000))
                << std::hex << recorder->GetSnapFlags();
        }
        for (const auto& k : keys)
            if ((recorder->GetSnapFlags() & k.bit) != (word & k.bit)) {
                ASSERT_TRUE(input.Key(k.key)) << input.Error();
                ASSERT_TRUE(Settle()) << input.Error();
                ASSERT_TRUE(input.WaitFor([&] { return (recorder->GetSnapFlags() & k.bit) == (word & k.bit); }, 5000))
                    << k.key << ": " << std::hex << recorder->GetSnapFlags();
            }
        ASSERT_EQ(recorder->GetSnapFlags(), word);
    }
    // The pixels of the pane that differ between two pictures in the square
    // of half size half about the client point c.
    int Changed(const PfImage& a, const PfImage& b, wxPoint c, int half) const
    {
        const wxPoint at = InTop(c.x, c.y);
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += !(a.Pixel(x, y) == b.Pixel(x, y));
        return n;
    }
    void Keep(const std::string& name)
    {
        ASSERT_TRUE(input.KeepScreenshot(top, name)) << input.Error();
        if (const char* folder = std::getenv("VERDIGO_TEST_OUTPUT")) {
            EXPECT_TRUE(input.Screenshot(top, std::string(folder) + "/" + name)) << input.Error();
        }
    }
    // The darkest grey of the pixels within 1 of the client pixel of world
    // point p (a line may fall on either side of its rounded pixel).
    int Darkest(const PfImage& picture, const KtGePoint3d& p) const
    {
        const wxPoint c = Client(p);
        const wxPoint at = InTop(c.x, c.y);
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const PfRgba q = picture.Pixel(at.x + dx, at.y + dy);
                darkest = std::min(darkest, (int(q.r) + int(q.g) + int(q.b)) / 3);
            }
        return darkest;
    }
    // The grid behind the plan: major lines every 10 units, minor lines
    // between them, both drawn between the sheet's and the workspace's
    // colours, the majors nearer the workspace. Points are read where no
    // entity, marker or axis arrow lies.
    void ExpectGridLines(const PfImage& picture)
    {
        const struct {
            KtGePoint3d major, minor, sheet;
        } places[] = {
            // Vertical lines, read 0.6 below the x axis.
            {{10, -0.6, 0}, {15, -0.6, 0}, {12.5, -0.6, 0}},
            {{20, -0.6, 0}, {5, -0.6, 0}, {7.5, -0.6, 0}},
            // Horizontal lines, read 0.6 left of the y axis.
            {{-0.6, 10, 0}, {-0.6, 5, 0}, {-0.6, 7.5, 0}},
        };
        for (const auto& p : places) {
            SCOPED_TRACE(testing::Message() << "major " << p.major.x << "," << p.major.y);
            const int major = Darkest(picture, p.major), minor = Darkest(picture, p.minor);
            const int sheet = Darkest(picture, p.sheet);
            EXPECT_LT(minor, sheet) << "a minor line shows";
            EXPECT_LT(major, minor) << "a major line shows, darker than a minor one";
            EXPECT_GT(major, 64) << "grid lines are greys, not the plan's black ink";
        }
    }
    // Moves the pointer to offset from target's pixel, waits for the hover
    // snap to find want of kind, keeps a picture, clicks there and checks
    // the point the command received.
    void SnapAndClick(const KtGePoint3d& target, wxPoint offset, int kind, const KtGePoint3d& want,
        const std::string& picture)
    {
        SCOPED_TRACE(picture);
        const wxPoint pixel = Client(target) + offset;
        const wxPoint exact = Client(want);
        const wxPoint at = InTop(pixel.x, pixel.y);
        ASSERT_TRUE(Settle()) << input.Error();
        const PfImage before = input.Capture(top);
        ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            const KtSnap& snap = recorder->GetLastSnap();
            return (snap.flags & kSnapWorld) && snap.kind == kind && snap.snapped.distanceTo(want) < 1e-9;
        }, 5000)) << "hover: kind " << recorder->GetLastSnap().kind << " at " << recorder->GetLastSnap().snapped.x
                  << ", " << recorder->GetLastSnap().snapped.y;
        ASSERT_TRUE(Settle()) << input.Error();
        // The marker shows on the snapped point.
        const PfImage hovering = input.Capture(top);
        EXPECT_GT(Changed(before, hovering, exact, 6), 8);
        Keep(picture);
        const size_t clicks = recorder->clicks.size();
        ASSERT_TRUE(input.Click(top, at.x, at.y, kButtonLeft)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return recorder->clicks.size() > clicks; }, 5000));
        const KtGePoint3d got = recorder->clicks.back();
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        EXPECT_NEAR(got.z, want.z, 1e-9);
    }

    SnapRecorder* recorder = nullptr;

private:
    KtSnapFindEngine m_engine;
    KtSnapEngine* m_engineBefore = nullptr;
    KtSnapFinders* m_findersBefore = nullptr;
};

TEST_F(KtSnapGuiTest, EntityPointsAndTheGridSnapUnderTheRealPointer)
{
    ASSERT_NO_FATAL_FAILURE(ChooseModes(kModeE | kModeM | kModeC | kModeI));
    const KtGePoint3d midA((kLineA0.x + kLineA1.x) / 2, (kLineA0.y + kLineA1.y) / 2, 0);
    const KtGePoint3d onCircle(kCircleCentre.x + kCircleRadius, kCircleCentre.y, 0);
    // 3 pixels beside each point.
    ASSERT_NO_FATAL_FAILURE(SnapAndClick(kLineA1, wxPoint(3, 0), KtSnap::kEndpoint, kLineA1, "snap-endpoint.png"));
    ASSERT_NO_FATAL_FAILURE(SnapAndClick(midA, wxPoint(0, 3), KtSnap::kMidpoint, midA, "snap-midpoint.png"));
    ASSERT_NO_FATAL_FAILURE(
        SnapAndClick(onCircle, wxPoint(3, 0), KtSnap::kCenter, kCircleCentre, "snap-centerpoint.png"));
    ASSERT_NO_FATAL_FAILURE(
        SnapAndClick(kCrossing, wxPoint(0, 3), kKindIntersection, kCrossing, "snap-intersection.png"));

    // Grid alone: a click at (13, 12.4) lands on (10, 10) of the 10 x 5 snap.
    ASSERT_NO_FATAL_FAILURE(ChooseModes(kModeG));
    ASSERT_NO_FATAL_FAILURE(
        SnapAndClick(KtGePoint3d(13, 12.4, 0), wxPoint(0, 0), KtSnap::kGrid, KtGePoint3d(10, 10, 0), "snap-grid.png"));
    ASSERT_TRUE(Settle()) << input.Error();
    ExpectGridLines(input.Capture(top));
}

} // namespace
