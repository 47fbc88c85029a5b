#pragma once
// The solid page of the content bar (page 6): the drawing's palette as a
// grid of colour swatches. A click makes a colour the current solid fill;
// the fill button or a drag onto a drawing view starts the fill command
// with it; in a 3D program a double click colours the selected entities.
#include <string>

#include "core/bars/KtContentPage.h"
#include "core/commands/KtCmd.h"
#include "core/controls/KtCtl_ContentHatchPoint.h"
#include "core/controls/KtList_Palette.h"

// The solid page's controls and the commands it starts.
inline constexpr int kSolidPaletteList = 3781;
inline constexpr int kCmdFillOptions = 353;
inline constexpr int kCmdSolidColorUndo = 443;
// A solid colour's packed parameter: (palette index + 1) with this bit.
inline constexpr long kSolidFillBit = 0x30000000;

class KtSolidPage : public KtContentPage {
public:
    KtSolidPage();
    ~KtSolidPage() override;

    // ---- KtContentPage ----
    int Create(wxWindow* parent) override;
    bool ShowPage(bool show) override;
    bool SizeControls(int width, int height) override;
    bool Browse() override { return false; }
    bool Explore() override { return false; }
    bool Apply() override;
    bool Preview() override { return false; }
    bool Properties() override { return false; }
    bool OnGroupChange() override { return false; }
    bool StartDrawCommand() override;
    std::string GetTabTooltip() override { return {}; }
    std::string GetTooltip(int /*item*/) override { return {}; }
    std::string GetTooltipPicture(int /*item*/) override { return {}; }
    bool UpdateContentPage(unsigned /*flags*/, const char* /*data*/) override { return true; }
    void UpdateDrawing(KtDwg* drawing) override;
    bool UpdateLibrary() override { return true; }
    bool UpdateList() override { return true; }
    int CurrentSelection() const override { return m_palette.GetCurSel(); }
    std::string CurrentName(Hv::eDbName /*kind*/) const override { return {}; }
    int CurrentData() const override { return -1; }
    int ItemData(int /*item*/) const override { return -1; }
    bool CurrentChanged(int /*item*/) override { return false; }
    bool UpdateControls(int change, int change2) override;
    bool UpdateState(unsigned long flags) override;

    // ---- added, in slot order ----
    virtual void ApplyColor3D();
    virtual void ApplyColor2D() {}

    // ---- for the bar and tests ----
    KtList_Palette& Palette() { return m_palette; }
    KtCtl_ContentHatchPoint& FillButton() { return m_fill; }
    KtCtl_ContentHatchOptions& OptionsButton() { return m_options; }
    // The swatch cells computed for the list's client and applied to it.
    void SizeSwatches();

private:
    KtList_Palette m_palette;
    KtCtl_ContentHatchPoint m_fill;
    KtCtl_ContentHatchOptions m_options;
};
