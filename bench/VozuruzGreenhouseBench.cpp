// The greenhouse of a 20,000-entity drawing on SQLite (paver areas and
// plants linked to a small catalogue) against its lower bound: the same
// rows written by one prepared insert per row in one transaction on raw
// SQLite. The rows of both are first checked to be equal; then the medians
// are compared with the target of at most 3 times the lower bound.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvGreenhouse.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvObjects.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblSymbol.h"
#include "geometry/poly/KtGePolygon.h"
#include "tests/support/kt2/KtTestApp.h"
#include "util/sql/CSql.h"

namespace {

constexpr int kAreas = 10000;
constexpr int kPlants = 10000;
// Areas and plants both cycle through these 20 catalogue objects, so each object is used by 500
// areas and 500 plants.
constexpr int kObjects = 20;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// Opens the object database from a given file by filling the inherited member directly.
class BenchLvApp : public LvApp {
public:
    void Open(const std::string& file) { m_objectDb = std::make_unique<LvDbObject>(this, file, CSqlConnection::kFile); }
};

// Object, price, layer, perimeter, area, volume, type, size, x, y of a row.
using Row = std::tuple<int, int, std::string, double, double, double, std::string, std::string, double, double>;

// The order of the members matters: context and greenhouseFile are initialised from folder, so
// folder has to be declared first. It is also destroyed last, after everything that may use its
// files.
struct Bench {
    BenchCatalogueFolder folder{"vozuruzgreenhousebench"};
    KtTestApp context{folder.folder + "/Halvern"};
    std::unique_ptr<KtTables> tables;
    std::unique_ptr<BenchLvApp> app;
    std::unique_ptr<LvDwg> dwg;
    std::string greenhouseFile = folder.folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Greenhouse);

    Bench()
    {
        KtSetAppContext(&context);
        tables = KtTablesInitTables();
        // The catalogue rows are committed here, before the application opens the database and
        // Update builds the object index.
        Catalogue();
        app = std::make_unique<BenchLvApp>();
        app->Open(folder.folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object));
        if (!app->Objects()->Update())
            die("the object index was not built");
        dwg = std::make_unique<LvDwg>(app.get(), nullptr, 0);
        if (!dwg->Create())
            die("no drawing");
        KtTblDrawing::SetActive(dwg.get());
        // Layers already in the new table are cleared before InitLayers sets up the landscape
        // ones.
        if (auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr()))
            layers->ZeroContents();
        dwg->InitLayers(2, LvLayers::kMiscellaneous);
        dwg->InitFields(2);
        dwg->FileInfo().path = folder.folder + "/Estate.vdn";
        Drawing();
    }
    ~Bench()
    {
        // Takes things down in the reverse order of the constructor. The active drawing is cleared
        // before it is deleted, the drawing goes before the application it points to, and the
        // global context is reset before the member behind it is destroyed.
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
        app.reset();
        tables.reset();
        KtSetAppContext(nullptr);
    }

    void Catalogue()
    {
        CSqlConnection c;
        c.SetDatabaseFile(folder.folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object));
        c.Open();
        CSqlTransaction t(c);
        CSqlCommand cmd(c);
        // Clears the rows that the database came with, so the small IDs used below are free and
        // the catalogue holds just these objects.
        for (const char* table : {"Objects", "Subcategories", "Categories", "Prices"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        cmd.ExecuteNonQuery("insert into Categories (CategoryID, Category) values (1, 'Ground')");
        cmd.ExecuteNonQuery("insert into Subcategories (SubcategoryID, CategoryID, Subcategory) values (10, 1, 'All')");
        for (int i = 1; i <= kObjects; ++i) {
            cmd.SetStatement("insert into Objects (ObjectID, SubcategoryID, CommonName, ClimateZones)"
                             " values (@I, 10, @N, '3,4')");
            cmd.AddParameter("@I", i);
            cmd.AddParameter("@N", "Object " + std::to_string(i));
            cmd.ExecuteNonQuery();
            cmd.SetStatement("insert into Prices (PriceID, ObjectID, SizeOrUnit, DefaultSizeOrUnit)"
                             " values (@P, @I, '5 Gal.', 1)");
            // Prices get the IDs 101 to 120, so object 7 has price 107. Drawing relies on this
            // offset when it links the areas.
            cmd.AddParameter("@P", 100 + i);
            cmd.AddParameter("@I", i);
            cmd.ExecuteNonQuery();
        }
        t.Commit();
    }

    void Drawing()
    {
        KtDbList* list = dwg->GetListMain();
        for (int i = 0; i < kAreas; ++i) {
            // Areas stand 200 apart in rows of 100 and are at most 99 x 79, so they never overlap.
            // Area 205 lies at (1000, 400) and measures 35 x 75. The main function works out w and
            // d again with the same formulas, so the two places must change together.
            const double x = (i % 100) * 200.0, y = (i / 100) * 200.0, w = 10 + i % 90, d = 10 + i % 70;
            const KtGePoint3d corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}};
            auto* poly = new KtDbPoly;
            if (poly->Set(KtGePolygon(corners, 4)) != KT_STATUS_OK)
                die("an area was not made");
            list->Add(poly);
            dwg->Fields()->SetValue(poly, LvFields::kLandscapePolyType, "Paver");
            dwg->Layers()->MoveToLayer(poly, LvLayers::kPaver);
            // The object and its price follow the same cycle: area 25 gets object 6 and price 106,
            // a pair that exists in the catalogue.
            poly->SetObjectID(1 + i % kObjects);
            poly->SetPriceID(100 + 1 + i % kObjects);
        }
        std::vector<KtDbSymbol*> symbols;
        // One symbol is defined per catalogue object, before the plants that refer to it.
        for (int k = 1; k <= kObjects; ++k) {
            auto* symbol = new KtDbSymbol;
            symbol->SetName(("Object " + std::to_string(k)).c_str());
            if (symbol->AddToDwg(dwg->EntityHost(), nullptr, 0) < 0)
                die("no symbol");
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)));
            // The link to the catalogue is set on the symbol. The inserts below are given no
            // object ID of their own, only the symbol as their definition.
            symbol->SetObjectID(k);
            symbols.push_back(symbol);
        }
        for (int i = 0; i < kPlants; ++i) {
            auto* insert = new KtDbInsert;
            // Index 0 holds the symbol of object 1, so plant 25 uses symbol 5, which is object 6.
            insert->SetDefinition(symbols[size_t(i % kObjects)]);
            insert->setPosition(KtGePoint3d(i * 3.0, i * 2.0, 0));
            list->Add(insert);
            dwg->Layers()->MoveToLayer(insert, LvLayers::kTree);
        }
    }

    // Reads one greenhouse back in the order of its item IDs, so two greenhouses can be compared
    // position by position.
    static std::vector<Row> Rows(sqlite3* db, int greenhouseId)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "select ObjectID, PriceID, Layer, Perimeter, Area, Volume, Type, Size, PosX, PosY"
                           " from GreenhouseItems where GreenhouseID = ?1 order by GreenhouseItemID",
                           -1, &s, nullptr);
        sqlite3_bind_int(s, 1, greenhouseId);
        std::vector<Row> out;
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            // A null column is read as an empty text. Peer then writes an empty text where the
            // original had null, and the two still compare equal.
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), text(2), sqlite3_column_double(s, 3),
                             sqlite3_column_double(s, 4), sqlite3_column_double(s, 5), text(6), text(7),
                             sqlite3_column_double(s, 8), sqlite3_column_double(s, 9));
        sqlite3_finalize(s);
        return out;
    }

    // Ours: the drawing's whole save through the writer.
    int Ours()
    {
        // A new writer is made for each save, so creating it is part of the time. The ID that Save
        // returns is what main uses to read the rows back, with -1 for a failure.
        std::unique_ptr<LvGreenhouse> writer(LvGreenhouse::Create(app.get(), dwg.get()));
        if (!writer)
            die("no greenhouse database");
        return writer->Save();
    }

    // The lower bound: the rows of a save made by ours, written again by one
    // prepared insert per row in one transaction under a new greenhouse.
    int Peer(const std::vector<Row>& rows)
    {
        // Opening and closing the database belong to the measured work on this side.
        sqlite3* db = nullptr;
        if (sqlite3_open(greenhouseFile.c_str(), &db) != SQLITE_OK)
            die("cannot open the greenhouse database");
        // Without this transaction SQLite would commit after every insert, and the result would no
        // longer be a lower bound.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "insert into Greenhouses (Name, GeneratedBy, ProjectTime) values ('Peer', 0, 0)", nullptr,
                     nullptr, nullptr);
        // The ID has to be taken here, because the item inserts below change the last row ID of
        // the connection.
        const int id = int(sqlite3_last_insert_rowid(db));
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer, Perimeter, Area,"
                           " Volume, Type, Size, PosX, PosY) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                           -1, &s, nullptr);
        for (const Row& r : rows) {
            sqlite3_bind_int(s, 1, id);
            sqlite3_bind_int(s, 2, std::get<0>(r));
            sqlite3_bind_int(s, 3, std::get<1>(r));
            // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the binding does not
            // depend on how long the row lives.
            sqlite3_bind_text(s, 4, std::get<2>(r).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 5, std::get<3>(r));
            sqlite3_bind_double(s, 6, std::get<4>(r));
            sqlite3_bind_double(s, 7, std::get<5>(r));
            sqlite3_bind_text(s, 8, std::get<6>(r).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 9, std::get<7>(r).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 10, std::get<8>(r));
            sqlite3_bind_double(s, 11, std::get<9>(r));
            // An insert returns no rows, so a step that went well ends with SQLITE_DONE and not
            // SQLITE_ROW.
            if (sqlite3_step(s) != SQLITE_DONE)
                die(sqlite3_errmsg(db));
            // A statement that has been stepped must be reset before it can be bound again for the
            // next row.
            sqlite3_reset(s);
        }
        // The statement is finalized before the connection is closed, since sqlite3_close refuses
        // while a statement is still open.
        sqlite3_finalize(s);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return id;
    }
};

} // namespace

int main()
{
    Bench bench;
    const int ours = bench.Ours();
    if (ours == -1)
        die("the greenhouse was not saved");
    sqlite3* db = nullptr;
    sqlite3_open(bench.greenhouseFile.c_str(), &db);
    const std::vector<Row> rows = Bench::Rows(db, ours);
    // Each of the 10,000 areas and 10,000 plants must have given exactly one row, as the lower
    // bound is built from these rows.
    if (rows.size() != size_t(kAreas + kPlants))
        die("the greenhouse does not hold a row per entity; nothing timed");
    // The areas' measures against the drawing's rectangles worked out here:
    // w x d and 2 (w + d) of each.
    double area = 0, perimeter = 0, wantArea = 0, wantPerimeter = 0;
    // The sums run over all the rows, plants included, so they match the rectangles only if the
    // plants add practically nothing to area and perimeter.
    for (const Row& r : rows) {
        area += std::get<4>(r);
        perimeter += std::get<3>(r);
    }
    for (int i = 0; i < kAreas; ++i) {
        const double w = 10 + i % 90, d = 10 + i % 70;
        wantArea += w * d;
        wantPerimeter += 2 * (w + d);
    }
    // The tolerance is relative, one part in a million, because sums of thousands of doubles
    // gather rounding errors.
    if (std::fabs(area - wantArea) > 1e-6 * wantArea || std::fabs(perimeter - wantPerimeter) > 1e-6 * wantPerimeter)
        die("the areas' measures are not those of the drawing; nothing timed");
    // This first run is for the check and is not timed. It adds a second greenhouse to the same
    // file, which is read back and compared row by row.
    const int peer = bench.Peer(rows);
    if (Bench::Rows(db, peer) != rows)
        die("the lower bound wrote other rows; nothing timed");
    // Closed before the timing, so no extra connection is open on the file while the two sides
    // write to it.
    sqlite3_close(db);
    std::vector<Row> copy = rows;
    const double oursMs = bench::medianMs([&] { bench.Ours(); }, 3);
    // Each run adds one more greenhouse of 20,000 items, so the file grows while it is timed.
    const double peerMs = bench::medianMs([&] { bench.Peer(copy); }, 3);
    // The last argument is the target of three times the lower bound. The result is printed, and
    // the exit status stays 0 either way.
    bench::reportRatio("greenhouse save, 20,000 entities", oursMs, "one prepared insert per row", peerMs, 3.0);
    return 0;
}
