// The call-outs added to a planner drawing: one text per group of plants at
// the group's lower right, one per area at its centroid, each command one
// undo step, and a second run a second set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/landscape/LvFields.h"
#include "planner/app/LvCallouts.h"
#include "planner/app/LvPlannerCommandIds.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"

namespace {

class LvCalloutsDwgTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        LvPlannerDwgFixture::SetUp();
        saved = LvCallouts();
        LvCallouts() = LvCalloutOptions();
        Make(true);
    }
    void TearDown() override
    {
        LvPlannerDwgFixture::TearDown();
        LvCallouts() = saved;
    }
    // A plant of a 24 in square symbol centred on its insertion point.
    KtDbInsert* Plant(const char* name, double x, double y)
    {
        KtDbSymbol* definition = nullptr;
        for (KtDbSymbol* symbol : symbols)
            if (symbol->Name() == name)
                definition = symbol;
        if (!definition) {
            definition = new KtDbSymbol;
            definition->SetName(name);
            EXPECT_GE(definition->AddToDwg(dwg->EntityHost(), nullptr, 0), 0);
            definition->GetEntList(kSymList2D)->Add(
                new KtDbLine(KtGePoint3d(-12, -12, 0), KtGePoint3d(12, 12, 0)), true);
            definition->SetObjectID(-1);
            symbols.push_back(definition);
        }
        auto* insert = new KtDbInsert;
        EXPECT_TRUE(insert->SetDefinition(definition));
        insert->setPosition(KtGePoint3d(x, y, 0));
        return Add(insert);
    }
    std::vector<KtDbText*> Texts()
    {
        std::vector<KtDbText*> texts;
        for (KtDbEntity* entity : *dwg->GetListMain())
            if (auto* text = dynamic_cast<KtDbText*>(entity))
                texts.push_back(text);
        return texts;
    }

    LvCalloutOptions saved;
    std::vector<KtDbSymbol*> symbols; // the drawing's
};

TEST_F(LvCalloutsDwgTest, ThreeTouchingMaplesGetOneTextAtTheirLowerRightOneUndoStep)
{
    Plant("Maple", 0, 0);
    Plant("Maple", 24, 0);
    Plant("Maple", 48, 0);
    Plant("Maple", 2000, 0);
    dwg->UndoOpen("set up");
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateAllSymbols, false, ""), 2);
    std::vector<KtDbText*> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->textString(), "3 - Maple");
    EXPECT_NEAR(texts[0]->position().x, 60, 1e-9);
    EXPECT_NEAR(texts[0]->position().y, -12, 1e-9);
    EXPECT_EQ(texts[0]->alignment(), 0);
    EXPECT_DOUBLE_EQ(texts[0]->fragments()[0].Height(), dwg->Variables().LeaderTextHeight);
    EXPECT_EQ(texts[1]->textString(), "Maple");
    EXPECT_NEAR(texts[1]->position().x, 2012, 1e-9);
    // A second run makes a second set; each run is one step.
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateAllSymbols, false, ""), 2);
    EXPECT_EQ(Texts().size(), 4u);
    dwg->UndoOpen("after");
    EXPECT_EQ(dwg->UndoIsValid(), steps + 2);
    ASSERT_TRUE(dwg->Undo(true));
    EXPECT_EQ(Texts().size(), 2u);
    ASSERT_TRUE(dwg->Undo(true));
    EXPECT_TRUE(Texts().empty());
}

TEST_F(LvCalloutsDwgTest, SizesShownAddTheSizeAndSplitTheGroup)
{
    KtDbInsert* a = Plant("Maple", 0, 0);
    KtDbInsert* b = Plant("Maple", 24, 0);
    ASSERT_TRUE(dwg->Fields()->SetValue(a, LvFields::kPlantSize, "5 gal"));
    ASSERT_TRUE(dwg->Fields()->SetValue(b, LvFields::kPlantSize, "15 gal"));
    LvCallouts().includeSize = true;
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateAllSymbols, false, ""), 2);
    std::vector<std::string> got;
    for (KtDbText* t : Texts())
        got.push_back(t->textString());
    EXPECT_EQ(got, (std::vector<std::string>{"Maple - 5 gal", "Maple - 15 gal"}));
}

TEST_F(LvCalloutsDwgTest, NothingToAnnotateOpensNoStep)
{
    dwg->UndoOpen("set up");
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateAllSymbols, false, ""), 0);
    EXPECT_EQ(LvAnnotatePolys(*dwg, kLvCmdAnnotateAllPolys), 0);
    // The selected form with nothing selected.
    Plant("Maple", 0, 0);
    dwg->UndoOpen("plant");
    const int withPlant = dwg->UndoIsValid();
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateSelectedSymbols, false, ""), 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(dwg->UndoIsValid(), withPlant);
    EXPECT_GE(withPlant, steps);
}

TEST_F(LvCalloutsDwgTest, TheCustomTextOfTheSymbolModeGoesOnEveryGroup)
{
    KtDbInsert* a = Plant("Maple", 0, 0);
    KtDbInsert* b = Plant("Maple", 1000, 0);
    Select(a);
    Select(b);
    EXPECT_EQ(LvAnnotateSymbols(*dwg, kLvCmdAnnotateSelectedSymbols, true, "Acer \"red\"\t=cmd"), 2);
    for (KtDbText* t : Texts())
        EXPECT_EQ(t->textString(), "Acer \"red\"\t=cmd");
}

} // namespace
