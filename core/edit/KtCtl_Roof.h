#pragma once
// The roof command's input-bar controls: the base colour (a row of the
// drawing's palette, table 30, shown as a 16 x 16 swatch), the overhang (a
// length) and the roof angle, which takes only angles strictly between 0
// and a right angle. The colour and the overhang chosen last are kept for
// the rest of the program's run (not saved); the angle starts at 45 degrees
// each time its control is made.
#include "core/app/KtControlIds.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"

// The roof's values kept while the program runs: the base colour row (0 at
// first) and the overhang (at first the default of the MeasurementSystem
// setting).
int KtRoofRememberedRow();
void KtRoofRememberRow(int row);
double KtRoofRememberedOverhang();
void KtRoofRememberOverhang(double overhang);
// Forgets both (the program's start again; for tests).
void KtRoofForgetValues();

// The angle a roof takes when none is entered: 45 degrees.
inline constexpr double kRoofDefaultAngle = 0.78539816339744830962;
// The roof angle is accepted strictly inside (0, kRoofMaxAngle).
inline constexpr double kRoofMaxAngle = 1.5707963;

// Makes the roof control of id; null for another id.
KtCtl* KtRoofControlObject(int id);

class KtCtl_RoofBaseColor : public KtCtlTable {
public:
    static constexpr int kId = kCtl_RoofBaseColor;
    KtCtl_RoofBaseColor() : KtCtlTable(kId) {}
    bool Init() override;
    // The current row's colour of the active drawing's palette in rect;
    // nothing without an active drawing.
    int UserPaint(PfDrawTarget& dc, const CRect& rect) override;
    // Applies the chosen row as every table control does and keeps it.
    void Apply() override;
};

class KtCtl_RoofOverhang : public KtCtlData {
public:
    static constexpr int kId = kCtl_RoofOverhang;
    KtCtl_RoofOverhang() : KtCtlData(kId) {}
    bool Init() override;
    // Keeps the entered overhang (a value that is no number is not kept:
    // the field shows the kept one again).
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_RoofAngle : public KtCtlData {
public:
    static constexpr int kId = kCtl_RoofAngle;
    KtCtl_RoofAngle() : KtCtlData(kId) {}
    bool Init() override;
    // An angle outside (0, kRoofMaxAngle) is refused with message 8603; the
    // field goes back to 45 degrees and takes the focus.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};
