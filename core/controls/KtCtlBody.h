#pragma once
// The body of every control: what the control base needs of the application,
// the bar list, the tip window, the active command, the bar look and the
// window. The painting draws into a PfDrawTarget with Cairo and Pango, so a
// control paints the same into a window and into an image.
#include <memory>
#include <string>

#include "core/entities/KtCtl.h"

class KtCtlWindow;

class KtCtlAppBody : public KtCtlBody {
public:
    explicit KtCtlAppBody(KtCtl& control) : m_control(control) {}
    ~KtCtlAppBody() override;

    // The window the control shows in (null: none, the control is laid out
    // and painted from its own rectangle).
    void SetWindowObject(KtCtlWindow* window) { m_window = window; }
    KtCtlWindow* WindowObject() const { return m_window; }

    void* Window() const override;
    void Invalidate(bool erase) override;
    void Move(const CRect& rect) override;
    void Show(bool show) override;
    CRect ClientRect() const override;
    CRect ScreenRect() const override;
    bool IsMouseOver() const override;
    bool HasFocus() const override;
    void TakeFocus() override;
    void Capture(bool on) override;
    bool ParentIsControlBar() const override;
    bool HasParent() const override;
    void NotifyParent(unsigned code) override;
    void NextDialogControl(bool backwards) override;
    bool MeasureLabel(const std::string& text, tagSIZE& size) override;
    void SetTimer(unsigned id, int milliseconds) override;
    void KillTimer(unsigned id) override;

    void MakeBarCurrent(KtControlBarFace& bar) override;
    long CommandSend(int id, int code, long value, unsigned param) override;
    std::string CommandString(int id, int kind, int chars) override;
    void HideTip() override;
    void HoverRegister(bool on) override;
    void ShowCommandTip(int id, const CRect& screen) override;
    void ShowWindowTip() override;
    void ShowTextTip(const std::string& text, const CRect& screen) override;
    bool TipsOn() override;
    int ButtonSize() override;
    bool AppActive() override;
    bool ShuttingDown() override;
    bool FlatControls() override;
    bool Themed() override;
    void Unrubberband() override;
    bool HelpMode() override;
    void HelpShow(int id) override;
    void RestoreFocus() override;
    void DestroyCommandMenu() override;
    bool CommandHoldsMenu() override;

    void Paint(PfDrawTarget& dc) override;
    void NCPaint(PfDrawTarget& dc) override;
    void DrawBorder(PfDrawTarget& dc, const CRect& rect, std::uint32_t flags) override;
    void DrawDropDown(PfDrawTarget& dc, const CRect& rect, int separator) override;
    void DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode) override;
    int ImageInsetX() override;
    int ImageInsetY() override;
    int ExtraWidth() override;
    int ExtraHeight() override;
    int ControlHeight() override;

    // Test switches of the look: none (the application's), or forced.
    static void ForceLook(int flat, int themed);

private:
    KtCtl& m_control;
    KtCtlWindow* m_window = nullptr;
};

// The icon paint modes (the colour part of the image painter's mode).
inline constexpr std::uint32_t kCtlIconFaceMapping = 0x01;
inline constexpr std::uint32_t kCtlIconTransparent = 0x02;
inline constexpr std::uint32_t kCtlIconShadow = 0x04;
inline constexpr std::uint32_t kCtlIconPressed = 0x08;
inline constexpr std::uint32_t kCtlIconHotRaised = 0x10;
inline constexpr std::uint32_t kCtlIconFaded = 0x20;
inline constexpr std::uint32_t kCtlIconWindowKey = 0x40;
inline constexpr std::uint32_t kCtlIconSelectionKey = 0x80;
inline constexpr std::uint32_t kCtlIconDisabled = 0x100;

// The label of a control as drawn: "&" underlines the next character, "&&"
// is one "&"; the text is never markup. Answers the text shown and the
// character index underlined (-1: none).
std::string KtCtlLabelText(const std::string& label, int& underlined);

// The check box of the colour, check box and typed value controls, centred
// in rect: flag 0x400 shows the check mark (in the gray text colour with
// 0x100, disabled); hovering draws the sunken frame in the flat look too.
inline constexpr unsigned kCheckBoxChecked = 0x400;
inline constexpr unsigned kCheckBoxDisabled = 0x100;
void CAD_DrawCheckBox(PfDrawTarget& dc, const CRect& rect, unsigned flags, bool hovering);

// Installs the bodies of every control made from now on (the programs call
// it at start-up); KtCtlRemoveBodies takes them out again.
void KtCtlInstallBodies();
void KtCtlRemoveBodies();
// Whether the bodies and the simple controls' look are installed.
bool KtCtlBodiesInstalled();
