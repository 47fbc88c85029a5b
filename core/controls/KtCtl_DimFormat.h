#pragma once
// The edit bar's dimension format button (control 2348): a command button
// with the picture of the dimension format command (266) that opens the
// dimension format sheet. On the edit bar of a selected dimension it edits
// that dimension's format (one undoable step on OK); otherwise it opens the
// drawing's defaults of the dimension type of the running command (as
// KtApp::DimCmdToDMT maps it). Command 266 applies the edit bar's button when the bar holds
// one, else opens the linear defaults.
#include "core/entities/KtCtlSimple.h"

class KtDbDimension;

inline constexpr int kCtlDimFormat = 2348;
// The picture shown.
inline constexpr std::uint32_t kCtlDimFormatStyle = 0x2000;

class KtCtl_DimFormat : public KtCtlCommand {
public:
    KtCtl_DimFormat() : KtCtlCommand(kCtlDimFormat) {}

    // Creates the button; 1 when it was made.
    int Init(unsigned arg, long value) override;
    // The sheet on the bar's dimension, else on the defaults of the running
    // command's dimension type.
    void Apply() override;

private:
    // The bar's dimension, else the drawing's edit-bar entity when that is
    // a dimension; null otherwise.
    KtDbDimension* EditedDimension() const;
};

// What command 266 does: 1 when a sheet ran to OK.
long KtDimFormatCommand(int id, int code, long value);
