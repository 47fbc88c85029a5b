#pragma once
// The edit bar's dimension format button (control 2348): a command button
// with the picture of the dimension format command (266) that opens the
// dimension format sheet. Without a dimension on the edit bar it opens the
// drawing's defaults of the dimension type of the running command (as
// KtApp::DimCmdToDMT maps it); the
// dimensions' own formats are edited through it once the dimension kinds
// are there. Command 266 applies the edit bar's button when the bar holds
// one, else opens the linear defaults.
#include "core/entities/KtCtlSimple.h"

inline constexpr int kCtlDimFormat = 2348;
// The picture shown.
inline constexpr std::uint32_t kCtlDimFormatStyle = 0x2000;

class KtCtl_DimFormat : public KtCtlCommand {
public:
    KtCtl_DimFormat() : KtCtlCommand(kCtlDimFormat) {}

    // Creates the button; 1 when it was made.
    int Init(unsigned arg, long value) override;
    // The sheet on the defaults of the running command's dimension type.
    void Apply() override;
};

// What command 266 does: 1 when a sheet ran to OK.
long KtDimFormatCommand(int id, int code, long value);
