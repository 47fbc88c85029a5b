#include "core/stream/CAD_Dxf.h"

#include <string>

#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Str.h"

namespace {

constexpr size_t kLineSize = 256;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The line with white space before it skipped, cut at the first white space after.
std::string firstWord(const std::string& line)
{
    size_t b = 0;
    while (b < line.size() && isBlank(line[b]))
        ++b;
    size_t e = b;
    while (e < line.size() && !isBlank(line[e]))
        ++e;
    return line.substr(b, e - b);
}

std::string trimmed(const std::string& line)
{
    size_t b = 0, e = line.size();
    while (b < e && isBlank(line[b]))
        ++b;
    while (e > b && isBlank(line[e - 1]))
        --e;
    return line.substr(b, e - b);
}

bool same(const std::string& a, const char* b)
{
    return CAD_StrCompare(a.c_str(), kStrCmpEq, b);
}

// One line of the stream; false when the data ended before any character of it.
bool readLine(int handle, std::string& line)
{
    char buffer[kLineSize];
    const KtStatus s = CAD_BufReadLine(handle, buffer, sizeof buffer);
    line = buffer;
    return s == KT_STATUS_OK || (s == kBufEnd && !line.empty());
}

int test(int h)
{
    std::string code, text;
    if (!readLine(h, code))
        return kFilterIsNotType;
    // Comment pairs (999 and a comment line) may come first.
    while (firstWord(code) == "999") {
        if (!readLine(h, text) || !readLine(h, code))
            return kFilterIsNotType;
    }
    if (same(trimmed(code), "AutoCAD Binary DXF"))
        return kFilterIsType;
    if (firstWord(code) != "0" || !readLine(h, text) || !same(firstWord(text), "Section") || !readLine(h, code) ||
        firstWord(code) != "2")
        return kFilterIsNotType;
    return kFilterIsType;
}

} // namespace

int CAD_DxfIsValid(PfFile* file)
{
    int h = -1;
    if (!file || CAD_BufOpen(kBufKindObject, 0, 0, file, &h) != KT_STATUS_OK)
        return kFilterIsNotType;
    const int answer = test(h);
    CAD_BufClose(h); // back to the file's start
    return answer;
}
