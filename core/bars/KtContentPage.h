#pragma once
// The protocol of a content page of the content bar: an object (not a
// window) that owns child controls in the bar's window, shows them when its
// tab is chosen and lays them out when the bar is resized. The bar, the
// page's own controls and the item list talk to a page only through these
// operations. Pages of the planner layer derive from the symbol and hatch
// pages, so the order of the virtual operations below is kept as it stands:
// new operations go after the last one.
#include <string>

#include "base/hv/Hv.h"
#include "core/render/KtViewTypes.h"

class KtBar_Content;
class KtDwg;
class KtPageWindow;
class wxWindow;
class wxMenu;

// The page ids the bar knows by itself.
inline constexpr int kContentPageSymbols = 0;
inline constexpr int kContentPageSolid = 6;
inline constexpr int kContentPageHatch = 7;
inline constexpr int kContentPageHatchEx = 8;

// The state-change codes of UpdateControls.
inline constexpr int kPageStateNone = 0;
inline constexpr int kPageStateChanged = 2;

// Pages start below the tab strip.
inline constexpr int kContentPageTop = 34;

class KtContentPage {
public:
    KtContentPage() = default;
    virtual ~KtContentPage();
    KtContentPage(const KtContentPage&) = delete;
    KtContentPage& operator=(const KtContentPage&) = delete;

    int PageID() const { return m_pageId; }
    void SetPageID(int id) { m_pageId = id; }
    KtBar_Content* ParentWindow() const { return m_parent; }
    void SetParentWindow(KtBar_Content* bar) { m_parent = bar; }
    int BottomControlsKind() const { return m_bottomKind; }

    // ---- The protocol, in its slot order ----
    // Builds the page's controls in parent (the bar's window; null builds
    // them without toolkit windows); 0 on failure.
    virtual int Create(wxWindow* parent) = 0;
    virtual bool ShowPage(bool show) = 0;
    virtual bool SizeControls(int width, int height) = 0;
    virtual bool IsHatchPage() { return false; }
    virtual bool IsSymbolPage() { return false; }
    // Whether the application's content bar shows this page now.
    virtual bool IsVisible();
    virtual bool Browse() = 0;
    virtual bool Explore() = 0;
    virtual bool Apply() = 0;
    virtual bool Preview() = 0;
    virtual bool Properties() = 0;
    virtual bool OnGroupChange() = 0;
    virtual bool StartDrawCommand() = 0;
    virtual std::string GetTabTooltip() = 0;
    virtual std::string GetTooltip(int item) = 0;
    virtual std::string GetTooltipPicture(int item) = 0;
    virtual bool UpdateContentPage(unsigned flags, const char* data) = 0;
    virtual void UpdateDrawing(KtDwg* drawing) = 0;
    virtual bool UpdateLibrary() = 0;
    virtual bool UpdateList() = 0;
    virtual int CurrentSelection() const = 0;
    virtual std::string CurrentName(Hv::eDbName kind) const = 0;
    virtual int CurrentData() const = 0;
    virtual int ItemData(int item) const = 0;
    virtual bool CurrentChanged(int item) = 0;
    virtual bool UpdateControls(int change, int change2) { return (void)change, (void)change2, false; }
    virtual bool UpdateState(unsigned long flags);
    virtual void OnPageContextCommand(int /*command*/) {}
    virtual void AppendPageContextMenu(wxMenu* /*menu*/) {}

protected:
    static void ShowControl(KtPageWindow* control, int showCommand);
    static void EnableControl(KtPageWindow* control, bool enable);
    static void MoveControl(KtPageWindow* control, const CRect& rect);
    // Moves control to x (when not 0) and y (when not 0) keeping its size; a
    // rectangle whose top is 0 first moves below the tabs. The rectangle
    // ends in out when given.
    static void MoveControl(KtPageWindow* control, int x, int y, CRect* out);
    // The control's rectangle in the bar's client coordinates; empty when it
    // has no window.
    static void GetControlRect(const KtPageWindow* control, CRect* out);

    // 1 for the drawing core's own pages, 0 for the extended pages.
    int m_bottomKind = 1;

private:
    int m_pageId = 0;
    KtBar_Content* m_parent = nullptr;
};

// Turns a page id of the drawing core (0, 6, 7) into a page and its tab
// picture; installed by the folder of the pages at start-up (null answers no
// page).
using KtContentPageMaker = KtContentPage* (*)(int pageId, int* picture);
KtContentPageMaker KtSetContentPageMaker(KtContentPageMaker maker);
KtContentPageMaker KtGetContentPageMaker();

struct KtStencilMenu;
// What the bar asks of a symbol page beyond the protocol (its library file
// and number, its library menu), installed with the pages.
struct KtContentSymbolCalls {
    std::string (*libraryFile)(KtContentPage* page) = nullptr;
    int (*library)(KtContentPage* page) = nullptr;
    // Whether the page owns a library menu control.
    bool (*hasPageMenu)(KtContentPage* page) = nullptr;
    void (*setPageMenu)(KtContentPage* page, const KtStencilMenu* menu) = nullptr;
};
void KtSetContentSymbolCalls(const KtContentSymbolCalls& calls);
const KtContentSymbolCalls& KtGetContentSymbolCalls();
