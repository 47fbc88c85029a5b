#pragma once
// Making polyline entities from the entity folder. The polyline class lives
// in core/polys, above this folder; it installs the maker below when its
// library starts, so the conversions and explosions of the classes here can
// hand back polylines without linking it. Until a maker is installed every
// call answers null, and the conversions that need it give nothing.
class KtDbEntity;
class KtGePoly;

class KtPolyEntityMaker {
public:
    virtual ~KtPolyEntityMaker() = default;
    // A new free-standing polyline entity (in no drawing and no list) holding
    // a copy of poly, with the property (layer, pen, colour, fields) of like
    // when like is given; null when poly is not a valid polyline.
    virtual KtDbEntity* MakePoly(const KtGePoly& poly, const KtDbEntity* like) const = 0;
};

// The installed maker, or null. Installing null removes it.
const KtPolyEntityMaker* KtGetPolyEntityMaker();
void KtSetPolyEntityMaker(const KtPolyEntityMaker* maker);

// MakePoly through the installed maker; null when none is installed.
KtDbEntity* KtMakePolyEntity(const KtGePoly& poly, const KtDbEntity* like);
