#pragma once
// The entity-type table (table 27): one 12-byte row per entity type, whose
// first word is the type's class and whose third word carries the type flag
// in bit 0. The tables layer installs the application's table; until it
// does, no type has a row.
#include <cstdint>
#include <string>

struct KtDbClass;

struct KtEntityTypeRow {
    std::int32_t typeClass = 0;
    std::int32_t word2 = 0;
    std::uint32_t word3 = 0;
};

class KtEntityTypeTable {
public:
    virtual ~KtEntityTypeTable() = default;
    // The row of type; false when the table has none.
    virtual bool GetRowData(std::int32_t type, KtEntityTypeRow& row) const = 0;
    // The name of the first row whose run-time class is cls, the kind's
    // name as users read it; empty when no row has that class.
    virtual std::string ClassRowName(const KtDbClass& cls) const
    {
        (void)cls;
        return {};
    }
    // The name of the row of type; empty when the table has none.
    virtual std::string TypeRowName(std::int32_t type) const
    {
        (void)type;
        return {};
    }
};

// Installs the application's table (null: none) and returns the previous one.
const KtEntityTypeTable* KtSetEntityTypeTable(const KtEntityTypeTable* table);
const KtEntityTypeTable* KtGetEntityTypeTable();
