// The answers the dimensions get until the drawing library installs its
// services.
#include "core/entities/KtDimServices.h"

#include "core/util/KtDwgUnits.h"

namespace {
KtDimServices g_fallback;
KtDimServices* g_installed = nullptr;
} // namespace

const KtDwgUnits* KtDimServices::Units(KtDbDrawing*) { return KtCurrentDrawingUnits(); }
bool KtDimServices::InitDMF(KtDbDrawing*, KtGeDMF&, unsigned) { return false; }
double KtDimServices::TerminatorWidth(int) { return 0.0; }
std::string KtDimServices::LabelTemplate(KtDbDrawing*, unsigned) { return "<>"; }

// Only the pointer is kept and nothing is deleted, so the services must outlive their
// installation. Passing the returned pointer back restores the earlier ones.
KtDimServices* KtSetDimServices(KtDimServices* services)
{
    KtDimServices* before = g_installed;
    g_installed = services;
    return before;
}

// Chosen anew on each call; a reference kept across KtSetDimServices still names the earlier
// services.
KtDimServices& KtGetDimServices() { return g_installed ? *g_installed : g_fallback; }

int CAD_DimInitDMF(KtDbDrawing* drawing, KtGeDMF& format, unsigned dmt)
{
    return KtGetDimServices().InitDMF(drawing, format, dmt) ? 1 : 0;
}
