#include "base/hv/HvArchive.h"

namespace {

const HvFontNames* g_programFontNames = nullptr;

} // namespace

void HvSetProgramFontNames(const HvFontNames* names)
{
    g_programFontNames = names;
}

const HvFontNames* HvArchive::FontNames() const
{
    return m_fontNames ? m_fontNames : g_programFontNames;
}

HvArchive::HvArchive(PfFile* file, bool storing)
    : m_file(file), m_storing(storing)
{
}

HvArchive::~HvArchive() = default;
