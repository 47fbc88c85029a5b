#pragma once
// What the project document asks of its editing view: the view's part of the
// project file, a rendering of the page, the selection, the background size
// and the picture cache. The editing view implements it; the document holds
// its views without owning them.
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraShapes.h"

class CLumoraViewBase : public CLumoraPictureSource {
public:
    ~CLumoraViewBase() override = default;

    // The view's part of the project file. A failed read throws the
    // archive's error and leaves the view as it was.
    virtual void Serialize(CLumoraArchiveWriter& ar) const = 0;
    virtual void Serialize(CLumoraArchiveReader& ar) = 0;

    // A new bitmap of the page (background and components) without
    // selection marks; corners (-32767, -32767) mean the whole page. Null
    // when there is no page to draw.
    virtual std::unique_ptr<PfBitmap> RenderPage(int lightingMode, tagPOINT first, tagPOINT second, bool flag1,
                                                 bool flag2) = 0;
    virtual int GetLightingMode() const = 0;

    virtual void RemoveFromSelection(CLumoraComponent* component) = 0;
    // 0 not selected, 2 the last of more than one, 1 otherwise.
    virtual int IsSelected(const CLumoraComponent* component) const = 0;

    // Repaints: hint 0 the whole view, 1 the one component.
    virtual void OnUpdate(int hint, const CLumoraComponent* component) = 0;
    // Repaints of a list: hint 2 the components (the selection when the
    // list is empty), 3 the components were deleted. A view without its own
    // handling repaints whole.
    virtual void OnUpdateComponents(int /*hint*/, const std::vector<CLumoraComponent*>& /*components*/)
    {
        OnUpdate(0, nullptr);
    }

    // What actions ask of their view. The document under which the view's
    // actions are recorded; null records nothing.
    virtual CLumoraEngineDoc* GetUndoDocument() const = 0;
    // Makes the component the only selection (add: joins the selection).
    virtual void Select(CLumoraComponent* component, bool add) = 0;
    // Repaints the component's area, with margins for its marks.
    virtual void InvalidateComponent(const CLumoraComponent* component) = 0;
    // Gives the keyboard focus to the view's window.
    virtual void TakeFocus() {}
    // The components the clipboard holds in the program's own format, new
    // and owned by the caller, read with the view's document; none when it
    // holds none. A damaged clipboard record throws the archive's error.
    virtual std::vector<CLumoraComponent*> ReadClipboardComponents() { return {}; }
    // How many pastes were made since the last copy.
    virtual int GetPasteCount() const { return 0; }
    virtual void SetPasteCount(int /*count*/) {}

    // What placing a picture asks of the view: its real-size settings and
    // the screen and frame sizes; and the shared picture cache, which takes
    // the picture when the view keeps one picture per object (true when the
    // cache holds the key afterwards).
    virtual CLumoraPlacementSettings GetPlacementSettings() const { return CLumoraPlacementSettings(); }
    virtual bool OfferCachedPicture(int /*objectId*/, int /*pictureIndex*/, const PfBitmap& /*picture*/)
    {
        return false;
    }
    // Whether the view keeps one shared picture per catalogue object, and
    // the picture index of the catalogue object it placed last (0 none),
    // which a pattern picture without an index of its own takes.
    virtual bool KeepsSharedPictures() const { return false; }
    virtual int GetCurrentPictureIndex() const { return 0; }

    // The lighting pass of a page drawing (the night view's lights).
    virtual void DrawLighting(PfGraphics& /*graphics*/) {}

    // A ground-cover pattern was placed: the view's pending placement ends.
    virtual void ClearPendingPlacement() {}

    // Whether a mouse drag is going on, and whether this is the active view.
    virtual bool IsDragging() const { return false; }
    virtual bool IsActiveView() const { return true; }
    // The tracking rectangle; empty when no tracking is going on.
    virtual tagRECT GetTrackingRect() const { return tagRECT{}; }

    // Device pixels per page unit.
    virtual double GetZoomFactor() const { return 1.0; }

    virtual tagSIZE GetBackgroundSize() const = 0;
    virtual void SetPageSize(tagSIZE size) = 0;
    // Whether the background photo last read is beyond what the program can
    // decode: the view keeps it undecoded and the open tells the user so.
    virtual bool IsBackgroundTooLargeToShow() const { return false; }

    // The project timer window: whether it is shown, and its title.
    virtual bool IsProjectTimerShown() const = 0;
    virtual void SetProjectTimerTitle(const std::string& title) = 0;
};
