// The application's collection of control bars.
#include "core/bars/KtBars.h"

#include <algorithm>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/CAD_BarsFindTool.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBar_Tool.h"
#include "core/commands/KtCmd.h"
#include "core/document/KtDwg.h"
#include "core/views/KtBars.h"
#include "core/views/KtViewsState.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtCmdFlags.h"

namespace {

// The four dock bars in the order the start-up lays them out.
constexpr int kDockOrder[] = { kBarDockTop, kBarDockLeft, kBarDockRight, kBarDockBottom };

bool IsDockId(int id)
{
    return std::find(std::begin(kDockOrder), std::end(kDockOrder), id) != std::end(kDockOrder);
}

uint32_t AppFlags()
{
    KtApp* app = KtGetApp();
    return app ? app->AppFlags() : 0;
}

} // namespace

// Null without an application or while it has no collection, so callers test the result.
KtBars* KtGetBars()
{
    KtApp* app = KtGetApp();
    return app ? app->GetBars() : nullptr;
}

KtBars::KtBars() = default;

KtBars::~KtBars()
{
    // Each slot is emptied before its bar goes, so that a bar taking itself
    // out of the collection while it is deleted finds nothing to clear, and
    // no bar is met twice.
    for (KtBar*& slot : m_slots) {
        KtBar* bar = slot;
        slot = nullptr;
        delete bar;
    }
    m_statusBar = nullptr;
    m_count = 0;
}

// One past the highest filled slot, the limit for the loops over the slots: with slots 1 and 5
// filled it is 6. Gaps below it remain, which is why those loops test each slot for null. Slot 0
// is not looked at, so it does not raise the result on its own.
int KtBars::HighestCount() const
{
    for (int slot = m_capacity - 1; slot > 0; --slot)
        if (m_slots[slot])
            return slot + 1;
    return 0;
}

// With kBarIndexFree the bar takes the first empty slot from kBarSlotFirstFree on; otherwise it
// takes the slot asked for, replacing what was there. The status bar is kept in its own member,
// outside the slots. The result is the index to give to Unregister later, or kBarIndexFree when
// the bar was not taken.
int KtBars::Register(KtBar* bar, int index)
{
    if (index == kBarIndexFree) {
        for (int slot = kBarSlotFirstFree; slot < m_capacity; ++slot) {
            if (!m_slots[slot]) {
                m_slots[slot] = bar;
                m_count = HighestCount();
                return slot;
            }
        }
        CAD_MsgOutOfMemory();
        return kBarIndexFree;
    }
    if (index == kBarSlotStatus) {
        m_statusBar = bar;
        return kBarSlotStatus;
    }
    // A slot outside the collection would be written past its end.
    if (index < 0 || index >= m_capacity)
        return kBarIndexFree;
    m_slots[index] = bar;
    return index;
}

// A null bar empties the slot whoever holds it. The result is kBarIndexFree on every path, so the
// caller can store it as the bar's new index. The bar itself is not deleted.
int KtBars::Unregister(int index, KtBar* bar)
{
    if (index == kBarIndexFree)
        return kBarIndexFree;
    if (index == kBarSlotStatus) {
        if (!bar || m_statusBar == bar)
            m_statusBar = nullptr;
        return kBarIndexFree;
    }
    if (index < 0 || index >= m_capacity)
        return kBarIndexFree;
    // A bar that lost its slot to another leaves the other in place.
    if (!bar || m_slots[index] == bar)
        m_slots[index] = nullptr;
    // Counting afresh, rather than subtracting one, also skips empty slots below the one just
    // cleared.
    m_count = HighestCount();
    return kBarIndexFree;
}

KtBar* KtBars::GetBar(int slot) const
{
    if (slot < 0 || slot >= m_capacity)
        return nullptr;
    return m_slots[slot];
}

// The first match in slot order wins; the status bar is not searched.
KtBar* KtBars::GetBar(const char* section) const
{
    if (!section)
        return nullptr;
    for (int slot = 0; slot < m_count; ++slot)
        if (KtBar* bar = m_slots[slot]; bar && CAD_StrCompare(bar->GetSection(), kStrCmpEq, section))
            return bar;
    return nullptr;
}

int KtBars::FindHWND(const KtBarWindow* window) const
{
    // Without this test a null window would match the first bar that has no window yet.
    if (!window)
        return kBarIndexFree;
    if (m_statusBar && m_statusBar->Window() == window)
        return kBarSlotStatus;
    for (int slot = 0; slot < m_count; ++slot)
        if (m_slots[slot] && m_slots[slot]->Window() == window)
            return slot;
    return kBarIndexFree;
}

KtBar* KtBars::GetBar(const KtBarWindow* window) const
{
    const int slot = FindHWND(window);
    // The status bar has no slot of its own in m_slots, so its index is resolved here.
    return slot == kBarSlotStatus ? m_statusBar : GetBar(slot);
}

void KtBars::InitMetrics()
{
    // Has to come first: the values copied below are read from the metrics it sets up.
    KtBarsInitMetrics();
    const KtBarMetrics& metrics = KtAppBarMetrics();
    m_controlHeight = metrics.lineHeight;
    m_barHeight = metrics.barHeight;
    m_captionHeight = metrics.captionHeight;
    m_scrollHeight = metrics.scrollHeight;
    m_barFont = CAD_AppGetBarFont();
    m_captionFont = m_barFont;
    m_hasFonts = true;
}

bool KtBars::HideAll(bool hide)
{
    // Repeating the current state changes nothing and reports false.
    if (hide == m_allHidden)
        return false;
    bool changed = false;
    auto each = [&](KtBar* bar) {
        if (!bar)
            return;
        const uint32_t flags = bar->GetLayoutFlags();
        if (hide && bar->IsVisible()) {
            // Only bars visible now get the mark, so showing them again leaves alone those that
            // were hidden before. Of three bars with one already hidden, two are marked and only
            // those two come back.
            bar->ShowHide(false, kBarShowDelayed);
            bar->SetLayoutFlags(flags | kBarHiddenByHideAll);
            changed = true;
        } else if (!hide && (flags & kBarHiddenByHideAll)) {
            bar->ShowHide(true, kBarShowDelayed);
            bar->SetLayoutFlags(flags & ~kBarHiddenByHideAll);
            changed = true;
        }
    };
    each(m_statusBar);
    for (int slot = 0; slot < m_count; ++slot)
        each(m_slots[slot]);
    m_allHidden = hide;
    return changed;
}

void KtBars::UpdateBitmap(int commandId)
{
    // Every button of the command, bar by bar, as the bars' search finds
    // them (the search goes over the application's collection).
    KtBar_Tool* tools = nullptr;
    int set = 0, position = 0;
    for (bool more = CAD_BarsFindTool(commandId, tools, set, position, false); more;
         more = CAD_BarsFindTool(commandId, tools, set, position, true)) {
        KtToolBar* sets = tools->GetToolBarPtr();
        // The search result is checked against the bar's present sets before it is used as an
        // index.
        if (!sets || set < 0 || set >= static_cast<int>(sets->sets.size())
            || position < 0 || position >= sets->sets[static_cast<size_t>(set)].Count())
            continue;
        KtTool& tool = sets->sets[static_cast<size_t>(set)].tools[static_cast<size_t>(position)];
        bool fromFile = false;
        // When no image can be made, the tool keeps its old image and flag.
        if (KtButtonImage image = CAD_CmdButtonBitmap(commandId, tools->GetImageSize(), fromFile, true)) {
            tool.image = std::move(image);
            // The flag follows the source of the new image, so it is cleared when a button goes
            // back from a file to a built-in image.
            tool.flags = fromFile ? (tool.flags | kToolFromFile) : (tool.flags & ~kToolFromFile);
        }
        if (KtBarWindow* window = tools->Window())
            window->Invalidate();
    }
}

void KtBars::SelectTool(int commandId)
{
    // Only the selected command's buttons are ever pressed, so releasing
    // every pressed set releases the previous selection, and a refused
    // command's button with it.
    for (int slot = 1; slot < m_count; ++slot) {
        auto* tools = dynamic_cast<KtBar_Tool*>(m_slots[slot]);
        KtToolBar* sets = tools && tools->IsToolBar() ? tools->GetToolBarPtr() : nullptr;
        if (!sets || sets->pressedSet == kToolNone)
            continue;
        // Kept because the reset comes before the redraw, which still needs to know the set.
        const int was = sets->pressedSet;
        sets->pressedSet = kToolNone;
        sets->pressedTool = kToolNone;
        tools->InvalidateButton(was);
    }
    m_selectedTool = commandId;
    const bool keepOnTop = KtIni::GetBool(kKeepDefaultToolOnTop);
    KtBar_Tool* tools = nullptr;
    int set = 0, position = 0;
    for (bool more = CAD_BarsFindTool(commandId, tools, set, position, false); more;
         more = CAD_BarsFindTool(commandId, tools, set, position, true)) {
        KtToolBar* sets = tools->GetToolBarPtr();
        if (!sets || set < 0 || set >= static_cast<int>(sets->sets.size()))
            continue;
        KtToolSet& found = sets->sets[static_cast<size_t>(set)];
        // Normally the selected tool becomes the one its set shows. If the set or the setting
        // keeps the default on top, current stays: with current 0 and the command at position 2,
        // the set is pressed but still shows tool 0.
        if (!keepOnTop && !(found.flags & kSetKeepDefault))
            found.current = position;
        sets->pressedSet = set;
        // Takes the tool the button shows, which need not be the one that was searched for.
        sets->pressedTool = found.current;
        tools->InvalidateButton(set);
    }
}

// A ring of three commands, with m_ringIndex at the next place to write. It runs 0, 1, 2 and back
// to 0, so a fourth push overwrites the oldest.
void KtBars::PushTool()
{
    m_ring[m_ringIndex] = m_selectedTool;
    m_ringIndex = m_ringIndex == 2 ? 0 : m_ringIndex + 1;
}

// Steps back before reading, so the last command pushed is the first restored. After pushing A and
// B from index 0 the index is 2; one restore reads B at 1, the next reads A at 0.
void KtBars::RestoreTool()
{
    m_ringIndex = m_ringIndex == 0 ? 2 : m_ringIndex - 1;
    const int command = m_ring[m_ringIndex];
    // A button still held on the pressed bar is released before the old command is selected, so
    // that it does not stay drawn as pressed.
    if (auto* held = dynamic_cast<KtBar_Tool*>(GetBar(m_pressedBar))) {
        KtToolBar* sets = held->GetToolBarPtr();
        const int was = sets->pressedSet;
        sets->pressedSet = kToolNone;
        sets->pressedTool = kToolNone;
        if (was != kToolNone)
            held->InvalidateButton(was);
    }
    m_pressedBar = kBarIndexFree;
    CAD_BarsSelectTool(command);
}

bool KtBars::InvalidateTool(int commandId, bool clearPressed)
{
    bool found = false;
    KtBar_Tool* tools = nullptr;
    int set = 0, position = 0;
    for (bool more = CAD_BarsFindTool(commandId, tools, set, position, false); more;
         more = CAD_BarsFindTool(commandId, tools, set, position, true)) {
        found = true;
        if (clearPressed) {
            KtToolBar* sets = tools->GetToolBarPtr();
            // This clears the pressed state of the whole bar, whichever of its buttons was
            // pressed.
            sets->pressedSet = kToolNone;
            sets->pressedTool = kToolNone;
        }
        tools->InvalidateButton(set);
    }
    return found;
}

void CAD_BarsPushTool()
{
    if (KtBars* bars = KtGetBars())
        bars->PushTool();
}

void CAD_BarsRestoreTool()
{
    if (KtBars* bars = KtGetBars())
        bars->RestoreTool();
}

bool CAD_BarsInvalidateTool(int commandId, bool clearPressed)
{
    KtBars* bars = KtGetBars();
    return bars && bars->InvalidateTool(commandId, clearPressed);
}

namespace {

int g_displayMode = 0;

// The snap toggles and the bit of the snap word each shows.
struct SnapToggle {
    int command;
    uint32_t bit;
};
// Command 427 is absent because its state depends on the other bits as well; CAD_ToolPressedState
// handles it on its own.
constexpr SnapToggle kSnapToggles[] = { { 417, 0x1 }, { 418, 0x2 }, { 419, 0x4 }, { 420, 0x8 }, { 421, 0x10 },
    { 422, 0x20 }, { 423, 0x40 }, { 424, 0x80 }, { 425, 0x100 }, { 426, 0x200 }, { 428, 0x800 },
    { 429, 0x1000 }, { 430, 0x4000 }, { 468, 0x2000 }, { 529, 0x8000 } };
constexpr int kSnapDefaultToggle = 427;
constexpr uint32_t kSnapDefaultBit = 0x400;
// The mode bits of the snap word (above them its switches).
constexpr uint32_t kSnapModeBits = 0xFFFF;
// The lock toggles and the lock mode each shows.
constexpr int kLockToggles[][2] = { { 432, 0 }, { 445, 0 }, { 433, 1 }, { 446, 1 }, { 434, 2 }, { 447, 2 },
    { 435, 4 }, { 448, 4 }, { 436, 5 } };
// The distance from the first command is the grid type: 74 stands for type 0 and 78 for type 4.
constexpr int kGridToggleFirst = 74, kGridToggleLast = 78;
// Likewise the display modes 0 to 2.
constexpr int kDisplayToggleFirst = 1600, kDisplayToggleLast = 1602;

// Toggles answer 1 for pressed and 2 for released, which leaves 0 for commands that are not
// toggles here.
int Pressed(bool on) { return on ? 1 : 2; }

} // namespace

int CAD_ToolDisplayMode() { return g_displayMode; }

void CAD_ToolSetDisplayMode(int mode) { g_displayMode = mode; }

// The toggles are answered from the active drawing, its running command and the display mode.
// Without an active drawing their ids fall through to the application like any other command.
int CAD_ToolPressedState(int commandId)
{
    if (KtDwg* dwg = KtViews().activeDrawing) {
        if (commandId >= kGridToggleFirst && commandId <= kGridToggleLast)
            return Pressed(dwg->Variables().GridType == commandId - kGridToggleFirst);
        const KtCmd* command = KtViewsActiveCommand();
        // With no active command the word is 0, so the snap toggles show released and the default
        // toggle shows pressed.
        const uint32_t snap = command ? command->GetSnapFlags() & kSnapModeBits : 0;
        for (const SnapToggle& t : kSnapToggles)
            if (t.command == commandId)
                return Pressed((snap & t.bit) != 0);
        // With multiple snaps the default is pressed only when no mode bit is set; otherwise its
        // own bit presses it too. A snap word of 0x401 therefore gives 2 with multiple snaps and 1
        // without.
        if (commandId == kSnapDefaultToggle)
            return Pressed(KtIni::GetBool(kMultiSnap) ? snap == 0 : (snap == 0 || (snap & kSnapDefaultBit)));
        // Two commands may share a mode: 433 and 446 both show pressed in lock mode 1. Without an
        // active command none of them does.
        for (const auto& t : kLockToggles)
            if (t[0] == commandId)
                return Pressed(command && command->GetLockMode() == t[1]);
        if (commandId >= kDisplayToggleFirst && commandId <= kDisplayToggleLast)
            return Pressed(g_displayMode == commandId - kDisplayToggleFirst);
    }
    KtApp* app = KtGetApp();
    // This path gives 1 or 0, never the 2 of a released toggle.
    return app && app->IsToolPressed(commandId) ? 1 : 0;
}

void KtBars::UpdateState(unsigned long flags)
{
    // Whatever was asked now, the bars' update is due again at the next
    // idle turn (which asks with kBarsUpdateBars).
    struct Due {
        // Being a destructor, it also runs on the early return below and after the loop has
        // updated the bars.
        ~Due()
        {
            if (KtApp* app = KtGetApp())
                app->m_state |= kAppStateBarsPending;
        }
    } due;
    if (!(flags & kBarsUpdateBars))
        return;
    for (int slot = 0; slot < m_count; ++slot) {
        KtBar* bar = m_slots[slot];
        if (!bar)
            continue;
        // A relayout is a separate job: with that flag the bars are only resized, and their own
        // UpdateState is not called.
        if (!(flags & kBarsUpdateRelayout)) {
            bar->UpdateState(static_cast<unsigned>(flags));
            continue;
        }
        // A docked tool box takes the length of its dock bar again.
        KtBarWindow* window = bar->Window();
        if (!bar->IsToolBar() || !window || bar->IsFloatingNow() || !window->HasDockBar())
            continue;
        const int dockId = window->DockBarId();
        const int length = window->DockBarLength();
        // A dock bar that has no length yet gives nothing to lay the tools out in.
        if (!IsDockId(dockId) || length <= 0)
            continue;
        const bool vertical = bar->IsDockedVert();
        const KtBarSize size = bar->CalcDynamicLayout(length, vertical ? kBarLayoutVertDock : kBarLayoutHorzDock);
        PfRect rect = window->WindowRect();
        // Only the side along the dock bar is taken from the new layout: the height in a vertical
        // dock, the width in a horizontal one.
        if (vertical)
            rect.height = size.cy;
        else
            rect.width = size.cx;
        // Only the size changes: right after the frame shows, the windows'
        // places on the screen are not yet those of their panes, and a
        // bar docked again at one would lose its place along the dock.
        window->ResizeInDock(rect);
    }
}

void KtBars::UpdateDrawing(KtDwg* dwg)
{
    for (int slot = 0; slot < m_count; ++slot)
        if (m_slots[slot])
            m_slots[slot]->UpdateDrawing(dwg);
}

void KtBars::OnTableChange(int table, int row, KtDwg* dwg)
{
    for (int slot = 0; slot < m_count; ++slot)
        if (KtBar* bar = m_slots[slot]; bar && bar->IsControlBar())
            bar->OnTableChange(table, row, dwg);
}

// Appends one menu item per listed bar and returns their number. The item's id is kCmdBarStatus
// plus the slot, so the chosen bar can be told from the command; skipped slots leave gaps in the
// ids rather than shifting them.
int KtBars::BuildBarList(KtCmd* command, unsigned flags)
{
    if (!command)
        return 0;
    unsigned breaks = flags & kBarListBreaks;
    int appended = 0;
    auto append = [&](int id, const KtBar& bar) {
        const unsigned check = bar.IsVisible() ? kBarListChecked : 0;
        command->AppendContextMenu(id, breaks | check, bar.GetName());
        // The break belongs before the first item only, whichever bar that turns out to be.
        breaks = 0;
        ++appended;
    };
    if (m_statusBar)
        append(kCmdBarStatus, *m_statusBar);
    const uint32_t appFlags = AppFlags();
    for (int slot = 1; slot < m_count; ++slot) {
        KtBar* bar = m_slots[slot];
        if (!bar || !bar->IsExposed() || !bar->IsExposedPopup())
            continue;
        if (slot == kBarSlotProperty && (appFlags & CAF_NOPROPERTYBAR))
            continue;
        if (slot == kBarSlotEdit && (appFlags & CAF_NOEDIT))
            continue;
        if (slot == kBarSlotUserButton) {
            auto* tools = dynamic_cast<KtBar_Tool*>(bar);
            // A user-button bar without buttons would show nothing, so it is not offered.
            if (!tools || tools->GetCtlCount() == 0)
                continue;
        }
        append(kCmdBarStatus + slot, *bar);
    }
    return appended;
}

// Bars with a dock bar id below 1, the floating ones among them, come first. The docked ones
// follow, one dock bar at a time in the order of kDockOrder, leaving out those already laid out.
void KtBars::InitLayout(wxWindow* /*frame*/)
{
    // The bars lay themselves out in the application's frame.
    for (int slot = 0; slot < m_count; ++slot)
        if (KtBar* bar = m_slots[slot]; bar && bar->GetDockBarId() < 1)
            bar->InitLayout();
    for (int dockId : kDockOrder) {
        std::vector<KtBar*> side;
        for (int slot = 0; slot < m_count; ++slot)
            if (KtBar* bar = m_slots[slot];
                bar && bar->GetDockBarId() == dockId && !(bar->GetLayoutFlags() & kBarLaidOut))
                side.push_back(bar);
        // Bars docked earlier in a row stand before those after them.
        std::stable_sort(side.begin(), side.end(), [](const KtBar* a, const KtBar* b) {
            const PfPoint pa = a->GetDockPoint(), pb = b->GetDockPoint();
            // Sorted by x, then by y: (50,0), (0,30), (0,0) becomes (0,0), (0,30), (50,0). Bars at
            // the same point keep their slot order because the sort is stable.
            return pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y;
        });
        for (KtBar* bar : side)
            bar->InitLayout();
    }
    m_initialized = true;
}
