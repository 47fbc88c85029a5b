#pragma once
// The workspace pane: the docked "Workspace" pane of the main window, a
// tabbed pane of the kit whose five pages show the active project's
// components: properties, the object list, lighting, layers and picture
// adjustment. It refreshes its pages for the active document and answers the
// renderer's layer queries.
#include <memory>
#include <string>

#include "photo/kit/CLumoraTabCtrlBar.h"

class wxBitmap;
class wxImageList;

namespace pictavo {

class CTabColorSliderBar;
class CTabLayers;
class CTabLighting;
class CTabObjects;
class CTabProperties;

// The tabs' pictures: five 16 x 16 images side by side, light grey keyed out.
inline constexpr int kBitmapWorkspaceTabs = 336;

class CWorkspaceBar : public CLumoraTabCtrlBar {
public:
    // The tab of each page, in tab order.
    enum eTab : int { kTabProperties = 0, kTabObjects, kTabLighting, kTabLayers, kTabImage, kTabCount };

    // The five pages, without windows until the pane is created.
    CWorkspaceBar();
    ~CWorkspaceBar() override;

    int OnCreate() override;

    // Brings every page up to date with the active document; true when
    // there is one. Called after anything that changes the active document,
    // its selection or its components, and when the pane is shown or hidden.
    virtual bool Refresh();
    // The window's own repaint, which the refresh above does not replace.
    void Refresh(bool eraseBackground, const wxRect* rect) override { CLumoraTabCtrlBar::Refresh(eraseBackground, rect); }
    // A second operation of the pane's kind; nothing here.
    virtual void UpdatePane() {}

    // Refills the object list from the active view's document.
    void FillObjectList();

    // The layer page's operations: every layer is shown until that page
    // has its rows.
    bool IsLayerVisible(const std::string& category) const;
    void ShowLayers(const std::string& category, bool alsoObject, bool all);
    void HideLayers(bool all, const std::string& category);

    int GetCategoryCount() const { return m_nCategoryCount; }
    CTabProperties* PropertiesPage() const { return m_pProperties; }
    CTabObjects* ObjectList() const { return m_pObjects; }
    CTabLighting* LightingPage() const { return m_pLighting; }
    CTabLayers* LayersPage() const { return m_pLayers; }
    CTabColorSliderBar* ImagePage() const { return m_pImage; }
    wxImageList* TabImages() const { return m_imgTabs.get(); }

protected:
    void OnTabSelChange(int tab) override;
    void OnSize(wxSizeEvent& event) override;

private:
    // Owned here until their windows are made, by the pane's window after.
    CTabProperties* m_pProperties;
    CTabObjects* m_pObjects;
    CTabLighting* m_pLighting;
    CTabLayers* m_pLayers;
    CTabColorSliderBar* m_pImage;
    bool m_bPagesCreated = false;
    std::unique_ptr<wxImageList> m_imgTabs;
    std::unique_ptr<wxBitmap> m_bmpTabs;
    int m_nCategoryCount = 0;
};

} // namespace pictavo
