#pragma once
// What the input commands ask of the parts of the system built later: the
// command stack to push on, the entity pick, the user selection and its
// highlight, the edit bar's controls, the grips, the snap-mode variable,
// focus and mouse capture of a view. Until those parts install a host the
// defaults answer as for a program without them: the stack of the active
// command, the pick of the entities' nearest points, an empty selection, no
// bar, no grips.
#include <cstdint>

#include "core/render/KtViewTypes.h"

class KtCmdStack;
class KtDbEntity;
class KtDwg;
class KtView;

// What CAD_FindEntity answers when no entity lies at the point.
inline constexpr int kFindNone = static_cast<int>(0x80000000u);

class KtEditHost {
public:
    virtual ~KtEditHost() = default;

    // The stack an entry point pushes its command on; null without one.
    virtual KtCmdStack* CommandStack();
    // The entity nearest device point of view into entity, its type code;
    // kFindNone when there is none. Until the entities test hits themselves
    // it is the pick of KtPick.h: the newest of the nearest entities whose
    // nearest point lies within the pick radius.
    virtual int FindEntity(KtView* view, const CPoint& point, KtDbEntity** entity, int callerId, unsigned hitFlags,
                           unsigned searchFlags);
    // The user selection of drawing (selection set 0).
    virtual unsigned SelectedCount(KtDwg* /*drawing*/) { return 0; }
    virtual KtDbEntity* FirstSelected(KtDwg* /*drawing*/) { return nullptr; }
    virtual bool IsUserSelected(KtDwg* /*drawing*/, KtDbEntity* /*entity*/) { return false; }
    virtual void Highlight(KtDwg* /*drawing*/, KtDbEntity* /*entity*/, bool /*on*/) {}
    // Disables the edit bar's visible, enabled controls, and re-enables
    // exactly those.
    virtual void DisableBarControls() {}
    virtual void RestoreBarControls() {}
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
