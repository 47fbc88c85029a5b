#include "core/app/KtCommandTable.h"

const KtCommandFamily* KtCommandTableFamily(int id)
{
    // A handful of families: a scan is as fast as any index.
    for (const KtCommandFamily& family : KtCommandTableFamilies())
        if (id >= family.first && id <= family.last)
            return &family;
    return nullptr;
}
