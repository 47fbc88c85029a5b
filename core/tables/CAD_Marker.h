#pragma once
// The fixed unit boxes of the marker table's shapes, from which a marker's
// extent is measured: the box of a shape type in the shape's unit frame.
class KtGeBox2d;

// Marker shape types of the marker table: rows 0 to 23.
inline constexpr int kMarkerShapeCount = 24;

// The box of type; a type outside 0 to 23 gives the default box, that of
// the Cross.
void CAD_MarkerBox(int type, KtGeBox2d& box);
