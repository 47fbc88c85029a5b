/*
 * Gives database tests a fixture that opens the seeded databases in SetUp and lets a test add its
 * own rows to the object database and count them. AddPlant and Count each open a connection of
 * their own that lives only for the call, so a test holds none between them. Both need SetUp to
 * have run.
 */
#pragma once
// The catalogue of the search, favourites and chooser tests: the seeded
// databases of both engines and objects added by hand.
#include <string>

#include "tests/support/halvern/DbFixture.h"
#include "util/sql/CSql.h"

class SearchDbTest : public DbTest {
protected:
    void SetUp() override { SetUpWithDatabases(); }

    // A test names just the fields it cares about. Text left alone is stored as an empty string,
    // not NULL; spanish is the one member that can become NULL.
    struct Plant {
        int subcategory = 1;
        const char* common = "";
        const char* botanical = "";
        const char* spanish = nullptr; // null: NULL
        const char* zones = "1,2,3,4,5,6,7,8,9,10"; // the column's default
        const char* typical = "";
        const char* maximum = "";
        const char* sun = "";
        const char* season = "";
        const char* color = "";
        const char* care = "";
    };
    // Adds the object; its ObjectID.
    int AddPlant(const Plant& p)
    {
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        // The fixed values leave Favorites and ChangedFlag at 0 and the three IncludeIn columns at
        // 1.
        CSqlCommand cmd("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName, ClimateZones,"
                        " TypicalHeight, MaximumHeight, Sun, FlowerSeason, FlowerColor, CareInformation, Favorites,"
                        " ChangedFlag, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm)"
                        " values (@Sub, @Common, @Botanical, @Spanish, @Zones, @Typical, @Maximum, @Sun, @Season,"
                        " @Color, @Care, 0, 0, 1, 1, 1)",
                        c);
        cmd.AddParameter("@Sub", p.subcategory);
        cmd.AddParameter("@Common", p.common);
        cmd.AddParameter("@Botanical", p.botanical);
        if (p.spanish)
            cmd.AddParameter("@Spanish", p.spanish);
        else
            cmd.AddNullParameter("@Spanish");
        cmd.AddParameter("@Zones", p.zones);
        cmd.AddParameter("@Typical", p.typical);
        cmd.AddParameter("@Maximum", p.maximum);
        cmd.AddParameter("@Sun", p.sun);
        cmd.AddParameter("@Season", p.season);
        cmd.AddParameter("@Color", p.color);
        cmd.AddParameter("@Care", p.care);
        cmd.ExecuteNonQuery();
        // The identity belongs to the insert just run, so it is asked of the same command while
        // its connection is still open.
        return cmd.GetIdentity();
    }
    // A count of rows that a statement without parameters gives.
    int Count(const std::string& sql)
    {
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        CSqlCommand cmd(sql, c);
        CSqlDataReader r = cmd.ExecuteQuery();
        // -1 marks a statement that gave no row, which keeps it apart from a real count of 0.
        return r.Read() ? r.GetInt32(0) : -1;
    }
};
