#pragma once
// A landscape drawing for the tests: the drawing core's settings, tables and
// selection sets in place, the drawing made, active (number formats and
// parsers ask the active drawing) and emptied of layers like a planner
// drawing before its layers are made.
#include <gtest/gtest.h>

#include <memory>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvDwg.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtDwgUnits.h"

class LvDwgTest : public KtDwgTestSettings<KtDwgHost> {
protected:
    void SetUp() override
    {
        KtDwgTestSettings<KtDwgHost>::SetUp();
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        dwg = std::make_unique<LvDwg>(nullptr, nullptr, 0);
        ASSERT_TRUE(dwg->Create());
        m_activeBefore = KtTblDrawing::Active();
        KtTblDrawing::SetActive(dwg.get());
        // Lengths, areas and volumes are shown in inches.
        m_unitsBefore = KtCurrentDrawingUnits();
        KtSetCurrentDrawingUnits(&units);
        layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ASSERT_NE(layers, nullptr);
    }
    void TearDown() override
    {
        KtSetCurrentDrawingUnits(m_unitsBefore);
        KtTblDrawing::SetActive(m_activeBefore);
        dwg.reset();
        KtDwgSetSelectionFactory(m_factoryBefore);
        KtDwgTestSettings<KtDwgHost>::TearDown();
    }
    // The planner's start of a drawing's layers and fields.
    void PlannerTables()
    {
        layers->ZeroContents();
        ASSERT_TRUE(dwg->InitLayers(2, LvLayers::kMiscellaneous));
        ASSERT_TRUE(dwg->InitFields(2));
    }
    template <class T>
    T* Add(T* entity)
    {
        dwg->GetListMain()->Add(entity);
        return entity;
    }
    void Select(KtDbEntity* entity) { ASSERT_TRUE(dwg->Selection()->UserAdd(entity, false)); }

    std::unique_ptr<LvDwg> dwg;
    KtTbl_LAYER* layers = nullptr;
    KtDwgUnitValues units;

private:
    const KtDwgUnits* m_unitsBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtTblDrawing* m_activeBefore = nullptr;
};
