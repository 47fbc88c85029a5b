#pragma once
// One page of the catalogue browser: a menu button over a list of catalogue
// pictures (icon or list view over one image list). The user picks a
// subcategory from the button's menu, sees its objects and drags one into
// the active 3D view, where it joins the scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "viewer3d/panels/ContentRules.h"

class wxButton;
class wxGenericDragImage;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxMouseEvent;
class CDbLandscape_ex;

namespace solidor {

class CLumoraSolidorView;

class CContentView : public wxPanel {
public:
    CContentView(wxWindow* parent, int kind);
    ~CContentView() override;

    int Kind() const { return m_kind; }
    // Clears the list and fills it by kind: the favourites, or the menu button.
    void OnInitialUpdate();
    // Enables the page and its button by whether a project is open.
    void EnablePage(bool enable);

    // The listings; each leaves the list as it was when nothing is found.
    void ListSubcategory(int subcategoryId, const std::string& name);
    void ListFavorites(int folderId, bool withProgress);
    void ListUserObjects();
    // The menu button's menu (command 4000) and the context menu's commands.
    void OnMenuButton();
    void RunCommand(int id);
    // The page's context menu rows as they stand.
    std::vector<ContentMenuRow> ContextMenuRows() const;

    // Drops item index into a 3D view at a point of its canvas; false when
    // the view is not the active 3D view or the item is not there.
    bool DropItem(int index, CLumoraSolidorView* view, const wxPoint& canvasPoint);

    wxListCtrl* List() const { return m_list; }
    wxButton* MenuButton() const { return m_button; }
    const std::vector<ContentItem>& Items() const { return m_items; }
    // The item's picture in the image list; -1 for none.
    int ImageOf(int item) const { return item >= 0 && item < static_cast<int>(m_imageOf.size()) ? m_imageOf[static_cast<size_t>(item)] : -1; }
    int CurrentSubcategory() const { return m_subcategoryId; }
    int CurrentFolder() const { return m_folderId; }
    bool IsListView() const { return m_listMode == 1; }
    bool IsDragging() const { return m_dragging; }
    // How many times the page was filled (a reload shows in it).
    int FillCount() const { return m_fills; }

    // Asks the user for a thumbnail size; the program's dialog is installed at
    // start (the default asks with a number box).
    using ThumbSizeAsker = std::function<bool(wxWindow* parent, int& size)>;
    static void SetThumbSizeAsker(ThumbSizeAsker asker);

private:
    std::unique_ptr<CDbLandscape_ex> OpenCatalogue();
    void Fill(std::vector<ContentItem> items);
    void PlaceButton(const std::string& caption);
    void ReloadCurrent(bool withProgress);
    int ThumbSize() const;

    void OnBeginDrag(wxListEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightClick(wxListEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDragging();

    int m_kind = 0;
    wxButton* m_button = nullptr;
    wxListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    // The items without their pictures, which the image list holds: each
    // item's image there (-1 for none).
    std::vector<ContentItem> m_items;
    std::vector<int> m_imageOf;
    int m_subcategoryId = 0;
    int m_folderId = 0;
    int m_listMode = 0;
    bool m_dragging = false;
    std::unique_ptr<wxGenericDragImage> m_dragImage;
    int m_dragItem = -1;
    CLumoraSolidorView* m_dropTarget = nullptr;
    ContentNameSettings m_names;
    int m_fills = 0;
};

} // namespace solidor
