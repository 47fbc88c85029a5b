// The undoable actions over a real document and undo manager: adding and
// moving components, rotation, flip, resize by a handle and the
// drawing-order moves, each done, undone and redone.
#include <gtest/gtest.h>

#include <deque>

#include "photo/document/CAction.h"
#include "photo/document/CTransformActions.h"
#include "photo/document/CUndoManager.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/document/tests/FakeView.h"
#include "photo/document/tests/UndoDocumentFixture.h"

namespace {

bool Equal(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A document with three rectangles A, B, C (back to front) and its view,
// registered with an undo manager.
class ActionsTest : public UndoDocumentTest {
protected:
    void SetUp() override
    {
        UndoDocumentTest::SetUp();
        a = Add(tagRECT{0, 0, 10, 10});
        b = Add(tagRECT{20, 0, 40, 10});
        c = Add(tagRECT{50, 0, 80, 30});
    }
    CLumoraComponent* Add(const tagRECT& r)
    {
        auto* component = new CLumoraRect(r);
        document->AddComponent(component);
        return component;
    }

    CLumoraComponent* a = nullptr;
    CLumoraComponent* b = nullptr;
    CLumoraComponent* c = nullptr;
};

TEST_F(ActionsTest, AddedComponentIsSelectedAndLeavesOnUndo)
{
    auto* added = new CLumoraRect(tagRECT{5, 5, 15, 15});
    auto* action = new CAddAction(view.get(), kActionAddObject, added);
    action->Do();
    action->Finish();
    EXPECT_TRUE(action->IsSubmitted());
    EXPECT_EQ(manager.GetActionName(document.get(), false, 0), "Add an object");
    ASSERT_EQ(Order().size(), 4u);
    EXPECT_EQ(Order().back(), added);
    EXPECT_EQ(added->m_pDocument, document.get());
    ASSERT_EQ(view->selection.size(), 1u);
    EXPECT_EQ(view->selection[0], added);
    EXPECT_TRUE(document->IsModified());

    const int focus = view->focus;
    Undo();
    EXPECT_EQ(Order().size(), 3u);
    EXPECT_TRUE(view->selection.empty()); // the document drops it from the selection
    EXPECT_EQ(view->focus, focus + 1);
    EXPECT_FALSE(document->IsModified());
    Redo();
    ASSERT_EQ(Order().size(), 4u);
    EXPECT_EQ(Order().back(), added);
    EXPECT_EQ(view->selection.back(), added);
    // Undone again and then dropped with the history: the action deletes
    // the component it owns (the sanitizer sees a leak otherwise).
    Undo();
    manager.ClearHistory(document.get());
    EXPECT_EQ(Order().size(), 3u);
}

TEST_F(ActionsTest, MoveSwapsTheRectanglesButNotOfLockedComponents)
{
    b->m_bLocked = 1;
    const std::vector<CLumoraComponent*> list{a, b};
    auto* move = new CMoveAction(view.get(), kActionMove, list);
    a->MoveTo(tagRECT{100, 100, 110, 110}, view.get());
    move->Do();
    EXPECT_TRUE(move->IsFinished()); // "Move" closes at once
    Undo();
    EXPECT_TRUE(Equal(a->m_rect, tagRECT{0, 0, 10, 10}));
    EXPECT_TRUE(Equal(b->m_rect, tagRECT{20, 0, 40, 10}));
    Redo();
    EXPECT_TRUE(Equal(a->m_rect, tagRECT{100, 100, 110, 110}));
    EXPECT_TRUE(Equal(b->m_rect, tagRECT{20, 0, 40, 10}));
}

TEST_F(ActionsTest, ThreeArrowNudgesJoinOneOpenMoveAndOneUndoTakesThemBack)
{
    const std::vector<CLumoraComponent*> list{c};
    CAction* pending = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (LumoraCanStartAction(pending)) {
            pending = new CMoveAction(view.get(), kActionMoveByArrows, list);
            pending->Do();
        }
        c->Offset(1, 0);
    }
    EXPECT_FALSE(pending->IsFinished());
    EXPECT_EQ(manager.GetActionCount(document.get(), false), 1);
    EXPECT_EQ(manager.GetActionName(document.get(), false, 0), "Move a object by arrows");
    Undo();
    EXPECT_TRUE(Equal(c->m_rect, tagRECT{50, 0, 80, 30}));
    EXPECT_TRUE(pending->IsFinished()); // a new nudge starts a new action
    EXPECT_TRUE(LumoraCanStartAction(pending));
}

TEST_F(ActionsTest, RotationUndoGivesEachItsOwnAngleWithTwoRepaintsPerStep)
{
    a->SetRotation(10);
    b->SetRotation(20);
    c->SetRotation(30);
    const std::vector<CLumoraComponent*> list{a, b, c};
    auto* rotate = new CRotateAction(view.get(), kActionRotate, list);
    for (CLumoraComponent* k : list)
        k->SetRotation(k->GetRotation() + 45);
    rotate->Do();
    EXPECT_TRUE(rotate->IsFinished());
    EXPECT_EQ(manager.GetActionName(document.get(), false, 0), "Rotate");
    view->hints.clear();
    Undo();
    EXPECT_EQ(a->GetRotation(), 10);
    EXPECT_EQ(b->GetRotation(), 20);
    EXPECT_EQ(c->GetRotation(), 30);
    EXPECT_EQ(view->hints, (std::vector<int>{2, 2}));
    view->hints.clear();
    Redo();
    EXPECT_EQ(a->GetRotation(), 55);
    EXPECT_EQ(b->GetRotation(), 65);
    EXPECT_EQ(c->GetRotation(), 75);
    EXPECT_EQ(view->hints, (std::vector<int>{2, 2}));
}

TEST_F(ActionsTest, FlipUndoRestoresTheWholeFlagsByteAndTheAngle)
{
    a->SetRotation(30);
    const std::uint8_t before = a->GetFlags();
    auto* flip = new CFlipAction(view.get(), kActionFlip, {a});
    a->Flip(CLumoraComponent::kFlagFlipX, true); // rotation 330, flip bit set
    a->SetOutlined(!a->IsOutlined());            // another bit changed before recording
    flip->Do();
    const std::uint8_t after = a->GetFlags();
    Undo();
    EXPECT_EQ(a->GetFlags(), before);
    EXPECT_EQ(a->GetRotation(), 30);
    EXPECT_EQ(a->GetFlipMatrix() != nullptr, (before & 0x30) != 0);
    Redo();
    EXPECT_EQ(a->GetFlags(), after);
    EXPECT_EQ(a->GetRotation(), 330);
    EXPECT_NE(a->GetFlipMatrix(), nullptr);
}

TEST_F(ActionsTest, ResizeUndoReturnsTheDraggedHandleAndAnUnturnedOneDoesNotMove)
{
    // Handle 5 dragged from (80, 30) to (100, 50).
    const tagPOINT start = c->GetHandle(5);
    auto* size = new CSizeAction(view.get(), kActionResize, 5, start.x, start.y, c);
    c->MoveHandleTo(5, tagPOINT{100, 50}, view.get(), 0);
    size->Do();
    EXPECT_TRUE(size->IsFinished());
    EXPECT_TRUE(Equal(c->m_rect, tagRECT{50, 0, 100, 50})); // no transform: re-centred by (0, 0)
    Undo();
    EXPECT_TRUE(Equal(c->m_rect, tagRECT{50, 0, 80, 30}));
    Redo();
    EXPECT_TRUE(Equal(c->m_rect, tagRECT{50, 0, 100, 50}));
}

TEST_F(ActionsTest, ResizeOfATurnedComponentIsRecentredByItsTransformedCentre)
{
    b->SetRotation(90); // about (30, 5)
    const tagPOINT start = b->GetHandle(5);
    auto* size = new CSizeAction(view.get(), kActionResize, 5, start.x, start.y, b);
    b->MoveHandleTo(5, start, view.get(), 0); // no change of size
    const tagRECT dragged = b->m_rect;
    size->Do();
    // Centre (30, 5) turned 90 degrees about itself stays: the offset is 0.
    EXPECT_TRUE(Equal(b->m_rect, dragged));
    // A larger rectangle: the new centre turned about the old rotation
    // centre moves the component by that difference.
    b->m_rect = tagRECT{20, 0, 60, 10}; // centre (40, 5); rotation still about (30, 5)
    auto* second = new CSizeAction(view.get(), kActionResize, 5, 60, 10, b);
    second->Do();
    // (40, 5) turned 90 degrees about (30, 5) is (30, 15): moved by (-10, 10).
    EXPECT_TRUE(Equal(b->m_rect, tagRECT{10, 10, 50, 20}));
}

TEST_F(ActionsTest, UndoOfAResizeOfATurnedComponentTakesTheHandleBackAndRecentres)
{
    // b (20, 0, 40, 10) turned 90 degrees about (30, 5): its handle 5 shows
    // at (25, 15). Dragged to (20, 25), which is (50, 15) in b's own frame.
    b->SetRotation(90);
    const tagPOINT start = b->GetHandle(5);
    ASSERT_EQ(start.x, 25);
    ASSERT_EQ(start.y, 15);
    auto* size = new CSizeAction(view.get(), kActionResize, 5, start.x, start.y, b);
    b->MoveHandleTo(5, tagPOINT{20, 25}, view.get(), 0);
    ASSERT_TRUE(Equal(b->m_rect, tagRECT{20, 0, 50, 15}));
    size->Do();
    // Centre (35, 7.5) turned about (30, 5) is (27.5, 10): moved by (-7, 2).
    EXPECT_TRUE(Equal(b->m_rect, tagRECT{13, 2, 43, 17}));
    Undo();
    // Handle 5 at (43, 17) shows at (20, 24) about the new centre (28, 9.5);
    // taken back to (25, 15), which is (33, 12) in the own frame; centre
    // (23, 7) turned about (28, 9.5) is (30.5, 4.5): moved by (7, -2).
    EXPECT_TRUE(Equal(b->m_rect, tagRECT{20, 0, 40, 10}))
        << b->m_rect.left << ',' << b->m_rect.top << ',' << b->m_rect.right << ',' << b->m_rect.bottom;
}

TEST_F(ActionsTest, ResizingALineKeepsItsEndsWhereTheyWere)
{
    // A line from the top-right to the bottom-left; its second end dragged
    // 10 further down.
    auto* line = new CLumoraRect(tagRECT{100, 0, 0, 100});
    line->m_nShape = CLumoraRect::kLine;
    document->AddComponent(line);
    const tagPOINT start = line->GetHandle(2);
    auto* size = new CSizeAction(view.get(), kActionResize, 2, start.x, start.y, line);
    line->MoveHandleTo(2, tagPOINT{0, 110}, view.get(), 0);
    size->Do();
    EXPECT_TRUE(Equal(line->m_rect, tagRECT{100, 0, 0, 110})); // not turned onto the other diagonal
    Undo();
    EXPECT_TRUE(Equal(line->m_rect, tagRECT{100, 0, 0, 100}));
    Redo();
    EXPECT_TRUE(Equal(line->m_rect, tagRECT{100, 0, 0, 110}));
}

TEST_F(ActionsTest, UndoOfAResizeDraggedAcrossTheOppositeCornerGivesTheRectangleBack)
{
    struct Case {
        const char* name;
        int handle;
        tagPOINT to;
        tagRECT done;
    } cases[] = {
        {"bottom-right past the top-left", 5, {-10, -20}, {-10, -20, 50, 0}},
        {"top-left past the bottom-right", 1, {100, 70}, {80, 30, 100, 70}},
        {"right edge past the left", 4, {20, 0}, {20, 0, 50, 30}},
        {"bottom edge past the top", 6, {0, -5}, {50, -5, 80, 0}},
        {"top-right past the bottom-left", 3, {40, 50}, {40, 30, 50, 50}},
    };
    for (const Case& k : cases) {
        c->MoveTo(tagRECT{50, 0, 80, 30}, view.get());
        const tagPOINT start = c->GetHandle(k.handle);
        auto* size = new CSizeAction(view.get(), kActionResize, k.handle, start.x, start.y, c);
        c->MoveHandleTo(k.handle, k.to, view.get(), 0);
        size->Do();
        EXPECT_TRUE(Equal(c->m_rect, k.done)) << k.name;
        Undo();
        EXPECT_TRUE(Equal(lumora_geometry::Normalised(c->m_rect), tagRECT{50, 0, 80, 30}))
            << k.name << ": " << c->m_rect.left << ',' << c->m_rect.top << ',' << c->m_rect.right << ','
            << c->m_rect.bottom;
        Redo();
        EXPECT_TRUE(Equal(lumora_geometry::Normalised(c->m_rect), k.done)) << k.name;
    }
}

TEST_F(ActionsTest, ACopyMadeWithTheDocumentIsAddedOnce)
{
    // Copying with the document already lists the copy; its add action
    // must not list it a second time (it would be deleted twice).
    CLumoraComponent* copy = a->Clone(document.get());
    ASSERT_EQ(Order().size(), 4u);
    auto* add = new CAddAction(view.get(), kActionAddObject, copy);
    add->Do();
    add->Finish();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c, copy}));
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    Redo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c, copy}));
}

TEST_F(ActionsTest, OneStepMovesAndTheirUndo)
{
    auto* forward = new CMoveOneStepAction(view.get(), kActionOrder, 1, a);
    forward->Do();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, a, c}));
    EXPECT_EQ(forward->GetName(), ""); // 61464 has no text
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    Redo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, a, c}));
    auto* backward = new CMoveOneStepAction(view.get(), kActionOrder, 0, c);
    backward->Do();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, c, a}));
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, a, c}));
}

TEST_F(ActionsTest, AOneStepMoveThatMovedNothingChangesNothingOnUndoAndRedo)
{
    // The front-most one forward, and the back-most one backward.
    auto* front = new CMoveOneStepAction(view.get(), kActionOrder, 1, c);
    front->Do();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    Redo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    auto* back = new CMoveOneStepAction(view.get(), kActionOrder, 0, a);
    back->Do();
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
}

TEST_F(ActionsTest, ToTheFrontOrBackAndUndoBeforeTheFormerSuccessor)
{
    auto* front = new CMoveStepsAction(view.get(), kActionOrder, 1, document->ComponentAfter(a), a);
    front->Do();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, c, a}));
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
    Redo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{b, c, a}));
    Undo();
    // The last one to the back: no successor, so undo puts it at the tail.
    auto* back = new CMoveStepsAction(view.get(), kActionOrder, 0, document->ComponentAfter(c), c);
    back->Do();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{c, a, b}));
    Undo();
    EXPECT_EQ(Order(), (std::vector<CLumoraComponent*>{a, b, c}));
}

TEST_F(ActionsTest, ASavedProjectIsCleanAtItsSavedDepth)
{
    const std::string path = ::testing::TempDir() + "/actions-clean.vdp";
    auto* first = new CMoveAction(view.get(), kActionMove, {a});
    a->Offset(5, 5);
    first->Do();
    ASSERT_TRUE(document->OnSaveDocument(path));
    EXPECT_FALSE(document->IsModified());
    auto* second = new CMoveAction(view.get(), kActionMove, {a});
    a->Offset(5, 5);
    second->Do();
    EXPECT_TRUE(document->IsModified());
    Undo();
    EXPECT_FALSE(document->IsModified()); // the file holds this state
    Undo();
    EXPECT_TRUE(document->IsModified()); // the file holds the first move
    std::remove(path.c_str());
}

TEST_F(ActionsTest, AnEditInPlaceOfAnUndoneSavedStepKeepsTheProjectModified)
{
    const std::string path = ::testing::TempDir() + "/actions-replaced.vdp";
    auto* first = new CMoveAction(view.get(), kActionMove, {a});
    a->Offset(5, 5);
    first->Do();
    ASSERT_TRUE(document->OnSaveDocument(path));
    Undo();
    EXPECT_TRUE(document->IsModified());
    // Another edit at the saved depth: the file does not hold it.
    auto* other = new CMoveAction(view.get(), kActionMove, {b});
    b->Offset(7, 7);
    other->Do();
    EXPECT_TRUE(document->IsModified());
    std::remove(path.c_str());
}

TEST_F(ActionsTest, ABackupSaveLeavesTheHistoryAsItWas)
{
    const std::string path = ::testing::TempDir() + "/actions-clean.vdb";
    auto* move = new CMoveAction(view.get(), kActionMove, {a});
    a->Offset(5, 5);
    move->Do();
    ASSERT_TRUE(document->OnSaveDocument(path));
    EXPECT_TRUE(document->IsModified());
    Undo();
    EXPECT_FALSE(document->IsModified());
    std::remove(path.c_str());
}

TEST(DocumentUndoTest, DocumentsRegisterWhenNewAndUnregisterWhenDestroyed)
{
    CUndoManager manager;
    LumoraSetUndoManager(&manager);
    void* registered = nullptr;
    {
        CLumoraEngineDoc document;
        registered = &document;
        EXPECT_FALSE(manager.IsRegistered(&document));
        ASSERT_TRUE(document.OnNewDocument());
        EXPECT_TRUE(manager.IsRegistered(&document));
        EXPECT_EQ(manager.GetLimit(&document), 25);
        EXPECT_EQ(manager.GetCallback(&document), &UndoNotifyDocument);
        FakeView view(&document);
        auto* c = new CLumoraRect(tagRECT{0, 0, 5, 5});
        document.AddComponent(c);
        (new CMoveAction(&view, kActionMove, {c}))->Do();
        EXPECT_TRUE(document.IsModified());
        // A second new project in the same document starts a clean history
        // (its steps over the old components go).
        ASSERT_TRUE(document.OnNewDocument());
        EXPECT_EQ(manager.GetActionCount(&document, false), 0);
        EXPECT_FALSE(document.IsModified());
        (new CMoveAction(&view, kActionMove, {}))->Do();
        EXPECT_EQ(manager.GetActionCount(&document, false), 1);
    }
    EXPECT_FALSE(manager.IsRegistered(registered));
    LumoraSetUndoManager(nullptr);
}

TEST_F(ActionsTest, OpeningAProjectStartsAFreshCleanHistory)
{
    const std::string path = ::testing::TempDir() + "/actions-open.vdp";
    ASSERT_TRUE(document->OnSaveDocument(path));
    auto* move = new CMoveAction(view.get(), kActionMove, {a});
    a->Offset(5, 5);
    move->Do();
    EXPECT_TRUE(document->IsModified());
    // The history's steps point at the components the open replaces.
    ASSERT_TRUE(document->OnOpenDocument(path));
    EXPECT_TRUE(manager.IsRegistered(document.get()));
    EXPECT_FALSE(manager.CanUndo(document.get(), 1));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetComponents().size(), 3u);
    CLumoraComponent* first = document->GetComponents()[0];
    auto* again = new CMoveAction(view.get(), kActionMove, {first});
    first->Offset(1, 1);
    again->Do();
    EXPECT_TRUE(document->IsModified());
    Undo();
    EXPECT_FALSE(document->IsModified());
    std::remove(path.c_str());
}

TEST(DocumentUndoTest, WithoutAManagerActionsStayTheCallers)
{
    LumoraSetUndoManager(nullptr);
    CLumoraEngineDoc document;
    document.OnNewDocument();
    FakeView view(&document);
    auto* c = new CLumoraRect(tagRECT{0, 0, 5, 5});
    auto* add = new CAddAction(&view, kActionAddObject, c);
    add->Do();
    EXPECT_TRUE(add->IsDone());
    EXPECT_FALSE(add->IsSubmitted());
    EXPECT_EQ(document.GetComponents().size(), 1u);
    delete add; // in the document: the component stays the document's
    EXPECT_EQ(document.GetComponents().size(), 1u);
}

} // namespace
