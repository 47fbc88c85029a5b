// Bitmaps read from "DIB" resources: bitmap file images embedded into a
// library and found by their numeric id.
#include "core/render/KtBitmap.h"

const KtDibResource* KtDibModule::Find(uint16_t id) const
{
    for (const KtDibResource& r : resources)
        if (r.id == id)
            return &r;
    return nullptr;
}

const KtDibModule& KtBitmap::CoreDibModule()
{
    // The drawing core's own: each a bitmap file of resources/kt2 embedded
    // with verdigo_embed_file and listed here by its id. The core ships none
    // yet, so every id answers none.
    static const KtDibModule module{"kt2", {}};
    return module;
}

bool KtBitmap::LoadBMP(uint16_t id, const KtDibModule* module)
{
    const KtDibResource* resource = (module ? *module : CoreDibModule()).Find(id);
    if (!resource)
        return false;
    // The resource is a whole bitmap file image: the one file reader reads
    // it, whatever its bit count, with every check a file gets.
    KtBmpMemoryIn in(resource->bytes);
    return LoadBMP(in);
}
