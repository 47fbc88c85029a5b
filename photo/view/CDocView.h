#pragma once
// The editing view of an image project without its window: the selection,
// the page background, the view settings and proposal quantities that the
// project file carries, the picture cache, and the page rendered into a
// bitmap. The window layer wraps it and paints what it holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraRender.h"
#include "photo/view/CImageArray.h"

class CLumoraAction;

// The preferences a new view starts from.
struct CDocViewDefaults {
    int projectDimension = 100; // "DefaultProjectDimension"
    int autoScale = 1;          // "AutoScale"
    int brushSize = 40;         // "BrushSize"
    int depthShadow = 0;        // "DepthShadow"
};

// The application's cached preferences and values that painting reads; the
// application keeps them up to date.
struct CDocViewPaintSettings {
    bool hqObject = false;    // "HQObject"
    bool draftMode = false;   // "DraftMode"
    bool showOrnament = true; // "ShowOrnament"
    int aliasObject = 0;      // "AliasObject"
    CLumoraShadowPoint shadowPoint;
    int maxTextureSize = 2048;
};

class CDocView : public CLumoraViewBase {
public:
    // Registers with the document, which it does not own.
    explicit CDocView(CLumoraEngineDoc* document, const CDocViewDefaults& defaults = CDocViewDefaults());
    ~CDocView() override;
    CDocView(const CDocView&) = delete;
    CDocView& operator=(const CDocView&) = delete;

    CLumoraEngineDoc* GetDocument() const { return m_pDocument; }
    CLumoraEngineDoc* GetUndoDocument() const override { return m_pDocument; }

    // The view's part of the project file; the reader's version decides the
    // fields read. A failed read leaves the view as it was.
    void Serialize(CLumoraArchiveWriter& ar) const override;
    void Serialize(CLumoraArchiveReader& ar) override;

    // The page (background, then the components as the document draws them
    // with no marks) in a new bitmap; corners (-32767, -32767) mean the whole
    // page, others the area between them within the page.
    std::unique_ptr<PfBitmap> RenderPage(int lightingMode, tagPOINT first, tagPOINT second, bool flag1,
                                         bool flag2) override;
    int GetLightingMode() const override { return m_bLightingMode; }
    // The lights are painted by the lighting designer; nothing here yet.
    void DrawLighting(PfGraphics&) override {}

    // The automatic save: a modified document is saved as a copy named
    // after it with the extension ".vdb" in the folder given; the document
    // stays modified. False when there was nothing to save or the save failed.
    bool OnAutoSave(const std::string& folder);

    // Selection.
    int IsSelected(const CLumoraComponent* component) const override;
    void Select(CLumoraComponent* component, bool add) override;
    void RemoveFromSelection(CLumoraComponent* component) override;
    const std::vector<CLumoraComponent*>& GetSelection() const { return m_selection; }

    // Zoom and scrolling: client = (page - scroll) x zoom.
    float GetZoomScale() const { return m_fZoom; }
    int GetZoomScaleInt() const { return static_cast<int>(m_fZoom); }
    void SetZoom(float zoom, tagPOINT scroll);
    void DocToClient(tagPOINT& point) const;
    void ClientToDoc(tagPOINT& point) const;
    void ClientToDoc(tagRECT& rect) const;
    // The component's area to repaint, with margins for its marks.
    void InvalidateComponent(const CLumoraComponent* component) override;
    const std::vector<tagRECT>& GetInvalidated() const { return m_invalid; }

    // Repaints: what was asked is kept for the window layer.
    void OnUpdate(int hint, const CLumoraComponent* component) override;
    int GetUpdateCount() const { return m_nUpdates; }

    // Background and page.
    tagSIZE GetBackgroundSize() const override { return tagSIZE{m_nBackgroundWidth, m_nBackgroundHeight}; }
    const PfBitmap* GetBackground() const { return m_pBackground.get(); }
    // Takes a copy of the picture as the background; nothing without one.
    void SetBackgroundPicture(const PfBitmap* picture);
    void SetPageSize(tagSIZE size) override;
    tagSIZE GetPageSize() const { return m_sizePage; }

    void ClearPendingPlacement() override { m_bPendingPlacement = false; }
    tagRECT GetTrackingRect() const override { return m_rectTracking; }
    bool IsProjectTimerShown() const override { return m_bProjectTimer != 0; }
    void SetProjectTimerTitle(const std::string& title) override { m_strTimerTitle = title; }
    const std::string& GetProjectTimerTitle() const { return m_strTimerTitle; }

    // The picture source of components being read: the cache while in use.
    const PfBitmap* CachedPicture(int objectId, int pictureIndex) override;
    std::string PictureFile(int objectId, int pictureIndex) override;
    // Where catalogue pictures come from when the cache has none (optional).
    void SetCatalogue(CLumoraPictureSource* catalogue) { m_pCatalogue = catalogue; }

    // What painting a component in this view is given: the application's
    // preferences, the view's lighting, fade, selection and picture cache.
    CLumoraPaintContext PaintContext();
    // The document's drawing hooks for views of this kind: components
    // painted, selection marks and the tracking rectangle over them. Each
    // view installs them when it is made.
    static void InstallDrawing();

    CDocViewPaintSettings m_paintSettings;
    int m_nCurrentTool = 0; // the current tool's code, 0 for none
    // Whether the layer of a category is shown; null: every layer is.
    std::function<bool(const std::string&)> m_isLayerVisible;

    // The fields of the view.
    std::vector<CLumoraComponent*> m_selection; // in the order of selection
    CLumoraAction* m_pLastAction = nullptr;     // not owned
    int m_nPasteCount = 0;
    int m_nBrushSize = 40;
    tagRECT m_rectTracking;
    bool m_bPendingPlacement = false;
    int m_bLightingMode = 0;
    int m_bNightView = 0;
    int m_nLightingLevel = 175;
    int m_nFadePercent = 100;
    std::string m_strFadeLayer = "Global";
    int m_bSharedPictures = 0;
    CImageArray m_imageArray;
    bool m_bCacheInUse = false;
    int m_bShowShadows = 0;
    int m_bDepthShadowDefault = 0;
    int m_nGrowthYears = 0;
    int m_nDimension = 100;
    int m_nDimensionUnit = 1; // 1 feet, 0 meters
    int m_bAutoScale = 1;
    int m_bProjectTimer = 0;
    int m_nLinkMeasured = kLumoraUnset;
    int m_nLinkLength = kLumoraUnset;
    int m_nLinkUnit = kLumoraUnset; // 4000 inches, 4001 feet, 4002 centimeters, 4003 meters
    std::vector<std::string> m_quantityNames;
    std::vector<double> m_quantities;
    std::vector<std::string> m_quantityUnits;

private:
    CLumoraEngineDoc* m_pDocument;
    CLumoraPictureSource* m_pCatalogue = nullptr;
    std::unique_ptr<PfBitmap> m_pBackground;
    int m_nBackgroundWidth = 0;
    int m_nBackgroundHeight = 0;
    tagSIZE m_sizePage{640, 480};
    std::string m_strTimerTitle;
    int m_nUpdates = 0;
    float m_fZoom = 1;
    tagPOINT m_ptScroll;
    std::vector<tagRECT> m_invalid;
};
