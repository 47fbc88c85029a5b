// The text tool fed mouse events headless, the text dialog scripted: a
// press places a text at the point in the view's font, OK adds it fitted as
// one undo step and gives the page back to the select tool; Cancel adds
// nothing and the press leaves the tool current.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraViewApp.h"
#include "photo/view/tests/ViewFakes.h"
#include "photo/view/tools/CDrawTool.h"
#include "photo/view/tools/CPolyTool.h"
#include "photo/view/tools/CTextTool.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace {

// The user at the text dialog: the script types and answers.
class TypingHost : public CLumoraPropertiesHost {
public:
    CLumoraViewBase* ActionView(CDocView* view) override { return view; }
    bool SetLastAction(CDocView*, CLumoraAction*) override { return false; }
    CLumoraPropertiesResult RunPropertiesDialog(CDocView*, CLumoraComponent&) override { return {}; }
    bool RunTextDialog(CDocView*, std::string& text) override
    {
        shown.push_back(text);
        return script ? script(text) : false;
    }
    std::function<bool(std::string&)> script;
    std::vector<std::string> shown;
};

class TextTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, 25, UndoNotifyDocument);
        CLumoraPropertiesHost::Install(&host);
        view = std::make_unique<CDocView>(&doc);
        view->SetWindow(&window);
        ASSERT_EQ(view->OnCreate(), 0);
        view->m_active = true;
        view->m_fontName = "Liberation Sans";
        view->m_fontSize = 20;
        view->m_fontColor = PfRgb(200, 30, 30);
        CDrawTool::s_toolCode = toolText;
    }
    void TearDown() override
    {
        view.reset();
        CLumoraPropertiesHost::Install(nullptr);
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
    void Click(int x, int y)
    {
        view->OnMouseMove(0, Client(x, y));
        view->OnLButtonDown(kMkLButton, Client(x, y));
        view->OnLButtonUp(0, Client(x, y));
    }

    CUndoManager manager;
    CLumoraEngineDoc doc;
    TypingHost host;
    FakeViewWindow window;
    std::unique_ptr<CDocView> view;
};

TEST_F(TextTool, OkAddsTheTypedTextFittedAtThePointAsOneStep)
{
    host.script = [](std::string& t) {
        t = "Rose bed";
        return true;
    };
    Click(120, 80);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], ""); // the dialog opens empty
    ASSERT_EQ(doc.GetComponents().size(), 1u);
    auto* text = dynamic_cast<CLumoraText*>(doc.GetComponents()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, "Rose bed");
    EXPECT_EQ(text->m_strFace, "Liberation Sans");
    EXPECT_EQ(text->m_nPointSize, 20);
    EXPECT_EQ(text->m_crText, PfColor(255, 200, 30, 30));
    EXPECT_EQ(text->m_rect.left, 120);
    EXPECT_EQ(text->m_rect.top, 80);
    // Fitted: the measured box plus the pen, far smaller than the 500 it
    // started with.
    const int p = text->GetPenWidth();
    EXPECT_EQ(text->m_rect.right, 120 + text->MeasureTextWidth() + 2 * p + 4);
    EXPECT_LT(text->m_rect.right, 120 + CTextTool::kNewSide);
    EXPECT_EQ(text->m_objectData.ObjectID, 0);
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    EXPECT_EQ(manager.GetActionName(&doc, false, 0), "Add an object");
    manager.Undo(&doc, 1);
    EXPECT_TRUE(doc.GetComponents().empty());
    manager.Redo(&doc, 1);
    EXPECT_EQ(doc.GetComponents().size(), 1u);
}

TEST_F(TextTool, CancelAddsNothingAndThePressLeavesTheTool)
{
    host.script = [](std::string& t) {
        t = "never";
        return false;
    };
    // Over the page the cursor is the I-beam.
    view->OnMouseMove(0, Client(50, 50));
    EXPECT_EQ(window.GetCursor(), CTextTool::kCursorIBeam);
    view->OnLButtonDown(kMkLButton, Client(50, 50));
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(doc.GetComponents().empty());
    EXPECT_EQ(CDrawTool::s_toolCode, toolText); // the press leaves the tool
    EXPECT_FALSE(manager.CanUndo(&doc, 1));
    // The release in place is the select tool's click: it takes the page.
    view->OnLButtonUp(0, Client(50, 50));
    EXPECT_TRUE(doc.GetComponents().empty());
}

// The application's status pane, as the user reads it.
class StatusApp : public CLumoraViewApp {
public:
    void SetStatusText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Draw > Text and Draw > Polygon choose their tool and tell it in the status
// bar; the tool's first press, or Escape, puts "Ready" back once.
TEST_F(TextTool, AChosenToolIsToldInTheStatusBarUntilItsFirstPressOrEscape)
{
    struct Case {
        int tool;
        unsigned tip;
        const char* told;
    };
    const Case cases[] = {
        {toolText, kIdsPromptDrawText, "Draw a text object"},
        {toolSolidPolygon, kIdsPromptSolidPolygon, "Draw a polygon with a solid color"},
    };
    StatusApp app;
    CLumoraViewApp::Install(&app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        for (const bool byEscape : {false, true}) {
            app.shown.clear();
            CDrawTool::s_toolCode = toolSelect;
            view->ChooseTool(c.tool, c.tip);
            EXPECT_EQ(CDrawTool::s_toolCode, c.tool);
            EXPECT_EQ(app.shown, std::vector<std::string>{c.told});
            if (byEscape) {
                view->OnEscape();
                EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
            } else {
                view->OnLButtonDown(kMkLButton, Client(50, 50));
                view->OnLButtonUp(0, Client(50, 50));
            }
            EXPECT_EQ(app.shown, (std::vector<std::string>{c.told, "Ready"}));
            // Later presses and Escapes leave the status bar to others.
            view->OnEscape();
            EXPECT_EQ(app.shown.size(), 2u);
        }
    }
    CLumoraViewApp::Install(nullptr);
}

} // namespace
