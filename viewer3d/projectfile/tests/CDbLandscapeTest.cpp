// The 3D editor's catalogue reads, on both engines, against the catalogue
// facade every other program reads through.
#include <algorithm>
#include <memory>

#include "tests/support/halvern/DbFixture.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/db/HvDbObject.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

using HvDbSchema::eDatabase;

namespace {

// Supplies the two overrides the tests need of the facade: a common name is answered by Name with
// the common-name choice, and there is no frame to hand out.
class Facade : public HvDbObject {
public:
    Facade(const std::string& source, int type) : HvDbObject(source, type) {}
    std::string CommonName(int id) override { return Name(id, Hv::kCommonName); }
    PfWindow* GetFrame() override { return nullptr; }
};

// Object i is taken to have the id firstObjectID + i, so indexes 0 to 23 are catalogue objects and
// Id(24) is the first id past them.
constexpr int kObjects = 24;

class LandscapeCatalogue : public DbTest {
protected:
    // The facade comes first because the fixture is written through its connection; the catalogue
    // under test opens last, once the extra rows are in. Without databases the method returns
    // early and catalogue stays null, which each test checks before anything else.
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        facade = std::make_unique<Facade>(Source(eDatabase::Object), Type());
        fixture = BuildFixtureCatalogue(facade->Connection(), kObjects);
        // Gives the subcategory of object 0 an image folder, the front part of the path
        // /catalogue/trees/plant0.jpg expected further down.
        Run("update Subcategories set ImagePath = @P where SubcategoryID = (select SubcategoryID from Objects where ObjectID = @O)",
            {{"@P", std::string("/catalogue/trees/")}, {"@O", Id(0)}});
        // Two names that carry a full path, one from the root and one from a drive letter, and one
        // empty name; the tests expect all three back unchanged.
        AddPicture(Id(1), 2, "/srv/pictures/oak.png");
        AddPicture(Id(1), 3, "C:\\Library\\rose.jpg");
        AddPicture(Id(3), 4, "");
        catalogue = C3DDefaultCatalogueOpener()(Source(eDatabase::Object));
        ASSERT_TRUE(catalogue && catalogue->IsOpen()) << (catalogue ? catalogue->GetError() : "no catalogue");
    }
    int Id(int i) const { return fixture.firstObjectID + i; }
    void Run(const std::string& sql, const HvDbParams& params)
    {
        CSqlCommand cmd(sql, facade->Connection());
        HvDbBind(cmd, params);
        cmd.ExecuteNonQuery();
    }
    void AddPicture(int id, int index, const std::string& name)
    {
        Run("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag)"
            " values (@O, @N, @I, -1, 0)",
            {{"@O", id}, {"@N", name}, {"@I", index}});
    }
    std::unique_ptr<Facade> facade;
    FixtureCatalogue fixture;
    std::unique_ptr<CDbLandscape_ex> catalogue;
};

TEST_P(LandscapeCatalogue, ReadsWhatTheCatalogueFacadeReads)
{
    if (!catalogue)
        return;
    for (int i = 0; i < kObjects; ++i) {
        SCOPED_TRACE(i);
        const int id = Id(i);
        CSubCategoryData data;
        // A failed facade read and a negative category both count as 0, the catalogue's answer for
        // no category.
        const int category = facade->SubCategoryData(id, &data) ? std::max(0, data.m_categoryID) : 0;
        EXPECT_EQ(catalogue->SubCategoryData(id), category);
        EXPECT_EQ(catalogue->ObjectName(id), FixtureCommonName(i));
        // Running to 6 goes past the indexes added in SetUp (2, 3 and 4), so absent pictures are
        // compared as well.
        for (int index = 1; index <= 6; ++index) {
            const std::string expected = facade->ImageFilenameByIndex(id, index, true, false, nullptr, 75, 75);
            EXPECT_EQ(catalogue->ImageFilenameByIndex(id, index), expected) << index;
            EXPECT_EQ(catalogue->ImageFilenameByIndex(FixtureCommonName(i), index), expected) << index;
        }
    }
    // The loop would also pass if both sides answered 0 throughout; this shows that a real
    // category was read.
    EXPECT_GT(catalogue->SubCategoryData(Id(0)), 0);
}

TEST_P(LandscapeCatalogue, PictureNamesResolveByTheCatalogueRule)
{
    if (!catalogue)
        return;
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(0), 1), "/catalogue/trees/plant0.jpg");
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(1), 2), "/srv/pictures/oak.png");
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(1), 3), "C:\\Library\\rose.jpg");
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(1), 1), ""); // odd objects have no first picture
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(3), 4), "");
}

TEST_P(LandscapeCatalogue, UnknownAndAmbiguousObjectsAnswerNothing)
{
    if (!catalogue)
        return;
    const int unknown = Id(kObjects) + 1000;
    EXPECT_EQ(catalogue->SubCategoryData(unknown), 0);
    EXPECT_EQ(catalogue->SubCategoryData(-1), 0);
    EXPECT_EQ(catalogue->ObjectName(unknown), "");
    EXPECT_EQ(catalogue->ImageFilenameByIndex(unknown, 1), "");
    EXPECT_EQ(catalogue->ImageFilenameByIndex("No such plant", 1), "");
    // A name is a value, never statement text.
    EXPECT_EQ(catalogue->ImageFilenameByIndex("x' or '1'='1", 1), "");
    // Two objects of one name: the name picks neither.
    Run("update Objects set CommonName = @N where ObjectID = @O", {{"@N", FixtureCommonName(0)}, {"@O", Id(2)}});
    EXPECT_EQ(catalogue->ImageFilenameByIndex(FixtureCommonName(0), 1), "");
    // The id still tells the two apart, so only the lookup by name comes back empty.
    EXPECT_EQ(catalogue->ImageFilenameByIndex(Id(0), 1), "/catalogue/trees/plant0.jpg");
    // After Close a known id gets the same empty answer as an unknown one.
    catalogue->Close();
    EXPECT_FALSE(catalogue->IsOpen());
    EXPECT_EQ(catalogue->ObjectName(Id(0)), "");
}

DB_TEST_ENGINES(LandscapeCatalogue);

} // namespace
