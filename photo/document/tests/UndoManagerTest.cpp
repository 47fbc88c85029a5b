// The undo manager: the modified state its notifications carry, the depth
// limit, redo clearing, null submissions, discarding and unknown owners.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "photo/document/CAction.h"
#include "photo/document/CUndoManager.h"

namespace {

// An action that counts its steps and tells when it is deleted.
struct Counts {
    int undo = 0;
    int redo = 0;
    int finish = 0;
    // Set from the destructor, so a test can tell that an action is gone without touching the
    // freed pointer.
    bool deleted = false;
};

class CountingAction : public CAction {
public:
    CountingAction(void* owner, Counts& counts, int nameId = 0)
        : CAction(static_cast<CLumoraEngineDoc*>(owner), nameId, true), m_counts(counts)
    {
    }
    // Writes through the reference during deletion, so the Counts must outlive the action, even
    // when the manager deletes it late.
    ~CountingAction() override { m_counts.deleted = true; }
    void Undo() override
    {
        CAction::Undo();
        ++m_counts.undo;
    }
    void Redo() override
    {
        CAction::Redo();
        ++m_counts.redo;
    }
    void Finish() override
    {
        CAction::Finish();
        ++m_counts.finish;
    }

private:
    Counts& m_counts;
};

// What the owner was told.
struct Told {
    std::uint32_t message;
    int count;
    int modified;
};
// A global because Record is a plain function with no fixture to reach; SetUp empties it so that
// one test's messages don't leak into the next.
std::vector<Told> g_told;

// Copies the three fields out during the call, so nothing in g_told depends on how long the
// notification lives.
void Record(void*, const UndoNotification* n) { g_told.push_back({n->message, n->count, n->modified}); }

// Gives a test a manager of its own with one registered owner, a limit of 25 and its notifications
// collected in g_told.
class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_told.clear();
        // Actions find their manager through this global, so it must be set before the first Do,
        // which is how Submit below gets its actions recorded.
        LumoraSetUndoManager(&manager);
        manager.Register(owner, 25, Record);
    }
    // The manager member is destroyed after this runs; clearing the global first keeps it from
    // pointing at a dead manager.
    void TearDown() override { LumoraSetUndoManager(nullptr); }

    // Runs a new action and lets Do hand it to the manager. The returned pointer is the manager's:
    // don't delete it unless DiscardLast has given it back, and don't use it once the history may
    // have dropped it.
    CAction* Submit(Counts& counts, int nameId = 0)
    {
        auto* action = new CountingAction(owner, counts, nameId);
        action->Do();
        return action;
    }

    // Counts of actions that the manager may delete when the test ends:
    // made before it, gone after it.
    Counts& C() { return store.emplace_back(); }
    // A deque, because emplace_back leaves references to its existing elements valid. A vector
    // could reallocate and break the references held by the actions and by the tests.
    std::deque<Counts> store;
    CUndoManager manager;
    int ownerObject = 0;
    // The address of a plain int is enough here, since the history is looked up by the pointer's
    // value.
    void* owner = &ownerObject;
};

// A fresh registration counts depth 0 as clean, so the depths 1, 0, 1 report modified 1, 0, 1. Do
// does not pass through Redo: a.redo is 1 after one Do and one Redo.
TEST_F(UndoManagerTest, OneActionIsModifiedUntilUndoneAndAgainWhenRedone)
{
    Counts &a = C();
    Submit(a);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].message, UndoManagerMessages().doId);
    EXPECT_EQ(g_told[0].count, 1);
    EXPECT_EQ(g_told[0].modified, 1);
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().message, UndoManagerMessages().undoId);
    EXPECT_EQ(g_told.back().modified, 0);
    EXPECT_EQ(a.undo, 1);
    EXPECT_EQ(a.finish, 1); // an open action is closed before it is undone
    manager.Redo(owner, 1);
    EXPECT_EQ(g_told.back().message, UndoManagerMessages().redoId);
    EXPECT_EQ(g_told.back().modified, 1);
    EXPECT_EQ(a.redo, 1);
    EXPECT_NE(UndoManagerMessages().doId, UndoManagerMessages().undoId);
    EXPECT_NE(UndoManagerMessages().undoId, UndoManagerMessages().redoId);
}

// With a limit of 25 the 26th action pushes out counts[0]. The clean state lay before that action
// and can't be reached by undoing any more, so the mark becomes -1 and even depth 0 reports
// modified.
TEST_F(UndoManagerTest, TheTwentySixthSubmissionDropsTheOldestAndNoDepthIsCleanAfter)
{
    std::vector<Counts*> counts;
    for (int i = 0; i < 26; ++i)
        Submit(*counts.emplace_back(&C()));
    EXPECT_TRUE(counts[0]->deleted);
    for (int i = 1; i < 26; ++i)
        EXPECT_FALSE(counts[i]->deleted) << i;
    EXPECT_EQ(manager.GetActionCount(owner, false), 25);
    EXPECT_EQ(manager.Find(owner)->GetCleanMark(), -1);
    // Remembers where the submissions' messages end, so the loop below looks at the undo messages
    // alone.
    const std::size_t before = g_told.size();
    for (int i = 0; i < 25; ++i)
        manager.Undo(owner, 1);
    EXPECT_EQ(manager.GetActionCount(owner, false), 0);
    for (std::size_t i = before; i < g_told.size(); ++i)
        EXPECT_EQ(g_told[i].modified, 1) << i;
    EXPECT_EQ(g_told.size(), before + 25);
}

// After two undos the undo stack holds a and the redo stack b and c. Submitting d deletes those
// two and leaves a and d to undo.
TEST_F(UndoManagerTest, SubmittingDeletesEveryRedoEntryFirst)
{
    Counts &a = C(), &b = C(), &c = C(), &d = C();
    Submit(a);
    Submit(b);
    Submit(c);
    manager.Undo(owner, 1);
    manager.Undo(owner, 1);
    EXPECT_EQ(manager.GetActionCount(owner, true), 2);
    Submit(d);
    EXPECT_TRUE(b.deleted);
    EXPECT_TRUE(c.deleted);
    EXPECT_FALSE(a.deleted);
    EXPECT_EQ(manager.GetActionCount(owner, true), 0);
    EXPECT_EQ(manager.GetActionCount(owner, false), 2);
}

// A null action adds no entry: it closes the open one and sends the do message with a count of 1,
// leaving both stacks at their sizes.
TEST_F(UndoManagerTest, ANullSubmissionFinishesTheTopAndNotifiesOnly)
{
    Counts &a = C();
    CAction* action = Submit(a);
    EXPECT_FALSE(action->IsFinished());
    g_told.clear();
    manager.Submit(owner, nullptr);
    EXPECT_TRUE(action->IsFinished());
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].message, UndoManagerMessages().doId);
    EXPECT_EQ(g_told[0].count, 1);
    EXPECT_EQ(manager.GetActionCount(owner, false), 1);
    EXPECT_EQ(manager.GetActionCount(owner, true), 0);
}

// The limit applies to the two stacks separately. Cut to 2, undo keeps 1 and 2 and redo keeps 4
// and 3, so the entries nearest the current state survive on both sides.
TEST_F(UndoManagerTest, RegisteringAgainKeepsTheHistoryAndTrimsToASmallerLimit)
{
    std::vector<Counts*> counts;
    for (int i = 0; i < 6; ++i)
        Submit(*counts.emplace_back(&C()));
    manager.Undo(owner, 1);
    manager.Undo(owner, 1);
    manager.Undo(owner, 1); // undo 3 (0..2), redo 3 (5, 4, 3 from the top)
    manager.MarkClean(owner); // clean at depth 3
    manager.Register(owner, 2, Record);
    EXPECT_EQ(manager.GetLimit(owner), 2);
    EXPECT_EQ(manager.GetActionCount(owner, false), 2);
    EXPECT_EQ(manager.GetActionCount(owner, true), 2);
    EXPECT_TRUE(counts[0]->deleted);  // the oldest undo entry
    EXPECT_FALSE(counts[1]->deleted);
    EXPECT_TRUE(counts[5]->deleted);  // the oldest redo entry (undone first)
    EXPECT_FALSE(counts[3]->deleted);
    // Dropping the oldest undo entry shifts the depths, and the mark at 3 is given up rather than
    // renumbered to 2.
    EXPECT_EQ(manager.Find(owner)->GetCleanMark(), -1);
}

TEST_F(UndoManagerTest, DiscardingTheLastGivesItBackSilently)
{
    Counts &a = C(), &b = C();
    Submit(a);
    CAction* second = Submit(b);
    g_told.clear();
    manager.DiscardLast(owner);
    EXPECT_TRUE(g_told.empty());
    EXPECT_FALSE(b.deleted);
    EXPECT_EQ(manager.GetActionCount(owner, false), 1);
    EXPECT_FALSE(manager.Holds(owner, second));
    // DiscardLast took the action off the stack without deleting it, so ownership is back with the
    // test.
    delete second;
}

// The second argument names the action the caller expects on top. Here b is on top, so the call
// returns false and removes nothing.
TEST_F(UndoManagerTest, DiscardingAnActionThatIsNotTheNewestLeavesTheHistory)
{
    Counts &a = C(), &b = C();
    CAction* first = Submit(a);
    Submit(b);
    EXPECT_FALSE(manager.DiscardLast(owner, first));
    EXPECT_EQ(manager.GetActionCount(owner, false), 2);
    EXPECT_FALSE(a.deleted);
}

TEST_F(UndoManagerTest, UnregisterAndClearHistoryDeleteWithoutNotifying)
{
    Counts &a = C(), &b = C();
    Submit(a);
    g_told.clear();
    manager.ClearHistory(owner);
    EXPECT_TRUE(a.deleted);
    EXPECT_TRUE(manager.IsRegistered(owner));
    // Clearing drops the entries but keeps the registration, so this action is still recorded and
    // gives Unregister something to delete.
    Submit(b);
    g_told.clear();
    manager.Unregister(owner);
    EXPECT_TRUE(b.deleted);
    EXPECT_TRUE(g_told.empty());
    EXPECT_FALSE(manager.IsRegistered(owner));
}

// A request for more steps than the stack holds is refused whole: asking for 2 with 1 recorded
// undoes none, rather than the one available.
TEST_F(UndoManagerTest, StepsBeyondTheStackDoNothing)
{
    Counts &a = C();
    Submit(a);
    g_told.clear();
    EXPECT_FALSE(manager.CanUndo(owner, 2));
    manager.Undo(owner, 2);
    EXPECT_EQ(a.undo, 0);
    EXPECT_EQ(manager.GetActionCount(owner, false), 1);
    manager.Redo(owner, 1);
    EXPECT_EQ(a.redo, 0);
    EXPECT_TRUE(g_told.empty());
}

// An action whose undo and redo steps fail.
class FailingAction : public CountingAction {
public:
    using CountingAction::CountingAction;
    // Counts before it throws, so a test can tell that the step was really tried.
    void Undo() override
    {
        CountingAction::Undo();
        throw std::runtime_error("undo failed");
    }
    void Redo() override
    {
        CountingAction::Redo();
        throw std::runtime_error("redo failed");
    }
};

// The action changes stacks although its step threw: undo and redo counts go from 1 and 0 to 0 and
// 1, then back. The manager also keeps the exception from reaching the caller.
TEST_F(UndoManagerTest, AnActionWhoseStepFailsStaysInTheHistory)
{
    Counts &a = C();
    (new FailingAction(owner, a))->Do();
    manager.Undo(owner, 1); // the failure ends the step quietly
    EXPECT_EQ(a.undo, 1);
    EXPECT_EQ(manager.GetActionCount(owner, false), 0);
    EXPECT_EQ(manager.GetActionCount(owner, true), 1);
    manager.Redo(owner, 1);
    EXPECT_EQ(a.redo, 1);
    EXPECT_EQ(manager.GetActionCount(owner, false), 1);
    EXPECT_EQ(manager.GetActionCount(owner, true), 0);
    EXPECT_FALSE(a.deleted);
    manager.ClearHistory(owner);
    EXPECT_TRUE(a.deleted); // deleted by the history, not lost
}

// Do still carries out the action, but with no history for this owner the manager doesn't take it,
// so the test has to delete it. Queries answer with false, 0, an empty name or a null callback.
TEST_F(UndoManagerTest, AnUnknownOwnerRecordsNothingAndAnswersNeutrally)
{
    int otherObject = 0;
    void* other = &otherObject;
    Counts &a = C();
    auto* action = new CountingAction(other, a);
    action->Do();
    EXPECT_TRUE(action->IsDone());
    EXPECT_FALSE(action->IsSubmitted()); // still the caller's
    EXPECT_FALSE(manager.CanUndo(other, 1));
    EXPECT_FALSE(manager.CanRedo(other, 1));
    EXPECT_EQ(manager.GetActionCount(other, false), 0);
    EXPECT_EQ(manager.GetActionName(other, false, 0), "");
    EXPECT_EQ(manager.GetLimit(other), 0);
    EXPECT_EQ(manager.GetCallback(other), nullptr);
    delete action;
    EXPECT_TRUE(a.deleted);
}

// Position 0 is the top of the chosen stack, and the flag picks redo when true. With two entries,
// position 2 is past the end and gives an empty name.
TEST_F(UndoManagerTest, NamesComeFromTheStringTableByPositionFromTheTop)
{
    Counts &a = C(), &b = C();
    Submit(a, kActionMove);
    Submit(b, kActionResize);
    EXPECT_EQ(manager.GetActionName(owner, false, 0), "Resize");
    EXPECT_EQ(manager.GetActionName(owner, false, 1), "Move");
    EXPECT_EQ(manager.GetActionName(owner, false, 2), "");
    manager.Undo(owner, 1);
    EXPECT_EQ(manager.GetActionName(owner, true, 0), "Resize");
    EXPECT_TRUE(manager.CanStep(owner, true, 1));
    EXPECT_TRUE(manager.CanStep(owner, false, 1));
    EXPECT_FALSE(manager.CanStep(owner, false, 2));
}

// The save is at depth 1, so depths 2, 1 and 0 report modified 1, 0 and 1. Marking clean also
// closes the open action.
TEST_F(UndoManagerTest, MarkingCleanMakesTheDepthOfTheSaveTheUnmodifiedOne)
{
    Counts &a = C(), &b = C();
    CAction* first = Submit(a);
    manager.MarkClean(owner);
    EXPECT_TRUE(first->IsFinished());
    Submit(b);
    EXPECT_EQ(g_told.back().modified, 1);
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 0); // back at the saved depth
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 1); // before the save: a change again
}

// Submitting d deletes c from the redo stack, and with it the way back to the saved state.
// Comparing depths alone would take 3 for clean again, so the mark has to go to -1.
TEST_F(UndoManagerTest, AnEditAfterUndoingPastTheSavedDepthIsModifiedAtThatDepth)
{
    Counts &a = C(), &b = C(), &c = C(), &d = C();
    Submit(a);
    Submit(b);
    Submit(c);
    manager.MarkClean(owner); // saved at depth 3
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 1);
    Submit(d); // depth 3 again, but d is not the saved c
    EXPECT_EQ(g_told.back().modified, 1);
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 1); // depth 2 was never saved either
    EXPECT_EQ(manager.Find(owner)->GetCleanMark(), -1);
}

// Depth 0 means something else after clearing, because the edit made by a can no longer be undone.
// The mark therefore goes to -1 instead of staying at 0.
TEST_F(UndoManagerTest, AClearedHistoryHasNoCleanDepthUntilTheNextSave)
{
    Counts &a = C(), &b = C(), &c = C();
    // Clean at the empty history (as opened), one edit, the history cleared.
    Submit(a);
    manager.ClearHistory(owner);
    EXPECT_EQ(manager.Find(owner)->GetCleanMark(), -1);
    // The edit stays in the page: an empty history is not the saved state.
    Submit(b);
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 1);
    // A save marks the cleared history's depth clean again.
    manager.MarkClean(owner);
    Submit(c);
    manager.Undo(owner, 1);
    EXPECT_EQ(g_told.back().modified, 0);
}

// The same trap as with redo entries, reached through DiscardLast: the mark at 2 must fall when b
// is taken back, or c would land on depth 2 and pass for the saved state.
TEST_F(UndoManagerTest, AnEditAfterTakingBackASavedStepIsModified)
{
    Counts &a = C(), &b = C(), &c = C();
    Submit(a);
    CAction* second = Submit(b);
    manager.MarkClean(owner); // saved at depth 2
    manager.DiscardLast(owner);
    delete second;
    Submit(c); // depth 2 again without b
    EXPECT_EQ(g_told.back().modified, 1);
}

// A view's pointer to its pending action is cleared when the manager
// deletes that action.
class Watcher : public CActionObserver {
public:
    // Compares addresses without reading the action, which is on its way out.
    void OnActionDeleted(const CAction* action) override
    {
        if (action == pending)
            pending = nullptr;
    }
    const CAction* pending = nullptr;
};

TEST_F(UndoManagerTest, ObserversLearnOfDeletedActions)
{
    Watcher watcher;
    CAction::AddObserver(&watcher);
    Counts &a = C();
    watcher.pending = Submit(a);
    manager.ClearHistory(owner);
    EXPECT_EQ(watcher.pending, nullptr);
    // Observers are registered for the whole class, not for one action, so the watcher must be
    // removed before it goes out of scope; later deletions would otherwise call a dead object.
    CAction::RemoveObserver(&watcher);
}

// LumoraDiscardAction sets the caller's pointer to null, even where the action itself lives on in
// the history.
TEST_F(UndoManagerTest, DiscardingAPendingActionDeletesItOnceWhereverItIs)
{
    Counts &recorded = C(), &unrecorded = C(), &deeper = C(), &top = C();
    // Recorded and newest: taken back and deleted.
    CAction* pending = Submit(recorded);
    LumoraDiscardAction(pending, static_cast<CLumoraEngineDoc*>(owner));
    EXPECT_EQ(pending, nullptr);
    EXPECT_TRUE(recorded.deleted);
    EXPECT_EQ(manager.GetActionCount(owner, false), 0);
    // Never recorded: deleted, the history untouched.
    Submit(top);
    pending = new CountingAction(owner, unrecorded);
    LumoraDiscardAction(pending, static_cast<CLumoraEngineDoc*>(owner));
    EXPECT_TRUE(unrecorded.deleted);
    EXPECT_FALSE(top.deleted);
    EXPECT_EQ(manager.GetActionCount(owner, false), 1);
    // Recorded but no longer the newest: the manager keeps it.
    pending = const_cast<CAction*>(manager.Find(owner)->GetUndoStack().back());
    Submit(deeper);
    LumoraDiscardAction(pending, static_cast<CLumoraEngineDoc*>(owner));
    EXPECT_EQ(pending, nullptr);
    EXPECT_FALSE(top.deleted);
    EXPECT_EQ(manager.GetActionCount(owner, false), 2);
}

// One undo first leaves a on the undo stack and b on the redo stack, so both have something to
// lose.
TEST_F(UndoManagerTest, ClearingTheUndoDropsBothStacksWithoutNotifying)
{
    Counts &a = C(), &b = C();
    Submit(a);
    Submit(b);
    manager.Undo(owner, 1);
    g_told.clear();
    LumoraClearUndo(owner);
    EXPECT_TRUE(a.deleted);
    EXPECT_TRUE(b.deleted);
    EXPECT_TRUE(g_told.empty());
    EXPECT_FALSE(manager.CanUndo(owner, 1));
    EXPECT_FALSE(manager.CanRedo(owner, 1));
}

// Stands outside the fixture because the manager has to die inside the test. The Counts are
// declared before the inner block so that the destructors of the actions can still write to them.
TEST(UndoManagerLifetime, DestroyingTheManagerDeletesEveryHistory)
{
    Counts a, b;
    {
        CUndoManager manager;
        LumoraSetUndoManager(&manager);
        int x = 0, y = 0;
        // A null callback is allowed: the actions below are recorded with nobody to tell.
        manager.Register(&x, 25, nullptr);
        manager.Register(&y, 25, nullptr);
        (new CountingAction(&x, a))->Do();
        (new CountingAction(&y, b))->Do();
        // Cleared before the block ends, so the global never points at the destroyed manager.
        LumoraSetUndoManager(nullptr);
    }
    EXPECT_TRUE(a.deleted);
    EXPECT_TRUE(b.deleted);
}

} // namespace
