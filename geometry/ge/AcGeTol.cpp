#include "geometry/ge/AcGeTol.h"

constinit AcGeTol AcGeContext::gTol{};
