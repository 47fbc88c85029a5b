#pragma once
// The polyline builder's emitter as the polyline library answers it: polys
// go into the drawing document behind the builder's drawing through
// CAD_EntAddPoly, free-standing polys are new KtDbPoly entities. The
// library installs it when it is loaded (with its curve services), so every
// program that builds polylines has it.
#include "core/geomops/KtPolyEmitter.h"

class KtDwgPolyEmitter : public KtPolyEmitter {
public:
    // CAD_EntAddPoly on the document behind drawing (KtPolyDrawing::Dwg),
    // no fields, the whole property; its status. Without a document: the
    // status of a failed allocation (flag 0x20), so the builder keeps its
    // points.
    KtStatus EntAddPoly(KtPolyDrawing* drawing, const KtGePoly& header, const KtProperty& property,
        KtDbEntity*& entity) override;
    // A new KtDbPoly that took the header (SetPOLY); SetPOLY's refusal,
    // nothing left behind, when it does not.
    KtStatus NewPoly(const KtGePoly& header, KtDbEntity*& entity) override;
    void SetProperty(KtDbEntity* poly, const KtProperty& property) override;
    // Only a polyline has a thickness; anything else is left alone.
    void SetThickness(KtDbEntity* poly, double thickness) override;
    void SetNormal(KtDbEntity* poly, const AcGeVector3d& normal) override;
    // A free-standing poly only: one in a drawing belongs to the drawing.
    void DeletePoly(KtDbEntity* poly) override;
};
