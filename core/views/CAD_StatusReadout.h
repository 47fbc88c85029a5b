#pragma once
// The cursor readout of the status bar, as the drawing panes and the
// commands call it. The status bar lies above this folder: it installs its
// readout at the program's start; until then nothing is shown.
class KtGePoint3d;
class KtView;

class KtStatusReadout {
public:
    virtual ~KtStatusReadout() = default;
    // Shows the world point under view position (x, y).
    virtual void ShowCursorXYZ(KtView* view, int x, int y) = 0;
    // Shows world point (a snapped or typed point) in the coordinate panes.
    virtual void ShowCoordinates(KtView* view, const KtGePoint3d& world) = 0;
};

// Installs readout (null: none) and answers the one installed before.
KtStatusReadout* KtSetStatusReadout(KtStatusReadout* readout);
KtStatusReadout* KtGetStatusReadout();

// Shows the world position under (x, y) of view in the status bar through
// the installed readout (nothing without one).
void CAD_StatusShowCursorXYZ(KtView* view, int x, int y);
// The same for a world point the caller already has.
void CAD_StatusShowWorldXYZ(KtView* view, const KtGePoint3d& world);
