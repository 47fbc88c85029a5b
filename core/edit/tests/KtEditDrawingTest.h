#pragma once
// A drawing on a plan view for the pick and snap tests: the drawing with its
// tables, reached by the command host, the snap finders installed, and the
// view showing world 0..100 x 0..100 on 100 x 100 pixels, y up, with a pick
// radius of 7 pixels.
#include <gtest/gtest.h>

#include <memory>

#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestRecords.h"

class KtEditDrawingHost : public KtCmdTestHost {
public:
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtDwg* dwg = nullptr;
};

class KtEditDrawingTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        host.dwg = dwg.get();
        host.activeView = view.get();
        m_hostBefore = KtSetCmdHost(&host);
        m_findersBefore = KtSetSnapFinders(&Finders());
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 7);
    }
    void TearDown() override
    {
        KtSetSnapFinders(m_findersBefore);
        KtSetCmdHost(m_hostBefore);
        KtCmdDrawingTest::TearDown();
    }
    // The finders the test's snaps and picks ask; the product's by default.
    virtual KtSnapFinders& Finders() { return KtTheEditSnapFinders(); }

    template <class E>
    E* Add(E* e)
    {
        e->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }
    KtDbLine* Line(double x0, double y0, double x1, double y1)
    {
        return Add(new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)));
    }

    KtEditDrawingHost host;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtSnapFinders* m_findersBefore = nullptr;
};
