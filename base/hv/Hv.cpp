#include "base/hv/Hv.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/hv/HvDate.h"
#include "base/lexifile/Lexifile.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

void Hv::Swap(int& a, int& b)
{
    std::swap(a, b);
}

void Hv::Swap(double& a, double& b)
{
    std::swap(a, b);
}

void Hv::Swap(std::string& a, std::string& b)
{
    a.swap(b);
}

namespace {

template <class T>
T BoundOf(T value, T low, T high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

int Hv::Bound(int value, int low, int high)
{
    return BoundOf(value, low, high);
}

double Hv::Bound(double value, double low, double high)
{
    return BoundOf(value, low, high);
}

bool Hv::IsEqualTo(double a, double b)
{
    const double t = kEpsilonFloat;
    if (!IsZero(a, t))
        return IsZero((a - b) / a, t);
    if (IsZero(b, t))
        return true;
    return IsZero((b - a) / b, t);
}

std::string Hv::GetVersion()
{
    return Kt_LoadString(nullptr, kIdsVersion);
}

std::string Hv::GetBuild()
{
    return Kt_LoadString(nullptr, kIdsBuild);
}

std::string Hv::GetBuildDate()
{
    char text[64];
    Kt_LoadString(nullptr, kIdsBuildDate, text, sizeof text);

    // "month/day/year"; a part that is missing reads as 0 and makes the date
    // impossible, which gives the empty text.
    int parts[3] = {0, 0, 0};
    char* cursor = text;
    for (int& part : parts) {
        part = std::atoi(cursor);
        char* slash = std::strchr(cursor, '/');
        if (!slash)
            break;
        cursor = slash + 1;
    }
    HvDate date(parts[0], parts[1], parts[2]);
    if (!date.IsValid())
        return std::string();
    // The date field of the about box holds 64 bytes.
    std::string formatted =
        PfLocale::User().FormatDate(date.Year(), date.Month(), date.Day(), PfDateStyle::Long).value_or("");
    return std::string(PfTextCodec::CutToBytes(formatted, 63));
}

std::string Hv::GetAboutVersion()
{
    std::string about = GetVersion();
    about += GetBuild();
    about += ' ';
    about += GetBuildDate();
    return about;
}
