/*
 * Drives the content bar without painting anything: it fills the tab strip and the page array,
 * switches between pages, works out sizes and passes broadcasts on. Create makes the strip first
 * and then appends the pages; a tab and its page share one index from then on. Sizes arrive
 * through OnSize, which updates the narrow flag and the strip before it sizes the pages, and
 * CalcDynamicLayout feeds the same path while docked at a side. Updates go either to the page at
 * m_currentPage or to the pages whose id or kind fits; the bar owns them all.
 */
#include "core/bars/KtBar_Content.h"

#include <algorithm>
#include <climits>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/bars/KtBar_ContentWx.h"
#include "core/bars/KtContentBarShow.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtContentPage.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// Two flag bits; either one is enough for IsLandscapeProgram.
constexpr uint32_t kLandscapeKinds = 0x2000400;
constexpr int kBorder = 2;
// The high word of a drop-down's command when its selection changed; the client window in
// KtBar_ContentWx.cpp packs the same 1.
constexpr int kCbnSelChange = 1;
constexpr int kCmdContentBarOptions = 353;
// The drop-downs of the pages and the commands the base bar answers.
constexpr int kGroupCombos[] = { 3770, 3774, 3782, 3786, 3790 };
// These ids lie inside the page controls' range 3770 to 3796, so OnCommand has to pick them out
// before it swallows the rest.
constexpr int kBaseFirst = 3778;
constexpr int kBaseLast = 3780;
// "MRUHeight" beyond this is not a height a screen has.
constexpr int kMaxMruHeight = 32767;

bool IsLandscapeProgram()
{
    const KtApp* app = KtGetApp();
    return app && (app->AppFlags2() & kLandscapeKinds) != 0;
}

// Takes digits with spaces around them and nothing else: " 300 " gives 300, while "", "0", "-5"
// and "30 0" fail. On failure value keeps what it had.
bool ParseHeight(const std::string& text, int& value)
{
    long long v = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v never grows past 327679 however long the text is; 32768
        // fails at its fifth digit.
        if (v > kMaxMruHeight)
            return false;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size() || v <= 0)
        return false;
    value = static_cast<int>(v);
    return true;
}
} // namespace

KtBar_Content::KtBar_Content(const char* section, int barIndex) : KtBar(section, barIndex, nullptr)
{
    // The wider minimum and starting width belong to the landscape programs. m_lastCx is only a
    // starting value until the first OnSize replaces it.
    const bool landscape = IsLandscapeProgram();
    m_minWidth = landscape ? 200 : 110;
    m_lastCx = landscape ? 240 : 150;
    EnableSizers(true, false);
    if (KtGetApp())
        SetName(kIdsContentLibrarian);
    SetDockBarId(kBarDockRight);
    SetMruWidth(150);
    // Only the symbol editor works from the bar from its first start; the
    // others show it when a library command asks for it or the user turns it
    // on, and a later start follows the stored "Display".
    SetVisibleFlag(KtAppLandscape::InGlyphor());
}

KtBar_Content::~KtBar_Content()
{
    // Releases the pages in index order while the tab strip and the base bar still exist; left to
    // the array's own destruction they would go from last to first.
    for (auto& page : m_pages)
        page.reset();
}

// Answers 0 only when the base bar cannot be created. Without a parent the base is skipped, and
// the strip and pages are still set up with a null parent.
int KtBar_Content::Create(wxWindow* parent, uint32_t style, uint32_t /*dockStyle*/)
{
    if (parent && !KtBar::Create(parent, style, kCbrsAlignLeft | kCbrsAlignRight))
        return 0;
    // The client window belongs to the bar's window, so it can be asked for only after
    // KtBar::Create.
    m_pageParent = parent ? KtBar_ContentClientWindow(*this) : nullptr;
    m_tabs.Create(m_pageParent, this);
    KtApp* app = KtGetApp();
    for (int i = 0; i < kContentMaxPages; ++i) {
        // INT_MIN marks a position without a page. With no application the first three positions
        // get the ids 0, 6 and 7 and the other seven stay empty.
        const int id = app ? app->GetPageID(i) : (i == 0 ? 0 : i == 1 ? 6 : i == 2 ? 7 : INT_MIN);
        if (id != INT_MIN)
            AddPage(m_pageParent, id);
    }
    // The strip shows with the bar, after the first page is chosen.
    ActivatePage(KtIni::GetIndex(kContentBarDefaultPage));
    m_tabs.ShowWindow(kPageSwShow);
    return 1;
}

// False means the bar is full. An id out of range, or one the maker builds nothing for, is passed
// over with true and gets no tab, so later pages move up and tab positions can differ from the
// application's list.
bool KtBar_Content::AddPage(wxWindow* parent, int pageId)
{
    if (m_pageCount >= kContentMaxPages)
        return false;
    if (pageId < 0 || pageId > kContentPageHatchEx)
        return true;
    KtContentPageMaker maker = KtGetContentPageMaker();
    int picture = 0;
    std::unique_ptr<KtContentPage> page(maker ? maker(pageId, &picture) : nullptr);
    if (!page)
        return true;
    // Tells the strip where the tab's picture comes from: false for the symbol, solid and hatch
    // pages, and for every page in a landscape program.
    const bool fromExe = pageId != kContentPageSymbols && pageId != kContentPageSolid && pageId != kContentPageHatch
        && !IsLandscapeProgram();
    AppendPage(std::move(page), parent, picture, fromExe);
    return true;
}

// Takes the page over; when the answer is false the page is destroyed on return.
bool KtBar_Content::AppendPage(std::unique_ptr<KtContentPage> page, wxWindow* parent, int picture, bool fromExecutable)
{
    if (!page || m_pageCount >= kContentMaxPages)
        return false;
    // Tab and page are added in the same call, which keeps tab i and m_pages[i] together. The bar
    // is handed to the page before Create, so the page knows it while making its controls.
    m_tabs.AddTab(picture, fromExecutable);
    page->SetParentWindow(this);
    // A page whose windows fail stays; its controls simply do not show.
    page->Create(parent);
    m_pages[m_pageCount++] = std::move(page);
    return true;
}

int KtBar_Content::CurrentPageID() const
{
    const KtContentPage* page = PageAt(m_currentPage);
    return page ? page->PageID() : 0;
}

// Accepts any index and answers null outside 0 to m_pageCount - 1; the methods that read
// m_currentPage rely on this while the bar is empty.
KtContentPage* KtBar_Content::PageAt(int index) const
{
    return index >= 0 && index < m_pageCount ? m_pages[index].get() : nullptr;
}

void KtBar_Content::ActivatePage(int index)
{
    if (!PageAt(index))
        return;
    // The shortcut needs a visible strip. During Create the strip is still hidden, so page 0 gets
    // its full activation although m_currentPage already is 0.
    if (m_tabs.IsWindowVisible() && index == m_currentPage && m_tabs.CurrentTab() == index)
        return;
    m_tabs.SetCurrentTab(index);
    // The index changes before the overridable SizeBottomControls and UpdateControls run, so an
    // override finds the new page as the current one.
    SetCurrentPage(index);
    SizeBottomControls();
    // The other pages are hidden before the new one shows, so the controls of two pages are not in
    // view together.
    for (int i = 0; i < m_pageCount; ++i)
        if (i != index)
            m_pages[i]->ShowPage(false);
    m_pages[index]->ShowPage(true);
    UpdateControls(1, 0);
}

// Flag 0x4 limits the update to the current page. With several symbol pages the answer is that of
// the last one updated, and false when none was.
bool KtBar_Content::UpdateSymbolPages(unsigned flags, const char* data)
{
    bool answer = false;
    for (int i = 0; i < m_pageCount; ++i) {
        KtContentPage* page = m_pages[i].get();
        if (!page->IsSymbolPage())
            continue;
        if ((flags & 0x4) && i != m_currentPage)
            continue;
        answer = page->UpdateContentPage(flags, data);
    }
    return answer;
}

bool KtBar_Content::UpdateHatchPages(unsigned flags)
{
    bool answer = false;
    for (int i = 0; i < m_pageCount; ++i) {
        KtContentPage* page = m_pages[i].get();
        // Both hatch pages take part; as with the symbol pages, the last one updated gives the
        // answer.
        if (page->PageID() != kContentPageHatch && page->PageID() != kContentPageHatchEx)
            continue;
        if ((flags & 0x4) && i != m_currentPage)
            continue;
        answer = page->UpdateContentPage(flags, nullptr);
    }
    return answer;
}

bool KtBar_Content::UpdateSolidPage(unsigned flags)
{
    bool answer = false;
    for (int i = 0; i < m_pageCount; ++i) {
        KtContentPage* page = m_pages[i].get();
        if (page->PageID() != kContentPageSolid)
            continue;
        if ((flags & 0x4) && i != m_currentPage)
            continue;
        // The solid page gets flag 0x2 in any case: a call with 0x4 reaches it as 0x6.
        answer = page->UpdateContentPage(flags | 0x2, nullptr);
    }
    return answer;
}

KtContentPage* KtBar_Content::GetPage(int pageId) const
{
    if (pageId == -1)
        return PageAt(m_currentPage);
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[i]->PageID() == pageId)
            return m_pages[i].get();
    return nullptr;
}

void KtBar_Content::OnPageContextCommand(int command)
{
    for (int i = 0; i < m_pageCount; ++i)
        m_pages[i]->OnPageContextCommand(command);
}

void KtBar_Content::SetPageMenu(const KtStencilMenu* menu, int /*unused*/)
{
    const KtContentSymbolCalls& calls = KtGetContentSymbolCalls();
    if (!calls.hasPageMenu || !calls.setPageMenu)
        return;
    auto menuPage = [&](KtContentPage* page) {
        // Only the ids 0 to 5 are asked for a menu, and hasPageMenu has the last word.
        return page && page->PageID() >= 0 && page->PageID() <= 5 && calls.hasPageMenu(page);
    };
    KtContentPage* current = PageAt(m_currentPage);
    // A current page with a menu takes the new one alone; otherwise every page that has a menu
    // gets it.
    if (menuPage(current)) {
        calls.setPageMenu(current, menu);
        return;
    }
    for (int i = 0; i < m_pageCount; ++i)
        if (menuPage(m_pages[i].get()))
            calls.setPageMenu(m_pages[i].get(), menu);
}

std::string KtBar_Content::SymbolLibraryFile() const
{
    KtContentPage* page = PageAt(m_currentPage);
    const KtContentSymbolCalls& calls = KtGetContentSymbolCalls();
    return page && page->IsSymbolPage() && calls.libraryFile ? calls.libraryFile(page) : std::string();
}

int KtBar_Content::SymbolLibrary() const
{
    KtContentPage* page = PageAt(m_currentPage);
    const KtContentSymbolCalls& calls = KtGetContentSymbolCalls();
    return page && page->IsSymbolPage() && calls.library ? calls.library(page) : -1;
}

// ---- Sizing ----------------------------------------------------------------------------

int KtBar_Content::DockHeight() const
{
    // A height set through SetDockHeight wins; without one the toolkit is asked each time.
    return m_dockHeight > 0 ? m_dockHeight : KtBar_ContentDockHeight();
}

// Answers the bar's size for a layout mode and, with kLmCommit, remembers it. Docked at a side,
// the height comes from the docks and length counts only with kLmOwnLength; otherwise length is a
// height with kLmLengthY and a width without it.
KtBarSize KtBar_Content::CalcDynamicLayout(int length, uint32_t mode)
{
    int width = static_cast<int>(GetMruWidth());
    int height = m_mruHeight;
    if (mode & kLmVertDock) {
        height = std::max(m_minHeight, DockHeight());
        width = (mode & kLmOwnLength) ? length : static_cast<int>(GetMruWidth());
        width = std::max(width, m_minWidth);
        // Lays the pages out at once, on a commit or on the plain query with length -1 that the
        // window sends when the frame is resized. The client is 8 narrower and 7 lower than the
        // bar: 150 by 600 gives 142 by 593.
        if ((mode & kLmCommit) || (mode == kLmVertDock && length == -1))
            OnSize(width - kBorder - kBorder - 4, height - kBorder - kBorder - 3);
        if (mode & kLmCommit)
            SetMruWidth(static_cast<uint32_t>(width));
        return { width, height };
    }
    if (mode & kLmLengthY) {
        height = (mode & kLmMruWidth) && !(mode & kLmOwnLength) ? m_mruHeight : length;
        // A floating bar keeps the new height even without kLmCommit.
        if (IsFloatingNow())
            m_mruHeight = std::max(height, m_minHeight);
    } else {
        width = (mode & (kLmMruWidth | kLmHorzDock | kLmVertDock)) && !(mode & kLmOwnLength)
            ? static_cast<int>(GetMruWidth())
            : length;
    }
    height = std::max(height, m_minHeight);
    width = std::max(width, m_minWidth);
    if (mode & kLmCommit) {
        SetMruWidth(static_cast<uint32_t>(width));
        m_mruHeight = height;
    }
    return { width, height };
}

int KtBar_Content::CaptionHeight() const
{
    return IsFloatingNow() ? 0 : CalcTitlebarHeight();
}

int KtBar_Content::CalcTitlebarHeight() const
{
    return m_captionHeight;
}

int KtBar_Content::PageHeight(int cy) const
{
    // The frame's dock height is known only where the toolkit reports it.
    if (!IsDocked() || DockHeight() <= 0)
        return cy;
    // With a dock height of 600, a dock rectangle at y 0 and a caption of 13 the pages get 600 - 0
    // - 2 - 2 - 13 = 583.
    return DockHeight() - DockContext().lastDockRect.y - kBorder - kBorder - CaptionHeight();
}

bool KtBar_Content::TakeSettleRelayout(int cy)
{
    // With an unknown dock height PageHeight returns cy itself, so the test fails and the one
    // chance is kept for later.
    if (m_settleDone || !IsDocked() || cy >= PageHeight(cy))
        return false;
    m_settleDone = true;
    return true;
}

void KtBar_Content::OnSize(int cx, int cy)
{
    // Sizes that come before the strip has its window, or with an empty client, change nothing.
    if (cx <= 0 || cy <= 0 || !m_tabs.HasWindow())
        return;
    m_lastCx = cx;
    m_lastCy = cy;
    // The narrow flag is set first, so pages that ask WidthFlag while being sized get the value
    // for cx.
    ComputeWidth(cx);
    SizeBottomControls();
    m_tabs.ResizeTabs(cx);
    const int height = PageHeight(cy);
    // Hidden pages are sized as well, because ActivatePage shows a page without sizing it.
    for (int i = 0; i < m_pageCount; ++i)
        m_pages[i]->SizeControls(cx, height);
}

CRect KtBar_Content::CaptionRect(int w, int h, bool flatMenus, bool dockedRight, int gripper) const
{
    (void)h;
    const int t = CalcTitlebarHeight();
    if (!flatMenus)
        return CRect(1, 1, w - 2, gripper + t + 1);
    // The flat caption leaves a gap on one side: for w = 150 it runs from 7 to 148 docked right
    // and from 1 to 142 otherwise.
    return dockedRight ? CRect(7, 0, w - 2, gripper + t) : CRect(1, 0, w - 8, gripper + t);
}

// ---- Commands, settings, broadcasts ----------------------------------------------------

bool KtBar_Content::OnCommand(uint32_t wParam, intptr_t lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int code = static_cast<int>(wParam >> 16);
    // Commands in the pages' range count as handled even when nothing reacts to them; only a
    // changed selection in a group drop-down reaches the current page.
    if (id >= kContentCtlFirst && id <= kContentCtlLast) {
        if (id >= kBaseFirst && id <= kBaseLast)
            return KtBar::OnCommand(wParam, lParam);
        if (code == kCbnSelChange && std::find(std::begin(kGroupCombos), std::end(kGroupCombos), id) != std::end(kGroupCombos))
            if (KtContentPage* page = GetPage(-1))
                page->OnGroupChange();
        return true;
    }
    return KtBar::OnCommand(wParam, lParam);
}

bool KtBar_Content::ReadPosition()
{
    std::string text;
    int height = 0;
    // A missing or malformed value leaves the height as it was, and the base position is read
    // either way.
    if (ReadValue("MRUHeight", nullptr, text) && ParseHeight(text, height))
        m_mruHeight = height;
    return KtBar::ReadPosition();
}

void KtBar_Content::WritePosition(bool final)
{
    KtBar::WritePosition(final);
    WriteValue("MRUHeight", std::to_string(m_mruHeight));
}

bool KtBar_Content::AppendContextMenu(unsigned flags)
{
    (void)kCmdContentBarOptions;
    return KtBar::AppendContextMenu(flags);
}

bool KtBar_Content::UpdateState(unsigned flags)
{
    // Only the current page is asked, unlike UpdateDrawing, which reaches all of them.
    if (KtContentPage* page = GetPage(-1))
        page->UpdateState(flags);
    return true;
}

void KtBar_Content::UpdateDrawing(KtDwg* drawing)
{
    for (int i = 0; i < m_pageCount; ++i)
        m_pages[i]->UpdateDrawing(drawing);
}

KtBar_Content* KtGetContentBar()
{
    KtBars* bars = KtGetBars();
    // The cast also gives null when the bar registered as content bar is of another class.
    return bars ? dynamic_cast<KtBar_Content*>(bars->GetContentBar()) : nullptr;
}

bool KtContentBarShowPage(int index)
{
    KtBar_Content* bar = KtGetContentBar();
    if (!bar)
        return false;
    // The bar is shown before the page is chosen. An index without a page still answers true,
    // since ActivatePage ignores it.
    if (!bar->IsVisible())
        bar->ShowHide(true, kBarShowWrite);
    bar->ActivatePage(index);
    return true;
}
