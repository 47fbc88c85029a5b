// The catalogue browser listing a subcategory of 2,000 objects with three
// pictures each and stored 75 x 75 thumbnails, at thumbnail size 50, on
// SQLite, against one plain select of the same rows with the thumbnails
// decoded and scaled in a plain loop. Before timing, both must give the same
// items in the same order with the same pictures.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchRatio.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "util/db/HvDbSchema.h"
#include "util/shared/CHvUIBmp.h"
#include "util/sql/CSql.h"
#include "viewer3d/panels/ContentRules.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

namespace {

namespace fs = std::filesystem;

// Two thousand objects with three pictures each give the 6,000 items that Agree insists on.
constexpr int kObjects = 2000;
constexpr int kSubcategory = 900;
constexpr int kSize = 50;

// Owns a temporary folder and the object database in it. The database is complete once the
// constructor returns, and the folder goes with the fixture.
struct Fixture {
    Fixture()
    {
        // mkdtemp needs the six X characters at the end and overwrites them in place, so the path
        // is kept in a mutable string that then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "verdigo-bench-browser-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        database = folder + "/Verdigo-Object.mdb";
        CSqlConnection db;
        db.SetDatabaseFile(database, true);
        db.Open();
        HvDbSchema::Create(db, HvDbSchema::eDatabase::Object);
        // One transaction covers the 2,000 object and 6,000 picture inserts. Without it SQLite
        // would commit after each statement, and the setup would take far longer.
        CSqlTransaction write(db);
        CSqlCommand cmd(db);
        cmd.ExecuteNonQuery("delete from Pictures");
        cmd.ExecuteNonQuery("delete from Objects");
        cmd.SetStatement("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, ImagePath)"
                         " values (@S, 1, 'Bench', @P)");
        cmd.AddParameter("@S", kSubcategory);
        cmd.AddParameter("@P", folder + "/");
        cmd.ExecuteNonQuery();
        for (int i = 0; i < kObjects; ++i) {
            // IDs run from 100000 to 101999 in insertion order. The names do not sort that way as
            // text ("Plant 10" comes before "Plant 2"), so a listing ordered by name would fail
            // the comparison with the plain select, which orders by ID.
            const int id = 100000 + i;
            cmd.SetStatement("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName, TypicalHeight)"
                             " values (@I, @S, @C, @B, '6')");
            cmd.AddParameter("@I", id);
            cmd.AddParameter("@S", kSubcategory);
            cmd.AddParameter("@C", "Plant " + std::to_string(i));
            cmd.AddParameter("@B", "Planta " + std::to_string(i));
            cmd.ExecuteNonQuery();
            for (int index = 1; index <= 3; ++index) {
                std::vector<std::uint8_t> png;
                // The colour tells pictures apart: object 252, picture 2 gets red 1 and green 80.
                // A thumbnail attached to the wrong neighbour or the wrong picture index therefore
                // shows up in Agree.
                const PfImage thumb(75, 75, PfRgba::Opaque(static_cast<std::uint8_t>(i % 251),
                                                           static_cast<std::uint8_t>(40 * index), 60));
                if (!PfEncodePng(thumb, png))
                    std::abort();
                cmd.SetStatement("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason,"
                                 " ChangedFlag, Thumbnail) values (@O, @F, @X, -1, 0, @T)");
                cmd.AddParameter("@O", id);
                // No picture file is written at this path; only the stored thumbnail is read back
                // by Plain. The name must not be empty, since the plain select leaves out rows
                // without one.
                cmd.AddParameter("@F", folder + "/object" + std::to_string(i) + "_" + std::to_string(index) + ".png");
                cmd.AddParameter("@X", index);
                cmd.AddParameter("@T", png);
                cmd.ExecuteNonQuery();
            }
        }
        write.Commit();
    }
    ~Fixture() { fs::remove_all(folder); }

    std::string folder;
    std::string database;
};

// The fixture is built on the first call and removed at normal exit. Agree makes that first call,
// so the setup stays out of the timings.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Opens the catalogue afresh on each call, so the cost of opening is part of the time, as it is in
// Plain.
std::vector<solidor::ContentItem> Ours()
{
    std::unique_ptr<CDbLandscape_ex> catalogue = C3DDefaultCatalogueOpener()(TheFixture().database);
    std::vector<solidor::ContentItem> items;
    // The null test comes first because the listing dereferences the catalogue.
    if (!catalogue || !solidor::ContentListSubcategory(*catalogue, kSubcategory, {}, kSize, false, items))
        std::abort();
    return items;
}

// One select of the rows, each thumbnail decoded and scaled in turn.
std::vector<solidor::ContentItem> Plain()
{
    CSqlConnection db;
    db.SetDatabaseFile(TheFixture().database);
    db.Open();
    // The join returns one row per picture, and the two-part ordering gives the sequence that
    // Agree compares position by position.
    CSqlCommand cmd("select Objects.ObjectID, Objects.CommonName, Pictures.PictureIndex, Pictures.Thumbnail"
                    " from Objects, Pictures where Objects.SubcategoryID = @S and Pictures.ObjectID = Objects.ObjectID"
                    " and Pictures.PictureFileName <> '' order by Objects.ObjectID, Pictures.PictureIndex",
                    db);
    cmd.AddParameter("@S", kSubcategory);
    CSqlDataReader r = cmd.ExecuteQuery();
    std::vector<solidor::ContentItem> items;
    while (r.Read()) {
        solidor::ContentItem item;
        item.objectId = r.GetInt32(0);
        item.name = r.GetString(1);
        item.pictureIndex = r.GetInt32(2);
        const std::vector<std::uint8_t> bytes = r.GetBinary(3);
        CHvUIBmp bitmap;
        if (!bitmap.load(bytes.data(), static_cast<unsigned>(bytes.size())))
            std::abort();
        // Scaling has to come before Image() is taken, so that the item holds the picture at kSize
        // and not the stored 75 x 75 one.
        bitmap.setSize(kSize, kSize, false);
        item.thumbnail = bitmap.Image();
        items.push_back(std::move(item));
    }
    return items;
}

bool Agree()
{
    const std::vector<solidor::ContentItem> ours = Ours();
    const std::vector<solidor::ContentItem> plain = Plain();
    // Comparing with the fixed count as well as with each other keeps two empty or equally short
    // lists from passing as agreement.
    if (ours.size() != plain.size() || ours.size() != static_cast<size_t>(kObjects) * 3)
        return false;
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i].objectId != plain[i].objectId || ours[i].pictureIndex != plain[i].pictureIndex ||
            ours[i].name != plain[i].name || !(ours[i].thumbnail == plain[i].thumbnail))
            return false;
    return true;
}

} // namespace

// The exit status reflects the agreement alone; the ratio is printed and does not change it.
int main()
{
    if (!Agree()) {
        std::fprintf(stderr, "the browser and the plain select give different items; nothing timed\n");
        return 1;
    }
    double oursMs = 0;
    double plainMs = 0;
    bench::alternateMs([] { (void)Ours(); }, [] { (void)Plain(); }, oursMs, plainMs);
    bench::reportRatio("browser: a subcategory of 2,000 objects, three pictures each, at 50", oursMs,
                       "one select with the thumbnails decoded and scaled", plainMs, 1.5);
    return 0;
}
