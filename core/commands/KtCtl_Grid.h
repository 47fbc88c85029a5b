#pragma once
// The grid's edit-bar controls: its kind, spacings, minor styles, offsets,
// origin, angle and limits in the active drawing's variables, and the
// switches of the grid, the rulers and the axis arrows in the program
// settings. Each acts on the drawing at once and, where the grid looks
// different after it, redraws every view of the drawing.
#include "core/entities/KtCtlData.h"

class KtDwg;
class KtVar;

// Label texts of the command-string library beside the grid fields.
inline constexpr int kGridLabelSubdivision = 2423;
// The icons of the align-to-grid button.
inline constexpr int kGridAlignIconOn = 3233;
inline constexpr int kGridAlignIconOff = 3234;

// The number of minor steps between major lines: the major spacing over the
// minor one, truncated; 1 when that is below 2 or no number.
int KtGridSubdivisions(double major, double minor);

// The number controls' common part: the active drawing, its variables and
// the redraw of its views.
class KtCtl_GridNumber : public KtCtlData {
protected:
    using KtCtlData::KtCtlData;
    static KtDwg* Drawing();
    static void Redraw();
    // Enables the bar's control id (when it is on the bar).
    static void EnableOnBar(int id, bool on);
};

class KtCtl_GridSubdivision : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3031;
    KtCtl_GridSubdivision() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // A count outside 2 to 64 is refused and the field shows the count again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridOffset : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3032;
    KtCtl_GridOffset() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridOffsetAngle : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3043;
    KtCtl_GridOffsetAngle() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridSnap : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3039;
    KtCtl_GridSnap() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridMajor : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3030;
    KtCtl_GridMajor() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // With minor style Subdivisions the count of subdivisions survives.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridMajorAngle : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3042;
    KtCtl_GridMajorAngle() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_GridOrigin : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3033;
    KtCtl_GridOrigin() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_GridAngle : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3034;
    KtCtl_GridAngle() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    // Also enables the field for the rectangular and circular grids only.
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The low and the high corner of the grid's limits; a value entered past the
// other corner's swaps the two.
class KtCtl_GridMinimum : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3040;
    KtCtl_GridMinimum() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_GridMaximum : public KtCtl_GridNumber {
public:
    static constexpr int kId = 3041;
    KtCtl_GridMaximum() : KtCtl_GridNumber(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

// The drop-downs of the grid's kind and minor styles.
class KtCtl_GridType : public KtCtlTable {
public:
    static constexpr int kId = 3036;
    KtCtl_GridType() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The circular grid swaps the major-spacing and offset fields on the
    // bar for the angle fields, and back for the others.
    void ApplyRow(int row) override;
};

class KtCtl_GridMinorX : public KtCtlTable {
public:
    static constexpr int kId = 3037;
    KtCtl_GridMinorX() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Sets both directions' minor style.
    void ApplyRow(int row) override;
};

class KtCtl_GridMinorY : public KtCtlTable {
public:
    static constexpr int kId = 3038;
    KtCtl_GridMinorY() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyRow(int row) override;
};

// The switches.
class KtCtl_ShowGrid : public KtCtlCheckBox {
public:
    static constexpr int kId = 3035;
    KtCtl_ShowGrid() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void Apply() override;
};

class KtCtl_ShowRuler : public KtCtlCheckBox {
public:
    static constexpr int kId = 2942;
    KtCtl_ShowRuler() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void Apply() override;
};

class KtCtl_ShowTriad : public KtCtlCheckBox {
public:
    static constexpr int kId = 2955;
    KtCtl_ShowTriad() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void Apply() override;
};

class KtCtl_GridAlign : public KtCtlCheckBox {
public:
    static constexpr int kId = 3058;
    KtCtl_GridAlign() : KtCtlCheckBox(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The active command's rubber band goes from the active view first.
    void Apply() override;
};

// The grid control of a control id; null for any other id.
KtCtl* KtGridControlObject(int id);
