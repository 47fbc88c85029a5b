/*
 * Builds a list of scales from the active drawing's scale table and the custom scales, then
 * answers fit, centring and list-position questions. Update fills the list and ends with Sort; the
 * queries read what the last Update left, so a change to the table shows only after another
 * Update. AutoScale depends on the ascending order, because it walks from the largest factor down.
 * The margin, usable-area and centring calculations are static and need no list.
 */
#include "core/tables/KtGeScales.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/hv/Hv.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSinks.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Str.h"
#include "geometry/primitives/KtGe.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr double kExactTolerance = 1e-12;

std::string cutName(std::string_view name)
{
    // The limit counts characters, so it is turned into a byte length first; cutting at 31 bytes
    // would shorten names with multi-byte characters and could split one.
    return std::string(name.substr(0, PfTextCodec::CharsToBytes(name, KtGeScales::kNameChars)));
}

// The active drawing's scale table, none without tables.
KtTbl* scaleTable()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(kTblIdDrawingScale, KtTblDrawing::Active()) : nullptr;
}

} // namespace

int KtGeScales::Update()
{
    m_entries.clear();
    KtTbl* table = scaleTable();
    // Without a table there are no rows, and the list then holds the custom scales alone.
    const int rows = table ? table->GetCount() : 0;
    const std::vector<KtCustomScales::Entry> custom = KtCustomScales::List();
    try {
        // Row 0 is left out of the count; the max keeps an empty table's -1 from becoming a huge
        // size_t.
        m_entries.reserve(size_t(std::max(rows - 1, 0)) + custom.size());
        // Row 0 ("Custom Scale", factor 0) is not listed.
        for (int row = 1; row < rows; ++row) {
            KtRow* r = table->GetRowPtr(row);
            if (!r)
                continue;
            KtGeScaleEntry entry;
            // The row data is the factor in bytes 0 to 7, the type in 8 to 11 and the last integer
            // in 12 to 15. The buffer starts zeroed, so bytes the row does not fill read as 0.
            unsigned char data[16] = {};
            r->GetData(data, sizeof data);
            std::memcpy(&entry.factor, data, 8);
            std::memcpy(&entry.scaleType, data + 8, 4);
            std::memcpy(&entry.zero, data + 12, 4);
            char name[kTblTextBuffer] = {};
            r->GetName(name, sizeof name);
            entry.name = cutName(name);
            m_entries.push_back(std::move(entry));
        }
        for (const KtCustomScales::Entry& c : custom) {
            KtGeScaleEntry entry;
            entry.name = cutName(c.name);
            entry.scaleType = kTypeCustom;
            // A custom scale without a factor is listed as full size, 1.0.
            entry.factor = c.factor.value_or(1.0);
            m_entries.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        // A half-filled list is never left behind: running out of memory while filling empties it.
        m_entries.clear();
        m_entries.shrink_to_fit();
        return 0;
    }
    Sort();
    return 1;
}

int KtGeScales::Add(int32_t /*type*/, const char* /*name*/, double /*factor*/, unsigned /*flags*/)
{
    return 1;
}

void KtGeScales::CalculateMargin(const KtGeBox3d& a, const KtGeBox3d& b, KtGeBox3d& result)
{
    result.set(a.Min().x + b.Min().x, a.Min().y + b.Min().y, a.Min().z, a.Max().x + b.Max().x,
        a.Max().y + b.Max().y, a.Max().z);
}

int KtGeScales::CalculateUsable(const KtGePoint2d& sheet, const KtGeBox3d& margins, KtGePoint2d& usable)
{
    // The result is written even when 0 is returned, and AutoCenter relies on that. A 36 x 24
    // sheet with margins of 1 all round leaves 34 x 22.
    usable.x = sheet.x - margins.Min().x - margins.Max().x;
    usable.y = sheet.y - margins.Min().y - margins.Max().y;
    return usable.x > 1 && usable.y > 1 ? 1 : 0;
}

int KtGeScales::AutoScale(int32_t type, const KtGePoint2d& usable, const KtGeBox3d& extent, double& factor) const
{
    const double w = extent.Max().x - extent.Min().x;
    const double h = extent.Max().y - extent.Min().y;
    const bool noWidth = KtGe::IsZero(w, kExactTolerance);
    const bool noHeight = KtGe::IsZero(h, kExactTolerance);
    if (noWidth && noHeight)
        return Hv::kidNotInTable;
    // A side of no length is left out of the fit, as it would be a division by zero. Usable 34 x
    // 22 and extent 400 x 300 give 0.085 and 0.0733; the smaller one, 0.0733, fits both ways.
    double fit;
    if (noWidth)
        fit = usable.y / h;
    else if (noHeight)
        fit = usable.x / w;
    else
        fit = std::min(usable.x / w, usable.y / h);
    // Going down from the largest factor, the first one not above the fit is the answer. With
    // factors 0.02, 0.04 and 0.08 and a fit of 0.0733, 0.04 is taken.
    for (int i = Count() - 1; i >= 0; --i) {
        const KtGeScaleEntry& entry = m_entries[size_t(i)];
        if (!matches(type, entry.scaleType))
            continue;
        // The active drawing's comparison tolerance (1e-12 without one).
        if (CAD_MthCompare(entry.factor, kMthCmpLe, 0, fit)) {
            factor = entry.factor;
            return i;
        }
    }
    factor = fit;
    return Hv::kidNotInTable;
}

int KtGeScales::AutoCenter(double factor, const KtGePoint2d& sheet, const KtGeBox3d& margins, const KtGeBox3d& extent,
    KtGePoint2d& offset)
{
    KtGePoint2d u;
    CalculateUsable(sheet, margins, u);
    const double width = extent.Max().x - extent.Min().x;
    const double height = extent.Max().y - extent.Min().y;
    // Dividing by factor turns sheet lengths into real ones, so factor must not be 0. Half the
    // spare room goes on each side: sheet 36, margins 1 and 1, factor 0.5 and an extent from 10 to
    // 50 give (68 - 40) / 2 - (10 - 2) = 6. The extent then starts at 16, which is 14 past the
    // margin's 2.
    offset.x = (u.x / factor - width) / 2 - (extent.Min().x - margins.Min().x / factor);
    offset.y = (u.y / factor - height) / 2 - (extent.Min().y - margins.Min().y / factor);
    return 1;
}

int KtGeScales::FillControl(KtTblListSink* window, int32_t type, unsigned flags, bool withFirst) const
{
    if (!window)
        return 0;
    if (!(flags & kFillKeep))
        window->ResetContent();
    // Redrawing is off while the names go in and must be switched on again before returning.
    window->SetRedraw(false);
    int added = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (matches(type, m_entries[i].scaleType) || (i == 0 && withFirst)) {
            window->AddItem(m_entries[i].name);
            ++added;
        }
    }
    window->SetRedraw(true);
    window->SetCurSel(added > 0 ? 0 : -1);
    return added;
}

int KtGeScales::FindSCTRow(int32_t type, double factor, bool withFirst) const
{
    // With withFirst set, position 1 is kept for the first entry, so the first match found here is
    // position 2.
    int counter = withFirst ? 1 : 0;
    for (const KtGeScaleEntry& entry : m_entries) {
        if (!matches(type, entry.scaleType))
            continue;
        ++counter;
        if (KtGe::IsEqualTo(entry.factor, factor, kExactTolerance))
            return counter;
    }
    return -1;
}

int KtGeScales::FindRow(int32_t type, int position, bool withFirst) const
{
    // For entries of types 2, 5, 5, wanted type 5 and withFirst set, the counter reads 1, 2, 3 at
    // indexes 0, 1, 2, so position 2 gives index 1.
    int counter = withFirst ? 1 : 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (matches(type, m_entries[i].scaleType))
            ++counter;
        if (counter == position)
            return int(i);
    }
    return Hv::kidNotInTable;
}

int KtGeScales::GetRowName(int32_t type, int position, char* buffer, size_t size) const
{
    const int index = FindRow(type, position, true);
    if (index == Hv::kidNotInTable) {
        // The buffer may be null or of size 0; the return value still tells whether the position
        // exists.
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    if (buffer && size)
        CAD_StrCopy(buffer, m_entries[size_t(index)].name.c_str(), size);
    return 1;
}

double KtGeScales::GetRowScale(int32_t type, int position) const
{
    const int index = FindRow(type, position, true);
    return index == Hv::kidNotInTable ? 1.0 : m_entries[size_t(index)].factor;
}

void KtGeScales::Sort()
{
    // The sort is stable, so entries with exactly equal factors stay in load order, table rows
    // before custom scales.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const KtGeScaleEntry& a, const KtGeScaleEntry& b) { return a.factor < b.factor; });
}
