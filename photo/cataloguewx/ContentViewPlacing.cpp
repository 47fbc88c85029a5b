// The content view's placing of catalogue objects on the editing view (its
// double click, the quick-design click and the drop of a drag) and its
// information tip (a click).
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/utils.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/catalogue/ContentPlacing.h"
#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/CustomToolTipPlus.h"
#include "photo/commands/CInsertServices.h"
#include "photo/commands/InsertObjects.h"
#include "photo/effects/ImageSaving.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "resources/pictavo/PictavoStringIds.h"
#include "util/sql/CRegistry.h"

namespace pictavo {

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), ec) && !ec;
}

// The width the tip's text is laid out in.
constexpr int kTipWidth = 450;
// How far the pointer may move between the press and the release of a click.
constexpr int kClickSlop = 3;
// The picture size the catalogue's file names are asked for.
constexpr int kPictureEdge = 75;

} // namespace

void CContentView::BindPlacing()
{
    // The list selects on the press first; the click and the double click
    // act on what it selected.
    // A click is a press and a release in one place (a drag starts further).
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        DestroyInfoTip();
        m_ptClickPress = event.GetPosition();
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        const wxPoint d = event.GetPosition() - m_ptClickPress;
        // The release that ends a double click is no click of its own.
        const bool afterDouble = m_bDoubleClicked;
        m_bDoubleClicked = false;
        if (afterDouble || std::abs(d.x) > kClickSlop || std::abs(d.y) > kClickSlop)
            return;
        // The list keeps its selection when a press misses every entry, so a
        // click beside the entries is told apart here: it only closes the
        // tip (the press did) and gives the list the keys, as a click on
        // empty space does, instead of opening the selected entry's tip again.
        if (HitTest(event.GetPosition()) < 0) {
            if (wxWindow::FindFocus() != this)
                SetFocus();
            return;
        }
        CallAfter([this] { OnClick(); });
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        event.Skip();
        m_bDoubleClicked = true;
        CallAfter([this] { OnDblClk(); });
    });
    // The tip belongs to the pointer over the list: leaving the list (for a
    // button, another window or the tip itself) closes it, so that it never
    // stands over what the next click is for.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        DestroyInfoTip();
        event.Skip();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        DestroyInfoTip();
        event.Skip();
    });
}

void CContentView::DestroyInfoTip()
{
    delete m_pInfoTip;
    m_pInfoTip = nullptr;
}

void CContentView::OnDblClk()
{
    DestroyInfoTip();
    CContentBar* bar = Bar();
    if (bar && bar->m_bChooser && !bar->m_bQuickDesign) {
        bar->OnOK();
        return;
    }
    if (!CContentShell::Get().GetActiveView())
        return;
    if (GetSelected(nullptr, nullptr) >= 0)
        PlaceSelectedObject(true, 0);
    if (bar && bar->m_bChooser && bar->m_bQuickDesign)
        bar->EndQuickDesignChoice();
}

void CContentView::OnClick()
{
    DestroyInfoTip();
    CContentBar* bar = Bar();
    if (bar && bar->m_bQuickDesign) {
        const std::string& name = bar->m_strToolName;
        const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
        if ((m_nMode == kGroundcover && (has("Grass") || has("Mulch"))) ||
            (m_nMode == kPaver && (has("Wall Patterns") || has("Paver Patterns") || has("Edging Patterns")))) {
            OnDblClk();
            return;
        }
    }
    if ((!bar || !bar->m_bQuickDesign) && !(bar && bar->m_bNoInfoTips))
        ShowInfoTip();
    if (wxWindow::FindFocus() != this)
        SetFocus();
}

void CContentView::PlaceSelectedObject(bool atDefault, int method)
{
    CContentShell& shell = CContentShell::Get();
    ::CDocView* view = shell.GetActiveView();
    if (!view)
        return;
    CContentBar* bar = Bar();
    if (bar && bar->m_bQuickDesign && method == 0) {
        bool matched = false;
        const int chosen = QuickDesignMethod(
            m_nMode, bar->m_strToolName, [&](const std::string& name) { return shell.ReadPreferenceNumber(name); },
            matched);
        if (matched) {
            method = chosen;
            atDefault = false;
        }
    }
    CContentItemData data;
    const int selected = GetSelected(nullptr, &data);
    if (selected < 0)
        return;
    CCatalogueReads reads(m_pCatalogue);
    const std::string placeholder = PlaceholderPath();

    // The picture file of an object, by id or else by name, and its id
    // looked up by name when it has none.
    const auto pictureOf = [&](int& objectId, const std::string& name, int pictureIndex) {
        std::string file;
        if (!m_pCatalogue)
            return file;
        file = objectId >= 1
                   ? m_pCatalogue->ImageFilenameByIndex(objectId, pictureIndex, true, false, nullptr, kPictureEdge,
                                                        kPictureEdge)
                   : m_pCatalogue->ImageFilenameByIndex(name, pictureIndex, true, false, nullptr, kPictureEdge,
                                                        kPictureEdge);
        if (objectId < 1)
            objectId = m_pCatalogue->convertPlantName(name, nullptr, true);
        return file;
    };
    const auto recordLast = [&](int objectId, int pictureIndex, int category, const std::string& name,
                                const std::string& file) {
        view->m_lastDraw.objectId = objectId;
        view->m_lastDraw.pictureIndex = pictureIndex;
        view->m_lastDraw.toolCode = 0;
        view->m_lastDraw.objectKind = category;
        view->m_lastDraw.name = name;
        view->m_lastDraw.file = file;
        view->m_lastDraw.flag1 = view->m_lastDraw.flag2 = view->m_lastDraw.flag3 = 0;
    };
    const tagRECT noSize{0, 0, 0, 0};

    if (data.IsAssembly()) {
        CAssemblyArray members;
        {
            CHvDatabase_ex greenhouses(
                (std::filesystem::path(CRegistry().GetDatabasePath()) / CRegistry::kGreenhouseFile).string());
            LoadAssemblyItems(data.m_nID, members, &greenhouses);
        }
        if (members.GetSize() == 0)
            return;
        tagPOINT base{0, 0};
        if (!atDefault) {
            const wxPoint screen = wxGetMousePosition();
            base = tagPOINT{screen.x, screen.y};
            base = CInsertServices::Get().ScreenToClient(*view, base);
            view->ClientToDoc(base);
        }
        std::vector<tagPOINT> offsets;
        for (int i = 0; i < members.GetSize(); ++i)
            offsets.push_back(members[i].Position);
        const tagSIZE client = view->GetWindow() ? view->GetWindow()->GetTrueClientSize() : tagSIZE{0, 0};
        const std::vector<tagPOINT> positions = AssemblyMemberPositions(offsets, base, client);
        std::vector<CLumoraComponent*> added;
        for (int i = 0; i < members.GetSize(); ++i) {
            const CAssemblyObject& member = members[i];
            int objectId = member.ObjectID;
            CObjectData record;
            reads.GetObjectData(objectId, record, 1);
            int pictureIndex = reads.GetPictureIndex(objectId, member.PictureID);
            if (pictureIndex < 1 || pictureIndex > 6)
                pictureIndex = 1;
            const std::string name = record.CommonName;
            std::string file = pictureOf(objectId, name, pictureIndex);
            if (!FileExists(file))
                file = placeholder;
            tagPOINT at = positions[static_cast<size_t>(i)];
            CLumoraComponent* component =
                record.CategoryID == kLightingCategory
                    ? static_cast<CLumoraComponent*>(
                          view->AddLightObject(file, &at, kInsertAssemblyMember, name, objectId, "", 0))
                    : view->AddImageObject(file, &at, kInsertAssemblyMember, name, objectId, "", pictureIndex, noSize,
                                           atDefault ? 1 : 0);
            if (component)
                added.insert(added.begin(), component);
            recordLast(objectId, pictureIndex, record.CategoryID, name, file);
        }
        for (CLumoraComponent* c : added)
            view->Select(c, true);
        return;
    }

    int objectId = data.IsNone() ? 0 : data.m_nID;
    const int pictureIndex = data.PictureIndex();
    const std::string name = GetItemName(-1);
    std::string file = pictureOf(objectId, name, pictureIndex);
    tagPOINT cursor{0, 0};
    const tagPOINT* position = nullptr;
    if (atDefault) {
        method = 0;
    } else {
        const wxPoint screen = wxGetMousePosition();
        cursor = tagPOINT{screen.x, screen.y};
        position = &cursor;
    }
    CObjectData record;
    if (objectId != 0)
        reads.GetObjectData(objectId, record, 1);
    if (!FileExists(file))
        file = placeholder;
    if (record.CategoryID == kLightingCategory)
        view->AddLightObject(file, position, method, name, objectId, "", 0);
    else
        view->AddImageObject(file, position, method, name, objectId, "", pictureIndex, noSize, 0);
    recordLast(objectId, pictureIndex, record.CategoryID, name, file);
    if (m_nMode == kGreenhouse) {
        // That page lists the planner project's objects still to be placed.
        DeleteItem(selected);
        RedrawItems();
    }
}

void CContentView::ShowInfoTip()
{
    CContentItemData data;
    if (GetSelected(nullptr, &data) < 0 || m_nMode == kAssemblies)
        return;
    if (data.IsNone() || data.m_nID == 0)
        return;
    try {
        DestroyInfoTip();
        m_pInfoTip = new CustomToolTipPlus(this);
        m_pInfoTip->SetLayoutWidth(kTipWidth);
        m_pInfoTip->SetDisplayTime(0);
        m_pInfoTip->SetCentred(false);
        const int pictureIndex = data.PictureIndex();
        const std::string file =
            m_pCatalogue ? m_pCatalogue->ImageFilenameByIndex(data.m_nID, pictureIndex, true, false, nullptr,
                                                              kPictureEdge, kPictureEdge)
                         : std::string();
        CCatalogueReads reads(m_pCatalogue);
        const std::string text =
            InfoTipText(ReadInfoTipFields(reads, data.m_nID, pictureIndex), LoadResourceString(kIdsCommon));
        m_pInfoTip->AddTip(this, TipDataPlus{text, file});
        m_pInfoTip->ShowAtCursor();
    } catch (...) {
        DestroyInfoTip();
    }
}

} // namespace pictavo
