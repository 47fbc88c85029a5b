#pragma once
// The selection side of components in the editing view: handle rectangles
// sized by the view's zoom, the hit test of selected and unselected
// components, and the selection marks painted over the page.
#include <memory>

#include "photo/view/CDocView.h"

class CLumoraTracker {
public:
    // The page rectangle reaching 8 device pixels (3 for kind 5) times the
    // integer zoom around the handle.
    static tagRECT GetHandleRect(const CLumoraComponent& component, int handle, const CDocView& view);
    // The same with 3 device pixels around a point (polygon point handles).
    static tagRECT GetPointHandleRect(tagPOINT point, const CDocView& view);
    // Selected: the first handle whose rectangle holds the point (polygons
    // count their extra pattern handles), else 0. Not selected: 1 when the
    // point lies on the component, else 0.
    static int HitTest(const CLumoraComponent& component, tagPOINT point, const CDocView& view, bool selected);
    // The selection marks of state 1 (selected) or 2 (the last of several),
    // painted as plain marks over the page.
    static void DrawTracker(CLumoraComponent& component, PfGraphics& graphics, const CDocView& view, int state);
    // The tracking rectangle inverted over the page, and the tools' source
    // picture in it at half opacity with white transparent.
    static void DrawOverlay(PfGraphics& graphics, const CDocView& view);
    // The picture the freeform tools take from a selected object; null
    // while they hold none.
    static std::shared_ptr<PfBitmap> s_pSourcePicture;
    // The document's mark and overlay hooks for views of this kind.
    static void InstallDrawHook();
};
