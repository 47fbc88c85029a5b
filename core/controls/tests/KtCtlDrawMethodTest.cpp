// The draw-method menus: each fills the shared draw-method table with its
// family's methods in order and opens on the method the family used last;
// choosing a row posts that method's command to the main window.
#include "core/controls/KtCtl_DrawMethod.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/CAD_LastMethod.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The id serves twice: the fixture fetches the table by it, and each menu must report it from
// GetTable.
constexpr int kTblIdDrawMethod = 102;

// An application that records the commands posted to its main window.
class PostingApp : public KtApp {
public:
    // Posts to any other place are dropped, so an empty list means only that nothing went to the
    // main window. Nothing is passed on to KtApp either: a posted method does not start, and a
    // test that needs it remembered must do that itself.
    void PostCommand(int id, int code, int where) override
    {
        if (where == kPostToMainFrame)
            posted.push_back({id, code});
    }
    std::vector<std::pair<int, int>> posted;
};

class KtCtlDrawMethodTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_app = std::make_unique<PostingApp>();
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        // The last-used methods outlive the fixture, so a test that leaves 217 or 4242 behind
        // would shift the opening row in a later one. These values are the ones the menu test
        // counts on: 216 is row 0 of the lines, 246 row 6 of the polygons, 228 row 0 of the arcs.
        CAD_SetLastLineMethod(216);
        CAD_SetLastPolygonMethod(246);
        CAD_SetLastArcMethod(228);
        // Reverse order of SetUp: the tables go while the application still exists.
        m_tables.reset();
        m_app.reset();
        KtUtilTest::TearDown();
    }
    // Needs m_tables to be set. A table of another type gives null, which TableIds turns into an
    // empty list.
    KtTbl_DRAWMETHOD* Methods()
    {
        return dynamic_cast<KtTbl_DRAWMETHOD*>(m_tables->GetTablePtr(kTblIdDrawMethod, nullptr));
    }
    std::vector<int> TableIds()
    {
        std::vector<int> ids;
        KtTbl_DRAWMETHOD* table = Methods();
        for (int row = 0; table && row < table->GetCount(); ++row)
            ids.push_back(table->MapRowToID(row));
        return ids;
    }
    // Gives null for a class name the registry does not know; otherwise the caller owns the
    // control.
    std::unique_ptr<KtCtl> Make(const char* className)
    {
        KtCtlCreator create = KtFindControlClass(className);
        return std::unique_ptr<KtCtl>(create ? create(0) : nullptr);
    }

    std::unique_ptr<PostingApp> m_app;
    std::unique_ptr<KtTables> m_tables;
};

TEST_F(KtCtlDrawMethodTest, EachMenuListsItsFamilyAndOpensOnItsDefault)
{
    struct Case {
        const char* className;
        int controlId;
        std::vector<int> methods;
        // Counted from 0 within methods: 6 for the polygons is 246, 1 for the boxes is 1625.
        int openRow; // the default method's row
    };
    const Case cases[] = {
        {"KtCtl_DrawMethod_Line", 3687, {216, 608, 217, 218, 221, 222, 223}, 0},
        {"KtCtl_DrawMethod_Polyline", 3690, {224, 79, 598, 597, 227}, 0},
        {"KtCtl_DrawMethod_Arc", 3680, {228, 229, 230, 406, 412}, 0},
        {"KtCtl_DrawMethod_Circle", 3682, {233, 234, 235, 236, 237, 238, 269, 247}, 0},
        {"KtCtl_DrawMethod_Polygon", 3689, {245, 201, 241, 242, 243, 244, 246, 349}, 6},
        {"KtCtl_DrawMethod_Curve", 3684, {249, 250}, 0},
        {"KtCtl_DrawMethod_Dimension", 3696, {256, 257, 259, 258, 260, 261, 262, 263, 264, 265}, 0},
        {"KtCtl_DrawMethod_Marker", 3688, {212, 213, 214}, 0},
        {"KtCtl_DrawMethod_Text", 3692, {239, 612}, 0},
        {"KtCtl_DrawMethod_Box", 3681, {1624, 1625}, 1},
        {"KtCtl_DrawMethod_Sphere", 3691, {1627, 1628, 1629, 1630}, 1},
        {"KtCtl_DrawMethod_Cylinder", 3685, {1632, 1633, 1634, 1635}, 1},
        {"KtCtl_DrawMethod_Cone", 3683, {1637, 1638, 1639, 1640}, 1},
        {"KtCtl_DrawMethod_Torus", 3693, {1642, 1643, 1644}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<KtCtl> made = Make(c.className);
        auto* control = dynamic_cast<KtCtl_DrawMethod*>(made.get());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetControlID(), c.controlId);
        ASSERT_TRUE(control->Init());
        // Read before the next pass, whose Init fills the same table with another family.
        EXPECT_EQ(TableIds(), c.methods);
        EXPECT_EQ(control->GetTable(), kTblIdDrawMethod);
        EXPECT_EQ(control->GetRow(), c.openRow);
        // The last row starts its method; nothing starts at once.
        m_app->posted.clear();
        // For the lines this is row 6 of seven, so exactly one post, {223, 0}, is expected.
        control->ApplyRow(int(c.methods.size()) - 1);
        EXPECT_EQ(m_app->posted, (std::vector<std::pair<int, int>>{{c.methods.back(), 0}}));
    }
}

TEST_F(KtCtlDrawMethodTest, TheThirdLineRowStartsMultipleLinesAndTheNextMenuOpensThere)
{
    KtCtl_DrawMethod_Line first;
    ASSERT_TRUE(first.Init());
    first.ApplyRow(2);
    ASSERT_EQ(m_app->posted, (std::vector<std::pair<int, int>>{{217, 0}}));
    // The multiple line, once it starts, remembers itself.
    KtRememberDrawMethod(217);
    // Made only after 217 is remembered, since Init picks the opening row; 217 stands at row 2.
    KtCtl_DrawMethod_Line next;
    ASSERT_TRUE(next.Init());
    EXPECT_EQ(next.GetRow(), 2);
}

TEST_F(KtCtlDrawMethodTest, AMethodNotListedOpensOnRowZeroAndRowsPastTheListStartNothing)
{
    CAD_SetLastArcMethod(4242);
    KtCtl_DrawMethod_Arc arc;
    ASSERT_TRUE(arc.Init());
    EXPECT_EQ(arc.GetRow(), 0);
    // The arcs have rows 0 to 4, so 5 is the first row past the end.
    for (int row : {-1, 5, 6, 1 << 30})
        arc.ApplyRow(row);
    EXPECT_TRUE(m_app->posted.empty());
}

TEST_F(KtCtlDrawMethodTest, AMenuStartsItsOwnMethodAfterAnotherFilledTheTable)
{
    KtCtl_DrawMethod_Polygon polygon;
    ASSERT_TRUE(polygon.Init());
    KtCtl_DrawMethod_Text text;
    ASSERT_TRUE(text.Init());
    EXPECT_EQ(TableIds(), (std::vector<int>{239, 612}));
    // Row 1 of the shared table is now 612, the text family's. Getting 201 shows that the command
    // comes from the polygon menu's own list.
    polygon.ApplyRow(1);
    EXPECT_EQ(m_app->posted, (std::vector<std::pair<int, int>>{{201, 0}}));
}

TEST_F(KtCtlDrawMethodTest, WithoutTheTablesTheMenuIsNotMade)
{
    // TearDown resets the pointer again, which does nothing on an empty one.
    m_tables.reset();
    KtCtl_DrawMethod_Line line;
    EXPECT_FALSE(line.Init());
    // No family has control id 4000, so there is no list to look in and the row's command is 0.
    KtCtl_DrawMethod unknown(4000);
    EXPECT_EQ(unknown.Family(), nullptr);
    EXPECT_EQ(unknown.RowCommand(0), 0);
}

} // namespace
