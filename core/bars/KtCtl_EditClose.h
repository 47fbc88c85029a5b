#pragma once
// The edit bar's close button (control 2944): a command button showing the
// picture of command 98 that ends the active command.
#include "core/entities/KtCtlSimple.h"

inline constexpr int kCtlEditClose = 2944;
// Its command and picture, and its style (the picture shown).
inline constexpr int kCtlEditCloseCommand = 98;
inline constexpr std::uint32_t kCtlEditCloseStyle = 0x2000;

class KtCtl_EditClose : public KtCtlCommand {
public:
    KtCtl_EditClose() : KtCtlCommand(kCtlEditClose) {}

    // Creates the button; 1 when it was made.
    int Init(unsigned arg, long value) override;
    // Ends the active command, when there is one.
    void Apply() override;
};
