/*
 * Keeps one program-wide pointer to the entity-type table, which is neither copied nor freed, so
 * its owner must outlive its use.
 */
#include "core/entities/KtEntityTypes.h"

namespace {
const KtEntityTypeTable* g_table = nullptr;
}

const KtEntityTypeTable* KtSetEntityTypeTable(const KtEntityTypeTable* table)
{
    const KtEntityTypeTable* previous = g_table;
    g_table = table;
    return previous;
}

const KtEntityTypeTable* KtGetEntityTypeTable()
{
    return g_table;
}
