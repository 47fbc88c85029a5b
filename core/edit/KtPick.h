#pragma once
// The entity pick under a device point of a view: the drawing's entities
// whose extent meets the pick aperture's world box are asked, newest first
// and masked layers passed over, for their nearest point; an entity whose
// nearest point lies within the pick radius is under the point. It stands
// for the hit-tested pick of the entities until they test hits themselves.
#include <cstdint>
#include <vector>

#include "core/render/KtViewTypes.h"

class KtDbEntity;
class KtGeExtent;
class KtView;

// Hit flag of a request that collects every entity under the point.
inline constexpr unsigned kPickCollect = 0x8000;

struct KtPickResult {
    KtDbEntity* nearest = nullptr;   // the nearest, the newest of equally near ones
    std::vector<KtDbEntity*> all;    // with kPickCollect: every one, newest first
};

// The pick radius in pixels: setting PickRadius, a negative one 0, a huge
// one cut to what a screen can show.
int KtPickRadius();
// The world box (x and y) of the square of radius pixels around point in
// view, a pixel wider on each side; false for a 3D view, a view that maps
// nothing yet or a point beyond any window.
bool KtPickApertureBox(KtView* view, const CPoint& point, int radius, KtGeExtent& box);
// The entities under point of view (hitFlags: kPickCollect collects all);
// false when none is.
bool KtPickEntities(KtView* view, const CPoint& point, unsigned hitFlags, KtPickResult& result);
