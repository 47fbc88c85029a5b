#pragma once
// The selection's size on the edit bar: its width and height, each typed
// value scaling the selection about the world origin (both planar axes alike
// while ConstrainSize is on), and the check box that links them.
#include "core/app/KtControlIds.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"

class KtDwg;

// Makes the size control of id; null for another id.
KtCtl* KtSizeControlObject(int id);

// The planar scale factors that give the selection's box of width by height
// the typed value along axis (0 width, 1 height), the other axis alike when
// constrain is set; false, nothing to scale, for a box or value of no size
// or no finite number.
bool KtSizeScale(double width, double height, int axis, double value, bool constrain, double& fx, double& fy);

// Scales the active drawing's selection so that its extent is value wide
// (axis 0) or high (axis 1); the warning sound, nothing changed, when the
// value or the selection's extent cannot give a scale.
bool KtSizeApply(int axis, double value);

class KtCtl_SizeWidth : public KtCtlData {
public:
    static constexpr int kId = kCtl_SizeWidth;
    KtCtl_SizeWidth() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SizeHeight : public KtCtlData {
public:
    static constexpr int kId = kCtl_SizeHeight;
    KtCtl_SizeHeight() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_SizeConstrain : public KtCtlCheckBox {
public:
    static constexpr int kId = kCtl_SizeConstrain;
    KtCtl_SizeConstrain() : KtCtlCheckBox(kId) {}
    bool Init() override;
    // The box's state becomes the ConstrainSize setting.
    void Apply() override;
};
