#pragma once
// "Format Legend" (dialog 189): the fonts and heights of the legend and of
// the keys on the symbols, the key style, the columns and their order, the
// grouping, the non-plants, the selection and the number of side-by-side
// blocks; "Copy" puts the legend on the clipboard without drawing it, OK
// draws it. The column order is remembered in the catalogue's project
// defaults ("Legend" / "Order"); the other choices live in LegendOptions for
// the program run or in the drawing's variables. The dialog's logic knows no
// toolkit: its controls are reached through the window bridge by id.
#include <memory>
#include <string>

#include "core/dialogs/KtDlg.h"
#include "planner/app/Dlg_Defaults.h"
#include "planner/commands/LvLegend.h"

class LvDwg;
class LvPlannerDwg;

class LvDlg_Legend : public KtDlg {
public:
    static constexpr int kDialogId = 189;
    // Controls of dialog 189.
    enum : int {
        kOk = 1,
        kCancel = 2,
        kCopy = 145,
        kMoveUp = 1669,
        kMoveDown = 1670,
        kFont = 3471,
        kOrderList = 4099,
        kShowSymbol = 4115,
        kShowQuantity = 4116,
        kShowSize = 4117,
        kShowPicture = 4118,
        kShowCommon = 4119,
        kShowBotanical = 4120,
        kShowSpanish = 4121,
        kGroupByType = 4122,
        kShowNonPlants = 4123,
        kKeyGroup = 4124,
        kKeyHeight = 4125,
        kShowNumber = 4148,
        kKeyPlacement = 4149,
        kKeyFont = 4150,
        kHeight = 4151,
        kKeyFontLabel = 4155,
        kKeyHeightLabel = 4156,
        kUseLetters = 4164,
        kBlocks = 4165,
        kShowPrice = 4166,
        kLettersRepeat = 4167,
        kAbbreviate = 4168,
        kSelectedOnly = 4198,
    };
    // The check boxes of the columns 0-8.
    static constexpr int kColumnBoxes[LegendOptions::kColumns] = { kShowNumber, kShowSymbol, kShowPicture, kShowCommon,
        kShowBotanical, kShowSpanish, kShowSize, kShowQuantity, kShowPrice };

    LvDlg_Legend(LvPlannerDwg* drawing, PfWindow* parent, int dialogId = kDialogId,
        std::unique_ptr<LvLegendCatalogue> catalogue = nullptr);
    ~LvDlg_Legend() override;

    // Runs the dialog; OK builds the legend under the progress window.
    int DoModal() override;
    // The legend on the clipboard as text and CSV, nothing drawn.
    virtual bool Copy();
    // The same from the remembered column order, for the command with Ctrl.
    bool CopyWithoutDialog();

    bool OnCommand(int id, int code) override;
    void OnOK() override;
    virtual void StoreOptions();
    virtual void StoreColumnOrder();

    LvLegend& Legend() const { return *m_legend; }
    // The remembered column order of the catalogue's defaults ("0, 1, 3, 6,
    // 7" when none is stored).
    std::string RememberedOrder() const;
    // The titles the order list shows, in order.
    std::vector<std::string> OrderTitles() const;
    // The font lists of the legend's texts and of the keys on the symbols.
    const LvComboFont& Fonts() const { return m_fonts; }
    const LvComboFont& KeyFonts() const { return m_keyFonts; }

protected:
    bool OnInitDialog() override;
    void FillOrderList(int selected);
    void UpdateControls();
    void MoveEntry(int by);

    LvPlannerDwg* m_drawing;
    std::unique_ptr<LvLegendCatalogue> m_catalogue;
    std::unique_ptr<LvLegend> m_legend;
    LvComboFont m_fonts;
    LvComboFont m_keyFonts;
};

// The command's target: the dialog, or with Ctrl held in the command's own
// event the copy alone. Registered, with the dialog's layout, at start-up.
long LvRunLegend(LvDwg* drawing, int id, long value);
void LvInstallLegend();
