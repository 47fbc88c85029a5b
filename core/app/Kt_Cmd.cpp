#include "core/app/Kt_Cmd.h"

#include <cstring>

#include "core/app/KtCommandTable.h"
#include "core/app/KtControlTable.h"
#include "core/util/CAD_Str.h"

namespace {

// Writes text into buffer as far as it fits; nonzero when it is not empty.
int put(std::string_view text, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return text.empty() ? 0 : 1;
    CAD_StrCopy(buffer, std::string(text).c_str(), size);
    return text.empty() ? 0 : 1;
}

} // namespace

std::string_view Kt_CmdRawString(int id, int kind)
{
    if (kind < 0 || kind > 3)
        return {};
    if (const KtCommandRow* row = KtCommandTableRow(id))
        return row->texts[kind];
    // A control's one text is its caption and its tip; it has no name.
    const KtControlRow* control = kind > 0 ? KtFindControlRow(id) : nullptr;
    return control ? std::string_view(control->text) : std::string_view();
}

int Kt_CmdLoadString(PfInstance /*module*/, int id, int kind, char* buffer, unsigned size)
{
    if (const KtCommandFamily* family = KtCommandTableFamily(id); family && family->formatId > 0) {
        // A member's text is its family's format with its number, also for
        // a format id that is a member of another family (1473).
        const long n = long(id) - (family->first - 1);
        return put(Kt_CmdFormat(Kt_CmdRawString(family->formatId, kind), n, {}), buffer, size);
    }
    return put(Kt_CmdRawString(id, kind), buffer, size);
}

std::string Kt_CmdFormat(std::string_view format, long number, std::string_view text)
{
    std::string out;
    bool numberUsed = false;
    bool textUsed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A conversion: flags, width, precision, length, then its letter.
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.hlLqjzt", format[j]))
            ++j;
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char conversion = format[j];
        if ((conversion == 'd' || conversion == 'i' || conversion == 'u') && !numberUsed) {
            out += std::to_string(conversion == 'u' ? long(static_cast<unsigned long>(number) & 0xFFFFFFFFul) : number);
            numberUsed = true;
        } else if (conversion == 's' && !textUsed) {
            out.append(text);
            textUsed = true;
        } else {
            out.append(format.substr(i, j - i + 1));
        }
        i = j;
    }
    return out;
}
