#pragma once
// A drawing on a plan view for the pick and snap tests: the drawing with its
// tables, reached by the command host, the snap finders installed, and the
// view showing world 0..100 x 0..100 on 100 x 100 pixels, y up, with a pick
// radius of 7 pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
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

    // The entities of the main list, in list order.
    std::vector<KtDbEntity*> InDrawing() const
    {
        std::vector<KtDbEntity*> out;
        if (KtDbList* list = dwg->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                out.push_back(e);
        return out;
    }
    // A click at world (x, y) with the keys held: the view shows it at pixel
    // (x, 100 - y).
    static KtEvent ClickAt(KtView* v, double x, double y, unsigned keys = 0)
    {
        KtEvent event(v, kEvtWorldPoint);
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)), keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // The left button's release there, as the command receives it.
    void Click(KtCmd& cmd, double x, double y, unsigned keys = 0)
    {
        KtEvent event = ClickAt(view.get(), x, y, keys);
        cmd.LBUp(&event);
    }

    KtEditDrawingHost host;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtSnapFinders* m_findersBefore = nullptr;
};
