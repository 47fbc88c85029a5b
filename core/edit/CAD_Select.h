#pragma once
// One click and one box of the selection, and the rule that turns a box's two
// corners into a region mode. They work on the user selection (slot 0 of the
// drawing's selection sets) and highlight what changes.
#include <cstdint>

class KtDwg;
class KtEvent;
class KtGePoint3d;
class KtView;
struct CPoint;

// The region mode of a box dragged from press to release on the screen:
// inside, totally when the release lies right of the press (or level with
// it), partially (crossing entities count) when it lies left; toggle adds the
// toggle bit.
int CAD_SelectBoxMode(const CPoint& press, const CPoint& release, bool toggle);

// One click at the event's mouse point of view: the entity under it replaces
// the selection, or with Shift (from the event) changes its membership. An
// empty click clears the selection unless keep or Shift. alreadySelected
// (may be null) is set when the entity clicked without Shift was already
// selected. True when something is selected afterwards (for the Shift form:
// the change was made and something remains).
bool CAD_PickSelect(KtView* view, KtEvent* event, bool* alreadySelected, bool keep);

// A box of two world points (x and y) selects by the box rules; the corners
// are compared on the view's screen. True when anything is selected
// afterwards.
bool CAD_SelectWorldBox(KtDwg* drawing, KtView* view, const KtGePoint3d& press, const KtGePoint3d& release,
    bool toggle);
// The same for two device points, as a box of normalised view coordinates
// from depth 0 to -1.
bool CAD_SelectDeviceBox(KtDwg* drawing, KtView* view, const CPoint& press, const CPoint& release, bool toggle);
