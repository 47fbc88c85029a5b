#include "core/bars/KtBar_UserButton.h"

#include <algorithm>
#include <cstring>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/CAD_DrawButton.h"
#include "core/bars/CAD_RunButtonAction.h"
#include "core/bars/KtBars.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/views/KtTipWx.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfStringDraw.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kUserButtonSection = "UserButton_0";
// The help topic of the bar's buttons in context-help mode.
constexpr int kUserButtonHelp = 1017;
// Buttons are at least this high, before the 2 pixels of their frame.
constexpr int kMinButtonHeight = 22;
// A button is its label's width and this much more.
constexpr int kLabelPadding = 8;
constexpr int kDockTopBottom = 0xA000;

// Text cut at a character boundary after at most chars code points.
std::string CutChars(std::string_view text, std::size_t chars)
{
    return std::string(text.substr(0, PfTextCodec::CharsToBytes(text, chars)));
}

std::string CleanLabel(const char* label)
{
    std::string text = PfTextCodec::MakeValidUtf8(label ? label : "");
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return CutChars(text, kUserButtonTextChars);
}

} // namespace

KtBar_UserButton::KtBar_UserButton() : KtBar_Tool(kUserButtonSection, kBarSlotUserButton, nullptr)
{
    SetVariableLayout(false);
    SetReadOnly(true);
}

void KtBar_UserButton::Init(const char* name)
{
    if (name)
        SetName(name);
    m_buttons.clear();
    m_heldButton = -1;
    m_width = 0;
    m_height = std::max(kMinButtonHeight, FontHeight()) + 2;
    RebuildSets();
}

bool KtBar_UserButton::ButtonAdd(int kind, const char* label, const char* action)
{
    if (m_buttons.size() >= kUserButtonMax)
        return false;
    KtUserButton button;
    button.kind = kind;
    button.label = CleanLabel(label);
    button.action = CutChars(PfTextCodec::MakeValidUtf8(action ? action : ""), kUserButtonTextChars);
    m_width = std::max(m_width, LabelWidth(button.label) + kLabelPadding);
    m_buttons.push_back(std::move(button));
    RebuildSets();
    // A burst of additions shows the bar once, after the last.
    m_showPending = true;
    if (KtToolPressHost* host = PressHost()) {
        host->StopTimer(kUserButtonShowTimer);
        host->StartTimer(kUserButtonShowTimer, kUserButtonShowDelay);
    }
    return true;
}

std::string KtBar_UserButton::ButtonLookup(int commandId)
{
    const int index = commandId - kUserButtonFirstId;
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return {};
    const KtUserButton& button = m_buttons[static_cast<size_t>(index)];
    char flat[kUserButtonDescriptionSize] = {};
    CAD_StrFlattenLines(button.action.c_str(), flat, sizeof flat);
    unsigned format = 0;
    switch (button.kind) {
    case kButtonActionCommand: format = kIdsCommand; break;
    case kButtonActionMacro: format = kIdsMacro9416; break;
    case kButtonActionPopup: format = kIdsPopupMenu; break;
    default: return flat;
    }
    char text[kUserButtonDescriptionSize + 64] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, format, flat);
    return text;
}

void KtBar_UserButton::RebuildSets()
{
    std::vector<KtToolSet>& sets = GetToolBarPtr()->sets;
    sets.clear();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        KtToolSet set;
        KtTool tool;
        tool.id = kUserButtonFirstId + static_cast<int>(i);
        set.tools.push_back(std::move(tool));
        sets.push_back(std::move(set));
    }
    SetButtonSize(std::max(m_width, m_height), m_height);
    ForceRecalcSize();
}

int KtBar_UserButton::Create(wxWindow* parent, uint32_t style, uint32_t /*dockStyle*/)
{
    return KtBar_Tool::Create(parent, style, kDockTopBottom);
}

bool KtBar_UserButton::ReadDisplay()
{
    KtBar_Tool::ReadDisplay();
    SetVisibleFlag(false);
    return false;
}

bool KtBar_UserButton::ReadPosition()
{
    const bool read = KtBar_Tool::ReadPosition();
    // Docked at the top or the bottom only; floating becomes the top.
    if (GetDockBarId() != kBarDockBottom)
        SetDockBarId(kBarDockTop);
    return read;
}

bool KtBar_UserButton::OnCommand(uint32_t wParam, intptr_t lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int index = id - kUserButtonFirstId;
    if (CAD_HelpModeCursor() && index >= 0 && index < kUserButtonMax) {
        CAD_HelpShow(kUserButtonHelp, 1, 1);
        return true;
    }
    if (index >= 0 && index < static_cast<int>(m_buttons.size())) {
        CAD_AppRestoreFocus();
        RunAction(m_buttons[static_cast<size_t>(index)]);
        return true;
    }
    return KtBar_Tool::OnCommand(wParam, lParam);
}

void KtBar_UserButton::RunAction(const KtUserButton& button)
{
    CAD_RunButtonAction(button.kind, button.action.c_str(), button.label.c_str());
}

bool KtBar_UserButton::OnButtonPressed(int set, PfPoint /*point*/)
{
    if (set < 0 || set >= static_cast<int>(m_buttons.size()))
        return false;
    // Only the capture: no press-and-hold row, no selected command.
    m_heldButton = set;
    if (KtToolPressHost* host = PressHost())
        host->CaptureMouse();
    InvalidateButton(set);
    return true;
}

void KtBar_UserButton::OnButtonReleased(int set, PfPoint point)
{
    const int held = m_heldButton;
    m_heldButton = -1;
    if (KtToolPressHost* host = PressHost())
        host->ReleaseMouse();
    if (held < 0)
        return;
    InvalidateButton(held);
    int tool = 0;
    const int over = ToolHitTest(point.x, point.y, &tool);
    if (held == set && over == held && held < static_cast<int>(m_buttons.size()))
        OnCommand(static_cast<uint32_t>(kUserButtonFirstId + held), 0);
}

void KtBar_UserButton::OnButtonTip(int set)
{
    PfRect rect;
    KtBarWindow* window = Window();
    if (set < 0 || set >= static_cast<int>(m_buttons.size()) || !window || !GetButtonRect(set, rect))
        return;
    const PfRect screen = window->WindowRect();
    rect.x += screen.x;
    rect.y += screen.y;
    const std::string tip = ButtonLookup(kUserButtonFirstId + set);
    CAD_ShowTextTip(this, tip.c_str(), tip.c_str(), &rect);
}

void KtBar_UserButton::OnTimer(int id)
{
    if (id != kUserButtonShowTimer) {
        KtBar_Tool::OnTimer(id);
        return;
    }
    if (KtToolPressHost* host = PressHost())
        host->StopTimer(kUserButtonShowTimer);
    m_showPending = false;
    ShowHide(true, 0);
    CAD_AppRestoreFocus();
}

void KtBar_UserButton::PaintButton(PfDrawTarget& dc, int set, const PfRect& rect, int look)
{
    if (set < 0 || set >= static_cast<int>(m_buttons.size()))
        return;
    const bool pressed = look == kToolLookPushed || (look == kToolLookNormal && set == m_heldButton);
    const bool hot = set == GetHotSet();
    const KtBarFrameLook frame = KtBarFrameLookNow();
    if (frame.flatControls)
        CAD_DrawButtonFace(dc, rect, (pressed ? kButtonPushed : 0) | (hot ? kButtonHot : 0));
    else
        CAD_DrawButtonFrame(dc, rect, pressed ? kButtonPushed : 0);
    const KtButtonColors colors = KtButtonColorsFromMetrics();
    const PfRect inner{ rect.x + 4, rect.y + 3, std::max(0, rect.width - 8), std::max(0, rect.height - 6) };
    dc.FillRect(inner, PfColorRef(frame.flatMenus && hot ? colors.hot : colors.face));
    // The label is drawn by the bar's window over this face, in the bar font.
}

int KtBar_UserButton::LabelWidth(const std::string& label) const
{
    const KtFontDescription& bar = CAD_AppGetBarFont();
    PfStringFont font;
    if (!bar.face.empty())
        font.family = bar.face;
    font.points = bar.height > 0 ? static_cast<float>(bar.height) : 8.0f;
    font.bold = bar.weight >= 700;
    PfStringFormat format;
    format.flags = PfStringFormat::kNoWrap;
    const PfStringSize size = PfMeasureString(label, font, PfRectF{}, format);
    return static_cast<int>(size.width + 0.5f);
}

int KtBar_UserButton::FontHeight() const
{
    int height = 0, leading = 0;
    return KtMeasureFont(CAD_AppGetBarFont(), height, leading) ? height : 0;
}

// ---- C-callable ------------------------------------------------------------------

namespace {

KtBar_UserButton* UserButtonBar()
{
    KtBars* bars = KtGetBars();
    return bars ? dynamic_cast<KtBar_UserButton*>(bars->GetUserButtonBar()) : nullptr;
}

} // namespace

int CAD_UserButtonString(int commandId, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    KtBar_UserButton* bar = UserButtonBar();
    const std::string text = bar ? bar->ButtonLookup(commandId) : std::string();
    CAD_StrCopy(buffer, text.c_str(), size);
    return static_cast<int>(std::strlen(buffer));
}

bool CAD_UserButtonAdd(int kind, const char* label, const char* action)
{
    KtBar_UserButton* bar = UserButtonBar();
    return bar && bar->ButtonAdd(kind, label, action);
}
