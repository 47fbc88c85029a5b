// Typed points: the conversions of the 17 input systems worked out by hand
// (polar by cos and sin, isometric faces at 30 degrees, the grid's frame as a
// turn and a shift), the way back checked by converting again, and the field
// texts a user may type, good and bad.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "core/commands/CAD_InputXYZ.h"
#include "core/commands/tests/KtCmdLockTestSupport.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/CAD_Fmt.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) { return degrees * kPi / 180.0; }

// The tolerance is absolute and may be 0: then only an exact match passes, which is how the
// refusal tests show that a point was not written. A NaN fails at any tolerance, since no
// comparison with it holds.
void ExpectNear(const KtGePoint3d& got, const KtGePoint3d& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Sets the matrix and nothing else, so the grid's origin and angle are whatever the type starts
// with. Expectations built on this frame should not depend on those two.
KtInputXYZFrame WorldFrame()
{
    KtInputXYZFrame frame;
    frame.ucs.setToIdentity();
    return frame;
}

// A grid turned 90 degrees about Z and moved to (5, 0, 0): grid X runs along
// world Y, grid Y along world -X.
KtInputXYZFrame TurnedFrame()
{
    KtInputXYZFrame frame;
    // Written row by row with the shift in the fourth column, so a grid point (x, y) lands on
    // world (5 - y, x): grid (1, 0, 0) becomes (5, 1, 0).
    frame.ucs = KtGeMatrix3d(0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Origin and angle differ from the matrix's own shift (5, 0) and turn of 90 degrees, so an
    // expected point tells which of them a system used: an absolute entry near (100, 50) came from
    // the origin, a direction of 30 degrees from the angle.
    frame.gridOrigin = KtGePoint2d(100, 50);
    frame.gridAngle = Rad(30);
    return frame;
}

// One conversion. last[0] is the newest point and the base of a relative entry, last[1] the one
// before it; lastCount says how many of them count, and the rest is filler. Without kInputAbsolute
// an entry is relative, so flags of 0 mean relative too.
struct Case {
    const char* what;
    int system;
    KtGePoint3d typed;
    unsigned flags;
    unsigned lastCount;
    KtGePoint3d last[2];
    KtGePoint3d want;
};

TEST(CAD_InputXYZ, TypedValuesGiveTheWorldPointsWorkedOutByHand)
{
    const double c30 = std::sqrt(3.0) / 2;
    // For the segment going north, last[1] (10, -10) to last[0] (10, 0) points at 90 degrees; the
    // typed 90 is added, and 10 units at 180 degrees from (10, 0, 4) end at (0, 0, 4), keeping the
    // base's Z. For the right face, X runs at 30 degrees and Y straight up, so (2, 1) from (1, 1,
    // 7) gives y = 1 + 2 x 0.5 + 1 = 3.
    const Case cases[] = {
        {"relative XY after (5, 5)", kInputXY, {10, 0, 0}, 0, 1, {{5, 5, 0}, {}}, {15, 5, 0}},
        {"absolute XY", kInputXY, {10, 0, 0}, kInputAbsolute, 1, {{5, 5, 0}, {}}, {10, 0, 0}},
        {"relative polar from the last segment", kInputPolar, {10, Rad(90), 0}, kInputAngleFromLast, 2,
         {{10, 0, 0}, {0, 0, 0}}, {10, 10, 0}},
        {"relative polar, one last point: no added direction", kInputPolar, {10, Rad(90), 0}, kInputAngleFromLast,
         1, {{10, 0, 0}, {}}, {10, 10, 0}},
        {"relative polar after a segment going north", kInputPolar, {10, Rad(90), 0}, kInputAngleFromLast, 2,
         {{10, 0, 4}, {10, -10, 0}}, {0, 0, 4}},
        {"relative polar without the segment's direction", kInputPolar, {10, Rad(90), 0}, 0, 2,
         {{10, 0, 0}, {10, -10, 0}}, {10, 10, 0}},
        {"absolute polar", kInputPolar, {2, Rad(180), 0}, kInputAbsolute, 0, {}, {-2, 0, 0}},
        {"isometric top from the origin", kInputIsoTop, {1, 0, 0}, kInputAbsolute, 0, {}, {c30, 0.5, 0}},
        {"isometric top along its Y", kInputIsoTop, {0, 1, 0}, kInputAbsolute, 0, {}, {-c30, 0.5, 0}},
        {"isometric left of (0, 1)", kInputIsoLeft, {0, 1, 0}, kInputAbsolute, 0, {}, {0, 1, 0}},
        {"isometric left of (1, 0)", kInputIsoLeft, {1, 0, 0}, kInputAbsolute, 0, {}, {-c30, 0.5, 0}},
        {"isometric right relative", kInputIsoRight, {2, 1, 0}, 0, 1, {{1, 1, 7}, {}}, {1 + 2 * c30, 3, 7}},
        {"page XY as XY", kInputPageXY, {3, 4, 0}, kInputAbsolute, 0, {}, {3, 4, 0}},
        {"XYZ relative", kInputXYZ, {1, 2, 3}, 0, 1, {{1, 1, 1}, {}}, {2, 3, 4}},
        {"cylindrical", kInputCylindrical, {2, Rad(90), 3}, kInputAbsolute, 0, {}, {0, 2, 3}},
        {"cylindrical relative", kInputCylindrical, {2, Rad(0), 3}, 0, 1, {{1, 1, 1}, {}}, {3, 1, 4}},
        {"spherical azimuth", kInputSpherical, {2, Rad(90), 0}, kInputAbsolute, 0, {}, {0, 2, 0}},
        {"spherical elevation", kInputSpherical, {2, 0, Rad(90)}, kInputAbsolute, 0, {}, {0, 0, 2}},
        {"spherical both", kInputSpherical, {2, Rad(45), Rad(90)}, kInputAbsolute, 0, {},
         {0, std::sqrt(2.0), std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts far from every expected point, so a call that reports success without writing
        // fails the comparison.
        KtGePoint3d world(-99, -99, -99);
        ASSERT_EQ(CAD_InputXYZToWorld(WorldFrame(), c.system, &c.typed, c.flags, c.lastCount, c.last, &world), 1);
        ExpectNear(world, c.want);
    }
}

TEST(CAD_InputXYZ, GridSystemsGoThroughTheGridsFrame)
{
    const double c30 = std::sqrt(3.0) / 2;
    // An absolute grid entry is turned and shifted, a relative one only turned: (1, 0, 0) from (1,
    // 1, 0) ends at (1, 2, 0), without the 5. Relative grid polar takes the frame's 30 degrees,
    // giving y = 1 + 10 x 0.5 = 6, but with kInputAngleFromLast the last segment's 90 degrees
    // replace them, giving (1, 11, 0). The isometric grid systems move to the grid origin when
    // absolute, and their axes are not turned.
    const Case cases[] = {
        {"grid XY", kInputGridXY, {1, 0, 0}, kInputAbsolute, 0, {}, {5, 1, 0}},
        {"grid XY relative: a vector", kInputGridXY, {1, 0, 0}, 0, 1, {{1, 1, 0}, {}}, {1, 2, 0}},
        {"grid polar absolute", kInputGridPolar, {2, 0, 0}, kInputAbsolute, 0, {}, {5, 2, 0}},
        {"grid polar relative adds the grid angle", kInputGridPolar, {10, 0, 0}, 0, 1, {{1, 1, 0}, {}},
         {1 + 10 * c30, 6, 0}},
        {"grid polar relative from the last segment instead", kInputGridPolar, {10, 0, 0}, kInputAngleFromLast, 2,
         {{1, 1, 0}, {1, 0, 0}}, {1, 11, 0}},
        {"grid isometric top from the grid origin", kInputGridIsoTop, {1, 0, 0}, kInputAbsolute, 0, {},
         {100 + c30, 50.5, 0}},
        {"grid isometric left from the grid origin", kInputGridIsoLeft, {0, 1, 0}, kInputAbsolute, 0, {},
         {100, 51, 0}},
        {"grid isometric right relative from the last point", kInputGridIsoRight, {1, 0, 0}, 0, 1,
         {{0, 0, 0}, {}}, {c30, 0.5, 0}},
        {"user XYZ", kInputUserXYZ, {1, 0, 3}, kInputAbsolute, 0, {}, {5, 1, 3}},
        {"user cylindrical relative", kInputUserCylindrical, {1, 0, 3}, 0, 1, {{1, 1, 1}, {}}, {1, 2, 4}},
        {"user spherical", kInputUserSpherical, {1, 0, 0}, kInputAbsolute, 0, {}, {5, 1, 0}},
        {"XY ignores the grid", kInputXY, {1, 0, 0}, kInputAbsolute, 0, {}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtGePoint3d world(-99, -99, -99);
        ASSERT_EQ(CAD_InputXYZToWorld(TurnedFrame(), c.system, &c.typed, c.flags, c.lastCount, c.last, &world), 1);
        ExpectNear(world, c.want);
    }
}

// A refusal returns 0 and must leave the caller's point as it was, so a caller may keep its
// previous value without a copy.
TEST(CAD_InputXYZ, RefusedEntriesLeaveThePointAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite by itself, but 1e308 + 1e308 passes the largest double, about 1.8e308. At 45 degrees
    // 1.7e308 contributes about 1.2e308 on each axis, which overflows in the same way. Checking
    // the typed values alone would miss both; the result has to be checked.
    const KtGePoint3d last[2] = {{1e308, 1e308, 0}, {0, 0, 0}};
    struct Refusal {
        const char* what;
        int system;
        KtGePoint3d typed;
        unsigned flags;
        unsigned lastCount;
    } refusals[] = {
        {"system 17", 17, {1, 1, 0}, kInputAbsolute, 0},
        {"system -1", -1, {1, 1, 0}, kInputAbsolute, 0},
        {"a NaN value", kInputXY, {nan, 1, 0}, kInputAbsolute, 0},
        {"an infinite angle", kInputPolar, {1, inf, 0}, kInputAbsolute, 0},
        {"a sum past the largest double", kInputXY, {1e308, 1e308, 0}, 0, 1},
        {"a distance whose point is infinite", kInputPolar, {1.7e308, Rad(45), 0}, 0, 1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        KtGePoint3d world(7, 8, 9);
        EXPECT_EQ(CAD_InputXYZToWorld(WorldFrame(), r.system, &r.typed, r.flags, r.lastCount, last, &world), 0);
        ExpectNear(world, {7, 8, 9}, 0);
    }
    // Relative entry before any point was entered, in every system.
    for (int system = 0; system < kInputSystemCount; ++system) {
        SCOPED_TRACE(system);
        KtGePoint3d typed(1, 0, 0), world(7, 8, 9);
        EXPECT_EQ(CAD_InputXYZToWorld(WorldFrame(), system, &typed, 0, 0, nullptr, &world), 0);
        // Asking for the last segment's direction does not make the entry absolute, so it still
        // needs a base point.
        EXPECT_EQ(CAD_InputXYZToWorld(WorldFrame(), system, &typed, kInputAngleFromLast, 0, nullptr, &world), 0);
        ExpectNear(world, {7, 8, 9}, 0);
        KtGePoint3d back(7, 8, 9);
        // The way back needs the base as well. Here world is still (7, 8, 9), as the refused calls
        // above left it.
        EXPECT_EQ(CAD_InputXYZFromWorld(WorldFrame(), system, &world, 0, 0, nullptr, &back), 0);
        ExpectNear(back, {7, 8, 9}, 0);
    }
}

// The systems whose typed values reach only the base's Z.
bool KeepsBaseZ(int system)
{
    // The two range tests rely on the isometric constants of each group being consecutive. A
    // system numbered in between would be flattened too, and its Z would go untested.
    return system == kInputPolar || system == kInputGridPolar || (system >= kInputIsoTop && system <= kInputIsoRight)
           || (system >= kInputGridIsoTop && system <= kInputGridIsoRight);
}

// Compares world points, not typed values, because different entries can name one point: at the
// origin any angle does. Two frames, 17 systems, three flag sets and five points make 510 round
// trips.
TEST(CAD_InputXYZ, WorldToTypedToWorldInEverySystem)
{
    const KtGePoint3d worlds[] = {{0, 0, 0}, {12.5, -3, 0}, {-40, 17.25, 6}, {0.001, 1e4, -2}, {3, 4, 5}};
    // The segment from (-5, -9) to (2, -1) runs at about 49 degrees, off both axes, so a direction
    // taken backwards or with x and y exchanged changes the result.
    const KtGePoint3d last[2] = {{2, -1, 0}, {-5, -9, 0}};
    const unsigned flagSets[] = {kInputAbsolute, 0, kInputAngleFromLast};
    int checked = 0;
    for (const KtInputXYZFrame& frame : {WorldFrame(), TurnedFrame()})
        for (int system = 0; system < kInputSystemCount; ++system)
            for (unsigned flags : flagSets)
                for (KtGePoint3d world : worlds) {
                    // Two typed numbers cannot carry a height, so the point is first moved to the
                    // plane the entry can reach: (-40, 17.25, 6) is tested as z 0 in absolute
                    // polar. The loop variable is a copy, so the next system gets the full point
                    // again.
                    if (KeepsBaseZ(system))
                        world.z = flags & kInputAbsolute ? 0 : last[0].z;
                    SCOPED_TRACE(testing::Message() << "system " << system << " flags " << flags << " world "
                                                    << world.x << ", " << world.y << ", " << world.z);
                    KtGePoint3d typed, back;
                    ASSERT_EQ(CAD_InputXYZFromWorld(frame, system, &world, flags, 2, last, &typed), 1);
                    ASSERT_EQ(CAD_InputXYZToWorld(frame, system, &typed, flags, 2, last, &back), 1);
                    // Wider than the default, as the tolerance is absolute while y reaches 1e4 and
                    // many systems go through angles and square roots.
                    ExpectNear(back, world, 1e-7);
                    ++checked;
                }
    // Fails if the loops ran over nothing, which would otherwise pass silently.
    EXPECT_GT(checked, 0);
}

// A round trip also succeeds when both directions share the same mistake; these rows pin the typed
// side. The angle of (-10, 0) is +180 degrees, not -180, and a point straight above the origin
// gets azimuth 0.
TEST(CAD_InputXYZ, TheWayBackShowsTheValuesAUserWouldType)
{
    const double c30 = std::sqrt(3.0) / 2;
    struct Shown {
        int system;
        KtGePoint3d world;
        KtGePoint3d typed;
    } shown[] = {
        {kInputXY, {3, 4, 0}, {3, 4, 0}},
        {kInputPolar, {0, 10, 0}, {10, Rad(90), 0}},
        {kInputPolar, {-10, 0, 0}, {10, Rad(180), 0}},
        {kInputIsoTop, {c30, 0.5, 0}, {1, 0, 0}},
        {kInputIsoLeft, {0, 1, 0}, {0, 1, 0}},
        {kInputIsoRight, {c30, 1.5, 0}, {1, 1, 0}},
        {kInputCylindrical, {0, 2, 3}, {2, Rad(90), 3}},
        {kInputSpherical, {0, 0, 2}, {2, 0, Rad(90)}},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.system);
        KtGePoint3d typed;
        ASSERT_EQ(CAD_InputXYZFromWorld(WorldFrame(), s.system, &s.world, kInputAbsolute, 0, nullptr, &typed), 1);
        ExpectNear(typed, s.typed);
    }
}

TEST(CAD_InputXYZ, IsometricFacesAndOtherFaces)
{
    const KtGePoint3d typed(2, 0, 0), base(1, 1, 5);
    KtGePoint3d world;
    // An unknown face is not refused like an unknown system: the call returns 1 and gives the base
    // itself.
    EXPECT_EQ(CAD_InputXYZIsometric(7, &typed, &base, &world), 1);
    ExpectNear(world, base, 0);
    EXPECT_EQ(CAD_InputXYZIsometric(2, &typed, &base, &world), 1);
    // Two units along 30 degrees from (1, 1, 5): x = 1 + 2 cos 30, y = 1 + 2 x 0.5, Z from the
    // base.
    ExpectNear(world, {1 + std::sqrt(3.0), 2, 5});
}

TEST(CAD_InputXYZ, FieldsOfTheSystems)
{
    KtInputXYZFields fields;
    ASSERT_TRUE(CAD_InputXYZFieldsOf(kInputPolar, &fields));
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(fields.types[0], 0x4020103u);
    EXPECT_EQ(fields.types[1], 0x30103u);
    EXPECT_EQ(fields.labels[0], 8598);
    EXPECT_EQ(fields.labels[1], 8599);
    ASSERT_TRUE(CAD_InputXYZFieldsOf(kInputIsoLeft, &fields));
    EXPECT_EQ(fields.types[0], 0x1020103u);
    EXPECT_EQ(fields.types[1], 0x2020103u);
    EXPECT_EQ(fields.labels[1], 8597);
    ASSERT_TRUE(CAD_InputXYZFieldsOf(kInputPageXY, &fields));
    EXPECT_EQ(fields.types[1], 0x21020505u);
    ASSERT_TRUE(CAD_InputXYZFieldsOf(kInputUserSpherical, &fields));
    EXPECT_EQ(fields.count, 3);
    EXPECT_EQ(fields.types[2], 0x30103u);
    EXPECT_EQ(fields.labels[2], 8601);
    // Holds the spherical fields from the call above, so the comparison below shows that refused
    // system numbers did not overwrite them.
    const KtInputXYZFields before = fields;
    EXPECT_FALSE(CAD_InputXYZFieldsOf(17, &fields));
    EXPECT_FALSE(CAD_InputXYZFieldsOf(-1, &fields));
    EXPECT_EQ(fields.types[2], before.types[2]);
}

// Adds nothing to its base, whose user interface and drawing variables the parsing tests need; the
// conversions above take their frame as an argument and do without it.
class CAD_InputXYZParseTest : public KtCmdModeTest {};

// CAD_InputXYZParse returns -1 when every field was read, otherwise the index of the field that
// failed.
TEST_F(CAD_InputXYZParseTest, TypedTextsReadByTheirFieldsKinds)
{
    const char* xy[] = {"10'", "8'"};
    // Starts at -1 so that the expected Z of 0 proves a two-field system writes Z too. Feet become
    // inches: 10' is 120.
    KtGePoint3d typed(-1, -1, -1);
    ASSERT_EQ(CAD_InputXYZParse(kInputXY, xy, 2, &typed), -1);
    ExpectNear(typed, {120, 96, 0});

    // The bearing starts at north, 90 degrees, and turns 45 towards east, leaving 45 degrees from
    // the X axis, stored in radians.
    const char* polar[] = {"15'", "N 45 E"};
    ASSERT_EQ(CAD_InputXYZParse(kInputPolar, polar, 2, &typed), -1);
    ExpectNear(typed, {180, Rad(45), 0});

    // An empty field reads as exactly 0 and is not an error.
    const char* empty[] = {"", ""};
    ASSERT_EQ(CAD_InputXYZParse(kInputXY, empty, 2, &typed), -1);
    ExpectNear(typed, {0, 0, 0}, 0);
}

TEST_F(CAD_InputXYZParseTest, BadTextsAreToldAndNothingIsRead)
{
    const std::string longText(10000, '9');
    // Each text fails for its own reason: 1e400 and the 10000 nines exceed a double, 3/0 has no
    // value, and N 45 E is good in an angle field but not in this length field. The array keeps a
    // pointer into longText, which must therefore outlive it.
    const char* bad[] = {"abc", "1e400", "NaN", "3/0", "=2*(3+", "N 45 E", longText.c_str()};
    for (const char* text : bad) {
        SCOPED_TRACE(std::string(text).substr(0, 20));
        // Emptied for each text, or a notice left by the previous one would satisfy the check
        // below.
        Ui().boxes.clear();
        Ui().status.clear();
        // The first field is good and the second bad, so the result must be 1; x staying at 7
        // shows that nothing is stored until all fields are read.
        const char* texts[] = {"1", text};
        KtGePoint3d typed(7, 8, 9);
        EXPECT_EQ(CAD_InputXYZParse(kInputXY, texts, 2, &typed), 1);
        ExpectNear(typed, {7, 8, 9}, 0);
        EXPECT_FALSE(Ui().boxes.empty() && Ui().status.empty()) << "the user was told nothing";
    }
    // Without the leading "=" the length before the unfinished expression
    // reads, with a warning about the rest.
    const char* partial[] = {"2*(3+", "1"};
    KtGePoint3d part(7, 8, 9);
    Ui().boxes.clear();
    Ui().status.clear();
    EXPECT_EQ(CAD_InputXYZParse(kInputXY, partial, 2, &part), -1);
    ExpectNear(part, {2, 1, 0}, 0);
    EXPECT_FALSE(Ui().boxes.empty() && Ui().status.empty());
    // In an angle field a compass direction reads; letters do not.
    const char* angle[] = {"1", "abc"};
    KtGePoint3d typed(7, 8, 9);
    Ui().boxes.clear();
    EXPECT_EQ(CAD_InputXYZParse(kInputPolar, angle, 2, &typed), 1);
    EXPECT_FALSE(Ui().boxes.empty());
    const char* outside[] = {"1", "1"};
    // An unknown system gives 0, the same value as a bad first field, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(CAD_InputXYZParse(17, outside, 2, &typed), 0);
    EXPECT_EQ(CAD_InputXYZParse(-1, outside, 2, &typed), 0);
    ExpectNear(typed, {7, 8, 9}, 0);
}

TEST_F(CAD_InputXYZParseTest, ACommaReadsAsOneNumberOrIsRefused)
{
    // "1,5" is not a decimal here: whatever the field makes of it, the point
    // is finite or nothing is read.
    const char* texts[] = {"1,5", "2"};
    KtGePoint3d typed(7, 8, 9), world;
    const int bad = CAD_InputXYZParse(kInputXY, texts, 2, &typed);
    if (bad == -1) {
        EXPECT_TRUE(std::isfinite(typed.x));
        // This overload takes no frame; a value the parser accepted must also convert.
        EXPECT_EQ(CAD_InputXYZToWorld(kInputXY, &typed, kInputAbsolute, 0, nullptr, &world), 1);
    } else {
        // The second text is good, so a refusal has to name field 0.
        EXPECT_EQ(bad, 0);
        ExpectNear(typed, {7, 8, 9}, 0);
    }
}

// Without a frame argument the conversion reads the active drawing's variables: the origin (100,
// 50) moves the grid's isometric system and leaves the plain one at the world origin.
TEST_F(CAD_InputXYZParseTest, TheActiveDrawingsGridIsUsed)
{
    Vars().GridOrigin = KtGePoint2d(100, 50);
    const KtGePoint3d typed(1, 0, 0);
    KtGePoint3d world;
    ASSERT_EQ(CAD_InputXYZToWorld(kInputGridIsoTop, &typed, kInputAbsolute, 0, nullptr, &world), 1);
    ExpectNear(world, {100 + std::sqrt(3.0) / 2, 50.5, 0});
    ASSERT_EQ(CAD_InputXYZToWorld(kInputIsoTop, &typed, kInputAbsolute, 0, nullptr, &world), 1);
    ExpectNear(world, {std::sqrt(3.0) / 2, 0.5, 0});
}

} // namespace

namespace {

TEST_F(CAD_InputXYZParseTest, SnapLettersAtTheStartOfALengthFieldRunTheirCommands)
{
    // Set here and in the next test, so neither depends on which ran first.
    KtIni::SetBool(kMultiSnap, false);
    // The length value is the lower three bytes of the length types listed for the systems above;
    // the angle value is the type of polar entry's second field.
    const uint32_t length = 0x20103, angle = 0x30103;
    struct Key {
        char ch;
        int want;
    } keys[] = {
        {'g', 417}, {'E', 418}, {'n', 419}, {'a', 428}, {'r', 429}, {'j', 468}, {'s', 427},
        {'u', 432}, {'x', 445}, {'y', 446}, {'o', 448}, {'l', 436},
        {'w', 0},   {'d', 0},   {'f', 0},   {'2', 0},   {'1', 0},   {'.', 0},   {'\'', 0},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.ch);
        // The cast keeps bytes above 0x7F positive where char is signed. Digits, the point and the
        // foot mark must give 0, as they begin a length.
        EXPECT_EQ(CAD_InputXYZSnapKeyCommand(static_cast<unsigned char>(k.ch), true, length), k.want);
        // Typed after the start, or into an angle field, the letter is text.
        EXPECT_EQ(CAD_InputXYZSnapKeyCommand(static_cast<unsigned char>(k.ch), false, length), 0);
        EXPECT_EQ(CAD_InputXYZSnapKeyCommand(static_cast<unsigned char>(k.ch), true, angle), 0);
    }
    // A byte outside ASCII is no command letter; as a signed char it would be -23.
    EXPECT_EQ(CAD_InputXYZSnapKeyCommand(0xE9, true, length), 0);
}

TEST_F(CAD_InputXYZParseTest, WithMultiSnapLettersAreTyped)
{
    KtIni::SetBool(kMultiSnap, true);
    for (char ch : {'g', 'a', 'x', 'n'})
        EXPECT_EQ(CAD_InputXYZSnapKeyCommand(static_cast<unsigned char>(ch), true, 0x20103), 0) << ch;
}

} // namespace

namespace {

// Dialog items as data: each id is its own window; texts and visibility kept.
class ItemsUi : public PfTestUi {
public:
    // The id itself becomes the pointer and the setters below turn it back into a key, so label
    // 3159 is found under texts[3159]. These windows must not be dereferenced. A null dialog or an
    // id of 0 or less gives null.
    PfWindow* GetDlgItem(PfWindow* dialog, int id) override
    {
        return dialog && id > 0 ? reinterpret_cast<PfWindow*>(static_cast<intptr_t>(id)) : nullptr;
    }
    void SetWindowText(PfWindow* window, const std::string& text) override
    {
        texts[static_cast<int>(reinterpret_cast<intptr_t>(window))] = text;
    }
    void ShowWindow(PfWindow* window, bool show) override
    {
        shows.push_back({static_cast<int>(reinterpret_cast<intptr_t>(window)), show});
    }
    // Keeps the last text of each item, while shows keeps every call in order, so hiding and then
    // showing an item remains visible as two entries.
    std::map<int, std::string> texts;
    std::vector<std::pair<int, bool>> shows;
};

// Puts its own ItemsUi in place of the base's user interface; its tests read ui, not Ui().
class CAD_InputXYZDialogTest : public CAD_InputXYZParseTest {
protected:
    void SetUp() override
    {
        CAD_InputXYZParseTest::SetUp();
        m_before = PfSetUi(&ui);
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the tables go while ui is still installed, and the previous
        // interface returns before the base tears down and before ui is destroyed with the
        // fixture.
        m_tables.reset();
        PfSetUi(m_before);
        CAD_InputXYZParseTest::TearDown();
    }
    // A made-up handle that is not null, so GetDlgItem answers; its value, 4096, is none of the
    // item ids used here.
    PfWindow* Dialog() { return reinterpret_cast<PfWindow*>(static_cast<intptr_t>(0x1000)); }
    ItemsUi ui;

private:
    PfUi* m_before = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

TEST_F(CAD_InputXYZDialogTest, FieldsGetTheSystemsLabelsAndTypes)
{
    // z starts with a value of its own, so the check below can tell "left alone" from "set to 0".
    uint32_t x = 0, y = 0, z = 0x4020103;
    CAD_InputXYZFields(kInputPolar, &x, &y, &z, Dialog(), 0, 3159, 3160, 3161, 3158);
    EXPECT_EQ(x, 0x4020103u);
    EXPECT_EQ(y, 0x30103u);
    EXPECT_EQ(z, 0x4020103u); // a two-field system leaves Z
    EXPECT_EQ(ui.texts[3159], "R:");
    EXPECT_EQ(ui.texts[3160], "\xc3\x98:");
    // Uses count because operator[] would insert an empty text for the missing label.
    EXPECT_EQ(ui.texts.count(3161), 0u);
    // The "Relative" check box is hidden, then shown again for polar entry.
    EXPECT_EQ(ui.shows, (std::vector<std::pair<int, bool>>{{3158, false}, {3158, true}}));

    ui.shows.clear();
    CAD_InputXYZFields(kInputUserSpherical, &x, &y, &z, Dialog(), 0, 3159, 3160, 3161, 3158);
    EXPECT_EQ(z, 0x30103u);
    // The literal is split because a hex escape takes every hex digit that follows: joined, the 2
    // would become part of \x98.
    EXPECT_EQ(ui.texts[3161], "\xc3\x98" "2:");
    EXPECT_EQ(ui.shows, (std::vector<std::pair<int, bool>>{{3158, false}}));

    ui.shows.clear();
    // For an unknown system the check box is still hidden, but the types stay, so hiding does not
    // depend on the system being valid.
    x = y = z = 7;
    CAD_InputXYZFields(17, &x, &y, &z, Dialog(), 0, 3159, 3160, 3161, 3158);
    EXPECT_EQ(x, 7u);
    EXPECT_EQ(ui.shows, (std::vector<std::pair<int, bool>>{{3158, false}}));
}

// The string id chooses the sentence and the system supplies the name in its parentheses; the
// result goes to the item given by id.
TEST_F(CAD_InputXYZDialogTest, ThePromptNamesTheSystem)
{
    CAD_InputXYZPrompt(Dialog(), 3154, kIdsEnterAbsoluteCoordinates, kInputPolar);
    EXPECT_EQ(ui.texts[3154], "Enter absolute (Polar) coordinates:");
    CAD_InputXYZPrompt(Dialog(), 3154, kIdsEnterRelativeCoordinates, kInputXY);
    EXPECT_EQ(ui.texts[3154], "Enter relative (XY) coordinates:");
}

} // namespace
