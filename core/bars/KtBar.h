#pragma once
// The base of every dockable control bar: where the bar lies and what its
// settings keep of it, its frame, gripper and sizing strips, its context
// menu and the bar commands. Toolkit-free: the bar's window is a class of
// its own (core/bars/KtBarWx.h) that the bar reaches through KtBarWindow,
// so everything here is decided without a display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "resources/kt2/Kt2CommandIds.h"

class wxWindow;
class KtCtl;
class KtDwg;
class KtODMenuItemArray;

// ---- Names of the toolkit's numbers the bars use -----------------------------

// The frame's dock bars by id; a bar's dock bar id of 0 or below floats it,
// its absolute value naming the dock bar to return to.
inline constexpr int kBarDockTop = 59419;    // AFX_IDW_DOCKBAR_TOP
inline constexpr int kBarDockLeft = 59420;
inline constexpr int kBarDockRight = 59421;
inline constexpr int kBarDockBottom = 59422; // AFX_IDW_DOCKBAR_BOTTOM

// The first bar window id; a bar's window id is this plus its index.
inline constexpr int kBarWindowIdBase = 0xE820;
// The index that asks the collection for a free slot.
inline constexpr int kBarIndexFree = static_cast<int>(0x80000000u);

// Bar styles.
inline constexpr uint32_t kCbrsFloating = 0x0001;     // CBRS_FLOATING
inline constexpr uint32_t kCbrsTooltips = 0x0010;     // CBRS_TOOLTIPS
inline constexpr uint32_t kCbrsFlyBy = 0x0020;        // CBRS_FLYBY
inline constexpr uint32_t kCbrsBorderBottom = 0x0800; // CBRS_BORDER_BOTTOM
inline constexpr uint32_t kCbrsAlignLeft = 0x1000;    // CBRS_ALIGN_LEFT
inline constexpr uint32_t kCbrsAlignTop = 0x2000;     // CBRS_ALIGN_TOP
inline constexpr uint32_t kCbrsAlignRight = 0x4000;   // CBRS_ALIGN_RIGHT
inline constexpr uint32_t kCbrsAlignBottom = 0x8000;
inline constexpr uint32_t kCbrsAlignAny = 0xF000;
// The window styles of a bar's window.
inline constexpr uint32_t kBarWindowStyle = 0x42002800; // child, clip children, top, bottom border
inline constexpr uint32_t kBarWindowVisible = 0x10000000;

// Layout modes of CalcDynamicLayout.
inline constexpr uint32_t kLmStretch = 0x01;
inline constexpr uint32_t kLmHorz = 0x02;
inline constexpr uint32_t kLmMruWidth = 0x04;
inline constexpr uint32_t kLmHorzDock = 0x08; // LM_HORZDOCK
inline constexpr uint32_t kLmVertDock = 0x10; // LM_VERTDOCK
inline constexpr uint32_t kLmLengthY = 0x20;  // LM_LENGTHY
inline constexpr uint32_t kLmCommit = 0x40;   // LM_COMMIT
// The bar's own mode: the layout takes the given length as it is.
inline constexpr uint32_t kLmOwnLength = 0x1000;

// Hit codes of the bar's frame.
inline constexpr int kHitClient = 1;
inline constexpr int kHitLeft = 10;
inline constexpr int kHitRight = 11;
inline constexpr int kHitTop = 12;
inline constexpr int kHitBottom = 15;

// The layout flags.
inline constexpr uint32_t kBarLaidOut = 0x1;
inline constexpr uint32_t kBarHiddenByHideAll = 0x2;

// ShowHide's flags.
inline constexpr uint32_t kBarShowWrite = 0x1;   // write "Display" afterwards
inline constexpr uint32_t kBarShowDelayed = 0x2; // the frame shows or hides it later

// The application's state bit: bars were moved; the frame's next layout
// fits the tool bars to their dock rows again.
inline constexpr uint32_t kAppStateBarsMoved = 0x0400;
// The application flag that keeps the bar list and the edit command out of
// the bars' context menus.
inline constexpr uint32_t kAppFlagNoBarList = 0x100000;
// The application flag under which context-help mode still runs commands.
inline constexpr uint32_t kAppFlagHelpRunsCommands = 0x2000;

// The bar commands (a bar shows no context menu during kCmdModalDialog).
inline constexpr int kCmdBarCustomize = kCmdCustomize;
inline constexpr int kCmdBarHide = kCmdHideBar;
inline constexpr int kCmdBarSizeFirst = kCmdCommand45;
inline constexpr int kCmdBarSizeLast = kCmdCommand50;
inline constexpr int kCmdBarEdit = kCmdEditToolbar;
inline constexpr int kCmdBarStatus = kCmdBarListFirst;
inline constexpr int kCmdBarLast = kCmdBarListLast;
// The help command the bar's help request sends to the main window.
inline constexpr int kCmdHelp = 0xE146; // ID_HELP

// The widths of the bar's frame parts.
inline constexpr int kBarSizerWidth = 6;

// ---- The bar's record of where it lies --------------------------------------

// Where the bar was last docked and floated: the dock bar it returns to, the
// last docked rectangle (in that dock bar's coordinates) and the floating
// frame's last position on the screen. The window updates it whenever the user docks,
// floats, moves or sizes the bar.
struct KtBarDockContext {
    int lastDockId = kBarDockTop;
    PfRect lastDockRect{};
    PfPoint lastFloatPoint{};
    constexpr bool operator==(const KtBarDockContext&) const = default;
};

// A size of the dynamic layout.
struct KtBarSize {
    int cx = 0, cy = 0;
    constexpr bool operator==(const KtBarSize&) const = default;
};

// The widths the bar's frame takes from each side of its window.
struct KtBarInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const KtBarInsets&) const = default;
};

// One stroke of the bar's frame, in the window's coordinates. Lines run as
// the points do, the last point left out (as a pen draws); Fill fills rect
// in the face colour; Raised and Etched draw that edge around rect.
struct KtBarStroke {
    enum class Kind { Line, Fill, Raised, Etched };
    enum class Colour { Face, Shadow, Highlight };
    Kind kind = Kind::Line;
    Colour colour = Colour::Face;
    std::vector<PfPoint> points;
    PfRect rect{};
    bool operator==(const KtBarStroke&) const = default;
};

// The switches of the bar look the frame is drawn by (the application's bar
// metrics): the flat controls, the desktop's flat menus and the gripper's
// width.
struct KtBarFrameLook {
    bool flatControls = true;
    bool flatMenus = false;
    int gripper = 5;
};
// The look of the application's bar metrics now.
KtBarFrameLook KtBarFrameLookNow();

// ---- What the bar asks of its window ----------------------------------------

// The bar's window: one pane of the main frame's docking (core/bars/KtBarWx.h)
// or, in tests, a double.
class KtBarWindow {
public:
    virtual ~KtBarWindow() = default;
    // The toolkit's window.
    virtual wxWindow* Handle() const = 0;
    // The window's text; floating: also the caption of its floating frame.
    virtual void SetText(const std::string& text, bool floating) = 0;
    virtual bool IsShown() const = 0;
    // The bar lies in a dock bar or a floating frame.
    virtual bool HasDockBar() const = 0;
    // The bar lies in a floating frame.
    virtual bool IsFloating() const = 0;
    // The id of the dock bar it lies in (kBarDockTop ...); 0 floating or
    // nowhere.
    virtual int DockBarId() const = 0;
    // The window's rectangle in screen coordinates.
    virtual PfRect WindowRect() const = 0;
    // The screen point of the top-left of dock bar dockId's client; false
    // when the frame has no such dock bar.
    virtual bool DockBarOrigin(int dockId, PfPoint& origin) const = 0;
    // The length of the dock bar the bar lies in (its width at the top or
    // bottom, its height at a side); 0 when it lies in none.
    virtual int DockBarLength() const { return 0; }
    // Shows or hides the bar (delayed: at the frame's next layout), as the
    // frame's ShowControlBar does.
    virtual void ShowBar(bool show, bool delayed) = 0;
    // Floats the bar with its frame's top-left at screen point.
    virtual void FloatAt(PfPoint screen) = 0;
    // Docks the bar into dock bar dockId at rect (screen coordinates).
    virtual void DockAt(int dockId, const PfRect& rect) = 0;
    // A docked bar takes rect's size where it lies: its row and its place
    // along the dock stay. rect is the window's rectangle with the new size.
    virtual void ResizeInDock(const PfRect& rect) { DockAt(DockBarId(), rect); }
    // The floating frame shows a close box.
    virtual void SetCloseBox(bool enable) = 0;
    // Puts the floating frame at the top without activating it.
    virtual void RaiseFloating() = 0;
    // The frame's insets changed: lay the children out again and repaint
    // (SetWindowPos with the frame-changed flags on the toolkit's bars).
    virtual void FrameChanged() = 0;
    // Repaints the client without erasing.
    virtual void Invalidate() = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // The sizing outline at rect (screen coordinates); Hide takes it away.
    virtual void ShowOutline(const PfRect& rect) = 0;
    virtual void HideOutline() = 0;
    // Destroys the window (the bar object stays).
    virtual void DestroyBarWindow() = 0;
    // Reads where the user put the window into the bar's record now.
    virtual void UpdateRecord() {}
};

// Makes a bar's window under parent with window id id; null when it cannot
// be made. The toolkit's maker is installed by KtUseBarWindows
// (core/bars/KtBarWx.h); tests install their own.
class KtBar;
using KtBarWindowMaker = KtBarWindow* (*)(KtBar& bar, wxWindow* parent, uint32_t style, int id);
// Installs maker; answers the one installed before.
KtBarWindowMaker KtSetBarWindowMaker(KtBarWindowMaker maker);
KtBarWindowMaker KtGetBarWindowMaker();

// ---- The bar -----------------------------------------------------------------

class KtBar {
public:
    // section: the bar's settings key and caption while it has no name (at
    // most 31 characters); barIndex: its slot (kBarIndexFree: a free one);
    // defaultName: its caption, or null.
    KtBar(const char* section, int barIndex, const char* defaultName);
    virtual ~KtBar();
    KtBar(const KtBar&) = delete;
    KtBar& operator=(const KtBar&) = delete;

    // The factory defaults of the bar, before Create (whose settings
    // override them). Both answer true.
    bool SetDefaults(PfPoint& floating, uint32_t mruWidth, int dockBarId, bool visible);
    bool SetDefaults(PfPoint& floating, PfPoint& dockPoint, uint32_t mruWidth, int dockBarId, bool visible);

    // ---- The bar's own operations, in their order ----
    virtual bool IsEditBar() { return false; }
    virtual bool IsToolBar() { return false; }
    virtual bool IsControlBar() { return false; }
    virtual bool IsUserButton() { return false; }
    virtual bool AllowToolbarEdit() { return false; }
    // Docks or floats the bar at its remembered place.
    virtual void InitLayout();
    // "Display": the visible flag afterwards.
    virtual bool ReadDisplay();
    // "Position", "MRUWidth", "Edge", "DockPosition", "DockSize": true.
    virtual bool ReadPosition();
    // "Name": the caption when present.
    virtual void ReadName();
    virtual void ReadSize() {}
    // Writes "Display"; the visible flag.
    virtual bool WriteDisplay();
    // Writes "Edge", "DockPosition", "DockSize", "Position", "MRUWidth" and
    // "Display" from the docking context (final: the bar is going away;
    // the base does not use it).
    virtual void WritePosition(bool final);
    virtual void WriteName();
    virtual void WriteSize() {}
    // GetName() copied into buffer, cut to length (with its NUL).
    virtual void GetName(char* buffer, unsigned length) const;
    // The name, or the section while the name is empty.
    virtual std::string GetName() const;
    // The caption from a text of the string library (when it loads).
    virtual void SetName(unsigned stringId);
    // The caption (at most 31 characters), also the window's text.
    virtual void SetName(const char* text);
    virtual const char* GetSection() const { return m_section.c_str(); }
    // The context menu (flags: the break flags of its first item); false
    // when nothing was shown.
    virtual bool AppendContextMenu(unsigned flags);
    virtual void BringBarToTop();
    // The visible flag afterwards (flags: kBarShowWrite, kBarShowDelayed).
    virtual bool ShowHide(bool show, uint32_t flags);
    virtual void EnableClose(bool enable);
    // Hides the bar, takes it out of the collection and deletes it.
    virtual void Remove();
    virtual void UpdateDrawing(KtDwg* /*drawing*/) {}
    virtual bool UpdateState(unsigned /*flags*/) { return false; }
    virtual void OnTableChange(int /*table*/, int /*row*/, KtDwg* /*drawing*/) {}
    virtual KtCtl* FindPicture(int /*id*/) { return nullptr; }
    virtual KtCtl* FindMessage(int /*id*/) { return nullptr; }
    virtual KtCtl* FindCommand(int /*id*/) { return nullptr; }
    virtual KtCtl* FindColor(int /*id*/) { return nullptr; }
    virtual KtCtl* FindMenu(int /*id*/) { return nullptr; }
    virtual KtCtl* FindCheckBox(int /*id*/) { return nullptr; }
    virtual KtCtl* FindData(int /*id*/) { return nullptr; }
    virtual KtCtl* FindTable(int /*id*/) { return nullptr; }
    virtual KtCtl* FindDateTime(int /*id*/) { return nullptr; }
    virtual KtCtl* FindAnimation(int /*id*/) { return nullptr; }
    // Reads the settings, registers the bar and makes its window: nonzero
    // on success; on failure the bar is unregistered again.
    virtual int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle);

    // ---- What the toolkit's bar gives every bar ----
    // The bar's size for length in mode (kLm...): the base keeps its docked
    // size.
    virtual KtBarSize CalcDynamicLayout(int length, uint32_t mode);
    // Writes the bar's state (when it was laid out) and destroys the window.
    virtual bool DestroyWindow();
    // A command from the bar's menus or controls (wParam: its id in the low
    // word); always true.
    virtual bool OnCommand(uint32_t wParam, intptr_t lParam);
    // The bar style changed from oldStyle to newStyle.
    virtual void OnBarStyleChange(uint32_t oldStyle, uint32_t newStyle);
    // The bars refresh through UpdateState instead.
    virtual void OnUpdateCmdUI() {}

    // ---- Where the bar lies ----
    // 0 floating, 1 left, 2 right, 3 top, 4 bottom (the dock bar it lies in).
    int GetDockLocation() const;
    bool IsDockedVert() const;
    bool IsDockedRight() const;
    bool IsDocked() const;
    bool IsDockedTop() const;
    bool IsDockedBottom() const;
    bool IsDockedLeft() const;
    // The bar floats: its dock bar floats, or before it has one, its dock
    // bar id is 0 or below.
    bool IsFloatingNow() const;
    PfPoint GetDockPoint() const { return m_dockPoint; }
    PfPoint GetFloatingPosition() const { return m_floating; }
    KtBarSize GetDockSize() const { return m_dockSize; }
    // The factory default of the docked size, before Create.
    void SetDockSize(KtBarSize size) { m_dockSize = size; }
    int GetDockBarId() const { return m_dockBarId; }
    uint32_t GetMruWidth() const { return m_mruWidth; }
    void SetMruWidth(uint32_t width) { m_mruWidth = width; }
    // "MRUWidth" was read from the settings.
    bool IsMruWidthStored() const { return m_mruWidthStored; }
    const KtBarDockContext& DockContext() const { return m_context; }
    // The window tells where the user put the bar: docked into dockId at
    // rect (in that dock bar's coordinates), or floating (dockId 0) with its
    // frame at rect's top-left on the screen. The bar's dock bar id follows
    // (negated while floating).
    void PaneChanged(int dockId, const PfRect& rect);

    // ---- The fields ----
    bool IsExposed() const { return m_exposed; }
    void SetExposed(bool on) { m_exposed = on; }
    bool IsExposedPopup() const { return m_exposedPopup; }
    void SetExposedPopup(bool on) { m_exposedPopup = on; }
    bool IsCustomizable() const { return m_customizable; }
    void SetCustomizable(bool on) { m_customizable = on; }
    bool IsAdvanced() const { return m_advanced; }
    void SetAdvanced(bool on) { m_advanced = on; }
    bool IsVisible() const { return m_visible; }
    bool IsCloseEnabled() const { return m_closeEnabled; }
    int GetBarIndex() const { return m_barIndex; }
    uint32_t GetLayoutFlags() const { return m_layoutFlags; }
    void SetLayoutFlags(uint32_t flags) { m_layoutFlags = flags; }
    bool HasSavedState() const { return m_savedState; }
    bool HasSideSizer() const { return m_sideSizer; }
    bool HasBottomSizer() const { return m_bottomSizer; }
    void EnableSizers(bool side, bool bottom);
    int GetExtraCommand() const { return m_extraCommand; }
    void SetExtraCommand(int id) { m_extraCommand = id; }
    uint32_t GetBarStyle() const { return m_barStyle; }
    // The sides the bar may dock at (kCbrsAlign... bits, as Create took them).
    uint32_t GetDockStyle() const { return m_dockStyle; }
    // Changes the bar style (OnBarStyleChange follows).
    void SetBarStyle(uint32_t style);
    KtODMenuItemArray* MenuItems() const { return m_menuItems.get(); }
    // The window; null before Create and after DestroyWindow.
    KtBarWindow* Window() const { return m_window; }
    // Its toolkit window; null without one.
    wxWindow* GetWindowHandle() const;
    // The window went away with its parent: the bar forgets it.
    void WindowDestroyed() { m_window = nullptr; }

    // ---- The frame, as the window draws and asks it ----
    // What the frame takes from each side of a w x h window.
    KtBarInsets NcInsets() const { return NcInsets(KtBarFrameLookNow()); }
    KtBarInsets NcInsets(const KtBarFrameLook& look) const;
    // The hit code of screen point over a window at rect (screen).
    int HitTest(PfPoint point, const PfRect& rect) const;
    // The frame's strokes for a w x h window (none while floating).
    std::vector<KtBarStroke> NcStrokes(int w, int h) const { return NcStrokes(w, h, KtBarFrameLookNow()); }
    std::vector<KtBarStroke> NcStrokes(int w, int h, const KtBarFrameLook& look) const;
    // The gripper area of a w x h window in client coordinates (empty
    // while floating or without the flat look): the four-way cursor shows
    // over it and a press in it drags the bar.
    PfRect GripperRect(int w, int h) const { return GripperRect(w, h, KtBarFrameLookNow()); }
    PfRect GripperRect(int w, int h, const KtBarFrameLook& look) const;

    // ---- The window's input, as the bar handles it ----
    // A press on the frame with hit code at screen point.
    void OnNcLButtonDown(int hitCode, PfPoint screen);
    // A press in the client (before the docking's own drag).
    void OnLButtonDown();
    // The pointer at screen; true when a sizing drag took it.
    bool OnMouseMove(PfPoint screen);
    // A release at screen; true when a sizing drag ended.
    bool OnLButtonUp(PfPoint screen);
    void OnCaptureChanged();
    int SizingHitCode() const { return m_sizingHit; }
    // The outline of the sizing drag for the last point.
    PfRect SizingOutline() const;
    // The window is being moved or sized (the bars-moved state).
    void OnWindowPosChanging();
    // The window was shown (SWP_SHOWWINDOW), hidden (SWP_HIDEWINDOW) or
    // moved (no SWP_NOMOVE).
    void OnWindowPosChanged(bool shown, bool hidden, bool moved);
    // The context menu was asked for: the active command's pending menu
    // goes, then AppendContextMenu(0).
    void OnContextMenu();
    // Help was asked for on control id with the modifiers held.
    void OnHelp(int controlId, bool modifiers);

protected:
    // Makes the window (the installed maker); null when it cannot be made.
    virtual KtBarWindow* MakeWindow(wxWindow* parent, uint32_t style, int id);
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    void SetDockBarId(int id) { m_dockBarId = id; }

    void WriteValue(const char* name, const std::string& text) const;
    bool ReadValue(const char* name, const char* deflt, std::string& text) const;

private:
    void DrawOutline();
    PfRect OutlineFor(PfPoint last) const;

    // The toolkit's part.
    uint32_t m_barStyle = 0;
    uint32_t m_dockStyle = 0;
    KtBarDockContext m_context;
    uint32_t m_mruWidth = 100;
    bool m_mruWidthStored = false;
    KtBarWindow* m_window = nullptr; // owned by its wx parent

    bool m_savedState = false;
    uint32_t m_layoutFlags = 0;
    bool m_visible = true;
    std::string m_section; // at most 31 characters
    std::string m_name;    // at most 31 characters
    bool m_customizable = false;
    int m_barIndex = 0;
    bool m_exposed = true;
    bool m_exposedPopup = true;
    bool m_closeEnabled = true;
    bool m_advanced = false;
    PfPoint m_floating{ 100, 100 };
    PfPoint m_dockPoint{ -2, 0 };
    KtBarSize m_dockSize{ 100, 100 };
    int m_dockBarId = kBarDockTop;
    bool m_sideSizer = false;
    bool m_bottomSizer = false;
    int m_sizingHit = 0;
    PfPoint m_sizingStart{};
    PfPoint m_sizingLast{};
    std::unique_ptr<KtODMenuItemArray> m_menuItems;
    int m_extraCommand = 0;
};
