// A view's life: the initial box, copies, the scene stack stepping back and
// forth and resized, extents, the window calls, the user plane and the view
// record against its fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/render/tests/KtViewTestSupport.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Without a drawing the view starts from a 10 by 10 box, and with one from the drawing's sheet;
// either is enlarged by 3% of its own width and height on each side. The 100 by 50 sheet therefore
// grows by 3 in x and 1.5 in y, giving (-3, -1.5) to (103, 51.5).
TEST_F(ViewTest, PlanViewWithoutDrawingFirstAsksForTheEnlargedTenByTenBox)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(view.Box2d(), KtGeBox2d(-0.3, -0.3, 10.3, 10.3));
    EXPECT_EQ(view.MapState(), 0u);
    EXPECT_EQ(view.onePixel(), 1.0);
    EXPECT_EQ(view.Aspect(), 2.0);
    EXPECT_EQ(view.SceneCapacity(), 16);
    EXPECT_EQ(view.SceneTop(), KtView::kNoScene);
    // With a drawing: its sheet, enlarged.
    drawing.sheet = KtGeBox2d(0, 0, 100, 50);
    KtView sheet(&drawing, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(sheet.Box2d(), KtGeBox2d(-3, -1.5, 103, 51.5));
    // The palette flag follows the display; a view without scenes has none.
    app.palette = true;
    KtView palette(nullptr, KtView::kNoScenes, nullptr, nullptr, nullptr);
    EXPECT_TRUE(palette.Flags() & KtView::kPalette);
    EXPECT_EQ(palette.SceneCapacity(), 0);
    // With a capacity of 0 there is no slot to record into, so New leaves the count at 0 and Last
    // has nothing to step to.
    palette.New(1);
    EXPECT_EQ(palette.SceneCount(), 0);
    EXPECT_EQ(palette.Last(), 0);
}

// Plan-view scenes record their box; box i of scene i has its left edge at i.
void Record(KtView& view, int i)
{
    // The box is 10 by 5, the same 2 to 1 shape as the test window, so fitting it to the window
    // does not widen it and the left edge stays exactly i. The tests below identify a scene by
    // that edge, so a box of another shape would break them.
    KtGeBox2d box(i, 0, i + 10, 5);
    view.Set2d(&box, 0, true);
}

// Boxes 0 to 16 go into 16 slots. The last one pushes out box 0 and moves the rest down, so slot 0
// holds left edge 1 and slot 15 holds 16, with the top staying at 15.
TEST_F(ViewTest, SeventeenthSceneDropsTheOldest)
{
    KtView view(nullptr, 0, nullptr, nullptr, &window);
    for (int i = 0; i < 17; ++i)
        Record(view, i);
    EXPECT_EQ(view.SceneCount(), 16);
    EXPECT_EQ(view.SceneTop(), 15);
    EXPECT_EQ(view.Scene(0)->GetRect().Min().x, 1);
    EXPECT_EQ(view.Scene(15)->GetRect().Min().x, 16);
}

// Last and Next return 1 when they moved and 0 at either end of the stack. A refused step beeps
// and leaves the current scene as it was.
TEST_F(ViewTest, LastAndNextStepWithinTheStack)
{
    KtView view(nullptr, 0, nullptr, nullptr, &window);
    for (int i = 0; i < 3; ++i)
        Record(view, i);
    EXPECT_EQ(view.Last(), 1);
    EXPECT_EQ(view.Box2d().Min().x, 1);
    EXPECT_EQ(view.Last(), 1);
    EXPECT_EQ(view.Box2d().Min().x, 0);
    m_out.sounds.clear();
    EXPECT_EQ(view.Last(), 0); // at the first scene
    ASSERT_EQ(m_out.sounds.size(), 1u);
    EXPECT_EQ(m_out.sounds[0], "WarningBeep");
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.Box2d().Min().x, 2);
    EXPECT_EQ(view.Next(), 0);
    // The count includes the beep from the refused Last above, as the list is not cleared in
    // between.
    EXPECT_EQ(m_out.sounds.size(), 2u);
    EXPECT_EQ(view.SceneTop(), 2);
    // Stepping records nothing; the window was told the previous-view command.
    EXPECT_EQ(view.SceneCount(), 3);
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "scroll 323"), window.calls.end());
}

// A new scene goes in the slot after the current one without cutting off what follows. From edges
// 0, 1, 2, 3 with the top at 0, recording 40 gives 0, 40, 2, 3, so Next still reaches 2 and then
// 3.
TEST_F(ViewTest, NewAfterLastReplacesTheNextSceneAndKeepsTheLaterOnes)
{
    KtView view(nullptr, 0, nullptr, nullptr, &window);
    for (int i = 0; i < 4; ++i)
        Record(view, i);
    view.Last();
    view.Last();
    view.Last(); // at scene 0
    Record(view, 40);
    EXPECT_EQ(view.SceneTop(), 1);
    EXPECT_EQ(view.SceneCount(), 4);
    EXPECT_EQ(view.Scene(1)->GetRect().Min().x, 40);
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.Box2d().Min().x, 2);
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.Box2d().Min().x, 3);
}

TEST_F(ViewTest, ShrinkingTheStackKeepsTheScenesAroundTheCurrentOne)
{
    const struct {
        // The kept run starts four scenes before the current one, held within 0 to 8 so that eight
        // scenes remain. Top 10 keeps 6 to 13 and becomes index 4; top 15 would start at 11 but is
        // held at 8 and becomes 7; top 3 would start below 0 and stays 3.
        int top, firstKept, newTop;
    } rows[] = {{15, 8, 7}, {3, 0, 3}, {10, 6, 4}};
    for (const auto& r : rows) {
        KtView view(nullptr, 0, nullptr, nullptr, &window);
        for (int i = 0; i < 16; ++i)
            Record(view, i);
        // Stepping back moves only the top, so all 16 scenes are still there when the stack
        // shrinks.
        while (view.SceneTop() > r.top)
            view.Last();
        view.SetSceneStackSize(8, 16);
        EXPECT_EQ(view.SceneCapacity(), 8);
        EXPECT_EQ(view.SceneCount(), 8);
        EXPECT_EQ(view.SceneTop(), r.newTop) << r.top;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(view.Scene(i)->GetRect().Min().x, r.firstKept + i) << r.top;
    }
    // Growing keeps everything and makes room.
    KtView view(nullptr, 0, nullptr, nullptr, &window);
    for (int i = 0; i < 5; ++i)
        Record(view, i);
    view.SetSceneStackSize(32, 16);
    EXPECT_EQ(view.SceneCapacity(), 32);
    EXPECT_EQ(view.SceneCount(), 5);
    EXPECT_EQ(view.Scene(4)->GetRect().Min().x, 4);
    // 25 more scenes make 30, more than the old capacity of 16 but within the new 32, so none is
    // dropped and the top is 29.
    for (int i = 5; i < 30; ++i)
        Record(view, i);
    EXPECT_EQ(view.SceneTop(), 29);
}

// In 3D the redraw update after each SetView is what records the scene. Such a scene holds a view
// of its own rather than just a box.
TEST_F(ViewTest, ThreeDimensionalScenesRestoreTheCamera)
{
    window.client = CRect(0, 0, 640, 480);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    view.Update(KtView::kCmdRedraw, 0);
    view.SetView(KtGePoint3d(50, 50, 20), KtGePoint3d(1, 1, 0));
    view.Update(KtView::kCmdRedraw, 0);
    ASSERT_EQ(view.SceneCount(), 2);
    ASSERT_NE(view.Scene(0)->GetViewPtr(), nullptr);
    EXPECT_EQ(view.Scene(0)->GetViewPtr()->SceneCount(), 0); // its own stack is empty
    EXPECT_EQ(view.Last(), 1);
    EXPECT_EQ(view.EyePoint().z, 100);
    CPoint d;
    // The mapping is checked straight after Last, with no update in between: stepping must restore
    // the matrices as well as the eye point.
    ASSERT_TRUE(view.MapXYZ_WCtoDC(AcGePoint3d(0, 0, 0), d, 0));
    EXPECT_EQ(d, CPoint(320, 240));
    EXPECT_EQ(view.SceneCount(), 2);
    EXPECT_EQ(view.Next(), 1);
    EXPECT_EQ(view.EyePoint().x, 50);
}

// A copy takes the box, drawing, window and stack capacity but starts with no scenes. CopyCamera
// takes less than assignment: it leaves the flags and the drawing alone, while assignment brings
// over the 3D flag too.
TEST_F(ViewTest, CopiesShareTheCameraButNotTheScenes)
{
    KtView view(&drawing, 0, nullptr, nullptr, &window);
    Record(view, 1);
    Record(view, 2);
    KtView copy(view);
    EXPECT_EQ(copy.SceneCount(), 0);
    EXPECT_EQ(copy.SceneCapacity(), 16);
    EXPECT_EQ(copy.Box2d(), view.Box2d());
    EXPECT_EQ(copy.Drawing(), &drawing);
    EXPECT_EQ(copy.ViewWindow(), &window);
    KtView other(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    other.SetView(KtGePoint3d(1, 2, 3), KtGePoint3d(0, 0, 0));
    copy.CopyCamera(other);
    EXPECT_EQ(copy.EyePoint().x, 1);
    EXPECT_FALSE(copy.Is3D()); // flags stay
    EXPECT_EQ(copy.Drawing(), &drawing);
    copy = other;
    EXPECT_TRUE(copy.Is3D());
    EXPECT_EQ(copy.SceneCount(), 0);
}

TEST_F(ViewTest, ExtentsComeFromTheDrawingOrTheSheet)
{
    drawing.sheet = KtGeBox2d(0, 0, 30, 20);
    KtView plan(&drawing, 0, nullptr, nullptr, nullptr);
    KtGeExtent e;
    ASSERT_TRUE(plan.GetExtent(e, false));
    EXPECT_EQ(e.Max().x, 30); // no entities: the sheet
    drawing.extent.set(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 9));
    ASSERT_TRUE(plan.GetExtent(e, false));
    EXPECT_EQ(e.Max().x, 4);
    EXPECT_EQ(e.Max().z, 0); // a plan view's extent is flat
    KtView view(&drawing, KtView::k3D, nullptr, nullptr, nullptr);
    ASSERT_TRUE(view.GetExtent(e, false));
    EXPECT_EQ(e.Max().z, 9);
    // The sheet is asked for explicitly, so the entities' extent, whose upper y is 6, is ignored
    // and y comes out as 20.
    ASSERT_TRUE(view.GetSheetExtent(e));
    EXPECT_EQ(e.Max().y, 20);
    EXPECT_EQ(e.Max().z, 0);
}

TEST_F(ViewTest, WindowCalls)
{
    KtView view(nullptr, 0, nullptr, nullptr, &window);
    window.calls.clear();
    view.Split();
    view.Unsplit();
    view.InvalidateView(nullptr, true, true);
    const CRect part(1, 2, 3, 4);
    view.InvalidateView(&part, false, false);
    const std::vector<std::string> expected = {"split", "unsplit", "invalidate erase", "update", "invalidate rect"};
    EXPECT_EQ(window.calls, expected);
    double aspect = 0;
    EXPECT_EQ(view.GetAspect(aspect), 1);
    EXPECT_EQ(aspect, 2.0);
    // An empty client area has no aspect. GetAspect then returns 0 and leaves the caller's value
    // untouched, as it also does without a window.
    window.client = CRect(0, 0, 0, 0);
    EXPECT_EQ(view.GetAspect(aspect), 0);
    EXPECT_EQ(aspect, 2.0);
    KtView windowless(nullptr, 0, nullptr, nullptr, nullptr);
    aspect = 7;
    EXPECT_EQ(windowless.GetAspect(aspect), 0);
    EXPECT_EQ(aspect, 7);
    EXPECT_EQ(windowless.GetKtDC(), nullptr);
}

// The plane is stored in both cases; the window is only called when a band is showing. The order
// of the calls matters: the band is taken down first and then drawn again.
TEST_F(ViewTest, UserPlaneRedrawsTheRubberBandOnlyWhereOneShows)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    window.calls.clear();
    view.SetPlaneUC(AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, 1)));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(view.PlaneUC().pointOnPlane().z, 5);
    window.rubberBand = true;
    view.SetPlaneUC(AcGePlane(AcGePoint3d(0, 0, 7), AcGeVector3d(0, 0, 1)));
    const std::vector<std::string> expected = {"unrubberband", "rubberband"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(view.PlaneUC().pointOnPlane().z, 7);
}

// Returns the view's record as bytes, which lets the tests compare two views by everything that is
// written. Flush must come before GetData, or bytes still held by the save context could be
// absent.
Bytes Saved(const KtView& view)
{
    PfMemFile file;
    KtSaveContext save(nullptr, &file);
    view.Save_CAD3D(save);
    save.Flush();
    return file.GetData();
}

TEST_F(ViewTest, ViewRecordMatchesItsFixtureAndReadsBackMappingAlike)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    ASSERT_EQ(view.SetView2d(CRect(0, 0, 400, 200), box, nullptr), 1);
    const Bytes fixture = PfReadHexFixture("data/view-record-plan-400x200.hex");
    ASSERT_EQ(fixture.size(), 964u);
    // Comparing byte by byte pins the file format: a change to a field's order, width or value
    // fails here even if saving and loading still agree with each other.
    EXPECT_EQ(Saved(view), fixture);

    PfMemFile file(fixture);
    KtLoad load(nullptr, &file);
    KtView back(nullptr, 0, nullptr, nullptr, nullptr);
    back.Load_CAD3D(load);
    EXPECT_EQ(load.BytesLeft(), 0u);
    EXPECT_EQ(Saved(back), fixture);
    // The map state is not in the record: the 2D mapping is forced.
    for (int x = -3; x <= 13; x += 4) {
        CPoint a, b;
        // With 20 pixels a unit and x starting at -5, the point (1, 0.5) maps to device (120,
        // 190).
        view.MapXYZ_WCtoDC(KtGePoint2d(x, x * 0.5), a, 0);
        back.MapXYZ_WCtoDC(KtGePoint2d(x, x * 0.5), b, 0);
        EXPECT_EQ(a, b);
    }
}

TEST_F(ViewTest, ThreeDimensionalRecordReadsBackWithEqualMappings)
{
    window.client = CRect(0, 0, 640, 480);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(40, -30, 25), KtGePoint3d(2, 3, 0));
    view.SetRollAngle(0.1);
    // The matrices are brought up to date after the roll is set, so the record and the comparisons
    // below include it.
    view.UpdateMatrices();
    const Bytes bytes = Saved(view);
    ASSERT_EQ(bytes.size(), 964u);
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    KtView back(nullptr, KtView::k3D, nullptr, nullptr, &window);
    back.Load_CAD3D(load);
    // Nothing was recomputed: the matrices are the written ones, bit for bit.
    EXPECT_EQ(std::memcmp(back.ViewMatrixSet().entry, view.ViewMatrixSet().entry, sizeof(double) * 16), 0);
    // Both comparisons must stay ahead of the UpdateMatrices call below, which would otherwise
    // hide matrices that were not read back exactly.
    EXPECT_EQ(std::memcmp(back.ProjectionMatrixSet().entry, view.ProjectionMatrixSet().entry, sizeof(double) * 16), 0);
    back.UpdateMatrices(); // sets the 3D map state from the same fields
    for (int i = 0; i < 20; ++i) {
        const AcGePoint3d p(i * 3 - 30, 10 - i, i % 4);
        // Both start at the same value because a point that is not shown leaves its device point
        // untouched; the two then still compare equal.
        CPoint a(-1, -1), b(-1, -1);
        EXPECT_EQ(view.MapXYZ_WCtoDC(p, a, 0), back.MapXYZ_WCtoDC(p, b, 0));
        EXPECT_EQ(a, b);
    }
}

TEST_F(ViewTest, DamagedViewRecordsAreRefusedAndChangeNothing)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    const Bytes good = Saved(view);
    // The target keeps its initial box, unlike the saved view, so a load that failed after storing
    // some fields would show up in its saved bytes.
    KtView target(nullptr, 0, nullptr, nullptr, nullptr);
    const Bytes before = Saved(target);
    // Cut short anywhere.
    for (size_t n = 0; n < good.size(); n += 37) {
        // The cuts run from an empty file up to 962 of the 964 bytes, so the last one lacks only
        // two bytes of the final field.
        PfMemFile file(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
        KtLoad load(nullptr, &file);
        EXPECT_ANY_THROW(target.Load_CAD3D(load)) << n;
        EXPECT_EQ(Saved(target), before) << n;
    }
    // A NaN zoom, an infinite aspect, a view matrix with a zero on its
    // diagonal (singular).
    const size_t aspectOffset = 32 * 2 + 16 + 32 * 3 + 16 + 16 + 4 + 48; // after fields 1 to 13
    const size_t viewMatrixOffset = aspectOffset + 8 * 10 + 4 + 4 + 48;  // after fields 14 to 26
    // 956 is the last double of the 964 byte record, the zoom. The aspect works out at 260 and the
    // view matrix at 396; entries 0, 5, 10 and 15 of its 16 doubles are the diagonal.
    const size_t offsets[] = {956, aspectOffset, viewMatrixOffset, viewMatrixOffset + 5 * 8, viewMatrixOffset + 10 * 8,
                              viewMatrixOffset + 15 * 8};
    for (size_t i = 0; i < std::size(offsets); ++i) {
        // Each round damages a fresh copy in one place, so every refusal is down to that single
        // value.
        Bytes bad = good;
        double v = i == 0 ? NAN : (i == 1 ? INFINITY : 0.0);
        // These offsets are not multiples of 8, so the double is copied in as bytes rather than
        // stored through a pointer.
        std::memcpy(&bad[offsets[i]], &v, 8);
        PfMemFile file(bad);
        KtLoad load(nullptr, &file);
        EXPECT_THROW(target.Load_CAD3D(load), KtFileException) << offsets[i];
        EXPECT_EQ(Saved(target), before) << offsets[i];
    }
}

} // namespace
