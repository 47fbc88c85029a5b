#include "core/util/CAD_Cvt.h"

#include <ctime>
#include <string>

#include "core/util/CAD_Str.h"
#include "platform/PfLocale.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return tm;
}

} // namespace

int32_t CAD_TimeOfDaySeconds()
{
    const std::tm tm = localNow();
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

bool CAD_TimeText(char* buffer, int withSeconds, size_t size)
{
    const std::tm tm = localNow();
    const std::string text = PfLocale::User().FormatTime(tm.tm_hour, tm.tm_min, tm.tm_sec, withSeconds ? PfTimeStyle::WithSeconds : PfTimeStyle::NoSeconds).value_or("");
    CAD_StrCopy(buffer, text.c_str(), size);
    return true;
}

bool CAD_DateText(char* buffer, size_t size)
{
    const std::tm tm = localNow();
    const std::string text =
        PfLocale::User().FormatDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, PfDateStyle::Short).value_or("");
    CAD_StrCopy(buffer, text.c_str(), size);
    return true;
}
