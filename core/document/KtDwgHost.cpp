/*
 * Gives the answers a drawing gets when no layer above overrides them, and keeps two process-wide
 * pointers: the installed host and the symbol explorer call. KtDwgGetHost falls back to a static
 * default host, so callers get a usable reference before one is installed. Both setters return the
 * previous pointer, which lets a caller put it back later.
 */
#include "core/document/KtDwgHost.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGePlane.h"

namespace {

KtDwgHost g_defaultHost;
KtDwgHost* g_host = nullptr;

} // namespace

std::unique_ptr<KtDbEntities> KtDwgHost::GetEntitiesObject(KtDwg& drawing)
{
    return std::make_unique<KtDbEntities>(drawing.EntityHost());
}

std::unique_ptr<KtDwg> KtDwgHost::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return std::make_unique<KtDwg>(parent, flags);
}

bool KtDwgHost::Flatten(KtDbEntity& entity, KtDbList& list)
{
    std::unique_ptr<KtSet> projection(entity.Flatten(AcGePlane::kXYPlane));
    if (!projection)
        return false;
    // The list receives the set's own pointers, not copies, so the set is emptied before it is
    // destroyed at the end of this scope.
    for (KtDbEntity* made : projection->Entities())
        list.Add(made);
    projection->ClearArray();
    return true;
}

int32_t KtDwgHost::CurrentSnapFlags()
{
    return KtIni::GetIndex(kDefaultSnaps);
}

namespace {
KtDwgSymbolExplorer g_symbolExplorer = nullptr;
} // namespace

bool KtDwgHost::RunSymbolExplorer(KtDwg& drawing)
{
    return g_symbolExplorer ? g_symbolExplorer(drawing) : false;
}

KtDwgSymbolExplorer KtDwgSetSymbolExplorer(KtDwgSymbolExplorer run)
{
    const KtDwgSymbolExplorer before = g_symbolExplorer;
    g_symbolExplorer = run;
    return before;
}

KtDwgHost* KtDwgSetHost(KtDwgHost* host)
{
    KtDwgHost* previous = g_host;
    // The pointer is borrowed: a host must be replaced here before it is destroyed.
    g_host = host;
    return previous;
}

KtDwgHost& KtDwgGetHost()
{
    return g_host ? *g_host : g_defaultHost;
}

void KtDwgHost::AddToRecentFiles(const std::string& path, int32_t filter)
{
    KtFileInfo record;
    record.path = path;
    record.filter = filter;
    CAD_DocRecentUpdate(&record);
}
