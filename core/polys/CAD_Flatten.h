#pragma once
// Flattening onto a plane: a face list becomes a group of lines lying in the
// plane, and a curve projected along the plane's normal becomes the entity
// that draws it (a marker when it shrinks to a point).
//
// The entity folder names these helpers CAD_HedronFlatten and
// CAD_EntFromGeCurve (core/entities/KtCurveServices.h) and routes them
// through its curve services; CAD_FlattenServices below is the part of those
// services that this library fills in, for whoever installs them.
#include <memory>
#include <optional>

#include "core/entities/KtCurveServices.h"
#include "geometry/ge/AcGePoint.h"

class AcGeCurve3d;
class AcGePlane;
class KtDbEntity;
class KtGeHedron;
class KtProperty;
class KtSet;

// What a curve becomes on the plane: a curve (line segment, circular or
// elliptical arc), or a single position when it shrinks to a point.
struct CAD_FlatCurve {
    std::unique_ptr<AcGeCurve3d> curve;
    std::optional<AcGePoint3d> position;
    bool IsEmpty() const { return !curve && !position; }
};

// The curve projected onto the plane along the plane's normal. A line
// segment stays a line segment; a circular or elliptical arc becomes an
// elliptical arc (a circular one when its plane is parallel to the plane), a
// line segment when seen edge-on (covering the arc's whole shadow); anything
// that projects to one point gives that position. Non-finite input gives an
// empty answer.
CAD_FlatCurve CAD_FlattenProject(const AcGeCurve3d& curve, const AcGePlane& plane);

// A set without a drawing holding one new group: one line per edge of the
// face list whose two end points, projected orthogonally onto the plane,
// differ; the group carries the property. Null for no face list, or, with
// the out-of-memory message shown, when memory runs out.
KtSet* CAD_FlattenHedron(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property);

// One new free entity with the property for a flattened curve: a position
// gives a marker of type 23, a circular arc an arc (a circle when closed), an
// elliptical arc an ellipse, a line segment a line (the curves through
// CAD_EntFromGeCurve); null for anything else, or, with the out-of-memory
// message shown, when memory runs out.
std::unique_ptr<KtDbEntity> CAD_FlattenEntity(const CAD_FlatCurve& flat, const KtProperty& property);
std::unique_ptr<KtDbEntity> CAD_FlattenEntity(const AcGeCurve3d& curve, const KtProperty& property);

// Curve services whose face-list flattening is the one above; everything
// else (the curve entities among it) keeps the entity folder's answers.
class CAD_FlattenServices : public KtCurveServices {
public:
    KtSet* HedronFlatten(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property) override;
};
