#pragma once
// What the drawing windows keep for the whole program: the active view
// window and drawing, the main frame, the command stack the windows hand
// their events to, the full-screen cursor with its owner, the mark that the
// application is active and the current kind of window.
#include <cstdint>
#include <vector>

#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGePoint.h"

class CMfcView;
class KtCmd;
class KtCmdStack;
class KtDoc;
class KtDwg;
class KtMDIFrame;
class KtDocManager;
class KtDocTemplate;

// The full-screen cursor: where it is in its owner window and in the world.
struct KtCursor {
    CPoint point;
    KtGePoint3d world;
    int hasSecond = 0;
    int shown = 0;
    unsigned snapKind = 10; // 10: the point was not snapped
    KtGePoint3d second;
};

struct KtViewsState {
    CMfcView* activeView = nullptr;
    KtDwg* activeDrawing = nullptr;
    KtMDIFrame* mainFrame = nullptr;
    KtCmdStack* stack = nullptr;
    KtCursor cursor;
    CMfcView* cursorOwner = nullptr;
    bool appActive = false;
    // A drawing window is handing the activation to another: the focus
    // given back goes to no view until the new one is active (the one
    // losing it would take it and bring its tab forward again).
    bool frameChanging = false;
    // The id of the kind of window last activated.
    int currentKind = 0;
    // The document templates of the program, in the order they were added.
    std::vector<KtDocTemplate*> templates;
    // The document manager of the program (null: none; the documents then
    // ask for names through the window bridge).
    KtDocManager* docManager = nullptr;
    // What the next file operation consumes: open read-only (the open
    // dialog's box, the read-only offer), the filter to use while no
    // application object holds it, a reader's mark that it refused the
    // open after saying why, and the creation flags of the next document
    // (-1: none).
    bool readOnlyOpen = false;
    int32_t currentFilter = int32_t(0x80000000u);
    bool refusedOpen = false;
    int64_t pendingCreationFlags = -1;
};

// The one state of the program.
KtViewsState& KtViews();
// Makes drawing (null: none) the windows' active drawing and the current
// drawing that entities, text runs and tables ask for.
void KtViewsSetActiveDrawing(KtDwg* drawing);
// The active command of the installed stack; null without one.
KtCmd* KtViewsActiveCommand();
// The windows (and, with drawing, the drawing) are about to go: an active
// window among them stops being active, and the commands working on them
// end, so that no command is left holding them.
void KtViewsEndCommandsOn(KtDwg* drawing, const std::vector<CMfcView*>& windows);
