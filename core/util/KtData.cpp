/*
 * Converts numbers to and from text for a data class, and finds how many internal units one shown
 * unit holds. Both text directions take their number type from HvData::ToDTC, whereas Factor masks
 * the class itself before calling DTCFactor. That function picks a unit table by the type's kind
 * and reads the row the drawing has selected.
 */
#include "core/util/KtData.h"

#include <cmath>

#include "base/hv/HvData.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtDwgUnits.h"

namespace {

// The number text's room, and the form the value text is written in.
constexpr size_t kDataTextChars = 32;
constexpr uint32_t kDataFormat = 1;

} // namespace

KtData::KtData(double value, uint32_t dataClass) : m_class(dataClass)
{
    char buffer[kDataTextChars + 1] = {};
    if (std::isfinite(value)
        && CAD_FmtNumber(uint32_t(HvData::ToDTC(dataClass)), kDataFormat, value, buffer, sizeof buffer))
        m_text = buffer;
}

double KtData::ParseNumber(const char* text, uint32_t dataClass)
{
    double value = 0;
    if (!text || !CAD_ParNumber(uint32_t(HvData::ToDTC(dataClass)), 0, 0, text, &value) || !std::isfinite(value))
        return 0;
    return value;
}

double KtData::DTCFactor(const KtDwgUnits* drawing, unsigned long numberType)
{
    if (!drawing)
        drawing = KtCurrentDrawingUnits();
    if (!drawing)
        return 1.0;
    const uint32_t type = uint32_t(numberType);
    const KtUnitRow* row = nullptr;
    switch (KtTypeKind(type)) {
    case KtKind_Scalar:
        return 1.0;
    case KtKind_Length: {
        row = KtUnitTableRow(KtUnitTable::Linear, drawing->UnitLinearType());
        double factor = row ? row->factor : 1.0;
        const double scale = drawing->DrawingScale();
        // A sheet length is divided by the paper inches per drawing inch: centimeters at scale 0.5
        // give 0.3937 / 0.5 = 0.7874. A scale of zero leaves the factor undivided instead of
        // making it infinite.
        if (KtTypeLengthClass(type) == 2 && scale != 0.0)
            factor /= scale;
        return factor;
    }
    case KtKind_Angle:
        row = KtUnitTableRow(KtUnitTable::Angular, drawing->UnitAngularType());
        return row ? row->factor : 1.0;
    case KtKind_Area:
        row = KtUnitTableRow(KtUnitTable::Area, drawing->UnitAreaType());
        return row ? row->factor : 1.0;
    default:
        CAD_MsgDispatch(kMsgErrorBox, 9093, unsigned(type));
        return 1.0;
    }
}

// For example, class 0x80001203 becomes number type 0x103.
double KtData::Factor(const KtDwgUnits* drawing, uint32_t dataClass)
{
    // The number type is the class without its value kind and reference bit.
    return DTCFactor(drawing, (dataClass & 0x7FFF00FFu) | 0x100u);
}
