#include "core/tables/KtTblWidth.h"

#include <charconv>
#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblComboMeasure.h"

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;

} // namespace

int KtTbl_WIDTH::GetRowName(int row, char* buf, unsigned size)
{
    if (row < 5 || !KtIni::GetBool(kPenWidthDisplayUnit))
        return KtTbl::GetRowName(row, buf, size);
    int32_t value = 0;
    if (GetRowData(row, &value, sizeof value) != sizeof value) {
        if (buf && size)
            buf[0] = '\0';
        return 0;
    }
    const double inches = -static_cast<double>(value) * kInchesPerMillimetre / 100;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text - 2, inches, std::chars_format::fixed, 3);
    if (written.ec != std::errc()) {
        if (buf && size)
            buf[0] = '\0';
        return 0;
    }
    *written.ptr = '"';
    written.ptr[1] = '\0';
    if (!buf || size == 0)
        return 0;
    const size_t length = std::strlen(text);
    if (length >= size) {
        buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, text, length + 1);
    return 1;
}

int KtTbl_WIDTH::IsComboRowVisible(int row)
{
    if (row != kComboRowByLayer)
        return 1;
    KtApp* app = KtGetApp();
    return app ? app->AllowByLayer() : 1;
}

int KtTbl_WIDTH::CompareItem(int first, int second)
{
    return KtTblCompareWidthRows(first, second);
}
