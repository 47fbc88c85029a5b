#pragma once
// The room a trim command needs in a polyline before it picks it.
#include <cstdint>

class KtDbPoly;

// 1 when poly cannot take added more vertices under the MaxVertices
// setting (message 9534 naming the command is shown), else 0; 0 for null.
int CAD_TrimPolyNoRoom(KtDbPoly* poly, int commandId, std::int64_t added);
