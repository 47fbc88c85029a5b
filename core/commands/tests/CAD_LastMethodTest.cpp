// The remembered draw methods: each family starts at its default, a setter
// changes its own family only, and the 3D families stay fixed.
#include "core/commands/CAD_LastMethod.h"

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

} // namespace
