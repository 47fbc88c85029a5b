#pragma once
// The views the hit tests click in: a plan view of 128 x 128 pixels over the
// world square 0..16 (one pixel 0.125 world units, so the default pick
// radius of 7 pixels is an aperture of 0.875), and 3-D views on a 640 x 480
// window. The settings are the defaults before and after each test.
#include <gtest/gtest.h>

#include <memory>

#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

class KtHitViewTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtGeBox2d box(0, 0, 16, 16);
        ASSERT_EQ(plan.SetView2d(CRect(0, 0, 128, 128), box, nullptr), 1);
        window.client = CRect(0, 0, 640, 480);
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // The plan's device point of world (x, y).
    CPoint At(double x, double y)
    {
        CPoint d;
        EXPECT_TRUE(plan.MapXYZ_WCtoDC(KtGePoint3d(x, y, 0), d, 0));
        return d;
    }
    static CPoint Device(const KtView& view, const KtGePoint3d& p)
    {
        CPoint d;
        EXPECT_TRUE(view.MapXYZ_WCtoDC(p, d, 0));
        return d;
    }
    // A 3-D view looking down on the ground from z = 100.
    std::unique_ptr<KtView> TopView()
    {
        auto view = std::make_unique<KtView>(nullptr, KtView::k3D, nullptr, nullptr, &window);
        view->SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
        return view;
    }
    // The same with a parallel projection showing the box -40..40 whole.
    std::unique_ptr<KtView> ParallelTopView()
    {
        auto view = TopView();
        view->SetParallel();
        KtGeExtent box;
        box.set(AcGePoint3d(-40, -40, -10), AcGePoint3d(40, 40, 30));
        view->SetView(box, 1);
        return view;
    }

    KtView plan{nullptr, 0, nullptr, nullptr, nullptr};
    FakeViewWindow window;
};
