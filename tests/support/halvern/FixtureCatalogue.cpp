/*
 * Fills an open catalogue database with rows computed from the object's index alone, so a test can
 * work out what a row holds without reading it back. One command object is given a new statement
 * for each row, and the identity of the object row ties its price and picture rows to it. Some
 * columns move together because their periods share factors: pictures go to even indexes, which
 * always land in odd subcategory ids.
 */
#include "tests/support/halvern/FixtureCatalogue.h"

#include <cstdio>

#include "util/sql/CSql.h"

// Zero padding keeps text order equal to index order up to 99999: "Plant 00002" sorts before
// "Plant 00010".
std::string FixtureCommonName(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "Plant %05d", i);
    return buf;
}

// The genus repeats every 37 objects, so object 40 is "Genus3 species00040" and shares its genus
// with object 3.
std::string FixtureBotanicalName(int i)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "Genus%d species%05d", i % 37, i);
    return buf;
}

std::string FixtureZones(int i)
{
    static const char* const patterns[] = {"1,2,3,4,5,6,7,8,9,10", "3,5", "4,5,6,7", ""};
    return patterns[i % 4];
}

FixtureCatalogue BuildFixtureCatalogue(CSqlConnection& object, int count)
{
    static const char* const sizes[] = {"1 Gal.", "5 Gal.", "15 Gal."};
    FixtureCatalogue out;
    CSqlTransaction tx(object);
    CSqlCommand cmd(object);
    for (int i = 0; i < count; ++i) {
        cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName, ClimateZones,"
                         " Classification, Favorites, ChangedFlag, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm)"
                         " values (@SubcategoryID, @CommonName, @BotanicalName, @SpanishName, @ClimateZones,"
                         " @Classification, 0, 0, 1, 1, 1)");
        // Ids run from 1 to 8; by the same remainder, 1 to 4 are classified as Plant and 5 to 8 as
        // Hardscape.
        cmd.AddParameter("@SubcategoryID", 1 + i % 8);
        cmd.AddParameter("@CommonName", FixtureCommonName(i));
        cmd.AddParameter("@BotanicalName", FixtureBotanicalName(i));
        if (i % 3 == 0)
            cmd.AddParameter("@SpanishName", "Planta " + std::to_string(i));
        else
            cmd.AddNullParameter("@SpanishName");
        cmd.AddParameter("@ClimateZones", FixtureZones(i));
        cmd.AddParameter("@Classification", i % 8 < 4 ? "Plant" : "Hardscape");
        cmd.ExecuteNonQuery();
        // Read before the price and picture inserts, which reuse this command for other tables.
        const int id = cmd.GetIdentity();
        if (i == 0)
            out.firstObjectID = id;
        // The remainder is at most 2, which keeps s inside sizes. Object 5 gets three rows, priced
        // 10, 11 and 12.
        for (int s = 0; s <= i % 3; ++s) {
            cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric, ListPrice,"
                             " NetPrice, Cost, Taxable, ChangedFlag, Availability)"
                             " values (@ObjectID, @SKU, @SizeOrUnit, @Default, 1, @ListPrice, @ListPrice, 0, 1, 0, 1)");
            cmd.AddParameter("@ObjectID", id);
            cmd.AddParameter("@SKU", "SKU" + std::to_string(i) + "-" + std::to_string(s));
            cmd.AddParameter("@SizeOrUnit", sizes[s]);
            cmd.AddParameter("@Default", s == 0);
            cmd.AddParameter("@ListPrice", 5.0 + i % 50 + s); // list and net price alike
            cmd.ExecuteNonQuery();
        }
        if (i % 2 == 0) {
            cmd.SetStatement("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag)"
                             " values (@ObjectID, @PictureFileName, 1, -1, 0)");
            cmd.AddParameter("@ObjectID", id);
            cmd.AddParameter("@PictureFileName", "plant" + std::to_string(i) + ".jpg");
            cmd.ExecuteNonQuery();
        }
    }
    tx.Commit();
    out.objects = count;
    return out;
}
