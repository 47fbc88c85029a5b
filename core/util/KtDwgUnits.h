#pragma once
// What number formatting and parsing read of a drawing: its unit settings,
// scale, sheet origin and comparison tolerance. The drawing class implements
// this interface; the unit tables give each unit's factor (how many internal
// units, inches or radians, one unit holds) and label.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KtDwgUnits {
public:
    virtual ~KtDwgUnits() = default;

    // Rows of the unit tables below.
    virtual int32_t UnitLinearType() const = 0;
    virtual int32_t UnitAngularType() const = 0;
    virtual int32_t UnitAreaType() const = 0;
    virtual int32_t UnitVolumeType() const = 0;
    // Decimal places; the fraction precision is a row of the fraction table.
    virtual int32_t UnitLinearDecPrec() const = 0;
    virtual int32_t UnitLinearFracPrec() const = 0;
    virtual int32_t UnitAngularDecPrec() const = 0;
    virtual int32_t UnitAreaDecPrec() const = 0;
    virtual int32_t UnitScalarDecPrec() const = 0;
    virtual int32_t UnitVolumeDecPrec() const = 0;
    virtual bool UnitNoLabels() const = 0;
    // Angles shown clockwise from north.
    virtual bool UnitAnglesCompass() const = 0;
    // Paper inches per drawing inch.
    virtual double DrawingScale() const = 0;
    virtual double SheetOriginX() const = 0;
    virtual double SheetOriginY() const = 0;
    // The tolerance of the drawing's comparisons.
    virtual double DrawingTolerance() const = 0;

    // Radians per unit of the drawing's angular unit.
    double GetAngleFactor() const;
};

// A drawing's unit settings as plain values, with the settings of a new
// drawing as defaults (inches, degrees, square inches, cubic inches).
class KtDwgUnitValues : public KtDwgUnits {
public:
    int32_t UnitLinearType() const override { return linearType; }
    int32_t UnitAngularType() const override { return angularType; }
    int32_t UnitAreaType() const override { return areaType; }
    int32_t UnitVolumeType() const override { return volumeType; }
    int32_t UnitLinearDecPrec() const override { return linearDecPrec; }
    int32_t UnitLinearFracPrec() const override { return linearFracPrec; }
    int32_t UnitAngularDecPrec() const override { return angularDecPrec; }
    int32_t UnitAreaDecPrec() const override { return areaDecPrec; }
    int32_t UnitScalarDecPrec() const override { return scalarDecPrec; }
    int32_t UnitVolumeDecPrec() const override { return volumeDecPrec; }
    bool UnitNoLabels() const override { return noLabels; }
    bool UnitAnglesCompass() const override { return anglesCompass; }
    double DrawingScale() const override { return drawingScale; }
    double SheetOriginX() const override { return sheetOriginX; }
    double SheetOriginY() const override { return sheetOriginY; }
    double DrawingTolerance() const override { return tolerance; }

    int32_t linearType = 0;
    int32_t angularType = 0;
    int32_t areaType = 0;
    int32_t volumeType = 0;
    int32_t linearDecPrec = 2;
    int32_t linearFracPrec = 5; // 1/16
    int32_t angularDecPrec = 2;
    int32_t areaDecPrec = 2;
    int32_t scalarDecPrec = 4;
    int32_t volumeDecPrec = 2;
    bool noLabels = false;
    bool anglesCompass = false;
    double drawingScale = 1.0;
    double sheetOriginX = 0.0;
    double sheetOriginY = 0.0;
    double tolerance = 1e-12;
};

// The application's current drawing (null: none). The application sets it
// as drawings are activated; it stays owned by the application.
const KtDwgUnits* KtCurrentDrawingUnits();
void KtSetCurrentDrawingUnits(const KtDwgUnits* drawing);

// Makes the temporary new drawing that parsing uses while no drawing is
// current; a factory that answers null makes the parse fail. Null restores the
// default: a new drawing's unit settings.
using KtNewDrawingFactory = std::function<std::unique_ptr<KtDwgUnits>()>;
void KtSetNewDrawingFactory(KtNewDrawingFactory factory);
std::unique_ptr<KtDwgUnits> KtNewDrawingUnits();

// The unit tables, by table number.
enum class KtUnitTable { Linear = 22, Angular = 23, Area = 24, Volume = 101 };

struct KtUnitRow {
    const char* name;
    double factor;     // internal units per unit
    const char* label; // appended to formatted numbers
};

// The row of a table, or null for a row the table does not have.
const KtUnitRow* KtUnitTableRow(KtUnitTable table, int32_t row);
// The denominator of a row of the fraction-precision table (table 26): 0 for
// its first row, "Use Drawing Precision", then 1, 2, 4, ... 128; -1 for a row
// it does not have.
int32_t KtFractionDenominator(int32_t row);

// The application's degree-sign text.
inline constexpr const char* kDegreeSign = "\u00B0";
