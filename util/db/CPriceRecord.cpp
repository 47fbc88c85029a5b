/*
 * Reads and writes single cells of a record's array, with the variant's type tag deciding whether
 * a read succeeds. Getters and setters both go through At, whose null result for a bad index turns
 * a read into a zero value and a write into no action. A setter replaces the whole variant, so a
 * cell's type follows its last write.
 */
#include "util/db/CPriceRecord.h"

#include <strings.h>

const HvVariant* CVariantRecord::At(int index) const
{
    // The sign is tested first, because -1 cast to size_t would be a huge index.
    return index >= 0 && index < static_cast<int>(m_data.size()) ? &m_data[static_cast<size_t>(index)] : nullptr;
}

HvVariant* CVariantRecord::At(int index)
{
    return index >= 0 && index < static_cast<int>(m_data.size()) ? &m_data[static_cast<size_t>(index)] : nullptr;
}

int CVariantRecord::GetI4(int index) const
{
    const HvVariant* v = At(index);
    return v && v->type == HvVariant::Type::I4 ? v->i4 : 0;
}

double CVariantRecord::GetR8(int index) const
{
    const HvVariant* v = At(index);
    return v && v->type == HvVariant::Type::R8 ? v->r8 : 0.0;
}

std::string CVariantRecord::GetBstr(int index) const
{
    const HvVariant* v = At(index);
    return v && v->type == HvVariant::Type::Bstr ? v->bstr : std::string();
}

bool CVariantRecord::GetBool(int index) const
{
    const HvVariant* v = At(index);
    return v && v->type == HvVariant::Type::Bool && v->boolVal != 0;
}

void CVariantRecord::SetI4(int index, int value)
{
    if (HvVariant* v = At(index)) {
        *v = HvVariant{};
        v->type = HvVariant::Type::I4;
        v->i4 = value;
    }
}

void CVariantRecord::SetR8(int index, double value)
{
    if (HvVariant* v = At(index)) {
        *v = HvVariant{};
        v->type = HvVariant::Type::R8;
        v->r8 = value;
    }
}

void CVariantRecord::SetBstr(int index, const char* value)
{
    if (HvVariant* v = At(index)) {
        *v = HvVariant{};
        v->type = HvVariant::Type::Bstr;
        v->bstr = value ? value : "";
    }
}

void CVariantRecord::SetBool(int index, bool value)
{
    if (HvVariant* v = At(index)) {
        *v = HvVariant{};
        v->type = HvVariant::Type::Bool;
        v->boolVal = value ? 1 : 0;
    }
}

bool CPriceRecord::IsFlatRateLabor() const
{
    // "FLAT" matches, while "Flat " with a trailing space or an unset cell does not.
    return strcasecmp(GetLaborType().c_str(), "Flat") == 0;
}
