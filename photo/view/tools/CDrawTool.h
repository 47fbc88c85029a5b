#pragma once
// The mouse tools of the editing view: one object per tool code for the
// life of the program, found by the current code, and the drag state all of
// them share. The view hands every mouse event to the tool of the current
// code; a code without a tool takes no events.
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfRegion.h"

class CDocView;

// The key flags of a mouse event.
inline constexpr unsigned kMkLButton = 0x0001;
inline constexpr unsigned kMkRButton = 0x0002;
inline constexpr unsigned kMkShift = 0x0004;
inline constexpr unsigned kMkControl = 0x0008;

// Virtual-key codes the tools read.
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;

// The tool codes; 2, 7 to 11, 18 and 32 are chosen by no command.
enum eToolCode : int {
    toolSelect = 0,
    toolPatternLine = 1,
    toolRoundRect = 3,
    toolEllipse = 4,
    toolPatternPolygon = 5,
    toolArrow = 6,
    toolText = 12,
    toolPatternBrush = 13,
    toolPatternCurve = 14,
    toolClosedPatternCurve = 15,
    toolFreeRotate = 16,
    toolZoom = 17,
    toolScissor = 19,
    toolRectArea = 20,
    toolSolidBrush = 21,
    toolFreeformPerspective = 22,
    toolSolidPolygon = 23,
    toolAddVertex = 24,
    toolLightSpots = 25,
    toolLightString = 26,
    toolLightPolygon = 27,
    toolClonePaint = 28,
    toolCloneOrigin = 29,
    toolSolidLine = 30,
    toolSolidCurve = 31,
    toolSlope = 33,
    toolDimensionLinkables = 34,
    toolFreeformLine = 35,
    toolFreeformCurve = 36,
    toolFreeformPolyline = 37,
    toolLightCurve = 38,
    toolLightNet = 39,
    toolLightNetMulticolor = 40,
};

// What a select-tool press started; the rotate and vertex tools set their own.
enum eSelectMode : int {
    selectNone = 0,
    selectNet = 1,
    selectMove = 2,
    selectRotate = 3,
    selectSize = 4,
    selectVertex = 6,
};

class CDrawTool {
public:
    // Appends the tool to the list, where it stays.
    explicit CDrawTool(int toolCode);
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    // Points are client coordinates; flags are the event's key flags.
    virtual void OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point);
    virtual void OnLButtonDblClk(CDocView* view, unsigned flags, tagPOINT point);
    virtual void OnLButtonUp(CDocView* view, unsigned flags, tagPOINT point);
    virtual void OnMouseMove(CDocView* view, unsigned flags, tagPOINT point);
    virtual void OnRButtonUp(CDocView* view, unsigned flags, tagPOINT point);
    virtual void OnEditProperties(CDocView* view);
    virtual void OnKeyDown(CDocView* view, int key);
    // Returns to the select tool; the view's cursor becomes the arrow.
    virtual void OnCancel(CDocView* view);

    // The first tool of the code, or null.
    static CDrawTool* FindTool(int toolCode);
    // Both outline regions emptied.
    void FreeRegions();
    bool HasRegions() const { return !m_outline.IsEmpty() || !m_drawnOutline.IsEmpty(); }

    int m_toolCode;
    // The placement outline at the origin, and as last laid over the page.
    PfRegion m_outline;
    PfRegion m_drawnOutline;

    static std::vector<CDrawTool*> s_tools;
    static int s_toolCode;
    static tagPOINT s_downPoint;
    static tagPOINT s_lastPoint;
    static unsigned s_downFlags;
    static int s_selectMode;
    static int s_dragHandle;
    static tagPOINT s_lastDocPoint;

protected:
    // The cursor of the base move: clone origin, move, placement or arrow.
    static void ShowCursor(CDocView* view, int cursorId);
};
