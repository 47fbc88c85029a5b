// The solid polygon tool fed mouse and key events headless: clicks add
// points behind a rubber point, a press near the first point closes the
// polygon, a right click finishes it, Escape cancels it; the polygon is one
// undo step.
#include <gtest/gtest.h>

#include <memory>

#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/view/tests/ViewFakes.h"
#include "photo/view/tools/CDrawTool.h"
#include "photo/view/tools/CPolyTool.h"

namespace {

class PolyTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, 25, UndoNotifyDocument);
        view = std::make_unique<CDocView>(&doc);
        view->SetWindow(&window);
        ASSERT_EQ(view->OnCreate(), 0);
        view->m_active = true;
        view->m_fillColor = PfRgb(20, 120, 40);
        CDrawTool::s_toolCode = toolSolidPolygon;
    }
    void TearDown() override
    {
        view.reset();
        manager.Unregister(&doc);
        LumoraSetUndoManager(nullptr);
        CDrawTool::s_toolCode = toolSelect;
    }
    tagPOINT Client(int x, int y) const
    {
        tagPOINT p{x, y};
        view->DocToClientPoint(p);
        return p;
    }
    // A click as a person makes it: the pointer moves there, presses and
    // lets go.
    void Click(int x, int y)
    {
        view->OnMouseMove(0, Client(x, y));
        view->OnLButtonDown(kMkLButton, Client(x, y));
        view->OnLButtonUp(0, Client(x, y));
    }
    CLumoraPoly* Only() const
    {
        return doc.GetComponents().size() == 1 ? dynamic_cast<CLumoraPoly*>(doc.GetComponents()[0]) : nullptr;
    }

    CUndoManager manager;
    CLumoraEngineDoc doc;
    FakeViewWindow window;
    std::unique_ptr<CDocView> view;
};

TEST_F(PolyTool, FourClicksAndOneOnTheFirstPointMakeAFilledPolygon)
{
    Click(100, 100);
    ASSERT_NE(Only(), nullptr);
    Click(300, 110);
    Click(280, 260);
    Click(90, 240);
    Click(102, 97); // within 4 of the first point: closes
    CLumoraPoly* poly = Only();
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->m_points.size(), 4u);
    const tagPOINT expected[] = {{100, 100}, {300, 110}, {280, 260}, {90, 240}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(poly->m_points[std::size_t(i)].x, expected[i].x) << i;
        EXPECT_EQ(poly->m_points[std::size_t(i)].y, expected[i].y) << i;
    }
    EXPECT_EQ(poly->m_nStyle, CLumoraPoly::kStylePolygon);
    EXPECT_EQ(poly->GetBrushType(), CLumoraBrushProperty::kSolid);
    EXPECT_FALSE(poly->IsOutlined());
    EXPECT_EQ(poly->m_rect.left, 90);
    EXPECT_EQ(poly->m_rect.bottom, 260);
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    EXPECT_FALSE(window.HasCapture());
    // One step: undone, the polygon is gone; redone, it is back.
    manager.Undo(&doc, 1);
    EXPECT_TRUE(doc.GetComponents().empty());
    manager.Redo(&doc, 1);
    EXPECT_NE(Only(), nullptr);
}

TEST_F(PolyTool, TheRubberPointFollowsThePointerAndARightClickFinishes)
{
    Click(100, 100);
    Click(200, 100);
    view->OnMouseMove(0, Client(150, 200));
    CLumoraPoly* poly = Only();
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->m_points.size(), 3u);
    EXPECT_EQ(poly->m_points[2].x, 150); // the rubber point
    EXPECT_EQ(poly->m_points[2].y, 200);
    EXPECT_EQ(window.GetCursor(), CPolyTool::kCursorPolygon);
    view->OnRButtonUp(0, Client(150, 200));
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->m_points.size(), 3u); // the moved rubber point stays
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
}

TEST_F(PolyTool, EscapeAndFiguresOfTwoPointsLeaveNothing)
{
    Click(100, 100);
    Click(200, 100);
    Click(200, 200);
    view->OnEscape();
    EXPECT_TRUE(doc.GetComponents().empty());
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    // Nor a step: nothing to undo, and no redo brings the figure back.
    EXPECT_FALSE(manager.CanUndo(&doc, 1));
    manager.Undo(&doc, 1);
    EXPECT_FALSE(manager.CanRedo(&doc, 1));
    manager.Redo(&doc, 1);
    EXPECT_TRUE(doc.GetComponents().empty());

    CDrawTool::s_toolCode = toolSolidPolygon;
    Click(100, 100);
    Click(200, 100);
    Click(101, 101); // closed with two points
    EXPECT_TRUE(doc.GetComponents().empty());
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    EXPECT_FALSE(manager.CanUndo(&doc, 1));
    EXPECT_EQ(view->m_lastAction, nullptr);
}

TEST_F(PolyTool, EscapeTakesBackOnlyTheFigureBeingDrawn)
{
    for (const tagPOINT& p : {tagPOINT{100, 100}, tagPOINT{300, 110}, tagPOINT{280, 260}, tagPOINT{101, 99}})
        Click(p.x, p.y);
    ASSERT_NE(Only(), nullptr);
    CDrawTool::s_toolCode = toolSolidPolygon;
    Click(400, 400);
    Click(500, 400);
    view->OnEscape();
    ASSERT_NE(Only(), nullptr); // the finished polygon stays
    manager.Undo(&doc, 1);
    EXPECT_TRUE(doc.GetComponents().empty());
    EXPECT_FALSE(manager.CanUndo(&doc, 1));
}

} // namespace
