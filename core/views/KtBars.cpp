// The control bars of the main frame as the frame reaches them.
#include "core/views/KtBars.h"

namespace {

KtFrameBars g_noBars;
KtFrameBars* g_bars = &g_noBars;

} // namespace

KtFrameBars& KtTheFrameBars()
{
    return *g_bars;
}

KtFrameBars* KtSetFrameBars(KtFrameBars* bars)
{
    KtFrameBars* before = g_bars == &g_noBars ? nullptr : g_bars;
    g_bars = bars ? bars : &g_noBars;
    return before;
}

void CAD_BarsSelectTool(int id)
{
    g_bars->SelectTool(id);
}
