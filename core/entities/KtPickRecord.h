#pragma once
// The drawing's record of its last pick: which entity inside a symbol the
// click hit (with its type code), the insert that was hit and that insert's
// transform, and for a poly segment picked in a plan view the segment as a
// 3D line with its bulge. The entity search resets the symbol part before
// each search; the hit tests of inserts and polys fill it; commands read it
// after the search, until the next one. The entities are only pointed at:
// they are valid for as long as the drawing is not changed after the pick.
#include <cstdint>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDbEntity;

struct KtPickRecord {
    // The type code of no entity.
    static constexpr int kNoType = static_cast<int>(0x80000000u);

    // Before a search: the first-hit mark cleared, no insert, the identity
    // transform. The last picked segment and bulge stay.
    void ResetSymbolPick()
    {
        stored = false;
        entity = nullptr;
        type = kNoType;
        insert = nullptr;
        matrix = KtGeMatrix3d();
    }

    // Set once the first hit inside a symbol of this search stored the
    // entity, its type and the transform; later hits only change the insert.
    bool stored = false;
    KtDbEntity* entity = nullptr; // the entity hit inside the symbol
    int type = kNoType;           // its type code
    KtDbEntity* insert = nullptr; // the insert that was hit
    KtGeMatrix3d matrix;          // the insert's transform into the drawing
    AcGeLineSeg3d segment;        // the last picked poly segment
    double bulge = 0;             // and its bulge (0: straight)
};
