/*
 * Builds a planner drawing over the catalogue databases and gives tests helpers to fill it, to add
 * prices and to read back the greenhouse rows. SetUp replaces process-wide settings (app context,
 * number settings, app commands, host, selection factory, units) with its own, then makes dwg
 * under them and makes it the active drawing. TearDown undoes this in reverse order, so drawings
 * are destroyed while the tables and the host they were made with are still in place. Tests act on
 * dwg, then look at Greenhouses(), Items() and the marks collected in host.
 */
#pragma once
// A landscape drawing over a small hand-made catalogue and the greenhouse
// database, on SQLite and on the tests' PostgreSQL server: the drawing core's
// settings, tables and selection sets in place, the planner's layers and
// fields made, the drawing's file a path in the case's folder.
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/tables/KtTblSymbol.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/tests/LvCatalogueFixture.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/poly/KtGePolygon.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

// The document's modified mark as a test sets it, and every change of it
// the drawing asks for.
class LvTestDwg : public LvDwg {
public:
    using LvDwg::LvDwg;
    // Answers with the flag below, which starts as true, so a new drawing counts as modified until
    // a test says otherwise.
    bool IsDocumentModified() const override { return modified; }
    bool modified = true;
};

// Notes the calls in order, repeats included, and passes nothing on: LvTestDwg::modified stays as
// the test set it. The drawing is not noted, so marks from dwg and from others run together in one
// list.
class LvRecordingHost : public KtDwgHost {
public:
    void SetModified(KtDwg&, bool modified) override { marks.push_back(modified); }
    std::vector<bool> marks;
};

// Tests may put further drawings in others and definitions in symbols; the fixture owns both and
// clears them in TearDown.
class LvGreenhouseTest : public LvCatalogueTest {
protected:
    void SetUp() override
    {
        LvCatalogueTest::SetUp();
        // Returning here leaves m_tables null, which is how TearDown knows that nothing was
        // replaced.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_context = std::make_unique<KtTestApp>(Folder() + "/Halvern");
        KtSetAppContext(m_context.get());
        CAD_MsgLoadMasked();
        // The setters hand back what was there before; it is kept so that TearDown can restore it.
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_flags);
        m_previousHost = KtDwgSetHost(&host);
        m_tables = KtTablesInitTables();
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        // Read before the next line replaces them, or the earlier units would be lost.
        m_unitsBefore = KtCurrentDrawingUnits();
        KtSetCurrentDrawingUnits(&units);
        m_activeBefore = KtTblDrawing::Active();
        dwg = NewDrawing(Folder() + "/one/Backyard.vdn");
        KtTblDrawing::SetActive(dwg.get());
    }
    void TearDown() override
    {
        // Without this test a skipped case would restore "previous" pointers that were never
        // filled, putting null where the real settings are.
        if (m_tables) {
            // Switched back first, so that the active drawing is not one that has just been
            // destroyed.
            KtTblDrawing::SetActive(m_activeBefore);
            others.clear();
            dwg.reset();
            // After the drawings, so that the inserts are gone before the definitions they point
            // to.
            symbols.clear();
            KtSetCurrentDrawingUnits(m_unitsBefore);
            KtDwgSetSelectionFactory(m_factoryBefore);
            m_tables.reset();
            KtDwgSetHost(m_previousHost);
            KtSetAppCommands(m_previousApp);
            KtSetNumberSettingSource(m_previousNumbers);
        }
        // The drawings were given this pointer, so it goes only after they are destroyed.
        app.reset();
        // The global pointer is cleared before the context behind it is destroyed.
        KtSetAppContext(nullptr);
        m_context.reset();
        LvCatalogueTest::TearDown();
    }

    // A planner drawing whose file is path.
    std::unique_ptr<LvTestDwg> NewDrawing(const std::string& path)
    {
        auto drawing = std::make_unique<LvTestDwg>(app.get(), nullptr, 0);
        EXPECT_TRUE(drawing->Create());
        // Must come before InitLayers; the other way round it would wipe the planner's layers.
        if (auto* layerTable = dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr()))
            layerTable->ZeroContents();
        EXPECT_TRUE(drawing->InitLayers(2, LvLayers::kMiscellaneous));
        EXPECT_TRUE(drawing->InitFields(2));
        // Only the path is recorded; no file is opened or written here.
        drawing->FileInfo().path = path;
        return drawing;
    }

    // A closed width x depth rectangle at (x, y) of the poly group named
    // group (none: no group).
    KtDbPoly* Rectangle(LvDwg& drawing, double x, double y, double width, double depth, const char* group)
    {
        // For x = 5, y = 5, width 10 and depth 20 the corners are (5,5), (15,5), (15,25), (5,25).
        const KtGePoint3d corners[4] = {{x, y, 0}, {x + width, y, 0}, {x + width, y + depth, 0}, {x, y + depth, 0}};
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->Set(KtGePolygon(corners, 4)), KT_STATUS_OK);
        drawing.GetListMain()->Add(poly);
        if (group) {
            // The group is a field value on the poly, so the drawing needs its planner fields
            // first, as NewDrawing makes them.
            EXPECT_TRUE(drawing.Fields()->SetValue(poly, LvFields::kLandscapePolyType, group));
        }
        return poly;
    }
    // An insert at (x, y) of the drawing's symbol of that name (made once,
    // one short line) linked to objectId.
    KtDbInsert* Insert(LvDwg& drawing, const char* name, int objectId, double x, double y)
    {
        auto* table = dynamic_cast<KtTbl_SYMBOL*>(drawing.GetSymbolPtr());
        // Looked up by name, so a second insert of the same name shares the definition, even with
        // another objectId: the link is set on the insert.
        KtDbSymbol* definition = table ? table->FindSymbol(name) : nullptr;
        if (!definition) {
            definition = new KtDbSymbol;
            definition->SetName(name);
            EXPECT_GE(definition->AddToDwg(drawing.EntityHost(), nullptr, 0), 0);
            definition->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)));
        }
        auto* insert = new KtDbInsert;
        EXPECT_TRUE(insert->SetDefinition(definition));
        insert->setPosition(KtGePoint3d(x, y, 0));
        drawing.GetListMain()->Add(insert);
        insert->SetObjectID(objectId);
        // Read back at once, so that a link that did not take fails here and not later in a
        // comparison of rows.
        EXPECT_EQ(insert->ObjectID(), objectId);
        return insert;
    }
    // The values are bound as parameters, so a size may contain quotes; isDefault is stored as 1
    // or 0.
    void Price(int priceId, int objectId, const std::string& size, bool isDefault)
    {
        Run("insert into Prices (PriceID, ObjectID, SizeOrUnit, DefaultSizeOrUnit) values (@P, @O, @S, @D)",
            {{"@P", priceId}, {"@O", objectId}, {"@S", size}, {"@D", isDefault ? 1 : 0}});
    }

    // One greenhouse row as the database holds it.
    struct Stored {
        int id = -1;
        std::string name;
        int by = -1;
        std::string path;
        int time = 0;
    };
    std::vector<Stored> Greenhouses()
    {
        CSqlConnection db = Open(HvDbSchema::eDatabase::Greenhouse);
        // Sorted by id, so that a test can rely on the positions in the result.
        CSqlCommand cmd("select GreenhouseID, Name, GeneratedBy, SourcePath, ProjectTime from Greenhouses"
                        " order by GreenhouseID",
                        db);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Stored> out;
        // A null SourcePath becomes "" and a null ProjectTime 0; a test cannot tell them from a
        // stored empty path or zero.
        while (r.Read())
            out.push_back({r.GetInt32(0), r.GetString(1), r.GetInt32(2), r.IsDBNull(3) ? "" : r.GetString(3),
                           r.IsDBNull(4) ? 0 : r.GetInt32(4)});
        return out;
    }
    // One item row.
    struct Item {
        int objectId = -1;
        int priceId = -1;
        std::string size, layer, type, zone;
        double posX = 0, posY = 0, perimeter = 0, area = 0, volume = 0;
        // Separates a null area from a stored 0, which both leave area at 0.
        bool hasArea = false;
    };
    std::vector<Item> Items(int greenhouseId)
    {
        CSqlConnection db = Open(HvDbSchema::eDatabase::Greenhouse);
        CSqlCommand cmd("select ObjectID, PriceID, Size, Layer, Type, Zone, PosX, PosY, Perimeter, Area, Volume"
                        " from GreenhouseItems where GreenhouseID = @G order by GreenhouseItemID",
                        db);
        cmd.AddParameter("@G", greenhouseId);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Item> out;
        // The column numbers used below follow the order of the select list, so a column added in
        // its middle shifts those after it.
        auto text = [&](int c) { return r.IsDBNull(c) ? std::string() : r.GetString(c); };
        auto number = [&](int c) { return r.IsDBNull(c) ? 0.0 : r.GetDouble(c); };
        while (r.Read()) {
            Item item;
            // A null id is read as -1, the same as the member's default.
            item.objectId = r.IsDBNull(0) ? -1 : r.GetInt32(0);
            item.priceId = r.IsDBNull(1) ? -1 : r.GetInt32(1);
            item.size = text(2);
            item.layer = text(3);
            item.type = text(4);
            item.zone = text(5);
            item.posX = number(6);
            item.posY = number(7);
            item.perimeter = number(8);
            item.area = number(9);
            item.hasArea = !r.IsDBNull(9);
            item.volume = number(10);
            out.push_back(item);
        }
        return out;
    }
    void ExecGreenhouse(const std::string& sql) { Exec(HvDbSchema::eDatabase::Greenhouse, sql); }

    // The drawing core holds a pointer to this member until TearDown puts the previous host back.
    LvRecordingHost host;
    KtDwgUnitValues units;
    std::unique_ptr<LvTestDwg> dwg;
    std::vector<std::unique_ptr<LvTestDwg>> others;
    // Declared after the drawings, so the inserts go first.
    std::vector<std::unique_ptr<KtDbSymbol>> symbols;

private:
    std::unique_ptr<KtTestApp> m_context;
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    const KtDwgUnits* m_unitsBefore = nullptr;
    KtTblDrawing* m_activeBefore = nullptr;
};
