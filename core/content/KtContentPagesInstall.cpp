// The drawing core's content pages as the content bar makes them, and the
// planner's interim symbol pages: kind 1 follows the current library; kinds
// 2 to 5 each keep their own library (Search, Favorites, User, Assemblies)
// and take no library switch.
#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/content/KtSymbolPage.h"
#include "core/controls/KtFillPages.h"
#include "core/controls/KtHatchPage.h"
#include "core/landscape/LvApp.h"
#include "core/document/KtDwg.h"
#include "core/symbols/LvLibrarian.h"

#include <memory>
#include <stdexcept>

namespace {
constexpr int kPictureSymbols = 59;

// The library is placed before the window is made and once more at the first update, in case no
// librarian could be reached earlier. The group box then shows that one library and cannot change
// it.
class KtOwnLibraryPage : public KtSymbolExPage {
public:
    KtOwnLibraryPage(int kind, int library) : KtSymbolExPage(kind), m_ownLibrary(library) {}

    bool UpdateContentPage(unsigned flags, const char* data) override
    {
        // The second try happens once. m_placed is set whether or not a library was found, so
        // later updates do not look again.
        if (!m_placed) {
            PlaceOwnLibrary();
            m_placed = true;
        }
        // A library switch is the symbols page's; here it only refreshes.
        if (flags & kPageUpdateLibrary)
            flags = (flags & ~kPageUpdateLibrary) | kPageUpdateList;
        return KtSymbolExPage::UpdateContentPage(flags, data);
    }
    bool UpdateGroup() override
    {
        // Without a group window there is nothing to fill, and false says so.
        if (!m_group.HasWindow())
            return false;
        m_group.ResetContent();
        // The list holds one entry at most, selected as soon as it is added. With no library file
        // it stays empty.
        if (!m_file.Text().empty())
            m_group.SetCurSel(m_group.AddString(LvLibrarian::LibraryName(m_ownLibrary)));
        return true;
    }
    bool OnGroupChange() override { return false; }
    int Create(wxWindow* parent) override
    {
        // Runs before the base Create, so that the page already knows its file while its window is
        // built.
        PlaceOwnLibrary();
        return KtSymbolExPage::Create(parent);
    }

private:
    void PlaceOwnLibrary()
    {
        // The app, the planner and the librarian may each be absent. The page then keeps the file
        // and library it had.
        KtApp* app = KtGetApp();
        LvApp* lv = app ? app->GetLvApp() : nullptr;
        LvLibrarian* librarian = lv ? lv->Librarian() : nullptr;
        if (!librarian)
            return;
        try {
            // The file lookup comes first: if it throws, neither SetFile nor SetLibrary has run,
            // and the two cannot disagree. The exception is swallowed, so a library that cannot be
            // found is no error here.
            SetFile(librarian->File(m_ownLibrary).Text());
            SetLibrary(m_ownLibrary);
        } catch (const std::invalid_argument&) {
        }
    }

    int m_ownLibrary;
    bool m_placed = false;
};

// Kind 1, the planner's symbols page: it follows the current library and
// offers every library of the librarian's menu.
class KtLibrariesPage : public KtSymbolExPage {
public:
    KtLibrariesPage() : KtSymbolExPage(1) {}
    int Create(wxWindow* parent) override
    {
        const int made = KtSymbolExPage::Create(parent);
        KtApp* app = KtGetApp();
        LvApp* lv = app ? app->GetLvApp() : nullptr;
        // The menu is set only on a page that was really created, and only when there is a
        // librarian to build it.
        if (made && lv && lv->Librarian()) {
            m_menu = lv->Librarian()->StencilMenu();
            SetPageMenu(m_menu.get());
        }
        return made;
    }

private:
    // Owns the menu. The page receives just the raw pointer, so this must stay alive while the
    // page uses it.
    std::unique_ptr<KtStencilMenu> m_menu;
};

// Makes the page for an id, or returns null for one it does not know. Ids 1 to 5 and the extended
// hatch page come from the app and are null without one; the symbols, solid and hatch pages do not
// need it. picture may be null.
KtContentPage* MakeCorePage(int pageId, int* picture)
{
    if (pageId == kContentPageSymbols) {
        if (picture)
            *picture = kPictureSymbols;
        return new KtSymbolPage;
    }
    KtApp* app = KtGetApp();
    if (pageId >= 1 && pageId <= 5 && app)
        return app->GetSymbolExPage(pageId, picture);
    if (pageId == kContentPageSolid || pageId == kContentPageHatch)
        return KtMakeFillPage(pageId, picture);
    if (pageId == kContentPageHatchEx && app)
        return app->GetHatchExPage(pageId, picture);
    return nullptr;
}

// The other half of the switch: each kind from 2 to 5 is tied to a fixed library number, and any
// other kind gives null.
KtSymbolExPage* MakeInterimPage(int kind)
{
    switch (kind) {
    case 1: return new KtLibrariesPage;
    case 2: return new KtOwnLibraryPage(2, LvLibrarian::kNumberSearch);
    case 3: return new KtOwnLibraryPage(3, LvLibrarian::kNumberFavorites);
    case 4: return new KtOwnLibraryPage(4, LvLibrarian::kNumberUser);
    case 5: return new KtOwnLibraryPage(5, LvLibrarian::kNumberAssemblies);
    default: return nullptr;
    }
}

// Null for a null page as well as for one of another type, so the callbacks below need just one
// check.
KtSymbolPage* SymbolPageOf(KtContentPage* page)
{
    return dynamic_cast<KtSymbolPage*>(page);
}
} // namespace

void KtContentPagesInstall()
{
    // Pages are made later, through these hooks. The callbacks capture nothing and look up the
    // page or the bar at each call, so no pointer goes stale here.
    KtSetContentPageMaker(&MakeCorePage);
    KtContentSymbolCalls calls;
    // For a page without symbols the callbacks answer with an empty file, library -1 or no menu,
    // and setPageMenu does nothing.
    calls.libraryFile = [](KtContentPage* page) {
        KtSymbolPage* symbols = SymbolPageOf(page);
        return symbols ? symbols->File().Text() : std::string();
    };
    calls.library = [](KtContentPage* page) {
        KtSymbolPage* symbols = SymbolPageOf(page);
        return symbols ? symbols->Library() : -1;
    };
    calls.hasPageMenu = [](KtContentPage* page) {
        KtSymbolPage* symbols = SymbolPageOf(page);
        return symbols && symbols->LibMenu().HasWindow();
    };
    calls.setPageMenu = [](KtContentPage* page, const KtStencilMenu* menu) {
        if (KtSymbolPage* symbols = SymbolPageOf(page))
            symbols->SetPageMenu(menu);
    };
    KtSetContentSymbolCalls(calls);
    LvSetSymbolExPageMaker(&MakeInterimPage);
    LvSetHatchExPageMaker(&KtMakeHatchExPage);
    LvSetSymbolPageLibrary([] {
        // The planner's symbols page is its kind 1; the drawing core's is 0.
        KtBar_Content* bar = KtGetContentBar();
        // The planner's page is asked first and wins if both exist. -1 means that there is no bar
        // or neither page.
        for (int id : {1, kContentPageSymbols})
            if (KtSymbolPage* symbols = SymbolPageOf(bar ? bar->GetPage(id) : nullptr))
                return symbols->Library();
        return -1;
    });
}
