#pragma once
// The editing view of an image project without its window: the page (the
// background picture with the components over it) drawn through the zoom
// into a back buffer or rendered into pictures, the selection, the current
// drawing defaults, the view settings and proposal quantities that the
// project file carries, the picture cache, repaints of one component and
// the automatic backup. The window library shows it and hands it the
// mouse, the keys and the paints.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photo/document/CAction.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraRender.h"
#include "photo/view/CImageArray.h"
#include "photo/view/CLumoraViewApp.h"
#include "photo/view/CZoomView.h"

class CAction;
class CLumoraAction;
class CViewWindow;

// The last drawing command, which "Draw Last" repeats.
struct CLastDraw {
    int stringMode = 0;    // 1 plain or linkable light string, 0 icicle string
    int partCode = 0;      // linkable part code, 0 none
    int freeform = 0;      // a freeform perspective outline is being drawn
    int escapeMarker = 0;  // 27 after Escape
    int objectId = 0;
    int pictureIndex = 1;
    int toolCode = 0;      // 0 none
    int objectKind = 0;    // 8 light object
    std::string name;
    std::string file;
    int flag1 = 0;
    int flag2 = 0;         // 1 for strings
    int flag3 = 0;         // a plain string's string mode
};

// The window state and zoom kept while full screen is on.
struct CDocViewPlacement {
    tagRECT window{0, 0, 0, 0};
    int showState = 0;
    float zoom = 1.0f;
};

// The linkable dimension: reference length in page units, real length and
// its unit (4000 inches, 4001 feet, 4002 centimetres, 4003 metres).
struct CLinkableDimension {
    int measured = kLumoraUnset;
    int length = kLumoraUnset;
    int unit = kLumoraUnset;
};

// The clone brush's fixed flag and brush-tile flag.
struct CCloneFlags {
    int fixed = 0;
    int tile = 0;
};

// The scene and texture file names of the 3D export.
struct CExportNames {
    std::string scene;
    std::string texture1;
    std::string texture2;
};

// Stands in for the drop-target registration of the window.
struct CDocViewDropTarget {
    bool registered = false;
};

class CDocView : public CZoomView, public CLumoraViewBase, public CActionObserver {
public:
    // The window message of the automatic save.
    static constexpr unsigned kMsgAutoSave = 0x841A;
    // The page of a view with nothing loaded.
    static constexpr int kBlankWidth = 640;
    static constexpr int kBlankHeight = 480;

    // Registers with the document, which it does not own; reads the
    // preferences through the application.
    explicit CDocView(CLumoraEngineDoc* document);
    ~CDocView() override;
    CDocView(const CDocView&) = delete;
    CDocView& operator=(const CDocView&) = delete;

    CLumoraEngineDoc* GetDocument() const { return m_pDocument; }
    CLumoraEngineDoc* GetUndoDocument() const override { return m_undoDocument; }
    // The window takes the keys (after an undo or a redo).
    void TakeFocus() override;
    int GetPasteCount() const override { return m_pasteCount; }
    void SetPasteCount(int count) override { m_pasteCount = count; }

    // Window life: the window calls these as it is made, first shown,
    // activated and deactivated. OnCreate answers -1 when creation fails.
    int OnCreate();
    void OnInitialUpdate();
    void OnActivateView(bool activate);
    void SetTimerTitle(const char* text);

    // The view's part of the project file; the reader's version decides the
    // fields read. A failed read leaves the view as it was.
    void Serialize(CLumoraArchiveWriter& ar) const override;
    void Serialize(CLumoraArchiveReader& ar) override;

    // Drawing. The back buffer of a client area to repaint: that area
    // through the page and back, one page unit larger all round.
    tagRECT BackBufferRect(const tagRECT& clientClip) const;
    // Paints the back buffer whose client rectangle is bufferRect (target
    // is that size): through the zoom, the workspace, the page's shadow,
    // the background, the frame, the components with their marks, the veil
    // and the grid. Printing leaves out what only the screen shows.
    void OnDraw(PfBitmap& target, const tagRECT& bufferRect, bool printing = false);
    // A cleared back buffer of width x height for one repaint (null when it
    // cannot be had); the view keeps it, so that the frames of a drag, all
    // of one size, paint into the same memory. Valid until the next call.
    PfBitmap* PaintBuffer(int width, int height);
    // The grid over the given client area of a context mapped like the view.
    void DrawGrid(PfGraphics& graphics, const tagRECT& clientArea);
    // The page at page size without marks, in a new bitmap; a from point
    // with x not -32767 gives a copy shifted by (to - from) onto white.
    // Null without a document.
    std::unique_ptr<PfBitmap> RenderPage(int withLighting, tagPOINT from, tagPOINT to, bool highQuality,
                                         bool selectedOnly) override;
    std::unique_ptr<PfBitmap> RenderToHBitmap(int withLighting, tagPOINT from, tagPOINT to);
    // The page through the document's selective draw-alls: the companion
    // package's selection or the 3D export's; count gets their answer.
    std::unique_ptr<PfBitmap> RenderFlatComponents(int& count, bool forCompanion);
    int GetLightingMode() const override { return m_lightingView; }
    // The lights are painted by the lighting designer; nothing here yet.
    void DrawLighting(PfGraphics&) override {}
    // The scroll through the window: false when it failed.
    bool OnScrollBy(tagSIZE size, bool doScroll);

    // The component's area in client pixels with room for its shadow,
    // light pools, marks and pen; what InvalidateComponent repaints. Empty
    // when the whole window must repaint.
    tagRECT ComponentClientRect(const CLumoraComponent* component, bool& wholeWindow) const;
    // The same area in page units, before the marks and the pen.
    tagRECT ComponentPageRect(const CLumoraComponent* component, bool& wholeWindow) const;
    // Whether painting the component into the graphics can change a pixel
    // of its picture.
    bool PaintsInto(const CLumoraComponent& component, const PfGraphics& graphics) const;
    void InvalidateComponent(const CLumoraComponent* component) override;
    // Hints 0 everything, 1 the component.
    void OnUpdate(int hint, const CLumoraComponent* component) override;
    // Hints 2 the components (the selection when empty), 3 they were deleted.
    void OnUpdateComponents(int hint, const std::vector<CLumoraComponent*>& components) override;
    int GetUpdateCount() const { return m_nUpdates; }

    // The automatic save: a modified project is written as a backup (".vdb")
    // beside its file, or for a project never saved in the application's
    // folder of unsaved backups under its title ("Untitled (2)" and on while
    // another view's unsaved project holds the name); the document stays
    // modified. 1 when the backup was written, 0 when there was nothing to
    // save or the save failed.
    int OnAutoSave(std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Where OnAutoSave writes; empty when it cannot.
    std::string AutoSavePath() const;

    // Selection.
    int IsSelected(const CLumoraComponent* component) const override;
    void Select(CLumoraComponent* component, bool add) override;
    void RemoveFromSelection(CLumoraComponent* component) override;
    const std::vector<CLumoraComponent*>& GetSelection() const { return m_selection; }

    // Page coordinates to client pixels and back, through the zoom.
    void DocToClient(tagPOINT& point) const;
    void ClientToDoc(tagPOINT& point) const;
    void ClientToDoc(tagRECT& rect) const;

    // Background and page.
    tagSIZE GetBackgroundSize() const override { return tagSIZE{m_pageWidth, m_pageHeight}; }
    double GetZoomFactor() const override { return GetZoomScale(); }
    const PfBitmap* GetBackground() const { return m_background.get(); }
    // Takes a copy of the picture as the background, in place of a photo
    // held undecoded; nothing without one.
    void SetBackgroundPicture(const PfBitmap* picture);
    // A background photo read but not decoded is held as its bytes: the page
    // shows the blank background, and saves write the bytes as they stand.
    bool HoldsUndecodedBackground() const { return !m_heldBackground.empty(); }
    bool IsBackgroundTooLargeToShow() const override { return m_bBackgroundTooLarge; }
    // The page size the document settles on: the zoom's sizes follow.
    void SetPageSize(tagSIZE size) override { ResizePage(size.cx, size.cy); }
    void ResizePage(int width, int height);
    tagSIZE GetPageSize() const { return GetTotalSize(); }

    void ClearPendingPlacement() override { m_pendingInsert = false; }

    // Inserting pictures and lights (the commands library builds these).
    // The point is in screen coordinates for insert mode 0 and in page
    // coordinates for mode 10 (a member of an assembly); any other mode is a
    // pattern code, which chooses a pattern tool and inserts nothing. size:
    // all four 0 for none. Null when nothing was inserted.
    CLumoraImage* AddImageObject(const std::string& path, const tagPOINT* point, int insertMode,
                                 const std::string& name, int objectId, const std::string& sizeText,
                                 int pictureIndex, const tagRECT& size, int keepPosition);
    CLumoraLight* AddLightObject(const std::string& path, const tagPOINT* point, int insertMode,
                                 const std::string& name, int objectId, const std::string& sizeText,
                                 int keepPosition);
    // The cut-outs of the page made into picture objects (page coordinates).
    void CreateObjectFromRect(int left, int top, int right, int bottom);
    // Group: the selected components, in selection order, become the members
    // of a new group, which is then the selection; one undo step. Offered
    // with more than one component selected and no group in the document.
    void OnGroup();
    bool CanGroup() const;
    // Ungroup: the first selected group is taken out and its members are
    // selected; one undo step. Offered for exactly one selected group.
    void OnUngroup();
    bool CanUngroup() const;
    void CreateObjectFromArea(tagRECT rect);
    void CreateObjectFromPolygon(std::vector<tagPOINT> points);
    // The remembered picture fitted into the drawn polygon, which it
    // replaces (one undo step); horizontal: rows are stretched, else columns.
    void FitPictureToPolygon(const PfBitmap* picture, std::vector<tagPOINT> points, CLumoraPoly* polygon,
                             int horizontal);
    // Placing a picture: this view's real-size fields and page height, the
    // application's "SizeImport", the desktop's client area and the view
    // window's client size (the window fills its project window).
    CLumoraPlacementSettings GetPlacementSettings() const override;
    // Kept in this view's picture cache when the view keeps one picture per
    // object.
    bool OfferCachedPicture(int objectId, int pictureIndex, const PfBitmap& picture) override;
    bool KeepsSharedPictures() const override { return m_singleImage != 0; }
    int GetCurrentPictureIndex() const override { return m_lastDraw.pictureIndex; }
    tagRECT GetTrackingRect() const override { return m_rectTracking; }
    bool IsActiveView() const override { return m_active && !m_bPrinting; }
    bool IsDragging() const override { return m_draftDrag; }
    bool IsProjectTimerShown() const override { return m_showTimer != 0; }
    void SetProjectTimerTitle(const std::string& title) override { m_strTimerTitle = title; }
    const std::string& GetProjectTimerTitle() const { return m_strTimerTitle; }

    // Selection, coordinates and mouse dispatch. Mouse points are client
    // coordinates; flags the key flags of the event (kMkControl and the rest).
    bool Deselect(CLumoraComponent* component);
    // Out of the selection without a repaint (the component is going away).
    void ForgetComponent(CLumoraComponent* component);
    // rect in client coordinates; crossing takes what the rectangle meets,
    // otherwise what lies wholly inside.
    void SelectWithinRect(const tagRECT& rect, bool add, bool crossing);
    void DuplicateSelection();
    void ClientToDocRect(tagRECT& rect) const;
    void DocToClientPoint(tagPOINT& point) const;
    void DocToClient(tagRECT& rect) const; // normalised
    void SnapToGrid(tagPOINT& point) const;
    void CancelTracking();
    // A drawing tool chosen by its menu row or button: tracking ends, and
    // the row's tip (string tipId, the part before its newline) stands in
    // the status bar until the tool's first press or Escape.
    void ChooseTool(int toolCode, unsigned tipId);
    void OnEscape();
    void OnLButtonDown(unsigned flags, tagPOINT point);
    void OnLButtonUp(unsigned flags, tagPOINT point);
    void OnMouseMove(unsigned flags, tagPOINT point);
    void OnLButtonDblClk(unsigned flags, tagPOINT point);
    // True when the window's own handling (the context menu) should follow.
    bool OnRButtonUp(unsigned flags, tagPOINT point);
    // Keys reach the current tool while something is selected; the space
    // bar's state is kept for panning.
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    // The window lost the mouse capture: tracking ends as when cancelled.
    void OnCaptureLost();
    // The properties command: the select tool edits the one selected
    // component; nothing under another tool or another selection.
    void OnEditProperties();
    // Whether the properties command is offered: one component selected,
    // not a group, and the select tool current (a polygon whatever the
    // tool).
    bool CanEditProperties() const;
    // Fit Page: the whole page in the window.
    void OnViewFitPage();
    // Modify Background: tracking ends, the selection empties, the view
    // repaints and the application shows the background dialog, which
    // changes the background when the user applies it. Offered while the
    // document has pages.
    void OnModifyBackground();
    bool CanModifyBackground() const;
    // Pending actions: a new one may start when none is pending or it is
    // finished. Setting one deletes a predecessor nobody recorded.
    bool CanStartAction() const;
    void SetLastAction(CLumoraAction* action);
    // Records the pending action with the undo manager (Do).
    void RecordLastAction();
    void DiscardLastAction();
    void OnActionDeleted(const CAction* action) override;
    // Undo and Redo of one step of the view's undo document, tracking ended
    // first; whether one can be taken.
    void OnEditUndo();
    void OnEditRedo();
    bool CanEditUndo() const;
    bool CanEditRedo() const;
    // The application's side, through the installed application interface.
    void RefreshPanes(int flag);
    void ShowStatusText(const std::string& text);
    bool PlacementOutlineDisabled() const;

    // The picture source of components being read: the cache while in use.
    const PfBitmap* CachedPicture(int objectId, int pictureIndex) override;
    std::string PictureFile(int objectId, int pictureIndex) override;
    // Where catalogue pictures come from when the cache has none (optional).
    void SetCatalogue(CLumoraPictureSource* catalogue) { m_pCatalogue = catalogue; }

    // What painting a component in this view is given: the application's
    // options, the view's lighting, animation, selection and picture cache;
    // the page-to-device transform of the graphics it paints into.
    CLumoraPaintContext PaintContext();
    // The document's drawing hooks for views of this kind: components
    // painted, selection marks and the tracking rectangle over them. Each
    // view installs them when it is made.
    static void InstallDrawing();

    int m_nCurrentTool = 0; // the current tool's code, 0 for none
    tagRECT m_rectTracking{0, 0, 0, 0};

    // The fields of the view.
    int m_projectSeconds = 0;
    CDocViewDropTarget m_dropTarget;
    tagPOINT m_dragPoint{0, 0};
    tagSIZE m_dragSize{0, 0};
    tagSIZE m_dragOffset{0, 0};
    int m_prevDropEffect = 0;
    int m_dragDataAcceptable = 0;
    CLumoraEngineDoc* m_undoDocument = nullptr;
    std::vector<CLumoraComponent*> m_selection; // in the order of selection
    std::vector<CLumoraComponent*> m_duplicateList;
    PfColorRef m_brushColor = 0;
    PfColorRef m_fillColor = 0;
    PfColorRef m_fontColor = 0;
    bool m_active = false;
    int m_showGrid = 0;
    int m_lightingView = 0;
    int m_nightDraw = 0;
    int m_nightLevel = 175; // 0..255
    bool m_snapToGrid = false;
    int m_showTimer = 0;
    CLumoraCharFormat m_charFormat;
    std::string m_fontName = "HalvernScript";
    int m_fontSize = 12; // points
    tagRECT m_printMargins{0, 0, 0, 0};
    // The action being built; the undo manager owns it once recorded, the
    // view until then.
    CLumoraAction* m_lastAction = nullptr;
    int m_pasteCount = 0;
    std::unique_ptr<PfBitmap> m_background;
    // The photo's bytes as the project file holds them while it could not be
    // decoded (beyond the decoder's pixel limit, or damaged); empty otherwise.
    std::vector<std::uint8_t> m_heldBackground;
    bool m_bBackgroundTooLarge = false;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_shadows = 0;
    int m_depthShadow = 0;
    int m_projectDimension = 25;
    int m_dimensionSetting = 1; // 1 feet, 0 metres
    int m_growthSetting = 0;
    int m_autoScale = 1;
    int m_brushSize = 40; // 1..100
    std::unique_ptr<PfBitmap> m_overlay;
    bool m_draftDrag = false;
    std::unique_ptr<PfBitmap> m_draftCache;
    std::unique_ptr<PfBitmap> m_paintBuffer;
    std::unique_ptr<PfBitmap> m_dayCache;
    tagPOINT m_cloneSource{kLumoraUnset, kLumoraUnset};
    tagPOINT m_cloneTarget{kLumoraUnset, kLumoraUnset};
    tagSIZE m_cloneOffset{0, 0};
    CCloneFlags m_cloneFlags;
    tagRECT m_cloneRect{0, 0, 0, 0};
    int m_cloneSquare = 1;
    CLastDraw m_lastDraw;
    tagRECT m_patternRect{0, 0, 0, 0};
    int m_animationPercent = 100;
    std::string m_animationLayer;
    int m_slopeStyle = 0;
    int m_saveObjectState = 0;
    CLinkableDimension m_linkableDimension;
    bool m_contextMenuArmed = true;
    bool m_pendingInsert = false;
    bool m_randomizePending = false;
    std::uint8_t m_veilAlpha = 0;
    CImageArray m_imageCache;
    int m_singleImage = 0;
    CExportNames m_exportNames;
    bool m_splitMode = false;
    tagPOINT m_splitPoint{-1, -1};
    tagRECT m_splitLine{0, 0, 0, 0};
    int m_flatCount = 0;
    bool m_fullScreen = false;
    CDocViewPlacement m_savedPlacement;
    int m_slopeSource = -1;
    std::vector<std::string> m_itemNames;
    std::vector<double> m_itemQuantities;
    std::vector<std::string> m_itemSizes;
    tagPOINT m_panScroll{0, 0};
    tagPOINT m_panStart{0, 0};
    std::unique_ptr<CProjectTimerWindow> m_projectTimer;

    // Components without a picture of their own draw from the picture
    // cache: a project read with cached pictures, or a picture placed into it.
    bool m_bCacheInUse = false;

protected:
    void RepairTotalSize() override;

private:
    void NewBlankBackground(int width, int height);
    void DrawPage(PfGraphics& g, const tagRECT& clipPage, bool printing, bool marks);

    CLumoraEngineDoc* m_pDocument;
    CLumoraPictureSource* m_pCatalogue = nullptr;
    // The backup name a project never saved holds while the view lives, so
    // that two such projects do not write one file.
    mutable std::string m_strUnsavedBackup;
    std::string m_strTimerTitle;
    int m_nUpdates = 0;
    bool m_bSpaceDown = false;
    bool m_bPrinting = false;
    // Set while a mouse or key event is being handled: events a handler's
    // own waiting brings are not handled inside it.
    bool m_bDispatching = false;
    // Set while the status bar shows the tip of the tool ChooseTool chose.
    bool m_bToolTipShown = false;
    // "Ready" again in the status bar where it shows the chosen tool's tip.
    void EndToolTip();
};
