// The remembered draw methods: each family starts at its default, a setter
// changes its own family only, and the 3D families stay fixed.
#include "core/commands/CAD_LastMethod.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

struct Family {
    const char* name;
    int (*get)();
    void (*set)(int); // null: the family has no setter
    int initial;
};

// The defaults as the draw-method menus list them.
const Family kFamilies[] = {
    {"Line", CAD_GetLastLineMethod, CAD_SetLastLineMethod, 216},
    {"Polyline", CAD_GetLastPolylineMethod, CAD_SetLastPolylineMethod, 224},
    {"Arc", CAD_GetLastArcMethod, CAD_SetLastArcMethod, 228},
    {"Circle", CAD_GetLastCircleMethod, CAD_SetLastCircleMethod, 233},
    {"Polygon", CAD_GetLastPolygonMethod, CAD_SetLastPolygonMethod, 246},
    {"Curve", CAD_GetLastCurveMethod, CAD_SetLastCurveMethod, 249},
    {"Dimension", CAD_GetLastDimensionMethod, CAD_SetLastDimensionMethod, 256},
    {"Marker", CAD_GetLastMarkerMethod, CAD_SetLastMarkerMethod, 212},
    {"Text", CAD_GetLastTextMethod, CAD_SetLastTextMethod, 239},
    {"Box", CAD_GetLastBoxMethod, nullptr, 1625},
    {"Sphere", CAD_GetLastSphereMethod, nullptr, 1628},
    {"Cylinder", CAD_GetLastCylinderMethod, nullptr, 1633},
    {"Cone", CAD_GetLastConeMethod, nullptr, 1638},
    {"Torus", CAD_GetLastTorusMethod, nullptr, 1643},
};

TEST(CAD_LastMethod, EveryFamilyStartsAtItsDefault)
{
    // Nothing in this test program starts a drawing command, so the store
    // is as the program loaded it.
    for (const Family& f : kFamilies)
        EXPECT_EQ(f.get(), f.initial) << f.name;
}

TEST(CAD_LastMethod, ASetterChangesItsOwnFamilyOnly)
{
    int value = 5000;
    for (const Family& changed : kFamilies) {
        if (!changed.set)
            continue;
        const int before = changed.get();
        changed.set(++value);
        EXPECT_EQ(changed.get(), value) << changed.name;
        for (const Family& other : kFamilies) {
            if (&other != &changed) {
                EXPECT_EQ(other.get(), other.initial) << changed.name << " changed " << other.name;
            }
        }
        changed.set(before);
        EXPECT_EQ(changed.get(), changed.initial) << changed.name;
    }
}

TEST(CAD_LastMethod, TheLastSetValueIsKept)
{
    // A method outside the family's list is stored as given: the menu
    // opens on its first row then.
    for (int id : {217, 0, -1, 218}) {
        CAD_SetLastLineMethod(id);
        EXPECT_EQ(CAD_GetLastLineMethod(), id);
    }
    CAD_SetLastLineMethod(216);
}

TEST(CAD_LastMethod, EveryMethodIdBelongsToOneFamilyInTheMenusOrder)
{
    // The families' menus, their control ids and generic commands.
    struct Row {
        int control;
        std::vector<int> methods;
        int generic;
        int (*get)();
    };
    const Row rows[] = {
        {3687, {216, 608, 217, 218, 221, 222, 223}, 203, CAD_GetLastLineMethod},
        {3690, {224, 79, 598, 597, 227}, 204, CAD_GetLastPolylineMethod},
        {3680, {228, 229, 230, 406, 412}, 205, CAD_GetLastArcMethod},
        {3682, {233, 234, 235, 236, 237, 238, 269, 247}, 206, CAD_GetLastCircleMethod},
        {3689, {245, 201, 241, 242, 243, 244, 246, 349}, 208, CAD_GetLastPolygonMethod},
        {3684, {249, 250}, 209, CAD_GetLastCurveMethod},
        {3696, {256, 257, 259, 258, 260, 261, 262, 263, 264, 265}, 0, CAD_GetLastDimensionMethod},
        {3688, {212, 213, 214}, 0, CAD_GetLastMarkerMethod},
        {3692, {239, 612}, 0, CAD_GetLastTextMethod},
        {3681, {1624, 1625}, 1623, CAD_GetLastBoxMethod},
        {3691, {1627, 1628, 1629, 1630}, 1626, CAD_GetLastSphereMethod},
        {3685, {1632, 1633, 1634, 1635}, 1631, CAD_GetLastCylinderMethod},
        {3683, {1637, 1638, 1639, 1640}, 1636, CAD_GetLastConeMethod},
        {3693, {1642, 1643, 1644}, 1641, CAD_GetLastTorusMethod},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        const KtDrawMethodFamily* family = KtDrawMethodFamilyOf(row.methods.front());
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->controlId, row.control);
        EXPECT_EQ(family->methods, row.methods);
        EXPECT_EQ(family->get, row.get);
        EXPECT_EQ(KtDrawMethodFamilyOfGeneric(row.generic), row.generic ? family : nullptr);
        for (int id : row.methods)
            EXPECT_EQ(KtDrawMethodFamilyOf(id), family) << id;
    }
    // Transform Clean (207) sits among the generic ids but is none.
    for (int id : {207, 0, -1, 1, 215, 1622, 1645})
        EXPECT_EQ(KtDrawMethodFamilyOf(id), nullptr) << id;
    EXPECT_EQ(KtDrawMethodFamilyOfGeneric(207), nullptr);
    EXPECT_EQ(KtDrawMethodFamilyOfGeneric(0), nullptr);
}

TEST(CAD_LastMethod, RememberingStoresTheIdWithItsOwnFamily)
{
    struct Case {
        int id;
        int (*get)();
        void (*set)(int);
        int initial;
    };
    // The ellipses by their ids: 247 and 269 are circles, 406 and 412 arcs;
    // the segment polylines: 79 a polyline, 608 a line.
    const Case cases[] = {
        {217, CAD_GetLastLineMethod, CAD_SetLastLineMethod, 216},
        {608, CAD_GetLastLineMethod, CAD_SetLastLineMethod, 216},
        {79, CAD_GetLastPolylineMethod, CAD_SetLastPolylineMethod, 224},
        {247, CAD_GetLastCircleMethod, CAD_SetLastCircleMethod, 233},
        {269, CAD_GetLastCircleMethod, CAD_SetLastCircleMethod, 233},
        {406, CAD_GetLastArcMethod, CAD_SetLastArcMethod, 228},
        {412, CAD_GetLastArcMethod, CAD_SetLastArcMethod, 228},
        {201, CAD_GetLastPolygonMethod, CAD_SetLastPolygonMethod, 246},
        {250, CAD_GetLastCurveMethod, CAD_SetLastCurveMethod, 249},
        {259, CAD_GetLastDimensionMethod, CAD_SetLastDimensionMethod, 256},
        {214, CAD_GetLastMarkerMethod, CAD_SetLastMarkerMethod, 212},
        {612, CAD_GetLastTextMethod, CAD_SetLastTextMethod, 239},
    };
    for (const Case& c : cases) {
        KtRememberDrawMethod(c.id);
        EXPECT_EQ(c.get(), c.id) << c.id;
        for (const Family& other : kFamilies)
            if (other.get != c.get) {
                EXPECT_EQ(other.get(), other.initial) << c.id << " changed " << other.name;
            }
        c.set(c.initial);
    }
    // The 3D families keep their method; an id of no family changes nothing.
    for (int id : {1624, 1627, 1632, 1637, 1642, 207, 0, -5}) {
        KtRememberDrawMethod(id);
        for (const Family& f : kFamilies)
            EXPECT_EQ(f.get(), f.initial) << id << " changed " << f.name;
    }
}

} // namespace
