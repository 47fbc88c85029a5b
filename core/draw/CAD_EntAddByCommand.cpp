/*
 * Adds an entity by filling a short-lived draw command from another command and calling its
 * AddEntity. The arc and circle entries first derive the 3D record from the 2D arc, because the
 * whole record is copied afterwards; line and poly use the record as it stands.
 */
#include "core/draw/CAD_EntAddByCommand.h"

#include <memory>
#include <new>

#include "core/draw/KtCmd_Arc.h"
#include "core/draw/KtCmd_Circle.h"
#include "core/draw/KtCmd_Line.h"
#include "core/draw/KtCmd_Poly.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

// A temporary command of class C standing in the source's place, with a
// copy of its whole rubber-band record, adds the entity.
template <class C> KtDbEntity* AddThrough(KtCmd& source, KtEvent* event)
{
    // The temporary command is destroyed on return, while the entity pointer it produced is handed
    // to the caller. A failed allocation gives null rather than an exception.
    std::unique_ptr<C> temporary(new (std::nothrow) C);
    if (!temporary)
        return nullptr;
    temporary->SetCommandID(source.GetCommandID());
    temporary->SetView(source.GetView());
    temporary->SetDwg(source.GetDwg());
    temporary->SetCommandFlags(source.GetCommandFlags());
    temporary->RubberbandGeometry() = source.RubberbandGeometry();
    return temporary->AddEntity(event, 0);
}

} // namespace

KtDbEntity* CAD_EntAddByArcCommand(KtCmd* source, KtEvent* event)
{
    if (!source)
        return nullptr;
    KtRubberbandGeometry& record = source->RubberbandGeometry();
    const KtGeCircArc2d& flat = record.arc;
    // This writes into the source's own record, so its arc3d stays changed after the call.
    record.arc3d.set(AcGePoint3d(flat.Center().x, flat.Center().y, 0.0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
        flat.Radius(), double(flat.StartAng()), double(flat.EndAng()));
    return AddThrough<KtCmd_Arc>(*source, event);
}

KtDbEntity* CAD_EntAddByCircleCommand(KtCmd* source, KtEvent* event)
{
    if (!source)
        return nullptr;
    KtRubberbandGeometry& record = source->RubberbandGeometry();
    const KtGeCircArc2d& flat = record.arc;
    // The flat arc's angles are ignored: 0 to a full turn closes the circle.
    record.circle3d.set(AcGePoint3d(flat.Center().x, flat.Center().y, 0.0), AcGeVector3d::kZAxis,
        AcGeVector3d::kXAxis, flat.Radius(), 0.0, KtGeAngle::kTwoPi);
    return AddThrough<KtCmd_Circle>(*source, event);
}

KtDbEntity* CAD_EntAddByLineCommand(KtCmd* source, KtEvent* event)
{
    return source ? AddThrough<KtCmd_Line>(*source, event) : nullptr;
}

KtDbEntity* CAD_EntAddByPolyCommand(KtCmd* source, KtEvent* event)
{
    return source ? AddThrough<KtCmd_Poly>(*source, event) : nullptr;
}
