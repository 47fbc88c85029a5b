#include "ge/AcGeTol.h"

constinit AcGeTol AcGeContext::gTol{};
