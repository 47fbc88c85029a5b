#include "core/document/KtDwgHost.h"

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

KtDwgHost g_defaultHost;
KtDwgHost* g_host = nullptr;

} // namespace

std::unique_ptr<KtDbEntities> KtDwgHost::GetEntitiesObject(KtDwg& drawing)
{
    return std::make_unique<KtDbEntities>(drawing.EntityHost());
}

int32_t KtDwgHost::CurrentSnapFlags()
{
    return KtIni::GetIndex(kDefaultSnaps);
}

KtDwgHost* KtDwgSetHost(KtDwgHost* host)
{
    KtDwgHost* previous = g_host;
    g_host = host;
    return previous;
}

KtDwgHost& KtDwgGetHost()
{
    return g_host ? *g_host : g_defaultHost;
}
