#pragma once
// Stand-ins for the window side of controls in tests without a display: the
// owning control bar and the window layer of a control. Both answer as a
// shown control on a control bar in the flat look; a test derives from them
// where it records or changes an answer.
#include <cstdint>
#include <string>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtl.h"
#include "platform/PfGdiTypes.h"

// A control bar that owns controls and does nothing with them.
class KtFakeControlBar : public KtControlBarFace {
public:
    bool IsControlBar() override { return true; }
    int FindControl(void*) const override { return 0; }
    void SetCurrentControl(int) override {}
    void SetCurrentControlID(int) override {}
    int NextControl(bool) override { return 0; }
    bool AppendContextMenu(unsigned) override { return false; }
};

// The window layer of a control on a control bar: no window, a client area
// of the size given, the last Show kept in `shown`.
class KtFakeCtlBody : public KtCtlBody {
public:
    explicit KtFakeCtlBody(const CRect& client) : m_client(client) {}

    void* Window() const override { return nullptr; }
    void Invalidate(bool) override {}
    void Move(const CRect&) override {}
    void Show(bool on) override { shown = on; }
    CRect ClientRect() const override { return m_client; }
    CRect ScreenRect() const override { return ClientRect(); }
    bool IsMouseOver() const override { return false; }
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void Capture(bool) override {}
    bool ParentIsControlBar() const override { return true; }
    bool HasParent() const override { return true; }
    void NotifyParent(unsigned) override {}
    void NextDialogControl(bool) override {}
    void SetTimer(unsigned, int) override {}
    void KillTimer(unsigned) override {}
    void MakeBarCurrent(KtControlBarFace&) override {}
    bool MeasureLabel(const std::string&, tagSIZE&) override { return false; }
    long CommandSend(int, int, long, unsigned) override { return 0; }
    std::string CommandString(int, int, int) override { return {}; }
    void HideTip() override {}
    void HoverRegister(bool) override {}
    void ShowCommandTip(int, const CRect&) override {}
    void ShowWindowTip() override {}
    void ShowTextTip(const std::string&, const CRect&) override {}
    bool TipsOn() override { return false; }
    int ButtonSize() override { return 0; }
    bool AppActive() override { return true; }
    bool ShuttingDown() override { return false; }
    bool FlatControls() override { return true; }
    bool Themed() override { return false; }
    void Unrubberband() override {}
    bool HelpMode() override { return false; }
    void HelpShow(int) override {}
    void RestoreFocus() override {}
    void DestroyCommandMenu() override {}
    bool CommandHoldsMenu() override { return false; }
    void Paint(PfDrawTarget&) override {}
    void NCPaint(PfDrawTarget&) override {}
    void DrawBorder(PfDrawTarget&, const CRect&, std::uint32_t) override {}
    void DrawDropDown(PfDrawTarget&, const CRect&, int) override {}
    void DrawIcon(PfDrawTarget&, const CRect&, std::uint32_t) override {}
    int ImageInsetX() override { return 3; }
    int ImageInsetY() override { return 3; }
    int ExtraWidth() override { return 6; }
    int ExtraHeight() override { return 6; }
    int ControlHeight() override { return 20; }

    bool shown = false;

private:
    CRect m_client;
};
