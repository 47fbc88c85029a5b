#pragma once
// The one search for the entity under a click: a hit request for the view
// and the device point runs the entities' own hit tests over the drawing in
// a fixed order of layer kinds (current, ordinary, background; masked
// layers never), newest entity first. With Alt held over several entities a
// small modal command lets the user click through them and choose one by
// releasing Alt.
#include <cstdint>

#include "core/render/KtViewTypes.h"

class KtDbEntity;
class KtHit;
class KtView;

// The answer when no entity is found.
inline constexpr int kFindNoEntity = static_cast<int>(0x80000000u);

// Search flags (the sixth argument of CAD_FindEntity).
inline constexpr unsigned kFindSkipCurrent = 0x2;     // skip the pass over the current layer
inline constexpr unsigned kFindSkipOrdinary = 0x4;    // skip the pass over ordinary layers
inline constexpr unsigned kFindSkipBackground = 0x8;  // skip the pass over background layers
inline constexpr unsigned kFindSkipNoPrint = 0x40;    // in every pass skip no-print layers too
inline constexpr unsigned kFindSelection = 0x200;     // the current selection only, in one pass
inline constexpr unsigned kFindNoCycling = 0x400;     // never cycle with Alt

// The entity under device point of view into out (null when none), its type
// code, or kFindNoEntity. commandId is the asking command (each entity's
// IsSelectable decides whether it may pick it), hitFlags the request's own
// (KtHit), searchFlags the passes above. result, when given, receives a copy
// of the request with its hit list. A nonzero flag adds hit flag 2.
// Failures answer kFindNoEntity silently.
int CAD_FindEntity(KtView* view, const CPoint* point, KtDbEntity** out, int commandId, unsigned hitFlags,
                   unsigned searchFlags, KtHit* result, int flag);
