#pragma once
// Editing one component through the modal properties dialog, as one undo
// step. What it asks of the windows (the editing view as the actions know
// it, the view's pending action and the dialog itself) goes through one host
// that the shell installs at start-up; without one the edit does nothing, as
// a program without windows would.
#include <functional>
#include <string>

class CDocView;
class CLumoraAction;
class CLumoraComponent;
class CLumoraViewBase;

// How a run of the dialog ended: with OK or another way (Esc, the close
// box), and whether it wrote anything into the component while it was open.
struct CLumoraPropertiesResult {
    bool ok = false;
    bool changed = false;
};

class CLumoraPropertiesHost {
public:
    virtual ~CLumoraPropertiesHost() = default;

    // The view under which the edit is recorded; null records it under the
    // component's own document.
    virtual CLumoraViewBase* ActionView(CDocView* view) = 0;
    // Makes the action the view's pending one (borrowed once recorded);
    // null clears it, deleting one that was never recorded. False when
    // there is no view to hold it: the caller keeps it.
    virtual bool SetLastAction(CDocView* view, CLumoraAction* action) = 0;
    // Fills the dialog from the component, runs it modally and, on OK,
    // writes its values into the component once more.
    virtual CLumoraPropertiesResult RunPropertiesDialog(CDocView* view, CLumoraComponent& component) = 0;
    // Runs the text dialog modally over the text; on OK the text becomes
    // what was typed and the answer is true. A host without one answers
    // false.
    virtual bool RunTextDialog(CDocView* /*view*/, std::string& /*text*/) { return false; }

    // Borrowed; null when no window library is there.
    static void Install(CLumoraPropertiesHost* host);
    static CLumoraPropertiesHost* Get();
};

// The edit-properties operation of pictures, lights and polygons: an edit
// action keeps the component's state before the dialog; OK records the
// state after as one undo step. The dialog changes the component live, so
// a dialog left another way after it changed something is recorded too
// (undo must be able to bring the old state back); one left unchanged
// records nothing and clears the view's pending action. prepare, when
// given, changes the component once the state before is kept (so the step
// undoes it too); true when the step was recorded.
bool LumoraEditProperties(CLumoraComponent& component, CDocView* view,
                          const std::function<void()>& prepare = nullptr);
