// The set-up of a content view once it is in its pane: its list's look, the
// buttons of its mode along the top edge and its first fill; the enabling of
// its controls as documents come and go, and the painting that keeps the
// buttons above the list.
#include <algorithm>

#include <wx/button.h>
#include <wx/image.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/PictavoBitmaps.h"
#include "photo/effects/ImageSaving.h"
#include "photo/kit/CLumoraButton.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

// A button of a page: its member, caption, command, bitmap (0 for none) and tooltip.
struct PageButton {
    CLumoraButton* button;
    unsigned text;
    int command;
    int bitmap;
    unsigned tooltip; // 0: the caption
};

// The first rectangle a button is made with, before it is sized to its content.
const wxRect kFirstRect(0, 0, 47, 8);
// What sizing to content leaves off the width and height.
constexpr int kTrimWidth = 3;
constexpr int kTrimHeight = 6;
constexpr int kSilver = 192;
// How many subcategories of the user's category give its page a title button.
constexpr int kUserTitleMinimum = 2;
constexpr int kFirstFavoritesFolder = 1;

unsigned TitleText(int mode)
{
    switch (mode) {
    case CContentCore::kPlants: return kIdsTabPlants;
    case CContentCore::kGroundcover: return kIdsTabGroundcover;
    case CContentCore::kPaver: return kIdsTabPaver;
    case CContentCore::kMiscellaneous: return kIdsTabMiscellaneous;
    case CContentCore::kLighting: return kIdsTabLighting;
    case CContentCore::kOutdoorLiving: return kIdsTabOutdoorLiving;
    case CContentCore::kUser: return kIdsTabUser;
    default: return 0;
    }
}

} // namespace

CContentBar* CContentView::Bar() const
{
    return dynamic_cast<CContentBar*>(GetParent());
}

std::vector<CLumoraButton*> CContentView::ButtonsOfView()
{
    return {&m_btnTitle, &m_btnSearch, &m_btnOpen, &m_btnDelete, &m_btnPlace, &m_btnFolder, &m_btnOrganize};
}

void CContentView::OnInitialUpdate()
{
    DeleteAllItems();
    CContentBar* bar = Bar();
    const bool quickDesign = bar && bar->m_bQuickDesign;
    if (quickDesign) {
        const uint32_t c = kQuickDesignColor;
        SetListBackground(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }

    std::vector<PageButton> buttons;
    switch (m_nMode) {
    case kFavorites:
        buttons = {{&m_btnFolder, kIdsTabFavorites, kSelectFavoritesFolder, kBitmapFavoritesFolder,
                    kIdsTipFavoritesFolderCurrent},
                   {&m_btnOrganize, kIdsButtonOrganize, kOrganizeFavorites, kBitmapOrganizeFavorites,
                    kIdsTipOrganizeFavorites}};
        break;
    case kUser:
        if (CCatalogueReads(m_pCatalogue).GetSubcategoryCount(kUserCategory) >= kUserTitleMinimum)
            buttons = {{&m_btnTitle, TitleText(m_nMode), kTitleMenu, 0, 0}};
        break;
    case kSearch:
        buttons = {{&m_btnSearch, kIdsTabSearch, kSearchCommand, kBitmapSearch, kIdsTipSearchDatabase}};
        break;
    case kGreenhouse:
        buttons = {{&m_btnPlace, kIdsButtonPlace, kPlaceViewGreenhouse, kBitmapPlaceGreenhouse,
                    kIdsTipPlaceViewGreenhouse},
                   {&m_btnOpen, kIdsButtonOpen, kOpenGreenhouse, kBitmapOpenGreenhouse, kIdsTipOpenGreenhouse},
                   {&m_btnDelete, kIdsButtonDelete, kDeleteGreenhouse, kBitmapDeleteGreenhouse,
                    kIdsTipDeleteGreenhouse}};
        break;
    case kAssemblies:
        break;
    default:
        if (TitleText(m_nMode))
            buttons = {{&m_btnTitle, TitleText(m_nMode), kTitleMenu, 0, 0}};
        break;
    }

    const wxColour face = GetLumoraGlobalData().clrBtnFace;
    int x = 0;
    int band = 0;
    for (const PageButton& b : buttons) {
        const std::string text = LoadResourceString(b.text);
        if (!b.button->Create(text, kFirstRect, this, b.command))
            continue;
        if (b.bitmap) {
            wxImage picture = PictavoBitmap(b.bitmap);
            if (picture.IsOk()) {
                picture.Replace(kSilver, kSilver, kSilver, face.Red(), face.Green(), face.Blue());
                b.button->SetImage(wxBitmap(picture));
            }
            b.button->SetFaceColor(face);
        }
        b.button->SetTooltip(b.tooltip ? LoadResourceString(b.tooltip) : text);
        const wxSize fit = b.button->SizeToContent();
        b.button->MoveWindow(x, 0, fit.GetWidth() - kTrimWidth, fit.GetHeight() - kTrimHeight);
        x += fit.GetWidth() - kTrimWidth;
        band = std::max(band, fit.GetHeight() - kTrimHeight);
        b.button->Show(true);
    }
    // The first row of thumbnails starts below the buttons, not under them.
    SetTopBand(band);

    if (m_nMode == kFavorites)
        FillFavorites(true, kFirstFavoritesFolder);
    else if (m_nMode == kAssemblies)
        FillAssemblies(true);

    if (bar && bar->m_bChooser && quickDesign && m_btnTitle.Exists())
        m_btnTitle.Enable(false);
}

void CContentView::OnWindowPosChanged()
{
    RedrawItems();
    Update();
}

void CContentView::OnEraseBkgnd()
{
    if (CContentBar* bar = Bar())
        bar->Refresh(true);
    for (CLumoraButton* button : ButtonsOfView())
        if (button->Exists())
            button->GetWindow()->Refresh(true);
}

void CContentView::EnableControls()
{
    const bool view = CContentShell::Get().HasActiveView();
    Enable(view);
    for (CLumoraButton* button : ButtonsOfView())
        button->Enable(view);
    CContentBar* bar = Bar();
    if (bar && bar->m_bQuickDesign && bar->m_bChooser)
        m_btnTitle.Enable(false);
    Refresh(true);
    Update();
}

void CContentView::ShowSearch()
{
    OnSearch();
}

} // namespace pictavo
