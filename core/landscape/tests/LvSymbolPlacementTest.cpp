// What symbol placement asks of the landscape application: the planner layer
// of a catalogue object's library, over a real application, its catalogue
// and a planner drawing with its layers; and a symbol placed exploded in the
// planner putting the inserts it holds on those layers.
#include <climits>
#include <memory>
#include <vector>

#include "core/app/KtAppLandscape.h"
#include "core/app/KtAppResources.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/entities/KtControlBarFace.h"
#include "core/landscape/tests/LvGreenhouseFixture.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/LvLibrarian.h"
#include "core/util/CAD_Str.h"
#include "geometry/ge/AcGeLinear.h"

namespace {

// The handle of the layer of that name, found in the drawing's layer table.
int LayerByName(LvDwg& drawing, const char* name)
{
    // The cast gives null both for a missing table and for one of another type, and either way the
    // answer is -1, the same as for a name not found. Callers therefore check for a handle of 0 or
    // more before comparing with it.
    auto* table = dynamic_cast<KtTbl_LAYER*>(drawing.GetLayerPtr());
    int handle = -1;
    return table && table->Search(kStrCmpCase, name, &handle) ? handle : -1;
}

// Two libraries that differ in their layer are tied to catalogue objects 1 and 2, so a test can go
// from an object number to its library and on to a layer of the drawing.
class LvSymbolPlacementTest : public LvGreenhouseTest {
protected:
    void SetUp() override
    {
        LvGreenhouseTest::SetUp();
        // A fatal assertion or a skip in the base SetUp only returns from that function, so it has
        // to be asked about here before the application and drawing are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Garden();
        ASSERT_TRUE(Index().Update());
        LvLibrarian& librarian = *app->Librarian();
        // The numbers AddLibrary returns are the ones SetSymbol stores below. Both libraries carry
        // the same command, so only the layer tells them apart.
        trees = librarian.AddLibrary(LvLibrary("Trees", kCmdIdSymbolPoint, LvLayers::kTree));
        shrubs = librarian.AddLibrary(LvLibrary("Shrubs", kCmdIdSymbolPoint, LvLayers::kShrub));
        // Red Maple is a tree, Rose a shrub; Ivy has no library.
        Index().SetSymbol(1, trees, 0);
        Index().SetSymbol(2, shrubs, 0);
    }

    std::vector<KtDbEntity*> Entities() const
    {
        // A snapshot in list order; a drawing without a main list gives an empty one. The entities
        // remain the drawing's, only their pointers are copied.
        std::vector<KtDbEntity*> out;
        if (KtDbList* list = dwg->GetListMain())
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                out.push_back(e);
        return out;
    }

    int trees = -1;
    int shrubs = -1;
};

TEST_P(LvSymbolPlacementTest, TheApplicationAnswersTheLayerOfTheObjectsLibrary)
{
    KtSymbolPlacementLink* link = KtGetSymbolPlacementLink();
    ASSERT_NE(link, nullptr) << "the application installs its link when it is made";
    const int tree = LayerByName(*dwg, "Tree");
    const int shrub = LayerByName(*dwg, "Shrub");
    // Without these checks two failed lookups would compare -1 with -1 and pass. The two handles
    // must also differ, or an answer with the layers swapped would go unnoticed.
    ASSERT_GE(tree, 0);
    ASSERT_GE(shrub, 0);
    ASSERT_NE(tree, shrub);
    EXPECT_EQ(link->CatalogueLayer(*dwg, 1), tree);
    EXPECT_EQ(link->CatalogueLayer(*dwg, 2), shrub);
    // No library, no catalogue row, no object: no layer.
    for (int objectId : {5, 4, -1, 0, INT_MAX, INT_MIN})
        EXPECT_EQ(link->CatalogueLayer(*dwg, objectId), -1) << objectId;
}

TEST_P(LvSymbolPlacementTest, ALibraryNumberTheManagerHasNotOrADrawingWithoutPlannerLayersGiveNone)
{
    KtSymbolPlacementLink* link = KtGetSymbolPlacementLink();
    ASSERT_NE(link, nullptr);
    // SetUp gives object 3 no library, so the number stored here, 4095, is the one the link has to
    // look up.
    Index().SetSymbol(3, 4095, 0);
    EXPECT_EQ(link->CatalogueLayer(*dwg, 3), -1);
    // A drawing of the drawing core alone has no planner layers.
    KtDwg plain;
    ASSERT_TRUE(plain.Create());
    // Object 1 has a layer in the fixture's drawing, so the -1 here comes from the drawing and not
    // from the object.
    EXPECT_EQ(link->CatalogueLayer(plain, 1), -1);
}

TEST_P(LvSymbolPlacementTest, TheLinkGoesWithTheApplication)
{
    // A second application's link stands until it goes; then the first's.
    KtSymbolPlacementLink* first = KtGetSymbolPlacementLink();
    ASSERT_NE(first, nullptr);
    {
        // The inner block ends this application before the link is compared again.
        LvTestApp second;
        EXPECT_NE(KtGetSymbolPlacementLink(), first);
    }
    EXPECT_EQ(KtGetSymbolPlacementLink(), first);
    // The fixture's application ends here, so the saved pointer must not be followed any more,
    // only compared.
    app.reset();
    EXPECT_EQ(KtGetSymbolPlacementLink(), nullptr);
}

// An edit bar that takes every control.
class LvPlacementBar : public KtControlBarFace {
public:
    bool BeginControlSet(int) override { return true; }
    bool AddControl(int, unsigned, bool) override { return true; }
    bool EndControlSet() override { return true; }
};

// The application commands of the planner (its second flag word).
class LvPlannerCommands : public KtCmdTestCommands {
public:
    uint32_t AppFlags2() const override { return kAppFlags2Vozuruz; }
};

TEST_P(LvSymbolPlacementTest, AnExplodedBedPutsItsPlantsOnTheirCatalogueLayers)
{
    KtCmdTestHost cmdHost;
    LvPlannerCommands planner;
    LvPlacementBar bar;
    std::unique_ptr<KtView> view = KtView::CreateObject();
    cmdHost.activeView = view.get();
    cmdHost.drawing = dwg.get();
    cmdHost.editBar = &bar;
    // The host and the commands are locals reached through global pointers. The previous ones are
    // kept to be put back before these go out of scope.
    KtCmdHost* hostBefore = KtSetCmdHost(&cmdHost);
    KtAppCommands* commandsBefore = KtSetAppCommands(&planner);
    ASSERT_TRUE(KtAppAllocateBuffers());
    KtIni::SetBool(kRubberbandEntities, true);
    KtIni::SetBool(kAutoSelect, false);

    // "Bed" holds a line, a Red Maple (object 1) and a Rose (object 2).
    {
        KtDwgAddDrawing add(*dwg);
        // The plants are defined before the bed, since the bed's inserts refer to them by name.
        for (const char* name : {"Maple", "Rose"}) {
            KtGeSymbol record;
            record.m_name = name;
            KtDbSymbol* definition = nullptr;
            ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
            AcGeLineSeg3d line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
            KtDbEntity* made = nullptr;
            ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, nullptr, &made), KT_STATUS_OK);
            ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        }
        KtGeSymbol record;
        record.m_name = "Bed";
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        AcGeLineSeg3d edge(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 3, 0));
        KtDbEntity* made = nullptr;
        ASSERT_EQ(CAD_EntAddLine(&add, &edge, nullptr, nullptr, &made), KT_STATUS_OK);
        const struct {
            const char* name;
            int objectId;
            double x;
        } plants[] = {{"Maple", 1, 1.0}, {"Rose", 2, 2.0}};
        for (const auto& plant : plants) {
            KtGeInsert insert;
            insert.m_name = plant.name;
            insert.SetScaleFactors(1, 1, 1);
            insert.SetPosition(plant.x, 0, 0);
            ASSERT_EQ(CAD_EntAddInsert(&add, &insert, nullptr, nullptr, &made), KT_STATUS_OK);
            // The object number is set on the insert just made, not on the definition it names;
            // this number leads to the layer expected below.
            made->SetObjectID(plant.objectId);
        }
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
    }
    // The command is given no symbol name, so the bed is made current first.
    dwg->SetCurrentSymbolFromEntity("Bed", -1);
    // Counted after the definitions are made and before the click, so that what follows in the
    // list is what the command placed.
    const int beforeCount = static_cast<int>(Entities().size());

    {
        // The block ends the command before the buffers are freed and the host is replaced.
        KtCmd_SymbolPoint cmd;
        cmd.SetCommandID(kCmdIdSymbolPoint);
        cmd.SetView(view.get());
        cmd.SetDwg(dwg.get());
        cmd.SetCommandFlags(kCmdFlagDrawing);
        cmd.SetCommandStyle(kCmdStyleRestartStarts);
        // The cast through int32_t keeps the sign where long is wider: a flag word of 0x80000000
        // would arrive as -2147483648, not as 2147483648.
        ASSERT_TRUE(cmd.Init(5, static_cast<long>(static_cast<int32_t>(kSymbolRefExplode))));
        cmd.Start();
        KtEvent event(view.get(), kEvtWorldPoint);
        event.SetMouse(10, 10, 0);
        event.SetWorldPoint(KtGePoint3d(10, 20, 0));
        cmd.LBDown(&event);
        cmd.LBUp(&event);
    }
    KtAppFreeBuffers();
    // Put back before the assertions below, since a failed ASSERT returns at once and would leave
    // the globals pointing at dead locals.
    KtSetAppCommands(commandsBefore);
    KtSetCmdHost(hostBefore);

    const int tree = LayerByName(*dwg, "Tree");
    const int shrub = LayerByName(*dwg, "Shrub");
    ASSERT_GE(tree, 0);
    ASSERT_GE(shrub, 0);
    std::vector<KtDbEntity*> placed = Entities();
    // Relies on new entities joining the end of the list: with 4 before and 7 now, the last 3 are
    // kept.
    placed.erase(placed.begin(), placed.begin() + beforeCount);
    int maples = 0, roses = 0, lines = 0;
    for (KtDbEntity* e : placed) {
        if (auto* insert = dynamic_cast<KtDbInsert*>(e)) {
            ASSERT_NE(insert->Name(), "Bed") << "no insert of the bed stays";
            if (insert->Name() == "Maple") {
                ++maples;
                EXPECT_EQ(e->Layer(), tree);
            } else if (insert->Name() == "Rose") {
                ++roses;
                EXPECT_EQ(e->Layer(), shrub);
            }
        } else if (dynamic_cast<KtDbLine*>(e)) {
            ++lines;
            // The bed's own line is no plant, so it must stay off both plant layers; which layer
            // it does get is left open.
            EXPECT_NE(e->Layer(), tree);
            EXPECT_NE(e->Layer(), shrub);
        }
    }
    // The loop checks only what it meets, so an empty result would pass it; the counts demand one
    // of each.
    EXPECT_EQ(maples, 1);
    EXPECT_EQ(roses, 1);
    EXPECT_EQ(lines, 1);
}

// Each test of the suite runs once per database engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, LvSymbolPlacementTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
    TestEngineName);

} // namespace
