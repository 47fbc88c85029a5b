#pragma once
// The control bars of the main frame as the frame and the drawing windows
// reach them. The bars themselves are the bar layer's (core/bars), which
// lies above the windows and installs its own KtFrameBars at the program's
// start; until then there are no bars, the frame shows a plain status bar
// and every call here does nothing.
#include <cstdint>

class wxWindow;
class KtCmd;
class KtDwg;
struct KtToolBarDef;

class KtFrameBars {
public:
    virtual ~KtFrameBars() = default;
    // Creates the frame's bars in their order; false: "Can't create
    // windows!".
    virtual bool CreateBars(wxWindow* /*frame*/) { return true; }
    // Makes the frame's status bar (bar 0 of the application's bars); false
    // when the layer has none, and the frame makes a plain one.
    virtual bool CreateStatusBar(wxWindow* /*frame*/) { return false; }
    // The bars bring themselves up to date (the collection's flags).
    virtual void UpdateState(int /*phase*/) {}
    // The bars show drawing (null: none).
    virtual void UpdateDrawing(KtDwg* /*drawing*/) {}
    // Adds the bar list to command's context menu (flags: the first item's
    // break flags); the number of items added.
    virtual int BuildBarList(KtCmd* /*command*/, unsigned /*flags*/) { return 0; }
    // The bars have been laid out on the frame.
    virtual bool Initialized() const { return false; }
    // The frame was moved or sized: the docked tool boxes fit their rows.
    virtual void PositionsChanged() {}
    // The bars write their state and their windows go, before the frame's.
    virtual void DestroyBars() {}
    // A view kind's tool box named name, filled from definition, without a
    // close box; false (the bar removed) when it cannot be made.
    virtual bool CreateViewToolBox(wxWindow* /*frame*/, const char* /*name*/, const KtToolBarDef* /*definition*/)
    {
        return false;
    }
    // The bar in slot of a view kind: it shows without its close box and
    // brings itself up to date; the floating bar is hidden when its kind's
    // windows go.
    virtual void ActivateBar(int /*slot*/) {}
    virtual void HideFloatingBar(int /*slot*/) {}
    // Command id becomes the selected command of the tool boxes: the buttons
    // of the one selected before are released, and wherever id has a button
    // that tool becomes the current tool of its set, shown pressed.
    virtual void SelectTool(int /*id*/) {}
};
// The installed bars (the do-nothing set until the bar layer installs one);
// the setter answers the set it replaces (null for the do-nothing set).
KtFrameBars& KtTheFrameBars();
KtFrameBars* KtSetFrameBars(KtFrameBars* bars);

// Makes command id's tool the current tool of its set in every tool box (the
// installed bars' SelectTool).
void CAD_BarsSelectTool(int id);
