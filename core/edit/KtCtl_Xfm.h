#pragma once
// The transform commands' edit-bar controls: the copy and extrude check
// boxes, the rotation angle, the three scale factors and the button that
// scales markers, texts and inserts about their own base points. Each shows
// a variable of the active drawing and writes a changed value back to it.
#include <cstdint>

#include "core/app/KtControlIds.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"

class KtDwg;
class KtEvent;

// Makes the transform control of id; null for another id.
KtCtl* KtXfmControlObject(int id);

// The event flag of the about-base button's press.
inline constexpr std::uint32_t kEvtAboutBase = 0x400;

// Whether the drawing's selection holds a marker, a text or an insert: the
// only entities the about-base scaling changes.
bool KtXfmSelectionHasBasePoints(KtDwg* drawing);

class KtCtl_XfmCopy : public KtCtlCheckBox {
public:
    static constexpr int kId = kCtl_XfmCopy;
    KtCtl_XfmCopy() : KtCtlCheckBox(kId) {}
    bool Init() override;
    // The box's state becomes TranCopy.
    void Apply() override;
};

class KtCtl_XfmExtrude : public KtCtlCheckBox {
public:
    static constexpr int kId = kCtl_XfmExtrude;
    KtCtl_XfmExtrude() : KtCtlCheckBox(kId) {}
    bool Init() override;
    // The box's state becomes TranExtrude.
    void Apply() override;
};

class KtCtl_XfmAngleZ : public KtCtlData {
public:
    static constexpr int kId = kCtl_XfmAngleZ;
    KtCtl_XfmAngleZ() : KtCtlData(kId) {}
    bool Init() override;
    // The typed angle (radians) becomes TranRotateZ; one that is no finite
    // number is refused with the warning sound and the field shows the
    // stored angle again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_XfmScale : public KtCtlData {
public:
    static constexpr int kId = kCtl_XfmScale;
    KtCtl_XfmScale() : KtCtlData(kId) {}
    bool Init() override;
    // The typed factors become TranScaleX, TranScaleY and TranScaleZ; a
    // factor of 0 or one that is no finite number would flatten or destroy
    // the selection, so such a triple is refused with the warning sound and
    // the field shows the stored factors again.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_XfmAboutBase : public KtCtlCommand {
public:
    static constexpr int kId = kCtl_XfmAboutBase;
    KtCtl_XfmAboutBase() : KtCtlCommand(kId) {}
    // Enabled only while the selection holds a marker, text or insert.
    bool Init() override;
    void UpdateState() override;
    // Presses the left button of the active command with the about-base
    // flag, rebuilds the grips and gives the focus back to the view.
    void Apply() override;
};
