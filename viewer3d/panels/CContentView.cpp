/*
 * Lists catalogue objects as named thumbnails and turns a dragged one into an object of the 3D
 * scene. A listing opens the catalogue afresh, collects items and hands them to Fill, which
 * rebuilds the list control, the image list and the parallel vectors m_items and m_imageOf
 * together. The page's kind decides which listing it uses, and m_subcategoryId or m_folderId
 * remembers what to load again after a change of size or view. A drag runs from OnBeginDrag
 * through OnMotion to OnLeftUp, which passes the remembered item to DropItem.
 */
#include "viewer3d/panels/CContentView.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/generic/dragimgg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>

#include "platform/PfMessage.h"
#include "resources/solidor/SolidorStringIds.h"
#include "util/sql/CRegistry.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CProgressDlg.h"
#include "viewer3d/shell/CUIMenu.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// An empty image gives an invalid bitmap, so Fill tests for emptiness before it calls this.
wxBitmap ToBitmap(const PfImage& image)
{
    if (image.IsEmpty())
        return wxBitmap();
    // The false leaves the pixels uncleared, as the loop writes every one. The alpha channel must
    // exist before SetAlpha can fill it.
    wxImage out(image.Width(), image.Height(), false);
    out.InitAlpha();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            out.SetRGB(x, y, c.r, c.g, c.b);
            out.SetAlpha(x, y, c.a);
        }
    return wxBitmap(out);
}

// A function-local static gives all pages the same asker and is built on first use, so
// SetThumbSizeAsker can replace it before any page exists.
CContentView::ThumbSizeAsker& Asker()
{
    static CContentView::ThumbSizeAsker asker = [](wxWindow* parent, int& size) {
        const long chosen = wxGetNumberFromUser(wxString(), wxString(), Wx(LoadResString(kIdsSetThumbnailSize)),
                                                size, kThumbSizeMin, kThumbSizeMax, parent);
        // A cancelled number box returns -1; size then keeps the value the caller passed in.
        if (chosen < 0)
            return false;
        size = static_cast<int>(chosen);
        return true;
    };
    return asker;
}

// Null also when the active view is of another class, because the cast then fails.
CLumoraSolidorView* ActiveSolidorView()
{
    CLumoraSolidorApp* app = SolidorApp();
    return app ? dynamic_cast<CLumoraSolidorView*>(app->GetActiveView()) : nullptr;
}

// The 3D view whose canvas holds the window (or is it); null for any other.
CLumoraSolidorView* ViewOfWindow(wxWindow* window)
{
    CLumoraSolidorView* active = ActiveSolidorView();
    if (!active || !active->Canvas())
        return nullptr;
    // The window under the pointer may be a child of the canvas, so the parents are walked up
    // until the canvas or the top is reached.
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w == active->Canvas())
            return active;
    return nullptr;
}

} // namespace

void CContentView::SetThumbSizeAsker(ThumbSizeAsker asker) { Asker() = std::move(asker); }

CContentView::CContentView(wxWindow* parent, int kind)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN), m_kind(kind),
      m_names(ReadContentNameSettings())
{
    SetName(Wx(ContentPageCaption(kind)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_ICON | wxLC_AUTOARRANGE | wxLC_SINGLE_SEL | wxLC_SORT_ASCENDING);
    m_list->SetName(GetName() + " list");
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    // The mouse handlers sit on the list rather than the page, since the list holds the capture
    // during a drag and receives the motion and the release even outside its own area.
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, &CContentView::OnBeginDrag, this);
    m_list->Bind(wxEVT_MOTION, &CContentView::OnMotion, this);
    m_list->Bind(wxEVT_LEFT_UP, &CContentView::OnLeftUp, this);
    m_list->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CContentView::OnCaptureLost, this);
    // A right click on an item or beside it, or the menu key, opens the menu once.
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        if (!m_list->HasFocus())
            m_list->SetFocus();
        wxListEvent none;
        OnRightClick(none);
    });
}

// A page closed in the middle of a drag must give the mouse back while m_list still exists; the
// base class destroys the child windows only after this body.
CContentView::~CContentView()
{
    if (m_dragging)
        EndDragging();
}

int CContentView::ThumbSize() const
{
    CLumoraSolidorApp* app = SolidorApp();
    return ContentThumbSize(app ? app->GetThumbSize() : kThumbSizeDefault);
}

// Returns null after telling the user why, so callers only need to stop. The caller owns the
// connection, which closes with the pointer.
std::unique_ptr<CDbLandscape_ex> CContentView::OpenCatalogue()
{
    std::string folder = CRegistry().GetDatabasePath();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string file = folder + "Verdigo-Object.mdb";
    std::unique_ptr<CDbLandscape_ex> catalogue = C3DOpenCatalogue(file);
    if (!catalogue || !catalogue->IsOpen()) {
        std::string text = LoadResString(kIdsUnableToOpenDatabase);
        // The two characters of the mark give way to the file's path; a text without the mark is
        // shown as it is.
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, file);
        PfMessageBox(text, PfMessageKind::Error);
        return nullptr;
    }
    return catalogue;
}

void CContentView::OnInitialUpdate()
{
    m_list->ClearAll();
    if (m_kind == kContentFavorites) {
        ListFavorites(0, false);
        return;
    }
    // The user page needs a menu only when there is something to choose: with two subcategories it
    // gets the button, with one it gets none and ListUserObjects lists that one directly.
    bool button = m_kind != kContentUser;
    if (!button)
        if (std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue())
            button = catalogue->SubcategoryCount(kContentUserCategory) > 1;
    // The test of m_button keeps a second call from adding a second button.
    if (button && !m_button) {
        m_button = new wxButton(this, kContentMenuButton, Wx(ContentPageCaption(m_kind)), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
        m_button->SetToolTip(Wx(m_kind == kContentUser ? LoadResString(kIdsUserCategory) : ContentPageCaption(m_kind)));
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMenuButton(); });
        GetSizer()->Insert(0, m_button, 0, wxALIGN_LEFT);
        Layout();
    }
}

void CContentView::EnablePage(bool enable)
{
    Enable(enable);
    if (m_button)
        m_button->Enable(enable);
    if (enable)
        Refresh();
}

void CContentView::PlaceButton(const std::string& caption)
{
    if (!m_button)
        return;
    m_button->SetLabel(Wx(caption));
    m_button->SetSize(m_button->GetBestSize());
    Layout();
}

void CContentView::Fill(std::vector<ContentItem> items)
{
    // The list is sorted by name, the order of the catalogue kept among equal names.
    std::stable_sort(items.begin(), items.end(),
                     [](const ContentItem& a, const ContentItem& b) { return a.name < b.name; });
    // Hidden while it is rebuilt, so the half-filled list is not drawn.
    m_list->Hide();
    m_list->DeleteAllItems();
    // The control borrows its image list, so both slots are emptied before m_images frees the old
    // one.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    m_images.reset();
    m_items = std::move(items);
    m_imageOf.clear();
    const int size = m_listMode == 1 ? kContentListThumbSize : ThumbSize();
    m_images = std::make_unique<wxImageList>(size, size, true);
    for (size_t i = 0; i < m_items.size(); ++i) {
        int image = -1;
        if (!m_items[i].thumbnail.IsEmpty()) {
            wxBitmap bitmap = ToBitmap(m_items[i].thumbnail);
            // The image list holds pictures of one size only. With size 100, a stored 96 x 96
            // thumbnail is scaled up to 100 x 100 first; one that already fits is added unchanged.
            if (bitmap.GetWidth() != size || bitmap.GetHeight() != size)
                bitmap = wxBitmap(bitmap.ConvertToImage().Scale(size, size, wxIMAGE_QUALITY_HIGH));
            image = m_images->Add(bitmap, *wxWHITE);
            // The image list holds the picture from here on.
            m_items[i].thumbnail = PfImage();
        }
        // Pushed for items without a picture too, as -1, so that m_imageOf keeps the same indices
        // as m_items.
        m_imageOf.push_back(image);
        // The returned row is used for the data below, because a sorting control may put the item
        // at another row than the one asked for.
        const long at = m_list->InsertItem(static_cast<long>(i), Wx(m_items[i].name), image);
        // The item's data is its place in m_items, which holds the whole id and the picture index.
        m_list->SetItemData(at, static_cast<long>(i));
    }
    m_list->SetImageList(m_images.get(), m_listMode == 1 ? wxIMAGE_LIST_SMALL : wxIMAGE_LIST_NORMAL);
    m_list->Show();
    m_list->Arrange();
    Layout();
    ++m_fills;
}

// Opens the catalogue, gathers the items behind a progress window and only then changes the page.
// When nothing is found it returns before m_subcategoryId is set, so the list, the button and the
// remembered subcategory still belong together.
void CContentView::ListSubcategory(int subcategoryId, const std::string& name)
{
    std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue();
    if (!catalogue)
        return;
    std::vector<ContentItem> items;
    {
        CProgressDlg progress(LoadResString(kIdsLoadingObjects), this);
        progress.Show();
        const bool found = ContentListSubcategory(*catalogue, subcategoryId, m_names, ThumbSize(), m_listMode == 1,
                                                  items, [&](const std::string& text, int position) {
                                                      progress.SetText(text);
                                                      progress.SetPos(position);
                                                  });
        progress.End();
        progress.DestroyWindow();
        if (!found)
            return;
    }
    m_subcategoryId = subcategoryId;
    Fill(std::move(items));
    const int category = catalogue->CategoryOfSubcategory(subcategoryId);
    // A category without a name borrows the subcategory's, so the caption is never built from an
    // empty category name while the caller has one to give.
    std::string categoryName = catalogue->CategoryName(category);
    if (categoryName.empty())
        categoryName = name;
    PlaceButton(ContentButtonCaption(categoryName, name));
}

void CContentView::ListFavorites(int folderId, bool withProgress)
{
    std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue();
    if (!catalogue)
        return;
    // Zero or less stands for the root folder. The resolved id is what m_folderId keeps, so a
    // later reload returns to the same folder.
    if (folderId <= 0)
        folderId = catalogue->FavoritesRootFolder();
    m_folderId = folderId;
    std::vector<ContentItem> items;
    std::unique_ptr<CProgressDlg> progress;
    if (withProgress) {
        progress = std::make_unique<CProgressDlg>(LoadResString(kIdsLoadingFavorites), this);
        progress->Show();
    }
    // The callback is passed in either case and does nothing without a progress window. Fill runs
    // whatever the listing brings, so a folder without items leaves an empty list.
    ContentListFavorites(*catalogue, folderId, m_names, ThumbSize(), m_listMode == 1, items,
                         [&](const std::string& text, int position) {
                             if (progress) {
                                 progress->SetText(text);
                                 progress->SetPos(position);
                             }
                         });
    if (progress) {
        progress->End();
        progress->DestroyWindow();
    }
    Fill(std::move(items));
}

// Lists the user objects without asking, which works only while their category has a single
// subcategory; with more, the choice belongs to the button's menu and the list is left alone.
void CContentView::ListUserObjects()
{
    std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue();
    if (!catalogue)
        return;
    if (catalogue->SubcategoryCount(kContentUserCategory) > 1)
        return;
    if (const int sub = ContentUserSubcategory(*catalogue); sub > 0) {
        // Closed first because ListSubcategory opens a catalogue of its own.
        catalogue.reset();
        ListSubcategory(sub, LoadResString(kIdsUser));
    }
}

// Builds the menu from the catalogue by the page's kind, and lists the subcategory whose id the
// chosen item carries in data1. The catalogue stays open over the menu because the name is looked
// up in it after the choice.
void CContentView::OnMenuButton()
{
    if (m_kind == kContentFavorites)
        return;
    if (m_kind == kContentUser)
        ListUserObjects();
    std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue();
    if (!catalogue)
        return;
    CUIMenu menu;
    if (m_kind == kContentOutdoorLiving)
        menu.Items() = ContentOutdoorLivingMenu(*catalogue);
    else if (m_kind == kContentUser)
        menu.Items() = ContentUserMenu(*catalogue);
    else
        menu.Items() = ContentCategoryMenu(*catalogue, ContentPageCategories(m_kind));
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const CUIMenuItem* chosen = menu.Track(at.x, at.y, this);
    if (!chosen)
        return;
    const CUIMenuItem item = *chosen;
    // The item's text serves as the name on the ordinary category pages; the two kinds below look
    // the name up by id instead.
    std::string name = item.text;
    if (m_kind == kContentOutdoorLiving)
        name = ContentSubcategoryName(*catalogue, 6, item.data1);
    else if (m_kind == kContentUser) {
        name = ContentSubcategoryName(*catalogue, kContentUserCategory, item.data1);
        if (name.empty())
            name = LoadResString(kIdsUser);
    }
    catalogue.reset();
    ListSubcategory(item.data1, name);
}

std::vector<ContentMenuRow> CContentView::ContextMenuRows() const
{
    return ContentContextMenu(m_listMode == 1, m_list->GetSelectedItemCount() > 0);
}

// The event is not read, so the context menu handler can pass an empty one. A row with id 0
// becomes a separator, and closing the menu without a choice runs no command.
void CContentView::OnRightClick(wxListEvent&)
{
    wxMenu menu;
    for (const ContentMenuRow& row : ContextMenuRows()) {
        if (row.id == 0) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* item = menu.Append(row.id, Wx(LoadResString(row.textId)), Wx(row.reason));
        item->Enable(row.enabled);
    }
    const int id = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    if (id != wxID_NONE)
        RunCommand(id);
}

// Repeats the last listing with the present size and view mode. The subcategory's name is not
// stored: it is taken back out of the button's label, where PlaceButton put it. A page that has
// listed no subcategory yet does nothing, and withProgress matters only to the favourites.
void CContentView::ReloadCurrent(bool withProgress)
{
    if (m_kind == kContentFavorites) {
        ListFavorites(m_folderId, withProgress);
    } else if (m_subcategoryId > 0) {
        const std::string caption = m_button ? m_button->GetLabel().ToStdString(wxConvUTF8) : LoadResString(kIdsUser);
        ListSubcategory(m_subcategoryId, m_button ? ContentNameFromCaption(caption) : caption);
    }
}

void CContentView::RunCommand(int id)
{
    switch (id) {
    case kContentSetThumbnailSize: {
        CLumoraSolidorApp* app = SolidorApp();
        int size = ThumbSize();
        if (!Asker()(this, size))
            return;
        // The thumbnails are made again at the new size in memory; the
        // catalogue's stored ones stay as they are for the other programs.
        if (app)
            app->SetThumbSize(size);
        // Comes after SetThumbSize, since the listing reads its size from the application through
        // ThumbSize.
        ReloadCurrent(true);
        Refresh();
        return;
    }
    case kContentFlipView:
        m_listMode = m_listMode == 1 ? 0 : 1;
        // The two styles exclude each other, so one is switched on as the other goes off.
        m_list->SetSingleStyle(wxLC_LIST, m_listMode == 1);
        m_list->SetSingleStyle(wxLC_ICON, m_listMode == 0);
        // Favorites have no subcategory: the list stays as it is.
        if (m_kind != kContentFavorites) {
            // List and icon view use different picture sizes, so the subcategory is read again and
            // its image list rebuilt.
            if (m_subcategoryId > 0)
                ReloadCurrent(false);
            else if (m_kind == kContentUser && !m_button)
                ListUserObjects();
        } else {
            // The list style draws from the small slot and the icon style from the normal one, so
            // the existing pictures are set in the slot the new style reads.
            m_list->SetImageList(m_images.get(), m_listMode == 1 ? wxIMAGE_LIST_SMALL : wxIMAGE_LIST_NORMAL);
        }
        return;
    case kContentPlaceGroundCover:
        // Greyed in the menu: the ground-plane objects come later.
        PfMessageBox(NotBuiltText(LoadResString(kIdsPlaceAsGroundCoverObject)));
        return;
    default:
        return;
    }
}

// Reads the object's picture and measures from the catalogue, finds the ground point under the
// canvas position and adds the object there. All checks come before the scene is touched, so a
// refused drop changes nothing; the canvas and the panes are refreshed only once the scene has
// accepted the object.
bool CContentView::DropItem(int index, CLumoraSolidorView* view, const wxPoint& canvasPoint)
{
    if (!ContentDropAccepted(view, ActiveSolidorView()) || index < 0 || index >= static_cast<int>(m_items.size()))
        return false;
    C3DRenderer* renderer = view->GetRenderer();
    C3DScene* scene = renderer ? renderer->GetScene() : nullptr;
    if (!scene)
        return false;
    std::unique_ptr<CDbLandscape_ex> catalogue = OpenCatalogue();
    if (!catalogue)
        return false;
    const ContentItem& item = m_items[static_cast<size_t>(index)];
    const ContentDrop drop = ContentDropObject(*catalogue, item.name, item.objectId, item.pictureIndex, m_names,
                                               scene->backHeight, scene->groundDepth);
    catalogue.reset();
    const Ogre::Vector3 ground = renderer->GroundPointAt(canvasPoint.x, canvasPoint.y);
    if (!scene->AddCatalogueObject(drop.picture, ground, drop.description, drop.width, drop.height, drop.objectId,
                                   drop.pictureIndex))
        return false;
    view->Canvas()->Refresh();
    if (CLumoraSolidorApp* app = SolidorApp())
        app->RefreshPanes(0, false);
    view->Canvas()->SetFocus();
    return true;
}

void CContentView::OnBeginDrag(wxListEvent& event)
{
    CLumoraSolidorView* active = ActiveSolidorView();
    // The toolkit's list may start a drag without naming its item or the
    // point it started from (in icon view it loses the row it was pressed
    // on): then the item under the pointer, which has only just left the
    // press, or else the item the press selected, is the one dragged.
    long index = event.GetIndex();
    const auto itemAt = [this](const wxPoint& point) {
        int flags = 0;
        const long hit = m_list->HitTest(point, flags);
        return (flags & wxLIST_HITTEST_ONITEM) ? hit : -1L;
    };
    if (index < 0 || index >= m_list->GetItemCount())
        index = itemAt(event.GetPoint());
    if (index < 0)
        index = itemAt(m_list->ScreenToClient(wxGetMousePosition()));
    if (index < 0)
        index = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The row's data, not the row number, names the item, as the control sorts its rows itself.
    // Without a row the value is -1 and no drag starts.
    const long data = index >= 0 ? static_cast<long>(m_list->GetItemData(index)) : -1;
    if (!active || data < 0 || data >= static_cast<long>(m_items.size()))
        return;
    m_dragItem = static_cast<int>(data);
    m_dragImage.reset();
    const int image = m_imageOf[static_cast<size_t>(data)];
    // An item without a picture is dragged as a 16 x 16 bitmap, so that the drag works all the
    // same.
    const wxBitmap bitmap = image >= 0 && m_images ? m_images->GetBitmap(image) : wxBitmap(16, 16);
    m_dragImage = std::make_unique<wxGenericDragImage>(bitmap);
    const int size = m_listMode == 1 ? kContentListThumbSize : ThumbSize();
    // In icon view the pointer holds the picture by its lower edge, a little right of the middle:
    // with size 100 the hotspot is (60, 100).
    const wxPoint hotspot = m_listMode == 1 ? wxPoint(16, 33) : wxPoint(size / 2 + 10, size);
    // The last argument makes the drag full-screen; otherwise the picture could not follow the
    // pointer out of the list to the 3D view.
    m_dragImage->BeginDrag(hotspot, m_list, true);
    m_dragImage->Show();
    m_dragImage->Move(m_list->ScreenToClient(wxGetMousePosition()));
    // The drag image holds the mouse until the drag ends.
    m_dragging = true;
    // Remembers which view was active at the start. OnLeftUp only compares this pointer and does
    // not follow it.
    m_dropTarget = active;
}

void CContentView::OnMotion(wxMouseEvent& event)
{
    if (m_dragging && m_dragImage)
        m_dragImage->Move(event.GetPosition());
    event.Skip();
}

void CContentView::EndDragging()
{
    m_dragging = false;
    if (m_dragImage) {
        m_dragImage->Hide();
        m_dragImage->EndDrag();
    }
    // EndDrag may already have released the mouse, and releasing it without holding it is an error
    // in wxWidgets, hence the test.
    if (m_list->HasCapture())
        m_list->ReleaseMouse();
}

// The capture is already gone here, so unlike EndDragging this does not release it. With
// m_dragging cleared, a later button release is treated as an ordinary click and drops nothing.
void CContentView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
    if (m_dragImage) {
        m_dragImage->Hide();
        m_dragImage->EndDrag();
    }
}

void CContentView::OnLeftUp(wxMouseEvent& event)
{
    if (!m_dragging) {
        event.Skip();
        return;
    }
    // Ended before the drop, so the drag picture is off the screen and the mouse is free when the
    // canvas is redrawn and takes the focus.
    EndDragging();
    // The position is relative to the list and may lie outside it. With the list at screen (900,
    // 100), a release at (-300, 50) is screen (600, 150); for a canvas at (200, 80) that becomes
    // canvas point (400, 70).
    const wxPoint screen = m_list->ClientToScreen(event.GetPosition());
    CLumoraSolidorView* view = ViewOfWindow(wxFindWindowAtPoint(screen));
    if (view && view == m_dropTarget)
        DropItem(m_dragItem, view, view->Canvas()->ScreenToClient(screen));
    m_dropTarget = nullptr;
}

} // namespace solidor
