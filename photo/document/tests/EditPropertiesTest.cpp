// Editing a picture through its properties dialog: one undo step whenever the
// dialog changed the component, whether it ended with OK or another way;
// none when it changed nothing; nothing at all without windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "photo/document/CComponentActions.h"
#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/document/tests/UndoDocumentFixture.h"

namespace {

// The windows of a program: a dialog whose user is the case's script.
class ScriptedHost : public CLumoraPropertiesHost {
public:
    // The view is borrowed and must outlive the host. The host's methods ignore the CDocView they
    // are given, which is why the cases can pass nullptr.
    explicit ScriptedHost(CLumoraViewBase* view) : m_view(view) {}
    CLumoraViewBase* ActionView(CDocView*) override { return m_view; }
    bool SetLastAction(CDocView*, CLumoraAction* action) override
    {
        // Held as a view holds it: one never recorded goes when replaced.
        if (m_pending && m_pending != action && !m_pending->IsSubmitted())
            delete m_pending;
        // Null is accepted and clears the pending action. Setting the same action again only
        // counts; it is not deleted, as it is still in use.
        m_pending = action;
        ++m_sets;
        return true;
    }
    CLumoraPropertiesResult RunPropertiesDialog(CDocView*, CLumoraComponent& component) override
    {
        ++m_runs;
        // Without a script the run still counts, and a default result is returned.
        return script ? script(component) : CLumoraPropertiesResult{};
    }
    bool RunTextDialog(CDocView*, std::string& text) override
    {
        ++m_runs;
        return textScript ? textScript(text) : false;
    }
    ~ScriptedHost() override
    {
        // A submitted action is left alone here, because it was recorded as an undo step and
        // deleting it would leave that step dangling.
        if (m_pending && !m_pending->IsSubmitted())
            delete m_pending;
    }

    std::function<CLumoraPropertiesResult(CLumoraComponent&)> script;
    std::function<bool(std::string&)> textScript;
    CLumoraAction* m_pending = nullptr;
    int m_sets = 0;
    int m_runs = 0;

private:
    CLumoraViewBase* m_view;
};

class EditPropertiesTest : public UndoDocumentTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it creates the view and the document used below.
        UndoDocumentTest::SetUp();
        host = std::make_unique<ScriptedHost>(view.get());
        CLumoraPropertiesHost::Install(host.get());
        image = new CLumoraImage(tagRECT{0, 0, 40, 30});
        // A known opacity, so that the scripted 50 is a real change and undo has a definite 100 to
        // return to.
        image->m_nOpacity = 100;
        document->AddComponent(image);
    }
    void TearDown() override
    {
        // The reverse of SetUp. The installed pointer is cleared before the host goes, so it never
        // points to a destroyed object. The host's destructor still looks at its pending action,
        // so it runs before the base takes down the rest.
        CLumoraPropertiesHost::Install(nullptr);
        host.reset();
        UndoDocumentTest::TearDown();
    }
    // The number is how many steps back are asked for; a check with 2 that fails shows that no
    // second step was recorded.
    bool CanUndo() const { return manager.CanUndo(document.get(), 1); }

    std::unique_ptr<ScriptedHost> host;
    CLumoraImage* image = nullptr;
};

// The user drags Transparency to 50 (the dialog writes it at once).
CLumoraPropertiesResult HalfTransparent(CLumoraComponent& c, bool ok)
{
    // Changes the component directly, while the dialog is still running. The result's first value
    // says whether OK ended it, the second whether anything changed.
    c.m_nOpacity = 50;
    return CLumoraPropertiesResult{ok, true};
}

TEST_F(EditPropertiesTest, OkMakesOneStepThatUndoesTheWholeRun)
{
    host->script = [](CLumoraComponent& c) { return HalfTransparent(c, true); };
    image->OnEditProperties(nullptr);
    EXPECT_EQ(image->m_nOpacity, 50);
    ASSERT_TRUE(CanUndo());
    EXPECT_FALSE(manager.CanUndo(document.get(), 2));
    ASSERT_NE(host->m_pending, nullptr);
    EXPECT_EQ(host->m_pending->GetNameId(), kActionEditProperties);
    EXPECT_TRUE(host->m_pending->IsSubmitted());
    Undo();
    EXPECT_EQ(image->m_nOpacity, 100);
    Redo();
    EXPECT_EQ(image->m_nOpacity, 50);
}

// The result carries ok false and changed true. The change alone must be enough for a step, or the
// new opacity would stay with no way to undo it.
TEST_F(EditPropertiesTest, EscAfterALiveChangeStillMakesOneStep)
{
    host->script = [](CLumoraComponent& c) { return HalfTransparent(c, false); };
    image->OnEditProperties(nullptr);
    EXPECT_EQ(image->m_nOpacity, 50); // the change stays, as the user saw it
    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(image->m_nOpacity, 100);
}

TEST_F(EditPropertiesTest, EscWithoutAChangeRecordsNothingAndClearsThePendingAction)
{
    host->script = [](CLumoraComponent&) { return CLumoraPropertiesResult{false, false}; };
    image->OnEditProperties(nullptr);
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(host->m_pending, nullptr);
    EXPECT_EQ(host->m_sets, 2); // set, then cleared
    EXPECT_EQ(image->m_nOpacity, 100);
}

TEST_F(EditPropertiesTest, OkWithoutAChangeIsStillTheStepTheUserAskedFor)
{
    // The mirror case: ok true and changed false. Either value alone leads to a step; only both
    // false, as in the case before, leads to none.
    host->script = [](CLumoraComponent&) { return CLumoraPropertiesResult{true, false}; };
    image->OnEditProperties(nullptr);
    EXPECT_TRUE(CanUndo());
}

TEST_F(EditPropertiesTest, WithoutWindowsNothingHappens)
{
    CLumoraPropertiesHost::Install(nullptr);
    image->OnEditProperties(nullptr);
    EXPECT_EQ(host->m_runs, 0);
    EXPECT_FALSE(CanUndo());
}

TEST_F(EditPropertiesTest, APolygonsEditIsOneStepAndTakesItsRectangleAsPatternRectangle)
{
    // Starts from an empty rectangle, which grows with the points: x runs from 5 to 60 and y from
    // 5 to 50, giving the {5, 5, 60, 50} expected below.
    auto* poly = new CLumoraPoly(tagRECT{0, 0, 0, 0});
    for (const tagPOINT& p : {tagPOINT{5, 5}, tagPOINT{60, 10}, tagPOINT{30, 50}})
        poly->AddPoint(p, nullptr);
    // Differs from the polygon's own rectangle, so it shows whether the edit replaced it and
    // whether undo brought it back.
    poly->m_rectPattern = tagRECT{1, 1, 2, 2};
    document->AddComponent(poly);
    host->script = [](CLumoraComponent& c) { return HalfTransparent(c, true); };
    poly->OnEditProperties(nullptr);
    EXPECT_EQ(host->m_runs, 1);
    EXPECT_TRUE(lumora_geometry::SameRect(poly->m_rectPattern, tagRECT{5, 5, 60, 50}));
    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(poly->m_nOpacity, 100);
    // The pattern rectangle is part of the step.
    EXPECT_TRUE(lumora_geometry::SameRect(poly->m_rectPattern, tagRECT{1, 1, 2, 2}));
    Redo();
    EXPECT_TRUE(lumora_geometry::SameRect(poly->m_rectPattern, tagRECT{5, 5, 60, 50}));
    // Back to {1, 1, 2, 2}, so that the unchanged dialog has an older rectangle it could wrongly
    // overwrite.
    Undo();
    // A dialog left unchanged leaves the rectangle too.
    host->script = [](CLumoraComponent&) { return CLumoraPropertiesResult{false, false}; };
    poly->OnEditProperties(nullptr);
    EXPECT_TRUE(lumora_geometry::SameRect(poly->m_rectPattern, tagRECT{1, 1, 2, 2}));
    host->script = [](CLumoraComponent& c) { return HalfTransparent(c, true); };
    // A masked texture keeps the rectangle it was made from.
    poly->m_rectPattern = tagRECT{1, 1, 2, 2};
    // Mode 4 is the masked texture. The script still changes the opacity, so it is the mode and
    // not a missing change that keeps the rectangle.
    poly->SetPatternMode(4);
    poly->OnEditProperties(nullptr);
    EXPECT_TRUE(lumora_geometry::SameRect(poly->m_rectPattern, tagRECT{1, 1, 2, 2}));
}

} // namespace

namespace {

TEST_F(EditPropertiesTest, ANewTextIsOneStepThatUndoesTextAndRectangle)
{
    auto* text = new CLumoraText(tagRECT{10, 10, 30, 20});
    document->AddComponent(text);
    std::string shown;
    // Keeps what the dialog was opened with before replacing it, which proves that the component's
    // current text is offered for editing.
    host->textScript = [&shown](std::string& t) {
        shown = t;
        t = "Rose bed\nby the gate";
        return true;
    };
    text->OnEditProperties(nullptr);
    EXPECT_EQ(shown, "Text");
    EXPECT_EQ(text->m_strText, "Rose bed\nby the gate");
    // Fitted to the two lines from the same corner.
    EXPECT_EQ(text->m_rect.left, 10);
    EXPECT_GT(text->m_rect.right, 30);
    // A loose lower bound that does not rest on exact font metrics: with a measured height of 30,
    // the rectangle must be taller than 20.
    EXPECT_GT(text->m_rect.bottom - text->m_rect.top, 2 * text->MeasureTextHeight() / 3);
    ASSERT_NE(host->m_pending, nullptr);
    EXPECT_EQ(host->m_pending->GetNameId(), kActionEditProperties);
    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(text->m_strText, "Text");
    EXPECT_EQ(text->m_rect.right, 30);
    EXPECT_EQ(text->m_rect.bottom, 20);
    Redo();
    EXPECT_EQ(text->m_strText, "Rose bed\nby the gate");

    // Cancel changes nothing and records nothing more.
    host->textScript = [](std::string& t) {
        // The string is changed although the dialog is cancelled, so the component must take over
        // the text only when true is returned.
        t = "never";
        return false;
    };
    // Takes back the redo above. With no step left to undo, CanUndo below can be true only if the
    // cancelled dialog recorded one.
    Undo();
    text->OnEditProperties(nullptr);
    EXPECT_EQ(text->m_strText, "Text");
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ(host->m_pending, nullptr);
}

} // namespace
