#pragma once
// The base of the shared library's owner-drawn controls. A wrapper creates
// no window: it takes over a control its dialog already made (found by id)
// by pushing itself onto the control's event handlers, and turns the
// control's events into calls of virtual handlers. Every default handler
// passes the event on, so that the control handles it as it would without
// the wrapper. The destructor pops the wrapper again, and a control that is
// destroyed first lets go of it, so neither outlives the other's binding.
#include <cstdint>
#include <string>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "platform/PfStringTable.h"

class wxDC;
class wxWindow;
class wxToolTip;

// What a control draws for one item, as the debug dump names it.
struct CHvUIDrawItem {
    unsigned CtlType = 0;
    unsigned CtlID = 0;
    unsigned itemID = 0;
    unsigned itemAction = 0;
    unsigned itemState = 0;
};

class CHvUICtl : public wxEvtHandler {
public:
    enum kType : int {
        kOther = 0,
        kCheckBox = 1,
        kEdit = 2,
        kButton = 3,
        kComboBox = 4,
        kStatic = 5,
        kTree = 6,
        kListView = 7,
    };
    // Key flags of the mouse handlers, as the system numbers them.
    enum : int { kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8, kMkMButton = 16 };

    CHvUICtl();
    ~CHvUICtl() override;
    CHvUICtl(const CHvUICtl&) = delete;
    CHvUICtl& operator=(const CHvUICtl&) = delete;

    wxWindow* Window() const { return m_window; }
    wxWindow* WindowHandle() const { return m_window; }
    // The control's text in one text shared by all controls, valid until
    // the next call.
    const char* WindowText() const;
    void setWindowText(const char* text) const;
    // Repaints the whole control now.
    void invalidate();
    void enableWindow(bool enable);
    virtual int Height() const;
    virtual int Width() const;

    kType Type() const { return Type(m_window); }
    static kType Type(const wxWindow* window);

    // Whether the key (a virtual-key number; 1, 2 and 4 are the primary,
    // secondary and middle mouse buttons) is down now; -1: any of them.
    static bool isKeyPressed(int virtualKey);

    void enableSound(bool enable) { m_soundEnabled = enable; }
    bool SoundEnabled() const { return m_soundEnabled; }
    // Plays the named wave of module without waiting; a null module or name
    // plays the library's own "CLICK". Nothing while sound is disabled.
    void playSound(PfInstance module, const char* name);
    // The wave that playSound(module, name) plays: "CLICK" of the library,
    // or "" when the module holds no wave of that name.
    static std::string SoundName(PfInstance module, const char* name);

    void setTooltipCtrl(wxToolTip* tooltip) { m_tooltip = tooltip; }
    bool Hovering() const { return m_hovering; }
    bool SuppressingEnter() const { return m_suppressEnter; }
    // A leave raised by code, with its parameters (non-zero: not the system's).
    void raiseMouseLeave(unsigned wParam, long lParam) { onMouseLeave(wParam, lParam); }

    // The debug dump of one draw-item record.
    static std::string DrawItemText(const CHvUIDrawItem* item, const char* title);

protected:
    // Binds the wrapper to control id of parent; false when there is none.
    bool Init(wxWindow* parent, int id);
    static bool isAnyKeyPressed(int* key);
    // Controls here are drawn by the toolkit unless a wrapper paints them.
    bool isOwnerDraw() const { return false; }
    // Places the control with its top-left at p, in the dialog's client coordinates.
    void move(wxPoint p);
    void dumpDrawItemStructData(const CHvUIDrawItem* item, const char* title) const;
    void displayContextMenu(void* /*menu*/, wxPoint /*p*/) {}

    // Lets the control handle the event being dispatched.
    void passOn();
    // The control is being destroyed while the wrapper lives: let go of
    // whatever else was hooked through it.
    virtual void Released() {}

    virtual void onPaint() { passOn(); }
    virtual void onLButtonUp(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onMButtonUp(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onRButtonUp(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onLButtonDown(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onMButtonDown(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onRButtonDown(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onLButtonDblClick(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onMButtonDblClick(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onRButtonDblClick(int /*keys*/, wxPoint& /*p*/) { passOn(); }
    virtual void onSetCursor(int /*hitTest*/, int /*mouseMessage*/) { passOn(); }
    virtual void onMouseMove(int keys, wxPoint& p);
    virtual void onMouseLeave(unsigned wParam, long lParam);
    virtual void onMouseEnter(wxPoint& /*p*/) { m_hovering = true; }
    virtual int onChar(char /*c*/, int /*keyData*/) { passOn(); return 0; }
    virtual int onKeyDown(int /*key*/, int /*keyData*/) { passOn(); return 0; }
    virtual int onKeyUp(int /*key*/, int /*keyData*/) { passOn(); return 0; }
    virtual void onContextMenu(wxWindow* /*window*/, wxPoint& /*p*/) { passOn(); }
    virtual int onWMCommand(int /*code*/, int /*id*/, wxWindow* /*sender*/) { passOn(); return 0; }
    // The toolkit draws no items for their owner and sends no notices or
    // dialog-code questions: nothing raises these three, which stay for
    // controls that answer them where a caller asks directly.
    virtual void onDrawItem(CHvUIDrawItem* /*item*/, wxDC* /*dc*/) { passOn(); }
    virtual void onNotify(int /*id*/, void* /*header*/) { passOn(); }
    virtual unsigned onGetDlgCode(void* /*message*/) { passOn(); return 0; }
    virtual void onTimer(int /*id*/) { passOn(); }
    virtual void onInitMenuPopup(void* /*menu*/, unsigned /*index*/, int /*system*/) {}
    virtual void onEraseBackground() { passOn(); }
    virtual void onSize(int /*type*/, wxSize /*size*/) { passOn(); }

    bool m_hovering = false;
    wxToolTip* m_tooltip = nullptr;
    wxWindow* m_window = nullptr;
    bool m_soundEnabled = false;
    bool m_suppressEnter = false;

private:
    void Unbind();
    void Dispatch(wxEvent& event);

    wxEvent* m_current = nullptr;
};

// The visual-styles access of the library. Linux has no such library: every
// call answers the fallback a system without themes gives.
class CHvUITheme {
public:
    using HTHEME = void*;
    static constexpr int32_t kEFail = static_cast<int32_t>(0x80004005u);

    static HTHEME OpenThemeData(wxWindow* window, const wchar_t* classList);
    static int32_t CloseThemeData(HTHEME theme);
    static int32_t GetThemeColor(HTHEME theme, int part, int state, int property, uint32_t* colour);
    static int IsThemeActive();
    static int IsAppThemed();
    static int32_t EnableThemeDialogTexture(wxWindow* window, uint32_t flags);
    static bool IsXPStyleActive();
};
