#pragma once
// The drop-down of the undo and redo controls: a drop-down list in row mode
// whose rows are the names of the drawing's undo (or redo) steps, the newest
// first. The selection always runs from the top down to the row under the
// mouse, and a caption under the list counts the steps ("Undo 3 actions");
// choosing a row takes back (or redoes) that many steps. The drawing is the
// in-place text editor's own while it runs, else the active one.
#include <string>
#include <vector>

#include "core/controls/KtCombo.h"
#include "platform/PfGdiTypes.h"

class KtDwg;

// The drawing the undo and redo controls act on.
struct KtUndoTarget {
    KtDwg* drawing = nullptr;
    // The drawing is the in-place text editor's.
    bool textEditor = false;
};
// Finds the drawing: the text editor's while it runs, else the active one.
// The text editor lies above the controls: the drawing programs install the
// source that knows it.
using KtUndoTargetSource = KtUndoTarget (*)();
// Installs source (null: the active drawing); answers the one installed
// before.
KtUndoTargetSource KtComboUndoSetSource(KtUndoTargetSource source);
KtUndoTarget KtComboUndoTarget();
// The drawing of the active view; null without one.
KtDwg* KtComboUndoActiveDrawing();

// Where the list opens, in screen coordinates, for an owner control and the
// monitor that holds it; baseX and baseY are the dialog base units of the
// bar font. The frame holds the list and the caption in its client
// coordinates.
struct KtComboUndoLayout {
    tagRECT frame{};
    tagRECT list{};
    tagRECT caption{};
};
KtComboUndoLayout KtComboUndoPlace(const tagRECT& owner, const tagRECT& monitor, int baseX, int baseY);

// The caption with items 0 ... last selected: "Undo 1 action", "Undo %u
// actions" and the redo texts.
std::string KtComboUndoCaption(bool undo, int last);

// The dialog base units of a font measured by measure: the average width of
// the letters and the height of a line.
void KtComboUndoBaseUnits(KtTblTextMeasure& measure, int& baseX, int& baseY);

class KtComboUndo : public KtCombo {
public:
    // The undo list (undo != 0) or the redo list of owner.
    KtComboUndo(KtCtl* owner, int undo);

    // Opens the list: 1 open; 0 without a drawing, without a step to list or
    // when the list cannot be made (the list is then deleted).
    int Init();
    // Takes back (or redoes) index + 1 steps, on the drawing the list was
    // opened on: nothing when that drawing or the owner went meanwhile.
    void OnSelect(int index) override;
    // Selects items 0 ... last, the ones after it not, and sets the caption.
    void SetSelection(int last) override;
    // The last selected item: the count of selected items less one.
    int GetSelection() const override { return m_selection; }
    void OnTimer(int direction) override;
    void Paint(PfDrawTarget& target) override;

    bool IsUndo() const { return m_undo != 0; }
    const std::string& Caption() const { return m_caption; }
    // The caption's place in the frame's client coordinates.
    const tagRECT& CaptionRect() const { return m_captionRect; }
    int RowsPerPage() const { return m_rowsPerPage; }
    KtDwg* Drawing() const { return m_drawing; }

private:
    int m_rowsPerPage = -1;
    int m_undo = 1;
    std::string m_caption;
    tagRECT m_captionRect{};
    KtDwg* m_drawing = nullptr;
};

// The undo and redo steps of drawing the list shows, the newest first: for
// undo the step still open is closed first when it holds records, so that
// it is listed; at most the number of steps the journal counts.
std::vector<std::string> KtComboUndoSteps(KtDwg& drawing, bool undo);
