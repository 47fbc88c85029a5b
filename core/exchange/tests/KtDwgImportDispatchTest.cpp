// The dispatcher's table: every class name of the database layer's kinds
// and where it goes, typed from the list of kinds the import takes.
#include "core/exchange/KtDwgImportDispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using H = KtDwgImportHandling;

// Checks the table from both sides: the first loop looks up every listed name, and the second
// walks DwgImportRoutes and reports a class name the list lacks. An entry that is added, removed
// or given another handling in the table needs the same change here.
TEST(KtDwgImportDispatch, EveryNameGoesWhereTheListSays)
{
    const struct {
        const char* name;
        H handling;
    } cases[] = {
        {"AcDbLine", H::Reader}, {"AcDbRay", H::Reader}, {"AcDbXline", H::Reader}, {"AcDbArc", H::Reader},
        {"AcDbCircle", H::Reader}, {"AcDbEllipse", H::Reader}, {"AcDbLeader", H::Reader}, {"AcDbPoint", H::Reader},
        {"AcDbSolid", H::Reader}, {"AcDbTrace", H::Reader},
        {"AcDb2dPolyline", H::NotBuilt}, {"AcDb3dPolyline", H::NotBuilt}, {"AcDbPolyline", H::NotBuilt},
        {"AcDbSpline", H::NotBuilt}, {"AcDbPolyFaceMesh", H::NotBuilt}, {"AcDbPolygonMesh", H::NotBuilt},
        {"AcDbText", H::NotBuilt}, {"AcDbMText", H::NotBuilt}, {"AcDbAttributeDefinition", H::NotBuilt},
        {"AcDb2LineAngularDimension", H::NotBuilt}, {"AcDb3PointAngularDimension", H::NotBuilt},
        {"AcDbAlignedDimension", H::NotBuilt}, {"AcDbDiametricDimension", H::NotBuilt},
        {"AcDbOrdinateDimension", H::NotBuilt}, {"AcDbRadialDimension", H::NotBuilt},
        {"AcDbRotatedDimension", H::NotBuilt}, {"AcDbHatch", H::NotBuilt}, {"AcDbMline", H::NotBuilt},
        {"AcDbBlockReference", H::NotBuilt}, {"AcDbMInsertBlock", H::NotBuilt},
        {"AcDbFace", H::Dropped},
        {"AcDb3dSolid", H::Accepted}, {"AcDbBody", H::Accepted}, {"AcDbRegion", H::Accepted},
        {"AcDbBlockBegin", H::Accepted}, {"AcDbBlockEnd", H::Accepted}, {"AcDbFaceRecord", H::Accepted},
        {"AcDbFcf", H::Accepted}, {"AcDbOleFrame", H::Accepted}, {"AcDbOle2Frame", H::Accepted},
        {"AcDbSequenceEnd", H::Accepted}, {"AcDbShape", H::Accepted}, {"AcDb2dVertex", H::Accepted},
        {"AcDb3dPolylineVertex", H::Accepted}, {"AcDbPolyFaceMeshVertex", H::Accepted},
        {"AcDbPolygonMeshVertex", H::Accepted}, {"AcDbViewport", H::Accepted}, {"AcDbProxyEntity", H::Accepted},
    };
    std::set<std::string> listed;
    for (const auto& c : cases) {
        const KtDwgImportRoute* route = DwgImportRouteOf(c.name);
        // Stops the test at the first unknown name, because the next lines read through the
        // pointer.
        ASSERT_NE(route, nullptr) << c.name;
        EXPECT_EQ(route->handling, c.handling) << c.name;
        // A route carries a reader exactly when its handling is Reader: AcDbLine must have one,
        // while AcDbFace, which is Dropped, must have none.
        EXPECT_EQ(route->reader != nullptr, c.handling == H::Reader) << c.name;
        listed.insert(c.name);
    }
    for (const KtDwgImportRoute& route : DwgImportRoutes())
        EXPECT_TRUE(listed.count(route.className)) << route.className << " is in the table but not in the list";
}

TEST(KtDwgImportDispatch, OtherNamesAreNotImported)
{
    // The lookup is by exact name: a different case ("acdbline") or a trailing blank ("AcDbLine ")
    // finds nothing. Null means the name has no route at all, which differs from Dropped, NotBuilt
    // and Accepted, where a route is found but has no reader.
    const char* const others[] = {"AcDbEntity", "AcDbBlock", "acdbline", "AcDbLine ", "AcDbWipeout", "", "AcDbMLeader"};
    for (const char* name : others)
        EXPECT_EQ(DwgImportRouteOf(name), nullptr) << name;
    // A null name is a permitted argument and is answered like an unknown one.
    EXPECT_EQ(DwgImportRouteOf(nullptr), nullptr);
}

} // namespace
