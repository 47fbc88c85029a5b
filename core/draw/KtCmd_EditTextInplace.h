#pragma once
// Typing and formatting a text right in the drawing view (155 for a text of
// the drawing, 613 for a text a text command has just placed). The editor
// never types into the drawing's text: it edits a working copy kept in a
// private drawing with an undo journal of its own, and writes the result
// back as one undoable change when it commits.
//
// The edited text is held by its UID and looked up at every event, so a
// text that vanished meanwhile (undone, deleted by another window) ends the
// editor instead of being written through a dangling pointer. Escape never
// touches the drawing's text; a text whose characters were all deleted is
// deleted from the drawing only when the editing commits.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/commands/KtCmd.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbText;
class KtTextFragmentArray;
class KtDwg;

// The caret's blink timer on the view's window.
inline constexpr unsigned kTextCaretTimer = 9808;
inline constexpr int kTextCaretMilliseconds = 500;

// The editor's own command ids: the style toggles, the dialog switch,
// select all and delete.
inline constexpr int kCmdTextBold = 660;
inline constexpr int kCmdTextItalic = 661;
inline constexpr int kCmdTextStrikeout = 662;
inline constexpr int kCmdTextUnderline = 663;
inline constexpr int kCmdTextEditDialog = 664;
inline constexpr int kCmdTextSelectAll = 665;
inline constexpr int kCmdTextDelete = 666;
inline constexpr int kCmdTextContextExtra = 122;

class KtCmd_EditTextInplace : public KtCmd {
public:
    KtCmd_EditTextInplace();
    ~KtCmd_EditTextInplace() override;

    // flags: the formula flag of a new text; text: the UID of the text to
    // edit, 0 for the one entity selected. 0 when the editor cannot start.
    int Init(unsigned flags, long text) override;
    void Start() override;
    // result 1 commits, 2 cancels, 0 decides: commit while the working copy
    // holds any text.
    void End(unsigned id, long result) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    long SubclassAppCommand(int id, int code, long value) override;
    void ContextMenu(KtEvent* event, unsigned flags) override;
    int TimerEvent(KtEvent* event) override;
    int Character(KtEvent* event) override;
    int KeyDown(KtEvent* event) override;
    int PreviewKeyMsg(KtKeyMessage* message) override;
    void Move(KtEvent* event) override;
    void LBDoubleClick(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;

    void HideCaret();
    void ShowCaret(int full);

    // The working copy (null before Init and after End).
    KtDbText* WorkingCopy() const { return m_copy; }
    // The drawing's text being edited, looked up by its UID; null when it
    // is no longer in the drawing.
    KtDbText* EditedText() const;
    std::uint32_t EditedUID() const { return m_editedUid; }
    KtDwg* TemporaryDrawing() const { return m_temp.get(); }
    int DraggedEdge() const { return m_edge; }
    bool IsCaretShown() const { return m_caretShown; }
    const KtGePoint3d* CaretLine() const { return m_caret; }
    // The running editor: the active command when it is one, or with nested
    // also the command the active one runs inside; null otherwise.
    static KtCmd_EditTextInplace* Active(bool nested);

    // The text frame (4 points) and, when asked, the wrap-edge ring (4
    // points without a wrap width, else 8: the frame and an inner loop).
    // false when the text has no width.
    bool CalcBoxes(std::vector<KtGePoint3d>& frame, std::vector<KtGePoint3d>* edges, KtView* view);
    // -1 outside the frame, 0-3 on a wrap edge (top, right, bottom, left), 4
    // inside.
    int HitTest(const KtGePoint3d& point, KtView* view);
    // The value a wrap-edge drag of d gives, clamped so that the box keeps
    // at least 0.0001 of width or height.
    static double ClampEdgeDrag(int edge, double d, double wrapWidth, double wrapHeight);

private:
    // Edits the working copy in the text editor window; true when editing
    // goes on in place, false when the command has ended.
    bool EditInDialog();
    // The working copy takes the editor's runs (none: the text is emptied)
    // and its tab width.
    void TakeEditedRuns(const KtTextFragmentArray& runs, double tabWidth);
    // The edited text is still there; else the editor ends as a cancel.
    bool Alive();
    void OpenTyping();
    void Toggle(int command, std::uint32_t bit);
    void DeleteForward(int command);
    // The offset of point from the press point along the dragged edge's
    // normal, in text coordinates, clamped.
    double EdgeOffset(const KtGePoint3d& point) const;
    void CaretFromSelection();
    // Moves the view when the caret line is not wholly inside it.
    void KeepCaretVisible();
    void FollowSelectionColour();
    void UpdateBars();
    void InvalidateAll();
    // Leaves the drawing's text and the working copy as they were and pops.
    void Finish(long result);

    std::uint32_t m_editedUid = 0;
    KtDbText* m_copy = nullptr;
    std::unique_ptr<KtDwg> m_temp;
    int m_formula = 0;
    bool m_erase = false;
    int m_savedPen = 0;
    int m_edge = -1;
    bool m_caretShown = false;
    KtGePoint3d m_caret[2];
    KtGePoint3d m_oldBox[4];
    KtGePoint3d m_newBox[4];
    std::vector<KtGePoint3d> m_outline;
    KtGePoint3d m_press;
    bool m_ended = false;
};
