#pragma once
// The seam through which the polyline builder turns its header into an
// entity: the drawing's add operation (CAD_EntAddPoly) and a free-standing
// poly (a new KtDbPoly, SetPOLY, SetProperty, setThickness, setNormal,
// delete). The polyline library, which this folder cannot reach, installs
// its emitter when it is loaded; a process without that library has the
// default one, which refuses every poly: adds answer an error status (flag
// 0x20), so builders keep their points and emit nothing.
#include "core/util/KtStatus.h"

class AcGeVector3d;
class KtDbEntity;
class KtGePoly;
class KtPolyDrawing;
class KtProperty;

class KtPolyEmitter {
public:
    virtual ~KtPolyEmitter() = default;
    // Adds a poly with the header's geometry and the property to the
    // drawing; the entity (or null) through entity. A status with flag 0x20
    // means nothing was added and the caller may try again.
    virtual KtStatus EntAddPoly(KtPolyDrawing* drawing, const KtGePoly& header, const KtProperty& property,
        KtDbEntity*& entity) = 0;
    // A new free-standing poly with the header's geometry (SetPOLY); its
    // status, and null unless KT_STATUS_OK.
    virtual KtStatus NewPoly(const KtGePoly& header, KtDbEntity*& entity) = 0;
    virtual void SetProperty(KtDbEntity* poly, const KtProperty& property) = 0;
    virtual void SetThickness(KtDbEntity* poly, double thickness) = 0;
    virtual void SetNormal(KtDbEntity* poly, const AcGeVector3d& normal) = 0;
    virtual void DeletePoly(KtDbEntity* poly) = 0;
};

// The emitter builders use now.
KtPolyEmitter& KtPolyEmitterCurrent();
// Installs an emitter (not owned); null puts the refusing one back.
void KtPolyEmitterInstall(KtPolyEmitter* emitter);
