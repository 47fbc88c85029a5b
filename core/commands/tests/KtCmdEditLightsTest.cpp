// The light command: what it puts on the edit bar, that it does not start
// without a bar or when the bar refuses its controls, and that it redraws
// the drawing's views as it starts and ends while automatic redraw is on.
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmd_EditLights.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

using LightBar = KtRecordingEditBar<>;

using KtCmdEditLightsTest = KtCmdTest;
using Calls = std::vector<std::string>;

// A view of the drawing that counts its redraws.
class CountingView : public KtDwgView {
public:
    bool Is3D() const override { return false; }
    AcGeVector3d LineOfSight() const override { return AcGeVector3d(0, 0, -1); }
    void SetPlaneUC(const AcGePoint3d&, const AcGeVector3d&) override {}
    // Only this call counts; a command that invalidated just the window or the ruler would leave
    // the count at 0.
    void InvalidateView() override { ++redraws; }
    void InvalidateWindow() override {}
    void InvalidateRuler() override {}
    void Rubberband(unsigned) override {}
    void Unrubberband(unsigned) override {}
    void ReacquireContext(bool) override {}
    int redraws = 0;
};

// Hands its one view to the visitor whatever drawing is passed, so redrawing the drawing's views
// once moves the count by exactly one.
class OneViewHost : public KtDwgHost {
public:
    void ForEachView(KtDwg&, const std::function<void(KtDwgView&)>& visit) override { visit(view); }
    CountingView view;
};

TEST_F(KtCmdEditLightsTest, TheFactoryMakesItByItsClassName)
{
    const KtCmdCreator create = KtFindCommandClass("KtCmd_EditLights");
    ASSERT_NE(create, nullptr);
    // The creator returns a bare pointer, which is owned here so that the command is freed when
    // the test ends.
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_EditLights*>(made.get()), nullptr);
}

TEST_F(KtCmdEditLightsTest, ItFillsTheBarWithTheLightControlsInOrder)
{
    LightBar bar;
    host.editBar = &bar;
    KtCmd_EditLights cmd;
    EXPECT_EQ(cmd.Init(0, 0), 1);
    EXPECT_EQ(cmd.GetCursorId(), 32);
    // The whole record is compared, so a missing, extra or reordered control fails the test, as
    // does a changed second number.
    EXPECT_EQ(bar.calls, (Calls{"begin 1728", "3340 0", "2345 0", "3344 128", "3342 0", "3341 0", "3345 0", "end"}));
    cmd.End(0, 0);
}

TEST_F(KtCmdEditLightsTest, ARefusedSetOrNoBarKeepsTheCommandFromStarting)
{
    {
        LightBar bar;
        // After a refusal at the beginning no control may be offered: the record stops at its
        // first entry.
        bar.open = false;
        host.editBar = &bar;
        KtCmd_EditLights cmd;
        EXPECT_EQ(cmd.Init(0, 0), 0);
        EXPECT_EQ(bar.calls, (Calls{"begin 1728"}));
        // The cursor is set before the bar is asked.
        EXPECT_EQ(cmd.GetCursorId(), 32);
    }
    {
        LightBar bar;
        // This bar takes the beginning and the controls and refuses only at the end, so Init has
        // to heed that last answer too.
        bar.ends = false;
        host.editBar = &bar;
        KtCmd_EditLights cmd;
        EXPECT_EQ(cmd.Init(0, 0), 0);
        EXPECT_EQ(bar.calls.back(), "end");
    }
    // The bar of the block above is gone by now, so the host's pointer to it is cleared before the
    // next Init can use it.
    host.editBar = nullptr;
    KtCmd_EditLights cmd;
    EXPECT_EQ(cmd.Init(0, 0), 0);
}

TEST_F(KtCmdEditLightsTest, ItRedrawsTheViewsAsItStartsAndEndsWhileAutomaticRedrawIsOn)
{
    OneViewHost views;
    // The earlier host is kept and put back as the last step, since views lives no longer than
    // this test.
    KtDwgHost* before = KtDwgSetHost(&views);
    KtDwg dwg;
    host.drawing = &dwg;
    for (const bool autoRedraw : {true, false}) {
        SCOPED_TRACE(autoRedraw ? "automatic redraw on" : "automatic redraw off");
        KtIni::SetBool(kAutoRedraw, autoRedraw);
        // Each pass counts from 0, so with automatic redraw on the count reads 1 after Init and 2
        // after End.
        views.view.redraws = 0;
        LightBar bar;
        host.editBar = &bar;
        KtCmd_EditLights cmd;
        EXPECT_EQ(cmd.Init(0, 0), 1);
        EXPECT_EQ(views.view.redraws, autoRedraw ? 1 : 0);
        cmd.End(0, 0);
        EXPECT_EQ(views.view.redraws, autoRedraw ? 2 : 0);
    }
    host.editBar = nullptr;
    host.drawing = nullptr;
    KtDwgSetHost(before);
}

} // namespace
