#pragma once
// What the workspace pane asks of the image editor around it: the active
// editing view, the commands of that view, the catalogue's category names
// and the settings the object list reads. The application installs its own
// at start-up; without one the pane answers as a program with no project
// open would.
#include <string>

#include "platform/PfArray.h"

class CDocView;

namespace pictavo {

class CWorkspaceShell {
public:
    virtual ~CWorkspaceShell() = default;

    // The installed shell, or the defaults while none is.
    static CWorkspaceShell& Get();
    // Borrowed; null goes back to the defaults.
    static void Install(CWorkspaceShell* shell);

    // The active project window's editing view, or null.
    virtual ::CDocView* GetActiveView() { return nullptr; }
    // Runs a command of the active view's menus through the view's own
    // handler; false when no view is active or the view has no handler for it.
    virtual bool RunViewCommand(int /*command*/) { return false; }
    // The catalogue's category names; their number.
    virtual int GetCategoryNames(PfArray<std::string>& /*names*/) { return 0; }
    // The content explorer's "Common" and "Spanish" switches and the
    // planner's "ShowSymbolNameAs", as stored.
    virtual int ReadShowCommonNames() { return 1; }
    virtual int ReadShowSpanishNames() { return 0; }
    virtual int ReadShowSymbolNameAs() { return 0; }
    // The "XPStyleUI" preference: off gives the lists a thin border.
    virtual bool ReadXPStyleUI() { return true; }
};

} // namespace pictavo
