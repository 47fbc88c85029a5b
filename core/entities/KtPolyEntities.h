#pragma once
// Making polyline entities from the entity folder. The polyline class lives
// in core/polys, above this folder; it installs the maker below when its
// library starts, so the conversions and explosions of the classes here can
// hand back polylines without linking it. Until a maker is installed every
// call answers null, and the conversions that need it give nothing.
//
// The ids of the conversion commands live here too: the conversions of both
// folders and the driver that applies them switch on them.
class KtDbEntity;
class KtGeAngle;
class KtGePoint3d;
class KtGePoly;

// Command ids a conversion is called with (Convert); 96 is the driver's
// explosion, which calls Explode instead.
enum KtConvertCommand : int {
    kConvertExplode = 96,
    kConvertTextToPolys = 158,
    kConvertInsert = 159,        // the current mode's symbol list, else the other
    kConvertInsert2D = 161,      // the symbol's 2D list only
    kConvertInsert3D = 175,      // the symbol's 3D list only
    kConvertMarkerToSymbol = 220,
    kConvertDimension = 275,
    kConvertCurveToPoly = 276,   // arc, circle, ellipse to a poly with arc segments
    kConvertCurveToFitted = 277, // arc, circle, ellipse to a fitted curve
    kConvertPolyToLines = 278,
    kConvertCurveToPlainPoly = 279,
    kConvertCurveToLines = 280,
    kConvertToEllipse = 347,
};

class KtPolyEntityMaker {
public:
    virtual ~KtPolyEntityMaker() = default;
    // A new free-standing polyline entity (in no drawing and no list) holding
    // a copy of poly, with the property (layer, pen, colour, fields) of like
    // when like is given; null when poly is not a valid polyline. The poly
    // takes the record's bulge normal as its normal.
    virtual KtDbEntity* MakePoly(const KtGePoly& poly, const KtDbEntity* like) const = 0;
    // A new free-standing polyline of arc segments following the elliptical
    // arc given by its centre, the end of its major axis, the ratio of minor
    // to major radius and its start and end angles, closed when asked, with
    // the whole property of like; null when no poly could be built.
    virtual KtDbEntity* MakeEllipticalArcPoly(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
        const KtGeAngle& start, const KtGeAngle& end, bool closed, const KtDbEntity& like) const
    {
        (void)centre, (void)majorEnd, (void)ratio, (void)start, (void)end, (void)closed, (void)like;
        return nullptr;
    }
};

// The installed maker, or null. Installing null removes it.
const KtPolyEntityMaker* KtGetPolyEntityMaker();
void KtSetPolyEntityMaker(const KtPolyEntityMaker* maker);

// MakePoly through the installed maker; null when none is installed.
KtDbEntity* KtMakePolyEntity(const KtGePoly& poly, const KtDbEntity* like);
// MakeEllipticalArcPoly through the installed maker; null when none is.
KtDbEntity* KtMakeEllipticalArcPolyEntity(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
    const KtGeAngle& start, const KtGeAngle& end, bool closed, const KtDbEntity& like);
