#pragma once
// The stretch request a stretch command hands to each entity: how far to
// move what lies in the region, the region (a box, or a polygon), and
// whether the entity changes where it stands or a changed copy is added.
#include <cstdint>
#include <memory>

#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"

class KtStretch {
public:
    // The entity itself is changed; any other mode adds a changed copy and
    // keeps the original.
    static constexpr std::int32_t kModeInPlace = 1;
    static constexpr std::int32_t kModeCopy = 2;

    AcGeVector3d displacement;
    std::int32_t regionKind = 1; // non-zero: the boxes; 0: the polygon
    KtGeBox2d box2d;
    KtGeBox3d box3d;
    KtGePoly polygon;
    std::int32_t mode = kModeInPlace;
};

// Applies a stretch's change to the entity itself, or to a copy that is added
// to the set, as the request's mode says. Answers 1 (done).
template <class Entity, class Set, class Change>
int KtStretchApply(Entity& entity, const KtStretch& stretch, Set& set, Change change)
{
    if (stretch.mode == KtStretch::kModeInPlace) {
        change(entity);
    } else {
        auto copy = std::make_unique<Entity>(entity);
        change(*copy);
        set.Add(copy.release());
    }
    return 1;
}
