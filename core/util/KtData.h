#pragma once
// A number of a data class held as text, and the factor between a drawing's
// internal values (inches, radians, square inches) and the values shown in
// its units, by number type.
#include <cstdint>
#include <string>

class KtDwgUnits;

class KtData {
public:
    KtData() = default;
    // value formatted in the current drawing's units as the data class's
    // number type (HvData::ToDTC); the text stays empty when it cannot be
    // formatted.
    KtData(double value, uint32_t dataClass);

    const std::string& Text() const { return m_text; }
    uint32_t DataClass() const { return m_class; }

    // text read as the data class's number type; 0 when it reads as no
    // number (or as one that is not finite).
    static double ParseNumber(const char* text, uint32_t dataClass);
    // The value's own text read so.
    double ParseNumber(uint32_t dataClass) const { return ParseNumber(m_text.c_str(), dataClass); }

    // drawing null: the current drawing; without any drawing the factor is 1.
    // Scalars 1; lengths the linear unit's factor (divided by the drawing
    // scale for sheet lengths); angles and areas their unit's factor; any
    // other kind message 9093 and 1.
    static double DTCFactor(const KtDwgUnits* drawing, unsigned long numberType);
    // DTCFactor of a data class's number type.
    static double Factor(const KtDwgUnits* drawing, uint32_t dataClass);

private:
    std::string m_text;
    uint32_t m_class = 0;
};
