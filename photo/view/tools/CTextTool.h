#pragma once
// The text tool (code 12): a press places a new text at the pressed point
// and asks for its text; OK adds it, fitted to the text, as one undoable
// step and gives the page back to the select tool; Cancel drops it and the
// tool stays.
#include "photo/view/tools/CDrawTool.h"

// The menu command that chooses the tool (Draw > Text).
inline constexpr int kIdDrawText = 31846;

class CTextTool : public CDrawTool {
public:
    // The I-beam cursor over the page.
    static constexpr int kCursorIBeam = 32513;
    // The new text's rectangle before it is fitted, in page units.
    static constexpr int kNewSide = 500;

    CTextTool() : CDrawTool(toolText) {}

    void OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point) override;
    // A click in place is also a select tool's click there; the release
    // goes to the select tool in every case.
    void OnLButtonUp(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnMouseMove(CDocView* view, unsigned flags, tagPOINT point) override;
};
