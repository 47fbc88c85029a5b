#pragma once
// The camera of a 3D view changed on the edit bar or by a point: the
// camera bar (the projections, the lens, the eye and target points), and
// the commands that pick a new eye or a new target for the view clicked in.
#include "core/commands/KtCmd.h"

inline constexpr int kCursorViewSetCamera = 32;

// Stays until the bar's close button or another command ends it; every
// view is redrawn when it starts and when it ends.
class KtCmd_ViewSetCamera : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void LBUp(KtEvent*) override {}
    // Back from a command that interrupted it: the bar shows the camera
    // that command may have changed.
    int Pop(unsigned wParam, long lParam) override;
};

// One point picked: the view clicked in looks from it (eye) or at it
// (target), keeping the other; then the command ends.
class KtCmd_ViewSetPoint : public KtCmd {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;

protected:
    explicit KtCmd_ViewSetPoint(bool eye) : m_eye(eye) {}

private:
    bool m_eye;
};

class KtCmd_ViewSetEye : public KtCmd_ViewSetPoint {
public:
    KtCmd_ViewSetEye() : KtCmd_ViewSetPoint(true) {}
};

class KtCmd_ViewSetTarget : public KtCmd_ViewSetPoint {
public:
    KtCmd_ViewSetTarget() : KtCmd_ViewSetPoint(false) {}
};
