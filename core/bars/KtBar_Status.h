#pragma once
// The drawing programs' status bar: the message pane with its history of
// earlier messages, the absolute and relative cursor coordinates in the mode
// the user chose, and the tray of state icons (the macro-running icon). It is
// entry 0 of the application's bars. The texts, the pane layout and the mode
// in effect are plain functions; the window is reached through KtStatusPanes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtBar.h"
#include "core/commands/CAD_InputXYZ.h"

class KtDwg;
class KtDwgUnits;
class KtView;

// Tray bits: 2 the macro-running icon; 1 takes a cell and draws nothing.
inline constexpr uint32_t kStatusTrayMacro = 0x2;
inline constexpr uint32_t kStatusTrayBlank = 0x1;
// The panes.
inline constexpr int kStatusPaneMessage = 0;
inline constexpr int kStatusPaneAbsolute = 1;
inline constexpr int kStatusPaneRelative = 2;
inline constexpr int kStatusPaneTray = 3;
// SetText's styles: no borders; owner-drawn (the text's number is the data).
inline constexpr int kStatusTextNoBorders = 256;
inline constexpr int kStatusTextOwnerDraw = 4096;
// Setting 39's bits.
inline constexpr int kDialAbsolute = 0x1;
inline constexpr int kDialRelative = 0x2;
// The sheet's pages.
inline constexpr int kDlgMessageAreaOptions = 2116;
inline constexpr int kDlgCoordinateOptions = 2130;

// ---- Pane layout ---------------------------------------------------------

struct KtStatusLayoutInput {
    int clientWidth = 0;    // the main window's client width
    int fontHeight = 0;     // the bar font's text height
    bool maximized = false; // no grip allowance while maximized
    int sampleWidth = 0;    // the width of the sample coordinate text
    bool threeD = false;    // three values per coordinate text
    int gap = 0;            // between panes
    uint32_t trayBits = 0;  // the tray's bits; none: no tray
};
// The panes' right edges, left to right (3 panes, or 5 with the tray).
std::vector<int> KtStatusPaneEdges(const KtStatusLayoutInput& in);
// The coordinate panes' width: the smaller of a fifth of the width and the
// sample text times the number of values.
int KtStatusCoordinateWidth(const KtStatusLayoutInput& in);
// The tray bit under x in a tray pane from left to right (0: none): the
// rightmost cell is the lowest set bit.
uint32_t KtStatusTrayBitAt(uint32_t bits, int left, int right, int x);

// ---- The mode in effect --------------------------------------------------

// chosen unless match (setting 267) holds in a two-dimensional program:
// then Page XY with the page switch on, else 5 + the grid style (0-4).
int KtStatusModeInEffect(int chosen, bool match, bool threeD, bool pageSwitch, int gridStyle);
// Of a drawing (null: the chosen mode 0 and relative 1 of a new drawing).
int CAD_StatusAbsoluteMode(const KtDwg* drawing);
int CAD_StatusRelativeMode(const KtDwg* drawing);
// The system the relative text is written in: the absolute mode in effect,
// but distance and angle for the XY forms (0, 5, 11, 14) while the drawing's
// chosen relative mode is Polar.
int KtStatusRelativeSystem(int absoluteInEffect, int chosenRelative);

// ---- Coordinate texts ----------------------------------------------------

struct KtStatusCoordinateInput {
    KtInputXYZFrame frame;
    int absoluteMode = kInputXY;
    int relativeMode = kInputPolar; // the system of the relative text
    KtGePoint3d point;
    bool hasLast = false;
    KtGePoint3d last;
    const KtDwgUnits* units = nullptr; // the drawing's units (null: the current drawing)
};
struct KtStatusCoordinateTexts {
    std::string absolute;
    std::string relative; // empty without a last point
    bool hasRelative = false;
};
// The values that typed in the mode would give the point back (and from
// the last point, for the relative text), each with the drawing's
// precision, joined by ", ". A mode that cannot show the point leaves its
// text empty.
KtStatusCoordinateTexts KtStatusCoordinates(const KtStatusCoordinateInput& in);
// One system's values as the panes show them.
std::string KtStatusFormatValues(int system, const KtGePoint3d& values, const KtDwgUnits* units);

// ---- The history ring ----------------------------------------------------

class KtStatusHistory {
public:
    explicit KtStatusHistory(int size);
    // text becomes the newest entry (an empty text or a repeat of the
    // newest is not kept again).
    void Add(const std::string& text);
    // The ring's capacity becomes size (at least 1): lowering it keeps the
    // newest size - 1 entries, oldest first; raising it keeps them all.
    void Resize(int size);
    int Size() const { return int(m_texts.size()); }
    int Count() const { return m_count; }
    int Start() const { return m_start; }
    int Next() const { return m_next; }
    // Oldest first.
    std::vector<std::string> Entries() const;
    // Each entry followed by a line break, at most 32,767 characters.
    std::string Joined() const;

private:
    std::vector<std::string> m_texts;
    int m_start = 0;
    int m_next = 0;
    int m_count = 0;
};

// ---- The window ----------------------------------------------------------

// What the bar asks of its window (the toolkit's status bar, or a recording
// one in tests and benchmarks).
class KtStatusPanes {
public:
    virtual ~KtStatusPanes() = default;
    virtual int GetPartCount() const = 0;
    virtual std::vector<int> GetParts() const = 0;
    virtual std::string GetText(int pane) const = 0;
    virtual PfRect GetRect(int pane) const = 0;
    // Horizontal and vertical borders and the gap between panes.
    virtual void GetBorders(int borders[3]) const = 0;
    virtual void SetParts(const std::vector<int>& edges) = 0;
    virtual void SetSimple(bool simple) = 0;
    virtual bool IsSimple() const = 0;
    virtual void SetText(int pane, int style, const std::string& text) = 0;
    // The client width of the main window, the bar font's height, the
    // sample text's width; whether the frame is maximized or minimized.
    virtual int ClientWidth() const = 0;
    virtual int FontHeight() const = 0;
    virtual int TextWidth(const std::string& text) const = 0;
    virtual bool FrameMaximized() const = 0;
    virtual bool FrameMinimized() const { return false; }
    // Shows or hides the window (the frame lays out again).
    virtual void ShowPanes(bool show) = 0;
    virtual void Repaint() {}
};

class KtBar_Status : public KtBar {
public:
    KtBar_Status();
    ~KtBar_Status() override;

    // The panes' window (not owned); null: the bar has none yet.
    void SetPanes(KtStatusPanes* panes);
    KtStatusPanes* Panes() const { return m_panes; }
    // Registers the bar at entry 0 and makes its history; false (after the
    // out-of-memory message) when the history cannot be made.
    bool Attach(KtStatusPanes* panes);

    // Thin wrappers over the window.
    int GetPartCount() const;
    std::vector<int> GetParts() const;
    std::string GetText(int pane) const;
    // The pane's text length in bytes.
    int GetTextLength(int pane) const { return int(GetText(pane).size()); }
    PfRect GetRect(int pane) const;
    void GetBorders(int borders[3]) const;
    void SetParts(const std::vector<int>& edges);
    void SetSimple(bool simple);
    void SetText(int pane, int style, const std::string& text);

    bool ShowHide(bool show, uint32_t flags) override;
    void InitLayout() override {}
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    bool DestroyWindow() override;

    // The tray bit under x (0: none).
    uint32_t GetTrayItemFromPt(PfPoint point) const;
    // Lays the panes out again and repaints.
    void UpdateTray();
    // The pane layout for the window's size now (nothing while minimized or
    // without width); the active command shows its prompt again.
    void OnSize();
    uint32_t TrayBits() const;

    // The message pane got text: it joins the history.
    void NoteMessage(const std::string& text);
    KtStatusHistory& History() { return m_history; }
    const KtStatusHistory& History() const { return m_history; }
    // Shows texts in panes 1 and 2 by setting 39's bits.
    void ShowCoordinateTexts(const KtStatusCoordinateTexts& texts);
    // The tooltip text over x (empty: none).
    std::string TipAt(PfPoint point) const;
    // Remembers where the context menu was asked (bar coordinates).
    void SetMenuPoint(PfPoint point) { m_menuPoint = point; }
    PfPoint MenuPoint() const { return m_menuPoint; }
    // The sheet opens on its coordinates page: the menu point lies more than
    // 2 pixels right of the message pane.
    bool SheetStartsOnCoordinates() const;
    // Opens the Status Bar Properties sheet.
    void RunProperties();

private:
    KtStatusPanes* m_panes = nullptr;
    KtStatusHistory m_history;
    std::string m_sample;
    PfPoint m_menuPoint{0, 0};
};

// The bar at entry 0 of the application's bars; null without one.
KtBar_Status* KtGetStatusBar();

// Empties the coordinate panes; while a macro runs with setting 76 on the
// tray shows its icon.
void CAD_StatusClearPanes();
// Formats and shows the coordinates of world point in view's drawing.
void CAD_StatusShowCoordinates(KtView* view, const KtGePoint3d& world);
// CAD_StatusShowCursorXYZ (core/views/CAD_StatusReadout.h) shows the world
// point under a view position through the readout installed below: snapped
// to the grid while the drawing's grid snap is on, as
// CAD_StatusShowCoordinates shows it.
// Whether the current mouse move still needs its coordinates shown.
bool CAD_StatusCoordsPending();
void CAD_StatusSetCoordsPending(bool pending);

// ---- The properties sheet's rules ------------------------------------------

// What the two pages show and take.
struct KtStatusSheetState {
    // Message page.
    std::string history;
    bool commandLevel = true;
    bool commandName = true;
    int historySize = 16;
    // Coordinates page.
    bool showAbsolute = true;
    bool showRelative = true;
    bool matchGrid = true;
    bool rubberbandLength = true;
    bool hasDrawing = false;
    int absoluteMode = kInputXY;
    int relativeMode = kInputPolar;
};
// The state from the settings, the history and the active drawing.
KtStatusSheetState KtStatusSheetOpen(const KtBar_Status& bar, const KtDwg* drawing);
// The mode buttons of a toolbar: 8 in a two-dimensional program, 6 in a
// three-dimensional one, in their order.
std::vector<int> KtStatusModeButtons(bool threeD);
// OK: the settings stored and written, the history resized, and with a
// drawing its modes sent (commands 620 + mode and 1020 + mode) and the
// coordinate panes emptied; false when the size lies outside setting 62's
// range (nothing is changed).
bool KtStatusSheetApply(KtBar_Status& bar, const KtStatusSheetState& state);

// The toolkit's sheet runner the window layer installs (null: none).
using KtStatusSheetRunner = void (*)(KtBar_Status& bar, bool startOnCoordinates);
KtStatusSheetRunner KtSetStatusSheetRunner(KtStatusSheetRunner runner);

// Installs the bar's readout for the drawing panes (KtBarsInstall does).
void KtStatusInstallReadout();
void KtStatusRemoveReadout();
