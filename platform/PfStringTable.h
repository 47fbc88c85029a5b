#pragma once
// A program's or library's table of texts by numeric id. A PfModule stands in
// for the module handle that string loading takes: a null PfInstance means the
// suite's shared string library.
#include <cstddef>
#include <cstdint>

struct PfStringEntry {
    uint32_t id;
    const char* text; // UTF-8
};

class PfModule {
public:
    // entries must be sorted by ascending id (the generator writes them so).
    PfModule(const char* name, const PfStringEntry* entries, size_t count);

    // The text of id, or nullptr when the table has none.
    const char* Find(uint32_t id) const;
    const char* Name() const { return m_name; }
    size_t Count() const { return m_count; }
    const PfStringEntry* Entries() const { return m_entries; }

private:
    const char* m_name;
    const PfStringEntry* m_entries;
    size_t m_count;
};

using PfInstance = const PfModule*;
