#include "core/geomops/KtPolyEmitter.h"

namespace {

// Where the polyline library is not loaded no polyline entity can be made:
// every add is refused as an error without a message, so nothing that was
// built is dropped.
class KtRefusingEmitter : public KtPolyEmitter {
public:
    KtStatus EntAddPoly(KtPolyDrawing*, const KtGePoly&, const KtProperty&, KtDbEntity*& entity) override
    {
        entity = nullptr;
        return KtStatusMake(0, CADMSG_ERROR);
    }
    KtStatus NewPoly(const KtGePoly&, KtDbEntity*& entity) override
    {
        entity = nullptr;
        return KtStatusMake(0, CADMSG_ERROR);
    }
    void SetProperty(KtDbEntity*, const KtProperty&) override {}
    void SetThickness(KtDbEntity*, double) override {}
    void SetNormal(KtDbEntity*, const AcGeVector3d&) override {}
    void DeletePoly(KtDbEntity*) override {}
};

KtRefusingEmitter g_refusing;
KtPolyEmitter* g_current = &g_refusing;

} // namespace

KtPolyEmitter& KtPolyEmitterCurrent() { return *g_current; }

void KtPolyEmitterInstall(KtPolyEmitter* emitter) { g_current = emitter ? emitter : &g_refusing; }
