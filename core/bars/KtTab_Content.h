#pragma once
// The content bar's strip of picture tabs: up to ten tabs 25 pixels wide,
// and a spin button (3797) that scrolls them when they do not fit.
#include <cstdint>
#include <string>

#include "core/bars/KtPageWindow.h"

class KtBar_Content;

inline constexpr int kTabMaxTabs = 10;
inline constexpr int kTabWidth = 25;
inline constexpr int kTabSpinId = 3797;

class KtCtl_BitmapTab : public KtPageWindow {
public:
    KtCtl_BitmapTab() = default;
    ~KtCtl_BitmapTab() override;

    // ---- in slot order ----
    // false when ten tabs exist.
    virtual bool AddTab(int picture, bool fromExecutable);
    // false for an index past the tabs; stores a new current tab in setting
    // 324.
    virtual bool SetCurrentTab(int index);
    virtual int GetTabHeight() const { return 24; }
    // The tab under point (the strip's client coordinates); -1 for none.
    virtual int TabHitTest(CPoint point) const;
    virtual void ResizeTabs(int width);

    int TabCount() const { return m_count; }
    int CurrentTab() const { return m_current; }
    int FirstVisible() const { return m_firstVisible; }
    int NeededWidth() const { return m_neededWidth; }
    bool SpinShown() const { return m_spinShown; }
    int TabPicture(int tab) const;
    bool TabFromExecutable(int tab) const;
    const CRect& SpinRect() const { return m_spinRect; }
    // The spin control's step: -1 moves the first visible tab down.
    void OnSpinDelta(int delta);
    // The x range of each tab that fits, from the first visible one, in the
    // strip's client width.
    int TabLeft(int position) const { return 3 + position * (kTabWidth + 1); }
    // How many tabs from the first visible one fit.
    int VisibleTabs() const;

protected:
    int m_count = 0;
    int m_current = 0;
    uint16_t m_pictures[kTabMaxTabs] = {};
    bool m_fromExe[kTabMaxTabs] = {};
    int m_neededWidth = 32;
    int m_firstVisible = 0;
    bool m_spinShown = false;
    CRect m_spinRect{};
};

class KtTab_Content : public KtCtl_BitmapTab {
public:
    // Creates the strip in parent (null: without a toolkit window).
    virtual bool Create(wxWindow* parent, KtBar_Content* bar);
    KtBar_Content* Bar() const { return m_bar; }
    // The tip of a tab: the application's, else the tab's own word.
    std::string TabTooltip(int tab) const;
    // A press at point of the strip's client: a tab activates its page.
    void OnPress(CPoint point);

private:
    KtBar_Content* m_bar = nullptr;
};
