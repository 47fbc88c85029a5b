#include "platform/PfClipboard.h"

#include <mutex>
#include <vector>

namespace {

struct Formats {
    std::mutex lock;
    std::vector<std::string> names; // by number - kPfFirstRegisteredFormat
};

Formats& TheFormats()
{
    static Formats formats;
    return formats;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

constexpr size_t kRangeSize = 0x10000 - kPfFirstRegisteredFormat;

} // namespace

uint16_t PfRegisterClipboardFormat(std::string_view name)
{
    if (name.empty())
        return 0;
    Formats& formats = TheFormats();
    std::lock_guard<std::mutex> hold(formats.lock);
    for (size_t i = 0; i < formats.names.size(); ++i)
        if (SameName(formats.names[i], name))
            return uint16_t(kPfFirstRegisteredFormat + i);
    if (formats.names.size() >= kRangeSize)
        return 0;
    formats.names.emplace_back(name);
    return uint16_t(kPfFirstRegisteredFormat + formats.names.size() - 1);
}

std::string PfClipboardFormatName(uint16_t format)
{
    Formats& formats = TheFormats();
    std::lock_guard<std::mutex> hold(formats.lock);
    if (format < kPfFirstRegisteredFormat)
        return {};
    const size_t index = size_t(format - kPfFirstRegisteredFormat);
    return index < formats.names.size() ? formats.names[index] : std::string();
}
