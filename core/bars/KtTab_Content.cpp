/*
 * Keeps the tabs of the strip in parallel arrays and works out from the strip's width and the
 * first visible tab which of them fit. ResizeTabs decides whether the spin button is needed, and
 * VisibleTabs reserves room for it, which in turn limits what TabHitTest can find. A press is
 * turned into a tab index and handed to the bar's ActivatePage; OnPress does not change the
 * current tab itself.
 */
#include "core/bars/KtTab_Content.h"

#include <wx/window.h>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBar_ContentWx.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
constexpr int kTabStripLeft = 2;
constexpr int kTabStripTop = 5;
constexpr int kTabStripHeight = 24;
constexpr int kSpinWidth = 24;
constexpr uint32_t kAppFlagSolidFirst = 0x200;
} // namespace

KtCtl_BitmapTab::~KtCtl_BitmapTab() = default;

bool KtCtl_BitmapTab::AddTab(int picture, bool fromExecutable)
{
    if (m_count >= kTabMaxTabs)
        return false;
    m_pictures[m_count] = static_cast<uint16_t>(picture);
    m_fromExe[m_count] = fromExecutable;
    // Worked out before the count goes up: the first tab needs 32 pixels and the third 25 * 2 + 32
    // = 82.
    m_neededWidth = kTabWidth * m_count + 32;
    ++m_count;
    return true;
}

bool KtCtl_BitmapTab::SetCurrentTab(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    // Choosing the current tab again succeeds without a repaint or a write to the settings.
    if (index != m_current) {
        m_current = index;
        if (wxWindow* window = GetWxWindow())
            window->Refresh();
        KtIni::SetIndex(kContentBarDefaultPage, index, true);
    }
    return true;
}

int KtCtl_BitmapTab::VisibleTabs() const
{
    const int width = WindowRect().Width();
    // ResizeTabs makes the strip 4 pixels narrower than the width it is given, and the + 4
    // restores that. For a width of 100 the tabs end at 28, 54, 80 and 106, so three fit; with the
    // spin button the limit is 96 - 24 = 72 and two fit.
    const int limit = m_spinShown ? width - kSpinWidth : width + 4;
    int shown = 0;
    for (int tab = m_firstVisible; tab < m_count; ++tab) {
        if (TabLeft(tab - m_firstVisible) + kTabWidth > limit)
            break;
        ++shown;
    }
    return shown;
}

int KtCtl_BitmapTab::TabHitTest(CPoint point) const
{
    const int shown = VisibleTabs();
    for (int position = 0; position < shown; ++position) {
        const int left = TabLeft(position);
        // Both edges are excluded: the first tab takes x from 4 to 27 and the second from 30 to
        // 53, so 28 and 29 hit nothing.
        if (point.x > left && point.x < left + kTabWidth)
            return m_firstVisible + position;
    }
    return -1;
}

void KtCtl_BitmapTab::ResizeTabs(int width)
{
    MoveWindow(CRect(kTabStripLeft, kTabStripTop, kTabStripLeft + width - 4, kTabStripTop + kTabStripHeight), true);
    if (width < m_neededWidth) {
        m_spinRect = CRect(width - 25, 7, width - 25 + kSpinWidth, kTabStripHeight - 1);
        m_spinShown = true;
    } else {
        m_spinShown = false;
        // Once everything fits there is no spin button to scroll back with, so the strip returns
        // to its first tab.
        m_firstVisible = 0;
    }
    if (wxWindow* window = GetWxWindow())
        window->Refresh();
}

void KtCtl_BitmapTab::OnSpinDelta(int delta)
{
    // Any step other than -1 counts as forward, and scrolling stops with the last tab as the first
    // visible one.
    if (delta == -1) {
        if (m_firstVisible > 0)
            --m_firstVisible;
    } else if (m_firstVisible < m_count - 1) {
        ++m_firstVisible;
    }
    if (wxWindow* window = GetWxWindow()) {
        window->Refresh();
        window->Update();
    }
}

int KtCtl_BitmapTab::TabPicture(int tab) const
{
    return tab >= 0 && tab < m_count ? m_pictures[tab] : 0;
}

bool KtCtl_BitmapTab::TabFromExecutable(int tab) const
{
    return tab >= 0 && tab < m_count && m_fromExe[tab];
}

// ---- KtTab_Content -------------------------------------------------------------------

bool KtTab_Content::Create(wxWindow* parent, KtBar_Content* bar)
{
    m_bar = bar;
    // A provisional rectangle; ResizeTabs gives the strip its real place and width.
    AttachWindow(KtMakeTabStripWindow(*this, parent), -1, CRect(0, 0, 22, 22));
    return true;
}

std::string KtTab_Content::TabTooltip(int tab) const
{
    KtApp* app = KtGetApp();
    if (app) {
        std::string text = app->GetPageTabTooltip(tab);
        if (!text.empty())
            return text;
    }
    // With the flag set, tab 1 is named 3D bitmap and tab 2 solid colour; without it they are
    // solid colour and hatch. Tabs from 5 on have no word of their own and give an empty tip.
    const bool solidFirst = app && (app->AppFlags() & kAppFlagSolidFirst);
    unsigned id = 0;
    switch (tab) {
    case 0: id = kIdsSymbol9980; break;
    case 1: id = solidFirst ? kIds3DBitmap : kIdsSolidColor; break;
    case 2: id = solidFirst ? kIdsSolidColor : kIdsHatch9984; break;
    case 3: id = kIdsTexture; break;
    case 4: id = kIdsDecal; break;
    default: return {};
    }
    return KtApp::LoadStringA(id, nullptr);
}

void KtTab_Content::OnPress(CPoint point)
{
    const int tab = TabHitTest(point);
    if (tab >= 0 && m_bar)
        m_bar->ActivatePage(tab);
}
