/*
 * Keeps a sparse, owning map of entries by id, whose size only bounds the ids that may be stored
 * and reserves no places.
 */
#include "planner/app/LvRenderMap.h"

#include <limits>

void LvRenderMapArray::SetSize(int64_t size)
{
    if (size < 0)
        size = 0;
    if (size > std::numeric_limits<int32_t>::max())
        size = std::numeric_limits<int32_t>::max();
    m_size = int32_t(size);
    // erase hands back the following iterator; stepping the erased one would be undefined.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first >= m_size)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

LvRenderMap* LvRenderMapArray::GetAt(int id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}

bool LvRenderMapArray::SetAt(int id, std::unique_ptr<LvRenderMap> entry)
{
    if (id < 0 || id >= m_size)
        return false;
    if (entry)
        m_entries[id] = std::move(entry);
    else
        m_entries.erase(id);
    return true;
}
