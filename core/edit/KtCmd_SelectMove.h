#pragma once
// Dragging the selection (command 105) and moving the grips' about point
// (command 87), both started from direct selection.
//
// The move takes over the press point from direct selection and follows the
// drag with the selection (or the grip cube) drawn through the translation.
// A release moves the selection there, or copies it with Ctrl; a right-button
// drag asks on release. Over a view of another drawing the selection is
// written by the native filter and read into that drawing with the same
// displacement; it is deleted here only once the other drawing has read it.
// A drag that leaves the main window offers the selection to other programs
// by drag and drop, and they always receive a copy.
#include <cstdint>
#include <vector>

#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtFilterObject;
class KtView;

class KtCmd_SelectMove : public KtCmd, public KtSelectMoveFace {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void EnableKeyboardXYZ(unsigned mode) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBDrag(KtEvent* event) override { LBDrag(event); }
    void RBUp(KtEvent* event) override;
    // 281 moves the selection to the drop point, 282 copies it there.
    void Command(int id, unsigned wParam, long lParam) override;

    KtDwg* SourceDwg() const override { return m_sourceDwg; }
    bool CrossView() const override { return m_sourceView && m_view && m_view != m_sourceView; }

    KtView* SourceView() const { return m_sourceView; }
    bool IsRubberbandActive() const { return m_rubberActive; }
    // The drop point (saved point 1) and the displacement from the grab point.
    const KtGePoint3d& DropPoint() const { return m_drop; }
    KtGeMatrix3d Displacement() const;

protected:
    // The event's view, or the command's.
    KtView* ViewOf(const KtEvent* event) const;
    // The drag outside the main window: handed to the window layer.
    void DragOut(KtEvent* event);
    // The move or copy of the selection by the displacement; into the
    // command's drawing when it is not the source drawing.
    void MoveOrCopy(bool copy);
    // Hands the release of a press that never dragged back to direct
    // selection as a click (this command ends first).
    void HandBack(KtEvent* event, bool right);
    // The source drawing is still open in a window.
    bool SourceOpen() const;
    // The label of the drag on the edit bar's message control.
    void ShowLabel();

private:
    bool m_rubberActive = false;
    KtView* m_sourceView = nullptr;
    KtDwg* m_sourceDwg = nullptr;
    bool m_activating = false;
    KtGePoint3d m_drop;
};

// The about-point move (command 87): a click puts the grips' about point
// where it snaps; the circle under the cursor shows where it would go.
class KtCmd_SelectAboutMove : public KtCmd {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
};

// The radius in pixels of the about-point circle for the HandleSize setting:
// 5/16 of the grip handle's size (16, 24 or 32 pixels).
int KtAboutCircleRadius(int handleSize);

// Writes the selection of source with filter into memory and reads it into
// target moved by displacement; when move is set the selection of source is
// deleted once target has read it. False, with both drawings as they were
// and the reason shown, when the selection could not be written or read.
bool KtSelectMoveTransfer(KtFilterObject* filter, KtDwg* source, KtDwg* target, const KtGeMatrix3d& displacement,
    bool move);
// The selection of source as a native drawing file in memory (written by
// filter); empty when it could not be written.
std::vector<std::uint8_t> KtSelectMoveExport(KtFilterObject* filter, KtDwg* source);
// The same with the save flags of the write (KtSaveContext: the selection
// only with kSaveSelectionOnly, else the whole drawing).
std::vector<std::uint8_t> KtSelectMoveExport(KtFilterObject* filter, KtDwg* source, std::uint32_t saveFlags);
