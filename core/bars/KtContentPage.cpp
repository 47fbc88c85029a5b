/*
 * Holds the default behaviour of content pages and two global hooks, the page maker and the symbol
 * calls, through which pages are plugged in. A setter replaces the whole hook and later getter
 * calls see the new one. The helpers that show, enable or move a control skip one that is null or
 * has no window, so a page built without toolkit windows can run the same layout code.
 */
#include "core/bars/KtContentPage.h"

#include "core/bars/KtBar_Content.h"
#include "core/bars/KtPageWindow.h"

namespace {
KtContentPageMaker g_pageMaker = nullptr;
KtContentSymbolCalls g_symbolCalls;
} // namespace

void KtSetContentSymbolCalls(const KtContentSymbolCalls& calls)
{
    g_symbolCalls = calls;
}

const KtContentSymbolCalls& KtGetContentSymbolCalls()
{
    return g_symbolCalls;
}

KtContentPageMaker KtSetContentPageMaker(KtContentPageMaker maker)
{
    // The former maker is handed back so that a caller can restore it.
    KtContentPageMaker before = g_pageMaker;
    g_pageMaker = maker;
    return before;
}

KtContentPageMaker KtGetContentPageMaker()
{
    return g_pageMaker;
}

KtContentPage::~KtContentPage() = default;

bool KtContentPage::IsVisible()
{
    const KtBar_Content* bar = KtGetContentBar();
    return bar && bar->CurrentPageID() == m_pageId;
}

bool KtContentPage::UpdateState(unsigned long /*flags*/)
{
    return UpdateControls(kPageStateChanged, kPageStateChanged);
}

void KtContentPage::ShowControl(KtPageWindow* control, int showCommand)
{
    if (control && control->HasWindow())
        control->ShowWindow(showCommand);
}

void KtContentPage::EnableControl(KtPageWindow* control, bool enable)
{
    if (control && control->HasWindow())
        control->EnableWindow(enable);
}

void KtContentPage::MoveControl(KtPageWindow* control, const CRect& rect)
{
    if (control && control->HasWindow())
        control->MoveWindow(rect, true);
}

void KtContentPage::MoveControl(KtPageWindow* control, int x, int y, CRect* out)
{
    if (!control || !control->HasWindow())
        return;
    CRect rect = control->WindowRect();
    // A control at (10,0)-(60,20) with x 5 and y 0 first drops by 34 to (10,34)-(60,54), then ends
    // at (5,34)-(55,54). The far edge is moved before the near one, because the shift is taken
    // from the old near edge.
    if (rect.top == 0) {
        rect.top += kContentPageTop;
        rect.bottom += kContentPageTop;
    }
    if (x != 0) {
        rect.right += x - rect.left;
        rect.left = x;
    }
    if (y != 0) {
        rect.bottom += y - rect.top;
        rect.top = y;
    }
    control->MoveWindow(rect, true);
    if (out)
        *out = rect;
}

void KtContentPage::GetControlRect(const KtPageWindow* control, CRect* out)
{
    if (!out)
        return;
    *out = control && control->HasWindow() ? control->WindowRect() : CRect();
}
