/*
 * Creates and adjusts poly entities for the polyline builder, either inside a document or
 * free-standing. Both creating methods clear the output first and fill it on success alone, so a
 * caller can test the pointer as well as the status.
 */
#include "core/polys/KtDwgPolyEmitter.h"

#include <memory>
#include <new>

#include "core/document/KtDwg.h"
#include "core/geomops/KtMakePoly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"

KtStatus KtDwgPolyEmitter::EntAddPoly(KtPolyDrawing* drawing, const KtGePoly& header, const KtProperty& property,
    KtDbEntity*& entity)
{
    entity = nullptr;
    KtDwg* dwg = drawing ? drawing->Dwg() : nullptr;
    if (!dwg)
        return kEntStatusNoMemory;
    // The adapter lives on the stack for this one call, so nothing may keep its address
    // afterwards.
    KtDwgAddDrawing add(*dwg);
    KtDbEntity* made = nullptr;
    const KtStatus status = CAD_EntAddPoly(&add, &header, nullptr, &property, &made);
    entity = status == KT_STATUS_OK ? made : nullptr;
    return status;
}

KtStatus KtDwgPolyEmitter::NewPoly(const KtGePoly& header, KtDbEntity*& entity)
{
    entity = nullptr;
    // The unique_ptr frees the poly when SetPOLY refuses the header; release hands ownership to
    // the caller.
    std::unique_ptr<KtDbPoly> poly(new (std::nothrow) KtDbPoly);
    if (!poly)
        return kEntStatusNoMemory;
    const KtStatus status = poly->SetPOLY(header);
    if (status != KT_STATUS_OK)
        return status;
    entity = poly.release();
    return KT_STATUS_OK;
}

void KtDwgPolyEmitter::SetProperty(KtDbEntity* poly, const KtProperty& property)
{
    if (poly)
        poly->SetProperty(property);
}

void KtDwgPolyEmitter::SetThickness(KtDbEntity* poly, double thickness)
{
    if (auto* made = dynamic_cast<KtDbPoly*>(poly))
        made->setThickness(thickness);
}

void KtDwgPolyEmitter::SetNormal(KtDbEntity* poly, const AcGeVector3d& normal)
{
    if (poly)
        poly->setNormal(normal);
}

void KtDwgPolyEmitter::DeletePoly(KtDbEntity* poly)
{
    if (poly && !poly->GetDwg())
        delete poly;
}
