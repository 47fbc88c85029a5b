// The planner's tool bars of the main frame: its five own bars, the project
// timer bar, the render-style bar and the standard bar's buttons.
#include <memory>

#include "base/lexifile/Lexifile.h"
#include "core/landscape/LvBar_Plotwise.h"
#include "core/landscape/LvBar_Timer.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtBars.h"
#include "planner/app/LvPlannerApp.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The dock bars a bar starts on.
constexpr int kDockTop = 0xE81B;
constexpr int kDockLeft = 0xE81C;
// How every bar of the planner is made in the main frame.
constexpr uint32_t kBarStyle = 52;
constexpr uint32_t kBarChildID = 0xF000;
constexpr int32_t kNoBarID = int32_t(0x80000000u);
// The render-style bar.
constexpr int kRenderBarID = 16;
constexpr const char* kRenderToolList = "ViewRender";

using Bar = LvPlannerUserBar;
constexpr Bar kUserBars[] = {
    { Bar::Kind::Plotwise, "Plotwise", 18, 0, 0, kDockLeft, Bar::Shown::Beginner, true, kIdsPlotwise, false },
    { Bar::Kind::Tool, "AllInOne", 17, -60, 0, kDockLeft, Bar::Shown::NotBeginner, false, kIdsAllInOne10195, true },
    { Bar::Kind::Tool, "HyperLink", kNoBarID, 100, 100, kDockTop, Bar::Shown::No, false, kIdsWeb, false },
    { Bar::Kind::Tool, "PaperScale", 20, 100, 100, kDockTop, Bar::Shown::Yes, false, kIdsPaperScale, false },
    { Bar::Kind::Tool, "Database", kNoBarID, 100, 100, kDockTop, Bar::Shown::No, false, kIdsDatabase, false },
};

bool Shown(Bar::Shown shown, bool beginner)
{
    switch (shown) {
    case Bar::Shown::Beginner: return beginner;
    case Bar::Shown::NotBeginner: return !beginner;
    case Bar::Shown::Yes: return true;
    case Bar::Shown::No: return false;
    }
    return false;
}

} // namespace

std::span<const LvPlannerUserBar> LvPlannerUserBars()
{
    return kUserBars;
}

bool LvPlannerApp::CreateToolBar(KtBar_Tool& bar, const char* toolList)
{
    // The main frame, as the window layer made it: PfWindow names the wx
    // window it stands for.
    auto* frame = reinterpret_cast<wxWindow*>(GetFrame());
    const auto& lists = LvPlannerTools().bars;
    const auto tools = lists.find(toolList);
    if (!bar.Create(frame, kBarStyle, kBarChildID) || tools == lists.end() || !bar.SetToolbox(&tools->second)) {
        bar.Remove();
        return false;
    }
    return true;
}

KtBar_Tool* LvPlannerApp::NewToolBar(bool plotwise, const std::string& name, int32_t id)
{
    if (plotwise)
        return new LvBar_Plotwise(name, id);
    return new KtBar_Tool(name, id);
}

KtBar* LvPlannerApp::NewTimerBar()
{
    return new LvBar_Timer;
}

void LvPlannerApp::InitUserBars()
{
    const bool beginner = KtIni::GetBool(kBeginner);
    for (const LvPlannerUserBar& row : kUserBars) {
        std::unique_ptr<KtBar_Tool> bar(NewToolBar(row.kind == LvPlannerUserBar::Kind::Plotwise, row.name, row.id));
        if (!bar)
            return;
        bar->SetDefaults(50, 50, beginner ? row.xBeginner : row.x, 0, 100, row.dockBar, Shown(row.shown, beginner));
        if (!CreateToolBar(*bar, row.name))
            return;
        bar->SetCustomizable(row.customisable);
        bar->SetExposedPopup(row.customisable);
        bar->SetName(row.caption);
        if (row.advanced)
            bar->SetAdvanced(true);
        m_userBars.push_back(std::move(bar));
    }
    InitCoreUserBars();
}

KtBar* LvPlannerApp::GetBarObject(int id, const char* name)
{
    if (id == kLvBarTimerID)
        return NewTimerBar();
    if (id != kRenderBarID)
        return LvApp::GetBarObject(id, name);
    std::unique_ptr<KtBar_Tool> bar(NewToolBar(false, KtApp::LoadStringA(kIdsViewRender, nullptr), kRenderBarID));
    if (!bar)
        return nullptr;
    bar->SetDefaults(50, 50, 100, 0, 100, kDockTop, true);
    if (!CreateToolBar(*bar, kRenderToolList))
        return nullptr;
    bar->SetCustomizable(false);
    bar->SetExposedPopup(false);
    bar->SetName(unsigned(kIdsRenderSymbols));
    return bar.release();
}

std::span<const LvPlannerButton> LvPlannerApp::GetStandardBar() const
{
    return LvPlannerTools().standard;
}
