#pragma once
// The in-place editor's buttons on the edit bar: bold, italic, underline and
// strikeout (3820-3823), each sending its toggle to the editor and showing
// pressed while the selected characters carry its style, and the button that
// asks for the text dialog (3824).
#include <cstdint>

#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"

// A style button of the editor.
class KtCtl_IpeFormat : public KtCtlCommand {
public:
    // The control's state bits of a pressed button.
    static constexpr std::uint32_t kStatePressed = 0x4 | 0x80;

    KtCtl_IpeFormat(int id, int command, std::uint32_t bit);
    // The button with its command and image (style 0x2000).
    bool Init() override;
    // Sends the command to the editor.
    void Apply() override;
    // While the editor runs: pressed when the selection's first run holds
    // the style bit, else released; repainted when that changes.
    void UpdateState() override;
    bool IsPressed() const { return (GetState() & kStatePressed) == kStatePressed; }
    std::uint32_t GetMask() const { return m_mask; }
    std::uint32_t GetBit() const { return m_bit; }

private:
    std::uint32_t m_mask = 0;
    std::uint32_t m_bit = 0;
    int m_initCommand = 0;
};

class KtCtl_IpeBold : public KtCtl_IpeFormat {
public:
    static constexpr int kId = 3820;
    KtCtl_IpeBold();
};
class KtCtl_IpeItalic : public KtCtl_IpeFormat {
public:
    static constexpr int kId = 3821;
    KtCtl_IpeItalic();
};
class KtCtl_IpeUnderline : public KtCtl_IpeFormat {
public:
    static constexpr int kId = 3822;
    KtCtl_IpeUnderline();
};
class KtCtl_IpeStrikeout : public KtCtl_IpeFormat {
public:
    static constexpr int kId = 3823;
    KtCtl_IpeStrikeout();
};
class KtCtl_IpeEditDialog : public KtCtlCommand {
public:
    static constexpr int kId = 3824;
    KtCtl_IpeEditDialog() : KtCtlCommand(kId) {}
    bool Init() override;
    // Sends the command to the editor.
    void Apply() override;
};
