#include "platform/PfStringTable.h"

#include <algorithm>

PfModule::PfModule(const char* name, const PfStringEntry* entries, size_t count)
    : m_name(name), m_entries(entries), m_count(count)
{
}

const char* PfModule::Find(uint32_t id) const
{
    const PfStringEntry* end = m_entries + m_count;
    const PfStringEntry* it = std::lower_bound(m_entries, end, id,
        [](const PfStringEntry& e, uint32_t key) { return e.id < key; });
    return (it != end && it->id == id) ? it->text : nullptr;
}
