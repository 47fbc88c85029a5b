#pragma once
// The select tool (code 0): picks components, moves them, drags their
// handles, selects by a rubber band, nudges the selection with the arrow
// keys, shows hover feedback on handles and the outline of a copy being
// placed.
#include "photo/view/tools/CDrawTool.h"

class CLumoraComponent;

// The steps the select tool records, by the string ids that name them.
inline constexpr int kIdActionResize = 61453;
inline constexpr int kIdActionMove = 61454;
inline constexpr int kIdActionNudge = 61479;

class CSelectTool : public CDrawTool {
public:
    CSelectTool();

    void OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnLButtonUp(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnMouseMove(CDocView* view, unsigned flags, tagPOINT point) override;
    void OnEditProperties(CDocView* view) override;
    void OnKeyDown(CDocView* view, int key) override;

    // Whether a status-bar hint of the tool is shown.
    bool m_bHint = false;

private:
    void DragWhileCaptured(CDocView* view, unsigned flags, tagPOINT point);
    void DragHandle(CDocView* view, CLumoraComponent* component, unsigned flags, tagPOINT page, tagPOINT point);
    void HoverWithoutCapture(CDocView* view, unsigned flags, tagPOINT point);
    void ShowPlacementOutline(CDocView* view, tagPOINT point);
    void DropPlacementOutline(CDocView* view, tagPOINT point, const CLumoraComponent* component);
    void ShowHint(CDocView* view, unsigned stringId);
};
