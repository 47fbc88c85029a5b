#include "util/db/CHvDataset.h"

#include <charconv>
#include <cmath>

void CHvDataset::Changed()
{
    if (m_disabled > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    if (OnRowsChanged)
        OnRowsChanged();
}

void CHvDataset::Close()
{
    m_open = false;
    m_editing = false;
    Changed();
}

void CHvDataset::Open()
{
    m_open = true;
    if (m_recNo >= m_count)
        m_recNo = m_count > 0 ? m_count - 1 : 0;
    Changed();
}

void CHvDataset::EnableControls()
{
    if (m_disabled > 0)
        --m_disabled;
    if (m_disabled == 0 && m_pending)
        Changed();
}

void CHvDataset::put_RecNo(int record)
{
    if (record >= 0 && record < RecordCount()) {
        m_recNo = record;
        m_editing = false;
    }
}

HvVariant CHvDataset::Value(int record, int field) const
{
    if (!m_open || record < 0 || record >= m_count || !OnGetRowData)
        return {};
    const HvVariantArray* values = OnGetRowData(record);
    if (!values || field < 0 || field >= static_cast<int>(values->size()))
        return {};
    return (*values)[static_cast<size_t>(field)];
}

void CHvDataset::Edit()
{
    if (m_editing || m_recNo < 0 || m_recNo >= RecordCount())
        return;
    const HvVariantArray* values = OnGetRowData ? OnGetRowData(m_recNo) : nullptr;
    m_buffer = values ? *values : HvVariantArray{};
    m_editing = true;
}

HvVariant CHvDataset::get_FieldByNo(int field) const
{
    if (m_editing)
        return field >= 0 && field < static_cast<int>(m_buffer.size()) ? m_buffer[static_cast<size_t>(field)]
                                                                        : HvVariant{};
    return Value(m_recNo, field);
}

void CHvDataset::put_FieldByNo(int field, const HvVariant& value)
{
    if (!m_editing)
        Edit();
    if (!m_editing || field < 0)
        return;
    if (field >= static_cast<int>(m_buffer.size()))
        m_buffer.resize(static_cast<size_t>(field) + 1);
    m_buffer[static_cast<size_t>(field)] = value;
}

bool CHvDataset::Post()
{
    if (!m_editing)
        return false;
    m_editing = false;
    const HvVariantArray values = std::move(m_buffer);
    m_buffer.clear();
    if (OnSaveRow)
        OnSaveRow(m_recNo, values);
    Changed();
    return true;
}

bool CHvDataset::Delete()
{
    if (m_recNo < 0 || m_recNo >= RecordCount())
        return false;
    m_editing = false;
    if (OnDeleteRow)
        OnDeleteRow(m_recNo);
    Changed();
    return true;
}

void CHvDataset::Refresh()
{
    Changed();
}

std::string HvFormatByMask(double value, const std::string& mask, const std::string& decimalSymbol,
                           const std::string& thousandsSymbol)
{
    auto isPlace = [](char c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    size_t first = 0;
    while (first < mask.size() && !isPlace(mask[first]))
        ++first;
    size_t last = first;
    while (last < mask.size() && isPlace(mask[last]))
        ++last;
    const std::string prefix = mask.substr(0, first), suffix = mask.substr(last);
    const std::string places = mask.substr(first, last - first);
    const size_t point = places.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(places.size() - point - 1);
    const bool grouped = places.find(',') != std::string::npos;
    if (!std::isfinite(value))
        value = 0;
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
    std::string digits(buffer, r.ec == std::errc() ? r.ptr : buffer);
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot), fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            out += thousandsSymbol;
        out += whole[i];
    }
    if (decimals > 0)
        out += decimalSymbol + fraction;
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string::npos;
    return (negative ? "-" : "") + prefix + out + suffix;
}
