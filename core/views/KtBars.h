#pragma once
// The control bars of the main frame as the frame creates and asks them.
// The bar layer (tool boxes, property bar, edit bar) is not built yet: every
// bar object the factory is asked for is null, so the frame goes on with its
// docking areas (core/views/KtDockBarsWx.h) and a plain status bar.
#include <cstdint>
#include <string>
#include <utility>

class wxWindow;
class KtCmd;
class KtDwg;

// One control bar; stands for the bar layer's bar until it lands.
class KtBar {
public:
    KtBar() = default;
    // A bar of its own name (the bar settings' key) and bar id.
    KtBar(std::string name, int32_t id) : m_barName(std::move(name)), m_barID(id) {}
    virtual ~KtBar() = default;
    const std::string& BarName() const { return m_barName; }
    int32_t BarID() const { return m_barID; }
    // Makes the bar's window on the frame; false when it cannot be made.
    virtual bool Create(wxWindow* /*frame*/, uint32_t /*style*/, uint32_t /*flags*/) { return false; }
    // Takes the bar's window away after a failed creation step.
    virtual void Remove() {}
    // Where the bar lies before the user moves it.
    virtual void SetDefaults(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, int /*width*/, int /*dockId*/, bool /*shown*/) {}
    virtual void SetName(const std::string& /*name*/) {}
    // The caption, a text of the string library.
    virtual void SetName(unsigned /*stringId*/) {}
    // The user may change the bar's tools; its pop-up shows them exposed; it
    // is one of the advanced bars that Beginner mode hides.
    virtual void SetCustomizable(bool /*on*/) {}
    virtual void SetExposedPopup(bool /*on*/) {}
    virtual void SetAdvanced(bool /*on*/) {}
    // The bar takes part in the tool-bar editing.
    virtual bool AllowToolbarEdit() const { return false; }
    virtual bool IsVisible() const { return false; }
    virtual bool IsDocked() const { return false; }
    virtual bool IsFloating() const { return false; }
    // Shows or hides the bar (flags as the bar layer gives them).
    virtual void ShowHide(bool /*show*/, uint32_t /*flags*/) {}
    // The bar's close button.
    virtual void EnableClose(bool /*enable*/) {}
    // The bar brings its controls up to date.
    virtual void UpdateState(int /*phase*/) {}

private:
    std::string m_barName;
    int32_t m_barID = 0;
};

// A tool box bar; stands for the bar layer's tool box until it lands.
class KtBar_Tool : public KtBar {
public:
    using KtBar::KtBar;
    // Loads a tool box definition; false when it does not load.
    virtual bool SetToolbox(const void* /*definition*/) { return false; }
    // The bar was moved (null: by the frame's layout).
    virtual void PosChanged(const void* /*where*/) {}
};

// The application's bar factory (KtApp's bar objects and definitions until
// the bar layer gives them to the application): nothing to make.
class KtBarFactory {
public:
    virtual ~KtBarFactory() = default;
    virtual KtBar* GetBarObject(int /*number*/, const void* /*definition*/) { return nullptr; }
    virtual const void* GetStandardBar() { return nullptr; }
    virtual const void* GetSnapBar() { return nullptr; }
    virtual const void* GetSnapLockStateBar() { return nullptr; }
    virtual const void* GetDefaultBar(int /*number*/) { return nullptr; }
};
KtBarFactory& KtTheBarFactory();

// The bar collection.
class KtBars {
public:
    static int Count();
    static void SetCount(int count);
    // Bar n of the collection; null without one.
    static KtBar* Bar(int n);
    // Puts bar in place n (the collection grows to hold it; null empties it).
    static void SetBar(int n, KtBar* bar);
    static void UpdateState(int phase);
    // The bars show drawing (null: none). The bar layer is not built yet:
    // there are no bars to show it.
    static void UpdateDrawing(KtDwg* /*drawing*/) {}
    // Adds the list of bars to command's context menu (flags: the first
    // item's break flags). There are no bars to list until the bar layer
    // lands: nothing is added.
    static void BuildBarList(KtCmd* command, unsigned flags);
    static bool Initialized();
};

// The frame's bars in their order (status bar first, done by the frame):
// docking areas, property bar, tool boxes, edit bar, user buttons, content
// bar, "Snap", "SnapLockState", bar 14, and the application's own bars. A
// bar that cannot be made is removed and the creation fails.
bool KtCreateFrameBars(wxWindow* frame, bool inPlanner);

// Makes the active command's tool the current tool of the tool boxes (no
// tool boxes yet: nothing to select).
void CAD_BarsSelectTool();
