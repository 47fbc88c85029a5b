#pragma once
// What the input commands ask of the parts of the system built later: the
// command stack to push on, the user selection and its highlight, the
// grips, the snap-mode variable, focus and mouse capture
// of a view. Until those parts install a host the defaults answer as for a
// program without them: the stack of the active command, an empty
// selection, no bar, no grips. The entity under a click is found by
// CAD_FindEntity (core/polys/CAD_Find.h).
#include <cstdint>

class KtCmdStack;
class KtDbEntity;
class KtDwg;
class KtView;

class KtEditHost {
public:
    virtual ~KtEditHost() = default;

    // The stack an entry point pushes its command on; null without one.
    virtual KtCmdStack* CommandStack();
    // The user selection of drawing (selection set 0); the defaults ask the
    // drawing's selection sets.
    virtual unsigned SelectedCount(KtDwg* drawing);
    virtual KtDbEntity* FirstSelected(KtDwg* drawing);
    virtual bool IsUserSelected(KtDwg* drawing, KtDbEntity* entity);
    // Draws the entity highlighted (on) or plain; its membership stays.
    virtual void Highlight(KtDwg* drawing, KtDbEntity* entity, bool on);
    // Erases the grips' rubber band and deactivates the grips of drawing.
    virtual void DeactivateGrips(KtDwg* /*drawing*/) {}
    // Sets the drawing's snap mode variable.
    virtual void SetSnapMode(KtDwg* /*drawing*/, int /*mode*/) {}
    virtual void FocusView(KtView* /*view*/) {}
    virtual void CaptureMouse(KtView* /*view*/, bool /*on*/) {}
};

// Installs host (null: the defaults) and returns the one installed before.
KtEditHost* KtSetEditHost(KtEditHost* host);
KtEditHost& KtGetEditHost();
