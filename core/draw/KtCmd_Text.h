#pragma once
// The text commands: a text at a point (239; with CTRL at the first click a
// second click gives its direction) and a text in a rectangle (612; with
// CTRL after the first corner a rotated one of three points). Each places an
// empty text with the drawing's text defaults and hands it to the in-place
// editor (613); when the editor returns the text is kept or taken away and
// the command waits for the next one.
//
// A placed text is one undo step; a text the editor gives back cancelled
// leaves none. The text is held by its UID, so one that vanished while the
// editor ran is not touched.
#include <cstdint>

#include "core/commands/KtCmd.h"
#include "core/entities/KtDbDrawing.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbText;

// What the two commands share: the edit-bar set, the new text and its
// hand-over to the editor, and the editor's return.
class KtCmd_TextBase : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    int Pop(unsigned id, long result) override;
    // The text under construction, looked up by its UID; null for none.
    KtDbText* NewText() const;

protected:
    // The empty text with the defaults' format, added to the drawing and
    // given to the editor; false when none could be made.
    bool PlaceText(const KtGePoint3d& position, double rotation, const KtGePoint3d* corners, bool pointText);
    virtual bool SetsFormula() const { return false; }

    std::uint32_t m_textUid = 0;
    KtUndoState m_undo;
};

class KtCmd_TextPoint : public KtCmd_TextBase {
public:
    void Start() override;
    int Character(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

protected:
    bool SetsFormula() const override { return true; }

private:
    bool m_ctrl = false;
};

class KtCmd_TextRectangle : public KtCmd_TextBase {
public:
    void Start() override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The corners c0-c3 (counter-clockwise, c0->c1 along the text) of the
    // box of two points; false for one of no width or height.
    static bool BoxCorners(const KtGePoint3d& a, const KtGePoint3d& b, KtGePoint3d* corners);
    // The rectangle on the baseline p0->p1 through p2; false when p2 lies on
    // the line or two points coincide.
    static bool RotatedCorners(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2,
        KtGePoint3d* corners);
    // The anchor of a Justification row (0-8) in the corners.
    static KtGePoint3d Anchor(int row, const KtGePoint3d* corners);

private:
    bool m_ctrl = false;
    KtGePoint3d m_cursor;
};
