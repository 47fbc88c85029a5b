/*
 * Runs the in-place text editor's edit-bar buttons. A press only sends the button's command to the
 * editor; the style buttons do not change their own look then. UpdateState later reads the format
 * of the selected text and sets the pressed state from it, so the buttons follow the text.
 */
#include "core/draw/KtCtl_Ipe.h"

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtTextEditHost.h"
#include "core/text/KtTextFragment.h"

namespace {

constexpr int kCommandCode = 5;
constexpr std::uint32_t kCommandButtonStyle = 0x2000;

const char* const kClasses[] = {"KtCtl_IpeBold", "KtCtl_IpeItalic", "KtCtl_IpeUnderline", "KtCtl_IpeStrikeout",
    "KtCtl_IpeEditDialog"};
const KtCtlClassRegistrar kRegistration(kClasses, [](int id) -> KtCtl* {
    switch (id) {
    case KtCtl_IpeBold::kId: return new KtCtl_IpeBold;
    case KtCtl_IpeItalic::kId: return new KtCtl_IpeItalic;
    case KtCtl_IpeUnderline::kId: return new KtCtl_IpeUnderline;
    case KtCtl_IpeStrikeout::kId: return new KtCtl_IpeStrikeout;
    case KtCtl_IpeEditDialog::kId: return new KtCtl_IpeEditDialog;
    default: return nullptr;
    }
});

// A command of 0 means there is nothing to send.
void SendToEditor(int command)
{
    if (command)
        KtGetCmdHost().CommandSend(command, kCommandCode, 0, 0);
}

} // namespace

// Only the bit is set here. The mask stays 0 until Init, so Init must run before UpdateState asks
// for a format.
KtCtl_IpeFormat::KtCtl_IpeFormat(int id, int command, std::uint32_t bit)
    : KtCtlCommand(id), m_initCommand(command)
{
    m_bit = bit;
}

bool KtCtl_IpeFormat::Init()
{
    m_mask = m_bit;
    return CreateCommand(kCommandButtonStyle, m_initCommand, 0);
}

// With no editor text, or no format to be had for the selection, the button keeps its last state.
void KtCtl_IpeFormat::UpdateState()
{
    KtDbText* text = KtGetTextEditHost().EditorText(false);
    if (!text)
        return;
    KtTextFragment format;
    if (!text->GetSelectionFormat(format, m_mask))
        return;
    const bool pressed = (format.Flags() & m_bit) != 0;
    // Stops here when nothing changed, which avoids a needless repaint.
    if (pressed == IsPressed())
        return;
    // Sets or clears both pressed bits together, as IsPressed counts the button as pressed only
    // when both are set.
    SetStateFlags(kStatePressed, pressed);
    Repaint();
}

KtCtl_IpeBold::KtCtl_IpeBold() : KtCtl_IpeFormat(kId, kCmdTextBold, KtTextFragment::kBold) {}
KtCtl_IpeItalic::KtCtl_IpeItalic() : KtCtl_IpeFormat(kId, kCmdTextItalic, KtTextFragment::kItalic) {}
KtCtl_IpeUnderline::KtCtl_IpeUnderline() : KtCtl_IpeFormat(kId, kCmdTextUnderline, KtTextFragment::kUnderline) {}
KtCtl_IpeStrikeout::KtCtl_IpeStrikeout() : KtCtl_IpeFormat(kId, kCmdTextStrikeout, KtTextFragment::kStrikeOut) {}

bool KtCtl_IpeEditDialog::Init()
{
    return CreateCommand(kCommandButtonStyle, kCmdTextEditDialog, 0);
}

void KtCtl_IpeFormat::Apply() { SendToEditor(GetCommand()); }

void KtCtl_IpeEditDialog::Apply() { SendToEditor(GetCommand()); }
