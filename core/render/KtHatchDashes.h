#pragma once
// The dashes of one span of a hatch line, laid in the family's frame and
// handed out in world coordinates: to a renderer as one batch, or one
// segment at a time to a callback (hit tests and the conversion into lines
// lay hatches without drawing).
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeMatrix.h"

class AcGeLineSeg3d;
class KtHatchLine;
class KtRenderer;

// Receives one visible piece; its answer is not read.
using KtHatchDashSink = int (*)(void* context, const AcGeLineSeg3d& dash, void* tag);

// The most repeats of a pattern one span lays; a span that would need more
// is laid as one line (the repeats could not be told apart).
inline constexpr double kMaxHatchDashRepeats = 1 << 20;

// The span from x1 to x2 on the line at y of family line, whose repeats
// start at phase (frame units; dash lengths are the family's times scale),
// mapped by toWorld; direction is the unit vector along the line in world.
// Through renderer when it is not null, else through sink.
void LayHatchDashes(const KtHatchLine* line, const AcGeVector2d& direction, double phase, double x1, double x2,
    double y, const KtGeMatrix2d& toWorld, KtHatchDashSink sink, void* context, void* tag, KtRenderer* renderer,
    double scale, unsigned flags);
