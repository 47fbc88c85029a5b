#pragma once
// The window of one 3D project: a wx view whose canvas the engine renders
// into. The view draws nothing itself; its renderer puts a render window on
// the canvas's native child and builds the scene on the first paint.
#include <memory>

#include <wx/bitmap.h>
#include <wx/docview.h>
#include <wx/mousestate.h>
#include <wx/window.h>

#include "viewer3d/shell/CSolidorSceneLink.h"

namespace solidor {

class C3DRenderer;
class CLumoraSolidorDoc;
class CLumoraSolidorView;

// The view's window: painted only by the engine (wxBG_STYLE_PAINT).
class CSolidorCanvas : public wxWindow {
public:
    CSolidorCanvas(wxWindow* parent, CLumoraSolidorView& view);
    // The X window of the realised native child the render window sits on; 0 without one.
    unsigned long NativeHandle();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    CLumoraSolidorView& m_view;
};

// The mouse flags of a wx mouse state: left 1, right 2, Shift 4, Ctrl 8, middle 16.
unsigned MouseFlags(const wxMouseState& state);

class CLumoraSolidorView : public wxView, public CSolidorSceneLink {
public:
    CLumoraSolidorView() = default;
    ~CLumoraSolidorView() override;

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activatedView, wxView* deactivatedView) override;

    // Makes the renderer when the engine root exists (the initial update).
    void OnInitialUpdate();
    void OnPaint();
    void OnSize();
    // Erasing the background does nothing: the engine paints every pixel.
    bool OnEraseBkgnd() { return true; }

    CLumoraSolidorDoc* GetDocument() const;
    C3DRenderer* GetRenderer() const { return renderer.get(); }
    CSolidorCanvas* Canvas() const { return m_canvas; }
    // The scene of this view, for the document's commands and its save.
    CDocSceneFacts SceneFacts() const override;
    void SetSkyDome(bool shown) override;
    void ShowGroundTexture(bool shown) override;
    void ShowTerrainWidget(bool shown) override;
    void FlattenTerrain() override;
    void ResetCamera() override;
    void LockObjectMovement(bool locked) override;
    bool DeleteSelectedObject() override;
    void SetGroundTextureFile(const std::string& path) override;
    void ShowBackdrops(bool shown) override;
    void ShowRoof(bool shown) override;
    void Redraw() override;
    bool CollectForSave(C3DProjectFile& project, C3DObjectInfoArray& records, std::string& error) override;

    // Closes this view's own document after a failed build, once the paint is over.
    void CloseAfterFailedBuild();

    // The next paint first fills the window with the workspace grey.
    bool firstPaint = true;
    // Set from print preview until printing ends; the document's commands read it.
    int previewing = 0;
    // The view's picture for printing and preview, made by the printing.
    wxBitmap printBitmap;

private:
    std::unique_ptr<C3DRenderer> renderer;
    CSolidorCanvas* m_canvas = nullptr;
    bool m_initialised = false;

    wxDECLARE_DYNAMIC_CLASS(CLumoraSolidorView);
};

} // namespace solidor
