#pragma once
// Direct selection (command 101), the resting command of the drawing
// programs: it lies at the bottom of the command stack and every other
// command returns to it. A click picks the entity under the pointer, a drag
// hands over to the box drag (command 95), Delete deletes the selection, the
// numeric keypad's + and - turn it, Esc lets it go, and the right button
// offers the selection's context menu. A press on the about grip or on a
// face of the grip cube drags the selection (command 105), and the about
// grip's menu moves the about point (command 87). A press on any other grip
// hands the drag to the grip command (106), and Shift with the navigation
// keys nudges the selection through it.
//
// Not here yet: the marquee's statement forms (the Ctrl box sets the
// drawing's marquee itself) and the selection's coordinate-system control.
#include "core/commands/KtCmd.h"

class KtCmd_SelectDirect : public KtCmd {
public:
    void Start() override;
    void Restart() override { Start(); }
    void End(unsigned wParam, long lParam) override;
    void ContextMenu(KtEvent* event, unsigned forced) override;
    int Character(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDoubleClick(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBDown(KtEvent* event) override;
    void RBDrag(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    int Pop(unsigned flags, long value) override;
    void Command(int id, unsigned wParam, long lParam) override;

protected:
    // The view and drawing of the event, when it names a view (a drawing
    // opened or closed since the last start).
    void Follow(const KtEvent* event);
    // The press of either button (the right one with the right-button bit).
    void Press(KtEvent* event, bool right);
    // The selection's edit-bar summary and prompt for the selected count.
    void ShowSelection(unsigned count);
    // Whether any selected entity can be exploded.
    bool AnyExplodable();
    // Turns the selection about the about point by angle (radians).
    bool Turn(double angle);
    // Shift with a navigation key: the grip command moves the selection by
    // a step of the grid (the key not handled without active grips).
    int Nudge(KtEvent* event, unsigned key);
    bool m_marqueeDrag = false;
    bool m_rightPress = false;
};

// The box drag (command 95): from the first movement of a press in direct
// selection to the release, a box that selects, or with Ctrl becomes the
// drawing's marquee.
class KtCmd_SelectDirectBox : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBDrag(KtEvent* event) override { LBDrag(event); }
    void RBUp(KtEvent* event) override;
    // Losing the mouse capture while dragging ends the drag.
    void CaptureChanged(PfWindow* window) override;

private:
    bool m_right = false;
    bool m_marquee = false;
};

// The edit bar's summary of a selection of count entities ("%lu entities
// selected." filled with a 64-bit count).
std::string KtSelectionSummaryText(std::uint64_t count);
