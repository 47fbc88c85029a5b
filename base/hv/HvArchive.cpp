#include "base/hv/HvArchive.h"

HvArchive::HvArchive(PfFile* file, bool storing)
    : m_file(file), m_buffer(std::make_unique<std::uint8_t[]>(kBufferSize)), m_storing(storing)
{
}

HvArchive::~HvArchive() = default;
