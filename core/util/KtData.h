#pragma once
// The factor between a drawing's internal values (inches, radians, square
// inches) and the values shown in its units, by number type.
#include <cstdint>

class KtDwgUnits;

class KtData {
public:
    // drawing null: the current drawing; without any drawing the factor is 1.
    // Scalars 1; lengths the linear unit's factor (divided by the drawing
    // scale for sheet lengths); angles and areas their unit's factor; any
    // other kind message 9093 and 1.
    static double DTCFactor(const KtDwgUnits* drawing, unsigned long numberType);
    // DTCFactor of a data class's number type.
    static double Factor(const KtDwgUnits* drawing, uint32_t dataClass);
};
