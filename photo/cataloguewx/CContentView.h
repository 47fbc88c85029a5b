#pragma once
// One page of the content bar: a list of catalogue objects shown as
// thumbnails with names under them, and the row of buttons of its mode along
// its top edge. The list and its fills are the window-free CContentCore; this
// class is their window and answers the fills' calls to the screen.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "photo/cataloguewx/CProgressDlg.h"
#include "photo/cataloguewx/CContentCore.h"
#include "photo/cataloguewx/CThumbnailListCtrl.h"
#include "photo/kit/CLumoraButton.h"

class CustomToolTipPlus;

namespace pictavo {

class CContentBar;

class CContentView : public CContentCore, public CContentHost, public CThumbnailListCtrl {
public:
    // Command ids of the buttons.
    enum eCommand : int {
        kTitleMenu = 340,
        kSearchCommand = 342,
        kOpenGreenhouse = 343,
        kDeleteGreenhouse = 344,
        kSelectFavoritesFolder = 345,
        kOrganizeFavorites = 346,
        kPlaceViewGreenhouse = 347
    };
    // Command ids of the context menu.
    enum eMenuCommand : int { kSetThumbnailSize = 1002, kToggleListStyle = 1010 };

    // The catalogue is the application's, borrowed for the view's life (the
    // application keeps one catalogue object and reopens it in place); the
    // window is made by Create.
    explicit CContentView(int mode = kFavorites, CDbLandscape_ex* catalogue = nullptr);
    ~CContentView() override;

    // Creates the list window as a child of parent with the list styles.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);
    // The creation style of the list window.
    long PreCreateWindow(long style) const;
    // Once the view is in its bar: its buttons and first fill.
    void OnInitialUpdate();
    void OnActivateView(bool activate);
    void RedrawItems() override;
    void ShowSearchResultsAs(int command);

    // Button commands.
    void OnTitleMenu();
    void OnSearch();
    void OnOpenGreenhouse();
    void OnDeleteGreenhouse();
    void OnSelectFavoritesFolder();
    void OnOrganizeFavorites();
    void OnPlaceViewGreenhouse();
    void ResetThumbnails(bool askSize);
    // The list's context menu at the pointer, and the command chosen in it.
    void OnRClick();

    // Placing and the information tip. The list's double click and click.
    void OnDblClk();
    void OnClick();
    // Puts the selected entry (one object, or every member of an assembly)
    // on the active editing view: at the page's default position when
    // atDefault is set, otherwise under the pointer; method is the drawing
    // method (0 the plain object). A drop on the editing view calls it with
    // (false, 0). Nothing without an active editing view.
    void PlaceSelectedObject(bool atDefault, int method);
    // Dragging an entry onto the editing view: the drag starts once the
    // pointer leaves a pressed entry, the entry's picture follows the pointer
    // over the screen, and the release over the active editing view places
    // the selected entry under the pointer. start is in client coordinates.
    void OnBeginDrag(int item, const wxPoint& start);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    // Opens the information tip of the selected entry at the pointer.
    void ShowInfoTip();
    // Closes the open information tip.
    void DestroyInfoTip();
    // Binds the list's click, double click and right press to the above.
    void BindPlacing();

    // The menus of the title button.
    void ShowCategoryMenu(const std::vector<unsigned>& categories);
    void ShowGroupedSubcategoryMenu(int categoryId);
    void ShowOutdoorLivingMenu(int categoryId);

    // The content bar's calls: the controls enabled exactly while an image
    // view is active, and the search page's search at once.
    void EnableControls();
    void ShowSearch();

    // The buttons; only those of the view's mode get a window.
    CLumoraMenuButton m_btnTitle;
    CLumoraButton m_btnSearch;
    CLumoraButton m_btnOpen;
    CLumoraButton m_btnDelete;
    CLumoraButton m_btnPlace;
    CLumoraButton m_btnFolder;
    CLumoraButton m_btnOrganize;
    PfImageList* m_pDragImage = nullptr; // owned
    bool m_bDragging = false;
    int m_nDragItem = -1;
    CustomToolTipPlus* m_pInfoTip = nullptr;
    wxPoint m_ptClickPress; // where the left button went down last
    bool m_bDoubleClicked = false; // the button went down a second time for a double click

protected:
    // The painting that keeps the buttons above the list.
    void OnWindowPosChanged();
    void OnEraseBkgnd();
    // The content bar the view lies in; null outside one.
    CContentBar* Bar() const;
    // Every button member, made or not, title button first.
    std::vector<CLumoraButton*> ButtonsOfView();

    // After the list has painted: the buttons stay above it.
    void OnDraw(wxDC& dc) override;
    void OnSize(wxSizeEvent& event);
    void OnCommand(wxCommandEvent& event);

    // CContentHost
    void ShowList(bool show) override;
    bool OpenProgress(const std::string& title) override;
    void SetProgress(const std::string& text, int position) override;
    void CloseProgress() override;
    void CaptureMouse(bool capture) override;
    void PumpPaint() override;
    bool HasTitleButton() const override;
    void SetTitle(const std::string& title) override;
    void ShowMessage(const std::string& text) override;
    void ThumbnailsWaiting() override;
    void WaitCursor(bool on) override;
    int ReadThumbnailSize() override;
    int ClimateZoneMask() override;
    bool HasCategoryDisplayNames() override;
    void LogError(int code, const char* detail) override;
    std::string PlaceholderPath() override;
    bool IsQuickDesign() const override;

private:
    // Adds the search results under the names given, with the progress window.
    void FillSearchResults(const std::vector<std::string>& names);
    // Message 9229 for a command whose dialog comes later.
    void ShowNotBuiltYet(const std::string& command);
    // The drag's own events and its picture on the screen.
    void BindDrag();
    void OnDragPress(wxMouseEvent& event);
    void OnDragCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDragImage();
    wxWindow* m_pDragWindow = nullptr; // the drag image's window while a drag runs
    wxPoint m_ptHotSpot;
    wxPoint m_ptPress;
    int m_nPressItem = -1;
    bool m_bWaitCursor = false;
    // The progress window of the fill running now.
    std::unique_ptr<CProgressDlg> m_pProgress;
    // When a fill last let the waiting paints happen.
    static constexpr std::chrono::milliseconds kPaintInterval{30};
    std::chrono::steady_clock::time_point m_lastPaint;
};

} // namespace pictavo
