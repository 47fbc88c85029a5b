// A priced patio drawn in the planner as a designer draws it, through real
// input only. The planner starts over a catalogue written by the test: one
// paver type and one edging type, each with its price. Paver Rectangle from
// the Draw menu, "Add Edging" ticked, 6 in typed for its width, "All Sides"
// picked for the soldier course at 8 in, two clicks on grid points 120 x 96
// in apart, and File > Save as "Patio": the native reader finds the paver
// area, its edging band and the soldier course's lines where the hand puts
// them, and the greenhouse keyed by the drawing's path holds their measures.
// Instant Proposal from the Options menu and a click on the customer open
// "Proposal - Patio" in the proposal program, its rows the measures in the
// catalogue's units at the catalogue's prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblSort.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDb.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The Draw menu's paver popup and the rectangle in it, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };
// The Options menu's Instant Proposal.
constexpr MenuRow kInstantProposal{ 9, 1 };

// The catalogue of the test: its paver and its edging, each priced by one
// unit.
constexpr int kPaverObject = 21, kEdgingObject = 22;
constexpr int kPaverPrice = 501, kEdgingPrice = 502;
constexpr double kPaverListPrice = 4.25, kEdgingListPrice = 3.5;
// The patio: 120 x 96 in, its lower left corner on the grid point of the
// planner's one-foot grid a foot or more inside the sheet's corner; the
// edging 6 in wide outside it and the soldier course's lines 8 in apart.
constexpr double kGrid = 12, kWidth = 120, kDepth = 96;
constexpr double kEdgingWidth = 6, kSoldierDistance = 8;

class VozuruzPatioMilestone : public VozuruzPlanner, public testing::WithParamInterface<TestEngine> {
protected:
    VozuruzPatioMilestone() : VozuruzPlanner("vozuruz-patio-milestone") {}

    std::filesystem::path DatabaseFolder() const { return std::filesystem::path(data) / "Halvern" / "Verdigo" / "Database"; }

    // The three databases of a first start in the planner's default data
    // folder, the catalogue holding only the test's two priced objects.
    bool IsServer() const { return GetParam() == TestEngine::Postgres; }
    int Type() const { return IsServer() ? CSqlConnection::kServer : CSqlConnection::kFile; }
    static std::string ServerText(const std::string& schema)
    {
        const char* database = std::getenv("VERDIGO_PG_DATABASE");
        std::string text = std::string("host=") + std::getenv("VERDIGO_PG_SOCKET") + " user="
            + std::getenv("VERDIGO_PG_USER") + " dbname=" + (database && *database ? database : "postgres");
        if (!schema.empty())
            text += " options='-csearch_path=" + schema + "'";
        return text;
    }
    // Where a database of the test lies: a file of the database folder, or
    // a schema of its own on the tests' server.
    std::string Source(HvDbSchema::eDatabase db) const
    {
        if (IsServer())
            return ServerText(schemaBase + "_" + std::to_string(int(db)));
        return (DatabaseFolder() / HvDbSchema::FileName(db)).string();
    }
    CSqlConnection Open(HvDbSchema::eDatabase db) const
    {
        CSqlConnection c;
        c.SetDatabaseConnection(Source(db), Type());
        c.Open();
        return c;
    }
    void SetUp() override
    {
        if (IsServer() && (!std::getenv("VERDIGO_PG_SOCKET") || !std::getenv("VERDIGO_PG_USER")))
            GTEST_SKIP() << "PostgreSQL cases need the server that tools/test.sh starts "
                            "(VERDIGO_PG_SOCKET and VERDIGO_PG_USER are not set)";
        VozuruzPlanner::SetUp();
        schemaBase = "patio" + std::to_string(::getpid());
        // Text is read by tesseract on one thread: its OpenMP threads, one
        // per core in every window test at once, spin against each other on
        // a full machine until a window's reading takes minutes.
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
    }
    void TearDown() override
    {
        VozuruzPlanner::TearDown();
        if (schemas.empty())
            return;
        try {
            CSqlConnection admin;
            admin.SetDatabaseConnection(ServerText(""), CSqlConnection::kServer);
            admin.Open();
            for (const std::string& schema : schemas)
                CSqlCommand(admin).ExecuteNonQuery("drop schema if exists " + schema + " cascade");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dropping the test's schemas: " << e.what();
        }
    }

    // The settings of a user whose configuration folder is config: the
    // database folder of the test, or the test's schemas on the server.
    void WriteDatabaseSettings(const std::filesystem::path& config) const
    {
        PfSettings settings((config / "Halvern").string(), PfSettings::DefaultMachineFolder());
        CRegistry::UseStore(&settings);
        CRegistry registry;
        bool written = registry.SetConnectionType(Type());
        if (IsServer()) {
            using HvDbSchema::eDatabase;
            written = written && registry.SetObjectServer(Source(eDatabase::Object))
                && registry.SetQuoteServer(Source(eDatabase::Quote))
                && registry.SetGreenhouseServer(Source(eDatabase::Greenhouse));
        } else {
            written = written && registry.SetDatabasePath(DatabaseFolder().string() + "/");
        }
        CRegistry::UseStore(nullptr);
        ASSERT_TRUE(written) << "the database settings were not written";
    }

    // The three databases, the catalogue holding only the test's two
    // priced objects, the quote database a company set up and one customer.
    // On SQLite they are the files of the planner's default data folder,
    // which a first start takes as they are.
    void WriteCatalogue()
    {
        using HvDbSchema::eDatabase;
        std::filesystem::create_directories(DatabaseFolder());
        for (eDatabase db : { eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse }) {
            CSqlConnection c;
            if (IsServer()) {
                CSqlConnection admin;
                admin.SetDatabaseConnection(ServerText(""), CSqlConnection::kServer);
                admin.Open();
                const std::string schema = schemaBase + "_" + std::to_string(int(db));
                CSqlCommand(admin).ExecuteNonQuery("create schema " + schema);
                schemas.push_back(schema);
                c.SetDatabaseConnection(Source(db), CSqlConnection::kServer);
            } else {
                c.SetDatabaseFile(Source(db), true);
            }
            c.Open();
            HvDbSchema::Create(c, db);
            auto run = [&](const std::string& sql, const HvDbParams& params = {}) {
                CSqlCommand cmd(sql, c);
                HvDbBind(cmd, params);
                cmd.ExecuteNonQuery();
            };
            if (db == eDatabase::Quote) {
                // A company set up: the proposal program starts without asking.
                run("update Company set CompanyName = 'Lee Landscapes'");
                run("delete from Customers");
                run("insert into Customers (CustomerNumber, Company, FirstName, LastName, CustomerName, TaxExempt,"
                    " DeliverDefault, InstallDefault, GuaranteeDefault, LaborDefault) values ('C-1', '', 'Ada',"
                    " 'Lovelace', 'Ada Lovelace', @Yes, @No, @No, @No, @No)",
                    { { "@Yes", 1 }, { "@No", 0 } });
            }
            if (db != eDatabase::Object)
                continue;
            for (const char* table : { "Objects", "Categories", "Subcategories", "PolyType", "Symbols", "Prices" })
                run(std::string("delete from ") + table);
            run("insert into Categories (CategoryID, Category) values (1, 'Hardscape')");
            run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB) values (10, 1, 'Pavers', '')");
            run("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB) values (11, 1, 'Edgings', '')");
            run("insert into Objects (ObjectID, SubcategoryID, CommonName, ClimateZones) values (@I, 10, 'Brick Paver', '')",
                { { "@I", kPaverObject } });
            run("insert into Objects (ObjectID, SubcategoryID, CommonName, ClimateZones) values (@I, 11, 'Steel Edging', '')",
                { { "@I", kEdgingObject } });
            for (const auto& [price, object, unit, list] : { std::tuple{ kPaverPrice, kPaverObject, "Sq Ft", kPaverListPrice },
                     std::tuple{ kEdgingPrice, kEdgingObject, "Ft", kEdgingListPrice } })
                run("insert into Prices (PriceID, ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice, NetPrice) values"
                    " (@P, @O, @S, @D, @L, @L)",
                    { { "@P", price }, { "@O", object }, { "@S", std::string(unit) }, { "@D", 1 }, { "@L", list } });
            run("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (2, 'Paver', '10')");
            run("insert into PolyType (PolyID, PolyGroup, SubcategoryIDList) values (5, 'Edging', '11')");
        }
        // The first start on the server needs the settings that name it.
        if (IsServer()) {
            ASSERT_NO_FATAL_FAILURE(WriteDatabaseSettings(config));
        }
    }

    // A click in the field, its text marked and replaced by text, applied
    // by Enter.
    void TypeInto(const Box& field, const std::string& text)
    {
        // Click and Keys answer once the planner has taken each; the bar
        // shows what Enter applied once the window stands still.
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The list of a drop-down by a click on it, and a click on the second of
    // its two rows; shot keeps the open list.
    void PickSecondRow(const Box& drop, const char* shot)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click({ drop.CentreX(), drop.CentreY() })) << input.Error();
        PfXWindow list = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    list = w;
            return list != 0;
        }, 20000)) << "the drop-down opened no list";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        // Its row is clicked once the list has painted its rows in their place.
        ASSERT_TRUE(StillGeometry(list).width > 0 && StandsStill(list)) << "the drop-down's list does not settle";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
        const PfXRect box = input.Geometry(list);
        ASSERT_TRUE(input.Click(list, box.width / 2, box.height * 3 / 4) && input.Sync(main) && Away()) << input.Error();
    }

    // Starts a second planner while the first, whose main window is first,
    // runs on, and closes its zone picker and Beginner-mode notice by
    // clicks; main becomes the second's window.
    void StartSecondPastTheFirstBoxes(PfXWindow first)
    {
        const PfStartedProgram started = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        main = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != first && input.Title(w).rfind(kMainTitle, 0) == 0)
                    main = w;
            return main != 0;
        }, 60000)) << "the second planner shows no main window";
        std::string error;
        ASSERT_TRUE(PfXPassZonePicker(input, kStartAnswerMs, nullptr, error)) << error;
        ASSERT_NO_FATAL_FAILURE(PassBeginnerNotice());
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs) && Away()) << input.Error();
    }

    // A new drawing saved as name into documents, a paver rectangle of
    // width x depth inches at (left, bottom) drawn in it without edging,
    // and saved again by Ctrl+S; saved is its file.
    void DrawAndSave(const std::string& name, const std::filesystem::path& documents, double width, double depth,
        std::filesystem::path& saved, const char* shotName)
    {
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        const Box view = sheet.inside;
        ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        ASSERT_NE(ask, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(ask)) << input.Error();
        ASSERT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
        ASSERT_TRUE(input.Type(name) && input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find(name) != std::string::npos; }, 20000))
            << "the drawing was not saved under its typed name: " << input.Title(main);
        for (const auto& entry : std::filesystem::directory_iterator(documents))
            if (entry.path().stem() == name)
                saved = entry.path();
        ASSERT_FALSE(saved.empty()) << "no file " << name << ".* in " << documents;
        {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
            MapSheet(dwg->Variables().DrawingSheet);
            left = std::ceil((paper.Min().x + kGrid) / kGrid) * kGrid;
            bottom = std::ceil((paper.Min().y + kGrid) / kGrid) * kGrid;
        }
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
        ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, shotName) && MenusClosed());
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
        ASSERT_TRUE(CommandPrompts()) << "the paver's pick starts no command";
        ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
        const Pixel a = Screen({ left, bottom }), b = Screen({ left + width, bottom + depth });
        const auto shown = [&] {
            return input.WaitFor([&] {
                const PfImage shot = input.Capture(main);
                return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
            }, 20000);
        };
        ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
        if (!shown()) {
            // On a busy machine a click may come before the command takes
            // it: the command goes again from the menu, and its corners.
            EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-backyard-no-rectangle.png")) << input.Error();
            ASSERT_TRUE(MainHasTheKeys() && Keys({ "Escape", "Escape" })) << input.Error();
            ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, shotName) && MenusClosed());
            ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
            ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
            ASSERT_TRUE(shown()) << "the rectangle does not show";
        }
        ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
        std::unique_ptr<KtDwg> dwg;
        ASSERT_TRUE(input.WaitFor([&] {
            dwg = ReadDrawing(saved);
            return dwg && !Entities(*dwg).empty();
        }, 20000)) << "Ctrl+S saved no paver area";
    }

    // The box of the word tesseract reads in shot; empty when it reads none.
    Box WordBox(const PfImage& shot, const std::string& word)
    {
        const std::filesystem::path file = folder.Path() / "words.png";
        std::vector<uint8_t> png;
        if (!PfEncodePng(shot, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        for (const Word& w : ReadSparseWords(file.string()))
            if (w.text == word)
                return { w.x, w.y, w.width, w.height };
        return {};
    }

    // The text tesseract reads in shot, grey and three times as large.
    std::string ReadText(const PfImage& shot)
    {
        const std::filesystem::path file = folder.Path() / "text.png";
        std::vector<uint8_t> png;
        if (!PfEncodePng(shot, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return PfTestCommandOutput("convert '" + file.string() + "' -colorspace Gray -level 20%,80% -resize 300% '"
            + file.string() + ".big.png' && tesseract '" + file.string() + ".big.png' stdout --psm 6 2>/dev/null");
    }

    static std::vector<Point> Points(KtDbPoly& poly)
    {
        KtGePoly shape;
        EXPECT_TRUE(poly.GetPOLY(shape));
        std::vector<Point> out;
        for (uint32_t i = 0; i < shape.m_count; ++i)
            out.push_back({ shape.m_points[i].x, shape.m_points[i].y });
        return out;
    }
    static std::string LayerName(KtDwg& dwg, const KtDbEntity& e)
    {
        KtTblSort* layers = dwg.GetLayerPtr();
        char name[256] = {};
        if (!layers || !layers->GetRowName(layers->FindHandle(e.Layer()), name, sizeof name))
            return {};
        return name;
    }
    static bool Near(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-6; }

    // The soldier course worked out by hand: a line every 8 in along the
    // outline, measured on across its corners from the first corner, each
    // from the outline 6 in out across the band. A line at a corner belongs
    // to the side that ends there.
    std::vector<std::pair<Point, Point>> SoldierLines() const
    {
        struct Side {
            Point start;
            double dx, dy, length;
        };
        const Side sides[] = {
            { { left, bottom }, 1, 0, kWidth },
            { { left + kWidth, bottom }, 0, 1, kDepth },
            { { left + kWidth, bottom + kDepth }, -1, 0, kWidth },
            { { left, bottom + kDepth }, 0, -1, kDepth },
        };
        std::vector<std::pair<Point, Point>> lines;
        double along = 0;
        for (const Side& side : sides) {
            // The outward normal of a counter-clockwise outline: the side's
            // direction turned a quarter to the right.
            const double ox = side.dy, oy = -side.dx;
            for (double at = kSoldierDistance; at <= along + side.length + 1e-9; at += kSoldierDistance) {
                if (at <= along + 1e-9)
                    continue;
                const double t = at - along;
                const Point p{ side.start.x + side.dx * t, side.start.y + side.dy * t };
                lines.push_back({ p, { p.x + ox * kEdgingWidth, p.y + oy * kEdgingWidth } });
            }
            along += side.length;
        }
        return lines;
    }

    // The saved patio: the paver area on "Paver" linked to the paver and
    // its price, the band on "Edging" linked to the edging and its price
    // between the outline and the outline grown by 6 in, and the soldier
    // course's group of lines.
    void ExpectPatio(KtDwg& dwg)
    {
        KtDbPoly *area = nullptr, *band = nullptr;
        KtDbGroup* course = nullptr;
        for (KtDbEntity* e : Entities(dwg)) {
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                if (LayerName(dwg, *e) == "Paver") {
                    EXPECT_EQ(area, nullptr) << "two paver areas";
                    area = poly;
                } else if (LayerName(dwg, *e) == "Edging") {
                    EXPECT_EQ(band, nullptr) << "two edging bands";
                    band = poly;
                } else {
                    ADD_FAILURE() << "a poly on layer " << LayerName(dwg, *e);
                }
            } else if (auto* group = dynamic_cast<KtDbGroup*>(e)) {
                EXPECT_EQ(course, nullptr) << "two groups";
                course = group;
            } else {
                ADD_FAILURE() << "an entity the patio does not make";
            }
        }
        ASSERT_NE(area, nullptr) << "no poly on the layer Paver";
        ASSERT_NE(band, nullptr) << "no poly on the layer Edging";
        ASSERT_NE(course, nullptr) << "no soldier course";

        EXPECT_TRUE(area->IsClosed());
        EXPECT_EQ(area->ObjectID(), kPaverObject);
        EXPECT_EQ(area->PriceID(), kPaverPrice);
        const std::vector<Point> outline{ { left, bottom }, { left + kWidth, bottom },
            { left + kWidth, bottom + kDepth }, { left, bottom + kDepth } };
        const std::vector<Point> corners = Points(*area);
        ASSERT_EQ(corners.size(), outline.size());
        for (size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(corners[i].x, outline[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(corners[i].y, outline[i].y, 1e-9) << "corner " << i;
        }

        EXPECT_EQ(band->ObjectID(), kEdgingObject);
        EXPECT_EQ(band->PriceID(), kEdgingPrice);
        const double w = kEdgingWidth;
        std::vector<Point> rings = outline;
        for (const Point& q : std::vector<Point>{ { left - w, bottom - w }, { left + kWidth + w, bottom - w },
                 { left + kWidth + w, bottom + kDepth + w }, { left - w, bottom + kDepth + w } })
            rings.push_back(q);
        std::vector<int> used(rings.size(), 0);
        for (const Point& p : Points(*band)) {
            const auto at = std::find_if(rings.begin(), rings.end(), [&](const Point& q) { return Near(p, q); });
            EXPECT_NE(at, rings.end()) << "band point (" << p.x << ", " << p.y << ") is on neither ring";
            if (at != rings.end())
                ++used[size_t(at - rings.begin())];
        }
        for (size_t i = 0; i < rings.size(); ++i)
            EXPECT_GE(used[i], 1) << "the band leaves out ring corner (" << rings[i].x << ", " << rings[i].y << ")";

        const std::vector<std::pair<Point, Point>> expected = SoldierLines();
        ASSERT_EQ(expected.size(), 54u);
        std::vector<std::pair<Point, Point>> lines;
        for (KtDbEntity* e : course->GetEntList()->Entities()) {
            auto* line = dynamic_cast<KtDbLine*>(e);
            ASSERT_NE(line, nullptr) << "the soldier course holds no line";
            lines.push_back({ { line->startPoint().x, line->startPoint().y }, { line->endPoint().x, line->endPoint().y } });
        }
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(Near(lines[i].first, expected[i].first) && Near(lines[i].second, expected[i].second))
                << "line " << i << " runs from (" << lines[i].first.x << ", " << lines[i].first.y << ") to ("
                << lines[i].second.x << ", " << lines[i].second.y << "), not from (" << expected[i].first.x << ", "
                << expected[i].first.y << ") to (" << expected[i].second.x << ", " << expected[i].second.y << ")";
        }
    }

    // One greenhouse row as the database holds it, and its items.
    struct Stored {
        int id = -1;
        std::string name, path;
    };
    struct Item {
        int objectId = -1, priceId = -1;
        std::string layer, type;
        double perimeter = 0, area = 0, volume = 0;
    };
    CSqlConnection Greenhouse() const
    {
        return Open(HvDbSchema::eDatabase::Greenhouse);
    }
    std::vector<Stored> Greenhouses() const
    {
        CSqlConnection c = Greenhouse();
        CSqlCommand cmd("select GreenhouseID, Name, SourcePath from Greenhouses order by GreenhouseID", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Stored> out;
        while (r.Read())
            out.push_back({ r.GetInt32(0), r.GetString(1), r.IsDBNull(2) ? "" : r.GetString(2) });
        return out;
    }
    std::vector<Item> Items(int greenhouseId) const
    {
        CSqlConnection c = Greenhouse();
        CSqlCommand cmd("select ObjectID, PriceID, Layer, Type, Perimeter, Area, Volume from GreenhouseItems"
                        " where GreenhouseID = @G order by GreenhouseItemID",
            c);
        cmd.AddParameter("@G", greenhouseId);
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Item> out;
        auto number = [&](int column) { return r.IsDBNull(column) ? 0.0 : r.GetDouble(column); };
        while (r.Read())
            out.push_back({ r.IsDBNull(0) ? -1 : r.GetInt32(0), r.IsDBNull(1) ? -1 : r.GetInt32(1), r.GetString(2),
                r.IsDBNull(3) ? "" : r.GetString(3), number(4), number(5), number(6) });
        return out;
    }

    // The greenhouse of the saved drawing, keyed by its path: one row named
    // Patio, which the first save of the empty drawing made and the second
    // replaced; the paver area's and the band's measures worked out by hand.
    void ExpectGreenhouse(const std::filesystem::path& saved)
    {
        // The planner writes the greenhouse once the drawing's file is in
        // place: its rows follow the file by a moment.
        input.WaitFor([&] {
            const std::vector<Stored> now = Greenhouses();
            return now.size() == 1 && Items(now[0].id).size() >= 2;
        }, 20000);
        const std::vector<Stored> stored = Greenhouses();
        ASSERT_EQ(stored.size(), 1u) << "the save of a drawing under the same path made another greenhouse";
        EXPECT_EQ(stored[0].name, "Patio");
        EXPECT_EQ(stored[0].path, saved.string());
        const std::vector<Item> items = Items(stored[0].id);
        ASSERT_EQ(items.size(), 2u);
        // 120 x 96 in: 11,520 sq in, 432 in round.
        EXPECT_EQ(items[0].objectId, kPaverObject);
        EXPECT_EQ(items[0].priceId, kPaverPrice);
        EXPECT_EQ(items[0].layer, "Paver");
        EXPECT_EQ(items[0].type, "Brick Paver");
        EXPECT_NEAR(items[0].area, kWidth * kDepth, 1e-6);
        EXPECT_NEAR(items[0].perimeter, 2 * (kWidth + kDepth), 1e-6);
        EXPECT_EQ(items[0].volume, 0.0);
        // The band between 120 x 96 and 132 x 108: 14,256 - 11,520 = 2,736
        // sq in; its edges are the two rings, 432 + 480 = 912 in (the seam
        // that joins them is drawn hidden and is no edge).
        EXPECT_EQ(items[1].objectId, kEdgingObject);
        EXPECT_EQ(items[1].priceId, kEdgingPrice);
        EXPECT_EQ(items[1].layer, "Edging");
        EXPECT_EQ(items[1].type, "Steel Edging");
        const double w = kEdgingWidth;
        EXPECT_NEAR(items[1].area, (kWidth + 2 * w) * (kDepth + 2 * w) - kWidth * kDepth, 1e-6);
        EXPECT_NEAR(items[1].perimeter, 2 * (kWidth + kDepth) + 2 * (kWidth + 2 * w + kDepth + 2 * w), 1e-6);
        EXPECT_EQ(items[1].volume, 0.0);
    }

    std::string schemaBase;
    std::vector<std::string> schemas;
    // The patio's lower left corner.
    double left = 0, bottom = 0;
};

TEST_P(VozuruzPatioMilestone, APavedRectangleWithEdgingAndASoldierCourseIsSavedAsPatio)
{
    ASSERT_NO_FATAL_FAILURE(WriteCatalogue());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;

    // The empty drawing saved first as Patio: its sheet, as the native
    // reader reads it, maps the screen's.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Patio", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + kGrid) / kGrid) * kGrid;
        bottom = std::ceil((paper.Min().y + kGrid) / kGrid) * kGrid;
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // Paver Rectangle from the Draw menu's pavers; its edit bar shows the
    // paver type and the two check boxes, "Add Edging" and "Add On Inside".
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "vozuruz-patio-menu-paver-rectangle.png")
        && MenusClosed());
    ASSERT_TRUE(CommandPrompts()) << "the paver's pick starts no command";
    Band bar;
    std::vector<Box> boxes;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        bar = EditBar(shot, view.y);
        boxes = bar.found ? CheckBoxes(shot, bar.box) : std::vector<Box>{};
        return boxes.size() == 2;
    }, 20000)) << "the paver bar shows " << boxes.size() << " check boxes";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-paver-rectangle-bar.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-zoomed-out.png")) << input.Error();
    // The check boxes where the bar has settled since the zoom.
    ASSERT_TRUE(SettledEditBar(view.y, bar, boxes, 2, 20000, CheckBoxes) && boxes.size() == 2)
        << "the paver bar shows " << boxes.size() << " check boxes after the zoom";

    // "Add Edging" ticked: the edging type and width field follow it.
    ASSERT_TRUE(Click({ boxes[0].CentreX(), boxes[0].CentreY() }) && Away()) << input.Error();
    std::vector<Box> runs;
    Box width{};
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        runs = WhiteRuns(shot, bar.box);
        width = {};
        for (const Box& r : runs)
            if (r.x > boxes[0].x + boxes[0].width && r.x + r.width < boxes[1].x && r.width >= 20)
                width = r;
        return width.width > 0 && CheckBoxes(shot, bar.box).size() == 1;
    }, 20000)) << "ticking Add Edging enables no width field";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-add-edging-ticked.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypeInto(width, "6\""));
    // The soldier course's drop-down right of "Add On Inside": its second
    // row, "All Sides"; then its distance.
    Box course{};
    for (const Box& r : runs)
        if (r.x > boxes[1].x + boxes[1].width && r.width >= 20 && course.width == 0)
            course = r;
    ASSERT_GT(course.width, 0) << "no soldier-course drop-down";
    ASSERT_NO_FATAL_FAILURE(PickSecondRow(course, "vozuruz-patio-soldier-course-list.png"));
    Box distance{};
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        distance = {};
        for (const Box& r : WhiteRuns(shot, bar.box))
            if (r.x > course.x + course.width + 20 && r.width >= 20)
                distance = r;
        return distance.width > 0;
    }, 20000)) << "All Sides enables no distance field";
    ASSERT_NO_FATAL_FAILURE(TypeInto(distance, "8\""));
    KeepPart(input.Capture(main), bar.box, "vozuruz-patio-edit-bar-set.png");

    // Two clicks at grid points 120 x 96 in apart.
    const Pixel a = Screen({ left, bottom }), b = Screen({ left + kWidth, bottom + kDepth });
    for (const Pixel& p : { a, b })
        ASSERT_TRUE(p.x > view.x && p.x < view.x + view.width && p.y > view.y && p.y < view.y + view.height)
            << "a corner lies outside the view at " << p.x << ", " << p.y;
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    const bool drawn = input.WaitFor([&] {
        shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000);
    if (!drawn) {
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-not-drawn.png")) << input.Error();
    }
    ASSERT_TRUE(drawn) << "the patio does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-drawn.png")) << input.Error();

    // Escape ends the command; Ctrl+S saves the drawing under its name.
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() >= 3;
    }, 20000)) << "Ctrl+S saved no patio";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-patio-saved.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ExpectPatio(*dwg));
    ASSERT_NO_FATAL_FAILURE(ExpectGreenhouse(saved));

    // Instant Proposal from the Options menu: the customer chooser lists
    // the one customer; a click on its row and on OK start the proposal
    // program on the drawing's greenhouse.
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(PickFromMenu("Alt+O", { kInstantProposal }, "vozuruz-patio-menu-instant-proposal.png"));
    PfXWindow chooser = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                chooser = w;
        return chooser != 0;
    }, 30000)) << "Instant Proposal shows no customer chooser";
    ASSERT_TRUE(input.Sync(chooser)) << input.Error();
    EXPECT_EQ(input.Title(chooser), "Choose Customer");
    Pixel row{ -1, -1 };
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage list = input.Capture(chooser);
        for (int y = 0; y < list.Height() && row.x < 0; ++y)
            for (int x = 0; x < list.Width() && row.x < 0; ++x)
                if (list.Pixel(x, y) == PfRgba::Opaque(251, 245, 238))
                    row = { x + 40, y + 4 };
        return row.x >= 0;
    }, 20000)) << "the chooser lists no customer";
    ASSERT_TRUE(input.Click(chooser, row.x, row.y) && input.Sync(chooser)) << input.Error();
    ASSERT_TRUE(StandsStill(chooser)) << "the chooser does not settle after the customer's click: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "vozuruz-patio-customer-chosen.png")) << input.Error();
    const Box ok = WordBox(input.Capture(chooser), "OK");
    ASSERT_GT(ok.width, 0) << "the chooser shows no OK";
    ASSERT_TRUE(input.Click(chooser, ok.CentreX(), ok.CentreY())) << input.Error();
    PfXWindow proposal = 0;
    const bool opened = input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.Title(w).find("Proposal - Patio") != std::string::npos)
                proposal = w;
        return proposal != 0;
    }, 60000);
    if (!opened) {
        for (PfXWindow w : input.TopLevels())
            ADD_FAILURE() << "a window '" << input.Title(w) << "' shows";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-patio-no-proposal.png")) << input.Error();
    }
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.Title(w).find("Proposal - Patio") != std::string::npos)
                proposal = w;
        return proposal != 0;
    }, 60000)) << "no window Proposal - Patio opened";
    ASSERT_TRUE(input.Sync(proposal, kStartAnswerMs)) << input.Error();
    // The proposal is looked at once it has settled in its place and shows
    // its tabs.
    ASSERT_TRUE(input.WaitUncovered(proposal, kStartAnswerMs) && StillGeometry(proposal).width > 0
        && StandsStill(proposal, kStartAnswerMs)) << "the proposal does not settle: " << input.Error();
    Box pricing;
    input.WaitFor([&] {
        pricing = WordBox(input.Capture(proposal), "Pricing");
        return pricing.width > 0;
    }, kStartAnswerMs);
    EXPECT_TRUE(input.KeepScreenshot(proposal, "vozuruz-patio-proposal.png")) << input.Error();
    ASSERT_GT(pricing.width, 0) << "the proposal shows no Pricing tab";
    ASSERT_TRUE(input.Click(proposal, pricing.CentreX(), pricing.CentreY()) && input.Sync(proposal)) << input.Error();
    ASSERT_TRUE(StandsStill(proposal, kStartAnswerMs)) << "the proposal does not settle on its Pricing tab: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(proposal, "vozuruz-patio-proposal-pricing.png")) << input.Error();
    // The pricing grid as tesseract reads it: the paver's 11,520 sq in are
    // 80.00 Sq Ft at $4.25, $340.00; the band's 912 in are 76.00 Ft at
    // $3.50, $266.00; the proposal's total $606.00.
    std::string read;
    const bool shown = input.WaitFor([&] {
        read = ReadText(input.Capture(proposal));
        // Compared without spaces and points, which OCR drops from the
        // small italic totals.
        auto bare = [](std::string text) {
            text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '.'; }), text.end());
            return text;
        };
        const std::string seen = bare(read);
        for (const char* text : { "Brick Paver", "Sq Ft", "80.00", "$4.25", "$340.00", "Steel Edging", "76.00", "$3.50",
                 "$266.00", "Total $606.00" })
            if (seen.find(bare(text)) == std::string::npos)
                return false;
        return true;
    }, 20000);
    EXPECT_TRUE(shown) << "the pricing grid reads:\n" << read;
    // The proposal's rows as its database holds them.
    {
        CSqlConnection c = Open(HvDbSchema::eDatabase::Quote);
        CSqlCommand cmd("select Description, SizeOrUnit, Quantity, ListPrice, NetPrice from QuoteDetail order by ID", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        struct Row {
            std::string description, unit;
            double quantity, price;
        };
        const Row expected[] = { { "Brick Paver", "Sq Ft", kWidth * kDepth / 144, kPaverListPrice },
            { "Steel Edging", "Ft", (2 * (kWidth + kDepth) + 2 * (kWidth + kDepth + 4 * kEdgingWidth)) / 12,
                kEdgingListPrice } };
        size_t n = 0;
        for (; r.Read(); ++n) {
            ASSERT_LT(n, std::size(expected)) << "the proposal holds more rows than the patio's two";
            SCOPED_TRACE(expected[n].description);
            EXPECT_EQ(r.GetString(0), expected[n].description);
            EXPECT_EQ(r.GetString(1), expected[n].unit);
            EXPECT_NEAR(r.GetDouble(2), expected[n].quantity, 1e-9);
            EXPECT_NEAR(r.GetDouble(3), expected[n].price, 1e-9);
            EXPECT_NEAR(r.GetDouble(4), expected[n].price, 1e-9);
        }
        EXPECT_EQ(n, std::size(expected));
    }
    // File > Exit by its keys closes the proposal program.
    const std::vector<PfXWindow> beforeMenu = input.TopLevels();
    ASSERT_TRUE(input.Key("Alt+F") && input.Sync(proposal)) << input.Error();
    // x is given to the File menu once its popup has come.
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsPopup(w) && std::find(beforeMenu.begin(), beforeMenu.end(), w) == beforeMenu.end())
                return true;
        return false;
    }, 20000)) << "Alt+F opens no File menu in the proposal";
    ASSERT_TRUE(input.Key("x")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.Title(w).find("Verdigo Proposal") != std::string::npos && input.IsMapped(w))
                return false;
        return true;
    }, 30000)) << "the proposal program runs on after File > Exit";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Two designers, each with a planner and a Documents folder of their own,
// on one catalogue and greenhouse database: while the first's planner runs
// on, the second's starts, and each saves a drawing named Backyard with its
// own paver area. The database holds two greenhouses named Backyard, one
// for each file, each with its own area's measures.
TEST_P(VozuruzPatioMilestone, TwoUsersSavingBackyardFromTheirOwnFoldersGetTwoGreenhouses)
{
    ASSERT_NO_FATAL_FAILURE(WriteCatalogue());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    std::filesystem::path first;
    ASSERT_NO_FATAL_FAILURE(DrawAndSave("Backyard", folder.Path() / "home" / "Documents", kWidth, kDepth, first,
        "vozuruz-backyard-first-menu.png"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-backyard-first-saved.png")) << input.Error();
    const PfXWindow firstWindow = main;
    second = pid;
    pid = 0;

    // The second user: folders of their own, whose settings name the first
    // user's database folder.
    PfTestFolder other("vozuruz-patio-second-user");
    PfTestUsePrivateUserFolders(other.Path());
    ASSERT_NO_FATAL_FAILURE(WriteDatabaseSettings(other.Path() / "config"));
    ASSERT_NO_FATAL_FAILURE(StartSecondPastTheFirstBoxes(firstWindow));
    constexpr double kSecondWidth = 48, kSecondDepth = 36;
    std::filesystem::path secondFile;
    ASSERT_NO_FATAL_FAILURE(DrawAndSave("Backyard", other.Path() / "home" / "Documents", kSecondWidth, kSecondDepth,
        secondFile, "vozuruz-backyard-second-menu.png"));
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-backyard-second-saved.png")) << input.Error();
    ASSERT_NE(first, secondFile);

    // Both greenhouses, each keyed by its file, once the second save has
    // written its rows after its file.
    input.WaitFor([&] {
        const std::vector<Stored> now = Greenhouses();
        return now.size() == 2 && std::all_of(now.begin(), now.end(), [&](const Stored& g) { return !Items(g.id).empty(); });
    }, 20000);
    const std::vector<Stored> stored = Greenhouses();
    ASSERT_EQ(stored.size(), 2u) << "the two users' Backyards share a greenhouse";
    struct Expected {
        std::filesystem::path path;
        double width, depth;
    };
    for (const Expected& e : { Expected{ first, kWidth, kDepth }, Expected{ secondFile, kSecondWidth, kSecondDepth } }) {
        SCOPED_TRACE(e.path.string());
        const auto it = std::find_if(stored.begin(), stored.end(), [&](const Stored& g) { return g.path == e.path.string(); });
        ASSERT_NE(it, stored.end()) << "no greenhouse of " << e.path;
        EXPECT_EQ(it->name, "Backyard");
        const std::vector<Item> items = Items(it->id);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].objectId, kPaverObject);
        EXPECT_EQ(items[0].layer, "Paver");
        EXPECT_NEAR(items[0].area, e.width * e.depth, 1e-6);
        EXPECT_NEAR(items[0].perimeter, 2 * (e.width + e.depth), 1e-6);
    }

    // Each planner ends by File > Exit: the second's window lies on top.
    ASSERT_NO_FATAL_FAILURE(Exit());
    pid = second;
    second = 0;
    main = firstWindow;
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Engines, VozuruzPatioMilestone, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
    TestEngineName);

} // namespace
