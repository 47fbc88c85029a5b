#pragma once
// The UCS bar's controls: the UCS table, the origin and the three rotations
// change the active drawing's user coordinate system at once (in world
// terms with AbsoluteUCSChanges on, else relative to the current UCS) and
// redraw its views; and the extrusion thickness, which sets disExtrude and
// the thickness of the curve the edit bar shows.
#include "core/entities/KtCtlData.h"

// An entered angle beyond a million turns is refused: its sine and cosine
// would be noise.
inline constexpr double kUcsAngleLimit = 6.283185307179586e6;

class KtCtl_UcsTable : public KtCtlTable {
public:
    static constexpr int kId = 2402;
    KtCtl_UcsTable() : KtCtlTable(kId) {}
    bool Init() override;
    // A preset (relative to the current UCS with AbsoluteUCSChanges off,
    // except World and View) or a named UCS becomes the drawing's UCS.
    void ApplyRow(int row) override;
};

class KtCtl_UcsOrigin : public KtCtlData {
public:
    static constexpr int kId = 2403;
    KtCtl_UcsOrigin() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The origin moves to the world point, or by the entered point in UCS
    // terms with AbsoluteUCSChanges off.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

// The rotations about one axis through the UCS origin: the world's with
// AbsoluteUCSChanges on, else the UCS's own. The entered angle stays in the
// field. In a 2D program only the turn about Z can be shown by the plan's
// grid: the X and Y fields are greyed there.
class KtCtl_UcsRotate : public KtCtlData {
public:
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;

protected:
    KtCtl_UcsRotate(int id, int axis, std::uint32_t style, int label)
        : KtCtlData(id), m_axis(axis), m_style(style), m_label(label)
    {
    }

private:
    int m_axis;
    std::uint32_t m_style;
    int m_label;
};

class KtCtl_UcsRotateX : public KtCtl_UcsRotate {
public:
    static constexpr int kId = 2404;
    KtCtl_UcsRotateX();
};

class KtCtl_UcsRotateY : public KtCtl_UcsRotate {
public:
    static constexpr int kId = 2405;
    KtCtl_UcsRotateY();
};

class KtCtl_UcsRotateZ : public KtCtl_UcsRotate {
public:
    static constexpr int kId = 2406;
    KtCtl_UcsRotateZ();
};

class KtCtl_ExtrusionThickness : public KtCtlData {
public:
    static constexpr int kId = 2363;
    KtCtl_ExtrusionThickness() : KtCtlData(kId) {}
    bool Init() override;
    // The thickness of the curve on the edit bar, when it shows one.
    void UpdateOnChange() override;
    // disExtrude, and the edited curve's thickness as one undoable step.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of a control id of this family; null for any other id.
KtCtl* KtUcsControlObject(int id);
