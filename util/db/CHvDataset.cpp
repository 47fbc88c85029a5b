/*
 * Keeps the position, open state and edit buffer for rows that live with the owner, and turns
 * numbers into grid text and back. A write through FieldByNo copies the current row into m_buffer,
 * later reads come from that copy, and Post hands it to the owner. Changes end in Changed, which
 * tells the window at once or, while controls are disabled, holds a single notice until the
 * counter is back at zero. The two number functions share no state with the class.
 */
#include "util/db/CHvDataset.h"

#include <charconv>
#include <cmath>

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text matches at any position, so the loop below would not end.
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Thousands symbols only between groups of three digits of the whole part:
// "1,234.5" is a number, "1,2345", "12,34" and "1.234,5" (with ",") are not.
bool groupedWell(const std::string& text, const std::string& decimal, const std::string& thousands)
{
    const size_t point = text.find(decimal);
    std::string whole = text.substr(0, point);
    // Refuses a thousands symbol behind the decimal symbol, and thereby any text holding the
    // symbol when both are the same.
    if (point != std::string::npos && text.find(thousands, point) != std::string::npos)
        return false;
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+'))
        whole.erase(0, 1);
    size_t start = 0;
    bool firstGroup = true;
    while (true) {
        const size_t next = whole.find(thousands, start);
        const std::string group = whole.substr(start, next == std::string::npos ? std::string::npos : next - start);
        const bool digits = !group.empty() && group.find_first_not_of("0123456789") == std::string::npos;
        // The first group may have one to three digits, later ones need exactly three: "1234,567"
        // fails on its first group, "1,234," on its empty last one.
        if (!digits || (firstGroup ? group.size() > 3 : group.size() != 3))
            return false;
        if (next == std::string::npos)
            return true;
        firstGroup = false;
        start = next + thousands.size();
    }
}

} // namespace

void CHvDataset::Changed()
{
    if (m_disabled > 0) {
        m_pending = true;
        return;
    }
    // Cleared before the callback, so a change made inside it under disabled controls is noted
    // anew.
    m_pending = false;
    if (OnRowsChanged)
        OnRowsChanged();
}

// Drops an unposted edit. m_recNo and m_count stay, so Open can return to the same record.
void CHvDataset::Close()
{
    m_open = false;
    m_editing = false;
    Changed();
}

void CHvDataset::Open()
{
    m_open = true;
    // The count may have changed since: with 3 records, position 5 becomes 2.
    if (m_recNo >= m_count)
        m_recNo = m_count > 0 ? m_count - 1 : 0;
    Changed();
}

// Calls nest: two DisableControls need two EnableControls before the held notice goes out. A
// surplus call leaves the counter at zero.
void CHvDataset::EnableControls()
{
    if (m_disabled > 0)
        --m_disabled;
    if (m_disabled == 0 && m_pending)
        Changed();
}

// A record out of range changes nothing, not even a running edit; a valid one, the current
// included, drops the edit unsaved.
void CHvDataset::RecNo(int record)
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
    // A second call must not reload the buffer, or values already set would be lost. The range is
    // tested because UserRecordCount can change the count without moving m_recNo.
    if (m_editing || m_recNo < 0 || m_recNo >= RecordCount())
        return;
    const HvVariantArray* values = OnGetRowData ? OnGetRowData(m_recNo) : nullptr;
    m_buffer = values ? *values : HvVariantArray{};
    m_editing = true;
}

HvVariant CHvDataset::FieldByNo(int field) const
{
    if (m_editing)
        return field >= 0 && field < static_cast<int>(m_buffer.size()) ? m_buffer[static_cast<size_t>(field)]
                                                                        : HvVariant{};
    return Value(m_recNo, field);
}

void CHvDataset::FieldByNo(int field, const HvVariant& value)
{
    if (!m_editing)
        Edit();
    if (!m_editing || field < 0)
        return;
    // A short row grows: with 3 values, writing field 5 makes 6, and fields 3 and 4 are empty.
    if (field >= static_cast<int>(m_buffer.size()))
        m_buffer.resize(static_cast<size_t>(field) + 1);
    m_buffer[static_cast<size_t>(field)] = value;
}

bool CHvDataset::Post()
{
    if (!m_editing)
        return false;
    // The edit is over before the callback runs, so the owner can start a new one from inside it
    // without Post wiping it afterwards.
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
        // Looks at the digits still to write: "1234567" gets a symbol with 6 and with 3 left,
        // giving "1,234,567".
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            out += thousandsSymbol;
        out += whole[i];
    }
    if (decimals > 0)
        out += decimalSymbol + fraction;
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string::npos;
    // The sign goes before the prefix: -5 by "$0.00" gives "-$5.00", while -0.004 gives "$0.00".
    return (negative ? "-" : "") + prefix + out + suffix;
}

std::optional<double> HvParseNumberText(const std::string& typed, const std::string& decimalSymbol,
                                        const std::string& thousandsSymbol)
{
    const std::string decimal = decimalSymbol.empty() ? std::string(".") : decimalSymbol;
    std::string text = typed;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!thousandsSymbol.empty() && text.find(thousandsSymbol) != std::string::npos) {
        if (!groupedWell(text, decimal, thousandsSymbol))
            return std::nullopt;
        replaceAll(text, thousandsSymbol, "");
    }
    // Thousands symbols must be gone by now: with "," as decimal and "." as thousands symbol,
    // "1.234,5" arrives as "1234,5".
    if (decimal != ".") {
        // A point in a text typed with another decimal symbol is no number.
        if (text.find('.') != std::string::npos)
            return std::nullopt;
        replaceAll(text, decimal, ".");
    }
    // from_chars takes no leading "+", and reads "nan" and "inf": both refused.
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    for (const char* p = begin; p != end; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    double value = 0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    // The test of r.ptr refuses a text read only in part: "1.2.3" stops at the second point.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

