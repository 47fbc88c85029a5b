#pragma once
// The polygon tool of the solid polygon (code 23), drawn by clicks: the first
// press adds the polygon as one undoable step, every press fixes the rubber
// point and adds a new one, which the select tool's moves drag; a press
// within 4 page units of the first point closes the polygon, a right click
// finishes it, Escape cancels it. A figure of 2 points or fewer is taken out
// again.
#include "photo/view/tools/CDrawTool.h"

// The menu command that chooses the tool (Draw > Polygon).
inline constexpr int kIdDrawSolidPolygon = 32690;

class CAddAction;
class CLumoraPoly;

class CPolyTool : public CDrawTool {
public:
    static constexpr int kCursorPolygon = 317;
    // How near the first point a press closes the polygon, in page units.
    static constexpr int kCloseReach = 4;

    explicit CPolyTool(int toolCode) : CDrawTool(toolCode) {}

    void OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnLButtonUp(CDocView*, unsigned, tagPOINT) override {}
    void OnMouseMove(CDocView* view, unsigned flags, tagPOINT point) override;
    // Finishes the figure.
    void OnRButtonUp(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnCancel(CDocView* view) override;

    // The polygon being drawn, or null.
    CLumoraPoly* GetPolygon() const { return m_pPolygon; }

private:
    void Finish(CDocView* view);
    // Takes the figure out of the document and its add step out of the
    // history.
    void Withdraw(CDocView* view);
    void Forget();

    CLumoraPoly* m_pPolygon = nullptr;
    CAddAction* m_pAction = nullptr; // recorded under the view's document
};
