#include "core/app/KtWizardStencil.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int KtWizardStencil::CSVGetNext(const char* line, size_t& position, size_t length, std::string& field,
    char separator)
{
    field.clear();
    if (!line)
        return 0;
    size_t pos = position;
    while (pos < length && line[pos] != separator && IsBlank(line[pos]))
        ++pos;
    const size_t begin = pos;
    while (pos < length && line[pos] != separator && line[pos] != '\r' && line[pos] != '\n' && line[pos] != '\0')
        ++pos;
    size_t end = pos;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    if (pos < length && line[pos] == separator)
        ++pos;
    position = pos;
    if (end == begin)
        return 0;
    field.assign(line + begin, end - begin);
    return 1;
}
