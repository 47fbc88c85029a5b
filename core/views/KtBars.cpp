// The control bars of the main frame.
#include "core/views/KtBars.h"

#include <vector>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtDockBars.h"
#include "core/views/KtMDIFrame.h"

namespace {

KtBarFactory g_noFactory;
int g_barCount = 0;
std::vector<KtBar*> g_bars;

// Creates one bar; a bar that fails is taken away again.
bool CreateBar(KtBar* bar, wxWindow* frame, uint32_t flags)
{
    if (!bar)
        return true; // the factory has no such bar: nothing to make
    if (bar->Create(frame, 0x34, flags))
        return true;
    bar->Remove();
    return false;
}

} // namespace

KtBarFactory& KtTheBarFactory()
{
    return g_noFactory;
}

int KtBars::Count()
{
    return g_barCount;
}

void KtBars::SetCount(int count)
{
    g_barCount = count < 0 ? 0 : count;
    g_bars.resize(static_cast<size_t>(g_barCount), nullptr);
}

KtBar* KtBars::Bar(int n)
{
    return n >= 0 && static_cast<size_t>(n) < g_bars.size() ? g_bars[static_cast<size_t>(n)] : nullptr;
}

void KtBars::SetBar(int n, KtBar* bar)
{
    if (n < 0)
        return;
    if (n >= g_barCount)
        SetCount(n + 1);
    g_bars[static_cast<size_t>(n)] = bar;
}

void KtBars::UpdateState(int phase)
{
    KtTheFrameBars().UpdateState(phase);
}

void KtBars::BuildBarList(KtCmd* /*command*/, unsigned /*flags*/)
{
}

bool KtBars::Initialized()
{
    return false;
}

bool KtCreateFrameBars(wxWindow* frame, bool inPlanner)
{
    KtBarFactory& factory = KtTheBarFactory();
    if (!CreateBar(factory.GetBarObject(3, nullptr), frame, 0xF000))
        return false;
    if (inPlanner)
        factory.GetBarObject(16, nullptr);
    if (const void* definition = factory.GetStandardBar()) {
        KtBars::SetCount(1);
        auto* tools = dynamic_cast<KtBar_Tool*>(factory.GetBarObject(1, definition));
        if (!CreateBar(tools, frame, 0xF000) || (tools && !tools->SetToolbox(definition)))
            return false;
    }
    if (!CreateBar(factory.GetBarObject(4, nullptr), frame, 0xF000))
        return false;
    if (inPlanner && !CreateBar(factory.GetBarObject(10, nullptr), frame, 0xF000))
        return false;
    if (!CreateBar(factory.GetBarObject(8, nullptr), frame, 0xF000)
        || !CreateBar(factory.GetBarObject(11, nullptr), frame, 0xF000))
        return false;
    const bool beginner = inPlanner && KtIni::GetBool(kBeginner);
    if (const void* definition = factory.GetSnapBar()) {
        if (auto* snap = dynamic_cast<KtBar_Tool*>(factory.GetBarObject(6, definition))) {
            snap->SetDefaults(100, 100, 28, 0, 500, 0xE81C, !beginner);
            if (!CreateBar(snap, frame, 0xF000) || !snap->SetToolbox(definition))
                return false;
            snap->SetName("Snap");
        }
    }
    if (const void* definition = factory.GetSnapLockStateBar()) {
        if (auto* state = dynamic_cast<KtBar_Tool*>(factory.GetBarObject(19, definition))) {
            state->SetDefaults(200, 100, 200, 0, 500, 0xE81B, inPlanner ? beginner : true);
            if (!CreateBar(state, frame, 0xF000) || !state->SetToolbox(definition))
                return false;
            state->SetName("Snap State");
        }
    }
    if (KtBar* bar14 = factory.GetBarObject(14, nullptr)) {
        bar14->SetDefaults(300, 10, 100, 0, 500, -0xE81B, false);
        if (!CreateBar(bar14, frame, 0xA000))
            return false;
    }
    KtBars::SetCount(21);
    // The application's own bars, its default bar, then its user bars.
    KtApp* app = KtGetApp();
    if (app)
        app->InitAppBars();
    if (const void* definition = factory.GetDefaultBar(0))
        factory.GetBarObject(13, definition);
    if (app)
        app->InitUserBars();
    return true;
}

void CAD_BarsSelectTool()
{
}
