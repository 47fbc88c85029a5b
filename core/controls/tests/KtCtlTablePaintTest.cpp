// The flat combo look of a table control (flat controls, menu-item style) on
// a 100 x 22 control: the arrow button is (85, 2) to (97, 18), the text area
// (2, 2) to (84, 19). The pixels expected at each place are read off that
// geometry and the look's colours, for every state that changes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlTableRows.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/entities/KtFakeControls.h"

namespace {

// Lets the tests build a table control directly: Init succeeds without doing anything, and each
// test supplies the friend bar and the rectangle itself.
class Control : public KtCtlTable {
public:
    Control() : KtCtlTable(2401) {}
    bool Init() override { return true; }
};

// The installed bodies, the forced look and the table rows live outside the fixture object, so
// whatever SetUp changes there TearDown has to put back, or it would carry over into later tests.
class KtCtlTablePaintTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtCtlInstallBodies();
        KtCtlAppBody::ForceLook(1, 0);
        // The setter hands back the rows that were installed before. They are kept so that
        // TearDown can reinstall them.
        m_previous = KtCtlSetTableRows(&KtCtlTableRowsOfTables());
        // The desktop's colours mixed as the flat-menu look mixes them:
        // hot, pressed and selection colours all differ from the face.
        KtComputeBarColors(m_look, KtBarSystemColors{}, true);
        // This is the starting value. The tests that paint through m_look directly overwrite it
        // for each case.
        m_look.flatMenu = true;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base fixture last because it was set up
        // first.
        KtCtlSetTableRows(m_previous);
        KtCtlAppBody::ForceLook(-1, -1);
        KtCtlRemoveBodies();
        KtUtilTest::TearDown();
    }
    // Gives a control the menu-item style and the 100 x 22 rectangle at the origin, so control
    // coordinates are also pixel coordinates in the images painted below. The bar is a fixture
    // member and outlives a control declared in a test body.
    void Make(Control& c)
    {
        c.AddFriend(&m_bar, nullptr, 2401, kCtlStyleMenuItem);
        c.SetControlRect(CRect(0, 0, 100, 22), 0);
    }

    KtFakeControlBar m_bar;
    KtBarMetrics m_look;
    KtCtlTableRows* m_previous = nullptr;
};

} // namespace

TEST_F(KtCtlTablePaintTest, TheArrowButtonIsTheDropDownPart)
{
    Control c;
    Make(c);
    ASSERT_TRUE(c.IsFlatCombo());
    const CRect arrow = c.ArrowRect();
    EXPECT_EQ(std::vector<int>({arrow.left, arrow.top, arrow.right, arrow.bottom}),
              (std::vector<int>{85, 2, 97, 18}));
    // Left of the base's drop-down part (the right 11 pixels) only the
    // arrow button drops down.
    Control plain;
    // Same bar, id and rectangle, but no style bit, so a difference in hit testing comes from the
    // style alone.
    plain.AddFriend(&m_bar, nullptr, 2401, 0);
    plain.SetControlRect(CRect(0, 0, 100, 22), 0);
    // Right and bottom edges are exclusive: (86, 17) is inside the button and (85, 18) just below
    // it. The base's part starts at x 100 - 11 = 89, so (88, 10) hits for the flat combo but
    // misses for the plain control.
    struct Case {
        int x, y;
        bool flatCombo, plain;
    } cases[] = {{85, 2, true, false}, {86, 17, true, false}, {88, 10, true, false}, {84, 10, false, false},
                 {85, 1, false, false}, {85, 18, false, false}, {40, 10, false, false}, {95, 10, true, true}};
    for (const Case& k : cases) {
        EXPECT_EQ(c.HitTest(CPoint(k.x, k.y)) == kCtlHitDropDown, k.flatCombo) << k.x << "," << k.y;
        EXPECT_EQ(plain.HitTest(CPoint(k.x, k.y)) == kCtlHitDropDown, k.plain) << k.x << "," << k.y;
    }
}

TEST_F(KtCtlTablePaintTest, FacesOfEachState)
{
    const PfColorRef face = KtGetSysColor(kSysColorBtnFace), window = KtGetSysColor(kSysColorWindow),
                     shadow = KtGetSysColor(kSysColorBtnShadow), highlight = KtGetSysColor(kSysColorBtnHighlight),
                     focus = KtGetSysColor(kSysColorHighlight);
    const PfColorRef hot = m_look.hotColor, pressed = m_look.pressedColor, selection = m_look.selectionColor;
    // If these colours coincided, the pixel checks could not tell a hovering, pressed or framed
    // button from a still one, so the test stops here.
    ASSERT_NE(hot, face);
    ASSERT_NE(pressed, hot);
    ASSERT_NE(selection, face);
    struct Pixel {
        int x, y;
        PfColorRef colour;
    };
    // Pixels sit on both sides of an edge where they can. In the still case (83, 18) is the text
    // area's last pixel and (10, 19) is already face. Column 84, between text area and arrow, is
    // window colour when enabled and face when disabled. A raised edge has highlight at left and
    // top and shadow at right and bottom; a sunken one is the reverse.
    struct Case {
        const char* state;
        bool flatMenu, hot, pressed, focused, disabled;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"still",
         true, false, false, false, false,
         {{0, 0, face}, {1, 10, face}, {10, 10, window}, {83, 18, window}, {10, 19, face},
          {85, 2, window}, {96, 17, window}, {84, 10, window}, {83, 10, window}, {98, 10, face}}},
        {"still and disabled: no lines left of the arrow",
         true, false, false, false, true,
         {{84, 10, face}, {85, 10, window}, {10, 10, window}}},
        {"focused: the text area in the selection colour",
         true, false, false, true, false,
         {{10, 10, focus}, {83, 18, focus}, {1, 10, face}}},
        {"hovering, flat-menu look",
         true, true, false, false, false,
         {{90, 5, hot}, {85, 2, selection}, {96, 17, selection}, {0, 0, selection}, {99, 21, selection},
          {0, 21, selection}, {1, 1, window}, {1, 20, window}, {50, 1, window}, {98, 20, face}}},
        {"pressed, flat-menu look",
         true, true, true, false, false,
         {{90, 5, pressed}, {85, 2, selection}}},
        {"hovering, classic look: the arrow raised in a sunken field",
         false, true, false, false, false,
         {{85, 10, highlight}, {90, 2, highlight}, {96, 10, shadow}, {90, 17, shadow}, {0, 0, shadow},
          {0, 10, shadow}, {50, 0, shadow}, {99, 10, highlight}, {50, 21, highlight}, {99, 21, highlight},
          {90, 5, face}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        m_look.flatMenu = k.flatMenu;
        Control c;
        Make(c);
        // A new control is made for each case and all four flags are passed, so no state is left
        // over from the case before.
        c.SetStateFlags(kCtlStateHot, k.hot);
        c.SetStateFlags(kCtlStatePressed, k.pressed);
        c.SetStateFlags(kCtlStateFocus, k.focused);
        c.SetStateFlags(kCtlStateDisabled, k.disabled);
        auto dc = PfDrawTarget::Image(100, 22);
        ASSERT_TRUE(dc);
        // A pixel the painting skips stays 0x123456 instead of showing whatever the image started
        // with.
        dc->FillRect({0, 0, 100, 22}, 0x123456);
        KtCtlTablePaintFlatCombo(c, *dc, m_look);
        for (const Pixel& p : k.pixels)
            EXPECT_EQ(dc->GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(KtCtlTablePaintTest, TheDownArrowSitsInTheButtonShiftedRightInTheFlatMenuLook)
{
    // The button (85, 2, 97, 18) holds the arrow of three rows, 5, 3 and 1
    // pixels wide, its point on row 10 under x 91 (92 shifted).
    const PfColorRef ink = KtGetSysColor(kSysColorMenuText);
    for (const bool flatMenu : {false, true}) {
        SCOPED_TRACE(flatMenu ? "flat menu" : "classic");
        m_look.flatMenu = flatMenu;
        Control c;
        Make(c);
        auto dc = PfDrawTarget::Image(100, 22);
        ASSERT_TRUE(dc);
        KtCtlTablePaintFlatCombo(c, *dc, m_look);
        // The sampling window moves with the arrow, so one expected picture serves both looks. The
        // middle of its 11 columns is x 86 + 5 = 91 in the classic look and 92 in the flat-menu
        // look.
        const int s = flatMenu ? 1 : 0;
        std::vector<std::string> rows;
        // Rows 7 and 11 lie just above and below the arrow and must hold no ink, which pins its
        // height to rows 8 to 10.
        for (int y = 7; y <= 11; ++y) {
            std::string row;
            for (int x = 86 + s; x < 97 + s; ++x)
                row += dc->GetPixel(x, y) == ink ? '#' : '.';
            rows.push_back(row);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{
                            "...........",
                            "...#####...",
                            "....###....",
                            ".....#.....",
                            "...........",
                        }));
    }
}

TEST_F(KtCtlTablePaintTest, OnlyTheMenuItemStyleInTheFlatLookTakesTheFlatComboLook)
{
    // The control paints through the installed rows; without the style the
    // base painting leaves the text area's window colour out.
    const PfColorRef window = KtGetSysColor(kSysColorWindow);
    for (const bool menuItem : {false, true}) {
        Control c;
        c.AddFriend(&m_bar, nullptr, 2401, menuItem ? kCtlStyleMenuItem : 0u);
        c.SetControlRect(CRect(0, 0, 100, 22), 0);
        EXPECT_EQ(c.IsFlatCombo(), menuItem);
        auto dc = PfDrawTarget::Image(100, 22);
        ASSERT_TRUE(dc);
        dc->FillRect({0, 0, 100, 22}, 0x123456);
        // Goes through the control's own paint entry, not the flat combo function, so this also
        // checks which painting the control chooses.
        c.NCPaint(*dc);
        // Column 84 is the strip beside the arrow that the flat combo fills with window colour.
        // Comparing two booleans makes the plain control fail if it shows that colour here.
        EXPECT_EQ(dc->GetPixel(84, 10) == window, menuItem) << menuItem;
    }
}
