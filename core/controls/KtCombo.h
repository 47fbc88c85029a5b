#pragma once
// The drop-down list of a table control: a popup of its own under (or above)
// the control, on the control's monitor, whose rows the table fills and
// paints. It tracks the mouse from the press on the control, scrolls when a
// drag passes its edges, selects by typed letters, and closes on a choice,
// on Escape, on a click elsewhere or when it loses the mouse. The chosen row
// (or text) goes back to the control. The screen under it is not saved:
// the windows below repaint when it goes.
//
// This is the list's behaviour, free of any toolkit: the window layer gives
// it a window (KtComboWindow) through the toolkit it installs
// (KtComboSetToolkit) and passes the window's mouse, key, wheel and timer
// events on in screen coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblSinks.h"
#include "platform/PfGdiTypes.h"

class KtCombo;
class KtCtl;
class KtTbl;
class PfDrawTarget;

// Keys the list reads, as the window layer names them.
inline constexpr int kComboKeyReturn = 0x0D;
inline constexpr int kComboKeyEscape = 0x1B;
inline constexpr int kComboKeySpace = 0x20;
inline constexpr int kComboKeyPageUp = 0x21;
inline constexpr int kComboKeyPageDown = 0x22;
inline constexpr int kComboKeyEnd = 0x23;
inline constexpr int kComboKeyHome = 0x24;
inline constexpr int kComboKeyUp = 0x26;
inline constexpr int kComboKeyDown = 0x28;

// Rows a notch of the wheel scrolls.
inline constexpr int kComboWheelRows = 3;

// The popup and its list on the screen.
class KtComboWindow {
public:
    virtual ~KtComboWindow() = default;
    // Shows the popup above every window without activating it, takes the
    // mouse for the list and leaves the keyboard with the owner.
    virtual void Show() = 0;
    // Takes the popup off the screen; what it covered repaints.
    virtual void Hide() = 0;
    // The list is painted again (KtCombo::Paint).
    virtual void Invalidate() = 0;
    virtual void CaptureMouse(bool on) = 0;
    // The scroll timer: direction 1 down, -1 up; one at a time.
    virtual void StartScrollTimer(int direction, int intervalMs) = 0;
    virtual void StopScrollTimers() = 0;
    // Whether the primary mouse button is down at this moment.
    virtual bool PrimaryButtonDown() = 0;
};

// What the list asks of the window layer.
class KtComboToolkit {
public:
    virtual ~KtComboToolkit() = default;
    // Text measures in the bar font and the bold bar font.
    virtual KtTblTextMeasure& BarFont(bool bold) = 0;
    // The painter of row texts.
    virtual KtTblTextPainter* TextPainter() = 0;
    // A window's rectangle on the screen; false for none.
    virtual bool WindowRect(void* window, tagRECT& rect) = 0;
    // The monitor that holds point.
    virtual tagRECT MonitorRect(int x, int y) = 0;
    virtual int ScrollBarWidth() = 0;
    // Pending paints of the main window are done.
    virtual void UpdateMainWindow() = 0;
    // The tip of a row over rect (screen), and its end.
    virtual void ShowTip(const std::string& /*text*/, const tagRECT& /*rect*/) {}
    virtual void HideTip() {}
    // The popup frame at frame (screen) with the list inside it at list
    // (frame client coordinates); none when it cannot be made.
    virtual std::unique_ptr<KtComboWindow> CreateWindow(KtCombo& combo, const tagRECT& frame, const tagRECT& list,
        bool flatMenus) = 0;
};

// The tooltip window the window layer's lists show their rows' tips in:
// the views hold it, the drawing programs install it at start-up.
struct KtComboTips {
    void (*show)(const std::string& text, const tagRECT& screenRect) = nullptr;
    void (*hide)() = nullptr;
};
// Installs tips and answers the ones installed before.
KtComboTips KtComboSetTips(KtComboTips tips);
KtComboTips KtComboGetTips();

// Installs the toolkit every list uses; answers the previous one.
KtComboToolkit* KtComboSetToolkit(KtComboToolkit* toolkit);
KtComboToolkit* KtComboGetToolkit();

class KtCombo : public KtTblListSink {
public:
    // A list for owner (the text in text mode, else the row goes back). It
    // deletes itself when it closes, also when it fails to open.
    KtCombo(KtCtl* owner, int textMode);
    ~KtCombo() override;
    KtCombo(const KtCombo&) = delete;
    KtCombo& operator=(const KtCombo&) = delete;

    // Opens the list on the active drawing's table of tableId with current
    // shown; 1 open, 0 failed (the list is then deleted). The list is placed
    // against its owner; a point places an ownerless list's top-left corner.
    virtual int InitFromTable(unsigned tableId, int current, const PfPoint* point = nullptr);
    // Hands the item at index to the owner.
    virtual void OnSelect(int index);
    virtual void SetSelection(int index);
    virtual int GetSelection() const { return m_selection; }
    // None: a later choice is dropped.
    virtual void SetOwnerCtl(KtCtl* owner) { m_owner = owner; }

    // ---- Events of the window, points in screen coordinates -------------
    void OnMouseMove(int x, int y, bool leftDown);
    void OnButtonDown(int x, int y);
    void OnButtonUp(int x, int y);
    void OnCaptureLost();
    // key is one of kComboKey*, or a character's code for a typed letter.
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    virtual void OnTimer(int direction);
    // clicks > 0 away from the user (up).
    void OnWheel(int clicks);
    // Paints the list (frame client coordinates) into target.
    virtual void Paint(PfDrawTarget& target);

    // ---- What it shows ----------------------------------------------------
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    int ItemRow(int index) const;
    const std::string& ItemText(int index) const;
    int TopIndex() const { return m_top; }
    int RowHeight() const { return m_rowHeight; }
    // Rows wholly or partly in view.
    int VisibleRows() const;
    bool IsDropUp() const { return m_dropUp != 0; }
    uint32_t Style() const { return m_style; }
    const tagRECT& FrameRect() const { return m_frame; }
    const tagRECT& ListRect() const { return m_list; }
    int Border() const { return m_border; }
    bool HasScrollBar() const { return (m_style & 0x200000) != 0; }
    // The width of a column of a list in columns; 0 for a list of one.
    int ColumnWidth() const { return m_columnWidth; }
    // The rectangle of item index in frame client coordinates (it may lie
    // outside the list when scrolled away).
    tagRECT ItemRect(int index) const;
    KtCtl* Owner() const { return m_owner; }

    // ---- The list the table fills ----------------------------------------
    void ResetContent() override;
    int AddItem(const std::string& text) override;
    void SetItemData(int index, intptr_t value) override;
    void SetCurSel(int index) override { SetSelection(index); }
    void SetRedraw(bool on) override { m_redraw = on; }
    void Invalidate() override;
    void ClearSelections() override { SetSelection(-1); }
    void SetSel(int index) override { SetSelection(index); }
    void SetTopIndex(int index) override;

protected:
    enum class Hit { Client, ScrollBar, Outside };
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    Hit HitTest(int x, int y) const;
    // The item under a screen point in the client area, -1 for none.
    int ItemAt(int x, int y) const;
    void ScrollBy(int rows);
    void MakeVisible(int index);
    void ScrollBarPress(int y);
    // The list's window goes and the list deletes itself.
    void Destroy();
    void RestoreBackground();
    // The table's tip of item index over its row, the last one hidden.
    void ShowTip(int index);
    unsigned DrawKind() const;
    int ClientWidth() const;
    int ClientHeight() const;
    // Items one above the other in a column (all of them in a list of one).
    int LinesPerColumn() const;
    // Items a scroll step moves by: a row, or a column in columns.
    int ScrollStep() const;
    // Items wholly in view.
    int WholeItems() const;

    // In the order the list keeps them.
    int m_dropUp = 0;
    int m_textMode = 0;
    int m_selecting = 0;
    std::unique_ptr<KtComboWindow> m_window;
    KtTbl* m_table = nullptr;
    KtCtl* m_owner = nullptr;
    int m_closeOnRelease = 0;
    int m_mouseInside = 0;
    int m_current = INT32_MIN;
    int m_ignoreRelease = 0;

    std::vector<Item> m_items;
    int m_selection = -1;
    int m_top = 0;
    bool m_redraw = true;
    uint32_t m_style = 0;
    tagRECT m_frame{};
    tagRECT m_list{};
    int m_border = 0;
    int m_rowHeight = 1;
    int m_columnWidth = 0;
    int m_scrollWidth = 0;
    int m_scrollDirection = 0;
    bool m_thumbTracking = false;
    int m_thumbGrab = 0;
    bool m_closing = false;
};

// Opens a list on owner's table and row (text mode: its text goes back);
// false when none opened. Installed as the controls' drop-down.
bool KtComboOpen(KtCtl& owner, int tableId, int row, bool textMode);
// Installs the list as every table control's drop-down and toolkit as its
// window layer (none: the window layer stays as it is).
void KtComboInstall(KtComboToolkit* toolkit);
// Takes out what KtComboInstall installed (other drop-downs stay).
void KtComboRemove();
