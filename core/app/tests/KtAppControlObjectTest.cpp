// The control object factory over the control-id table: the table file
// against rows typed from the table of the drawing core's control ids, the
// divider, the gaps and ids outside the table, the class registry by name
// that several ids share, and memory running out.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/app/KtControlIds.h"
#include "core/app/KtControlTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/entities/KtCtlData.h"

namespace {

// Checks how control ids turn into control objects by comparing three sources: rows read from the
// table file, rows looked up in the compiled dispatch table, and a listing typed into the test. An
// id leads to a row, the row names a class, and the creator registered under that class name makes
// the object, so ids sharing a class share one creator. The registry outlives a single test, so
// the fixture saves the creators it may replace before the body runs and puts them back
// afterwards. Objects made by the test's own creator have a distinct subclass, which lets a
// dynamic_cast tell them from plain controls.
class KtTestCtl : public KtCtl {
public:
    using KtCtl::KtCtl;
};

// The classes whose creators the tests replace or clear. A test that registers a creator for a
// further class needs its name here, because SetUp and TearDown save and restore just these four
// and the change would otherwise reach later tests.
const char* const kTestClasses[] = {"KtCtl_ArcCenter", "KtCtl_Color", "KtCtl_LightColorDlg", "KtCtl_Divider"};

class KtAppControlObjectTest : public KtAppCommandTest {
protected:
    // The base fixture is set up first, then the creators are read before the test body can change
    // them. A class with no creator is saved as null, which is a valid state to restore.
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        // Whatever the objects of this program registered for these classes
        // comes back after the test.
        for (const char* name : kTestClasses)
            m_saved[name] = KtFindControlClass(name);
    }
    // Undoes the registrations in the reverse order of SetUp: the creators go back first, then the
    // base fixture is torn down. Registering a saved null clears the class again, so a test that
    // added a creator to an unregistered class leaves nothing behind.
    void TearDown() override
    {
        for (const auto& [name, create] : m_saved)
            KtRegisterControlClass(name.c_str(), create);
        KtAppCommandTest::TearDown();
    }
    // GetControlObject hands back a raw pointer that the caller owns. Wrapping it at once frees
    // the object even when an assertion ends the test early, and a null result simply becomes an
    // empty unique_ptr.
    std::unique_ptr<KtCtl> create(int id) { return std::unique_ptr<KtCtl>(app.GetControlObject(id)); }

    // Creator by class name as found before the test, null where none was registered.
    std::map<std::string, KtCtlCreator> m_saved;
};

// Passes the requested id on to the control, so a test can check which id reached the creator. The
// function's address also serves as the expected value when the registry is asked for a creator.
KtCtl* MakeTestControl(int id) { return new KtTestCtl(id); }

// One data line of the table file, holding its first four tab-separated fields in file order.
struct FileRow {
    int id;
    std::string name, family, className;
};

// Reads the rows in file order without sorting or checking for duplicates, which leaves those
// checks to the tests. A file that can't be opened gives an empty vector rather than an error, so
// callers have to notice missing rows themselves.
std::vector<FileRow> ReadTableFile()
{
    std::ifstream in(KT_CONTROLS_TABLE);
    std::vector<FileRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # carry no row. They must be skipped before the
        // parsing below, because std::stoi throws on text without a number.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        FileRow row;
        std::string id;
        // The id is read as text first because getline with a tab delimiter yields strings.
        // Splitting on tabs alone keeps any spaces inside a field.
        std::getline(fields, id, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.family, '\t');
        // Takes the text up to the next tab or the end of the line, so further columns would be
        // ignored. A line with too few tabs leaves the later fields empty, and the comparisons
        // with the listing then fail for that row.
        std::getline(fields, row.className, '\t');
        row.id = std::stoi(id);
        rows.push_back(row);
    }
    return rows;
}


// The control-id table of the drawing core as it is written down, family by
// family: the ids ("a", "a and b", "a-b") and the class they make.
struct ListedIds {
    const char* family;
    // One or more ids in the form ExpandIds reads: words separated by spaces, where "and" is
    // filler and a dash marks an inclusive range.
    const char* ids;
    const char* className;
};
// Typed separately from the table file so that the two can check each other. Most entries hold one
// id, while the two shared colour classes hold several: "2855 and 4113-4114" stands for 3 ids and
// "3641 and 3643 and 3650-3655" for 8. Expanded, the listing has 216 ids, the row count expected
// of the file. Entries are grouped by family, so the ids don't ascend through the whole array.
const ListedIds kListed[] = {
    {"KtCtlData", "2332", "KtCtl_ArcAngleDelta"}, {"KtCtlData", "2333", "KtCtl_ArcAngleStart"},
    {"KtCtlData", "2334", "KtCtl_ArcCenter"}, {"KtCtlData", "2335", "KtCtl_SegmentLength"},
    {"KtCtlData", "2336", "KtCtl_SegmentAngle"}, {"KtCtlData", "2337", "KtCtl_ArcRadius"},
    {"KtCtlData", "2343", "KtCtl_CirCenter"}, {"KtCtlData", "2344", "KtCtl_ThreeDDepth"},
    {"KtCtlData", "2346", "KtCtl_CirRadius"}, {"KtCtlData", "2349", "KtCtl_DmaLabelText"},
    {"KtCtlData", "2350", "KtCtl_DmdAngleZ"}, {"KtCtlData", "2351", "KtCtl_DmdLabelText"},
    {"KtCtlData", "2352", "KtCtl_DmlAngleZ"}, {"KtCtlData", "2353", "KtCtl_DmlBaselineExtLen"},
    {"KtCtlData", "2354", "KtCtl_DmlDefExtLen"}, {"KtCtlData", "2356", "KtCtl_DmlLabelText"},
    {"KtCtlData", "2357", "KtCtl_DmoLabelText"}, {"KtCtlData", "2358", "KtCtl_DmoOrdinate"},
    {"KtCtlData", "2359", "KtCtl_DmoOrigin"}, {"KtCtlData", "2360", "KtCtl_DmoText"},
    {"KtCtlData", "2361", "KtCtl_DrawOffset"}, {"KtCtlData", "2363", "KtCtl_ExtrusionThickness"},
    {"KtCtlData", "2368", "KtCtl_LineAngle"}, {"KtCtlData", "2369", "KtCtl_LineEnd"},
    {"KtCtlData", "2371", "KtCtl_LineLength"}, {"KtCtlData", "2372", "KtCtl_LineLineAngle"},
    {"KtCtlData", "2373", "KtCtl_LineStart"}, {"KtCtlData", "2375", "KtCtl_MkrAngleZ"},
    {"KtCtlData", "2378", "KtCtl_MkrOrigin"}, {"KtCtlData", "2379", "KtCtl_MkrSize"},
    {"KtCtlData", "2383", "KtCtl_OlePosition"}, {"KtCtlData", "2384", "KtCtl_OleScale"},
    {"KtCtlData", "2386", "KtCtl_PolyWidth"}, {"KtCtlData", "2387", "KtCtl_PrgAngleZ"},
    {"KtCtlData", "2388", "KtCtl_PrgCenter"}, {"KtCtlData", "2389", "KtCtl_TextWrapWidth"},
    {"KtCtlData", "2391", "KtCtl_PrgNSides"}, {"KtCtlData", "2392", "KtCtl_PrgRadius"},
    {"KtCtlData", "2393", "KtCtl_SegBulge"}, {"KtCtlData", "2394", "KtCtl_SegWidth"},
    {"KtCtlData", "2395", "KtCtl_BackgroundFile"}, {"KtCtlData", "2396", "KtCtl_SymAngleZ"},
    {"KtCtlData", "2397", "KtCtl_SymbolOffset"}, {"KtCtlData", "2398", "KtCtl_SymbolOpening"},
    {"KtCtlData", "2399", "KtCtl_SymOrigin"}, {"KtCtlData", "2400", "KtCtl_SymScale"},
    {"KtCtlData", "2403", "KtCtl_UcsOrigin"}, {"KtCtlData", "2404", "KtCtl_UcsRotateX"},
    {"KtCtlData", "2405", "KtCtl_UcsRotateY"}, {"KtCtlData", "2406", "KtCtl_UcsRotateZ"},
    {"KtCtlData", "2407", "KtCtl_SymbolSpacingY"}, {"KtCtlData", "2408", "KtCtl_SymbolSpacingX"},
    {"KtCtlData", "2410", "KtCtl_TextAngleZ"}, {"KtCtlData", "2414", "KtCtl_TextHeight"},
    {"KtCtlData", "2417", "KtCtl_TrmBoxAngle"}, {"KtCtlData", "2418", "KtCtl_TrmBreakLen"},
    {"KtCtlData", "2419", "KtCtl_TrmChamfer"}, {"KtCtlData", "2422", "KtCtl_TrmFilletRadius"},
    {"KtCtlData", "2423", "KtCtl_TrmSubdivisions"}, {"KtCtlData", "2425", "KtCtl_Azimuth"},
    {"KtCtlData", "2426", "KtCtl_EyeHeight"}, {"KtCtlData", "2427", "KtCtl_Lens"},
    {"KtCtlData", "2428", "KtCtl_TargetHeight"}, {"KtCtlData", "2435", "KtCtl_WallOffset"},
    {"KtCtlData", "2436", "KtCtl_WallWidth"}, {"KtCtlData", "2438", "KtCtl_XfmAngleZ"},
    {"KtCtlData", "2442", "KtCtl_XfmScale"}, {"KtCtlData", "2443", "KtCtl_ViewportPageScale"},
    {"KtCtlData", "2444", "KtCtl_ViewportWorldScale"}, {"KtCtlData", "2535", "KtCtl_SizeHeight"},
    {"KtCtlData", "2536", "KtCtl_SizeWidth"}, {"KtCtlData", "2644", "KtCtl_RoofOverhang"},
    {"KtCtlData", "2645", "KtCtl_RoofAngle"}, {"KtCtlData", "2859", "KtCtl_PropHatchScale"},
    {"KtCtlData", "2999", "KtCtl_GroundZ"}, {"KtCtlData", "3003", "KtCtl_CloudBulge"},
    {"KtCtlData", "3006", "KtCtl_ViewTarget"}, {"KtCtlData", "3007", "KtCtl_ViewEye"},
    {"KtCtlData", "3011", "KtCtl_PolyVertex"}, {"KtCtlData", "3013", "KtCtl_PolyVerticesSetX"},
    {"KtCtlData", "3014", "KtCtl_PolyVerticesSetY"}, {"KtCtlData", "3015", "KtCtl_PolyVerticesSetZ"},
    {"KtCtlData", "3016", "KtCtl_PolySegBulge"}, {"KtCtlData", "3017", "KtCtl_PolySegWidth"},
    {"KtCtlData", "3030", "KtCtl_GridMajor"}, {"KtCtlData", "3031", "KtCtl_GridSubdivision"},
    {"KtCtlData", "3032", "KtCtl_GridOffset"}, {"KtCtlData", "3033", "KtCtl_GridOrigin"},
    {"KtCtlData", "3034", "KtCtl_GridAngle"}, {"KtCtlData", "3039", "KtCtl_GridSnap"},
    {"KtCtlData", "3040", "KtCtl_GridMinimum"}, {"KtCtlData", "3041", "KtCtl_GridMaximum"},
    {"KtCtlData", "3042", "KtCtl_GridMajorAngle"}, {"KtCtlData", "3043", "KtCtl_GridOffsetAngle"},
    {"KtCtlData", "3098", "KtCtl_JumpSnapValue"}, {"KtCtlData", "3414", "KtCtl_PictureFilename"},
    {"KtCtlData", "3519", "KtCtl_CornerLength1"}, {"KtCtlData", "3520", "KtCtl_CornerLength2"},
    {"KtCtlData", "3538", "KtCtl_ZoomLevel"}, {"KtCtlData", "3539", "KtCtl_HatchAngle"},
    {"KtCtlData", "3541", "KtCtl_HatchScale"}, {"KtCtlData", "3619", "KtCtl_EllipseCenter"},
    {"KtCtlData", "3620", "KtCtl_EllipseAngleStart"}, {"KtCtlData", "3621", "KtCtl_EllipseAngleDelta"},
    {"KtCtlData", "3622", "KtCtl_EllipseRadius"}, {"KtCtlData", "3623", "KtCtl_EllipseMajorAngle"},
    {"KtCtlTable", "2355", "KtCtl_DmlDimMethod"}, {"KtCtlTable", "2380", "KtCtl_MkrType"},
    {"KtCtlTable", "2385", "KtCtl_PolyTypeOpenClose"}, {"KtCtlTable", "2390", "KtCtl_PrgCircInsc"},
    {"KtCtlTable", "2401", "KtCtl_SymName"}, {"KtCtlTable", "2402", "KtCtl_UcsTable"},
    {"KtCtlTable", "2409", "KtCtl_TextAlign"}, {"KtCtlTable", "2413", "KtCtl_TextFont"},
    {"KtCtlTable", "2434", "KtCtl_WallMethod"}, {"KtCtlTable", "2643", "KtCtl_RoofBaseColor"},
    {"KtCtlTable", "2674", "KtCtl_PropColor"}, {"KtCtlTable", "2675", "KtCtl_PropHatch"},
    {"KtCtlTable", "2676", "KtCtl_PropLayer"}, {"KtCtlTable", "2677", "KtCtl_PropPattern"},
    {"KtCtlTable", "2678", "KtCtl_PropSolid"}, {"KtCtlTable", "2679", "KtCtl_PropStyle"},
    {"KtCtlTable", "2680", "KtCtl_PropWidth"}, {"KtCtlTable", "2854", "KtCtl_PolyTypeOpen"},
    {"KtCtlTable", "2861", "KtCtl_PropGradientType"}, {"KtCtlTable", "2864", "KtCtl_SnapState"},
    {"KtCtlTable", "2865", "KtCtl_LockState"}, {"KtCtlTable", "3008", "KtCtl_ViewProjection"},
    {"KtCtlTable", "3012", "KtCtl_PolyVerticesAlign"}, {"KtCtlTable", "3020", "KtCtl_PropTexture"},
    {"KtCtlTable", "3036", "KtCtl_GridType"}, {"KtCtlTable", "3037", "KtCtl_GridMinorX"},
    {"KtCtlTable", "3038", "KtCtl_GridMinorY"}, {"KtCtlTable", "3092", "KtCtl_Gap"},
    {"KtCtlTable", "3095", "KtCtl_Scene"}, {"KtCtlTable", "3096", "KtCtl_VportDraw"},
    {"KtCtlTable", "3097", "KtCtl_JumpSnapMethod"}, {"KtCtlTable", "3149", "KtCtl_SetXYZSystem"},
    {"KtCtlTable", "3155", "KtCtl_InputXYZSystem"}, {"KtCtlTable", "3274", "KtCtl_PropGradient"},
    {"KtCtlTable", "3534", "KtCtl_Undo"}, {"KtCtlTable", "3738", "KtCtl_SheetSize"},
    {"KtCtlTable", "3739", "KtCtl_DrawingScale"}, {"KtCtlCheckBox", "2347", "KtCtl_CurveClosed"},
    {"KtCtlCheckBox", "2415", "KtCtl_TextIsFormula"}, {"KtCtlCheckBox", "2440", "KtCtl_XfmCopy"},
    {"KtCtlCheckBox", "2441", "KtCtl_XfmExtrude"}, {"KtCtlCheckBox", "2534", "KtCtl_SizeConstrain"},
    {"KtCtlCheckBox", "2611", "KtCtl_TextBorder"}, {"KtCtlCheckBox", "2942", "KtCtl_ShowRuler"},
    {"KtCtlCheckBox", "2955", "KtCtl_ShowTriad"}, {"KtCtlCheckBox", "2990", "KtCtl_ChangeLayer"},
    {"KtCtlCheckBox", "2991", "KtCtl_ChangeColor"}, {"KtCtlCheckBox", "2992", "KtCtl_ChangeWidth"},
    {"KtCtlCheckBox", "2993", "KtCtl_ChangeStyle"}, {"KtCtlCheckBox", "2994", "KtCtl_ChangePattern"},
    {"KtCtlCheckBox", "2995", "KtCtl_ChangeFont"}, {"KtCtlCheckBox", "3018", "KtCtl_PolySegHide"},
    {"KtCtlCheckBox", "3035", "KtCtl_ShowGrid"}, {"KtCtlCheckBox", "3058", "KtCtl_GridAlign"},
    {"KtCtlCheckBox", "3415", "KtCtl_PictureEmbedCheck"}, {"KtCtlCheckBox", "3416", "KtCtl_PictureFlipH"},
    {"KtCtlCheckBox", "3417", "KtCtl_PictureFlipV"}, {"KtCtlCheckBox", "3624", "KtCtl_ViewportTransparent"},
    {"KtCtlCheckBox", "3625", "KtCtl_ViewportFixedScale"}, {"KtCtlCheckBox", "3679", "KtCtl_StaggerRows"},
    {"KtCtl_DrawMethod", "3091", "KtCtl_DrawMethod_Array"}, {"KtCtl_DrawMethod", "3680", "KtCtl_DrawMethod_Arc"},
    {"KtCtl_DrawMethod", "3681", "KtCtl_DrawMethod_Box"}, {"KtCtl_DrawMethod", "3682", "KtCtl_DrawMethod_Circle"},
    {"KtCtl_DrawMethod", "3683", "KtCtl_DrawMethod_Cone"}, {"KtCtl_DrawMethod", "3684", "KtCtl_DrawMethod_Curve"},
    {"KtCtl_DrawMethod", "3685", "KtCtl_DrawMethod_Cylinder"}, {"KtCtl_DrawMethod", "3687", "KtCtl_DrawMethod_Line"},
    {"KtCtl_DrawMethod", "3688", "KtCtl_DrawMethod_Marker"}, {"KtCtl_DrawMethod", "3689", "KtCtl_DrawMethod_Polygon"},
    {"KtCtl_DrawMethod", "3690", "KtCtl_DrawMethod_Polyline"},
    {"KtCtl_DrawMethod", "3691", "KtCtl_DrawMethod_Sphere"}, {"KtCtl_DrawMethod", "3692", "KtCtl_DrawMethod_Text"},
    {"KtCtl_DrawMethod", "3693", "KtCtl_DrawMethod_Torus"},
    {"KtCtl_DrawMethod", "3696", "KtCtl_DrawMethod_Dimension"}, {"KtCtlCommand", "2348", "KtCtl_DimFormat"},
    {"KtCtlCommand", "2437", "KtCtl_XfmAboutBase"}, {"KtCtlCommand", "2943", "KtCtl_PropDropper"},
    {"KtCtlCommand", "2944", "KtCtl_EditClose"}, {"KtCtlCommand", "2968", "KtCtl_PropLayerOptions"},
    {"KtCtlCommand", "2997", "KtCtl_ChangeSelSet"}, {"KtCtlCommand", "3021", "KtCtl_PropNone"},
    {"KtCtlCommand", "3418", "KtCtl_PictureEmbedCmd"}, {"KtCtlCommand", "3824", "KtCtl_IpeEditDialog"},
    {"KtCtlColor", "2855 and 4113-4114", "KtCtl_Color"}, {"KtCtlColor", "3009", "KtCtl_ColorGround"},
    {"KtCtlColor", "3010", "KtCtl_ColorSky"}, {"KtCtlColor", "3045", "KtCtl_ColorXAxis"},
    {"KtCtlColor", "3046", "KtCtl_ColorYAxis"}, {"KtCtlColor", "3047", "KtCtl_ColorZAxis"},
    {"KtCtlColor", "3641 and 3643 and 3650-3655", "KtCtl_LightColorDlg"},
    {"KtCtl_IpeFormat", "3820", "KtCtl_IpeBold"}, {"KtCtl_IpeFormat", "3821", "KtCtl_IpeItalic"},
    {"KtCtl_IpeFormat", "3822", "KtCtl_IpeUnderline"}, {"KtCtl_IpeFormat", "3823", "KtCtl_IpeStrikeout"},
    {"KtCtlAnimation", "2370", "KtCtl_WizardAnimation"}, {"KtCtlAnimation", "2653", "KtCtl_Animation"},
    {"KtCtl", "2345", "KtCtl_Divider"}, {"KtCtlMenu", "2382", "KtCtl_OleVerbs"},
    {"KtCtlMessage", "3099", "KtCtl_DrawingScaleMessage"}, {"KtCtl_Undo", "3535", "KtCtl_Redo"},
};

// The ids of a listing such as "3641 and 3643 and 3650-3655".
std::vector<int> ExpandIds(const std::string& text)
{
    std::vector<int> ids;
    std::istringstream words(text);
    std::string word;
    // Splits on whitespace, so a range must be written without spaces around its dash. "3641 and
    // 3643 and 3650-3655" gives the words 3641, 3643 and 3650-3655 once each "and" is dropped, and
    // then eight ids.
    while (words >> word) {
        if (word == "and")
            continue;
        const std::size_t dash = word.find('-');
        // Without a dash the position is npos, and substr(0, npos) is the whole word, so a single
        // id passes through the same line as a range.
        const int first = std::stoi(word.substr(0, dash));
        // A single id becomes a range of one, with last equal to first. For "4113-4114" the part
        // after the dash is 4114 and the loop adds both ends. A range written backwards would add
        // nothing.
        const int last = dash == std::string::npos ? first : std::stoi(word.substr(dash + 1));
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    }
    return ids;
}
} // namespace

TEST_F(KtAppControlObjectTest, TheDividerIsAPlainControlWithoutAnIdUntilItsClassIsLoaded)
{
    // Clears the class first, so the outcome doesn't depend on whether this program has linked in
    // a divider class of its own.
    KtRegisterControlClass("KtCtl_Divider", nullptr);
    const auto divider = create(2345);
    ASSERT_NE(divider, nullptr);
    // The plain control reports the lowest 32-bit integer as both id and type, not the 2345 it was
    // asked for. The cast from unsigned is needed because 0x80000000 doesn't fit in a signed int
    // literal.
    EXPECT_EQ(divider->GetControlId(), static_cast<int>(0x80000000u));
    EXPECT_EQ(divider->GetControlType(), static_cast<int>(0x80000000u));
    EXPECT_EQ(dynamic_cast<KtTestCtl*>(divider.get()), nullptr);
    // The first divider is still alive here, so a different address proves that a second object
    // was made. Had it been freed, the allocator could have returned the same address for a new
    // one.
    EXPECT_NE(create(2345).get(), divider.get());
    // With the controls folder's class registered, that class makes it.
    KtRegisterControlClass("KtCtl_Divider", &MakeTestControl);
    // The same id now goes through the registered creator, which shows that the plain control is
    // only the fallback and that the registry is consulted on each request.
    const auto made = create(2345);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<KtTestCtl*>(made.get()), nullptr);
    EXPECT_NE(create(2345).get(), made.get());
}

TEST_F(KtAppControlObjectTest, GapsAndIdsOutsideTheTableGiveNoObject)
{
    // Every class registered, so that only the table decides.
    for (const char* name : kTestClasses)
        KtRegisterControlClass(name, &MakeTestControl);
    // The values sit on the table's edges: 2338, 3642 and 3686 are holes between rows, 2331 and
    // 4115 lie just outside the first and last ids, and 4112 comes right before 4113. The extreme
    // integers check that the lookup copes with the whole int range.
    for (int id : {2338, 3642, 3686, 2331, 4115, 4112, 0, -1, 1, 7001, INT32_MIN, INT32_MAX})
        EXPECT_EQ(create(id), nullptr) << id;
    // Registration by id goes through the row to find the class name, so an id without a row has
    // nothing to register under and is refused. The two lookups below confirm that neither a
    // creator nor a row exists for it.
    EXPECT_FALSE(KtRegisterControlClass(3642, &MakeTestControl));
    EXPECT_EQ(KtFindControlClass(3642), nullptr);
    EXPECT_EQ(KtFindControlRow(3642), nullptr);
}

TEST_F(KtAppControlObjectTest, IdsSharingAClassGetNewObjectsOfThatClassWithTheirOwnId)
{
    KtRegisterControlClass("KtCtl_LightColorDlg", &MakeTestControl);
    KtRegisterControlClass("KtCtl_Color", &MakeTestControl);
    // All eight ids of the light colour class and all three of the plain colour class, although
    // only two creators were registered above.
    for (int id : {3641, 3643, 3650, 3651, 3652, 3653, 3654, 3655, 2855, 4113, 4114}) {
        // Both objects are held at the same time so that the address comparison below is
        // meaningful.
        const auto first = create(id), second = create(id);
        ASSERT_NE(first, nullptr) << id;
        ASSERT_NE(second, nullptr) << id;
        // Sharing a creator must not blur the ids: a request for 3650 has to give a control with
        // id 3650, not the first id of the class.
        EXPECT_EQ(first->GetControlId(), id);
        EXPECT_NE(first.get(), second.get());
    }
    // Clearing one class name takes the objects away from all three of its ids at once. Unlike the
    // divider, these ids have no plain fallback and give null.
    KtRegisterControlClass("KtCtl_Color", nullptr);
    for (int id : {2855, 4113, 4114})
        EXPECT_EQ(create(id), nullptr) << id;
    EXPECT_NE(create(3641), nullptr) << "another class stays";
}

TEST_F(KtAppControlObjectTest, RegisteringAnIdRegistersItsClass)
{
    static const int ids[] = {4113};
    // Starts from an empty registration, so the creator found below can only have come from the
    // registrar.
    KtRegisterControlClass("KtCtl_Color", nullptr);
    // The registrar is given id 4113 but registers under the class name of that id's row. That is
    // why 2855, which it was never given, makes an object as well.
    const KtCtlClassRegistrar registrar(ids, &MakeTestControl);
    EXPECT_EQ(KtFindControlClass("KtCtl_Color"), &MakeTestControl);
    EXPECT_NE(create(2855), nullptr) << "the same class";
    // ArcCenter is not cleared in this test, so the check relies on the program having no creator
    // registered for it.
    EXPECT_EQ(create(2334), nullptr) << "KtCtl_ArcCenter is another";
}

TEST_F(KtAppControlObjectTest, OutOfMemoryGivesNoObject)
{
    // The return type is spelled out because a body that only throws would be deduced as void, and
    // the lambda could then not convert to a creator function pointer.
    KtRegisterControlClass("KtCtl_ArcCenter", [](int) -> KtCtl* { throw std::bad_alloc(); });
    // The exception has to be caught inside the factory: if it escaped, the test would fail before
    // the comparison. Callers see the same null as for an unknown id.
    EXPECT_EQ(create(2334), nullptr);
}

TEST_F(KtAppControlObjectTest, TheTableFileHoldsTheRowsOfTheControlIdTable)
{
    const std::vector<FileRow> rows = ReadTableFile();
    // This must stop the test on a mismatch, since front() and back() below are undefined on the
    // empty vector that an unreadable file gives.
    ASSERT_EQ(rows.size(), 216u);
    // The first and last rows are the lowest and highest ids of the listing, which catches rows
    // cut off or added at either end.
    EXPECT_EQ(rows.front().id, 2332);
    EXPECT_EQ(rows.back().id, 4114);
    // A sample typed from the table: id, family base, class.
    const std::vector<std::tuple<int, std::string, std::string>> sample = {
        {2332, "KtCtlData", "KtCtl_ArcAngleDelta"},
        {2345, "KtCtl", "KtCtl_Divider"},
        {2347, "KtCtlCheckBox", "KtCtl_CurveClosed"},
        {2348, "KtCtlCommand", "KtCtl_DimFormat"},
        {2355, "KtCtlTable", "KtCtl_DmlDimMethod"},
        {2370, "KtCtlAnimation", "KtCtl_WizardAnimation"},
        {2371, "KtCtlData", "KtCtl_LineLength"},
        {2382, "KtCtlMenu", "KtCtl_OleVerbs"},
        {2674, "KtCtlTable", "KtCtl_PropColor"},
        {2859, "KtCtlData", "KtCtl_PropHatchScale"},
        {2944, "KtCtlCommand", "KtCtl_EditClose"},
        {2968, "KtCtlCommand", "KtCtl_PropLayerOptions"},
        {3091, "KtCtl_DrawMethod", "KtCtl_DrawMethod_Array"},
        {3099, "KtCtlMessage", "KtCtl_DrawingScaleMessage"},
        {3534, "KtCtlTable", "KtCtl_Undo"},
        {3535, "KtCtl_Undo", "KtCtl_Redo"},
        {3643, "KtCtlColor", "KtCtl_LightColorDlg"},
        {3696, "KtCtl_DrawMethod", "KtCtl_DrawMethod_Dimension"},
        {3820, "KtCtl_IpeFormat", "KtCtl_IpeBold"},
        {4114, "KtCtlColor", "KtCtl_Color"},
    };
    // Points into rows, which is const and stays in scope, so the pointers remain valid. If an id
    // occurred twice, the later row would replace the earlier one here.
    std::map<int, const FileRow*> byId;
    for (const FileRow& row : rows)
        byId[row.id] = &row;
    for (const auto& [id, family, className] : sample) {
        // Has to come before the lookups below, because operator[] on a missing id would insert a
        // null pointer that is then dereferenced.
        ASSERT_TRUE(byId.count(id)) << id;
        EXPECT_EQ(byId[id]->family, family) << id;
        EXPECT_EQ(byId[id]->className, className) << id;
    }
    // The ids of each family base as the table lists them.
    std::map<std::string, int> perFamily;
    // Names must be unique across the whole file, even where several ids share a class.
    std::set<std::string> names;
    for (const FileRow& row : rows) {
        ++perFamily[row.family];
        // The second member of the insert result is false when the name was already present, so a
        // repeated name is reported at its second occurrence.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    // The twelve counts add up to 216, matching the row count above. Adding a row to the file
    // means changing its family's count, the total and kListed together. Since whole maps are
    // compared, a misspelt family shows up as an extra key.
    const std::map<std::string, int> expected = {{"KtCtlData", 106}, {"KtCtlTable", 37}, {"KtCtlCheckBox", 23},
        {"KtCtl_DrawMethod", 15}, {"KtCtlCommand", 9}, {"KtCtlColor", 16}, {"KtCtl_IpeFormat", 4},
        {"KtCtlAnimation", 2}, {"KtCtl", 1}, {"KtCtlMenu", 1}, {"KtCtlMessage", 1}, {"KtCtl_Undo", 1}};
    EXPECT_EQ(perFamily, expected);
    for (int gap : {2338, 3642, 3686})
        EXPECT_FALSE(byId.count(gap)) << gap;
}

TEST_F(KtAppControlObjectTest, TheDispatchRowsAreTheFilesRows)
{
    const std::vector<FileRow> rows = ReadTableFile();
    // The loop below only proves that each file row is in the dispatch table. Equal counts cover
    // the other direction: with distinct ids in the file, the dispatch table has no room for an
    // extra row.
    ASSERT_EQ(kKtControlRowCount, static_cast<int>(rows.size()));
    for (const FileRow& row : rows) {
        const KtControlRow* found = KtFindControlRow(row.id);
        ASSERT_NE(found, nullptr) << row.id;
        EXPECT_EQ(found->id, row.id);
        // The dispatch row holds a C string, so the text is compared rather than the pointers. The
        // family is an enum value there and is turned back into its name for the same kind of
        // comparison.
        EXPECT_STREQ(found->className, row.className.c_str()) << row.id;
        EXPECT_STREQ(KtCtlFamilyName(found->family), row.family.c_str()) << row.id;
    }
    // The named ids.
    EXPECT_EQ(kCtl_LineStart, 2373);
    // The numbers don't follow the order of the names: the line's end is 2369 and its start 2373.
    // They are written as literals so that renumbering a constant is noticed even when the file is
    // changed with it.
    EXPECT_EQ(kCtl_LineEnd, 2369);
    EXPECT_EQ(kCtl_LineLength, 2371);
    EXPECT_EQ(kCtl_LineAngle, 2368);
    EXPECT_EQ(kCtl_Divider, 2345);
    EXPECT_EQ(kCtl_Color_4114, 4114);
}

// Needs no application or registry, so it runs without the fixture. It covers the same twelve
// families that the table file uses.
TEST(KtControlTable, EachFamilyBaseHasTheControlTypeOfItsMember)
{
    // The types of the family's members: message 2, command 3, colour 4,
    // menu 5, check box 6, typed value 7, table 8, animation 10; the
    // families below a member take its type.
    const std::vector<std::pair<KtCtlFamily, int>> types = {{KtCtlFamily::Plain, static_cast<int>(0x80000000u)},
        {KtCtlFamily::Message, 2}, {KtCtlFamily::Command, 3}, {KtCtlFamily::IpeFormat, 3}, {KtCtlFamily::Color, 4},
        {KtCtlFamily::Menu, 5}, {KtCtlFamily::CheckBox, 6}, {KtCtlFamily::Data, 7}, {KtCtlFamily::Table, 8},
        {KtCtlFamily::DrawMethod, 8}, {KtCtlFamily::Undo, 8}, {KtCtlFamily::Animation, 10}};
    // Uses a non-fatal check, so one wrong family doesn't hide the others. As an example of an
    // inherited type, the Undo family gives 8 because the KtCtl_Undo class itself belongs to the
    // table family.
    for (const auto& [family, type] : types)
        EXPECT_EQ(KtCtlFamilyType(family), type) << KtCtlFamilyName(family);
}

TEST_F(KtAppControlObjectTest, EveryRowOfTheFileAndOfTheDispatchIsTheListedOne)
{
    // The listing, id by id; no id listed twice.
    std::map<int, std::pair<std::string, std::string>> listed;
    // Turns the listing into one entry per id. emplace keeps the first entry and returns false for
    // a repeated id, so an overlap between a range and a single id is reported instead of silently
    // overwriting.
    for (const ListedIds& entry : kListed)
        for (int id : ExpandIds(entry.ids))
            EXPECT_TRUE(listed.emplace(id, std::make_pair(entry.family, entry.className)).second) << id;
    // The gap loop at the end dereferences begin() and rbegin(), which is only valid on a map that
    // isn't empty.
    ASSERT_FALSE(listed.empty());
    // Every row of the file is a listed id with its family and class, and
    // every listed id has its row.
    std::set<int> inFile;
    // The vector returned here lives until the loop ends, because the range-for binds it to a
    // reference.
    for (const FileRow& row : ReadTableFile()) {
        inFile.insert(row.id);
        const auto it = listed.find(row.id);
        // An unlisted row is reported and skipped, since the iterator points past the end and
        // can't be read. The remaining rows are still checked.
        if (it == listed.end()) {
            ADD_FAILURE() << row.id << " is not listed";
            continue;
        }
        EXPECT_EQ(row.family, it->second.first) << row.id;
        EXPECT_EQ(row.className, it->second.second) << row.id;
    }
    // The opposite direction: a listed id that the file lacks would go unnoticed in the loop
    // above. The same pass compares the dispatch row with the listing directly, without relying on
    // the file being right.
    for (const auto& [id, what] : listed) {
        EXPECT_TRUE(inFile.count(id)) << id << " " << what.second << " has no row";
        const KtControlRow* row = KtFindControlRow(id);
        // Stops the test rather than continuing, because the next two lines read through the
        // pointer. The missing file row just above is non-fatal, as nothing afterwards depends on
        // it.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_STREQ(KtCtlFamilyName(row->family), what.first.c_str()) << id;
        EXPECT_STREQ(row->className, what.second.c_str()) << id;
    }
    // Between the first and the last listed id, an id not listed has no row.
    for (int id = listed.begin()->first; id <= listed.rbegin()->first; ++id) {
        // From 2332 to 4114 there are 1783 ids, of which 216 are listed, so 1567 ids must give no
        // row. This finds a stray dispatch row inside the range, such as one for 2338.
        if (!listed.count(id)) {
            EXPECT_EQ(KtFindControlRow(id), nullptr) << id;
        }
    }
}
