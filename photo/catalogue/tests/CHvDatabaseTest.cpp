// The catalogue's table stack over the data layer: tables pushed whole and
// released last first, column positions of the readers' order, failures as
// -1 with one message, on both engines.
#include "photo/catalogue/CatalogueColumns.h"
#include "photo/catalogue/CHvDatabase_ex.h"
#include "photo/catalogue/tests/CatalogueFixture.h"
#include "photo/document/CObjectData.h"
#include "platform/PfArchive.h"
#include "util/sql/CRegistry.h"

#include <filesystem>

using namespace pictavo;
using HvDbSchema::eDatabase;

namespace {

// The star becomes a column list for tables whose readers use fixed positions, while the
// statement's own spelling of the keywords is kept. The optional second argument receives the
// table's name, and is emptied for a statement with two tables or one that is no select.
TEST(SelectStar, TablesOfAReadingOrderNameTheirColumns)
{
    EXPECT_EQ(ExpandSelectStar("Select * from Pictures where ObjectID = 5"),
              "Select PictureID, ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag, Thumbnail,"
              " Favorites, BigThumbnail from Pictures where ObjectID = 5");
    EXPECT_EQ(ExpandSelectStar("select * FROM GreenhouseItems where GreenhouseID = 2"),
              "select GreenhouseItemID, GreenhouseID, ObjectID, Size, PosX, PosY, PriceID, Perimeter, Area,"
              " Volume, Layer, Type, Zone, PictureID, PKKit, PKLocation FROM GreenhouseItems where GreenhouseID = 2");
    const std::string objects = ExpandSelectStar("Select * from Objects");
    // Finding the text at position 0 checks only the start of the list; the later columns are
    // sampled by position below.
    EXPECT_EQ(objects.find("Select ObjectID, SubcategoryID, CommonName, BotanicalName, TypicalHeight, MaximumHeight,"
                           " ClimateZones, FlowerColor, FlowerSeason, Sun, Width,"),
              0u);
    std::string table;
    EXPECT_EQ(ExpandSelectStar("Select * from Subcategories where CategoryID = 1", &table),
              "Select * from Subcategories where CategoryID = 1") << "the schema's order is the readers'";
    EXPECT_EQ(table, "Subcategories");
    EXPECT_EQ(ExpandSelectStar("Select CommonName from Objects", &table), "Select CommonName from Objects");
    EXPECT_EQ(table, "Objects");
    EXPECT_EQ(ExpandSelectStar("Select * from Objects, Pictures", &table), "Select * from Objects, Pictures");
    EXPECT_EQ(table, "");
    EXPECT_EQ(ExpandSelectStar("update Objects set x = 1", &table), "update Objects set x = 1");
    // Positions count from 0: in the Pictures list above, PictureID is 0 and Favorites is 7. A
    // position past the end gives an empty name.
    EXPECT_EQ(CatalogueColumnAt("Objects", 26), "SpanishName");
    EXPECT_EQ(CatalogueColumnAt("Objects", 18), "GrowthSpeed");
    EXPECT_EQ(CatalogueColumnAt("Pictures", 7), "Favorites");
    EXPECT_EQ(CatalogueColumnAt("GreenhouseItems", 13), "PictureID");
    EXPECT_EQ(CatalogueColumnAt("Objects", 99), "");
}

// The key order is added only when the statement has no order of its own and the table is known;
// otherwise the text comes back unchanged.
TEST(SelectStar, RowsInKeyOrderUnlessAnOrderIsAsked)
{
    EXPECT_EQ(InKeyOrder("Select CategoryID from Categories", "Categories"),
              "Select CategoryID from Categories order by CategoryID");
    EXPECT_EQ(InKeyOrder("Select * from Pictures where ObjectID = 3 order by PictureIndex", "Pictures"),
              "Select * from Pictures where ObjectID = 3 order by PictureIndex");
    EXPECT_EQ(InKeyOrder("Select Name from Mystery", "Mystery"), "Select Name from Mystery");
    // Values fill the placeholders from left to right, and a placeholder without a value stays in
    // the text.
    EXPECT_EQ(FormatQuery("a %d b %d c", {7, -2}), "a 7 b -2 c");
    EXPECT_EQ(FormatQuery("a %d", {}), "a %d");
}

// A class of its own gives these tests the suite name that is instantiated for the engines further
// down.
class Stack : public CatalogueTest {};

// A handle is the table's place in the stack, so the first two are 0 and 1. Releasing the upper
// table must leave the lower one readable under its old handle.
TEST_P(Stack, TablesArePushedWholeAndReleasedLastFirst)
{
    const int first = db->openTable("Select CategoryID, Category from Categories");
    const int second = db->openTable("Select Subcategory from Subcategories where CategoryID = 2");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(db->RecordCount(first), 3);
    EXPECT_EQ(db->RecordCount(second), 3);
    EXPECT_EQ(db->CurrentRecord(second), 0);
    EXPECT_EQ(db->Value(first, 1, 2, 2), "Materials");
    EXPECT_EQ(db->Value(second, 0, -1, 2), "Pavers") << "the current row is the first";
    // IntValue takes the default before the row, unlike Value: here -1 is the default and 1 the
    // row, which holds CategoryID 2.
    EXPECT_EQ(db->IntValue(first, 0, -1, 1), 2);
    EXPECT_EQ(db->Value(first, 5, 0, 2), "") << "no such column";
    EXPECT_EQ(db->Value(first, 0, 3, 2), "") << "no such row";
    EXPECT_EQ(db->Value(7, 0, 0, 2), "") << "no such table";
    PfArray<std::string> names;
    EXPECT_EQ(db->fillList(second, 0, names, 2), 3);
    EXPECT_EQ(names[2], "Edging");
    db->deleteLastTable();
    EXPECT_EQ(db->TableCount(), 1);
    EXPECT_EQ(db->Value(first, 1, 0, 2), "Plants");
    db->deleteLastTable();
    // The stack is already empty at this call; it must do nothing rather than take the count below
    // 0.
    db->deleteLastTable();
    EXPECT_EQ(db->TableCount(), 0);
}

// Separates a cell that is there from one that is not: text that is no number reads as 0, while a
// missing column, row or table gives the caller's default. Row -1 stands for the current row, but
// -2 is simply no row.
TEST_P(Stack, AnIntegerOfNoCellIsTheDefault)
{
    const int h = db->openTable("Select CategoryID, Category from Categories");
    ASSERT_EQ(h, 0);
    ASSERT_EQ(db->RecordCount(h), 3);
    struct Case {
        const char* name;
        int handle, column, row;
        int expected;
    };
    // The default passed below is 77, a value none of the cells read here gives, so a 77 can only
    // be the default.
    const Case cases[] = {
        {"a cell", h, 0, 1, 2},
        {"the current row", h, 0, -1, 1},
        {"a text that is no number", h, 1, 0, 0},
        {"no such column", h, 5, 0, 77},
        {"no such row", h, 0, 3, 77},
        {"a row below -1", h, 0, -2, 77},
        {"no such table", 7, 0, 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db->IntValue(c.handle, c.column, 77, c.row), c.expected);
    }
    db->deleteLastTable();
}

// A failed open must leave nothing on the stack, since callers get -1 and have no table to
// release.
TEST_P(Stack, AFailingStatementAnswersMinusOneWithOneMessage)
{
    EXPECT_EQ(db->openTable("Select Nothing from NoSuchTable"), -1);
    EXPECT_EQ(m_messages.size(), 1u);
    // Turning reporting off silences the message only; the call still answers -1 and LastError is
    // still filled.
    db->m_bReportErrors = false;
    EXPECT_EQ(db->openTable("Select Nothing from NoSuchTable"), -1);
    EXPECT_EQ(m_messages.size(), 1u) << "quiet while reporting is off";
    EXPECT_FALSE(db->LastError().empty());
    EXPECT_EQ(db->TableCount(), 0);
    // Opening a table on a closed database also gives -1, but Error stays 0.
    db->CloseDB();
    EXPECT_EQ(db->openTable("Select * from Categories"), -1);
    EXPECT_EQ(db->Error(), 0);
}

// Checks that the position constants fit the expanded column list when a row is read through a
// star select.
TEST_P(Stack, GreenhouseItemsByTheirReadersPositions)
{
    CDbLandscape_ex greenhouse(DatabaseFolder() + "/" + HvDbSchema::FileName(eDatabase::Greenhouse));
    ASSERT_TRUE(greenhouse.IsDBOpen());
    CSqlConnection g = Open(eDatabase::Greenhouse);
    // The insert names PriceID before Size, the reverse of the reading order, so a mix-up of the
    // two positions would show. The coordinates are exact in binary, which keeps their text the
    // same when read back.
    CSqlCommand cmd("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Size, PosX, PosY, PictureID)"
                    " values (4, 70000, 12, '5 gal', 1.5, -2.25, 9)",
                    g);
    cmd.ExecuteNonQuery();
    const int h = greenhouse.openTable("Select * from GreenhouseItems where GreenhouseID = 4");
    ASSERT_GE(h, 0);
    EXPECT_EQ(greenhouse.IntValue(h, kGhiObjectID, -1, 0), 70000);
    EXPECT_EQ(greenhouse.Value(h, kGhiSize, 0, 2), "5 gal");
    EXPECT_EQ(greenhouse.Value(h, kGhiPosX, 0, 2), "1.5");
    EXPECT_EQ(greenhouse.Value(h, kGhiPosY, 0, 2), "-2.25");
    EXPECT_EQ(greenhouse.IntValue(h, kGhiPictureID, -1, 0), 9);
    // Position 1 is GreenhouseID, the column the query filters on.
    EXPECT_EQ(greenhouse.IntValue(h, 1, -1, 0), 4);
    greenhouse.deleteLastTable();
}

// Guards against a limit on rows or a reordering in large results.
TEST_P(Stack, AHundredThousandAssemblyMembersReadWhole)
{
    CDbLandscape_ex greenhouse(DatabaseFolder() + "/" + HvDbSchema::FileName(eDatabase::Greenhouse));
    ASSERT_TRUE(greenhouse.IsDBOpen());
    CSqlConnection g = Open(eDatabase::Greenhouse);
    // Each engine makes the numbers 1 to 100000 in its own way, and one insert then stores them
    // all, sparing a statement per row.
    const std::string rows = IsServer() ? "select n from generate_series(1, 100000) as n"
                                        : "with recursive s(n) as (select 1 union all select n + 1 from s where n < 100000)"
                                          " select n from s";
    CSqlCommand(g).ExecuteNonQuery("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX, PosY, PictureID) "
                                   "select 7, n, '1 gal', n, 0, 1 from (" + rows + ") as t");
    const int h = greenhouse.openTable("Select * from GreenhouseItems where GreenhouseID = 7");
    ASSERT_GE(h, 0) << greenhouse.LastError();
    EXPECT_EQ(greenhouse.RecordCount(h), 100000);
    EXPECT_EQ(greenhouse.IntValue(h, kGhiObjectID, -1, 0), 1);
    // Rows count from 0, so row 99999 is the last and holds ObjectID 100000. The query asks for no
    // order; the expected one comes from the key order added on opening.
    EXPECT_EQ(greenhouse.IntValue(h, kGhiObjectID, -1, 99999), 100000) << "in key order";
    EXPECT_EQ(greenhouse.Value(h, kGhiSize, 99999, 2), "1 gal");
    greenhouse.deleteLastTable();
}

// Follows a record from creation through a cell write to a fresh query, which shows that the value
// reached the database and not just the open table.
TEST_P(Stack, NewRecordsAndCellsAreStoredAtOnce)
{
    const int h = db->openTable("Select * from Favorites");
    ASSERT_GE(h, 0);
    const int before = db->RecordCount(h);
    ASSERT_TRUE(db->addRecord(h, nullptr, true)) << db->LastError();
    EXPECT_EQ(db->RecordCount(h), before + 1);
    // The new record goes to the end and becomes the current one; its row number equals the old
    // count.
    EXPECT_EQ(db->CurrentRecord(h), before);
    // The first -1 is the default and the second the current row. A result above 0 therefore
    // proves that the new record already has its key.
    const int key = db->IntValue(h, 0, -1, -1);
    EXPECT_GT(key, 0);
    EXPECT_TRUE(db->setValue("Roses", h, 2, -1));
    EXPECT_EQ(db->Value(h, 2, -1, 2), "Roses");
    db->deleteLastTable();
    // Looks the record up by its key in a second query, after the table it was written through has
    // been released.
    CHvOpenTable check(*db, FormatQuery("Select Name from Favorites where FolderID = %d", {key}));
    EXPECT_EQ(check.Text(0, 0), "Roses");
    const int joined = db->openTable("Select Category from Categories where CategoryID in (1, 2)");
    // Column 0 of this select is Category, not CategoryID, and the write is refused all the same.
    EXPECT_FALSE(db->setValue("x", joined, 0, 0)) << "the key column is not written";
    db->deleteLastTable();
}

// Stores a lamp record as a binary cell and reads it back through the overload of Value that fills
// an object. That overload reports by its result whether the cell held such a record.
TEST_P(Stack, ArchivedCellsLoadIntoTheirObject)
{
    CDisplayLightData lamps;
    // Points, colours and sizes run in parallel, one entry per lamp, and the count set below
    // matches their length of two.
    lamps.m_aPoints.Add(tagPOINT{3, 4});
    lamps.m_aPoints.Add(tagPOINT{30, 40});
    lamps.m_aColors.Add(0x0000FF);
    lamps.m_aColors.Add(0x00FF00);
    lamps.m_aSizes.Add(tagSIZE{5, 5});
    lamps.m_aSizes.Add(tagSIZE{8, 8});
    lamps.m_nCount = 2;
    lamps.m_nDesignValue = 1;
    lamps.m_nSizeAdjust = -5;
    lamps.m_ptDesign = tagPOINT{7, 9};
    PfArchiveWriter ar(PfTextEncoding::Windows1252);
    lamps.Store(ar);
    const int maple = AddObject(1, "Maple");
    const int picture = AddPicture(maple, "m.jpg", 1, 34);
    // The thumbnail column serves as a place for bytes; the archive's buffer goes in as a
    // parameter, not as text in the statement.
    Run("update Pictures set Thumbnail = @p0 where PictureID = @p1", ar.GetBuffer(), picture);
    const int h = db->openTable(FormatQuery("Select * from Pictures where PictureID = %d", {picture}));
    CDisplayLightData back;
    EXPECT_TRUE(db->Value(h, kPicThumbnail, back, 0));
    EXPECT_EQ(back.m_nCount, 2);
    ASSERT_EQ(back.m_aPoints.GetSize(), 2);
    EXPECT_EQ(back.m_aPoints[1].x, 30);
    EXPECT_EQ(back.m_aColors[0], 0x0000FFu);
    EXPECT_EQ(back.m_nDesignValue, 1);
    EXPECT_EQ(back.m_nSizeAdjust, -5);
    EXPECT_EQ(back.m_ptDesign.y, 9);
    EXPECT_FALSE(db->Value(h, kPicPictureFileName, back, 0)) << "text that is no record";
    EXPECT_FALSE(db->Value(h, kPicFavorites, back, 0)) << "a null cell";
    db->deleteLastTable();
}

// A read that fails midway must give an empty text, show one message and leave no table on the
// stack. The two engines need different ways to bring such a failure about.
TEST_P(Stack, ALockedOrLostDatabaseAnswersEmptyWithOneMessage)
{
    const int maple = AddObject(1, "Maple");
    if (!IsServer()) {
        // Another program holds the file for writing past the engine's wait.
        CSqlConnection locker = Open(eDatabase::Object);
        // The exclusive transaction on a second connection keeps the catalogue from reading until
        // it is rolled back.
        CSqlCommand(locker).ExecuteNonQuery("BEGIN EXCLUSIVE");
        EXPECT_EQ(reads->GetObjectField(maple, 2), "");
        EXPECT_EQ(m_messages.size(), 1u);
        CSqlCommand(locker).ExecuteNonQuery("ROLLBACK");
    } else {
        // The server ends the catalogue's session between two reads.
        const int h = db->openTable("Select pg_backend_pid() as Pid");
        ASSERT_GE(h, 0);
        // The id has to be asked through db itself, because it names the session that runs the
        // query, and that is the one to be ended.
        const int pid = db->IntValue(h, 0, -1, 0);
        db->deleteLastTable();
        Run("select pg_terminate_backend(@p0)", pid);
        EXPECT_EQ(reads->GetObjectField(maple, 2), "");
        EXPECT_EQ(m_messages.size(), 1u);
    }
    EXPECT_EQ(db->TableCount(), 0);
    // Reopening comes before the next read; db and reads are the same objects as before the
    // failure.
    ASSERT_TRUE(db->OpenDB());
    EXPECT_EQ(reads->GetObjectField(maple, 2), "Maple") << "the same object reads again once reopened: " << db->LastError();
}

// Needs a database that is a file, so it is skipped on the server engine. A source that does not
// exist must answer false.
TEST_P(Stack, ABackupCopiesTheFileIntoTheBackupFolder)
{
    if (IsServer())
        GTEST_SKIP() << "a server's catalogue has no file to copy";
    const std::string folder = CRegistry().GetBackupPath();
    EXPECT_TRUE(CHvDatabase_ex::backupDatabase(ObjectFile()));
    bool copied = false;
    // The search goes through subfolders and compares only the start of the name, so it does not
    // depend on how the backup is foldered or how its name ends.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        copied = copied || (entry.is_regular_file() && entry.path().filename().string().find("Verdigo-Object") == 0);
    EXPECT_TRUE(copied) << folder;
    EXPECT_FALSE(CHvDatabase_ex::backupDatabase(Folder() + "/none.mdb"));
}

DB_TEST_ENGINES(Stack);

// Runs against databases set up with false passed to the fixture, the variant whose Objects table
// lacks newer columns.
class OlderSchema : public CatalogueTest {
protected:
    void SetUp() override
    {
        // The catalogue is opened only once the databases exist; when their setup answers false,
        // nothing more is done.
        if (!SetUpWithDatabases(false))
            return;
        OpenCatalogue();
    }
};

// The expanded star names columns this schema does not have, such as SpanishName. The open must
// still succeed, with the missing column null, the others at their usual positions and no message
// shown.
TEST_P(OlderSchema, ColumnsAnOlderCatalogueLacksReadAsNull)
{
    Run("insert into Objects (ObjectID, SubcategoryID, CommonName, GrowthSpeed) values (5, 1, 'Oak', 3)");
    const int h = db->openTable("Select * from Objects where ObjectID = 5");
    ASSERT_GE(h, 0) << db->LastError();
    EXPECT_EQ(db->Value(h, kObjCommonName, 0, 2), "Oak");
    EXPECT_EQ(db->Value(h, kObjGrowthSpeed, 0, 2), "3");
    EXPECT_TRUE(db->IsNull(h, kObjSpanishName, 0));
    db->deleteLastTable();
    EXPECT_TRUE(m_messages.empty());
}

DB_TEST_ENGINES(OlderSchema);

} // namespace
