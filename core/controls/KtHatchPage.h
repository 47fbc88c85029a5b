#pragma once
// The hatch page of the content bar (page 7): the drawing's hatch patterns
// as small pictures. A click makes a hatch the current fill; the fill button
// or a drag onto a drawing view starts the hatch fill command with it. The
// extended hatch page is the same page under a page id of the program's
// choice, from which the planner layer derives its own.
#include <string>

#include "core/commands/KtCmd.h"
#include "core/controls/KtCtl_ContentHatchPoint.h"
#include "core/controls/KtImagePage.h"

class KtTbl;

inline constexpr int kHatchGroupId = 3790;
inline constexpr int kHatchBrowseId = 3791;
inline constexpr int kHatchExploreId = 3792;
inline constexpr int kHatchListId = 3793;
// A hatch's packed parameter: (hatch index + 2) with this bit.
inline constexpr long kHatchFillBit = 0x10000000;

class KtHatchPage : public KtImagePage {
public:
    KtHatchPage();
    ~KtHatchPage() override;

    // ---- KtContentPage and KtImagePage ----
    int Create(wxWindow* parent) override;
    bool ShowPage(bool show) override;
    bool SizeControls(int width, int height) override;
    bool IsHatchPage() override { return true; }
    bool Explore() override { return false; }
    bool Apply() override { return false; }
    bool Preview() override { return false; }
    bool Properties() override { return false; }
    bool OnGroupChange() override { return UpdateList(); }
    bool StartDrawCommand() override { return DrawHatch(kCmdHatchFill); }
    std::string GetTabTooltip() override { return {}; }
    std::string GetTooltip(int item) override;
    std::string GetTooltipPicture(int /*item*/) override { return {}; }
    bool UpdateContentPage(unsigned /*flags*/, const char* /*data*/) override { return true; }
    void UpdateDrawing(KtDwg* drawing) override;
    bool UpdateList() override;
    bool CurrentChanged(int item) override;
    bool UpdateControls(int change, int change2) override;
    bool UpdateState(unsigned long flags) override;
    bool UpdateGroup() override { return true; }

    // ---- added, in slot order ----
    // Makes the selected hatch the current fill and starts command with it;
    // false without a selected item.
    virtual bool DrawHatch(int command);
    // Selects the item of the drawing's current hatch; false without a
    // drawing or items.
    virtual bool UpdateListViewSelection();
    // Whether the hatch of table is listed: every one is.
    virtual bool addToList(KtTbl* table, int hatch);

    KtCtl_ContentHatchPoint& FillButton() { return m_fill; }
    KtCtl_ContentHatchOptions& OptionsButton() { return m_options; }

private:
    KtCtl_ContentHatchPoint m_fill;
    KtCtl_ContentHatchOptions m_options;
};

class KtHatchExPage : public KtHatchPage {
public:
    explicit KtHatchExPage(int pageId);
};
