/*
 * Turns DXF groups into the fields of drawing entities and back. The reading side hands readPair
 * one group at a time; a group without a case of its own goes up to the base class, at last to
 * AcDbEntity, and false means that the group could not be taken. isValidAfterRead then judges the
 * entity as a whole, and writeFields puts the fields out under their subclass markers. Flat
 * entities such as circles, solids, texts and inserts hold their points in the object coordinate
 * system (OCS) of their normal, as DXF does, while their accessors speak world coordinates, so
 * normal and points must change together.
 */
#include "core/dxf/AcDbEntities.h"

#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include <algorithm>
#include <cmath>

using DxfValues::DegToRad;
using DxfValues::ParseInt16;
using DxfValues::ParseReal;
using DxfValues::RadToDeg;

// Each descriptor pairs the class name with the DXF record name. The pairing is not one to one:
// four classes below share POLYLINE and two share INSERT, so the record name alone does not settle
// the class.
const AcRxClass AcDbLine::kClass("AcDbLine", "LINE");
const AcRxClass AcDbRay::kClass("AcDbRay", "RAY");
const AcRxClass AcDbXline::kClass("AcDbXline", "XLINE");
const AcRxClass AcDbCircle::kClass("AcDbCircle", "CIRCLE");
const AcRxClass AcDbArc::kClass("AcDbArc", "ARC");
const AcRxClass AcDbEllipse::kClass("AcDbEllipse", "ELLIPSE");
const AcRxClass AcDbPoint::kClass("AcDbPoint", "POINT");
const AcRxClass AcDbSolid::kClass("AcDbSolid", "SOLID");
const AcRxClass AcDbTrace::kClass("AcDbTrace", "TRACE");
const AcRxClass AcDbFace::kClass("AcDbFace", "3DFACE");
const AcRxClass AcDbText::kClass("AcDbText", "TEXT");
const AcRxClass AcDbAttributeDefinition::kClass("AcDbAttributeDefinition", "ATTDEF");
const AcRxClass AcDbAttribute::kClass("AcDbAttribute", "ATTRIB");
const AcRxClass AcDbMText::kClass("AcDbMText", "MTEXT");
const AcRxClass AcDbPolyline::kClass("AcDbPolyline", "LWPOLYLINE");
const AcRxClass AcDb2dPolyline::kClass("AcDb2dPolyline", "POLYLINE");
const AcRxClass AcDb3dPolyline::kClass("AcDb3dPolyline", "POLYLINE");
const AcRxClass AcDbPolyFaceMesh::kClass("AcDbPolyFaceMesh", "POLYLINE");
const AcRxClass AcDbPolygonMesh::kClass("AcDbPolygonMesh", "POLYLINE");
const AcRxClass AcDbBlockReference::kClass("AcDbBlockReference", "INSERT");
const AcRxClass AcDbMInsertBlock::kClass("AcDbMInsertBlock", "INSERT");
const AcRxClass AcDbLeader::kClass("AcDbLeader", "LEADER");

namespace AcDbClassNames {
// Descriptors for the records that frame blocks and vertex sequences. All five vertex kinds are
// VERTEX in the file and differ only by class name.
const AcRxClass kBlockBegin("AcDbBlockBegin", "BLOCK");
const AcRxClass kBlockEnd("AcDbBlockEnd", "ENDBLK");
const AcRxClass kSequenceEnd("AcDbSequenceEnd", "SEQEND");
const AcRxClass k2dVertex("AcDb2dVertex", "VERTEX");
const AcRxClass k3dPolylineVertex("AcDb3dPolylineVertex", "VERTEX");
const AcRxClass kPolyFaceMeshVertex("AcDbPolyFaceMeshVertex", "VERTEX");
const AcRxClass kPolygonMeshVertex("AcDbPolygonMeshVertex", "VERTEX");
const AcRxClass kFaceRecord("AcDbFaceRecord", "VERTEX");
} // namespace AcDbClassNames

namespace {

// The group of a point or vector of base code: handled (true) with ok set,
// or not this point's (false).
template <class P> bool Coord(const DxfPair& p, int base, P& point, bool& ok)
{
    // ReadCoord reports two things: whether the group belongs to this point, and whether its value
    // could be read. Callers chain calls with ||, which stops at the first match, so ok then holds
    // the result of that match and not of a later point.
    bool matched = false;
    ok = DxfValues::ReadCoord(p, base, point, matched);
    return matched;
}

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Finite(const AcGeVector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Builds a box point by point. The first point overwrites whatever lo and hi held, so callers need
// not initialise them, but any must start as false. If no point comes, lo and hi stay untouched.
void Grow(AcGePoint3d& lo, AcGePoint3d& hi, const AcGePoint3d& p, bool& any)
{
    if (!any) {
        lo = hi = p;
        any = true;
        return;
    }
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
}

// The file has degrees, the fields radians: "90" is stored as about 1.5708. When the number cannot
// be read, the field keeps its former value.
bool ReadAngle(const DxfPair& p, double& radians)
{
    double deg = 0.0;
    if (!ParseReal(p.value, deg))
        return false;
    radians = DegToRad(deg);
    return true;
}

} // namespace

// ---- line ------------------------------------------------------------------

bool AcDbLine::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    // Line ends are world points, so they need no conversion. Thickness does not enlarge the box.
    bool any = false;
    Grow(lo, hi, m_start, any);
    Grow(lo, hi, m_end, any);
    return true;
}

bool AcDbLine::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_start, ok) || Coord(p, 11, m_end, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    if (p.code == 39)
        return ParseReal(p.value, m_thickness);
    return AcDbEntity::readPair(p);
}

void AcDbLine::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbLine");
    // Groups whose value equals the DXF default are left out, here and in the other writers; a
    // reader then assumes the default.
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    out.point(10, m_start);
    out.point(11, m_end);
    out.normal(m_normal);
}

// ---- ray, construction line --------------------------------------------------

bool AcDbRay::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_base, ok) || Coord(p, 11, m_dir, ok))
        return ok;
    return AcDbEntity::readPair(p);
}

// A ray needs a direction, so a zero vector is refused, as are infinite or NaN coordinates.
bool AcDbRay::isValidAfterRead() const { return Finite(m_base) && Finite(m_dir) && m_dir.lengthSqrd() > 0.0; }

void AcDbRay::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbRay");
    out.point(10, m_base);
    out.vector(11, m_dir);
}

// Repeats the ray's groups rather than calling its writer, because that would put out the marker
// AcDbRay in place of AcDbXline.
void AcDbXline::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbXline");
    out.point(10, m_base);
    out.vector(11, m_dir);
}

// ---- circle, arc --------------------------------------------------------------

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(AcDbOcs(normal).toOcs(center)), m_normal(normal), m_radius(radius)
{
}

// m_center is in OCS, exactly as groups 10, 20 and 30 have it. That is why readPair and
// writeFields copy it unchanged and only the accessors convert.
AcGePoint3d AcDbCircle::center() const { return AcDbOcs(m_normal).toWorld(m_center); }

void AcDbCircle::setCenter(const AcGePoint3d& p) { m_center = AcDbOcs(m_normal).toOcs(p); }

void AcDbCircle::setNormal(const AcGeVector3d& n)
{
    // The world center must be fetched before the normal changes, since the stored numbers mean
    // another place under another normal. Turning the normal from (0,0,1) to (0,0,-1) with the
    // center at world (5,2,0) changes the stored point from (5,2,0) to (-5,2,0), and the circle
    // stays where it was.
    const AcGePoint3d world = center();
    m_normal = n;
    setCenter(world);
}

bool AcDbCircle::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    // Takes the radius along all three axes, so the box holds the circle whichever way its normal
    // points, but is larger than the tightest one. Center (1,1,0) with radius 2 gives (-1,-1,-2)
    // to (3,3,2).
    AcGeVector3d r(m_radius, m_radius, m_radius);
    lo = center() - r;
    hi = center() + r;
    return true;
}

bool AcDbCircle::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_center, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    if (p.code == 40)
        return ParseReal(p.value, m_radius);
    if (p.code == 39)
        return ParseReal(p.value, m_thickness);
    return AcDbEntity::readPair(p);
}

// A radius of 0 passes. NaN fails the first comparison and infinity the second.
bool AcDbCircle::isValidAfterRead() const { return m_radius >= 0.0 && std::isfinite(m_radius); }

void AcDbCircle::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbCircle");
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    out.point(10, m_center);
    out.real(40, m_radius);
    out.normal(m_normal);
}

bool AcDbArc::readPair(const DxfPair& p)
{
    // The two angles are taken here first; center, radius, thickness and normal are read by the
    // circle.
    if (p.code == 50)
        return ReadAngle(p, m_startAngle);
    if (p.code == 51)
        return ReadAngle(p, m_endAngle);
    return AcDbCircle::readPair(p);
}

void AcDbArc::writeFields(DxfWriter& out) const
{
    // An arc is written as a complete circle part followed by its own part. The order matters: the
    // angles belong under the marker AcDbArc.
    AcDbCircle::writeFields(out);
    out.subclass("AcDbArc");
    out.real(50, RadToDeg(m_startAngle));
    out.real(51, RadToDeg(m_endAngle));
}

// ---- ellipse ------------------------------------------------------------------

AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major).normal() * (m_major.length() * m_ratio); }

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                                   double radiusRatio, double startParam, double endParam)
{
    // The range test is written as a negation so that a NaN ratio, which fails every comparison,
    // is refused too. All checks come before the first assignment, so a refused call leaves the
    // ellipse as it was.
    if (!(radiusRatio > 0.0 && radiusRatio <= 1.0) || majorAxis.lengthSqrd() == 0.0 || normal.lengthSqrd() == 0.0)
        return Acad::eInvalidInput;
    // Unlike a circle's, the center and major axis of an ellipse are world coordinates in DXF, so
    // nothing is converted here or in the reader.
    m_center = center;
    m_normal = normal;
    m_major = majorAxis;
    m_ratio = radiusRatio;
    m_start = startParam;
    m_end = endParam;
    return Acad::eOk;
}

bool AcDbEllipse::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    // The ratio is at most 1, so no point lies farther from the center than the major axis is
    // long. The box uses that length in every direction and takes no account of the start and end
    // parameters.
    double r = m_major.length();
    AcGeVector3d v(r, r, r);
    lo = m_center - v;
    hi = m_center + v;
    return true;
}

bool AcDbEllipse::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_center, ok) || Coord(p, 11, m_major, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    switch (p.code) {
    case 40: return ParseReal(p.value, m_ratio);
    // Groups 41 and 42 are ellipse parameters in radians, not angles in degrees, so they must not
    // go through ReadAngle as an arc's 50 and 51 do.
    case 41: return ParseReal(p.value, m_start);
    case 42: return ParseReal(p.value, m_end);
    default: return AcDbEntity::readPair(p);
    }
}

bool AcDbEllipse::isValidAfterRead() const
{
    // The small allowance admits a circle-like ratio that rounding has pushed just over 1:
    // 1.0000000005 passes here, although set would refuse it. A zero major axis is refused because
    // it gives no direction.
    return m_ratio > 0.0 && m_ratio <= 1.0 + 1e-9 && m_major.lengthSqrd() > 0.0 && Finite(m_major) && Finite(m_center);
}

void AcDbEllipse::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbEllipse");
    out.point(10, m_center);
    out.vector(11, m_major);
    out.vector(210, m_normal);
    out.real(40, m_ratio);
    out.real(41, m_start);
    out.real(42, m_end);
}

// ---- point --------------------------------------------------------------------

bool AcDbPoint::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    lo = hi = m_position;
    return true;
}

bool AcDbPoint::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_position, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    if (p.code == 50)
        return ReadAngle(p, m_rotation);
    return AcDbEntity::readPair(p);
}

void AcDbPoint::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbPoint");
    out.point(10, m_position);
    out.normal(m_normal);
    if (m_rotation != 0.0)
        out.real(50, RadToDeg(m_rotation));
}

// ---- solid, trace, 3D face ------------------------------------------------------

Acad::ErrorStatus AcDbCornersEntity::getPointAt(int index, AcGePoint3d& p) const
{
    // Valid indices are 0 to 3. Any other returns eInvalidInput and leaves p unchanged.
    if (index < 0 || index > 3)
        return Acad::eInvalidInput;
    // cornerSystem decides what the stored numbers mean: the OCS of the normal for solids and
    // traces, the world system for 3D faces. Going through it lets the same accessor code serve
    // both.
    p = cornerSystem().toWorld(m_corners[static_cast<std::size_t>(index)]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCornersEntity::setPointAt(int index, const AcGePoint3d& p)
{
    if (index < 0 || index > 3)
        return Acad::eInvalidInput;
    m_corners[static_cast<std::size_t>(index)] = cornerSystem().toOcs(p);
    return Acad::eOk;
}

AcDbOcs AcDbCornersEntity::cornerSystem() const { return AcDbOcs(m_normal); }

// The OCS of the Z axis is the world system, so the corners of a 3D face are held as world points
// and a normal has no influence on them.
AcDbOcs AcDbFace::cornerSystem() const { return AcDbOcs(AcGeVector3d::kZAxis); }

void AcDbCornersEntity::setNormal(const AcGeVector3d& n)
{
    // All four corners are copied out in world coordinates before the normal changes, then stored
    // again under the new one. Changing m_normal first would move the shape.
    std::array<AcGePoint3d, 4> world;
    for (int i = 0; i < 4; ++i)
        getPointAt(i, world[static_cast<std::size_t>(i)]);
    m_normal = n;
    for (int i = 0; i < 4; ++i)
        setPointAt(i, world[static_cast<std::size_t>(i)]);
}

bool AcDbCornersEntity::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    bool any = false;
    AcGePoint3d p;
    for (int i = 0; i < 4; ++i)
        if (getPointAt(i, p) == Acad::eOk)
            Grow(lo, hi, p, any);
    return true;
}

bool AcDbCornersEntity::readPair(const DxfPair& p)
{
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        // Corner i uses base code 10 + i, so corner 2 is read from groups 12, 22 and 32. The
        // corners stay in file order.
        if (Coord(p, 10 + i, m_corners[static_cast<std::size_t>(i)], ok))
            return ok;
    }
    if (Coord(p, 210, m_normal, ok))
        return ok;
    if (p.code == 39)
        return ParseReal(p.value, m_thickness);
    return AcDbEntity::readPair(p);
}

void AcDbCornersEntity::writeFields(DxfWriter& out) const
{
    // Leaves out both the common entity fields and the subclass marker: the derived writers must
    // put those out first, as AcDbSolid and AcDbTrace do.
    for (int i = 0; i < 4; ++i)
        out.point(10 + i, m_corners[static_cast<std::size_t>(i)]);
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    out.normal(m_normal);
}

void AcDbSolid::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    // Not a slip of the name: DXF puts SOLID and TRACE under the same marker, AcDbTrace, and only
    // the record name tells them apart.
    out.subclass("AcDbTrace");
    AcDbCornersEntity::writeFields(out);
}

void AcDbTrace::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbTrace");
    AcDbCornersEntity::writeFields(out);
}

bool AcDbFace::readPair(const DxfPair& p)
{
    if (p.code == 70) {
        if (!ParseInt16(p.value, m_edges))
            return false;
        // Keeps the four low bits, one for each edge that is invisible. A value of 21 (16 + 4 + 1)
        // becomes 5, which hides the first and third edges.
        m_edges &= 15;
        return true;
    }
    return AcDbCornersEntity::readPair(p);
}

void AcDbFace::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbFace");
    // Writes its corners itself, because the shared corner writer would add thickness and normal,
    // which a 3DFACE record does not have.
    for (int i = 0; i < 4; ++i)
        out.point(10 + i, m_corners[static_cast<std::size_t>(i)]);
    if (m_edges != 0)
        out.integer(70, m_edges);
}

// ---- texts --------------------------------------------------------------------

bool AcDbText::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    // Only the insertion point counts; the size of the lettering is not estimated.
    lo = hi = position();
    return true;
}

bool AcDbText::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_position, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    if (Coord(p, 11, m_alignment, ok)) {
        // Remembers that the file gave an alignment point. Without the flag, writeTextFields could
        // not tell a real point from the field's initial value.
        m_hasAlignment = true;
        return ok;
    }
    switch (p.code) {
    case 1: m_text = p.value; return true;
    case 7: m_style = p.value; return true;
    case 39: return ParseReal(p.value, m_thickness);
    case 40: return ParseReal(p.value, m_height);
    case 41: return ParseReal(p.value, m_widthFactor);
    case 50: return ReadAngle(p, m_rotation);
    case 51: return ReadAngle(p, m_oblique);
    case 71: return ParseInt16(p.value, m_generation);
    case 72: return ParseInt16(p.value, m_hmode);
    case 73: return ParseInt16(p.value, m_vmode);
    default: return AcDbEntity::readPair(p);
    }
}

AcGePoint3d AcDbText::position() const { return AcDbOcs(m_normal).toWorld(m_position); }

void AcDbText::setPosition(const AcGePoint3d& p) { m_position = AcDbOcs(m_normal).toOcs(p); }

AcGePoint3d AcDbText::alignmentPoint() const { return AcDbOcs(m_normal).toWorld(m_alignment); }

void AcDbText::setAlignmentPoint(const AcGePoint3d& p)
{
    m_alignment = AcDbOcs(m_normal).toOcs(p);
    m_hasAlignment = true;
}

void AcDbText::setNormal(const AcGeVector3d& n)
{
    // Both points are OCS values, so both are taken to world under the old normal before it is
    // replaced.
    const AcGePoint3d position = this->position();
    const AcGePoint3d alignment = alignmentPoint();
    m_normal = n;
    m_position = AcDbOcs(n).toOcs(position);
    m_alignment = AcDbOcs(n).toOcs(alignment);
}

// Shared by TEXT, ATTDEF and ATTRIB. It ends with the marker of the second part, named by
// subclass2, and the caller must continue with the groups of that part. For TEXT this means the
// marker AcDbText appears twice. The vertical mode is left to the caller because its code differs:
// 73 for TEXT, 74 for the attribute kinds.
void AcDbText::writeTextFields(DxfWriter& out, const char* subclass2) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbText");
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    out.point(10, m_position);
    out.real(40, m_height);
    out.text(1, m_text);
    if (m_rotation != 0.0)
        out.real(50, RadToDeg(m_rotation));
    if (m_widthFactor != 1.0)
        out.real(41, m_widthFactor);
    if (m_oblique != 0.0)
        out.real(51, RadToDeg(m_oblique));
    out.text(7, m_style);
    if (m_generation != 0)
        out.integer(71, m_generation);
    if (m_hmode != 0)
        out.integer(72, m_hmode);
    // Once either mode differs from 0, a DXF reader places the text by group 11, so the point must
    // be there. With m_hmode 1 and no alignment point known, the insertion point is written in its
    // place.
    if (m_hmode != 0 || m_vmode != 0)
        out.point(11, m_hasAlignment ? m_alignment : m_position);
    out.normal(m_normal);
    out.subclass(subclass2);
}

void AcDbText::writeFields(DxfWriter& out) const
{
    // The second AcDbText part starts here, and group 73 has to follow its marker.
    writeTextFields(out, "AcDbText");
    if (m_vmode != 0)
        out.integer(73, m_vmode);
}

bool AcDbAttributeDefinition::readPair(const DxfPair& p)
{
    switch (p.code) {
    case 2: m_tag = p.value; return true;
    case 3: m_prompt = p.value; return true;
    case 70: return ParseInt16(p.value, m_flags);
    // Must be caught here: passed on to AcDbText::readPair, a field length would overwrite
    // m_vmode, which attributes take from group 74.
    case 73: return true; // field length, unused
    case 74: return ParseInt16(p.value, m_vmode);
    default: return AcDbText::readPair(p);
    }
}

void AcDbAttributeDefinition::writeFields(DxfWriter& out) const
{
    writeTextFields(out, "AcDbAttributeDefinition");
    // Only releases from AC1024 on get this group. The comparison relies on the version values
    // rising with the release.
    if (out.version() >= AcDb::kDHL_AC1024)
        out.integer(280, 0);
    out.text(3, m_prompt);
    // An empty tag goes out as "TAG", so the record always has one. The field itself stays empty.
    out.text(2, m_tag.empty() ? std::string("TAG") : m_tag);
    out.integer(70, m_flags);
    if (m_vmode != 0)
        out.integer(74, m_vmode);
}

void AcDbAttribute::writeFields(DxfWriter& out) const
{
    writeTextFields(out, "AcDbAttribute");
    if (out.version() >= AcDb::kDHL_AC1024)
        out.integer(280, 0);
    // As in the definition, an empty tag is replaced on output. The prompt has no place in an
    // ATTRIB and is not written.
    out.text(2, m_tag.empty() ? std::string("TAG") : m_tag);
    out.integer(70, m_flags);
    if (m_vmode != 0)
        out.integer(74, m_vmode);
}

// ---- multi-line text ------------------------------------------------------------

AcGeVector3d AcDbMText::direction() const
{
    // An explicit direction vector takes precedence. Otherwise the direction is derived from the
    // rotation in the XY plane: 0 gives (1,0,0), a quarter turn about (0,1,0).
    if (m_hasDirection)
        return m_xdir;
    return {std::cos(m_rotation), std::sin(m_rotation), 0.0};
}

bool AcDbMText::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    lo = hi = m_location;
    return true;
}

bool AcDbMText::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_location, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    if (Coord(p, 11, m_xdir, ok)) {
        // Groups 11 and 50 both set the direction, and the later one in the file wins: 11 raises
        // this flag, 50 lowers it again.
        m_hasDirection = true;
        return ok;
    }
    switch (p.code) {
    case 1:
    // Long contents arrive as several groups 3 followed by one group 1. Both append in file order,
    // so "abc" under 3 and "def" under 1 give "abcdef".
    case 3: m_contents += p.value; return true;
    case 7: m_style = p.value; return true;
    case 40: return ParseReal(p.value, m_height);
    case 41: return ParseReal(p.value, m_width);
    case 44: return ParseReal(p.value, m_spacing);
    case 50: m_hasDirection = false; return ReadAngle(p, m_rotation);
    case 71: return ParseInt16(p.value, m_attachment);
    case 72: return ParseInt16(p.value, m_direction);
    default: return AcDbEntity::readPair(p);
    }
}

void AcDbMText::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbMText");
    out.point(10, m_location);
    out.real(40, m_height);
    out.real(41, m_width);
    // Attachment points run from 1 to 9. Any other value, such as 0 or 12, is written as 1 and the
    // field is left alone.
    out.integer(71, m_attachment < 1 || m_attachment > 9 ? 1 : m_attachment);
    out.integer(72, m_direction);
    // Pieces of at most 250 bytes as encoded, cut between characters and
    // never inside an escape.
    std::string encoded;
    {
        // A scratch writer encodes the text for the target release, because the length limit
        // applies to encoded bytes: one character may become the seven bytes of "\U+XXXX". The
        // code line and its line end are then cut off the front, and the two bytes of the closing
        // line end off the back, leaving the value alone.
        DxfWriter probe(out.version(), 16);
        probe.text(1, m_contents);
        const std::string& b = probe.bytes();
        std::size_t start = b.find("\r\n") + 2;
        encoded = b.substr(start, b.size() - start - 2);
    }
    std::size_t pos = 0;
    // Pieces go out under group 3 while more than 250 bytes remain; the rest goes under group 1.
    // With no character or escape at a cut, 600 bytes become 250 and 250 under 3 and 100 under 1,
    // while exactly 250 bytes need only the group 1.
    while (encoded.size() - pos > 250) {
        std::size_t cut = pos + 250;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. If the cut falls on the
        // second byte of a two-byte character, it moves back one, so the whole character opens the
        // next piece.
        while (cut > pos && (static_cast<unsigned char>(encoded[cut]) & 0xC0) == 0x80)
            --cut;
        std::size_t esc = encoded.rfind("\\U+", cut - 1);
        // An escape is seven bytes long and crosses the cut when its start plus 7 lies beyond it.
        // With the cut at 250, an escape at 246 ends at 253, so the cut moves to 246; one at 243
        // ends exactly at 250 and stays in the piece. An escape at pos itself is not used as a
        // cut, since the piece would be empty.
        if (esc != std::string::npos && esc >= pos && esc + 7 > cut && esc > pos)
            cut = esc;
        // These bytes are already encoded, so they go through ascii; text would encode them a
        // second time.
        out.ascii(3, std::string_view(encoded).substr(pos, cut - pos));
        pos = cut;
    }
    out.ascii(1, std::string_view(encoded).substr(pos));
    out.text(7, m_style);
    out.normal(m_normal);
    // Writes either the vector or the angle, never both, matching the way readPair lets the later
    // of the two decide.
    if (m_hasDirection)
        out.vector(11, m_xdir);
    else if (m_rotation != 0.0)
        out.real(50, RadToDeg(m_rotation));
    out.real(44, m_spacing);
}

// ---- light-weight polyline --------------------------------------------------------

void AcDbPolyline::addVertexAt(const AcGePoint2d& p, double bulge, double startWidth, double endWidth)
{
    // Appends at the end. The point is taken as OCS coordinates without conversion, and its z
    // stays 0 because the height of all vertices is m_elevation.
    AcDbPolylineVertex v;
    v.point.set(p.x, p.y, 0.0);
    v.bulge = bulge;
    v.startWidth = startWidth;
    v.endWidth = endWidth;
    m_vertices.push_back(v);
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned index, AcGePoint3d& point) const
{
    if (index >= m_vertices.size())
        return Acad::eInvalidInput;
    const AcGePoint3d& v = m_vertices[index].point;
    // The world point comes from the vertex's x and y, the common elevation and the normal. Vertex
    // (3,4) at elevation 2 with the normal along Z gives (3,4,2).
    point = AcDbOcs(m_normal).toWorld(AcGePoint3d(v.x, v.y, m_elevation));
    return Acad::eOk;
}

bool AcDbPolyline::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    bool any = false;
    AcGePoint3d p;
    for (unsigned i = 0; i < numVerts(); ++i)
        if (getPointAt(i, p) == Acad::eOk)
            Grow(lo, hi, p, any);
    // False for a polyline without vertices, with lo and hi unset. Only vertices are counted, so
    // an arc that bulges past them does not widen the box.
    return any;
}

bool AcDbPolyline::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 210, m_normal, ok))
        return ok;
    switch (p.code) {
    // Group 10 opens a new vertex, and the groups 20, 40, 41 and 42 after it fill the last one
    // opened, so the order of the groups carries meaning. An x that cannot be read adds no vertex.
    case 10: {
        AcDbPolylineVertex v;
        if (!ParseReal(p.value, v.point.x))
            return false;
        m_vertices.push_back(v);
        return true;
    }
    case 20:
        // A y before the first x has no vertex to go to and is refused; the same holds for a
        // bulge.
        return !m_vertices.empty() && ParseReal(p.value, m_vertices.back().point.y);
    case 40:
        // A width before the first vertex is skipped without even being parsed, and the read goes
        // on.
        return m_vertices.empty() || ParseReal(p.value, m_vertices.back().startWidth);
    case 41:
        return m_vertices.empty() || ParseReal(p.value, m_vertices.back().endWidth);
    case 42:
        return !m_vertices.empty() && ParseReal(p.value, m_vertices.back().bulge);
    case 38: return ParseReal(p.value, m_elevation);
    case 39: return ParseReal(p.value, m_thickness);
    case 43: return ParseReal(p.value, m_constantWidth);
    case 70: return ParseInt16(p.value, m_flags);
    case 90: return true; // the count: the vertices say it
    default: return AcDbEntity::readPair(p);
    }
}

void AcDbPolyline::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbPolyline");
    out.integer(90, static_cast<long long>(m_vertices.size()));
    // Only the bits 1 (closed) and 128 (line type pattern runs on through the vertices) are
    // written; 133 goes out as 129.
    out.integer(70, m_flags & 129);
    if (m_constantWidth != 0.0)
        out.real(43, m_constantWidth);
    if (m_elevation != 0.0)
        out.real(38, m_elevation);
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    // Widths are written for every vertex or for none. As soon as one vertex has a width, the
    // others state their zeros as well.
    bool widths = std::any_of(m_vertices.begin(), m_vertices.end(),
                              [](const AcDbPolylineVertex& v) { return v.startWidth != 0.0 || v.endWidth != 0.0; });
    for (const auto& v : m_vertices) {
        out.real(10, v.point.x);
        out.real(20, v.point.y);
        if (widths) {
            out.real(40, v.startWidth);
            out.real(41, v.endWidth);
        }
        if (v.bulge != 0.0)
            out.real(42, v.bulge);
    }
    out.normal(m_normal);
}

// ---- polyline with vertices ---------------------------------------------------------

bool AcDbPolylineEntity::isSplined() const { return (m_flags & 6) != 0; }

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDbPolylineVertex& vertex) const
{
    // The height is the polyline's elevation; the z stored with the vertex is ignored.
    return AcDbOcs(m_normal).toWorld(AcGePoint3d(vertex.point.x, vertex.point.y, m_elevation));
}

bool AcDbPolylineEntity::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    bool any = false;
    for (const auto& v : m_vertices) {
        // In a polyface mesh a corner has the flags 64 and 128 (192 together), a face record 128
        // without 64. Counting face records would pull the box towards a point that is not part of
        // the mesh.
        if ((v.flags & 128) != 0 && (v.flags & 64) == 0)
            continue; // a face record has no position
        Grow(lo, hi, vertexPosition(v), any);
    }
    return any;
}

bool AcDbPolylineEntity::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 210, m_normal, ok))
        return ok;
    switch (p.code) {
    // The point of a POLYLINE record is a dummy. Only its z, group 30, means something: it is the
    // elevation.
    case 10:
    case 20: return true;
    case 30: return ParseReal(p.value, m_elevation);
    case 39: return ParseReal(p.value, m_thickness);
    case 40: return ParseReal(p.value, m_startWidth);
    case 41: return ParseReal(p.value, m_endWidth);
    case 66: return true;
    case 70: return ParseInt16(p.value, m_flags);
    case 71: return ParseInt16(p.value, m_m);
    case 72: return ParseInt16(p.value, m_n);
    default: return AcDbEntity::readPair(p);
    }
}

// Fills the caller's vertex and leaves the polyline itself unchanged. Groups without a case are
// accepted and dropped, so extra data on a vertex does not fail the read.
bool AcDbPolylineEntity::readVertexPair(AcDbPolylineVertex& v, const DxfPair& p) const
{
    bool ok = true;
    if (Coord(p, 10, v.point, ok))
        return ok;
    switch (p.code) {
    case 40: return ParseReal(p.value, v.startWidth);
    case 41: return ParseReal(p.value, v.endWidth);
    case 42: return ParseReal(p.value, v.bulge);
    case 70: return ParseInt16(p.value, v.flags);
    case 71:
    case 72:
    case 73:
    // Codes 71 to 74 map to the entries 0 to 3: group 73 fills entry 2. The case labels keep the
    // index in range.
    case 74: return ParseInt16(p.value, v.faceIndices[static_cast<std::size_t>(p.code - 71)]);
    default: return true;
    }
}

void AcDbPolylineEntity::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    // The marker is the name of the actual class, so this one writer serves the different POLYLINE
    // kinds.
    out.subclass(isA()->name());
    // Announces that vertices follow. This method does not write them, so whoever writes the
    // entity must add the VERTEX records and the closing SEQEND.
    out.integer(66, 1);
    // The counterpart of readPair: x and y are dummies and z carries the elevation.
    out.point(10, AcGePoint3d(0.0, 0.0, m_elevation));
    if (m_thickness != 0.0)
        out.real(39, m_thickness);
    out.integer(70, m_flags);
    if (m_startWidth != 0.0)
        out.real(40, m_startWidth);
    if (m_endWidth != 0.0)
        out.real(41, m_endWidth);
    if (m_m != 0)
        out.integer(71, m_m);
    if (m_n != 0)
        out.integer(72, m_n);
    out.normal(m_normal);
}

// ---- inserts ------------------------------------------------------------------------

AcDbObjectId AcDbBlockReference::blockTableRecord() const
{
    // The insert stores only the block's name and looks it up on each call. Outside a database
    // there is no table to ask, and the id stays as default-built.
    AcDbDatabase* db = database();
    AcDbObjectId id;
    if (db && db->getBlockTable())
        db->getBlockTable()->getAt(m_block, id);
    return id;
}

void AcDbBlockReference::appendAttribute(std::unique_ptr<AcDbAttribute> attribute)
{
    // The insert becomes the owner of the attribute; a null pointer is dropped, so the list holds
    // no empty entries.
    if (attribute)
        m_attributes.push_back(std::move(attribute));
}

bool AcDbBlockReference::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    // Gives the insertion point only; the contents of the block are not measured.
    lo = hi = position();
    return true;
}

bool AcDbBlockReference::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 10, m_position, ok) || Coord(p, 210, m_normal, ok))
        return ok;
    switch (p.code) {
    case 2: m_block = p.value; return true;
    case 41: return ParseReal(p.value, m_scale.x);
    case 42: return ParseReal(p.value, m_scale.y);
    case 43: return ParseReal(p.value, m_scale.z);
    case 44: return ParseReal(p.value, m_columnSpacing);
    case 45: return ParseReal(p.value, m_rowSpacing);
    case 50: return ReadAngle(p, m_rotation);
    case 66: return true;
    case 70:
        if (!ParseInt16(p.value, m_columns))
            return false;
        // A count of 0 or less is raised to 1, so an insert stands for at least one copy. Rows are
        // treated alike below.
        m_columns = std::max(m_columns, 1);
        return true;
    case 71:
        if (!ParseInt16(p.value, m_rows))
            return false;
        m_rows = std::max(m_rows, 1);
        return true;
    default: return AcDbEntity::readPair(p);
    }
}

AcGePoint3d AcDbBlockReference::position() const { return AcDbOcs(m_normal).toWorld(m_position); }

void AcDbBlockReference::setPosition(const AcGePoint3d& p) { m_position = AcDbOcs(m_normal).toOcs(p); }

void AcDbBlockReference::setNormal(const AcGeVector3d& n)
{
    // The insertion point is OCS data, so its world position is saved before the normal changes
    // and stored again afterwards.
    const AcGePoint3d world = position();
    m_normal = n;
    setPosition(world);
}

void AcDbBlockReference::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    // An array of one row and one column is a plain insert.
    bool array = isA() == &AcDbMInsertBlock::kClass && (m_columns > 1 || m_rows > 1);
    // Marker and array groups must agree. An AcDbMInsertBlock of 3 by 1 gets its own marker and
    // the groups 70, 71, 44 and 45; one of 1 by 1 goes out as AcDbBlockReference without them.
    out.subclass(array ? "AcDbMInsertBlock" : "AcDbBlockReference");
    // Tells the reader of the file that ATTRIB records follow the insert, so it may appear only
    // when there are attributes.
    if (!m_attributes.empty())
        out.integer(66, 1);
    out.text(2, m_block);
    out.point(10, m_position);
    if (m_scale.x != 1.0)
        out.real(41, m_scale.x);
    if (m_scale.y != 1.0)
        out.real(42, m_scale.y);
    if (m_scale.z != 1.0)
        out.real(43, m_scale.z);
    if (m_rotation != 0.0)
        out.real(50, RadToDeg(m_rotation));
    if (array) {
        out.integer(70, m_columns);
        out.integer(71, m_rows);
        out.real(44, m_columnSpacing);
        out.real(45, m_rowSpacing);
    }
    out.normal(m_normal);
}

void AcDbMInsertBlock::setArray(int columns, int rows, double columnSpacing, double rowSpacing)
{
    // The counts go out as 16-bit groups, hence the upper limit: 40000 becomes 32767, and 0
    // becomes 1.
    m_columns = std::clamp(columns, 1, 32767);
    m_rows = std::clamp(rows, 1, 32767);
    m_columnSpacing = columnSpacing;
    m_rowSpacing = rowSpacing;
}

void AcDbMInsertBlock::writeFields(DxfWriter& out) const { AcDbBlockReference::writeFields(out); }

// ---- leader -----------------------------------------------------------------------

bool AcDbLeader::getGeomExtents(AcGePoint3d& lo, AcGePoint3d& hi) const
{
    bool any = false;
    for (const auto& v : m_vertices)
        Grow(lo, hi, v, any);
    return any;
}

bool AcDbLeader::readPair(const DxfPair& p)
{
    bool ok = true;
    if (Coord(p, 210, m_normal, ok))
        return ok;
    switch (p.code) {
    // All vertices share the codes 10, 20 and 30, so Coord with its single target cannot be used.
    // Group 10 opens a vertex and the other two complete the last one; either of them before a
    // group 10 is refused.
    case 10: {
        AcGePoint3d v;
        if (!ParseReal(p.value, v.x))
            return false;
        m_vertices.push_back(v);
        return true;
    }
    case 20: return !m_vertices.empty() && ParseReal(p.value, m_vertices.back().y);
    case 30: return !m_vertices.empty() && ParseReal(p.value, m_vertices.back().z);
    case 3: m_dimstyle = p.value; return true;
    case 71: {
        int v = 0;
        if (!ParseInt16(p.value, v))
            return false;
        m_arrow = v != 0;
        return true;
    }
    case 72: {
        int v = 0;
        if (!ParseInt16(p.value, v))
            return false;
        // Only 1 means a spline; any other number is kept as straight segments.
        m_splined = v == 1;
        return true;
    }
    default: return AcDbEntity::readPair(p);
    }
}

// A leader needs at least one segment, hence two points.
bool AcDbLeader::isValidAfterRead() const { return m_vertices.size() >= 2; }

void AcDbLeader::writeFields(DxfWriter& out) const
{
    AcDbEntity::writeFields(out);
    out.subclass("AcDbLeader");
    out.text(3, m_dimstyle);
    out.integer(71, m_arrow ? 1 : 0);
    out.integer(72, m_splined ? 1 : 0);
    // The groups 73, 74, 75, 40 and 41 are constants, the same for every leader. readPair above
    // has no case that stores them, so values from a file are not carried over.
    out.integer(73, 3);
    out.integer(74, 1);
    out.integer(75, 0);
    out.real(40, 1.0);
    out.real(41, 1.0);
    // The count has to match the number of points written just after it.
    out.integer(76, static_cast<long long>(m_vertices.size()));
    for (const auto& v : m_vertices)
        out.point(10, v);
    out.vector(210, m_normal);
}

// ---- kinds kept as read ---------------------------------------------------------------

bool AcDbUnknownEntity::readPair(const DxfPair& p)
{
    // The base class sees each group first, so layer, handle and the like are set as for any
    // entity, and a group it refuses fails this one too.
    if (!AcDbEntity::readPair(p))
        return false;
    // The accepted group is stored as well, up to a million of them. Beyond that, groups are
    // dropped but still reported as taken, which bounds the memory of one entity without failing
    // the read.
    if (m_pairs.size() < 1000000)
        m_pairs.push_back(p);
    return true;
}

namespace {
const AcRxClass kRotatedDim("AcDbRotatedDimension", "DIMENSION");
const AcRxClass kAlignedDim("AcDbAlignedDimension", "DIMENSION");
const AcRxClass k2LineAngularDim("AcDb2LineAngularDimension", "DIMENSION");
const AcRxClass kDiametricDim("AcDbDiametricDimension", "DIMENSION");
const AcRxClass kRadialDim("AcDbRadialDimension", "DIMENSION");
const AcRxClass k3PointAngularDim("AcDb3PointAngularDimension", "DIMENSION");
const AcRxClass kOrdinateDim("AcDbOrdinateDimension", "DIMENSION");
// Entity kinds that have a proper class name but no fields of their own here. A new kind needs
// only another row, since classOf searches the table by record name.
const AcRxClass kKept[] = {
    {"AcDbHatch", "HATCH"},          {"AcDbMline", "MLINE"},       {"AcDbSpline", "SPLINE"},
    {"AcDb3dSolid", "3DSOLID"},      {"AcDbBody", "BODY"},         {"AcDbRegion", "REGION"},
    {"AcDbViewport", "VIEWPORT"},    {"AcDbShape", "SHAPE"},       {"AcDbFcf", "TOLERANCE"},
    {"AcDbOleFrame", "OLEFRAME"},    {"AcDbOle2Frame", "OLE2FRAME"}, {"AcDbProxyEntity", "ACAD_PROXY_ENTITY"},
};
} // namespace

// Finds the descriptor for a record kept as raw groups. The result is never null and points to a
// static object, so the caller must not delete it. dimensionType matters only for DIMENSION.
const AcRxClass* AcDbUnknownEntity::classOf(std::string_view dxfName, int dimensionType)
{
    if (dxfName == "DIMENSION") {
        // The low three bits hold the kind, the higher ones are flags. 33 (32 + 1) is an aligned
        // dimension, and 70 (64 + 6) falls to the default, ordinate.
        switch (dimensionType & 7) {
        case 0: return &kRotatedDim;
        case 1: return &kAlignedDim;
        case 2: return &k2LineAngularDim;
        case 3: return &kDiametricDim;
        case 4: return &kRadialDim;
        case 5: return &k3PointAngularDim;
        default: return &kOrdinateDim;
        }
    }
    for (const auto& c : kKept) {
        if (dxfName == c.dxfName())
            return &c;
    }
    // An unlisted name gets the general entity descriptor, so its class does not reveal the record
    // name.
    return &AcDbEntity::kClass;
}
