// The component and page edit actions over a real document and undo
// manager: each done, undone and redone, with the list order, the pages, the
// colours and the whole state of an edited component checked against values
// worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CAction.h"
#include "photo/document/CComponentActions.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CUndoManager.h"
#include "photo/document/tests/FakeView.h"
#include "photo/document/tests/FilledBitmap.h"
#include "photo/document/tests/UndoDocumentFixture.h"

namespace {

using List = std::vector<CLumoraComponent*>;

// Keeps the address of an action as it is deleted, in the order of deletion. The entries are good
// for comparing and counting but must not be followed, since the action behind them is gone.
struct Deleted : CActionObserver {
    std::vector<const CAction*> gone;
    void OnActionDeleted(const CAction* action) override { gone.push_back(action); }
};

// A document with five rectangles A..E (back to front) and its view.
class ComponentActionsTest : public UndoDocumentTest {
protected:
    // The base SetUp has to run first, because Add works through the document it prepares. The
    // rectangles stand side by side with a gap of 5: the one with index 3 spans x 30 to 35, y 0 to
    // 5.
    void SetUp() override
    {
        UndoDocumentTest::SetUp();
        for (int i = 0; i < 5; ++i)
            c[i] = Add(new CLumoraRect(tagRECT{10 * i, 0, 10 * i + 5, 5}));
    }
    // Puts the component at the end of the document's list, which is the front, and hands the same
    // pointer back so that a test can keep it. The document holds the component from then on,
    // until an action takes it out.
    CLumoraComponent* Add(CLumoraComponent* component)
    {
        document->AddComponent(component);
        return component;
    }
    // Reads the page numbers in list order. A component that an action has taken out leaves no
    // entry, so a shorter result also shows how many have left.
    std::vector<int> Pages() const
    {
        std::vector<int> pages;
        for (const CLumoraComponent* x : document->GetComponents())
            pages.push_back(x->m_nPage);
        return pages;
    }

    // Plain pointers that own nothing. They stay usable while a delete action holds the component,
    // but once a done delete action is dropped from the history its entry here points to freed
    // memory.
    CLumoraComponent* c[5] = {};
};

// Runs the actions one after another on the same document, so each case must leave the components
// that the later ones name. Index 2 is deleted halfway, and the cases after it use only index 3 or
// new components.
TEST_F(ComponentActionsTest, EachStepIsNamedInTheHistoryByItsNameId)
{
    // The clipboard is a function, not a stored list: a paste keeps the components it gets, so
    // each call has to make new ones.
    view->clipboard = [] { return List{new CLumoraRect(tagRECT{0, 0, 5, 5})}; };
    // Puts one component on a second, current page. The page deletion then has something to take
    // away while page 1 and its components remain for the cases that follow.
    c[0]->m_nPage = 2;
    document->m_nPageCount = 2;
    document->m_nCurrentPage = 2;
    // The action is built by a function and not in the table, because a delete action notes the
    // places of its components when it is constructed. Built up front, it would note the list as
    // it was before the earlier cases ran.
    struct Case {
        const char* text;
        std::function<CAction*()> make;
    };
    const Case cases[] = {
        {"chang line color", [&] { return new CColorAction(view.get(), kActionLineColor, {c[1]}); }},
        {"change fill color", [&] { return new CColorAction(view.get(), kActionFillColor, {c[1]}); }},
        {"Change text color", [&] { return new CColorAction(view.get(), kActionTextColor, {c[1]}); }},
        {"change font name or size", [&] { return new CFontAction(view.get(), kActionFont, {c[1]}); }},
        {"Delete the selections", [&] { return new CDeleteAction(view.get(), kActionDelete, {c[2]}); }},
        {"paste", [&] { return new CPasteAction(view.get(), kActionPaste); }},
        {"Delete page", [&] { return new CDeletePageAction(view.get(), kActionDeletePage); }},
        {"Add a new page", [&] { return new CAddPageAction(view.get(), kActionAddPage); }},
        {"Add an object", [&] { return new CAddAction(view.get(), kActionAddObject, new CLumoraRect(tagRECT{})); }},
        {"", [&] { return new CUngroupAction(view.get(), kActionUngroup, nullptr); }},
        {"", [&] { return new CEditAction(view.get(), kActionEditProperties, c[3]); }},
    };
    for (const Case& k : cases) {
        CAction* action = k.make();
        EXPECT_EQ(action->GetName(), k.text);
        action->Do();
        // The false asks for the undo side of the history and index 0 for its newest step, which
        // is the action just done. The name must reach the history unchanged.
        EXPECT_EQ(manager.GetActionName(document.get(), false, 0), k.text);
    }
}

// Takes each selection through undo, redo and undo again. The places are noted in the constructor,
// so they are checked before Do changes the list.
TEST_F(ComponentActionsTest, DeletedComponentsComeBackEachAtItsFormerPlace)
{
    // Which of A..E (by index) are deleted, in the order the selection names them.
    struct Case {
        const char* name;
        std::vector<int> deleted;
        std::vector<int> left;
        // For the selection {3, 1} the places are 4 and 2, sorted to {2, 4}. Ascending order is
        // what makes them enough to rebuild the list: from A C E, B goes in at 2 to give A B C E,
        // then D at 4 gives A B C D E. The other way round, place 4 would be counted in a list
        // that still lacks B.
        std::vector<int> positions; // the 1-based places they held, ascending
    };
    const Case cases[] = {
        {"two apart, named back to front", {3, 1}, {0, 2, 4}, {2, 4}},
        {"the ends", {4, 0}, {1, 2, 3}, {1, 5}},
        {"one in the middle", {2}, {0, 1, 3, 4}, {3}},
        {"all of them", {4, 2, 0, 1, 3}, {}, {1, 2, 3, 4, 5}},
        {"every other one", {0, 2, 4}, {1, 3}, {1, 3, 5}},
    };
    for (const Case& k : cases) {
        // A copy of the five pointers as they stand before the deletion. The last undo of each
        // case brings this order back, so the next case can start from the full list.
        const List all(c, c + 5);
        List given, left;
        for (int i : k.deleted)
            given.push_back(c[i]);
        for (int i : k.left)
            left.push_back(c[i]);
        // The view has the doomed components selected, so that the empty selection checked after
        // Do shows that the view has let go of them.
        view->selection = given;
        auto* del = new CDeleteAction(view.get(), kActionDelete, given);
        EXPECT_EQ(del->GetPositions(), k.positions) << k.name;
        del->Do();
        EXPECT_TRUE(del->IsFinished()) << k.name;
        EXPECT_EQ(Order(), left) << k.name;
        EXPECT_TRUE(view->selection.empty()) << k.name;
        Undo();
        EXPECT_EQ(Order(), all) << k.name;
        // Once undone, the action no longer counts its components as its own. If it did, dropping
        // it from the history would delete components that the document holds again.
        EXPECT_FALSE(del->IsRemoved()) << k.name;
        Redo();
        EXPECT_EQ(Order(), left) << k.name;
        // The second undo shows that a redo leaves the noted places intact, so that the step can
        // be gone through repeatedly.
        Undo();
        EXPECT_EQ(Order(), all) << k.name;
    }
}

// Follows who owns a deleted component: the document while the step is undone, the action while it
// is done. The observer tells when the history really deletes an action.
TEST_F(ComponentActionsTest, AComponentDeletedWhileDoneIsTheActionsAndGoesWithIt)
{
    Deleted watch;
    // The list of observers is shared by all actions and takes the address of a local object, so
    // the observer has to be taken off again before the test returns.
    CAction::AddObserver(&watch);
    auto* del = new CDeleteAction(view.get(), kActionDelete, {c[1]});
    del->Do();
    // A new step after the undo deletes the undone one, which gives its
    // component back to nobody: the document holds it again.
    Undo();
    (new CMoveAction(view.get(), kActionMove, {c[0]}))->Do();
    ASSERT_EQ(watch.gone.size(), 1u);
    // Only the address is compared. The action has been deleted by now and must not be read
    // through this pointer.
    EXPECT_EQ(watch.gone[0], del);
    // The undone action went without taking its component along, as B is still in its place
    // between A and C.
    EXPECT_EQ(Order(), List(c, c + 5));
    // Done and dropped with the history: its component goes with it (the
    // leak checker sees the rest).
    (new CDeleteAction(view.get(), kActionDelete, {c[2]}))->Do();
    // Clearing the history deletes the done action and C with it. The pointer at index 2 is dead
    // from here on, and the check that follows leaves it out.
    manager.ClearHistory(document.get());
    EXPECT_EQ(Order(), (List{c[0], c[1], c[3], c[4]}));
    CAction::RemoveObserver(&watch);
}

// A component the document does not hold gets the place 0, which no listed component can have
// because places count from 1. On undo it therefore has no former place to return to and goes to
// the end.
TEST_F(ComponentActionsTest, AComponentOutsideTheDocumentIsAppendedOnUndo)
{
    auto* loose = new CLumoraRect(tagRECT{0, 0, 1, 1});
    auto* del = new CDeleteAction(view.get(), kActionDelete, {loose, c[1]});
    EXPECT_EQ(del->GetPositions(), (std::vector<int>{0, 2}));
    del->Do();
    Undo();
    // B is back at place 2, and the loose one follows E. The undo has made it part of the
    // document, although it was not there before the deletion.
    EXPECT_EQ(Order(), (List{c[0], c[1], c[2], c[3], c[4], loose}));
}

// The action sorts its components by place and keeps the given order among equals. D, first, B,
// second have the places 4, 0, 2, 0, which gives first, second, B, D.
TEST_F(ComponentActionsTest, ComponentsOutsideTheDocumentComeFirstInTheirOwnOrder)
{
    auto* first = new CLumoraRect(tagRECT{0, 0, 1, 1});
    auto* second = new CLumoraRect(tagRECT{0, 0, 2, 2});
    auto* del = new CDeleteAction(view.get(), kActionDelete, {c[3], first, c[1], second});
    EXPECT_EQ(del->GetComponents(), (List{first, second, c[1], c[3]}));
    EXPECT_EQ(del->GetPositions(), (std::vector<int>{0, 0, 2, 4}));
    del->Do();
    EXPECT_EQ(Order(), (List{c[0], c[2], c[4]}));
    Undo();
    // The order flips on undo: the two without a place stood ahead of B and D in the action, but
    // they end up behind all the listed ones, still first before second.
    EXPECT_EQ(Order(), (List{c[0], c[1], c[2], c[3], c[4], first, second}));
}

// Naming only the group is enough, as the action adds its members by itself. The group stands at
// place 6, after B at 2 and D at 4, so both members are back in the list before the group that
// takes hold of them.
TEST_F(ComponentActionsTest, AGroupIsDeletedWithItsMembersAndTakesThemBackOnUndo)
{
    // A B C D E, then the group of B and D in front.
    auto* group = new CLumoraGroup(tagRECT{10, 0, 35, 5});
    group->AddMember(c[1]);
    group->AddMember(c[3]);
    Add(group);
    const List all{c[0], c[1], c[2], c[3], c[4], group};
    auto* del = new CDeleteAction(view.get(), kActionDelete, {group});
    EXPECT_EQ(del->GetComponents(), (List{c[1], c[3], group}));
    EXPECT_EQ(del->GetPositions(), (std::vector<int>{2, 4, 6}));
    del->Do();
    EXPECT_EQ(Order(), (List{c[0], c[2], c[4]}));
    EXPECT_EQ(c[1]->m_pGroup, nullptr); // the removal let go of them
    Undo();
    EXPECT_EQ(Order(), all);
    // The removal cleared these links, so being back in the list is not enough: undo has to join
    // the members to the group again, in their former order.
    EXPECT_EQ(c[1]->m_pGroup, group);
    EXPECT_EQ(c[3]->m_pGroup, group);
    EXPECT_EQ(group->GetMembers(), (List{c[1], c[3]}));
    // The members belong to the group once more at this point, and the second removal has to cope
    // with that just as the first did.
    Redo();
    EXPECT_EQ(Order(), (List{c[0], c[2], c[4]}));
}

// Only the group itself leaves the list here; its members stay where they are and lose their link
// to it.
TEST_F(ComponentActionsTest, UngroupingLeavesTheMembersAndUndoRegroupsThemInPlace)
{
    auto* group = new CLumoraGroup(tagRECT{0, 0, 15, 5});
    group->AddMember(c[0]);
    group->AddMember(c[1]);
    // The group goes in the middle, at place 3, and not at the end. An undo that merely appended
    // it would fail the order check below.
    document->InsertComponentBefore(group, c[2]); // A B G C D E
    const List grouped{c[0], c[1], group, c[2], c[3], c[4]};
    auto* ungroup = new CUngroupAction(view.get(), kActionUngroup, group);
    ungroup->Do();
    EXPECT_EQ(Order(), List(c, c + 5));
    EXPECT_EQ(c[0]->m_pGroup, nullptr);
    EXPECT_EQ(c[1]->m_pGroup, nullptr);
    Undo();
    EXPECT_EQ(Order(), grouped);
    EXPECT_EQ(c[0]->m_pGroup, group);
    EXPECT_EQ(c[1]->m_pGroup, group);
    Redo();
    EXPECT_EQ(Order(), List(c, c + 5));
    EXPECT_TRUE(ungroup->IsRemoved()); // the group goes with the action
}

// An added page pushes later pages up by one, and a deleted page takes its components along and
// pulls later ones down. Adding after page 1 turns the pages 1 1 2 3 3 into 1 1 3 4 4; deleting
// page 2 removes C and turns the rest into 1 1 2 2.
TEST_F(ComponentActionsTest, PagesAddedAndDeletedRenumberTheComponents)
{
    // Three pages; A, B on page 1, C on 2, D, E on 3.
    const int start[5] = {1, 1, 2, 3, 3};
    struct Case {
        const char* name;
        bool add;
        int current;
        std::vector<int> pages; // of A..E in list order once done (deleted ones left out)
        // After a deletion the page before the deleted one becomes current, but never one below 1:
        // from page 3 to 2, from 2 to 1, and from 1 to 1.
        int count, currentAfter;
    };
    const Case cases[] = {
        // An added page goes after the current one, which it becomes.
        {"add after page 1", true, 1, {1, 1, 3, 4, 4}, 4, 2},
        {"add after the last page", true, 3, {1, 1, 2, 3, 3}, 4, 4},
        // The deleted page's components leave; later pages move down.
        {"delete the first page", false, 1, {1, 2, 2}, 2, 1},
        {"delete the middle page", false, 2, {1, 1, 2, 2}, 2, 1},
        {"delete the last page", false, 3, {1, 1, 2}, 2, 2},
    };
    for (const Case& k : cases) {
        // Pages, page count and current page are set anew for each case. The components themselves
        // are the same five throughout, so each case has to give them all back before it ends.
        for (int i = 0; i < 5; ++i)
            c[i]->m_nPage = start[i];
        document->m_nPageCount = 3;
        document->m_nCurrentPage = k.current;
        // The two new expressions have unrelated pointer types, and the conditional needs one
        // common type. The cast of the first to the base class supplies it, and the second
        // converts by itself.
        CLumoraAction* action = k.add ? static_cast<CLumoraAction*>(new CAddPageAction(view.get(), kActionAddPage))
                                      : new CDeletePageAction(view.get(), kActionDeletePage);
        action->Do();
        EXPECT_TRUE(action->IsFinished()) << k.name;
        EXPECT_EQ(Pages(), k.pages) << k.name;
        EXPECT_EQ(document->m_nPageCount, k.count) << k.name;
        EXPECT_EQ(document->m_nCurrentPage, k.currentAfter) << k.name;
        Undo();
        EXPECT_EQ(Order(), List(c, c + 5)) << k.name;
        EXPECT_EQ(Pages(), (std::vector<int>{1, 1, 2, 3, 3})) << k.name;
        EXPECT_EQ(document->m_nPageCount, 3) << k.name;
        // Only a deletion is checked for the current page here. Undoing an added page cannot bring
        // back a page that was deleted, and the test that follows looks at where it leads.
        if (!k.add) {
            EXPECT_EQ(document->m_nCurrentPage, k.current) << k.name; // the deleted page again
        }
        // The redo is held to the same expected values as the first run, so it has to start from
        // the same current page, whatever the undo left.
        document->m_nCurrentPage = k.current;
        Redo();
        EXPECT_EQ(Pages(), k.pages) << k.name;
        EXPECT_EQ(document->m_nPageCount, k.count) << k.name;
        EXPECT_EQ(document->m_nCurrentPage, k.currentAfter) << k.name;
        Undo();
        // The last undo has put all components back, so the action being dropped owns none of
        // them. Clearing it here keeps one case's steps out of the next one's history.
        manager.ClearHistory(document.get());
    }
}

// Adding after page 1 makes page 2 current. When the undo brings the count back to 1, page 2 no
// longer exists, so the current page has to step back to 1 with it.
TEST_F(ComponentActionsTest, UndoOfAnAddedPageBeforeTheCurrentOneKeepsAValidPage)
{
    document->m_nPageCount = 1;
    document->m_nCurrentPage = 1;
    (new CAddPageAction(view.get(), kActionAddPage))->Do();
    EXPECT_EQ(document->m_nCurrentPage, 2);
    Undo();
    EXPECT_EQ(document->m_nPageCount, 1);
    EXPECT_EQ(document->m_nCurrentPage, 1);
}

// The offset is ten times the number of pastes so far plus one, counted by the view: the square at
// 100 lands at 110, then at 120. An undone paste has to be taken off the count, or the next would
// land at 130.
TEST_F(ComponentActionsTest, PastesAreOffsetByTenThenTwentyAndUndoTakesTheOffsetBack)
{
    // The clipboard holds one 10 x 10 square at (100, 100).
    view->clipboard = [] { return List{new CLumoraRect(tagRECT{100, 100, 110, 110})}; };
    auto* first = new CPasteAction(view.get(), kActionPaste);
    first->Do();
    ASSERT_EQ(first->GetComponents().size(), 1u);
    CLumoraComponent* one = first->GetComponents()[0];
    EXPECT_EQ(one->m_rect.left, 110);
    EXPECT_EQ(one->m_rect.top, 110);
    // The pasted component goes to the end of the list, in front of the others, and becomes the
    // whole selection.
    EXPECT_EQ(Order().back(), one);
    EXPECT_EQ(view->selection, (List{one}));
    EXPECT_EQ(view->pasteCount, 1);

    auto* second = new CPasteAction(view.get(), kActionPaste);
    second->Do();
    CLumoraComponent* two = second->GetComponents()[0];
    EXPECT_EQ(two->m_rect.left, 120);
    // The whole rectangle moves, not just its corner: the bottom goes from 110 to 130.
    EXPECT_EQ(two->m_rect.bottom, 130);
    EXPECT_EQ(view->pasteCount, 2);

    Undo();
    EXPECT_EQ(view->pasteCount, 1);
    EXPECT_TRUE(view->selection.empty()); // through the document: views forget it
    EXPECT_EQ(Order().back(), one);
    Redo();
    // The redo puts the very same object back and does not ask the clipboard for another one, so
    // pointers to it held by earlier steps in the history stay good.
    EXPECT_EQ(Order().back(), two);
    EXPECT_EQ(two->m_pDocument, document.get());
    EXPECT_EQ(view->pasteCount, 2);
    // A paste after undoing the second is offset by 20 again.
    Undo();
    auto* third = new CPasteAction(view.get(), kActionPaste);
    // Doing a new step drops the undone second paste and the component it held. From here on the
    // pointer to that component is dead, and only the new paste is looked at.
    third->Do();
    EXPECT_EQ(third->GetComponents()[0]->m_rect.left, 120);
}

// Builds a clipboard whose group still refers to its members by number. The paste has to turn the
// numbers into links, and undo and redo have to loosen and restore those links.
TEST_F(ComponentActionsTest, APastedGroupLetsGoOfItsMembersOnUndoAndTakesThemBackOnRedo)
{
    // A group record names its members by their place in the list it was
    // copied from: after the five of the page, the two members then the group.
    view->clipboard = [] {
        auto* m1 = new CLumoraRect(tagRECT{0, 0, 5, 5});
        auto* m2 = new CLumoraRect(tagRECT{10, 0, 15, 5});
        auto* group = new CLumoraGroup(tagRECT{0, 0, 15, 5});
        PfArchiveWriter ar(PfTextEncoding::Windows1252);
        // The group is stored while it has no members, so its record ends in a member count of
        // zero that takes four bytes.
        group->Store(ar);
        // Replace the stored (empty) member list with the places 6 and 7.
        std::vector<std::uint8_t> record = ar.TakeBuffer();
        // Cuts off the empty count. This relies on the member list being the last thing in the
        // record; anything stored after it would be cut instead.
        record.resize(record.size() - 4);
        // Writes the count 2 and then the places 6 and 7, each as four bytes with the lowest
        // first, so 6 becomes 6, 0, 0, 0.
        for (std::int32_t v : {2, 6, 7})
            for (int b = 0; b < 4; ++b)
                record.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        CLumoraArchiveReader in(record);
        group->Load(in);
        return List{m1, m2, group};
    };
    auto* paste = new CPasteAction(view.get(), kActionPaste);
    paste->Do();
    ASSERT_EQ(paste->GetComponents().size(), 3u);
    CLumoraComponent* m1 = paste->GetComponents()[0];
    // The paste lists plain components, so the group has to be recovered by a cast, which gives
    // null for another type. The assertion after it stops the test before the pointer is used.
    auto* group = dynamic_cast<CLumoraGroup*>(paste->GetComponents()[2]);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMembers().size(), 2u);
    EXPECT_EQ(m1->m_pGroup, group);
    EXPECT_EQ(view->selection, (List{group})); // members are never selected
    Undo();
    EXPECT_EQ(Order(), List(c, c + 5));
    // Undo clears the member's link too. The pointer itself may still be read, because the undone
    // paste keeps the component alive.
    EXPECT_EQ(m1->m_pGroup, nullptr);
    EXPECT_TRUE(view->selection.empty());
    Redo();
    EXPECT_EQ(Order(), (List{c[0], c[1], c[2], c[3], c[4], m1, paste->GetComponents()[1], group}));
    EXPECT_EQ(m1->m_pGroup, group);
}

// The reverse of deletion: an undone paste owns what it pasted and takes it along when the history
// is cleared, while the five of the document stay.
TEST_F(ComponentActionsTest, AnUndonePasteGoesWithItsComponents)
{
    view->clipboard = [] { return List{new CLumoraRect(tagRECT{0, 0, 5, 5})}; };
    (new CPasteAction(view.get(), kActionPaste))->Do();
    Undo();
    manager.ClearHistory(document.get()); // the leak checker sees what is left
    EXPECT_EQ(Order(), List(c, c + 5));
}

// The action learns the old colour from the component and is never told the new one. The new
// colour is set only after Do, so the undo has to pick it up from the component for the redo to
// have something to restore.
TEST_F(ComponentActionsTest, ColourUndoGivesBackTheColourOfItsKindAlphaIncluded)
{
    auto* text = new CLumoraText(tagRECT{0, 20, 50, 40});
    text->m_crText = PfColor(128, 10, 20, 30);
    Add(text);
    CLumoraComponent* rect = c[0];
    rect->SetPenColor(PfColor(255, 1, 2, 3));
    rect->SetBrushColor(PfColor(255, 4, 5, 6));
    struct Case {
        int id;
        CLumoraComponent* component;
        PfColor before, after;
    };
    // Reads the one colour that the id stands for. The text colour is taken straight from its
    // field, as a colour reference would lose the alpha that this test is about.
    auto colorOf = [](int id, CLumoraComponent* x) {
        if (id == kActionLineColor)
            return x->GetPenProperty()->GetColor();
        if (id == kActionFillColor)
            return x->GetBrushProperty()->GetColor();
        return dynamic_cast<CLumoraText*>(x)->m_crText;
    };
    const Case cases[] = {
        {kActionLineColor, rect, PfColor(255, 1, 2, 3), PfColor(255, 200, 0, 0)},
        {kActionFillColor, rect, PfColor(255, 4, 5, 6), PfColor(255, 0, 200, 0)},
        // Set as a colour reference, the text becomes opaque; undo gives back its alpha.
        {kActionTextColor, text, PfColor(128, 10, 20, 30), PfColor(255, 0, 0, 200)},
    };
    for (const Case& k : cases) {
        // A second, plain rectangle goes along in each case, so the text colour id also meets a
        // component that is not a text.
        auto* action = new CColorAction(view.get(), k.id, {k.component, c[1]});
        action->Do();
        EXPECT_TRUE(action->IsFinished());
        if (k.id == kActionLineColor)
            k.component->SetPenColor(k.after);
        else if (k.id == kActionFillColor)
            k.component->SetBrushColor(k.after);
        else
            k.component->SetTextColor(k.after.ToRef());
        EXPECT_EQ(colorOf(k.id, k.component), k.after) << k.id;
        Undo();
        EXPECT_EQ(colorOf(k.id, k.component), k.before) << k.id;
        Redo();
        EXPECT_EQ(colorOf(k.id, k.component), k.after) << k.id;
    }
}

// The id decides which colour an action keeps. With an id that is none of the three colour ids it
// keeps none, so the step can be undone but the pen colour set after Do stays at 9, 9, 9.
TEST_F(ComponentActionsTest, AColourActionOfAnotherIdChangesNothing)
{
    c[0]->SetPenColor(PfColor(255, 1, 2, 3));
    auto* action = new CColorAction(view.get(), kActionFont, {c[0]});
    action->Do();
    c[0]->SetPenColor(PfColor(255, 9, 9, 9));
    Undo();
    EXPECT_EQ(c[0]->GetPenProperty()->GetColor(), PfColor(255, 9, 9, 9));
}

// A new font can change a component's size, so the action restores bounds. The move after Do
// stands in for that change: undo returns to x 20 to 25, and redo to the bounds found at the
// moment of the undo.
TEST_F(ComponentActionsTest, FontUndoGivesBackTheBoundsOfEachComponent)
{
    const tagRECT before = c[2]->m_rect;
    auto* font = new CFontAction(view.get(), kActionFont, {c[2]});
    font->Do();
    c[2]->MoveTo(tagRECT{0, 0, 100, 50});
    Undo();
    EXPECT_EQ(c[2]->m_rect.left, before.left);
    EXPECT_EQ(c[2]->m_rect.right, before.right);
    Redo();
    EXPECT_EQ(c[2]->m_rect.right, 100);
    EXPECT_EQ(c[2]->m_rect.bottom, 50);
}

// An edit action takes its snapshot in the constructor, so it has to be created before the first
// change. Do comes after the changes and only enters the finished edit in the history.
TEST_F(ComponentActionsTest, UndoOfAnEditGivesBackTheWholeStateOfAPicture)
{
    // Replacing a picture object: a new picture and outline, pattern file,
    // lock and proposal flags, the rectangle.
    auto* image = new CLumoraImage(tagRECT{0, 0, 4, 3});
    image->SetPicture(Filled(4, 3, PfColor::Rgb(10, 20, 30)));
    image->SetRegion(PfRegion(PfRect{0, 0, 4, 3}));
    image->GetBrushProperty()->SetPatternFile("before.png");
    Add(image);
    auto* edit = new CEditAction(view.get(), kActionEditProperties, image);
    image->SetPicture(Filled(8, 8, PfColor::Rgb(200, 100, 50)));
    image->SetRegion(PfRegion(PfRect{2, 2, 4, 4}));
    image->GetBrushProperty()->SetPatternFile("after.png");
    image->m_bLocked = 1;
    image->m_bInProposal = 0;
    image->MoveTo(tagRECT{5, 5, 13, 13});
    edit->Do();

    Undo();
    ASSERT_NE(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetPicture()->Width(), 4);
    EXPECT_EQ(image->GetPicture()->Height(), 3);
    // The last pixel of the 4 x 3 picture, so the old content has to be back right to its far
    // corner and not just the old size.
    EXPECT_EQ(image->GetPicture()->GetPixel(3, 2), PfColor::Rgb(10, 20, 30));
    EXPECT_EQ(image->GetRegion().Bounds(), (PfRect{0, 0, 4, 3}));
    EXPECT_EQ(image->GetBrushProperty()->GetPatternFile(), "before.png");
    EXPECT_EQ(image->m_bLocked, 0);
    EXPECT_EQ(image->m_bInProposal, 1);
    EXPECT_EQ(image->m_rect.right, 4);
    // Undo restores the state within the same object. Its link to the document and its place at
    // the end of the list have to survive, since the list and other steps point to it.
    EXPECT_EQ(image->m_pDocument, document.get());
    EXPECT_EQ(Order().back(), image);

    Redo();
    ASSERT_NE(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetPicture()->Width(), 8);
    EXPECT_EQ(image->GetPicture()->GetPixel(0, 0), PfColor::Rgb(200, 100, 50));
    EXPECT_EQ(image->GetRegion().Bounds(), (PfRect{2, 2, 4, 4}));
    EXPECT_EQ(image->GetBrushProperty()->GetPatternFile(), "after.png");
    EXPECT_EQ(image->m_bLocked, 1);
    EXPECT_EQ(image->m_bInProposal, 0);
    EXPECT_EQ(image->m_rect.right, 13);
}

// Two edits of different components lie in the history. Undo takes the newest first, so the
// polygon changes back before the light does.
TEST_F(ComponentActionsTest, UndoOfAnEditGivesBackALightsShapeAndAPolygonsPoints)
{
    auto* light = new CLumoraLight(tagRECT{0, 0, 20, 20});
    light->m_nLightType = CLumoraLight::kTypeBeam;
    light->m_points = {{0, 0}, {20, 0}, {10, 20}};
    light->m_ptBrightSpot = tagPOINT{3, 4};
    Add(light);
    auto* poly = new CLumoraPoly(tagRECT{0, 0, 10, 10});
    poly->m_points = {{0, 0}, {10, 10}};
    Add(poly);

    auto* editLight = new CEditAction(view.get(), kActionEditProperties, light);
    light->m_nLightType = CLumoraLight::kTypePlain;
    light->m_points = {{1, 1}};
    light->m_ptBrightSpot = tagPOINT{9, 9};
    editLight->Do();
    auto* editPoly = new CEditAction(view.get(), kActionEditProperties, poly);
    poly->m_points.push_back(tagPOINT{0, 10});
    editPoly->Do();

    Undo();
    EXPECT_EQ(poly->m_points.size(), 2u);
    Undo();
    EXPECT_EQ(light->m_nLightType, CLumoraLight::kTypeBeam);
    ASSERT_EQ(light->m_points.size(), 3u);
    EXPECT_EQ(light->m_points[2].y, 20);
    EXPECT_EQ(light->m_ptBrightSpot.x, 3);
    // Redo runs the other way round and starts with the step undone last, which is the light's.
    // The polygon's edit remains undone.
    Redo();
    EXPECT_EQ(light->m_nLightType, CLumoraLight::kTypePlain);
    EXPECT_EQ(light->m_points.size(), 1u);
    EXPECT_EQ(light->m_ptBrightSpot.x, 9);
}

TEST_F(ComponentActionsTest, UndoOfAnEditGivesBackWhatTheProjectFileCannotHold)
{
    // Values the project file's record cuts, rewrites or leaves out: texts
    // that are no UTF-8 (a Latin-1 byte), a text's format flags above the
    // low byte, point lists past the 65,535 points a record counts, a lit
    // polygon's flag and the scale anchor of a kind 6 polygon below 30.
    const std::string latin1 = "Gr\xFCn";
    // Lies above the 65,536 values of a 16-bit count, which would wrap 70,000 round to 4,464.
    constexpr std::size_t kManyPoints = 70000;
    // Point i holds its own index as x = i mod 1000 and y = i / 1000, so a lost or shifted point
    // shows up. Index 65,536 gives (536, 65), and the last index, 69,999, gives (999, 69), the far
    // corner of the rectangles used below.
    std::vector<tagPOINT> many(kManyPoints);
    for (std::size_t i = 0; i < kManyPoints; ++i)
        many[i] = tagPOINT{static_cast<std::int32_t>(i % 1000), static_cast<std::int32_t>(i / 1000)};

    auto* text = new CLumoraText(tagRECT{0, 0, 40, 20});
    text->m_strText = latin1;
    text->m_strFace = "Face " + latin1;
    // Has bits both in the low byte and above it. Kept in one byte, it would come back as 0x05.
    text->m_nFormatFlags = 0x1405;
    text->m_objectData.CommonName = "Name " + latin1;
    text->GetBrushProperty()->SetPatternFile("/patterns/" + latin1 + ".png");
    Add(text);
    auto* poly = new CLumoraPoly(tagRECT{0, 0, 999, 69});
    poly->m_points = many;
    poly->m_strLightName = "Light " + latin1;
    poly->m_nKind = 6;
    poly->m_ptPatternHeight = tagPOINT{12, 45};
    poly->m_nLightingFlag = 1;
    Add(poly);
    auto* light = new CLumoraLight(tagRECT{0, 0, 999, 69});
    light->m_points = many;
    Add(light);

    auto* editText = new CEditAction(view.get(), kActionEditProperties, text);
    text->m_strText = "plain";
    text->m_strFace = "Arial";
    text->m_nFormatFlags = 0x02;
    text->m_objectData.CommonName = "Rose";
    text->GetBrushProperty()->SetPatternFile("rose.png");
    editText->Do();
    auto* editPoly = new CEditAction(view.get(), kActionEditProperties, poly);
    poly->m_points.resize(3);
    poly->m_strLightName.clear();
    poly->m_ptPatternHeight = tagPOINT{3, 4};
    poly->m_nLightingFlag = 0;
    editPoly->Do();
    auto* editLight = new CEditAction(view.get(), kActionEditProperties, light);
    light->m_points.resize(2);
    editLight->Do();

    // The steps come back newest first: light, polygon, text. The point count is asserted before
    // the last point is read, because a shortened list would make that an access past its end.
    Undo();
    ASSERT_EQ(light->m_points.size(), kManyPoints);
    EXPECT_EQ(light->m_points[kManyPoints - 1].x, 999);
    EXPECT_EQ(light->m_points[kManyPoints - 1].y, 69);
    Undo();
    ASSERT_EQ(poly->m_points.size(), kManyPoints);
    // The first index that does not fit in 16 bits. It shows that the points past the limit hold
    // their own values and do not repeat the start of the list.
    EXPECT_EQ(poly->m_points[65536].x, 536);
    EXPECT_EQ(poly->m_points[65536].y, 65);
    EXPECT_EQ(poly->m_strLightName, "Light " + latin1);
    EXPECT_EQ(poly->m_ptPatternHeight.x, 12);
    EXPECT_EQ(poly->m_ptPatternHeight.y, 45);
    EXPECT_EQ(poly->m_nLightingFlag, 1);
    Undo();
    EXPECT_EQ(text->m_strText, latin1);
    EXPECT_EQ(text->m_strFace, "Face " + latin1);
    EXPECT_EQ(text->m_nFormatFlags, 0x1405u);
    EXPECT_EQ(text->m_objectData.CommonName, "Name " + latin1);
    EXPECT_EQ(text->GetBrushProperty()->GetPatternFile(), "/patterns/" + latin1 + ".png");

    // Redo follows the order in which the edits were made: text, polygon, light.
    Redo();
    EXPECT_EQ(text->m_strText, "plain");
    EXPECT_EQ(text->m_nFormatFlags, 0x02u);
    EXPECT_EQ(text->GetBrushProperty()->GetPatternFile(), "rose.png");
    Redo();
    EXPECT_EQ(poly->m_points.size(), 3u);
    Redo();
    EXPECT_EQ(light->m_points.size(), 2u);
}

// Restoring a group's properties must not disturb its membership. The opacity returns to the 100 a
// new group has, while the member list and the members' links back stay as they are.
TEST_F(ComponentActionsTest, AnEditedGroupKeepsItsMembers)
{
    auto* group = new CLumoraGroup(tagRECT{0, 0, 15, 5});
    group->AddMember(c[0]);
    group->AddMember(c[1]);
    Add(group);
    auto* edit = new CEditAction(view.get(), kActionEditProperties, group);
    group->m_nOpacity = 40;
    edit->Do();
    Undo();
    EXPECT_EQ(group->m_nOpacity, 100);
    EXPECT_EQ(group->GetMembers(), (List{c[0], c[1]}));
    EXPECT_EQ(c[1]->m_pGroup, group);
}

// Checks where a point goes in, that the action stays open after Do, and that undo takes out that
// same point. Each case adds a new polygon, so none sees the points of another.
TEST_F(ComponentActionsTest, AnInsertedPointIsTakenOutOnUndoAndTheBoundsFollowOnClosing)
{
    struct Case {
        const char* name;
        int kind;
        // Counted from 1 and naming the place the new point will have: position 2 puts it at index
        // 1, between (0, 0) and (10, 0), and position 4 appends it to the three points.
        int position;
        std::vector<tagPOINT> points; // after the insertion
        // Says whether inserting a point unsets the polygon's anchor, which starts at (7, 7). Kind
        // 15 keeps it, kind 0 does not.
        bool anchorReset;
    };
    const Case cases[] = {
        {"between the first two", 0, 2, {{0, 0}, {5, -5}, {10, 0}, {10, 10}}, true},
        {"past the last", 0, 4, {{0, 0}, {10, 0}, {10, 10}, {5, -5}}, true},
        {"a wall keeps its anchor", 15, 1, {{5, -5}, {0, 0}, {10, 0}, {10, 10}}, false},
        // Positions outside 1..count + 1 insert at the nearer end, and undo
        // takes out the point that was inserted.
        {"at 0", 0, 0, {{5, -5}, {0, 0}, {10, 0}, {10, 10}}, true},
        {"at -7", 0, -7, {{5, -5}, {0, 0}, {10, 0}, {10, 10}}, true},
        {"far past the last", 0, 99, {{0, 0}, {10, 0}, {10, 10}, {5, -5}}, true},
    };
    for (const Case& k : cases) {
        auto* poly = new CLumoraPoly(tagRECT{0, 0, 10, 10});
        poly->m_points = {{0, 0}, {10, 0}, {10, 10}};
        poly->m_nKind = k.kind;
        poly->m_ptPatternHeight = tagPOINT{7, 7};
        Add(poly);
        auto* action = new CAddPointAction(view.get(), kActionAddPoint, poly, k.position, 5, -5);
        action->Do();
        EXPECT_FALSE(action->IsFinished()) << k.name;
        ASSERT_EQ(poly->m_points.size(), 4u) << k.name;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(poly->m_points[i].x, k.points[i].x) << k.name << i;
            EXPECT_EQ(poly->m_points[i].y, k.points[i].y) << k.name << i;
        }
        EXPECT_EQ(poly->m_ptPatternHeight.x, k.anchorReset ? kLumoraUnset : 7) << k.name;
        EXPECT_EQ(poly->m_rect.top, -5) << k.name; // inserting takes the point into the bounds
        // Undo closes the open action first: the bounds take in the point.
        Undo();
        EXPECT_TRUE(action->IsFinished()) << k.name;
        EXPECT_EQ(poly->m_rect.top, -5) << k.name;
        ASSERT_EQ(poly->m_points.size(), 3u) << k.name;
        // The first and last of the three points tell whether the right one was removed. For
        // position -7 a wrong removal would leave x 5 in front, and for 99 it would leave y -5 at
        // the end.
        EXPECT_EQ(poly->m_points[0].x, 0) << k.name;
        EXPECT_EQ(poly->m_points[2].y, 10) << k.name;
        Redo();
        ASSERT_EQ(poly->m_points.size(), 4u) << k.name;
        // Comparing y is enough to find the place, as -5 belongs to the inserted point alone.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(poly->m_points[i].y, k.points[i].y) << k.name << i;
    }
}

TEST_F(ComponentActionsTest, APointOnATurnedPolygonIsKeptInItsOwnCoordinates)
{
    // Turned 90 degrees about its centre (5, 5): the page point (5, -5)
    // lies at the polygon's own (-5, 5).
    auto* poly = new CLumoraPoly(tagRECT{0, 0, 10, 10});
    poly->m_points = {{0, 0}, {10, 0}, {10, 10}};
    Add(poly);
    poly->SetRotation(90);
    // Starts from the polygon's own coordinates and lets it turn them into page coordinates, which
    // are what the action is given. The constructor has to undo the turn and arrive at (-5, 5)
    // again.
    tagPOINT there{-5, 5};
    poly->TransformPoints(&there, 1);
    auto* action = new CAddPointAction(view.get(), kActionAddPoint, poly, 2, there.x, there.y);
    EXPECT_EQ(action->GetPoint().x, -5);
    EXPECT_EQ(action->GetPoint().y, 5);
    action->Do();
    // Adding a point leaves the action open, so it is closed by hand here because no later step
    // does it.
    action->Finish();
}

// One action both adds the picture and takes out the outline it replaces. In the history this
// counts as a single step, so the user never gets to a state with both or neither.
TEST_F(ComponentActionsTest, AnAddInPlaceOfAnotherIsOneStepBothWays)
{
    auto* outline = new CLumoraPoly(tagRECT{0, 0, 10, 10});
    document->InsertComponentBefore(outline, c[1]); // A P B C D E
    // The outline was put in by place and not through an add action, so its page is set by hand.
    outline->m_nPage = 1;
    const List before{c[0], outline, c[1], c[2], c[3], c[4]};
    auto* picture = new CLumoraImage(tagRECT{0, 0, 10, 10});
    auto* add = new CAddAction(view.get(), kActionAddObject, picture, outline);
    add->Do();
    EXPECT_EQ(manager.GetActionCount(document.get(), false), 1);
    // The picture does not take over the outline's place, second in the list, but goes to the end.
    // Undo still has to return the outline to its own place.
    EXPECT_EQ(Order(), (List{c[0], c[1], c[2], c[3], c[4], picture}));
    EXPECT_EQ(view->selection, (List{picture}));
    Undo();
    EXPECT_EQ(Order(), before);
    // Nothing is left to undo, so the removal of the outline did not slip in as a step of its own.
    EXPECT_FALSE(manager.CanUndo(document.get(), 1));
    Redo();
    EXPECT_EQ(Order(), (List{c[0], c[1], c[2], c[3], c[4], picture}));
    // Dropped while done, the action deletes the outline it holds.
    manager.ClearHistory(document.get());
}

// A move action notes the old rectangles when it is created and is done after the move. Undo
// passes over a locked component, so A goes back to 0 while B stays at 200.
TEST_F(ComponentActionsTest, AComponentLockedAfterItsMoveStaysThroughUndoAndRedo)
{
    auto* move = new CMoveAction(view.get(), kActionMove, {c[0], c[1]});
    c[0]->MoveTo(tagRECT{100, 0, 105, 5});
    c[1]->MoveTo(tagRECT{200, 0, 205, 5});
    move->Do();
    c[1]->m_bLocked = 1;
    Undo();
    EXPECT_EQ(c[0]->m_rect.left, 0);
    EXPECT_EQ(c[1]->m_rect.left, 200);
    // Unlocked again, it has nothing to go back to: where it stayed is what
    // the step keeps for it.
    c[1]->m_bLocked = 0;
    Redo();
    EXPECT_EQ(c[0]->m_rect.left, 100);
    EXPECT_EQ(c[1]->m_rect.left, 200);
    Undo();
    // B does not return to its first position at x 10. The undo that passed it over replaced the
    // old rectangle by the one where B stayed.
    EXPECT_EQ(c[1]->m_rect.left, 200);
}

// The page is not part of what the action keeps. It is taken from the document each time the
// component is put in, so after page 2 becomes current the redo lands there and not on page 1.
TEST_F(ComponentActionsTest, ARedoneAddJoinsThePageCurrentAtTheRedo)
{
    document->m_nPageCount = 2;
    auto* added = new CLumoraRect(tagRECT{0, 0, 5, 5});
    (new CAddAction(view.get(), kActionAddObject, added))->Do();
    EXPECT_EQ(added->m_nPage, 1);
    Undo();
    document->m_nCurrentPage = 2;
    Redo();
    EXPECT_EQ(added->m_nPage, 2);
}

// The history holds 25 steps for the document. The 26th pushes out the oldest, whose change can
// then no longer be undone.
TEST_F(ComponentActionsTest, TheTwentySixthEditDropsTheOldestAndRedoIsClearedByANewEdit)
{
    Deleted watch;
    CAction::AddObserver(&watch);
    std::vector<CAction*> moves;
    for (int i = 0; i < 26; ++i) {
        auto* move = new CMoveAction(view.get(), kActionMove, {c[0]});
        c[0]->Offset(1, 0);
        move->Do();
        moves.push_back(move);
    }
    ASSERT_EQ(watch.gone.size(), 1u);
    // The first pointer is already dead here and serves only as an address to compare.
    EXPECT_EQ(watch.gone[0], moves[0]);
    EXPECT_EQ(c[0]->m_rect.left, 26);
    int steps = 0;
    while (manager.CanUndo(document.get(), 1)) {
        Undo();
        ++steps;
    }
    // Each step moved the component by 1, from 0 to 26. The 25 steps still in the history take it
    // back to 1.
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(c[0]->m_rect.left, 1); // the first move stays
    // A new edit after undoing drops every undone one.
    Redo();
    Redo();
    (new CColorAction(view.get(), kActionLineColor, {c[1]}))->Do();
    // Two of the 25 undone steps were redone, so 23 were left for the new edit to drop. Together
    // with the one pushed out earlier that makes 24 deletions.
    EXPECT_EQ(watch.gone.size(), 1u + 23u);
    EXPECT_FALSE(manager.CanRedo(document.get(), 1));
    CAction::RemoveObserver(&watch);
}

} // namespace

namespace {

// With no manager, Do makes its change but nobody takes the action over, so the caller has to
// delete it. The document is a local object here, because the fixture would bring a manager with
// it.
TEST(ComponentActionsWithoutManager, EachActionMakesItsChangeAndStaysTheCallers)
{
    // The manager is set for the whole program and not for one document, so this has to come
    // before the first Do.
    LumoraSetUndoManager(nullptr);
    CLumoraEngineDoc document;
    document.OnNewDocument();
    FakeView view(&document);
    auto* a = new CLumoraRect(tagRECT{0, 0, 5, 5});
    auto* b = new CLumoraRect(tagRECT{10, 0, 15, 5});
    document.AddComponent(a);
    document.AddComponent(b);

    auto* del = new CDeleteAction(&view, kActionDelete, {a});
    del->Do();
    // Done and submitted are separate states: the change has been made, but no history holds the
    // action.
    EXPECT_TRUE(del->IsDone());
    EXPECT_FALSE(del->IsSubmitted());
    EXPECT_EQ(document.GetComponents(), (List{b}));
    delete del; // it held the deleted one: the leak checker sees it go

    view.clipboard = [] { return List{new CLumoraRect(tagRECT{0, 0, 5, 5})}; };
    auto* paste = new CPasteAction(&view, kActionPaste);
    paste->Do();
    EXPECT_FALSE(paste->IsSubmitted());
    ASSERT_EQ(document.GetComponents().size(), 2u);
    // The paste offset comes from the view and not from the history, so the first paste moves from
    // 0 to 10 here as well.
    EXPECT_EQ(document.GetComponents()[1]->m_rect.left, 10);
    delete paste; // pasted: the document keeps what it pasted
    EXPECT_EQ(document.GetComponents().size(), 2u);

    auto* page = new CAddPageAction(&view, kActionAddPage);
    page->Do();
    EXPECT_FALSE(page->IsSubmitted());
    // A new document begins with one page, so the added one is page 2 and becomes current.
    EXPECT_EQ(document.m_nPageCount, 2);
    EXPECT_EQ(document.m_nCurrentPage, 2);
    delete page;
}

} // namespace
