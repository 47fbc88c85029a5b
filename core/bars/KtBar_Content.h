#pragma once
// The content bar (slot 11, section "Content"): a bar docked at the left or
// right edge with a caption, a strip of picture tabs and one content page
// per tab. The pages browse symbols, colours and hatches and put them into
// the drawing. The programs reach it through KtGetContentBar, which answers
// null while no content bar is registered.
#include <memory>
#include <string>

#include "core/bars/KtBar.h"
#include "core/bars/KtTab_Content.h"

class KtContentPage;
struct KtStencilMenu;

inline constexpr int kContentMaxPages = 10;
// The page controls' command range and its drop-downs.
inline constexpr int kContentCtlFirst = 3770;
inline constexpr int kContentCtlLast = 3796;

class KtBar_Content : public KtBar {
public:
    // The page indexes the symbol editor activates (its symbols and user
    // pages; the tab positions of its page list).
    static constexpr int kPageSymbols = 1;
    static constexpr int kPageUser = 5;

    KtBar_Content(const char* section = "Content", int barIndex = 11);
    ~KtBar_Content() override;

    // ---- in slot order ----
    virtual bool AddPage(wxWindow* parent, int pageId);
    virtual void SetCurrentPage(int index) { m_currentPage = index; }
    virtual int CurrentPage() const { return m_currentPage; }
    // The page id of the current page; 0 without pages.
    virtual int CurrentPageID() const;
    // 1 when the bar is narrower than 160 pixels.
    virtual int WidthFlag() const { return m_narrow; }
    virtual void ActivatePage(int index);
    virtual bool UpdateControls(int /*change*/, int /*change2*/) { return true; }
    virtual bool UpdateSymbolPages(unsigned flags, const char* data);
    virtual bool UpdateHatchPages(unsigned flags);
    virtual bool UpdateSolidPage(unsigned flags);
    virtual void ComputeWidth(long width) { m_narrow = width < 160 ? 1 : 0; }
    virtual void SizeBottomControls() {}
    // The page with pageId; -1: the current page; null when none.
    virtual KtContentPage* GetPage(int pageId) const;
    virtual void OnPageContextCommand(int command);
    virtual void SetPageMenu(const KtStencilMenu* menu, int unused = 0);
    virtual std::string SymbolLibraryFile() const;
    // The current page's library number; -1 when it is no symbol page.
    virtual int SymbolLibrary() const;

    // ---- KtBar ----
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override;
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    bool ReadPosition() override;
    void WritePosition(bool final) override;
    bool AppendContextMenu(unsigned flags) override;
    bool UpdateState(unsigned flags) override;
    void UpdateDrawing(KtDwg* drawing) override;

    int CalcTitlebarHeight() const;
    int GetBottomControlsHeight(int /*kind*/) const { return 32; }
    void SetMRUWidth(unsigned width) { SetMruWidth(width); }

    // ---- the rules the window follows ----
    // The client size reached the bar (after the toolkit's own handling).
    void OnSize(int cx, int cy);
    // The page height for a client height: the client height floating; the
    // dock's height less the dock rectangle's top, the borders and the
    // caption docked.
    int PageHeight(int cy) const;
    // The caption's rectangle in window coordinates of a w x h window.
    CRect CaptionRect(int w, int h, bool flatMenus, bool dockedRight, int gripper) const;
    // The bar font's ascent, measured by the window.
    void SetCaptionHeight(int height) { m_captionHeight = height; }
    // The caption's height (0 floating).
    int CaptionHeight() const;
    // Whether the one re-layout after the frame settled is due (once per
    // run, when the client is lower than the docked height).
    bool TakeSettleRelayout(int cy);

    int PageCount() const { return m_pageCount; }
    KtContentPage* PageAt(int index) const;
    KtTab_Content& Tabs() { return m_tabs; }
    const KtTab_Content& Tabs() const { return m_tabs; }
    int MruHeight() const { return m_mruHeight; }
    void SetMruHeight(int height) { m_mruHeight = height; }
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    int LastClientWidth() const { return m_lastCx; }
    int LastClientHeight() const { return m_lastCy; }
    // The frame's left dock height the layout uses (the toolkit window
    // reports it; 0 without one).
    void SetDockHeight(int height) { m_dockHeight = height; }
    int DockHeight() const;
    // Appends a page made elsewhere (the planner's bar replaces AddPage).
    bool AppendPage(std::unique_ptr<KtContentPage> page, wxWindow* parent, int picture, bool fromExecutable);

protected:
    KtBarWindow* MakeWindow(wxWindow* parent, uint32_t style, int id) override;

    KtTab_Content m_tabs;

private:
    std::unique_ptr<KtContentPage> m_pages[kContentMaxPages];
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_mruHeight = 300;
    int m_minWidth = 110;
    int m_minHeight = 100;
    int m_lastCx = 150;
    int m_lastCy = 100;
    int m_narrow = 0;
    int m_dockHeight = 0;
    bool m_settleDone = false;
    int m_captionHeight = 13;
    wxWindow* m_pageParent = nullptr;
};

// The application's content bar; null while there is none.
KtBar_Content* KtGetContentBar();
