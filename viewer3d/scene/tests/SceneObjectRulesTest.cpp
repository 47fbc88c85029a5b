// A scene object's material name, point lists, meshes and ground limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer3d/scene/C3DSceneObjectRules.h"

using namespace solidor;

namespace {

// The expected names show the steps. A drive such as "C:\" or a leading slash is dropped,
// separators and spaces become "_", the extension is cut, and the second argument follows after
// "_". In "dir.v2/rose" the last dot stands before the last separator, so it is no extension and
// stays. An empty path still yields "_S".
TEST(SceneObjectRules, MaterialNames)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Plants\\rose.png", "Plants_rose_S"},
        {"C:\\My Plants\\red rose.png", "My_Plants_red_rose_S"},
        {"/srv/pictures/oak tree.jpeg", "srv_pictures_oak_tree_S"},
        {"rose.png", "rose_S"},
        {"dir.v2/rose", "dir.v2_rose_S"},
        {"", "_S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectMaterialName(c.path, "S"), c.name) << c.path;
}

// A "|" parts the points and a comma parts the coordinates. Text without a comma, such as "12",
// yields an empty list, while "7,8" yields one point whose missing z is 0.
TEST(SceneObjectRules, CurvePointLists)
{
    const auto two = ParseCurvePoints("1,2,3|4,5,6");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(two[1], Ogre::Vector3(4, 5, 6));
    EXPECT_TRUE(ParseCurvePoints("12").empty());
    const auto short_ = ParseCurvePoints("7,8");
    ASSERT_EQ(short_.size(), 1u);
    EXPECT_EQ(short_[0], Ogre::Vector3(7, 8, 0));
    // Bad fields do not drop their point. The letter, the nan, the number too large for a float
    // and the empty fields are read as 0, and a leading plus sign is accepted.
    const auto bad = ParseCurvePoints("x,nan,1e300|,,|2.5,-1,+4");
    ASSERT_EQ(bad.size(), 3u);
    EXPECT_EQ(bad[0], Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(bad[1], Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(bad[2], Ogre::Vector3(2.5f, -1, 4));

    // Writing cuts towards zero: 1.7 becomes 1, -1.7 becomes -1, and -0.2 becomes 0 without a
    // minus sign.
    EXPECT_EQ(CurvePointsText({Ogre::Vector3(1.7f, 2.2f, 0), Ogre::Vector3(3, 4, 5)}), "1,2,0|3,4,5");
    EXPECT_EQ(CurvePointsText({Ogre::Vector3(-1.7f, 0.9f, -0.2f)}), "-1,0,0");
    EXPECT_EQ(CurvePointsText({}), "");
    // C++ leaves the conversion of an out-of-range float to int undefined, so the values are held
    // at the 32-bit limits and a NaN is written as 0.
    EXPECT_EQ(CurvePointsText({Ogre::Vector3(3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN())}),
        "2147483647,-2147483648,0");
}

TEST(SceneObjectRules, LargePointListsRoundTrip)
{
    std::string text;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Whole numbers up to 99,999 are exact in a float, so the text must come back character for
    // character.
    for (int i = 0; i < 100000; ++i)
        text += (i ? "|" : "") + std::to_string(i) + "," + std::to_string(-i) + ",1";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    const auto points = ParseCurvePoints(text);
    ASSERT_EQ(points.size(), 100000u);
    EXPECT_EQ(points[99999], Ogre::Vector3(99999, -99999, 1));
    EXPECT_EQ(CurvePointsText(points), text);
}

TEST(SceneObjectRules, PictureMeshes)
{
    // With kind 0 the second argument picks the plane; 12 and -1 fall back to plane_8. Kinds 3 and
    // 5 have no mesh name, and the unknown kind 99 gets plane_1.
    EXPECT_EQ(PictureMeshName(0, 0), "plane_0.mesh");
    EXPECT_EQ(PictureMeshName(0, 5), "plane_5.mesh");
    EXPECT_EQ(PictureMeshName(0, 8), "plane_8.mesh");
    EXPECT_EQ(PictureMeshName(0, 12), "plane_8.mesh");
    EXPECT_EQ(PictureMeshName(0, -1), "plane_8.mesh");
    EXPECT_EQ(PictureMeshName(1, 0), "CurvedPlane.mesh");
    EXPECT_EQ(PictureMeshName(2, 3), "Wall.mesh");
    EXPECT_EQ(PictureMeshName(3, 0), "");
    EXPECT_EQ(PictureMeshName(5, 0), "");
    EXPECT_EQ(PictureMeshName(4, 0), "plane_1.mesh");
    EXPECT_EQ(PictureMeshName(99, 0), "plane_1.mesh");
}

TEST(SceneObjectRules, MoveLimitsAreThoseOfTheGroundArea)
{
    // Ground box maximum (1000, _, 2000), bottom width 400: x from 200 - 500
    // = -300 to 500 + 200 = 700 (not symmetric), z from -(1000 + 511) =
    // -1511 to 1000 - 511 = 489.
    const Ogre::Vector3 groundMax(1000, 50, 2000);
    const struct {
        Ogre::Vector3 in, out;
    } cases[] = {
        {{0, 5, 0}, {0, 5, 0}},
        {{-300, 0, -1511}, {-300, 0, -1511}},   // on the limits: unchanged
        {{700, 0, 489}, {700, 0, 489}},
        {{-301, 0, -1512}, {-300, 0, -1511}},
        {{701, 7, 490}, {700, 7, 489}},
        {{-1e9f, 0, 1e9f}, {-300, 0, 489}},
        {{650, 0, 0}, {650, 0, 0}},             // beyond -x's limit in size, inside +x's
    };
    // x and z are held separately and the height passes through, so (701, 7, 490) becomes (700, 7,
    // 489).
    for (const auto& c : cases)
        EXPECT_EQ(HoldInsideGround(c.in, groundMax, 400), c.out) << c.in;
}

} // namespace
