#pragma once
// The drawing of the concrete components: each hands the painter what its
// class adds to the component (a rectangle's shape, a polygon's points and
// pattern settings, a light's beam and display level).
#include "photo/document/CLumoraRender.h"
#include "photo/document/CLumoraShapes.h"

// The polygon's settings as the painter takes them.
CLumoraPolyPaint LumoraPolyPaint(const CLumoraPoly& poly);

// Paints the component into the target through the painter. A text paints
// nothing here (it draws itself), nor does a group (its members are painted
// as components of the page). A light without a beam gets its default beam.
void LumoraDrawComponent(CLumoraComponent& component, PfBitmap& target, CLumoraPaintContext& context);
