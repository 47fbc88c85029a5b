#pragma once
// The camera controls of the edit bar: the lens angle, whose icon is the
// lens row nearest to it, the target and eye heights and the viewing angle
// of the cameras placed from the plan, and the current view's eye and
// target points. Their values are program settings or the current view's.
#include "core/entities/KtCtlData.h"

// Redraws every view once a change shows.
inline constexpr int kCmdRedrawAllViews = 328;

class KtCtl_Lens : public KtCtlData {
public:
    static constexpr int kId = 2427;
    KtCtl_Lens() : KtCtlData(kId) {}
    // The field shows the lens of the active command (walk, fly or the
    // current view's) with the icon of the last lens row at least as wide.
    bool Init() override;
    void UpdateOnChange() override;
    // A lens outside 5 to 90 degrees is 30; it is stored and shown by the
    // active command's rule (the view then redrawn).
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    // Opens the drop-down list of the lens rows, none of them current.
    void DropDown() override;
    // A row chosen from the list: its angle is shown with its icon and
    // applied as a typed lens is; a row outside the table does nothing.
    void DropRow(int row) override;
    // The lens value by the active command.
    static double Value();
};

class KtCtl_TargetHeight : public KtCtlData {
public:
    static constexpr int kId = 2428;
    KtCtl_TargetHeight() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Stores the height; the view is not changed. A height the setting
    // refuses (no number, out of its range) leaves it and shows it again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The bird's-eye camera's viewing angle and eye height share one choice,
// BirdUseAzimuth: while it is on the eye height comes from the angle (the
// angle field is on and its radio button set), else from the bird height
// (the height field is on). Turning one radio button on stores the choice
// and turns the other field off.
class KtCtl_Azimuth : public KtCtlData {
public:
    static constexpr int kId = 2425;
    KtCtl_Azimuth() : KtCtlData(kId) {}
    bool Init() override;
    // Stores the angle; one that is no number or outside the setting's
    // range leaves it.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    void ApplyRadio(int state) override;
};

// The eye height: EyeHeight for the eye-level camera, BirdHeight for the
// bird's eye; for other commands the current view's eye height, which a
// typed height moves.
class KtCtl_EyeHeight : public KtCtlData {
public:
    static constexpr int kId = 2426;
    KtCtl_EyeHeight() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
    void ApplyRadio(int state) override;
};

// The current view's eye or target point as three numbers (nothing shown
// without a view); a typed point moves it, keeping the other.
class KtCtl_ViewPoint : public KtCtlData {
public:
    bool Init() override;
    void UpdateOnChange() override;
    // A point with a coordinate that is no number leaves the view.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;

protected:
    KtCtl_ViewPoint(int id, bool eye) : KtCtlData(id), m_eye(eye) {}

private:
    bool m_eye;
};

class KtCtl_ViewEye : public KtCtl_ViewPoint {
public:
    static constexpr int kId = 3007;
    KtCtl_ViewEye() : KtCtl_ViewPoint(kId, true) {}
};

class KtCtl_ViewTarget : public KtCtl_ViewPoint {
public:
    static constexpr int kId = 3006;
    KtCtl_ViewTarget() : KtCtl_ViewPoint(kId, false) {}
};

// The camera controls by id; null for another id.
KtCtl* KtCameraControlObject(int id);
