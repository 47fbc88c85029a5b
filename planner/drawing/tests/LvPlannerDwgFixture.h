#pragma once
// A planner drawing for the tests: the drawing core's settings, tables and
// selection sets in place, a landscape application with the factory tool
// defaults, the measurement system chosen by the case, the drawing made and
// active.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvApp.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "planner/drawing/LvPlannerDwg.h"

class LvPlannerDwgFixture : public KtDwgTestSettings<KtDwgHost> {
protected:
    static constexpr int kMeasurementSystem = 67;

    void SetUp() override
    {
        KtDwgTestSettings<KtDwgHost>::SetUp();
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        app = std::make_unique<LvApp>();
        m_unitsBefore = KtCurrentDrawingUnits();
        KtSetCurrentDrawingUnits(&units);
        m_activeBefore = KtTblDrawing::Active();
        m_systemBefore = KtIni::GetIndex(kMeasurementSystem);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(m_activeBefore);
        dwg.reset();
        app.reset();
        KtIni::SetIndex(kMeasurementSystem, m_systemBefore, true);
        KtSetCurrentDrawingUnits(m_unitsBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
        KtDwgTestSettings<KtDwgHost>::TearDown();
    }
    // A new drawing under the measurement system (true: U.S. customary).
    void Make(bool us)
    {
        // The user's measurement system is the locale's, which the setting writes.
        ASSERT_EQ(KtIni::SetIndex(kMeasurementSystem, us ? 1 : 0, true), KT_STATUS_OK);
        dwg = std::make_unique<LvPlannerDwg>(app.get(), nullptr, 0);
        ASSERT_TRUE(dwg->Create());
        KtTblDrawing::SetActive(dwg.get());
    }
    template <class T>
    T* Add(T* entity)
    {
        entity->AddToDwg(dwg->EntityHost(), nullptr, 0);
        return entity;
    }
    void Select(KtDbEntity* entity) { ASSERT_TRUE(dwg->Selection()->UserAdd(entity, false)); }

    std::unique_ptr<LvApp> app;
    std::unique_ptr<LvPlannerDwg> dwg;
    KtDwgUnitValues units;

private:
    const KtDwgUnits* m_unitsBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtTblDrawing* m_activeBefore = nullptr;
    int32_t m_systemBefore = 0;
};

// A poly through the points standing for a catalogue object, as the planner's
// areas do; null when the poly refuses the points.
inline KtDbPoly* MakeArea(std::vector<KtGePoint3d> points, bool closed = true)
{
    KtGePoly record;
    record.m_flags = closed ? KtGePoly::kClosed : 0;
    record.m_count = uint32_t(points.size());
    record.m_points = points.data();
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(record) != KT_STATUS_OK) {
        delete poly;
        return nullptr;
    }
    poly->SetObjectID(7);
    return poly;
}
