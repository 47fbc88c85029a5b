// The planner's tool bars of the main frame: its five own bars, the project
// timer bar, the render-style bar and the standard bar's buttons.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/bars/KtToolBar.h"
#include "core/landscape/LvBar_Plotwise.h"
#include "core/landscape/LvBar_Timer.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "planner/app/LvPlannerApp.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The dock bars a bar starts on.
constexpr int kDockTop = kBarDockTop;
constexpr int kDockLeft = kBarDockLeft;
// How every bar of the planner is made in the main frame.
constexpr uint32_t kBarStyle = 52;
constexpr uint32_t kBarChildID = 0xF000;
// The lowest int32 value, -2147483648. Two rows of the table carry it, so it can't tell one bar
// from another.
constexpr int32_t kNoBarID = int32_t(0x80000000u);
// The render-style bar.
constexpr int kRenderBarID = 16;
constexpr const char* kRenderToolList = "ViewRender";

using Bar = LvPlannerUserBar;
// The name in each row is also the key CreateToolBar looks up in Definitions(), so renaming a row
// means renaming its tool list too. Row order is the order of creation and of m_userBars.
constexpr Bar kUserBars[] = {
    { Bar::Kind::Plotwise, "Plotwise", 18, 0, 0, kDockLeft, Bar::Shown::Beginner, true, kIdsPlotwise, false },
    { Bar::Kind::Tool, "AllInOne", 17, -60, 0, kDockLeft, Bar::Shown::NotBeginner, false, kIdsAllInOne10195, true },
    { Bar::Kind::Tool, "HyperLink", kNoBarID, 100, 100, kDockTop, Bar::Shown::No, false, kIdsWeb, false },
    { Bar::Kind::Tool, "PaperScale", 20, 100, 100, kDockTop, Bar::Shown::Yes, false, kIdsPaperScale, false },
    { Bar::Kind::Tool, "Database", kNoBarID, 100, 100, kDockTop, Bar::Shown::No, false, kIdsDatabase, false },
};

// The tool lists as the tool boxes take them: lists ending with id 0.
using Definition = std::vector<KtToolBarDef>;

// Set and position are narrowed to a byte, so both must stay within 0 to 255. An empty tool list
// still gives one entry, the terminator.
Definition DefinitionOf(const std::vector<LvPlannerTool>& tools)
{
    Definition definition;
    for (const LvPlannerTool& tool : tools)
        definition.push_back({ tool.command, static_cast<uint8_t>(tool.set), static_cast<uint8_t>(tool.position),
            tool.flags });
    definition.push_back({});
    return definition;
}

// Built on the first call and never changed afterwards, so the data pointers given to SetToolbox
// stay valid until the program ends.
const std::map<std::string, Definition>& Definitions()
{
    static const std::map<std::string, Definition> definitions = [] {
        std::map<std::string, Definition> made;
        for (const auto& [name, tools] : LvPlannerTools().bars)
            made.emplace(name, DefinitionOf(tools));
        return made;
    }();
    return definitions;
}

bool Shown(Bar::Shown shown, bool beginner)
{
    switch (shown) {
    case Bar::Shown::Beginner: return beginner;
    case Bar::Shown::NotBeginner: return !beginner;
    case Bar::Shown::Yes: return true;
    case Bar::Shown::No: return false;
    }
    // Reached only by a value outside the enumerators, which counts as hidden.
    return false;
}

} // namespace

std::span<const LvPlannerUserBar> LvPlannerUserBars()
{
    return kUserBars;
}

bool LvPlannerApp::CreateToolBar(KtBar_Tool* bar, const char* toolList)
{
    // The main frame, as the window layer made it: PfWindow names the wx
    // window it stands for.
    auto* frame = reinterpret_cast<wxWindow*>(GetFrame());
    const auto tools = Definitions().find(toolList);
    // The order of the tests matters: an unknown tool list name must stop the chain before
    // tools->second is read. As Create runs first, a bar may already have its window when the
    // lookup fails, hence the Remove below.
    if (!bar->Create(frame, kBarStyle, kBarChildID) || tools == Definitions().end()
        || !bar->SetToolbox(tools->second.data())) {
        bar->Remove();
        return false;
    }
    return true;
}

KtBar_Tool* LvPlannerApp::NewToolBar(bool plotwise, const std::string& name, int32_t id)
{
    if (plotwise)
        return new LvBar_Plotwise(name.c_str(), id, nullptr);
    return new KtBar_Tool(name.c_str(), id, nullptr);
}

KtBar* LvPlannerApp::NewTimerBar()
{
    return new LvBar_Timer;
}

void LvPlannerApp::InitUserBars()
{
    // Read once, so all rows follow the same mode. With true, Plotwise shows and AllInOne is
    // hidden; with false it is the reverse. PaperScale shows in both.
    const bool beginner = KtIni::GetBool(kBeginner);
    for (const LvPlannerUserBar& row : kUserBars) {
        KtBar_Tool* bar = NewToolBar(row.kind == LvPlannerUserBar::Kind::Plotwise, row.name, row.id);
        if (!bar)
            return;
        PfPoint floating{ 50, 50 }, dock{ beginner ? row.xBeginner : row.x, 0 };
        bar->SetDefaults(floating, dock, 100, row.dockBar, Shown(row.shown, beginner));
        if (!CreateToolBar(bar, row.name))
            return;
        bar->SetCustomizable(row.customisable);
        bar->SetExposedPopup(row.customisable);
        bar->SetName(row.caption);
        if (row.advanced)
            bar->SetAdvanced(true);
        // Only a bar that was created and fully set up gets here, so m_userBars holds no half-made
        // ones.
        m_userBars.push_back(bar);
    }
    InitCoreUserBars();
}

// Answers for the timer and render-style bars and leaves every other id to LvApp. The timer bar is
// returned as constructed, while the render-style bar is also given its defaults, tools and name
// here.
KtBar* LvPlannerApp::GetBarObject(int id, const char* name)
{
    if (id == kLvBarTimerID)
        return NewTimerBar();
    if (id != kRenderBarID)
        return LvApp::GetBarObject(id, name);
    KtBar_Tool* bar = NewToolBar(false, KtApp::LoadStringA(kIdsViewRender, nullptr), kRenderBarID);
    if (!bar)
        return nullptr;
    PfPoint floating{ 50, 50 }, dock{ 100, 0 };
    // Shown from the start whatever the beginner setting, unlike the bars of the table.
    bar->SetDefaults(floating, dock, 100, kDockTop, true);
    if (!CreateToolBar(bar, kRenderToolList))
        return nullptr;
    bar->SetCustomizable(false);
    bar->SetExposedPopup(false);
    bar->SetName(unsigned(kIdsRenderSymbols));
    return bar;
}

const KtToolBarDef* LvPlannerApp::GetStandardBar()
{
    // A button's bitmap word holds its place in its set above the low byte.
    static const Definition standard = [] {
        Definition definition;
        // Starts below zero so that the first button, which must have position 0, opens set 0.
        int set = -1;
        for (const LvPlannerButton& button : LvPlannerTools().standard) {
            // For example, 0x0312 gives position 3.
            const int position = (button.bitmap >> 8) & 0xFF;
            // Sets are counted, not stored: positions 0, 1, 2, 0, 1 give sets 0, 0, 0, 1, 1.
            // Reordering the buttons therefore changes their sets.
            if (position == 0)
                ++set;
            definition.push_back({ button.command, static_cast<uint8_t>(set), static_cast<uint8_t>(position),
                button.flags });
        }
        // The value-initialised entry has id 0 and ends the list for a reader that gets only the
        // pointer.
        definition.push_back({});
        return definition;
    }();
    return standard.data();
}
