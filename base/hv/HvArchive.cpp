#include "base/hv/HvArchive.h"

HvArchive::HvArchive(PfFile* file, bool storing)
    : m_file(file), m_storing(storing)
{
}

HvArchive::~HvArchive() = default;
