/*
 * Builds a notebook with one catalogue page per kind and enables it only while the application
 * reports an active document. The constructor makes the tab pictures, then the pages, then selects
 * the favourites, and binds the page-change handler only after that, so building the notebook
 * starts no listing through it. Later, choosing the favourites or user tab makes that page list
 * its contents again, while the other pages keep what they show.
 */
#include "viewer3d/panels/CContentBar.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "viewer3d/panels/CContentView.h"
#include "viewer3d/panels/ContentRules.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/SolidorBitmaps.h"

namespace solidor {

namespace {

// The tabs' 16 x 16 pictures, drawn here: a coloured disc per page on the
// light grey that is their mask.
wxBitmap TabPicture(int kind)
{
    static const wxColour colours[kContentPageCount] = {{230, 190, 40}, {40, 150, 50}, {120, 180, 60}, {150, 120, 100},
                                                        {90, 120, 200}, {200, 110, 60}, {130, 90, 170}};
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xC0, 0xC0, 0xC0)));
    dc.Clear();
    dc.SetPen(wxPen(colours[kind].ChangeLightness(60)));
    dc.SetBrush(wxBrush(colours[kind]));
    dc.DrawEllipse(2, 2, 12, 12);
    // The bitmap has to leave the device context before its pixels can be read for the mask.
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, wxColour(0xC0, 0xC0, 0xC0)));
    return bitmap;
}

} // namespace

CContentBar::CContentBar(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 100), wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    SetName("Content Explorer");
    // "INA.BMP" stands beside the program.
    if (ContentPlaceholderPicture() == "INA.BMP")
        SetContentProgramFolder(ProgramFolder());
    m_tabs = new wxNotebook(this, wxID_ANY);
    m_tabImages = std::make_unique<wxImageList>(16, 16, true);
    for (int kind = 0; kind < kContentPageCount; ++kind)
        m_tabImages->Add(TabPicture(kind));
    m_tabs->SetImageList(m_tabImages.get());
    // The kind is at once the index in m_pages, the tab's position and its picture's number in the
    // image list, which is why OnPageChanged can compare the selection with a kind.
    for (int kind = 0; kind < kContentPageCount; ++kind) {
        m_pages[static_cast<size_t>(kind)] = new CContentView(m_tabs, kind);
        m_tabs->AddPage(m_pages[static_cast<size_t>(kind)], wxString::FromUTF8(ContentPageCaption(kind)), false, kind);
    }
    m_tabs->SetSelection(kContentFavorites);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    SetSizer(sizer);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CContentBar::OnPageChanged, this);
    for (CContentView* page : m_pages)
        page->OnInitialUpdate();
    UpdateDocumentState();
}

// The notebook only borrows the image list. As a child window it is destroyed by the base class,
// after m_tabImages is gone, so the list is taken from it first.
CContentBar::~CContentBar() { m_tabs->SetImageList(nullptr); }

CContentView* CContentBar::Page(int kind) const
{
    return kind >= 0 && kind < kContentPageCount ? m_pages[static_cast<size_t>(kind)] : nullptr;
}

bool CContentBar::HasDocument() const
{
    const CLumoraSolidorApp* app = SolidorApp();
    return app && app->HasActiveDocument();
}

void CContentBar::UpdateDocumentState()
{
    const bool document = HasDocument();
    m_tabs->Enable(document);
    m_tabs->Show();
    for (CContentView* page : m_pages)
        page->EnablePage(document);
}

void CContentBar::OnPageChanged(wxBookCtrlEvent& event)
{
    // Skipped before the early return, so the notebook's own handling runs even without a
    // document.
    event.Skip();
    if (!HasDocument())
        return;
    if (event.GetSelection() == kContentFavorites)
        m_pages[kContentFavorites]->ListFavorites(m_pages[kContentFavorites]->CurrentFolder(), true);
    else if (event.GetSelection() == kContentUser)
        m_pages[kContentUser]->ListUserObjects();
}

} // namespace solidor
