#pragma once
// The application's collection of control bars: 64 slots, the status bar
// kept apart, the common bar metrics and fonts, and the operations that go
// to every bar at once (drawing, table and state changes, the start-up
// layout, hiding and showing all, the bar list of context menus).
// Toolkit-free: a bar's window is reached through the bar itself.
#include <cstdint>

#include "core/app/KtAppResources.h"
#include "core/bars/KtBar.h"

class KtCmd;
class KtDwg;

// The fixed slots of the collection.
inline constexpr int kBarSlotStatus = 0;
inline constexpr int kBarSlotStandard = 1;
inline constexpr int kBarSlotInput = 2;
inline constexpr int kBarSlotProperty = 3;
inline constexpr int kBarSlotEdit = 4;
inline constexpr int kBarSlotMenu = 5;
inline constexpr int kBarSlotSnap = 6;
inline constexpr int kBarSlotUserButton = 8;
inline constexpr int kBarSlotContent = 11;
inline constexpr int kBarSlotWizardTools = 12;
inline constexpr int kBarSlotDefault = 13;
inline constexpr int kBarSlotJumpSnap = 14;
inline constexpr int kBarSlotSnapLockState = 19;
// Slots handed out to bars registered without one (user tool boxes).
inline constexpr int kBarSlotFirstFree = 21;
inline constexpr int kBarSlots = 64;

// The menu item bits the bar list uses (the bar-list commands are
// kCmdBarStatus + slot).
inline constexpr unsigned kBarListChecked = 0x08; // MF_CHECKED
inline constexpr unsigned kBarListBreaks = 0x60;  // MF_MENUBARBREAK | MF_MENUBREAK

// UpdateState's flags: 0x1 the bars bring themselves up to date; with 0x2
// the docked tool boxes are laid out again along their dock instead.
inline constexpr unsigned long kBarsUpdateBars = 0x1;
inline constexpr unsigned long kBarsUpdateRelayout = 0x2;

// The dock layout modes of a tool box's dynamic layout along its dock.
inline constexpr uint32_t kBarLayoutVertDock = 0x1010;
inline constexpr uint32_t kBarLayoutHorzDock = 0x1008;

class KtBars {
public:
    KtBars();
    // Deletes the bars of the slots that are still registered; a bar
    // unregisters itself when its window or its owner deletes it, so none is
    // deleted twice. The status bar is not the collection's.
    virtual ~KtBars();
    KtBars(const KtBars&) = delete;
    KtBars& operator=(const KtBars&) = delete;

    // Puts bar into slot index and answers the slot used: kBarIndexFree takes
    // the first free slot from 21 (none free: message 9257 and kBarIndexFree),
    // 0 makes it the status bar, 1-63 takes that slot without changing the
    // count; an index outside 0-63 is refused with kBarIndexFree.
    virtual int Register(KtBar* bar, int index);
    // Empties slot index (0 the status bar) and sets the count to one past
    // the highest slot still occupied; kBarIndexFree.
    virtual int Unregister(int index, KtBar* bar);
    // The first bar below the count whose section is section (case ignored).
    virtual KtBar* GetBar(const char* section) const;
    // The control, bar, caption and scroll heights and the fonts from the
    // application's bar metrics.
    virtual void InitMetrics();
    // Hides every visible bar (true) or shows again those it hid (false);
    // whether any bar changed. Nothing when the state is the same.
    virtual bool HideAll(bool hide);
    // Every tool box button of commandId takes its picture anew.
    virtual void UpdateBitmap(int commandId);
    // commandId becomes the selected command: every tool box releases its
    // pressed button, and each set holding the command shows it as its
    // current tool, pressed (a set that keeps its default on top, or every
    // set with setting 362 on, keeps its current tool and shows that one
    // pressed). A command without a button leaves no button pressed.
    virtual void SelectTool(int commandId);
    // The command SelectTool selected last (0: none yet).
    int GetSelectedTool() const { return m_selectedTool; }
    void SetSelectedTool(int commandId) { m_selectedTool = commandId; }
    // The selected command goes into the ring of earlier selections (three
    // places, the index wrapping from 2 to 0).
    virtual void PushTool();
    // The ring's last command comes back: the bar that held a button
    // releases its pressed set, and the command is selected again.
    virtual void RestoreTool();
    // Repaints every button of commandId; with clearPressed the bars found
    // release their pressed sets. Whether any button was found.
    virtual bool InvalidateTool(int commandId, bool clearPressed);
    // The slot of the bar whose set is held down (kBarIndexFree: none).
    int GetPressedBar() const { return m_pressedBar; }
    void SetPressedBar(int slot) { m_pressedBar = slot; }
    virtual void UpdateState(unsigned long flags);
    virtual void UpdateDrawing(KtDwg* dwg);
    // The slot of the bar whose window is window: 0 the status bar's,
    // kBarIndexFree none.
    virtual int FindHWND(const KtBarWindow* window) const;
    virtual void OnTableChange(int table, int row, KtDwg* dwg);
    // Appends the bar list to command's context menu; the items appended.
    virtual int BuildBarList(KtCmd* command, unsigned flags);
    // Lays the bars out on the main frame: the floating first, then the
    // docked side by side in order of their dock points.
    virtual void InitLayout(wxWindow* frame);
    virtual bool Initialized() const { return m_initialized; }

    // Slot slot's bar; null for an empty slot or one outside 0-63.
    KtBar* GetBar(int slot) const;
    KtBar* GetBar(const KtBarWindow* window) const;

    int GetControlHeight() const { return m_controlHeight; }
    int GetBarHeight() const { return m_barHeight; }
    int GetBarCaptionHeight() const { return m_captionHeight; }
    int GetBarScrollHeight() const { return m_scrollHeight; }
    // The fonts InitMetrics took; null before.
    const KtFontDescription* GetBarFont() const { return m_hasFonts ? &m_barFont : nullptr; }
    const KtFontDescription* GetBarCaptionFont() const { return m_hasFonts ? &m_captionFont : nullptr; }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count < 0 ? 0 : (count > m_capacity ? m_capacity : count); }
    void IncrementCount() { SetCount(m_count + 1); }
    int GetCapacity() const { return m_capacity; }
    int GetCurrent() const { return m_current; }
    void SetCurrent(int slot) { m_current = slot; }
    bool AllHidden() const { return m_allHidden; }
    KtBar* GetStatusBar() const { return m_statusBar; }
    KtBar* GetInputBar() const { return GetBar(kBarSlotInput); }
    KtBar* GetPropertyBar() const { return GetBar(kBarSlotProperty); }
    KtBar* GetEditBar() const { return GetBar(kBarSlotEdit); }
    KtBar* GetUserButtonBar() const { return GetBar(kBarSlotUserButton); }
    KtBar* GetContentBar() const { return GetBar(kBarSlotContent); }
    KtBar* GetJumpSnapBar() const { return GetBar(kBarSlotJumpSnap); }
    KtBar* GetSnapLockStateBar() const { return GetBar(kBarSlotSnapLockState); }

private:
    // One past the highest occupied slot.
    int HighestCount() const;

    bool m_initialized = false;
    bool m_allHidden = false;
    int m_controlHeight = 12;
    int m_barHeight = 16;
    int m_captionHeight = 12;
    int m_scrollHeight = 11;
    bool m_hasFonts = false;
    KtFontDescription m_barFont;
    KtFontDescription m_captionFont;
    int m_count = 0;
    int m_capacity = kBarSlots;
    int m_current = 0;
    int m_selectedTool = 0;
    int m_ring[3] = {};
    int m_ringIndex = 0;
    int m_pressedBar = kBarIndexFree;
    KtBar* m_statusBar = nullptr;
    KtBar* m_slots[kBarSlots] = {};
};

// The application's collection (null before the application made it).
KtBars* KtGetBars();

// The collection's PushTool, RestoreTool and InvalidateTool (nothing, and
// false, without a collection).
void CAD_BarsPushTool();
void CAD_BarsRestoreTool();
bool CAD_BarsInvalidateTool(int commandId, bool clearPressed);

// Whether command's button shows pressed: 1 pressed, 2 not pressed for the
// built-in toggles while a drawing is active (the grid kinds 74-78 by the
// drawing's GridType, the snap modes by the active command's snap word, the
// locks by its lock mode, 1600-1602 by the display mode); for every other
// command, and for all without an active drawing, 1 when the application's
// IsToolPressed says so, else 0.
int CAD_ToolPressedState(int commandId);
// The display mode of the 3D views (0, 1 or 2) that commands 1600-1602
// choose; 0 until a view kind sets it.
int CAD_ToolDisplayMode();
void CAD_ToolSetDisplayMode(int mode);
